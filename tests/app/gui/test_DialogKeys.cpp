// The program's dialogs worked from the keyboard with real keys: Tab reaches every control in
// reading order and comes round, Shift+Tab goes back the same way, Escape closes; "Render
// Anim" has the keyboard when "Save Image Sequence" opens, so Return starts the run; Ctrl+Z
// and Ctrl+Y typed in a dialog's text field undo and redo; each dialog, each time it is shown,
// holds the keyboard in one of its controls, and only that field draws a selection.
#include "tests/app/gui/MenuDialogs.h"
#include "tests/app/gui/ShellFixture.h"
#include "tests/app/gui/TabStops.h"
#include "tests/support/WindowManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include <wx/control.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/gui/ButtonEX.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/UserPrompts.h"
#include "common/gui/WidgetEX.h"
#include "data/DataLoader.h"
#include "data/gui/DataLoaderGUI.h"
#include "view/gui/MainGLCanvas.h"
#include "scene/LightSRCCtrl.h"
#include "scene/gui/LightSRCGUI.h"
#include "app/gui/TopHalfPanel.h"
#include "view/gui/CameraPathGUI.h"
#include "timeline/Parameter.h"
#include "timeline/ParamGroup.h"
#include "view/gui/ImgSequence.h"
#include "view/gui/ImgSequenceGUI.h"

using shelltest::MenuDialog;
using shelltest::ModelessDialogs;
using shelltest::SceneSettingsDialog;
using shelltest::Shell;
using tabstops::CollectEntries;
using tabstops::CollectStops;
using tabstops::Describe;
using tabstops::SelectedElsewhere;
using tabstops::StopWithFocus;
using testsupport::TempDir;

namespace {

// Walks the dialog with Tab from its first stop round to the first again, then back with
// Shift+Tab; each press must move the keyboard to the next stop in order.
void WalkWithTab(wxTopLevelWindow* dialog) {
    SCOPED_TRACE(std::string(dialog->GetTitle().utf8_str()));
    std::vector<wxWindow*> stops;
    CollectStops(dialog, stops);
    ASSERT_FALSE(stops.empty());
    stops[0]->SetFocus();
    ASSERT_TRUE(testsupport::WaitFor([&] { return StopWithFocus(stops) == stops[0]; },
                                     "the first control " + Describe(stops[0]) + " to take the keyboard"));
    testsupport::DrainEvents();
    wxUIActionSimulator sim;
    const size_t n = stops.size();
    for (int direction : {+1, -1}) {
        size_t at = 0;
        for (size_t step = 0; step < n; ++step) {
            const size_t next = (at + n + direction) % n;
            sim.Char(WXK_TAB, direction > 0 ? wxMOD_NONE : wxMOD_SHIFT);
            const bool moved = testsupport::PumpUntil([&] { return StopWithFocus(stops) == stops[next]; }, 5000);
            testsupport::DrainEvents();
            ASSERT_TRUE(moved) << (direction > 0 ? "Tab" : "Shift+Tab") << " on " << Describe(stops[at])
                               << " should go to " << Describe(stops[next]) << ", the keyboard is on "
                               << Describe(StopWithFocus(stops));
            at = next;
        }
    }
}

wxTopLevelWindow* ShownDialog(Shell& shell) {
    for (wxWindow* w : wxTopLevelWindows)
        if (w != shell.frame && w->IsShown()) return static_cast<wxTopLevelWindow*>(w);
    return nullptr;
}

// The control of `dialog` that holds the keyboard; null when none of its controls has it.
wxWindow* KeyboardIn(wxWindow* dialog) {
    wxWindow* focus = wxWindow::FindFocus();
    return focus && focus != dialog && wxGetTopLevelParent(focus) == dialog ? focus : nullptr;
}

// The first field of `dialog` the user can type in (no choice box); null when none.
wxWindow* FirstField(wxWindow* dialog) {
    std::vector<wxWindow*> entries;
    CollectEntries(dialog, entries);
    for (wxWindow* w : entries)
        if (w->IsShownOnScreen() && w->IsEnabled() && dynamic_cast<wxTextEntry*>(w) && !dynamic_cast<wxComboBox*>(w) &&
            dynamic_cast<wxTextEntry*>(w)->IsEditable())
            return w;
    return nullptr;
}

}  // namespace

