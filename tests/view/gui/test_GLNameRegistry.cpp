// GL names live and die in their own context: an object destroyed without a current context
// makes no GL call and its names go at the next paint of a view; names still held go before
// the context does and read 0 after, so their owners make new ones in the next context; a
// name made in another context is never deleted in the views' one. The same holds for every
// drawing part that keeps GL names: lists, textures and programs.
#include "tests/support/GuiTestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <memory>
#include <thread>
#include <vector>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "platform/gui/GLEntryPoints.h"
#include "tests/view/gui/GLTestCanvas.h"
#include "tests/view/gui/ViewDrawerProbe.h"
#include "view/ExposureSettings.h"
#include "view/IcoSphere.h"
#include "view/ModeIcon.h"
#include "view/OverlaySettings.h"
#include "view/ParticleAttrib.h"
#include "view/ShadowVolume.h"
#include "view/gui/ExposureSettingsGL.h"
#include "view/gui/FBO.h"
#include "view/gui/GLNameRegistry.h"
#include "view/gui/GLResources.h"
#include "view/gui/GLShared.h"
#include "view/gui/GLTexture.h"
#include "view/gui/GridDrawing.h"
#include "view/gui/IcoSphereGL.h"
#include "view/gui/MainGLCanvas.h"
#include "view/gui/ModeIconGL.h"
#include "view/gui/OverlayRenderer.h"
#include "view/gui/ParticleAttribGL.h"
#include "view/gui/SceneLists.h"
#include "view/gui/ShaderProgram.h"
#include "view/gui/ShadowVolumeGL.h"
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
        EXPECT_TRUE(testsupport::WaitFor([&] { return view->IsShownOnScreen(); }, "the view to show"));
    }
    ~OneView() { Close(); }
    void Close() {
        if (!frame) return;
        frame->Destroy();
        testsupport::DrainEvents();
        frame = nullptr;
        view = nullptr;
    }
    bool Current() { return view->SetCurrent(*view->SharedContext()); }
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

GLboolean IsProgram(GLuint n) { return gl::IsProgram ? gl::IsProgram(n) : GL_FALSE; }
GLboolean IsShader(GLuint n) { return gl::IsShader ? gl::IsShader(n) : GL_FALSE; }

