// The views of one set of services share one GL context and its objects; when the last of
// them goes every name made in that context is released and nothing of it stays reachable,
// so views built afterwards (the next window test, a new main frame) start from a context
// and objects of their own.
#include "tests/support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <map>
#include <memory>

#include <wx/frame.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "platform/gui/GLEntryPoints.h"
#include "tests/view/gui/SharedViewsFrame.h"
#include "tests/view/gui/ViewDrawerProbe.h"
#include "view/IcoSphere.h"
#include "view/gui/FBO.h"
#include "view/gui/GLShared.h"
#include "view/gui/MainGLCanvas.h"
#include "view/gui/SceneLists.h"
#include "view/gui/ShaderProgram.h"
#include "view/gui/TransformGizmo.h"
#include "view/gui/ViewServices.h"

namespace {

/// The names of `owner`'s context at one moment: held, released but not yet deleted, and
/// the registry's counts of names deleted and forgotten so far.
struct NameCounts {
    explicit NameCounts(const GLShared_cls& owner)
        : live(owner.Names().LiveCount()),
          pending(owner.Names().PendingCount()),
          deleted(owner.Names().DeletedCount()),
          forgotten(owner.Names().ForgottenCount()) {}
    size_t live, pending, deleted, forgotten;
};

/// Fails unless every name `before` counted in the context (held or pending) was deleted
/// with the context current by the time of `after`, and none was only forgotten.
::testing::AssertionResult DeletedEveryName(const NameCounts& before, const NameCounts& after) {
    if (after.forgotten != before.forgotten)
        return ::testing::AssertionFailure()
               << after.forgotten - before.forgotten << " names only forgotten, without the context current";
    if (after.deleted - before.deleted < before.live + before.pending)
        return ::testing::AssertionFailure() << "deleted " << after.deleted - before.deleted << " of "
                                             << before.live + before.pending << " names";
    if (after.live != 0 || after.pending != 0)
        return ::testing::AssertionFailure() << after.live << " names held and " << after.pending << " pending";
    return ::testing::AssertionSuccess();
}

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
        SharedViewsFrame a(first, 2);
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
        const NameCounts before(*owner);
        a.Close();
        // The last view has gone: every name was deleted while the context was current.
        EXPECT_TRUE(DeletedEveryName(before, NameCounts(*owner)));
    }
    // Nothing of the context is reachable any more.
    EXPECT_EQ(first.GL(), owner);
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
        SharedViewsFrame b(second, 1);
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
        SharedViewsFrame a(services, 1);
        ASSERT_TRUE(PaintTimes(*a.views[0], 1, 3000));
        firstPool = services.GL()->Pool();
        ASSERT_NE(firstPool, nullptr);
    }
    EXPECT_EQ(services.GL()->Pool(), nullptr);
    SharedViewsFrame b(services, 1);
    ASSERT_TRUE(PaintTimes(*b.views[0], 1, 3000));
    ASSERT_NE(services.GL()->Context(), nullptr);
    ASSERT_NE(services.GL()->Pool(), nullptr);
    EXPECT_TRUE(services.GL()->Pool()->Slot(0) && services.GL()->Pool()->Slot(0)->Created());
    EXPECT_GT(services.GL()->Names().LiveCount(), 0u);
    const NameCounts before(*services.GL());
    b.Close();
    EXPECT_TRUE(DeletedEveryName(before, NameCounts(*services.GL())));
    EXPECT_TRUE(NoModulePointerLeft());
}

