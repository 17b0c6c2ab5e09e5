// The extra view in full screen under a window manager: a dialog (modal or not) or message box
// opened from it by its shortcut shows above it and holds the keyboard, and once it is closed
// the keyboard is back on the full-screen view, where Escape leaves full screen; so for a dialog
// left open from before full screen and called up again. GTK says nothing
// on standard error on the way in or out.
#include "tests/app/gui/MenuDialogs.h"
#include "tests/app/gui/ShellFixture.h"
#include "tests/app/gui/StderrCapture.h"
#include "tests/support/WindowManager.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/accel.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>

#include "app/gui/TopHalfPanel.h"
#include "common/CommandIds.h"
#include "common/gui/UserPrompts.h"

using shelltest::Shell;
using testsupport::TempDir;

namespace {

// Whether the keyboard is in `top` (a top-level window) or one of its controls.
bool KeyboardInWindow(const wxWindow* top) {
    wxWindow* focus = wxWindow::FindFocus();
    return focus && wxGetTopLevelParent(focus) == top;
}

}  // namespace

TEST(FullScreenDialogs, ADialogOpenedInFullScreenShowsAboveItAndGivesTheKeyboardBack) {
    testsupport::WindowManager wm;
    ASSERT_TRUE(wm.Running());
    shelltest::StderrCapture capture;
    // What GTK printed counts also when the test stops early (the program closed first).
    struct GtkReport {
        shelltest::StderrCapture& capture;
        ~GtkReport() {
            for (const std::string& m : capture.GtkComplaints()) ADD_FAILURE() << m;
        }
    } report{capture};
    {
        TempDir dir;
        Shell shell(dir.File("Pelthorn3Configure.txt"));
        ASSERT_TRUE(testsupport::WaitFor([&] { return testsupport::IsFramed(shell.frame->GetTitle().utf8_str()); },
                                         "the window manager to frame the main window"));
        shell.Post(ID_EXTRA_PANEL);
        GLExtraFrame_cls* extra = shell.frame->GetExtraFrame();
        ASSERT_NE(extra, nullptr);
        const std::string extraTitle(extra->GetTitle().utf8_str());
        ASSERT_TRUE(testsupport::WaitFor(
            [&] { return testsupport::IsFramed(extraTitle.c_str()) && testsupport::IsOnScreen(*extra); },
            "the window manager to frame the extra view"));
        ASSERT_TRUE(testsupport::DrainEvents());
        wxWindow* view = extra->View();
        wxUIActionSimulator sim;
        ASSERT_TRUE(testsupport::ClickForFocus(sim, view));

        // Alt+Return on the view: full screen.
        sim.Char(WXK_RETURN, wxMOD_ALT);
        const wxRect screen(wxPoint(0, 0), wxGetDisplaySize());
        ASSERT_TRUE(testsupport::WaitFor(
            [&] { return extra->IsFullScreen() && testsupport::OuterRect(extraTitle.c_str()) == screen; },
            "the extra view to fill the screen"));
        ASSERT_TRUE(testsupport::DrainEvents());

        // Once a dialog is closed: full screen again, the keyboard on the view.
        auto backOnTheView = [&]() -> ::testing::AssertionResult {
            ::testing::AssertionResult back = testsupport::WaitFor(
                [&] {
                    return extra->IsFullScreen() && wxWindow::FindFocus() == view &&
                           testsupport::OuterRect(extraTitle.c_str()) == screen;
                },
                "the keyboard back on the full-screen view");
            if (!back) back << "; the keyboard is in " << (KeyboardInWindow(extra) ? "the extra view" : "another window");
            return back;
        };

        struct Case {
            const char* what;
            int key;
            int modifiers;
        };
        // (Ctrl+O's file dialog runs GTK's own loop, which the modal driver does not see;
        // it goes the same road as these two)
        const Case cases[] = {{"Ctrl+K, Scene Config", 'K', wxMOD_CONTROL},
                              {"Q, the question before quitting", 'Q', wxMOD_NONE}};
        testsupport::SetModalAnswer(wxID_NONE);  // the dialogs really run
        UserPrompts_cls::Install(nullptr);       // the question too
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == view; },
                                             "the keyboard on the full-screen view"));
            bool acted = false, above = false, keyboard = false;
            std::string title;
            {
                testsupport::ModalDialogDriver driver(
                    [&](wxDialog& d) {
                        title = d.GetTitle().utf8_string();
                        // Over the full-screen view, with the keyboard, as soon as the window
                        // manager has stacked it.
                        above = testsupport::PumpUntil(
                            [&] { return testsupport::StackedAbove(title.c_str(), extraTitle.c_str()); }, 5000);
                        keyboard = testsupport::PumpUntil([&] { return d.IsActive(); }, 5000);
                        acted = true;
                        sim.Char(WXK_ESCAPE);  // as the user closes it
                    },
                    c.what);
                sim.Char(c.key, c.modifiers);
                EXPECT_TRUE(testsupport::WaitFor([&] { return acted; }, "the dialog to open"));
            }
            EXPECT_TRUE(above) << "\"" << title << "\" opens under the full-screen view";
            EXPECT_TRUE(keyboard) << "\"" << title << "\" does not have the keyboard";
            EXPECT_TRUE(backOnTheView());
            ASSERT_TRUE(testsupport::DrainEvents());
        }
        testsupport::SetModalAnswer(wxID_OK);
        EXPECT_TRUE(shell.frame->IsShown()) << "the program quit";

        // The dialogs that stay open beside the main window, each by the shortcut its menu
        // item shows (or from its menu when it has none), shown above the view until Escape
        // hides them.
        for (const shelltest::MenuDialog& d : shelltest::ModelessDialogs()) {
            SCOPED_TRACE(d.title);
            ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == view; },
                                             "the keyboard on the full-screen view"));
            const wxMenuItem* item = shell.frame->GetMenuBar()->FindItem(d.command);
            ASSERT_NE(item, nullptr);
            const std::unique_ptr<wxAcceleratorEntry> shortcut(item->GetAccel());
            if (shortcut) {
                const int flags = shortcut->GetFlags();
                sim.Char(shortcut->GetKeyCode(), (flags & wxACCEL_CTRL ? wxMOD_CONTROL : 0) |
                                                     (flags & wxACCEL_ALT ? wxMOD_ALT : 0) |
                                                     (flags & wxACCEL_SHIFT ? wxMOD_SHIFT : 0));
            } else {
                shell.Post(d.command);
            }
            wxDialog* dialog = nullptr;
            ASSERT_TRUE(testsupport::WaitFor(
                [&] {
                    for (wxWindow* w : wxTopLevelWindows)
                        if (auto* shown = dynamic_cast<wxDialog*>(w); shown && shown->IsShown()) dialog = shown;
                    return dialog && dialog->IsShownOnScreen();
                },
                "the dialog to open"));
            const std::string title = dialog->GetTitle().utf8_string();
            EXPECT_TRUE(testsupport::PumpUntil(
                [&] { return testsupport::StackedAbove(title.c_str(), extraTitle.c_str()); }, 5000))
                << "\"" << title << "\" opens under the full-screen view";
            EXPECT_TRUE(testsupport::PumpUntil([&] { return dialog->IsActive(); }, 5000))
                << "\"" << title << "\" does not have the keyboard";
            sim.Char(WXK_ESCAPE);  // as the user closes it
            EXPECT_TRUE(testsupport::WaitFor([&] { return !dialog->IsShown(); }, "Escape to close the dialog"));
            EXPECT_TRUE(backOnTheView());
            dialog->Hide();
            ASSERT_TRUE(testsupport::DrainEvents());
        }

        // Escape on the view leaves full screen; the bar is back.
        sim.Char(WXK_ESCAPE);
        EXPECT_TRUE(testsupport::WaitFor([&] { return !extra->IsFullScreen(); }, "Escape to leave full screen"));
        ASSERT_TRUE(testsupport::DrainEvents());

        // A dialog left open from before full screen, called up again by its shortcut in full
        // screen, comes above the view with the keyboard, and Escape gives it back to the view.
        {
            ASSERT_TRUE(testsupport::ClickForFocus(sim, view));
            sim.Char('L', wxMOD_CONTROL);
            wxDialog* editor = nullptr;
            ASSERT_TRUE(testsupport::WaitFor(
                [&] {
                    for (wxWindow* w : wxTopLevelWindows)
                        if (auto* shown = dynamic_cast<wxDialog*>(w); shown && shown->IsShown()) editor = shown;
                    return editor && editor->IsShownOnScreen() && editor->IsActive();
                },
                "Ctrl+L to open the Light Source Editor"));
            const std::string title = editor->GetTitle().utf8_string();
            ASSERT_TRUE(testsupport::ClickForFocus(sim, view));
            sim.Char(WXK_RETURN, wxMOD_ALT);
            ASSERT_TRUE(testsupport::WaitFor(
                [&] { return extra->IsFullScreen() && testsupport::OuterRect(extraTitle.c_str()) == screen; },
                "the extra view to fill the screen again"));
            ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == view; },
                                             "the keyboard on the full-screen view"));
            ASSERT_TRUE(testsupport::DrainEvents());
            sim.Char('L', wxMOD_CONTROL);
            EXPECT_TRUE(testsupport::PumpUntil(
                [&] { return editor->IsActive() && testsupport::StackedAbove(title.c_str(), extraTitle.c_str()); },
                5000))
                << "\"" << title << "\" stays under the full-screen view"
                << (editor->IsActive() ? ", holding the keyboard" : "");
            sim.Char(WXK_ESCAPE);
            EXPECT_TRUE(testsupport::WaitFor([&] { return !editor->IsShown(); }, "Escape to close the editor"));
            EXPECT_TRUE(backOnTheView());
            ASSERT_TRUE(testsupport::DrainEvents());
            sim.Char(WXK_ESCAPE);
            EXPECT_TRUE(testsupport::WaitFor([&] { return !extra->IsFullScreen(); }, "Escape to leave full screen"));
            ASSERT_TRUE(testsupport::DrainEvents());
        }
    }
}
