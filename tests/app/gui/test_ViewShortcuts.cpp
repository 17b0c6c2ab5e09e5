// The main window's view shortcuts and camera keys: the digit keys (main row and number
// pad, with and without Ctrl) choose the main view's camera and the bar shows it, 5 toggles
// perspective, a key typed in a view reaches the shortcuts, and the camera and anchor keys
// set from the main view are one undo step each.
#include "tests/app/gui/ShellFixture.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/uiaction.h>

#include "app/ShortcutTable.h"
#include "app/gui/ShortcutKeys.h"
#include "app/gui/TopHalfPanel.h"
#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "scene/AnchorPath.h"
#include "scene/CameraPath.h"
#include "scene/SceneObj.h"
#include "view/ModeIcon.h"
#include "timeline/ParamGroup.h"
#include "timeline/TimeCtrl.h"
#include "timeline/gui/TimeCtrlGUI.h"
#include "view/gui/GLCanvasCtrl.h"
#include "view/gui/MainGLCanvas.h"

using shelltest::Shell;
using testsupport::TempDir;

namespace {

/// Makes the main view current, raises the frame and gives the view the keyboard focus
/// (waiting a while for each); returns the view.
MainGLCanvas_cls* FocusMainView(Shell& shell) {
    MainGLCanvas_cls* view = shell.frame->GetTopPanel()->View(0);
    GpCurrentCanvas = view;
    shell.frame->Raise();
    EXPECT_TRUE(testsupport::WaitFor([&] { return shell.frame->IsActive(); }, "the frame to become active"));
    view->SetFocus();
    EXPECT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == view; }, "the main view to take the focus"));
    return view;
}

}  // namespace

TEST(ViewShortcuts, DigitsChooseTheMainViewsCameraAndFiveTogglesPerspective) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    ShortcutKeys_cls* keys = shell.frame->GetShortcutKeys();
    TopHalfPanel_cls* top = shell.frame->GetTopPanel();
    MainGLCanvas_cls* view = top->View(0);
    GpCurrentCanvas = view;
    struct Case {
        int mask, key, choice;
    };
    const Case cases[] = {
        {0, '1', 1}, {MOD_CTRL, '1', 2}, {0, '3', 3}, {MOD_CTRL, '3', 4}, {MOD_CTRL, '7', 5},
        {0, '7', 6}, {0, '0', 0}, {0, KEY_NUMPAD0 + 1, 1}, {MOD_CTRL, KEY_NUMPAD0 + 7, 5},
        {MOD_SHIFT, '3', 3},  // Shift counts as no modifier
        {0, KEY_NUMPAD0, 0},
    };
    for (const Case& c : cases) {
        keys->OnKey(c.mask, c.key);
        EXPECT_EQ(view->CameraChoice(), c.choice) << c.mask << " " << c.key;
        EXPECT_EQ(top->Bar(0)->CameraCombo()->GetValue(), GLCanvasCtrl_cls::ChoiceName(c.choice));
    }
    keys->OnKey(MOD_ALT, '1');  // Alt with a digit is no camera key
    EXPECT_EQ(view->CameraChoice(), 0);

    EXPECT_EQ(view->settings.geometry.value, 0);
    keys->OnKey(0, '5');
    EXPECT_EQ(view->settings.geometry.value, 1);
    testsupport::DrainEvents();
    EXPECT_EQ(top->Bar(0)->GeometryCombo()->GetValue(), GLCanvasCtrl_cls::GeometryName(1));
    keys->OnKey(0, KEY_NUMPAD0 + 5);
    EXPECT_EQ(view->settings.geometry.value, 0);
}

TEST(ViewShortcuts, AKeyTypedInAViewReachesTheShortcuts) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    MainGLCanvas_cls* view = FocusMainView(shell);
    ASSERT_EQ(wxWindow::FindFocus(), view);
    wxUIActionSimulator sim;
    sim.Char('7');
    EXPECT_TRUE(testsupport::PumpUntil([&] { return view->CameraChoice() == 6; }, 20000));
}