/// The drawing parts that keep GL names of their own, each made in the current context: the
/// shader programs, the exposure program, the shadow prisms, the icosphere lists, a mode
/// icon, a billboard and the overlay textures. `glsl`: the OpenGL 2 entry points loaded.
struct DrawingParts {
    DrawingParts(wxWindow* view, bool glsl) {
        shaders.Init(view, glsl);
        InitExposureShader(exposure, glsl, view);
        BuildShadowLists(shadow, 30, 40);
        BuildIcoSphereLists(sphere);
        LoadModeIconTexture(icon);
        UploadBillboard(billboard);
        overlay.MakeTextures4();
        for (const GLName_cls& t : overlay.textures) glBindTexture(GL_TEXTURE_2D, t.Name());  // now objects
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    ShaderProgram_cls shaders;
    ExposureSettings_cls exposure;
    ShadowVolume_cls shadow;
    IcoSphere_cls sphere;
    ModeIcon_cls icon{"ICONS/Scale.png", 2, 4, 4, 1};
    ParticleAttrib_cls billboard{nullptr, 0, 0};
    OverlaySettings_cls overlaySettings;
    OverlayRenderer_cls overlay{&overlaySettings};
};

/// The names the parts hold (0 where GL made none, as programs without GLSL).
struct PartNames {
    explicit PartNames(const DrawingParts& p) {
        programs = {p.shaders.gouraud.Name(), p.shaders.phong.Name(), p.shaders.cartoon.Name(),
                    ExposureProgram(p.exposure)};
        lists = {ShadowPrismList(p.shadow, 0), ShadowPrismList(p.shadow, 1)};
        for (int level = 0; level < 4; ++level)
            for (bool textured : {true, false}) lists.push_back(IcoSphereList(p.sphere, level, textured));
        textures = {ModeIconTexture(p.icon), BillboardTexture(p.billboard)};
        for (const GLName_cls& t : p.overlay.textures) textures.push_back(t.Name());
    }
    /// How many names there are.
    int Made() const {
        int n = 0;
        for (const std::vector<GLuint>* v : {&programs, &lists, &textures})
            for (GLuint name : *v) n += int(name != 0);
        return n;
    }
    /// How many of them the current context still knows.
    int Alive() const {
        int n = 0;
        for (GLuint p : programs) n += int(p && IsProgram(p) == GL_TRUE);
        for (GLuint l : lists) n += int(l && glIsList(l) == GL_TRUE);
        for (GLuint t : textures) n += int(t && glIsTexture(t) == GL_TRUE);
        return n;
    }
    std::vector<GLuint> programs, lists, textures;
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

TEST(GLNameRegistry, DrawingPartsGiveTheirNamesToThePaintAfterTheyGo) {
    OneView v;
    ASSERT_TRUE(PaintTimes(*v.view, 1));
    ASSERT_TRUE(v.Current());
    auto parts = std::make_unique<DrawingParts>(v.view, v.view->Shared().GL2Loaded());
    const PartNames names(*parts);
    // Two shadow prisms, eight sphere lists, the icon, the billboard and four overlay
    // textures at least; the programs where GLSL is there.
    ASSERT_GE(names.Made(), 16);
    ASSERT_EQ(names.Alive(), names.Made());
    // Destroyed with their context current: a destructor that called GL would show here.
    parts.reset();
    EXPECT_EQ(names.Alive(), names.Made()) << "a destructor called GL";
    ASSERT_TRUE(PaintTimes(*v.view, 1));
    ASSERT_TRUE(v.Current());
    EXPECT_EQ(names.Alive(), 0) << "the paint left names of destroyed parts";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(GLNameRegistry, NothingDrawnLeavesANameBehindTheContext) {
    ShownGLCanvas window(64, 64);
    ASSERT_TRUE(window.ready);
    DrawingParts parts(window.canvas, LoadGL2EntryPoints() == 0);
    const PartNames names(parts);
    ASSERT_EQ(names.Alive(), names.Made());
    // The lists every view of a context shares, held by its owner.
    DrawCameraSymbol(window.lists, 0, 1, 35);
    DrawScaleRings(window.lists, 1, 2, 2, nullptr);
    CallConeList(window.lists);
    DrawCubeList(window.lists);
    DrawFloorGrid(window.lists, 1, 2);
    const GLuint cross = AnchorCrossList(window.lists);
    ASSERT_TRUE(glIsList(cross));
    // What goes before the context does: every name made in it, held or not.
    window.names.ReleaseAll(true);
    EXPECT_EQ(names.Alive(), 0);
    int left = 0;
    for (GLuint n = 1; n < 1024; ++n)
        left += int(glIsList(n) == GL_TRUE) + int(glIsTexture(n) == GL_TRUE) + int(IsProgram(n) == GL_TRUE) +
                int(IsShader(n) == GL_TRUE);
    EXPECT_EQ(left, 0) << "names that no registry knew";
    // The holders read "no name" and make their own in the next context.
    EXPECT_EQ(PartNames(parts).Made(), 0);
    window.names.ReleasePending();  // bound again, as to a new context
    const GLuint again = AnchorCrossList(window.lists);
    EXPECT_TRUE(glIsList(again));
    LoadModeIcons();
    EXPECT_TRUE(glIsTexture(ModeIconTexture(GoModeIconScale)));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The registries and the names' links to them are unguarded and a context is current on one
// thread: a name or a registry used on another thread is a fault the assertion reports.
TEST(GLNameRegistry, ANameOrRegistryUsedOffTheGuiThreadFailsTheAssertion) {
    GLName_cls name(GLNameKind::List);
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(std::thread([&name] { name.Release(); }).join(), "off the GUI thread");
    GLNameRegistry_cls registry;
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(std::thread([&registry] { registry.ReleasePending(); }).join(),
                                           "off the GUI thread");
    // On the GUI thread nothing is reported.
    name.Release();
}