// Each dialog the menus open: Tab and Shift+Tab go round every control (the read-only choice
// boxes, the lists, the buttons included) and Escape closes it.
TEST(DialogKeys, TabGoesRoundEveryControlOfEachDialogAndEscapeCloses) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    for (const MenuDialog& d : ModelessDialogs()) {
        SCOPED_TRACE(d.title);
        shell.Post(d.command);
        wxTopLevelWindow* dialog = nullptr;
        ASSERT_TRUE(testsupport::WaitFor([&] { return (dialog = ShownDialog(shell)) && dialog->IsShownOnScreen(); },
                                         std::string("the dialog ") + d.title + " to show"));
        testsupport::DrainEvents();
        WalkWithTab(dialog);
        wxUIActionSimulator sim;
        sim.Char(WXK_ESCAPE);
        EXPECT_TRUE(testsupport::WaitFor([&] { return !dialog->IsShown(); }, "Escape to close the dialog"));
        dialog->Hide();
        testsupport::DrainEvents();
    }
    // The scene settings dialog runs modal: walked inside its loop, and Escape ends it.
    SCOPED_TRACE(SceneSettingsDialog().title);
    testsupport::SetModalAnswer(wxID_NONE);
    bool walked = false;
    {
        testsupport::ModalDialogDriver driver(
            [&](wxDialog& dialog) {
                dialog.Raise();
                EXPECT_TRUE(testsupport::WaitFor([&] { return KeyboardIn(&dialog) != nullptr; },
                                                 "a control of the dialog to have the keyboard"));
                WalkWithTab(&dialog);
                walked = true;
                wxUIActionSimulator sim;
                sim.Char(WXK_ESCAPE);
            },
            "the scene settings dialog", 120000);
        shell.Post(SceneSettingsDialog().command);
    }
    testsupport::SetModalAnswer(wxID_OK);
    EXPECT_TRUE(walked);
}

// F8 opens "Save Image Sequence" with "Render Anim" holding the keyboard; Return starts the run.
TEST(DialogKeys, RenderAnimHasTheKeyboardWhenTheSequenceDialogOpensAndReturnStartsTheRun) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    std::string error;
    ASSERT_TRUE(shell.LoadDemoSequence(dir.File("seq"), 3, 500, error)) << error;
    ImgSequence_cls* seq = shell.core->GetImgSequence();
    mkdir(dir.File("img").c_str(), 0700);
    seq->files.pattern = wxString::FromUTF8(dir.File("img/run%04d.png"));
    seq->outputWidth.value = 80;
    seq->outputHeight.value = 60;

    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening == 0 ? "first opening" : "opened again");
        shell.frame->Raise();
        shell.frame->SetFocus();
        testsupport::DrainEvents();
        wxUIActionSimulator sim;
        sim.Char(WXK_F8);
        ASSERT_TRUE(testsupport::WaitFor([&] { return seq->gui && seq->gui->IsShownOnScreen(); },
                                         "F8 to open Save Image Sequence"));
        testsupport::DrainEvents();
        EXPECT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == static_cast<wxWindow*>(seq->gui->renderAnimButton); },
                                         "\"Render Anim\" to have the keyboard"))
            << "the keyboard is on " << Describe(wxWindow::FindFocus());
        if (opening == 0) {
            seq->gui->Hide();
            testsupport::DrainEvents();
        }
    }
    wxUIActionSimulator sim;
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(testsupport::WaitFor([&] { return testsupport::FileExists(dir.File("img/run0000.png")); },
                                     "Return on \"Render Anim\" to write the first image"));
    EXPECT_TRUE(testsupport::WaitFor([&] { return !seq->running; }, "the run to end", 60000));
}

