// The drawing road as the running program shows it: a driver without frame-buffer objects
// gets the notice text on grey instead of a blank, and the extra view set to "Copy of
// View 0" follows a mouse gesture made in view 0 and keys the camera path from view 0's
// free camera.
#include "tests/app/gui/ShellFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include <wx/combobox.h>
#include <wx/uiaction.h>

#include "app/gui/FrameMain.h"
#include "app/gui/Preference.h"
#include "app/gui/PreferenceGUI.h"
#include "app/gui/TopHalfPanel.h"
#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/gui/MultiInputPanel.h"
#include "scene/CameraPath.h"
#include "timeline/ParamGroup.h"
#include "timeline/TimeCtrl.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/TestFiles.h"
#include "tests/view/gui/ViewDrawerProbe.h"
#include "view/ViewSettings.h"
#include "view/gui/FBO.h"
#include "view/gui/GLCanvasCtrl.h"
#include "view/gui/MainGLCanvas.h"

using shelltest::Shell;
using testsupport::TempDir;

namespace {

bool IsNoticeGrey(const unsigned char* p) {
    return std::abs(p[0] - 212) <= 2 && std::abs(p[1] - 212) <= 2 && std::abs(p[2] - 212) <= 2;
}
bool IsDark(const unsigned char* p) { return p[0] < 100 && p[1] < 100 && p[2] < 100; }

struct NoFBO {
    NoFBO() { GbFBOSupported = false; }
    ~NoFBO() { GbFBOSupported = true; }
};

// Shows the extra view on "Copy of View 0" beside view 0 and waits until both have drawn.
[[nodiscard]] ::testing::AssertionResult ShowExtraCopyingViewZero(Shell& shell, MainGLCanvas_cls*& view,
                                                    MainGLCanvas_cls*& extra) {
    shell.frame->SetSize(900, 700);
    view = shell.frame->GetTopPanel()->View(0);
    shell.Post(ID_EXTRA_PANEL);
    extra = shell.frame->GetExtraFrame()->View();
    MainGLCanvas_cls* shown = extra;
    if (!testsupport::PumpUntil([&] { return shown->IsShownOnScreen(); }, 20000))
        return ::testing::AssertionFailure() << "the extra view was not shown";
    extra->SetCameraChoice(CAMERA_COPY_VIEW0);
    if (!PaintTimes(*view, 1, 5000)) return ::testing::AssertionFailure() << "view 0 did not draw";
    if (!PaintTimes(*extra, 1, 5000)) return ::testing::AssertionFailure() << "the extra view did not draw";
    testsupport::DrainEvents();
    return ::testing::AssertionSuccess();
}

// Pixels of two pictures of one size that differ by more than a little in some channel.
int DifferingPixels(const ViewShot& a, const ViewShot& b) {
    if (a.w != b.w || a.h != b.h) return a.w * a.h + b.w * b.h;
    int n = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(a.At(x, y)[c] - b.At(x, y)[c]) > 8) {
                    ++n;
                    break;
                }
    return n;
}

}  // namespace

TEST(ViewRoad, WithoutFrameBufferObjectsTheViewShowsTheNoticeOnGrey) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.frame->SetSize(900, 700);
    std::map<int, ViewShot> shots;
    ViewServices_cls& services = shell.core->GetViewServices();
    RecordShots(services, shots);
    MainGLCanvas_cls* view = shell.frame->GetMainView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(PaintTimes(*view, 1, 5000));  // the GL state is set up with the real driver
    ASSERT_TRUE(GbFBOSupported);
    {
        NoFBO off;
        services.useFBO = [] { return true; };
        shots.clear();
        ASSERT_TRUE(PaintTimes(*view, 1, 5000));
        services.useFBO = nullptr;
    }
    services.paintProbe = nullptr;
    const ViewShot& s = shots.at(view->ViewIndex());
    ASSERT_GT(s.w, 200);
    ASSERT_GT(s.h, 100);
    EXPECT_TRUE(IsNoticeGrey(s.At(2, 2)));
    EXPECT_TRUE(IsNoticeGrey(s.At(s.w - 3, s.h - 3)));
    // Dark text in a band around the middle, none near the top and bottom edges.
    int middle = 0, edges = 0;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            if (!IsDark(s.At(x, y))) continue;
            if (std::abs(y - s.h / 2) < 45 && std::abs(x - s.w / 2) < s.w / 2 - 2)
                ++middle;
            else if (y < 8 || y > s.h - 8)
                ++edges;
        }
    EXPECT_GT(middle, 200) << "the notice text is drawn";
    EXPECT_EQ(edges, 0);
    const wxString notice = view->NoFBONoticeText();
    EXPECT_TRUE(notice.StartsWith("Your OpenGL version is OpenGL ver. ")) << notice;
    EXPECT_TRUE(notice.Contains("\nFBO is NOT supported. Plase upgrade your OpenGL environment.\n"));
}

