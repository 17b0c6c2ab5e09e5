// The views of one set of services share one GL context and its objects; when the last of
// them goes every name made in that context is released and nothing of it stays reachable,
// so views built afterwards (the next window test, a new main frame) start from a context
// and objects of their own.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <map>
#include <memory>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/window.h>

#include "platform/gui/GLEntryPoints.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/view/gui/ViewDrawerProbe.h"
#include "view/IcoSphere.h"
#include "view/gui/FBO.h"
#include "view/gui/GLResources.h"
#include "view/gui/GLShared.h"
#include "view/gui/MainGLCanvas.h"
#include "view/gui/ShaderProgram.h"
#include "view/gui/TransformGizmo.h"
#include "view/gui/ViewServices.h"

namespace {

/// A shown frame holding `count` views built with `services`.
struct SharedViews {
    SharedViews(ViewServices_cls& services, int count) {
        CreateGLResources();
        frame = new wxFrame(nullptr, wxID_ANY, "shared", wxDefaultPosition, wxSize(320, 200));
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        for (int i = 0; i < count; ++i) {
            views[i] = new MainGLCanvas_cls(frame, frame, services, i, 0);
            views[i]->SetMinSize(wxSize(120, 100));
            sizer->Add(views[i], 0);
        }
        frame->SetSizer(sizer);
        frame->Show();
        EXPECT_TRUE(testsupport::WaitFor(
            [&] {
                for (int i = 0; i < count; ++i)
                    if (!views[i]->IsShownOnScreen()) return false;
                return true;
            },
            "the views to show"));
    }
    ~SharedViews() { Close(); }
    void Close() {
        if (!frame) return;
        wxWindow* gone = frame;
        frame->Destroy();
        // A frame is deleted once the queue is idle; its views and their GL context with it.
        EXPECT_TRUE(testsupport::WaitFor([gone] { return !wxTopLevelWindows.Find(gone); }, "the frame to be deleted"));
        frame = nullptr;
    }
    wxFrame* frame = nullptr;
    MainGLCanvas_cls* views[2] = {nullptr, nullptr};
};

bool NoModulePointerLeft() {
    return !GpShaderProgram && !GpIcoSphere && !GpTransformGizmos[0] && !GpTransformGizmos[1] &&
           !GpTransformGizmos[2];
}

}  // namespace

TEST(GLShared, TheLastViewReleasesEveryNameAndTheNextViewsStartAfresh) {
    ViewServices_cls first;
    first.sceneDrawer = DrawTestQuad;  // drawn through the sub-view buffers
    GLShared_cls* owner = nullptr;
    {
        SharedViews a(first, 2);
        ASSERT_TRUE(PaintTimes(*a.views[0], 1, 3000));
        ASSERT_TRUE(PaintTimes(*a.views[1], 1, 3000));
        owner = first.GL();
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(&a.views[0]->Shared(), owner);
        EXPECT_EQ(&a.views[1]->Shared(), owner);
        EXPECT_EQ(a.views[0]->SharedContext(), a.views[1]->SharedContext());
        ASSERT_NE(owner->Context(), nullptr);
        // The design's pointers name this owner's objects while its context is current.
        EXPECT_EQ(GpShaderProgram, owner->Shaders());
        EXPECT_EQ(GpIcoSphere, owner->Sphere());
        EXPECT_EQ(GizmoForEditMode(0), owner->Gizmo(0));
        ASSERT_TRUE(owner->Pool()->Slot(0) && owner->Pool()->Slot(0)->Created());
        EXPECT_GT(owner->Names().LiveCount(), 0u);
        const size_t made = owner->Names().LiveCount();
        // One view going takes nothing of the context with it.
        a.views[1]->Destroy();
        testsupport::DrainEvents();
        EXPECT_NE(owner->Context(), nullptr);
        EXPECT_GT(owner->Names().LiveCount(), 0u);
        EXPECT_LE(owner->Names().LiveCount(), made);
        ASSERT_TRUE(PaintTimes(*a.views[0], 1, 3000));
        EXPECT_TRUE(owner->Pool()->Slot(0)->Created());
    }
    // The last view has gone: every name was released, and nothing of the context is
    // reachable any more.
    EXPECT_EQ(first.GL(), owner);
    EXPECT_EQ(owner->Names().LiveCount(), 0u);
    EXPECT_EQ(owner->Names().PendingCount(), 0u);
    EXPECT_EQ(owner->Context(), nullptr);
    EXPECT_EQ(owner->Pool(), nullptr);
    EXPECT_EQ(owner->Shaders(), nullptr);
    EXPECT_TRUE(NoModulePointerLeft());

    // The next views (a later window test with its own services) build their own context
    // and objects, and draw.
    ViewServices_cls second;
    second.sceneDrawer = DrawTestQuad;
    std::map<int, ViewShot> shots;
    RecordShots(second, shots);
    {
        SharedViews b(second, 1);
        ASSERT_TRUE(PaintTimes(*b.views[0], 1, 3000));
        GLShared_cls* next = second.GL();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, owner);
        EXPECT_GT(next->Names().LiveCount(), 0u);
        EXPECT_EQ(GpShaderProgram, next->Shaders());
        ASSERT_TRUE(b.views[0]->SetCurrent(*b.views[0]->SharedContext()));
        // The GL information and the programs are this context's own.
        EXPECT_GT(next->Info().major, 0);
        if (next->GL2Loaded() && next->Shaders()->enabled) {
            EXPECT_TRUE(gl::IsProgram(next->Shaders()->phong.Name()));
        }
        ASSERT_EQ(shots.count(0), 1u);
        EXPECT_EQ(shots.at(0).error, GLenum(GL_NO_ERROR));
    }
    EXPECT_EQ(second.GL()->Names().LiveCount(), 0u);
    EXPECT_TRUE(NoModulePointerLeft());
}

TEST(GLShared, ViewsOfAnEarlierOwnerDoNotReachIntoTheNext) {
    // The same services building views again, as a main frame made after the first one
    // went: the owner opens a new context, and the objects its first views left behind are
    // not those the new views draw with.
    ViewServices_cls services;
    services.sceneDrawer = DrawTestQuad;
    const FBOPool_cls* firstPool = nullptr;
    {
        SharedViews a(services, 1);
        ASSERT_TRUE(PaintTimes(*a.views[0], 1, 3000));
        firstPool = services.GL()->Pool();
        ASSERT_NE(firstPool, nullptr);
    }
    EXPECT_EQ(services.GL()->Pool(), nullptr);
    SharedViews b(services, 1);
    ASSERT_TRUE(PaintTimes(*b.views[0], 1, 3000));
    ASSERT_NE(services.GL()->Context(), nullptr);
    ASSERT_NE(services.GL()->Pool(), nullptr);
    EXPECT_TRUE(services.GL()->Pool()->Slot(0) && services.GL()->Pool()->Slot(0)->Created());
    EXPECT_GT(services.GL()->Names().LiveCount(), 0u);
    b.Close();
    EXPECT_EQ(services.GL()->Names().LiveCount(), 0u);
    EXPECT_TRUE(NoModulePointerLeft());
}