// With the caret in a text field of a dialog's settings panel, Ctrl+Z undoes the value
// committed there (the field shows it and the record holds it) and Ctrl+Y does it again.
TEST(DialogKeys, CtrlZAndCtrlYInADialogsTextFieldUndoAndRedo) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    GbParamUndoEnabled = 1;
    struct Field {
        const char* dialog;
        int command;
        std::function<wxTextCtrl*()> entry;
        std::function<double()> held;
    };
    DataLoader_cls* loader = GpDataLoader;
    ASSERT_NE(loader, nullptr);
    LightSRCGUICtrl_cls* editor = shell.core->GetLightEditor();
    const Field fields[] = {
        {"Data Loader (Translate y)", ID_LOAD_PARTICLE_DATA,
         [&] {
             // Translate x, y, z follow the three choice boxes and the group's header
             MultiInputPanel_cls* p = loader->gui->settingsPanel;
             for (int i = 0; i < p->GetItemCount(); ++i)
                 if (p->GetItem(i).variable == &loader->translate.values[1])
                     return dynamic_cast<wxTextCtrl*>(p->GetItemControl(i));
             return static_cast<wxTextCtrl*>(nullptr);
         },
         [&] { return double(loader->translate.values[1]); }},
        {"Light Source Editor (y)", ID_LIGHT_EDITOR,
         [&] { return dynamic_cast<wxTextCtrl*>(editor->gui->panel->GetItemControl(editor->gui->translateItem + 2)); },
         [&] { return shell.core->GetLights()->Light(0).translate->Component(1).GetValue(GdCurrentTime); }},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.dialog);
        GoCommandHistory.Clear();
        shell.Post(f.command);
        wxTopLevelWindow* dialog = nullptr;
        ASSERT_TRUE(testsupport::WaitFor([&] { return (dialog = ShownDialog(shell)) && dialog->IsShownOnScreen(); },
                                         "the dialog to show"));
        wxTextCtrl* entry = f.entry();
        ASSERT_NE(entry, nullptr);
        const double before = f.held();
        const wxString shownBefore = entry->GetValue();
        entry->SetFocus();
        ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == entry; }, "the field to take the keyboard"));
        testsupport::DrainEvents();
        entry->SelectAll();
        wxUIActionSimulator sim;
        sim.Text("2.5");
        ASSERT_TRUE(testsupport::WaitFor([&] { return entry->GetValue() == "2.5"; }, "the typed text"));
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(testsupport::WaitFor([&] { return f.held() == 2.5; }, "Return to commit 2.5"));
        entry->SetFocus();
        ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == entry; }, "the caret back in the field"));
        testsupport::DrainEvents();

        sim.Char('Z', wxMOD_CONTROL);
        EXPECT_TRUE(testsupport::WaitFor([&] { return f.held() == before; }, "Ctrl+Z in the field to undo"));
        EXPECT_TRUE(testsupport::WaitFor([&] { return entry->GetValue() == shownBefore; },
                                         "the field to show the value before"))
            << "it shows " << entry->GetValue();
        ASSERT_EQ(wxWindow::FindFocus(), entry);
        sim.Char('Y', wxMOD_CONTROL);
        EXPECT_TRUE(testsupport::WaitFor([&] { return f.held() == 2.5; }, "Ctrl+Y in the field to redo"));
        EXPECT_TRUE(testsupport::WaitFor([&] { return entry->GetValue() == "2.5"; }, "the field to show 2.5 again"))
            << "it shows " << entry->GetValue();
        dialog->Hide();
        testsupport::DrainEvents();
    }
    GoCommandHistory.Clear();
}

// Each dialog, shown first, shown again after Escape and shown again after its close box,
// gives the keyboard to one of its controls: the one that had it when the dialog was hidden
// (here its first field, clicked), else its own choice. No other field draws a selection,
// and a digit typed then goes into the field, not to the main view's camera.
TEST(DialogKeys, EachDialogHoldsTheKeyboardEachTimeItIsShown) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    const std::vector<MenuDialog>& dialogs = ModelessDialogs();
    MainGLCanvas_cls* view = shell.frame->GetMainView();
    ASSERT_NE(view, nullptr);
    wxUIActionSimulator sim;
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.title);
        wxWindow* had = nullptr;  // the control that had the keyboard when the dialog was hidden
        for (const char* road : {"first shown", "shown again after Escape", "shown again after its close box"}) {
            SCOPED_TRACE(road);
            shell.Post(d.command);
            wxTopLevelWindow* dialog = nullptr;
            ASSERT_TRUE(testsupport::WaitFor([&] { return (dialog = ShownDialog(shell)) && dialog->IsShownOnScreen(); },
                                             "the dialog to show"));
            ASSERT_TRUE(testsupport::WaitFor([&] { return KeyboardIn(dialog) != nullptr; },
                                             "a control of the dialog to have the keyboard"))
                << "the keyboard is on " << Describe(wxWindow::FindFocus());
            testsupport::DrainEvents();
            wxWindow* focus = KeyboardIn(dialog);
            if (had) {
                EXPECT_EQ(focus, had) << "the keyboard is on " << Describe(focus) << ", not on " << Describe(had);
            }
            EXPECT_EQ(SelectedElsewhere(dialog, focus), "") << "the keyboard is on " << Describe(focus);
            if (!had) {
                // The user clicks into the first field; without one the keyboard stays where it is.
                had = FirstField(dialog);
                if (had) {
                    ASSERT_TRUE(testsupport::ClickForFocus(sim, had));
                } else {
                    had = focus;
                }
                testsupport::DrainEvents();
                EXPECT_EQ(SelectedElsewhere(dialog, had), "") << "after a click into " << Describe(had);
            } else if (auto* entry = dynamic_cast<wxTextEntry*>(focus); entry && entry->IsEditable()) {
                const int camera = view->CameraChoice();
                entry->SetInsertionPointEnd();
                const wxString before = entry->GetValue();
                sim.Char('7');
                EXPECT_TRUE(testsupport::WaitFor([&] { return entry->GetValue() == before + "7"; }, "the 7 in the field"))
                    << "the field shows " << entry->GetValue();
                testsupport::DrainEvents();
                EXPECT_EQ(view->CameraChoice(), camera) << "the 7 turned the main view";
            }
            if (std::string(road) == "shown again after its close box") {
                sim.Char(WXK_ESCAPE);  // gives up the typed 7 and closes
            } else if (std::string(road) == "first shown") {
                sim.Char(WXK_ESCAPE);
            } else {
                dialog->Close();  // as the close box does
            }
            EXPECT_TRUE(testsupport::WaitFor([&] { return !dialog->IsShown(); }, "the dialog to close"));
            testsupport::DrainEvents();
        }
    }
}