// The waits below end as soon as their condition holds; their limits leave room for a
// machine busy with other window tests.
TEST(ViewRoad, ExtraViewCopyingViewZeroFollowsAMouseGestureInViewZero) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    MainGLCanvas_cls* view = nullptr;
    MainGLCanvas_cls* extra = nullptr;
    ASSERT_TRUE(ShowExtraCopyingViewZero(shell, view, extra));

    double before[16], after[16], copied[16];
    view->camera.ModelviewMatrix(before);
    const int extraDraws = extra->DrawCount();
    auto sim = std::make_unique<wxUIActionSimulator>();
    const wxSize size = view->GetClientSize();
    const wxPoint from(size.x / 2, size.y / 2), to(size.x / 2 + 60, size.y / 2 + 30);
    ASSERT_TRUE(testsupport::MovePointer(*sim, view->ClientToScreen(from)));
    sim->MouseDown(wxMOUSE_BTN_LEFT);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return view->Tracker().AnyButtonHeld(); }, 20000));
    sim->MouseMove(view->ClientToScreen(to));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return view->Tracker().x == to.x; }, 20000));
    sim->MouseUp(wxMOUSE_BTN_LEFT);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !view->Tracker().AnyButtonHeld(); }, 20000));
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] {
            view->camera.ModelviewMatrix(after);
            extra->camera.ModelviewMatrix(copied);
            for (int i = 0; i < 16; ++i)
                if (std::abs(after[i] - copied[i]) > 1e-9) return false;
            return extra->DrawCount() > extraDraws;
        },
        10000))
        << "the extra view draws view 0's new camera without any other redraw";
    double moved = 0;
    for (int i = 0; i < 16; ++i) moved += std::abs(after[i] - before[i]);
    EXPECT_GT(moved, 1e-3) << "the gesture moved view 0's camera";
    if (view->HasCapture()) view->ReleaseMouse();
}

// "Redraw all views" refreshes the views together, and the extra view may paint before
// view 0: it then copied the camera of view 0's previous picture, and draws once more after
// view 0 has drawn, so it ends on view 0's picture.
TEST(ViewRoad, ExtraViewCopyingViewZeroThatPaintedFirstCatchesUp) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    MainGLCanvas_cls* view = nullptr;
    MainGLCanvas_cls* extra = nullptr;
    ASSERT_TRUE(ShowExtraCopyingViewZero(shell, view, extra));

    // View 0's camera moves (as by an undone camera key); the extra view paints first.
    const double second[3] = {0, 0, 0};
    view->cameras.free.pose = GLCameraPose_cls(4, 5, 6, second);
    ASSERT_TRUE(PaintTimes(*extra, 1, 5000));
    const int extraDraws = extra->DrawCount();
    ASSERT_TRUE(PaintTimes(*view, 1, 5000));
    double drawn[16], copied[16];
    EXPECT_TRUE(testsupport::PumpUntil(
        [&] {
            view->camera.ModelviewMatrix(drawn);
            extra->camera.ModelviewMatrix(copied);
            for (int i = 0; i < 16; ++i)
                if (std::abs(drawn[i] - copied[i]) > 1e-9) return false;
            return extra->DrawCount() > extraDraws;
        },
        10000))
        << "the extra view draws view 0's new picture";
    EXPECT_NEAR(extra->camera.pose.position[1], 5, 1e-9);
}