namespace {

/// A scene drawer: a green cube of half size 0.3 about the origin, from the cube list of the
/// view's context owner.
void DrawOwnersCube(MainGLCanvas_cls& view, const SceneDrawArgs&) {
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glColor4f(0, 1, 0, 1);
    glPushMatrix();
    glScaled(0.3, 0.3, 0.3);
    DrawCubeList(view.Shared().Lists());
    glPopMatrix();
}

bool IsCubeGreen(const unsigned char* p) { return p[0] < 80 && p[1] > 150 && p[2] < 80; }

/// Whether the last picture of view 0 in `shots` shows the cube at the origin.
bool ShowsTheCube(const std::map<int, ViewShot>& shots) {
    if (!shots.count(0)) return false;
    const ViewShot& s = shots.at(0);
    return IsCubeGreen(s.At(int(s.centre[0]), int(s.centre[1])));
}

/// A second top-level window, shown for as long as it lives.
struct OtherWindow {
    OtherWindow() {
        frame = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(700, 400), wxSize(160, 100));
        frame->Show();
        EXPECT_TRUE(testsupport::WaitFor([this] { return frame->IsShownOnScreen(); }, "the other window to show"));
    }
    ~OtherWindow() {
        wxWindow* gone = frame;
        frame->Destroy();
        EXPECT_TRUE(testsupport::WaitFor([gone] { return !wxTopLevelWindows.Find(gone); }, "the other window to go"));
    }
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;
    wxFrame* frame = nullptr;
};

}  // namespace

// However the last view's frame goes, the names of the context are deleted while it is
// current, the display lists among them, and not only forgotten: a frame destroyed while
// another top-level window is shown is hidden first, the central object hides its frame
// before it deletes it, and the view that goes last may never have been shown.
TEST(GLShared, TheLastViewDeletesEveryNameWhetherItsFrameIsShownOrHidden) {
    struct Ending {
        const char* what;
        bool otherWindow;  ///< another top-level window stays shown meanwhile
        bool hideFirst;    ///< hidden, then deleted at once (else destroyed as the close box does)
        bool lastHidden;   ///< the view that goes last was never shown
    };
    const Ending endings[] = {
        {"closed alone", false, false, false},
        {"closed while another window is shown", true, false, false},
        {"hidden, then deleted", false, true, false},
        {"hidden, then deleted, its last view never shown", false, true, true},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        std::unique_ptr<OtherWindow> other;
        if (e.otherWindow) other = std::make_unique<OtherWindow>();
        ViewServices_cls services;
        services.sceneDrawer = DrawOwnersCube;
        std::map<int, ViewShot> shots;
        RecordShots(services, shots);
        size_t releases = 0;
        services.glReleased = [&releases](const GLShared_cls&) { ++releases; };
        SharedViewsFrame a(services, 2, wxDefaultPosition, e.lastHidden);
        ASSERT_TRUE(PaintTimes(*a.views[0], 1, 3000));
        if (!e.lastHidden) {
            ASSERT_TRUE(PaintTimes(*a.views[1], 1, 3000));
        }
        EXPECT_TRUE(ShowsTheCube(shots));
        GLShared_cls& owner = *services.GL();
        const GLName_cls& cube = owner.Lists().cube;
        ASSERT_NE(cube.Name(), 0u);
        const NameCounts before(owner);
        ASSERT_GT(before.live, 0u);
        if (e.hideFirst) {
            wxFrame* frame = a.frame;
            a.frame = nullptr;
            frame->Hide();
            delete frame;
        } else {
            a.Close();
        }
        if (other) {
            EXPECT_TRUE(other->frame->IsShown());
        }
        EXPECT_EQ(releases, 1u);
        EXPECT_TRUE(DeletedEveryName(before, NameCounts(owner)));
        EXPECT_EQ(cube.Name(), 0u);
        EXPECT_EQ(owner.Context(), nullptr);
        EXPECT_TRUE(NoModulePointerLeft());
    }
}