TEST(ViewShortcuts, CameraAndAnchorKeysAreOneUndoStepEach) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    MainGLCanvas_cls* view = shell.frame->GetTopPanel()->View(0);
    GpCurrentCanvas = view;
    ASSERT_NE(GpAppCore->GetCameraPath(), nullptr);
    GoCommandHistory.Clear();
    // The main view's free camera somewhere known.
    view->cameras.free.pose.position[0] = 4;
    view->cameras.free.pose.position[1] = 5;
    view->cameras.free.pose.position[2] = 6;
    shell.Post(ID_SET_CAMERA_KEY_POS);
    GpAppCore->GetCameraPath()->UpdateTransform(0);
    EXPECT_NEAR(GpAppCore->GetCameraPath()->transform.pose.position[1], 5, 1e-6);
    EXPECT_TRUE(GoCommandHistory.CanUndo());
    shell.Post(ID_UNDO);
    GpAppCore->GetCameraPath()->UpdateTransform(0);
    EXPECT_NEAR(GpAppCore->GetCameraPath()->transform.pose.position[0], -1.5, 1e-6);
    EXPECT_NEAR(GpAppCore->GetCameraPath()->transform.pose.position[1], 0, 1e-6);
    EXPECT_FALSE(GoCommandHistory.CanUndo()) << "one step";
    shell.Post(ID_REDO);
    GpAppCore->GetCameraPath()->UpdateTransform(0);
    EXPECT_NEAR(GpAppCore->GetCameraPath()->transform.pose.position[2], 6, 1e-6);

    GoPivotPose.position[0] = 0.25;
    shell.Post(ID_SET_ANCHOR_KEY);
    GpAppCore->GetAnchorPath()->UpdateTransform(0);
    EXPECT_NEAR(GpAppCore->GetAnchorPath()->transform.pose.position[0], 0.25, 1e-6);
    shell.Post(ID_UNDO);
    GpAppCore->GetAnchorPath()->UpdateTransform(0);
    EXPECT_NEAR(GpAppCore->GetAnchorPath()->transform.pose.position[0], 0, 1e-6);
    GoPivotPose = GLCameraPose_cls();
}

TEST(ViewShortcuts, TransformAndAxisKeysTypedInAViewSetTheModeAndTheSelectedObjectsAxis) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    MainGLCanvas_cls* view = FocusMainView(shell);
    ASSERT_EQ(wxWindow::FindFocus(), view);
    wxUIActionSimulator sim;
    auto type = [&](int key) {
        sim.Char(key);
        testsupport::DrainEvents();
    };
    // The transform mode, whatever the selection.
    SetSelectedSceneObj(nullptr);
    GiItemEditMode = 0;
    const struct {
        int key, mode;
    } modes[] = {{'s', 1}, {'r', 2}, {'t', 0}, {'R', 2}};
    for (const auto& m : modes) {
        type(m.key);
        EXPECT_EQ(GiItemEditMode, m.mode) << char(m.key);
    }
    // X with no selected object changes nothing (and is no menu key either).
    type('x');
    EXPECT_EQ(GpSelectedSceneObj, nullptr);
    // The camera path selected: each axis key constrains its gizmo, the same key again
    // frees it.
    SceneObj_cls* path = shell.core->SelectParamsById(0);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(GpSelectedSceneObj, path);
    path->gizmoAxis = -1;
    const struct {
        int key, axis;
    } axes[] = {{'x', 0}, {'y', 1}, {'z', 2}, {'z', -1}, {'y', 1}, {'y', -1}};
    for (const auto& a : axes) {
        type(a.key);
        EXPECT_EQ(path->gizmoAxis, a.axis) << char(a.key);
    }
    // Ctrl+Z stays Undo: it does not touch the axis.
    GoCommandHistory.Clear();
    sim.Char('z', wxMOD_CONTROL);
    testsupport::DrainEvents();
    EXPECT_EQ(path->gizmoAxis, -1);
}

namespace {

/// The first window below `w` of type T (depth first).
template <class T>
T* FindBelow(wxWindow* w) {
    for (wxWindow* c : w->GetChildren()) {
        if (T* t = dynamic_cast<T*>(c)) return t;
        if (T* t = FindBelow<T>(c)) return t;
    }
    return nullptr;
}

}  // namespace

TEST(ViewShortcuts, AClickOnAnEmptyTimelinePartDropsTheSelection) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    SceneObj_cls* path = shell.core->SelectParamsById(0);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(GpSelectedSceneObj, path);
    ASSERT_TRUE(path->IsOwnerSelected());
    // A left press on the time slider away from its cursor (frame 0, at the left end), its
    // work-area tabs and their middle grip.
    TimeCtrlGUI_cls* slider = FindBelow<TimeCtrlGUI_cls>(shell.frame);
    ASSERT_NE(slider, nullptr);
    // The frame takes its final size after it is first shown: press where the slider
    // stands once its place on the screen has stopped changing.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return slider->IsShownOnScreen(); }, 20000));
    wxRect last;
    int steady = 0;
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        const wxRect now = slider->GetScreenRect();
        steady = now == last ? steady + 1 : 0;
        last = now;
        testsupport::DrainEvents();
        return steady >= 3;
    }, 20000));
    const wxSize size = slider->GetClientSize();
    ASSERT_GT(size.x, 100);
    wxUIActionSimulator sim;
    EXPECT_TRUE(testsupport::MovePointer(sim, slider->ClientToScreen(wxPoint(size.x * 3 / 4, size.y / 2))));
    sim.MouseClick();
    EXPECT_TRUE(testsupport::PumpUntil([] { return GpSelectedSceneObj == nullptr; }, 20000));
    EXPECT_FALSE(path->IsOwnerSelected());
    // Nothing selected: the command changes nothing.
    shell.Post(ID_PARAM_PANEL_REFRESH);
    EXPECT_EQ(GpSelectedSceneObj, nullptr);
}