namespace {

// Keys a control of a dialog may keep as its own: typing, Space, Return, the arrows.
const int kControlKeys[] = {'7', WXK_SPACE, WXK_RETURN, WXK_UP, WXK_DOWN, WXK_RIGHT};

// Whether `control` uses one of kControlKeys itself (WidgetEX_cls::KeepsKey), or is a
// notebook's row of tabs (the toolkit's, which shows the keyboard on its tab): a window that
// uses none swallows what the user types while it holds the keyboard, or hands it on.
bool UsesAKey(const wxWindow* control) {
    if (dynamic_cast<const wxNotebook*>(control)) return true;
    for (int code : kControlKeys) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        if (WidgetEX_cls::KeepsKey(control, key)) return true;
    }
    return false;
}

}  // namespace

// First shown, each dialog gives the keyboard to a control that uses keys: in a field, a 7
// typed goes into it (the Pov-Ray dialog gave it to the status square beside "Exe Path",
// where the 7 was lost). And Tab stops on no window that uses no key: round the Pov-Ray
// dialog every stop keeps keys of its own (the square between "..." and "WorkPath" was one).
TEST(DialogKeys, EachDialogFirstShownGivesTheKeyboardToAControlThatUsesKeys) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    const std::vector<MenuDialog>& dialogs = ModelessDialogs();
    wxUIActionSimulator sim;
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.title);
        shell.Post(d.command);
        wxTopLevelWindow* dialog = nullptr;
        ASSERT_TRUE(testsupport::WaitFor([&] { return (dialog = ShownDialog(shell)) && dialog->IsShownOnScreen(); },
                                         "the dialog to show"));
        ASSERT_TRUE(testsupport::WaitFor([&] { return KeyboardIn(dialog) != nullptr; },
                                         "a control of the dialog to have the keyboard"))
            << "the keyboard is on " << Describe(wxWindow::FindFocus());
        testsupport::DrainEvents();
        wxWindow* focus = KeyboardIn(dialog);
        EXPECT_TRUE(UsesAKey(focus)) << "the keyboard is on " << Describe(focus) << ", which uses no key";
        if (auto* entry = dynamic_cast<wxTextEntry*>(focus); entry && entry->IsEditable()) {
            entry->SetInsertionPointEnd();
            const wxString before = entry->GetValue();
            sim.Char('7');
            EXPECT_TRUE(testsupport::WaitFor([&] { return entry->GetValue() == before + "7"; }, "the 7 in the field"))
                << "the field shows " << entry->GetValue();
        }
        if (std::string(d.title) == "POV-Ray") {
            // Round the dialog with Tab from the control that had the keyboard.
            wxWindow* first = KeyboardIn(dialog);
            for (int step = 0; step < 200; ++step) {
                wxWindow* from = KeyboardIn(dialog);
                sim.Char(WXK_TAB);
                ASSERT_TRUE(testsupport::WaitFor([&] { return KeyboardIn(dialog) && KeyboardIn(dialog) != from; },
                                                 "Tab to move the keyboard on from " + Describe(from)));
                testsupport::DrainEvents();
                wxWindow* now = KeyboardIn(dialog);
                EXPECT_TRUE(UsesAKey(now)) << "Tab from " << Describe(from) << " stops on " << Describe(now)
                                           << ", which uses no key";
                if (now == first) break;
            }
        }
        sim.Char(WXK_ESCAPE);
        EXPECT_TRUE(testsupport::WaitFor([&] { return !dialog->IsShown(); }, "Escape to close the dialog"));
        dialog->Hide();
        testsupport::DrainEvents();
    }
}

