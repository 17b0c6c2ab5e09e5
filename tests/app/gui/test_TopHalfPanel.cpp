// The real main frame's upper panel: the layouts show the right views, every shown view
// paints the installed drawer's quad where its camera puts it (also on the first paints after
// each change from one layout to another), hidden views count as
// current, the extra view's frame hides without leaving its view current, and "About Open
// GL" shows the views' GL record.
#include "tests/app/gui/ShellFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include <set>
#include <utility>

#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "app/gui/ShortcutKeys.h"
#include "app/gui/TopHalfPanel.h"
#include "common/CommandIds.h"
#include "timeline/TimeCtrl.h"
#include "tests/view/gui/ViewDrawerProbe.h"
#include "view/gui/GLCanvasCtrl.h"
#include "view/gui/MainGLCanvas.h"

using shelltest::Shell;
using testsupport::TempDir;

namespace {

/// The test quad drawn in every view of `services`, recorded in `shots`, while it lives.
struct DrawerInstalled {
    DrawerInstalled(ViewServices_cls& s, std::map<int, ViewShot>& shots) : services(s) {
        services.sceneDrawer = DrawTestQuad;
        RecordShots(services, shots);
    }
    ~DrawerInstalled() {
        services.paintProbe = nullptr;
        services.sceneDrawer = nullptr;
    }
    ViewServices_cls& services;
};

bool ViewShown(MainGLCanvas_cls* v) { return v->IsShownOnScreen() && v->GetClientSize().x > 0; }

}  // namespace

TEST(TopHalfPanel, FourViewsPaintTheQuadAtItsProjectedPosition) {
    TempDir dir;
    std::map<int, ViewShot> shots;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    DrawerInstalled drawer(shell.core->GetViewServices(), shots);
    shell.frame->SetSize(900, 760);
    TopHalfPanel_cls* top = shell.frame->GetTopPanel();
    ASSERT_NE(top, nullptr);
    testsupport::DrainEvents();
    EXPECT_EQ(top->LayoutIndex(), 0);
    EXPECT_TRUE(ViewShown(top->View(0)));
    EXPECT_FALSE(top->View(1)->IsShownOnScreen());

    // The quad lies in the x-y plane, which the side views of views 2 and 3 see edge-on:
    // every view looks through the free camera here.
    for (int i = 1; i < 4; ++i) top->View(i)->SetCameraChoice(0);
    shell.Post(ID_LAYOUT_4A);
    EXPECT_EQ(top->LayoutIndex(), 3);
    // The idle driver keeps asking until every view has drawn the current frame.
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        for (int i = 0; i < 4; ++i)
            if (top->View(i)->DrawCount() == 0) return false;
        return top->AllViewsCurrent(top->View(0)->DrawnFrame(), 0);
    }, 10000));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(shots.count(i)) << "view " << i;
        const ViewShot& s = shots[i];
        EXPECT_EQ(s.error, GLenum(GL_NO_ERROR)) << "view " << i;
        const int cx = int(std::lround(s.centre[0])), cy = int(std::lround(s.centre[1]));
        ASSERT_TRUE(cx > 0 && cy > 0 && cx < s.w && cy < s.h) << "view " << i;
        EXPECT_TRUE(IsQuadRed(s.At(cx, cy))) << "view " << i;
        EXPECT_FALSE(IsQuadRed(s.At(1, 1))) << "view " << i;
    }
    // "4 panelsA": two rows; views 0 and 1 side by side on top.
    const wxPoint p0 = top->View(0)->GetScreenPosition(), p1 = top->View(1)->GetScreenPosition(),
                  p2 = top->View(2)->GetScreenPosition();
    EXPECT_GT(p1.x, p0.x);
    EXPECT_EQ(p1.y, p0.y);
    EXPECT_GT(p2.y, p0.y);

    // "4 panelsB": two columns; view 1 under view 0.
    shell.Post(ID_LAYOUT_4B);
    testsupport::DrainEvents();
    EXPECT_EQ(top->View(1)->GetScreenPosition().x, top->View(0)->GetScreenPosition().x);
    EXPECT_GT(top->View(1)->GetScreenPosition().y, top->View(0)->GetScreenPosition().y);
    EXPECT_GT(top->View(2)->GetScreenPosition().x, top->View(0)->GetScreenPosition().x);

    // "1 panel": views 1 to 3 hidden; hidden views count as current whatever the frame.
    shell.Post(ID_LAYOUT_1);
    testsupport::DrainEvents();
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(top->View(i)->IsShownOnScreen());
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(top->View(i)->RefreshIfStale(999, 3));
    // Choosing the same layout again changes nothing.
    shell.Post(ID_LAYOUT_1);
    EXPECT_EQ(top->LayoutIndex(), 0);

    shell.Post(ID_LAYOUT_2V);
    testsupport::DrainEvents();
    EXPECT_EQ(top->View(1)->GetScreenPosition().x, top->View(0)->GetScreenPosition().x);
    EXPECT_GT(top->View(1)->GetScreenPosition().y, top->View(0)->GetScreenPosition().y);
    shell.Post(ID_LAYOUT_2H);
    testsupport::DrainEvents();
    EXPECT_GT(top->View(1)->GetScreenPosition().x, top->View(0)->GetScreenPosition().x);
}