namespace {

wxPoint ScreenCentre(wxWindow* w) { return w->GetScreenRect().GetPosition() + w->GetSize() / 2; }

/// The first window below `w` of type T that shows whole on the screen: no scrolled or
/// paged parent hides a part of it.
template <class T>
T* FindVisible(wxWindow* w) {
    for (wxWindow* c : w->GetChildren()) {
        if (T* t = dynamic_cast<T*>(c)) {
            bool whole = t->IsShownOnScreen();
            for (wxWindow* p = t->GetParent(); whole && p; p = p->GetParent())
                whole = p->GetScreenRect().Contains(t->GetScreenRect());
            if (whole) return t;
        }
        if (T* t = FindVisible<T>(c)) return t;
    }
    return nullptr;
}

}  // namespace

// As a user meets it: the keys typed with the pointer over the main view work from the
// start, and again after a dialog has come and gone; a field the user clicked into keeps
// what he types, also across a dialog.
TEST(ViewShortcuts, KeysOverTheMainViewWorkFromTheStartAndAfterADialog) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    MainGLCanvas_cls* view = shell.frame->GetTopPanel()->View(0);
    ASSERT_TRUE(testsupport::WaitFor([&] { return shell.frame->IsActive(); }, "the frame to become active"));
    ASSERT_TRUE(testsupport::DrainEvents());
    // Scene Config run for real and closed as by the window manager; then the frame is active.
    auto sceneDialogClosed = [&]() {
        testsupport::SetModalAnswer(wxID_NONE);
        {
            testsupport::ModalDialogDriver cancel([](wxDialog& d) { d.Close(); }, "the scene dialog");
            shell.Post(ID_SCENE_CONFIG);
        }
        testsupport::SetModalAnswer(wxID_OK);
        const ::testing::AssertionResult active =
            testsupport::WaitFor([&] { return shell.frame->IsActive(); }, "the frame to become active again");
        if (active && !testsupport::DrainEvents()) return ::testing::AssertionFailure() << "events kept coming";
        return active;
    };
    wxUIActionSimulator sim;
    ASSERT_TRUE(testsupport::MovePointer(sim, ScreenCentre(view)));
    const int frame0 = time->Frame();
    sim.Char(WXK_RIGHT);
    EXPECT_TRUE(testsupport::WaitFor([&] { return time->Frame() == frame0 + 1; }, "Right to step the time"));
    sim.Char('3');
    EXPECT_TRUE(testsupport::WaitFor([&] { return view->CameraChoice() == 3; }, "3 to turn the main view"));
    sim.Char(' ');
    EXPECT_TRUE(testsupport::WaitFor([&] { return time->IsPlaying(); }, "Space to play"));
    sim.Char(' ');
    EXPECT_TRUE(testsupport::WaitFor([&] { return !time->IsPlaying(); }, "Space to stop"));

    // A dialog run and cancelled: the keys still reach the shortcuts.
    ASSERT_TRUE(sceneDialogClosed());
    const int frame1 = time->Frame();
    sim.Char(WXK_LEFT);
    EXPECT_TRUE(testsupport::WaitFor([&] { return time->Frame() == frame1 - 1; }, "Left to step back"));

    // A field the user clicked into takes his digits, before and after a dialog.
    wxSpinCtrl* field = FindVisible<wxSpinCtrl>(shell.frame);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(testsupport::MovePointer(sim, field->GetScreenRect().GetPosition() + wxSize(field->GetSize().x / 5, field->GetSize().y / 2)));
    sim.MouseClick();
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == field; }, "the field to take the keyboard"));
    ASSERT_TRUE(sceneDialogClosed());
    EXPECT_EQ(wxWindow::FindFocus(), field) << "the field the user was in keeps the keyboard";
    sim.Char('7');
    ASSERT_TRUE(testsupport::DrainEvents());
    EXPECT_EQ(view->CameraChoice(), 3) << "a digit typed into the field is no camera key";
    view->SetFocus();
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == view; }, "the view to take the keyboard"));
    GoCommandHistory.Clear();
}

// Alt with a letter opens its menu while a view has the keyboard.
TEST(ViewShortcuts, AltLetterOpensItsMenuFromAView) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    MainGLCanvas_cls* view = FocusMainView(shell);
    ASSERT_EQ(wxWindow::FindFocus(), view);
    std::vector<wxString> opened;
    shell.frame->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        if (e.GetMenu()) opened.push_back(e.GetMenu()->GetTitle());
        e.Skip();
    });
    wxUIActionSimulator sim;
    sim.Char('e', wxMOD_ALT);
    EXPECT_TRUE(testsupport::WaitFor([&] { return !opened.empty(); }, "Alt+E to open the Edit menu"));
    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(testsupport::DrainEvents());
}