// A question asked from "Save Image Sequence" (Render Anim over files that exist) is the
// dialog's: answered with Escape, the keyboard is back on "Render Anim", and Return asks
// again. Under a window manager it went to the main window, the question's parent, where
// Return did nothing of the dialog's.
TEST(DialogKeys, AQuestionAskedFromADialogGivesTheKeyboardBackToTheDialog) {
    testsupport::WindowManager wm;
    ASSERT_TRUE(wm.Running());
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    std::string error;
    ASSERT_TRUE(shell.LoadDemoSequence(dir.File("seq"), 3, 500, error)) << error;
    // Only the question about the files: the main view is ready for a run.
    MainGLCanvas_cls* view = shell.frame->GetMainView();
    view->LinkToCameraPath();
    view->SetShowItems(false);
    ImgSequence_cls* seq = shell.core->GetImgSequence();
    mkdir(dir.File("img").c_str(), 0700);
    testsupport::WriteFile(dir.File("img/run0000.png"), "the user's picture");
    seq->files.pattern = wxString::FromUTF8(dir.File("img/run%04d.png"));
    seq->outputWidth.value = 80;
    seq->outputHeight.value = 60;
    wxUIActionSimulator sim;
    shell.frame->Raise();
    shell.frame->SetFocus();
    testsupport::DrainEvents();
    sim.Char(WXK_F8);
    ASSERT_TRUE(testsupport::WaitFor([&] { return seq->gui && seq->gui->IsShownOnScreen(); }, "F8 to open Save Image Sequence"));
    wxWindow* render = seq->gui->renderAnimButton;
    // The keys go where the window manager has put the keyboard: once it has handled the
    // main window's raise and the dialog's activation, the dialog holds it.
    auto keyboardOnRender = [&] {
        return testsupport::WaitFor(
            [&] {
                return testsupport::ManagerCaughtUp() && testsupport::ActiveWindowTitle() == "Save Image Sequence" &&
                       wxWindow::FindFocus() == render;
            },
            "\"Render Anim\" to have the keyboard in the active window");
    };
    ASSERT_TRUE(keyboardOnRender());
    testsupport::DrainEvents();

    // The real question box, answered by keys.
    UserPrompts_cls::Install(nullptr);
    testsupport::SetModalAnswer(wxID_NONE);
    for (int asked = 0; asked < 2; ++asked) {
        SCOPED_TRACE(asked == 0 ? "first question" : "asked again");
        wxString question;
        {
            testsupport::ModalDialogDriver driver(
                [&](wxDialog& box) {
                    question = box.GetTitle();
                    EXPECT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() && wxGetTopLevelParent(wxWindow::FindFocus()) == &box; },
                                                     "the question to have the keyboard"));
                    sim.Char(WXK_ESCAPE);
                },
                "the question about the files");
            sim.Char(WXK_RETURN);
            EXPECT_TRUE(testsupport::WaitFor([&] { return !question.empty() && !seq->running; }, "the question to be answered No"));
        }
        EXPECT_EQ(question, "Save Image Sequence");
        EXPECT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == render; },
                                         "the keyboard back on \"Render Anim\""))
            << "the keyboard is on " << Describe(wxWindow::FindFocus());
        ASSERT_TRUE(keyboardOnRender()) << "the active window is \"" << testsupport::ActiveWindowTitle() << "\"";
        testsupport::DrainEvents();
    }
    testsupport::SetModalAnswer(wxID_OK);
    UserPrompts_cls::Install(&shell.prompts);
    EXPECT_EQ(testsupport::ReadFile(dir.File("img/run0000.png")), "the user's picture");
    seq->gui->Hide();
    testsupport::DrainEvents();
}