TEST(TopHalfPanel, EveryLayoutChangeAfterAClickInTheViewShowsTheQuadInEachShownView) {
    TempDir dir;
    std::map<int, ViewShot> shots;
    // A taller display gives the lower pane more height and the views less, and in views that
    // short the particles drawn over the quad cover its centre: the frame opens on a usable
    // area of the test's own, so the views have the same size on any display.
    const FrameRect area{0, 0, 1280, 1024};
    Shell shell(dir.File("Pelthorn3Configure.txt"), &area);
    DrawerInstalled drawer(shell.core->GetViewServices(), shots);
    shell.frame->SetSize(600, 520);
    TopHalfPanel_cls* top = shell.frame->GetTopPanel();
    ASSERT_NE(top, nullptr);
    // Direct drawing: the layouts are what is tried here, and it paints the fastest.
    shell.core->GetViewServices().useFBO = [] { return false; };
    for (int i = 1; i < 4; ++i) top->View(i)->SetCameraChoice(0);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return top->View(0)->DrawCount() > 0; }, 10000));
    // Layouts in an order that passes from each layout to each other one exactly once.
    const int order[] = {0, 1, 0, 2, 0, 3, 0, 4, 1, 2, 1, 3, 1, 4, 2, 3, 2, 4, 3, 4, 0};
    std::set<std::pair<int, int>> passed;
    for (size_t k = 1; k < std::size(order); ++k) {
        const int from = order[k - 1], to = order[k];
        SCOPED_TRACE(testing::Message() << "layout " << from << " to " << to);
        passed.insert({from, to});
        // A click in the main view, then the next layout (as Alt+1 to Alt+5 choose it): its
        // first paints meet windows the layout has just shown.
        wxUIActionSimulator sim;
        MainGLCanvas_cls* v0 = top->View(0);
        sim.MouseMove(v0->ClientToScreen(wxPoint(v0->GetClientSize().x / 2, v0->GetClientSize().y / 3)));
        sim.MouseClick();
        testsupport::DrainEvents();
        shots.clear();
        shell.frame->PostMenuCommand(ID_LAYOUT_1 + to);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return top->LayoutIndex() == to; }, 20000));
        ASSERT_TRUE(testsupport::PumpUntil([&] {
            for (int i = 0; i < 4; ++i)
                if (ViewShown(top->View(i)) && !shots.count(i)) return false;
            return true;
        }, 10000));
        for (const auto& [i, s] : shots) {
            if (!ViewShown(top->View(i))) continue;
            const int cx = int(std::lround(s.centre[0])), cy = int(std::lround(s.centre[1]));
            ASSERT_TRUE(cx > 0 && cy > 0 && cx < s.w && cy < s.h) << "view " << i;
            EXPECT_TRUE(IsQuadRed(s.At(cx, cy))) << "view " << i;
        }
    }
    EXPECT_EQ(passed.size(), 20u);
    EXPECT_NE(shell.core->GetFrameMain(), nullptr);
}

