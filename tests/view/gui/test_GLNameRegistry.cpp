// GL names live and die in their own context: an object destroyed without a current context
// makes no GL call and its names go at the next paint of a view; names still held go before
// the context does and read 0 after, so their owners make new ones in the next context; a
// name made in another context is never deleted in the views' one.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <memory>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "platform/gui/GLEntryPoints.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/view/gui/GLTestCanvas.h"
#include "tests/view/gui/ViewDrawerProbe.h"
#include "view/gui/FBO.h"
#include "view/gui/GLNameRegistry.h"
#include "view/gui/GLResources.h"
#include "view/gui/GLTexture.h"
#include "view/gui/MainGLCanvas.h"
#include "view/gui/ViewServices.h"

namespace {

/// A shown frame with one view: the view's context is the shared one, made with the view and
/// destroyed with it.
struct OneView {
    OneView() {
        CreateGLResources();
        frame = new wxFrame(nullptr, wxID_ANY, "names", wxDefaultPosition, wxSize(200, 160));
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        view = new MainGLCanvas_cls(frame, frame, services, 0, 0);
        view->SetMinSize(wxSize(96, 64));
        sizer->Add(view, 0);
        frame->SetSizer(sizer);
        frame->Show();
        testsupport::PumpUntil([&] { return view->IsShownOnScreen(); }, 3000);
    }
    ~OneView() { Close(); }
    void Close() {
        if (!frame) return;
        if (view->IsShownOnScreen()) view->SetCurrent(*MainGLCanvas_cls::SharedContext());
        ReleaseGLResources();
        frame->Destroy();
        testsupport::Pump(20);
        frame = nullptr;
        view = nullptr;
    }
    bool Current() { return view->SetCurrent(*MainGLCanvas_cls::SharedContext()); }
    ViewServices_cls services;  ///< outlives the view
    wxFrame* frame = nullptr;
    MainGLCanvas_cls* view = nullptr;
};

GLboolean IsFramebuffer(GLuint n) { return gl::IsFramebufferEXT ? gl::IsFramebufferEXT(n) : GL_FALSE; }

/// A 1 x 1 texture, an allocated 8-bit 16 x 16 buffer and a display list.
struct Objects {
    Objects() {
        const unsigned char white[4] = {255, 255, 255, 255};
        texture.UploadRGBA(white, 1, 1);
        buffer.bits = 8;
        buffer.Allocate(true);
        buffer.BindAndRelease();  // a frame buffer name is an object once it has been bound
        glNewList(list.Make(), GL_COMPILE);
        glEndList();
    }
    GLTexture_cls texture;
    FBO_cls buffer{16, 16};
    GLName_cls list{GLNameKind::List};
};

struct Names {
    GLuint texture, bufferTexture, frameBuffer, list;
    explicit Names(const Objects& o)
        : texture(o.texture.Name()), bufferTexture(o.buffer.texture.Name()),
          frameBuffer(o.buffer.frameBuffer.Name()), list(o.list.Name()) {}
    /// How many of the four names the current context still knows.
    int Alive() const {
        return int(glIsTexture(texture) == GL_TRUE) + int(glIsTexture(bufferTexture) == GL_TRUE) +
               int(IsFramebuffer(frameBuffer) == GL_TRUE) + int(glIsList(list) == GL_TRUE);
    }
};

}  // namespace

TEST(GLNameRegistry, DestroyedObjectsKeepTheirNamesUntilTheNextPaint) {
    OneView v;
    ASSERT_TRUE(PaintTimes(*v.view, 1));
    ASSERT_TRUE(v.Current());
    ASSERT_TRUE(GbFBOSupported);
    auto objects = std::make_unique<Objects>();
    const Names names(*objects);
    ASSERT_TRUE(objects->buffer.Created());
    ASSERT_EQ(names.Alive(), 4);
    // Destroyed with their own context current: a destructor that called GL would delete
    // its names at once.
    objects.reset();
    EXPECT_EQ(names.Alive(), 4) << "a destructor called GL";
    ASSERT_TRUE(PaintTimes(*v.view, 1));
    ASSERT_TRUE(v.Current());
    EXPECT_EQ(names.Alive(), 0) << "the paint left names of destroyed objects";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(GLNameRegistry, HeldNamesGoWithTheContextAndAreMadeAgainInTheNext) {
    Objects* objects = nullptr;
    {
        OneView v;
        ASSERT_TRUE(PaintTimes(*v.view, 1));
        ASSERT_TRUE(v.Current());
        ASSERT_TRUE(GbFBOSupported);
        objects = new Objects;
        ASSERT_TRUE(objects->buffer.Created());
        ASSERT_NE(objects->texture.Name(), 0u);
    }
    // The context has gone: the objects outlive it holding no name, and their destruction
    // (or a new allocation) asks nothing of the next context.
    EXPECT_FALSE(objects->buffer.Created());
    EXPECT_EQ(objects->texture.Name(), 0u);
    EXPECT_EQ(objects->list.Name(), 0u);
    OneView w;
    ASSERT_TRUE(PaintTimes(*w.view, 1));
    ASSERT_TRUE(w.Current());
    objects->buffer.Allocate(true);
    ASSERT_TRUE(objects->buffer.Created());
    // The new buffer takes a clear colour and hands it on as its texture.
    objects->buffer.Bind(true);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    objects->buffer.Unbind();
    unsigned char texel[16 * 16 * 4] = {};
    objects->buffer.BindTexture();
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(texel[1], 255);
    EXPECT_EQ(texel[0], 0);
    const GLuint made = objects->buffer.texture.Name();
    delete objects;
    ASSERT_TRUE(PaintTimes(*w.view, 1));
    ASSERT_TRUE(w.Current());
    EXPECT_FALSE(glIsTexture(made));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(GLNameRegistry, ANameOfAnotherContextIsDeletedOnlyThere) {
    OneView v;
    ASSERT_TRUE(PaintTimes(*v.view, 1));
    ShownGLCanvas other(16, 16);
    ASSERT_TRUE(other.ready);
    ASSERT_TRUE(other.canvas->SetCurrent(*other.context));
    GLuint name = 0;
    {
        GLTexture_cls texture;
        const unsigned char red[4] = {255, 0, 0, 255};
        texture.UploadRGBA(red, 1, 1);
        name = texture.Name();
    }
    EXPECT_EQ(other.names.PendingCount(), 1u);
    // The views' paint releases its own names only.
    ASSERT_TRUE(PaintTimes(*v.view, 1));
    ASSERT_TRUE(other.canvas->SetCurrent(*other.context));
    EXPECT_TRUE(glIsTexture(name));
    other.names.ReleasePending();
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(other.names.PendingCount(), 0u);
}

TEST(GLNameRegistry, ReleaseAllWithoutTheContextOnlyForgets) {
    ShownGLCanvas window(16, 16);
    ASSERT_TRUE(window.ready);
    GLTexture_cls kept;
    const unsigned char blue[4] = {0, 0, 255, 255};
    kept.UploadRGBA(blue, 1, 1);
    const GLuint name = kept.Name();
    ASSERT_NE(name, 0u);
    {
        ShownGLCanvas other(16, 16);  // its context is current now
        ASSERT_TRUE(other.ready);
        window.names.ReleaseAll(true);  // not current: nothing may be deleted in `other`
    }
    EXPECT_EQ(kept.Name(), 0u);
    ASSERT_TRUE(window.canvas->SetCurrent(*window.context));
    EXPECT_TRUE(glIsTexture(name)) << "deleted while another context was current";
}