// View and Camera Config shows the page of the view in use. A light chosen in the Light Source
// Editor, or a click on another view of the main window, leaves the keyboard and the active
// window where the user works, and the dialog still follows the view.
TEST(DialogKeys, ADialogFollowingAChoiceInAnotherWindowLeavesTheKeyboardThere) {
    testsupport::WindowManager wm;
    ASSERT_TRUE(wm.Running());
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    const std::string mainTitle(shell.frame->GetTitle().utf8_str());
    ASSERT_TRUE(testsupport::WaitFor([&] { return testsupport::IsFramed(mainTitle.c_str()); },
                                     "the window manager to frame the main window"));
    shell.Post(ID_LAYOUT_2V);
    shell.Post(ID_VIEW_CAMERA_CONFIG);
    CameraPathGUI_cls* camera = shell.core->GetCameraControl()->gui;
    ASSERT_NE(camera, nullptr);
    wxWindow* cameraTop = wxGetTopLevelParent(camera);
    const std::string cameraTitle(cameraTop->GetLabel().utf8_str());
    shell.Post(ID_LIGHT_EDITOR);
    LightSRCGUI_cls* lights = shell.core->GetLightEditor()->gui;
    ASSERT_NE(lights, nullptr);
    const std::string lightTitle(wxGetTopLevelParent(lights)->GetLabel().utf8_str());
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
            return testsupport::IsFramed(cameraTitle.c_str()) && testsupport::IsFramed(lightTitle.c_str()) &&
                   testsupport::IsOnScreen(*cameraTop) && testsupport::IsOnScreen(*wxGetTopLevelParent(lights));
        },
        "the window manager to frame both dialogs"));
    ASSERT_TRUE(testsupport::DrainEvents());

    // Left and Right on the light strip choose lights.
    wxWindow* strip = lights->strip->GetItemControl(lights->selectorItem);
    ASSERT_NE(strip, nullptr);
    wxUIActionSimulator sim;
    ASSERT_TRUE(testsupport::ClickForFocus(sim, strip));
    ASSERT_TRUE(testsupport::ManagerCaughtUp());
    LightSRCCtrl_cls* ctrl = shell.core->GetLights();
    for (int key : {WXK_RIGHT, WXK_LEFT}) {
        SCOPED_TRACE(key == WXK_RIGHT ? "Right" : "Left");
        const int before = ctrl->selected;
        sim.Char(key);
        ASSERT_TRUE(testsupport::WaitFor([&] { return ctrl->selected != before; }, "the strip to choose another light"));
        ASSERT_TRUE(testsupport::ManagerCaughtUp());
        EXPECT_EQ(testsupport::ActiveWindowTitle(), lightTitle);
        EXPECT_EQ(wxWindow::FindFocus(), strip) << "the keyboard is on " << Describe(wxWindow::FindFocus());
    }

    // A click on the second view: the main window holds the keyboard, the dialog shows its page.
    // The light editor closed and the camera dialog below the main window, as a user leaves
    // them to see the views.
    wxGetTopLevelParent(lights)->Hide();
    const wxSize screen = wxGetDisplaySize();
    const int dialogHeight = testsupport::OuterRect(cameraTitle.c_str()).height;
    cameraTop->Move(0, screen.y - dialogHeight);
    shell.frame->SetSize(0, 0, screen.x, screen.y - dialogHeight - 20);
    MainGLCanvas_cls* second = shell.frame->GetTopPanel()->View(1);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
            return second->IsShownOnScreen() &&
                   !testsupport::OuterRect(cameraTitle.c_str()).Intersects(testsupport::OuterRect(mainTitle.c_str()));
        },
        "the camera dialog to stand below the main window"))
        << testsupport::OuterRect(cameraTitle.c_str()).y << " " << testsupport::OuterRect(mainTitle.c_str()).GetBottom();
    ASSERT_TRUE(testsupport::DrainEvents());
    ASSERT_TRUE(testsupport::ClickForFocus(sim, second));
    ASSERT_TRUE(testsupport::WaitFor([&] { return camera->notebook->GetSelection() == 1; },
                                     "the dialog to show the second view's page"));
    ASSERT_TRUE(testsupport::ManagerCaughtUp());
    EXPECT_EQ(testsupport::ActiveWindowTitle(), mainTitle);
    EXPECT_EQ(wxWindow::FindFocus(), second) << "the keyboard is on " << Describe(wxWindow::FindFocus());
}