TEST(TopHalfPanel, ExtraViewPaintsWhenShownAndAboutOpenGLNamesTheVersion) {
    TempDir dir;
    std::map<int, ViewShot> shots;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    DrawerInstalled drawer(shell.core->GetViewServices(), shots);
    ASSERT_NE(shell.frame->GetExtraFrame(), nullptr);
    EXPECT_FALSE(shell.frame->GetExtraFrame()->IsShown());
    EXPECT_TRUE(shell.frame->GetExtraFrame()->View()->RefreshIfStale(5, 0));
    shell.Post(ID_EXTRA_PANEL);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return shots.count(4) > 0; }, 10000));
    const ViewShot& s = shots[4];
    EXPECT_TRUE(IsQuadRed(s.At(int(std::lround(s.centre[0])), int(std::lround(s.centre[1])))));
    shell.Post(ID_EXTRA_PANEL);
    EXPECT_FALSE(shell.frame->GetExtraFrame()->IsShown());

    testsupport::ResetModals();
    shell.Post(ID_ABOUT_OPENGL);
    ASSERT_FALSE(testsupport::ModalTitles().empty());
    EXPECT_EQ(testsupport::ModalTitles().back(), "About Open GL");
}

// The window manager's close of the "Extra" frame (its title bar's box, Alt+F4: a close
// that may be refused) hides it and unchecks "Extra Panel"; the frame stays, and every road
// that reads it afterwards (a frame step, the layout written into a project, the camera
// dialog's view 4, Alt+0 again) finds it whole.
TEST(TopHalfPanel, ExtraFrameClosedByTheWindowManagerIsHiddenAndShownAgain) {
    TempDir dir;
    std::map<int, ViewShot> shots;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    DrawerInstalled drawer(shell.core->GetViewServices(), shots);
    wxMenuItem* item = shell.frame->GetMenuBar()->FindItem(ID_EXTRA_PANEL);
    ASSERT_NE(item, nullptr);
    GLExtraFrame_cls* extra = shell.frame->GetExtraFrame();
    ASSERT_NE(extra, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        shell.Post(ID_EXTRA_PANEL);
        ASSERT_TRUE(testsupport::WaitFor([&] { return extra->View()->IsShownOnScreen(); }, "the extra view shown"));
        EXPECT_TRUE(item->IsChecked());
        ASSERT_TRUE(PaintTimes(*extra->View(), 1, 5000)) << "the extra view draws";

        extra->Close();  // what GTK does on the window manager's delete request
        testsupport::DrainEvents();  // a destroyed frame would be deleted here
        ASSERT_NE(wxTopLevelWindows.Find(extra), nullptr) << "the frame was destroyed";
        ASSERT_EQ(shell.frame->GetExtraFrame(), extra);
        EXPECT_FALSE(extra->IsShown());
        EXPECT_FALSE(item->IsChecked()) << "the check mark follows the close";

        shell.core->GetTimeCtrl()->SetFrame(round + 1, 0);
        shell.Post(ID_REDRAW_VIEWS);
        EXPECT_TRUE(shell.frame->WriteLayoutConfig().Contains("Panel4"));
        shell.Post(ID_VIEW_CAMERA_CONFIG);
        shell.Post(ID_CAMERA_DIALOG_REFRESH);
    }
    const int drawn = extra->View()->DrawCount();
    shell.Post(ID_EXTRA_PANEL);
    EXPECT_TRUE(item->IsChecked());
    EXPECT_TRUE(testsupport::WaitFor([&] { return extra->View()->DrawCount() > drawn; }, "the extra view drawn again"));
}