// The extra view chosen as "Copy of View 0" in its bar shows view 0's free camera; its
// context menu's "Sey Key Cam Pos (Pos)" and "(Pos+Rot)" key the camera path with that
// camera, each one undo step.
TEST(ViewRoad, CameraKeysFromTheExtraViewCopyingViewZeroKeyViewZerosFreeCamera) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.frame->SetSize(900, 700);
    MainGLCanvas_cls* view = shell.frame->GetTopPanel()->View(0);
    shell.Post(ID_EXTRA_PANEL);
    GLExtraFrame_cls* extraFrame = shell.frame->GetExtraFrame();
    MainGLCanvas_cls* extra = extraFrame->View();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return extra->IsShownOnScreen(); }, 20000));
    wxComboBox* combo = extraFrame->Bar()->CameraCombo();
    combo->SetValue("Copy of View 0");
    wxCommandEvent chosen(wxEVT_COMBOBOX, combo->GetId());
    chosen.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(chosen);
    ASSERT_EQ(extra->CameraChoice(), CAMERA_COPY_VIEW0);
    ASSERT_NE(GpAppCore->GetCameraPath(), nullptr);

    // The path's curves follow the time (as the lower panel's switch makes them), so a key
    // at frame 50 of the 100 is a new key; view 0's free camera somewhere known.
    GpAppCore->GetCameraPath()->translate->SetTimeDependent(true);
    GpAppCore->GetCameraPath()->rotation->SetTimeDependent(true);
    const double second[3] = {0, 0, 0};
    view->cameras.free.pose = GLCameraPose_cls(4, 5, 6, second);
    shell.core->GetTimeCtrl()->SetFrame(50, 0);
    ASSERT_TRUE(PaintTimes(*view, 1, 5000));
    ASSERT_TRUE(PaintTimes(*extra, 1, 5000));
    ASSERT_NEAR(extra->cameras.free.pose.position[1], 5, 1e-9) << "the extra view took view 0's camera";
    extra->MakeMainView();  // as a click into it does
    GoCommandHistory.Clear();

    const double t = shell.core->GetTimeCtrl()->GetNormalizedTime(-1, 0);
    ParamGroup_cls& translate = *GpAppCore->GetCameraPath()->translate;
    const int keysBefore = translate.Component(0).GetKeyCount();
    GpAppCore->GetCameraPath()->UpdateTransform(t);
    const GLCamera_cls unkeyed = GpAppCore->GetCameraPath()->transform;
    for (int id : {6548, 6549}) {  // "Sey Key Cam Pos" "(Pos)", then "(Pos+Rot)"
        SCOPED_TRACE(id);
        wxCommandEvent menu(wxEVT_MENU, id);
        extra->GetEventHandler()->ProcessEvent(menu);
        ASSERT_TRUE(testsupport::PumpUntil([] { return GoCommandHistory.CanUndo(); }, 20000)) << "a key was set";
        EXPECT_EQ(translate.Component(0).GetKeyCount(), keysBefore + 1);
        GpAppCore->GetCameraPath()->UpdateTransform(t);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(GpAppCore->GetCameraPath()->transform.pose.position[k], view->cameras.free.pose.position[k], 1e-5) << k;
            const double dir = id == 6549 ? view->cameras.free.frame.direction[k] : unkeyed.frame.direction[k];
            EXPECT_NEAR(GpAppCore->GetCameraPath()->transform.frame.direction[k], dir, 1e-4) << k;
        }
        shell.Post(ID_UNDO);
        EXPECT_FALSE(GoCommandHistory.CanUndo()) << "one undo step";
        EXPECT_EQ(translate.Component(0).GetKeyCount(), keysBefore) << "undo removes the key";
        GpAppCore->GetCameraPath()->UpdateTransform(t);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(GpAppCore->GetCameraPath()->transform.pose.position[k], unkeyed.pose.position[k], 1e-6) << k;
            EXPECT_NEAR(GpAppCore->GetCameraPath()->transform.frame.direction[k], unkeyed.frame.direction[k], 1e-6) << k;
        }
    }
}

// The drawing mode chosen on the Preference dialog's Performance page ("FBO": "Direct
// Drawing" or "Use FBO as a buffer") shows at once in the extra view as in view 0, both
// ways. A fisheye view makes the two modes tell apart: direct drawing has no fisheye
// composition and draws the plain perspective.
TEST(ViewRoad, ExtraViewRedrawsInTheDrawingModeChosenOnThePreferenceDialog) {
    TempDir dir;
    std::map<int, ViewShot> shots;  // outlives the shell, whose views write it until they go
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    RecordShots(shell.core->GetViewServices(), shots);
    shell.frame->SetSize(900, 700);
    shell.Post(ID_EXTRA_PANEL);
    MainGLCanvas_cls* extra = shell.frame->GetExtraFrame()->View();
    ASSERT_TRUE(testsupport::WaitFor([&] { return extra->IsShownOnScreen(); }, "the extra view shown"));
    extra->settings.geometry.value = GEOMETRY_FISHEYE;
    ASSERT_TRUE(PaintTimes(*extra, 2, 5000));
    testsupport::DrainEvents();
    ASSERT_TRUE(GpPreference && GpPreference->UseFBO());
    const ViewShot buffered = shots.at(4);

    shell.Post(ID_PREFERENCE);
    PreferenceGUI_cls* gui = GpPreference->GetPreferenceGUI();
    ASSERT_NE(gui, nullptr);
    auto* fbo = dynamic_cast<wxComboBox*>(gui->performancePanel->GetItemControl(gui->fboItem));
    ASSERT_NE(fbo, nullptr);
    struct Step {
        int choice;
        const char* what;
    };
    for (const Step& step : {Step{0, "Direct Drawing"}, Step{1, "Use FBO as a buffer"}}) {
        SCOPED_TRACE(step.what);
        testsupport::DrainEvents();
        const int drawn = extra->DrawCount();
        testsupport::ChooseInCombo(fbo, step.choice);
        ASSERT_EQ(GpPreference->UseFBO(), step.choice == 1);
        ASSERT_TRUE(testsupport::WaitFor([&] { return extra->DrawCount() > drawn; }, "the extra view redrawn", 20000));
        testsupport::DrainEvents();
        const int changed = DifferingPixels(shots.at(4), buffered);
        if (step.choice == 0)
            EXPECT_GT(changed, buffered.w * buffered.h / 50) << "the direct picture is not the fisheye one";
        else
            EXPECT_LT(changed, buffered.w * buffered.h / 500) << "the fisheye picture is back";
        // A change of layout leaves the extra view as the mode made it.
        shell.Post(step.choice == 0 ? ID_LAYOUT_4A : ID_LAYOUT_1);
        testsupport::DrainEvents();
        EXPECT_EQ(DifferingPixels(shots.at(4), buffered) > buffered.w * buffered.h / 50, step.choice == 0);
    }
}