namespace {

/// Two owners at once, each with one shown view drawing DrawOwnersCube, pictures recorded.
class TwoOwners : public ::testing::Test {
protected:
    void SetUp() override {
        one.sceneDrawer = two.sceneDrawer = DrawOwnersCube;
        RecordShots(one, shotsOne);
        RecordShots(two, shotsTwo);
        a = std::make_unique<SharedViewsFrame>(one, 1, wxPoint(0, 0));
        b = std::make_unique<SharedViewsFrame>(two, 1, wxPoint(400, 0));
        ASSERT_TRUE(PaintTimes(*a->views[0], 1, 3000));
        ASSERT_TRUE(PaintTimes(*b->views[0], 1, 3000));
    }
    ViewServices_cls one, two;
    std::map<int, ViewShot> shotsOne, shotsTwo;
    std::unique_ptr<SharedViewsFrame> a, b;
};

}  // namespace

// Each owner's display lists are names of its own context: two sets of views open at once
// each draw with their own, and the lists of the one that goes leave the other's drawing.
TEST_F(TwoOwners, EachOwnerDrawsWithTheDisplayListsOfItsOwnContext) {
    ASSERT_NE(one.GL()->Context(), two.GL()->Context());
    EXPECT_NE(&one.GL()->Lists(), &two.GL()->Lists());
    EXPECT_TRUE(ShowsTheCube(shotsOne));
    EXPECT_TRUE(ShowsTheCube(shotsTwo)) << "the second context called a list it does not have";
    // The first set goes, its lists with its context; the second still draws with its own.
    a->Close();
    EXPECT_EQ(one.GL()->Lists().cube.Name(), 0u);
    EXPECT_NE(two.GL()->Lists().cube.Name(), 0u);
    shotsTwo.clear();
    ASSERT_TRUE(PaintTimes(*b->views[0], 1, 3000));
    EXPECT_TRUE(ShowsTheCube(shotsTwo));
    ASSERT_TRUE(b->views[0]->SetCurrent(*b->views[0]->SharedContext()));
    EXPECT_TRUE(glIsList(two.GL()->Lists().cube.Name()));
}

// The closing owner binds its own context to delete its names, whatever context is current
// when its last view goes: with another owner's context current, deleting "its" names there
// would take that owner's lists, textures and buffers (the same numbers in each context).
TEST_F(TwoOwners, ClosingOneOwnerWhileAnotherContextIsCurrentLeavesTheOthersNames) {
    ASSERT_TRUE(ShowsTheCube(shotsOne));
    ASSERT_TRUE(ShowsTheCube(shotsTwo));
    GLShared_cls& first = *one.GL();
    GLShared_cls& second = *two.GL();
    ASSERT_NE(first.Context(), second.Context());
    const NameCounts before(first);
    ASSERT_GT(before.live, 0u);
    const GLuint cube = second.Lists().cube.Name();
    const FBO_cls* slot = second.Pool()->Slot(0);
    ASSERT_TRUE(slot && slot->Created());
    const GLuint texture = slot->texture.Name();
    const GLuint frameBuffer = slot->frameBuffer.Name();
    ASSERT_NE(cube, 0u);
    // The first owner's cube has the same number in its own context: deleting the first
    // owner's names in the wrong context would hit the second's.
    ASSERT_EQ(first.Lists().cube.Name(), cube);

    ASSERT_TRUE(b->views[0]->SetCurrent(*b->views[0]->SharedContext()));
    a->Close();
    EXPECT_TRUE(DeletedEveryName(before, NameCounts(first)));
    EXPECT_EQ(first.Context(), nullptr);

    ASSERT_TRUE(b->views[0]->SetCurrent(*b->views[0]->SharedContext()));
    EXPECT_TRUE(glIsList(cube)) << "the second owner's cube list was deleted";
    EXPECT_TRUE(glIsTexture(texture)) << "the second owner's buffer texture was deleted";
    EXPECT_TRUE(gl::IsFramebufferEXT && gl::IsFramebufferEXT(frameBuffer))
        << "the second owner's frame buffer was deleted";
    shotsTwo.clear();
    ASSERT_TRUE(PaintTimes(*b->views[0], 1, 3000));
    EXPECT_TRUE(ShowsTheCube(shotsTwo));
}