// A close that cannot be refused (the program going down) may destroy the frame: then no
// pointer to it is left behind, and Alt+0, a frame step and a layout write do without it.
TEST(TopHalfPanel, ExtraFrameDestroyedAllTheSameLeavesNoPointerBehind) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.Post(ID_EXTRA_PANEL);
    GLExtraFrame_cls* extra = shell.frame->GetExtraFrame();
    ASSERT_NE(extra, nullptr);
    extra->Close(true);
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxTopLevelWindows.Find(extra) == nullptr; }, "the frame deleted"));
    EXPECT_EQ(shell.frame->GetExtraFrame(), nullptr);
    if (shell.frame->GetExtraFrame()) return;  // the rest would read freed memory
    shell.Post(ID_EXTRA_PANEL);
    shell.core->GetTimeCtrl()->SetFrame(2, 0);
    shell.Post(ID_REDRAW_VIEWS);
    EXPECT_FALSE(shell.frame->WriteLayoutConfig().IsEmpty());
    shell.Post(ID_VIEW_CAMERA_CONFIG);
    shell.Post(ID_CAMERA_DIALOG_REFRESH);
}

TEST(TopHalfPanel, LowerPaneStartsAtItsWorkingHeight) {
    // The sash is placed while the frame is still being built; once the frame is on screen
    // the lower pane must have its working height, not the sliver it got before.
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    auto* splitter = dynamic_cast<wxSplitterWindow*>(shell.frame->GetTopPanel()->GetParent());
    ASSERT_NE(splitter, nullptr);
    ASSERT_TRUE(splitter->IsSplit());
    const int want = shell.frame->LowerPaneHeight();
    EXPECT_TRUE(want == 150 || want == 210);
    EXPECT_TRUE(testsupport::PumpUntil(
        [&] { return std::abs(splitter->GetClientSize().y - splitter->GetSashPosition() - want) <= 1; }, 20000))
        << "lower pane " << splitter->GetWindow2()->GetSize().y << " px, splitter "
        << splitter->GetClientSize().y << " px";
    EXPECT_GE(splitter->GetWindow2()->GetSize().y, want - splitter->GetSashSize() - 1);
    // The upper pane keeps the rest: the frame's resize only changes the views' share.
    const int lower = splitter->GetWindow2()->GetSize().y;
    shell.frame->SetSize(shell.frame->GetSize() + wxSize(0, 60));
    testsupport::DrainEvents();
    EXPECT_NEAR(splitter->GetWindow2()->GetSize().y, lower, 2);
}

// The extra view made current (a click into it), then its frame hidden by "Extra Panel" or
// by the window manager's close: view 0 is current again, so a camera key changes what the
// user sees, not the hidden view.
TEST(TopHalfPanel, HidingTheExtraFrameMakesViewZeroCurrent) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    GLExtraFrame_cls* extra = shell.frame->GetExtraFrame();
    ASSERT_NE(extra, nullptr);
    MainGLCanvas_cls* view0 = shell.frame->GetTopPanel()->View(0);
    struct Case {
        const char* how;
        std::function<void()> hide;
    } const cases[] = {
        {"Extra Panel", [&] { shell.Post(ID_EXTRA_PANEL); }},
        {"the close box", [&] { extra->Close(); }},
    };
    int key = '1';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        shell.Post(ID_EXTRA_PANEL);
        ASSERT_TRUE(testsupport::WaitFor([&] { return extra->View()->IsShownOnScreen(); }, "the extra view shown"));
        extra->View()->MakeMainView();  // as a click into it does
        const int extraChoice = extra->View()->CameraChoice();
        c.hide();
        ASSERT_TRUE(testsupport::WaitFor([&] { return !extra->IsShown(); }, "the extra frame hidden"));
        EXPECT_EQ(GpCurrentCanvas, view0);
        EXPECT_EQ(shell.frame->GetMainView(), view0);
        shell.frame->GetShortcutKeys()->OnKey(0, key);
        EXPECT_EQ(view0->CameraChoice(), key - '0');
        EXPECT_EQ(shell.frame->GetTopPanel()->Bar(0)->CameraCombo()->GetValue(),
                  GLCanvasCtrl_cls::ChoiceName(key - '0'));
        EXPECT_EQ(extra->View()->CameraChoice(), extraChoice) << "the hidden view stays as it was";
        key = '3';
    }
}
