// Real keys typed in the main window with each kind of control holding the keyboard: a
// control keeps the keys it uses itself (an entry its typing, caret keys, Tab, Return and
// Escape; a slider its arrows and Page keys; a button Space and Return; a check box Space; a
// choice box and a spin their Up and Down), every other key is a shortcut, and Alt with a
// letter opens its menu whatever holds the keyboard, also after a choice box's list was
// opened and closed. Tab and Shift+Tab move the keyboard on from every kind of control of
// the main window, also from a choice box whose list was used with the mouse.
#include "tests/app/gui/ShellFixture.h"
#include "tests/app/gui/KeyedRow.h"
#include "tests/app/gui/MenuDialogs.h"
#include "tests/app/gui/TabStops.h"

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/TopHalfPanel.h"
#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/gui/AtoiComboCtrl.h"
#include "common/gui/ButtonEX.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/SliderEX.h"
#include "common/gui/SpinCtrlEX.h"
#include "common/gui/TextCtrlEX.h"
#include "scene/LightSRCCtrl.h"
#include "scene/gui/LightSRCGUI.h"
#include "filters/FilterCtrl.h"
#include "filters/gui/FilterObjectGUI.h"
#include "filters/gui/FilterPanelPain.h"
#include "timeline/TimeCtrl.h"
#include "timeline/gui/PlayCtrlGUI.h"
#include "timeline/gui/TimeCtrlGUI.h"
#include "view/gui/MainGLCanvas.h"

using shelltest::KeyedRow;
using shelltest::Shell;
using tabstops::CollectStops;
using tabstops::Describe;
using tabstops::SelectedElsewhere;
using tabstops::StopWithFocus;
using testsupport::TempDir;

namespace {

/// The first window below `w` (depth first) of type T that `accept` takes.
template <class T>
T* FindControl(wxWindow* w, const std::function<bool(wxWindow*)>& accept = nullptr) {
    for (wxWindow* c : w->GetChildren()) {
        if (c->IsTopLevel()) continue;
        if (T* t = dynamic_cast<T*>(c))
            if (t->IsEnabled() && (!accept || accept(t))) return t;
        if (T* t = FindControl<T>(c, accept)) return t;
    }
    return nullptr;
}

/// Shows the notebook pages that hold `w`, so that it can take the keyboard.
void Reveal(wxWindow* w) {
    for (wxWindow* page = w; page && !page->IsTopLevel(); page = page->GetParent())
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(page->GetParent())) {
            const int index = book->FindPage(page);
            if (index != wxNOT_FOUND && book->GetSelection() != index) book->SetSelection(index);
        }
}

/// What a key may change: the shortcuts' targets and the control's own value.
struct Seen {
    int frame = 0;
    bool playing = false;
    int workStart = 0;
    int camera = 0;
    wxWindow* focus = nullptr;
    wxString text;
    long caret = -1;
    int value = 0;
};

/// What a key must do.
enum Outcome {
    STEPS_FORWARD,   ///< the shortcut: the time moves one frame on
    STEPS_BACK,      ///< the shortcut: one frame back
    PLAYS,           ///< the shortcut: playback starts
    WORK_START,      ///< the shortcut B: the work area begins at the current frame
    CAMERA_3,        ///< the shortcut 3: the main view looks along an axis
    TYPED,           ///< the entry shows the typed letter
    CARET_AT,        ///< the entry's caret moved to `at`
    FOCUS_MOVES,     ///< the control gives the keyboard on
    VALUE_MOVES,     ///< the control's value changed (slider, spin, choice, check box)
    PRESSED,         ///< the button was pressed
    TEXT_BACK,       ///< the entry shows its value again, not the letter typed before
    MENU_OPENS,      ///< a menu of the menu bar opened
    UNCHANGED,       ///< nothing happens: the control keeps its value, nothing is pressed
};

const char* Name(Outcome o) {
    static const char* const names[] = {"a step forward", "a step back", "playback", "the work-area start",
                                        "camera 3", "the typed letter", "the caret moved",
                                        "the focus moved on", "the control's value changed", "a press",
                                        "the value shown again", "a menu opened", "nothing"};
    return names[o];
}

struct Key {
    int code;
    int modifiers;
    const char* name;
};

struct Case {
    Key key;
    Outcome outcome;
    long at = 0;  ///< CARET_AT: where the caret ends (the entry holds "123", caret at 1)
};

const Key kRight{WXK_RIGHT, 0, "Right"}, kLeft{WXK_LEFT, 0, "Left"}, kUp{WXK_UP, 0, "Up"},
    kDown{WXK_DOWN, 0, "Down"}, kPageUp{WXK_PAGEUP, 0, "Page Up"}, kPageDown{WXK_PAGEDOWN, 0, "Page Down"},
    kHome{WXK_HOME, 0, "Home"}, kEnd{WXK_END, 0, "End"}, kTab{WXK_TAB, 0, "Tab"},
    kReturn{WXK_RETURN, 0, "Return"}, kEscape{WXK_ESCAPE, 0, "Escape"}, kSpace{' ', 0, "Space"},
    kB{'b', 0, "B"}, k3{'3', 0, "3"}, kAltE{'e', wxMOD_ALT, "Alt+E"}, kAltV{'v', wxMOD_ALT, "Alt+V"},
    kAltL{'l', wxMOD_ALT, "Alt+L"};

struct Row {
    const char* name;
    wxWindow* window;  ///< what holds the keyboard
    std::vector<Case> cases;
    bool focusIt = true;  ///< false: the keyboard stays where the user left it
};

class ControlKeys {
public:
    explicit ControlKeys(Shell& shell) : m_shell(shell), m_time(shell.core->GetTimeCtrl()) {
        m_view = shell.frame->GetTopPanel()->View(0);
        GpCurrentCanvas = m_view;
        shell.frame->Bind(wxEVT_MENU_OPEN, &ControlKeys::OnMenuOpen, this);
    }
    ~ControlKeys() { m_shell.frame->Unbind(wxEVT_MENU_OPEN, &ControlKeys::OnMenuOpen, this); }

    /// Types each case's key with `row`'s window holding the keyboard and checks what it did.
    void Run(const Row& row) {
        if (!row.window) {
            ADD_FAILURE() << "no " << row.name << " in the main window";
            return;
        }
        Reveal(row.window);
        for (const Case& c : row.cases) {
            SCOPED_TRACE(std::string(row.name) + ", " + c.key.name);
            const ::testing::AssertionResult ready = Prepare(row, c.outcome == CARET_AT);
            if (!ready) {
                ADD_FAILURE() << ready.message();
                return;
            }
            m_shown = Look(row.window).text;
            if (c.outcome == TEXT_BACK) {
                m_sim.Char('b');
                EXPECT_TRUE(testsupport::WaitFor([&] { return Look(row.window).text.Contains("b"); }, "the typed b"));
            }
            const Seen before = Look(row.window);
            m_presses = 0;
            m_menus = 0;
            m_sim.Char(c.key.code, c.key.modifiers);
            EXPECT_TRUE(testsupport::WaitFor([&] { return Done(c, before, Look(row.window)); },
                                             std::string(c.key.name) + " on the " + row.name + " to give " + Name(c.outcome)));
            if (c.outcome == PLAYS) m_time->StopPlayback();
            if (c.outcome == MENU_OPENS) m_sim.Char(WXK_ESCAPE);
            EXPECT_TRUE(testsupport::DrainEvents());
            const Seen after = Look(row.window);
            // Nothing else happened: no shortcut acted unless it was the key's outcome.
            if (c.outcome != STEPS_FORWARD && c.outcome != STEPS_BACK && c.outcome != PRESSED && c.outcome != PLAYS) {
                EXPECT_EQ(after.frame, before.frame) << "the time moved";
            }
            EXPECT_FALSE(after.playing) << "playback";
            if (c.outcome != WORK_START) {
                EXPECT_EQ(after.workStart, before.workStart) << "the work area moved";
            }
            if (c.outcome != CAMERA_3) {
                EXPECT_EQ(after.camera, before.camera) << "the main view turned";
            }
            if (c.outcome == PRESSED) {
                EXPECT_EQ(m_presses, 1) << "presses";
            }
            if (c.outcome == UNCHANGED) {
                EXPECT_EQ(after.value, before.value) << "the control's value changed";
                EXPECT_EQ(m_presses, 0) << "presses";
            }
        }
    }

    /// Opens the list of `combo` with a click and closes it with Escape, as a user who changed
    /// his mind does.
    void OpenAndCloseList(wxComboBox* combo) {
        Reveal(combo);
        ASSERT_TRUE(testsupport::WaitFor([&] { return combo->IsShownOnScreen(); }, "the choice box to show"));
        int opened = 0, closed = 0;
        auto up = [&](wxCommandEvent& e) { ++opened; e.Skip(); };
        auto down = [&](wxCommandEvent& e) { ++closed; e.Skip(); };
        combo->Bind(wxEVT_COMBOBOX_DROPDOWN, up);
        combo->Bind(wxEVT_COMBOBOX_CLOSEUP, down);
        const wxRect r = combo->GetScreenRect();
        ASSERT_TRUE(testsupport::MovePointer(m_sim, wxPoint(r.GetRight() - 8, r.y + r.height / 2)));
        m_sim.MouseClick();
        EXPECT_TRUE(testsupport::WaitFor([&] { return opened > 0; }, "the choice box's list to open"));
        m_sim.Char(WXK_ESCAPE);
        EXPECT_TRUE(testsupport::WaitFor([&] { return closed > 0; }, "the choice box's list to close"));
        EXPECT_TRUE(testsupport::DrainEvents());
        combo->Unbind(wxEVT_COMBOBOX_DROPDOWN, up);
        combo->Unbind(wxEVT_COMBOBOX_CLOSEUP, down);
    }

    /// Counts the presses of `button`.
    void WatchPresses(wxWindow* button) {
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
            ++m_presses;
            e.Skip();
        });
    }

private:
    void OnMenuOpen(wxMenuEvent& e) {
        if (e.GetMenu()) ++m_menus;
        e.Skip();
    }

    // The same start for every key: the time stopped in the middle with the work area
    // beginning before it, the free camera, and the row's window holding the keyboard with
    // its own start value.
    ::testing::AssertionResult Prepare(const Row& row, bool knownText) {
        if (m_time->IsPlaying()) m_time->StopPlayback();
        m_time->SetWorkAreaMin(0);
        m_time->SetFrame(5, 0);
        m_view->SetCameraChoice(0);
        if (auto* slider = dynamic_cast<wxSlider*>(row.window)) slider->SetValue((slider->GetMin() + slider->GetMax()) / 2);
        if (auto* spin = dynamic_cast<wxSpinCtrl*>(row.window)) spin->SetValue((spin->GetMin() + spin->GetMax()) / 2);
        if (auto* combo = dynamic_cast<wxComboBox*>(row.window)) combo->SetSelection(1);
        auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(row.window));
        top->Raise();
        ::testing::AssertionResult active =
            testsupport::WaitFor([&] { return top->IsActive(); }, "the window to become active");
        if (!active) return active;
        if (row.focusIt) {
            row.window->SetFocus();
            ::testing::AssertionResult focused = testsupport::WaitFor(
                [&] { return wxWindow::FindFocus() == row.window; }, std::string("the ") + row.name + " to take the keyboard");
            if (!focused) return focused;
        }
        auto* entry = dynamic_cast<wxTextCtrl*>(row.window);
        if (entry && knownText) {
            // The entry selects its text when it takes the keyboard: after that, a known
            // text and caret.
            if (!testsupport::DrainEvents()) return ::testing::AssertionFailure() << "events kept coming";
            entry->ChangeValue("123");
            entry->SetInsertionPoint(1);
        }
        if (!testsupport::DrainEvents()) return ::testing::AssertionFailure() << "events kept coming";
        return ::testing::AssertionSuccess();
    }

    Seen Look(wxWindow* w) const {
        Seen s;
        s.frame = m_time->Frame();
        s.playing = m_time->IsPlaying();
        s.workStart = int(m_time->workAreaMin.value);
        s.camera = m_view->CameraChoice();
        s.focus = wxWindow::FindFocus();
        if (auto* entry = dynamic_cast<wxTextCtrl*>(w)) {
            s.text = entry->GetValue();
            s.caret = entry->GetInsertionPoint();
        }
        if (auto* spin = dynamic_cast<wxSpinCtrl*>(w)) s.text = spin->GetTextValue();
        if (auto* slider = dynamic_cast<wxSlider*>(w)) s.value = slider->GetValue();
        if (auto* spin = dynamic_cast<wxSpinCtrl*>(w)) s.value = spin->GetValue();
        if (auto* combo = dynamic_cast<wxComboBox*>(w)) s.value = combo->GetSelection();
        if (auto* box = dynamic_cast<wxCheckBox*>(w)) s.value = box->GetValue() ? 1 : 0;
        return s;
    }

    bool Done(const Case& c, const Seen& before, const Seen& now) const {
        switch (c.outcome) {
            case STEPS_FORWARD: return now.frame == before.frame + 1;
            case STEPS_BACK: return now.frame == before.frame - 1;
            case PLAYS: return now.playing;
            case WORK_START: return now.workStart == before.frame;
            case CAMERA_3: return now.camera == 3;
            case TYPED: return now.text.Contains(wxString(wxUniChar(c.key.code)));
            case CARET_AT: return now.caret == c.at;
            case FOCUS_MOVES: return now.focus != before.focus;
            case VALUE_MOVES: return now.value != before.value;
            case PRESSED: return m_presses > 0;
            case TEXT_BACK: return now.text == m_shown;
            case MENU_OPENS: return m_menus > 0;
            case UNCHANGED: return true;
        }
        return false;
    }

    Shell& m_shell;
    TimeCtrl_cls* m_time;
    MainGLCanvas_cls* m_view = nullptr;
    wxUIActionSimulator m_sim;
    int m_presses = 0;
    int m_menus = 0;
    wxString m_shown;  ///< what the entry showed before the case's keys
};

}  // namespace

TEST(ControlKeys, EachControlKeepsItsOwnKeysAndEveryOtherKeyIsAShortcut) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    FrameMain_cls* frame = shell.frame;
    KeyedRow keyed(shell);
    ASSERT_TRUE(testsupport::WaitFor([&] { return frame->IsActive(); }, "the frame to become active"));
    ControlKeys keys(shell);

    // The first particle type's page: its entries, sliders and choice boxes; the playback
    // bar's buttons and spins; a check box of the option pages.
    auto* slider = FindControl<SliderInt_cls>(frame->GetTopPanel());
    ASSERT_NE(slider, nullptr);
    auto* panel = dynamic_cast<MultiInputPanel_cls*>(slider->GetParent());
    ASSERT_NE(panel, nullptr);
    const std::function<bool(wxWindow*)> shown = [](wxWindow* w) { return w->IsShown(); };
    auto* entry = FindControl<TextCtrlEX_cls>(panel, shown);
    auto* choice = FindControl<AtoiComboCtrl_cls>(panel, shown);
    PlayCtrlGUI_cls* bar = FindControl<PlayCtrlGUI_cls>(frame);
    ASSERT_NE(bar, nullptr);
    wxWindow* button = bar->stepForward;
    wxSpinCtrl* spin = bar->prefetchCtrl;
    auto* box = FindControl<wxCheckBox>(frame->GetTopPanel(), shown);
    // The time slider: a panel that takes the keyboard when it is clicked.
    auto* timeline = FindControl<TimeCtrlGUI_cls>(frame);
    wxWindow* view = frame->GetTopPanel()->View(0);
    keys.WatchPresses(button);

    // Keys every control leaves to the window: a letter shortcut, Alt with a letter.
    const std::vector<Case> menus = {{kAltE, MENU_OPENS}, {kAltV, MENU_OPENS}, {kAltL, MENU_OPENS}};
    auto with = [&](std::vector<Case> own, std::vector<Case> more) {
        own.insert(own.end(), more.begin(), more.end());
        own.insert(own.end(), menus.begin(), menus.end());
        return own;
    };
    const std::vector<Case> allShortcuts = {{kRight, STEPS_FORWARD}, {kLeft, STEPS_BACK}, {kSpace, PLAYS},
                                            {kB, WORK_START}, {k3, CAMERA_3}};
    const Row rows[] = {
        {"entry", entry,
         with({{kB, TYPED}, {k3, TYPED}, {kRight, CARET_AT, 2}, {kLeft, CARET_AT, 0}, {kHome, CARET_AT, 0},
               {kEnd, CARET_AT, 3}, {kTab, FOCUS_MOVES}, {kReturn, FOCUS_MOVES}, {kEscape, TEXT_BACK}},
              {})},
        {"slider", slider,
         with({{kRight, VALUE_MOVES}, {kLeft, VALUE_MOVES}, {kUp, VALUE_MOVES}, {kDown, VALUE_MOVES},
               {kPageUp, VALUE_MOVES}, {kPageDown, VALUE_MOVES}, {kHome, VALUE_MOVES}, {kEnd, VALUE_MOVES}},
              {{kSpace, PLAYS}, {kB, WORK_START}, {k3, CAMERA_3}, {kTab, FOCUS_MOVES}})},
        {"button", button,
         with({{kSpace, PRESSED}, {kReturn, PRESSED}},
              {{kRight, STEPS_FORWARD}, {kB, WORK_START}, {k3, CAMERA_3}, {kTab, FOCUS_MOVES}})},
        {"check box", box,
         with({{kSpace, VALUE_MOVES}}, {{kRight, STEPS_FORWARD}, {kLeft, STEPS_BACK}, {kB, WORK_START},
                                        {k3, CAMERA_3}, {kTab, FOCUS_MOVES}})},
        {"choice box", choice,
         with({{kUp, VALUE_MOVES}, {kDown, VALUE_MOVES}},
              {{kRight, STEPS_FORWARD}, {kLeft, STEPS_BACK}, {kSpace, PLAYS}, {kB, WORK_START}, {k3, CAMERA_3}})},
        {"spin", spin, with({{kUp, VALUE_MOVES}, {kDown, VALUE_MOVES}, {k3, TYPED}}, {})},
        {"key box of a key strip's row", keyed.row ? keyed.row->keyCheck : nullptr,
         with({{kSpace, VALUE_MOVES}}, {{kRight, STEPS_FORWARD}, {kB, WORK_START}, {k3, CAMERA_3}, {kTab, FOCUS_MOVES}})},
        {"view", view, with(allShortcuts, {})},
        {"time slider", timeline, with(allShortcuts, {})},
    };
    for (const Row& row : rows) keys.Run(row);

    // A dialog's check box and button keep the same keys; a key they do not use reaches the
    // main window's shortcuts (the dialog is not modal), Return on the check box nothing.
    shell.Post(ID_LIGHT_EDITOR);
    LightSRCGUICtrl_cls* editor = shell.core->GetLightEditor();
    ASSERT_TRUE(editor && editor->gui);
    ASSERT_TRUE(testsupport::WaitFor([&] { return editor->gui->IsShownOnScreen(); }, "the Light Source Editor to show"));
    wxWindow* dialogBox = editor->gui->panel->GetItemControl(editor->gui->castShadowItem);
    wxWindow* dialogButton = FindControl<wxButtonEX>(editor->gui->strip, [](wxWindow* w) { return w->GetLabel() == "+"; });
    keys.WatchPresses(dialogButton);
    const Row dialogRows[] = {
        {"dialog's check box", dialogBox,
         {{kSpace, VALUE_MOVES}, {kReturn, UNCHANGED}, {kRight, STEPS_FORWARD}, {kTab, FOCUS_MOVES}}},
        {"dialog's button", dialogButton,
         {{kSpace, PRESSED}, {kReturn, PRESSED}, {kRight, STEPS_FORWARD}, {kTab, FOCUS_MOVES}}},
    };
    for (const Row& row : dialogRows) keys.Run(row);
    editor->gui->Hide();
    ASSERT_TRUE(testsupport::DrainEvents());

    // The menus open after a choice box's list was opened and closed: from the choice box,
    // which keeps the keyboard, and from every other control.
    ASSERT_NE(choice, nullptr);
    keys.OpenAndCloseList(choice);
    keys.Run({"choice box whose list was opened", choice, menus, false});
    for (const Row& row : rows)
        keys.Run({row.name, row.window, menus});
    GoCommandHistory.Clear();
}

// At the start, and after the keyboard went from field to field (by clicks, or handed on by
// the program at once), only the field holding the keyboard draws a selection: GTK selects the first field as it maps the window ("Downsize"
// showed its "1" selected while the keyboard was elsewhere).
TEST(ControlKeys, OnlyTheFieldHoldingTheKeyboardDrawsASelection) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    FrameMain_cls* frame = shell.frame;
    ASSERT_TRUE(testsupport::WaitFor([&] { return frame->IsActive(); }, "the frame to become active"));
    ASSERT_TRUE(testsupport::DrainEvents());
    EXPECT_EQ(SelectedElsewhere(frame, wxWindow::FindFocus()), "")
        << "at the start, the keyboard on " << Describe(wxWindow::FindFocus());

    // Clicked into a spin of a page, then into an entry, then into the view.
    wxWindow* top = frame->GetTopPanel();
    const std::function<bool(wxWindow*)> shown = [](wxWindow* w) { return w->IsShownOnScreen(); };
    wxWindow* fields[] = {FindControl<SpinCtrlEX_cls>(top, shown), FindControl<TextCtrlEX_cls>(top, shown),
                          frame->GetTopPanel()->View(0)};
    wxUIActionSimulator sim;
    for (wxWindow* field : fields) {
        ASSERT_NE(field, nullptr);
        SCOPED_TRACE(Describe(field));
        ASSERT_TRUE(testsupport::ClickForFocus(sim, field));
        EXPECT_EQ(SelectedElsewhere(frame, field), "");
    }
    // The program hands the keyboard on at once from a field it gave it to (as a window does
    // that chooses where the keyboard goes): the field selects nothing after it left.
    for (wxWindow* field : {fields[0], fields[1]}) {
        SCOPED_TRACE(Describe(field) + " given the keyboard and left at once");
        field->SetFocus();
        fields[2]->SetFocus();
        ASSERT_TRUE(testsupport::DrainEvents());
        EXPECT_EQ(wxWindow::FindFocus(), fields[2]);
        EXPECT_EQ(SelectedElsewhere(frame, fields[2]), "");
    }
}

namespace {

/// Opens the list of `box` with a click on its arrow and clicks its first entry, as a user
/// chooses with the mouse (the box shows another entry before). GTK drops the list below
/// the box.
::testing::AssertionResult ChooseFirstWithMouse(wxComboBox* box) {
    box->SetSelection(int(box->GetCount()) - 1);
    int opened = 0, chosen = 0;
    auto open = [&](wxCommandEvent& e) { ++opened; e.Skip(); };
    auto choose = [&](wxCommandEvent& e) { ++chosen; e.Skip(); };
    box->Bind(wxEVT_COMBOBOX_DROPDOWN, open);
    box->Bind(wxEVT_COMBOBOX, choose);
    wxUIActionSimulator sim;
    const wxRect r = box->GetScreenRect();
    ::testing::AssertionResult done = testsupport::MovePointer(sim, wxPoint(r.GetRight() - 8, r.y + r.height / 2));
    if (done) {
        sim.MouseClick();
        done = testsupport::WaitFor([&] { return opened > 0; }, "the choice box's list to open");
    }
    if (done) {
        // The list holds the pointer: no window of the program's sees it move.
        sim.MouseMove(wxPoint(r.GetRight() - 8, r.GetBottom() + 12));
        sim.MouseClick();
        done = testsupport::WaitFor([&] { return chosen > 0 && box->GetSelection() == 0; }, "a click on the first entry to choose it");
    }
    box->Unbind(wxEVT_COMBOBOX_DROPDOWN, open);
    box->Unbind(wxEVT_COMBOBOX, choose);
    if (done && !testsupport::DrainEvents()) return ::testing::AssertionFailure() << "events kept coming";
    return done;
}

/// Gives `box` the keyboard and chooses its second entry with Down.
::testing::AssertionResult ChooseNextWithKeyboard(wxComboBox* box) {
    box->SetSelection(0);
    box->SetFocus();
    ::testing::AssertionResult done = testsupport::WaitFor([&] { return wxWindow::FindFocus() == box; }, "the choice box to take the keyboard");
    if (done) {
        wxUIActionSimulator sim;
        sim.Char(WXK_DOWN);
        done = testsupport::WaitFor([&] { return box->GetSelection() == 1; }, "Down to choose the next entry");
    }
    if (done && !testsupport::DrainEvents()) return ::testing::AssertionFailure() << "events kept coming";
    return done;
}

::testing::AssertionResult Focus(wxWindow* control) {
    control->SetFocus();
    ::testing::AssertionResult done =
        testsupport::WaitFor([&] { return wxWindow::FindFocus() == control; }, "the control to take the keyboard");
    if (done && !testsupport::DrainEvents()) return ::testing::AssertionFailure() << "events kept coming";
    return done;
}

}  // namespace

// Each kind of control of the main window holding the keyboard, put there as a user does:
// Tab gives the keyboard to the next control in reading order, Shift+Tab to the one before,
// also when a choice box's list was used with the mouse, where GTK leaves the keyboard on
// the box's arrow.
TEST(ControlKeys, TabAndShiftTabMoveOnFromEveryKindOfControl) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    FrameMain_cls* frame = shell.frame;
    shell.Post(ID_ADD_OBJECT);
    ASSERT_EQ(shell.core->GetFilterCtrl(1)->Count(), 1);
    auto* object = dynamic_cast<FilterObjectGUI_cls*>(
        frame->GetTopPanel()->FilterPage(1)->GUIOf(shell.core->GetFilterCtrl(1)->GetNode(0)));
    ASSERT_NE(object, nullptr);
    KeyedRow keyed(shell);
    ASSERT_NE(keyed.row, nullptr);
    ASSERT_TRUE(testsupport::WaitFor([&] { return frame->IsActive(); }, "the frame to become active"));

    // The first particle type's page and the Object's page, the playback bar, the view bar,
    // the lower panel.
    wxWindow* top = frame->GetTopPanel();
    auto* slider = FindControl<SliderInt_cls>(top);
    ASSERT_NE(slider, nullptr);
    auto* panel = dynamic_cast<MultiInputPanel_cls*>(slider->GetParent());
    ASSERT_NE(panel, nullptr);
    const std::function<bool(wxWindow*)> shown = [](wxWindow* w) { return w->IsShown(); };
    PlayCtrlGUI_cls* bar = FindControl<PlayCtrlGUI_cls>(frame);
    ASSERT_NE(bar, nullptr);
    auto* attribChoice = FindControl<AtoiComboCtrl_cls>(panel, shown);
    auto* shaderChoice = dynamic_cast<wxComboBox*>(object->Panel()->GetItemControl(object->shapeGroup + 2));
    auto* viewChoice = FindControl<wxComboBox>(top, [](wxWindow* w) { return !dynamic_cast<AtoiComboCtrl_cls*>(w); });
    auto* toggle = FindControl<wxToggleButton>(top);
    wxWindow* none = nullptr;

    struct TabRow {
        const char* name;
        wxWindow* control;
        std::function<::testing::AssertionResult()> hold;  ///< the user's road to the control
    };
    const std::vector<TabRow> rows = {
        {"entry", FindControl<TextCtrlEX_cls>(panel, shown), nullptr},
        {"spin of a page", FindControl<SpinCtrlEX_cls>(top, shown), nullptr},
        {"spin of the playback bar", bar->prefetchCtrl, nullptr},
        {"slider", slider, nullptr},
        {"button", bar->stepForward, nullptr},
        {"toggle button", toggle, nullptr},
        {"check box", FindControl<wxCheckBox>(top, shown), nullptr},
        {"Attrib 0's choice box chosen with the mouse", attribChoice, [&] { return ChooseFirstWithMouse(attribChoice); }},
        {"Attrib 0's choice box chosen with the keyboard", attribChoice, [&] { return ChooseNextWithKeyboard(attribChoice); }},
        {"the Object's Shader chosen with the mouse", shaderChoice, [&] { return ChooseFirstWithMouse(shaderChoice); }},
        {"the view bar's choice box chosen with the mouse", viewChoice, [&] { return ChooseFirstWithMouse(viewChoice); }},
        {"page tabs", FindControl<wxBookCtrlBase>(top, shown), nullptr},
        {"key strip", keyed.strip, nullptr},
        {"key box of a key strip's row", keyed.row->keyCheck, nullptr},
        {"arrow of a key strip's row", keyed.row->nextButton, nullptr},
        {"time slider", FindControl<TimeCtrlGUI_cls>(frame), nullptr},
        {"view", frame->GetTopPanel()->View(0), nullptr},
    };
    wxUIActionSimulator sim;
    for (const TabRow& row : rows) {
        for (const bool back : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (back ? ", Shift+Tab" : ", Tab"));
            ASSERT_NE(row.control, none) << "no " << row.name << " in the main window";
            Reveal(row.control);
            ASSERT_TRUE(testsupport::WaitFor([&] { return row.control->IsShownOnScreen(); }, "the control to show"));
            ASSERT_TRUE(testsupport::DrainEvents());
            ASSERT_TRUE(row.hold ? row.hold() : Focus(row.control));
            // Where the keyboard is: the control, or where its choice sent the keyboard (the
            // view bar's choices give it to their view). With it on a choice box's arrow, no
            // window of the program's has it: it is on that box.
            std::vector<wxWindow*> stops;
            CollectStops(frame, stops);
            wxWindow* from = wxWindow::FindFocus() ? StopWithFocus(stops) : row.control;
            const auto at = std::find(stops.begin(), stops.end(), from);
            ASSERT_NE(at, stops.end()) << "Tab does not stop on " << Describe(from);
            const size_t i = size_t(at - stops.begin()), n = stops.size();
            wxWindow* expected = stops[(i + (back ? n - 1 : 1)) % n];
            sim.Char(WXK_TAB, back ? wxMOD_SHIFT : wxMOD_NONE);
            const bool moved = testsupport::PumpUntil([&] { return StopWithFocus(stops) == expected; }, 5000);
            EXPECT_TRUE(moved) << (back ? "Shift+Tab" : "Tab") << " on " << Describe(from) << " should give the keyboard to "
                               << Describe(expected) << ", it is on " << Describe(StopWithFocus(stops));
            ASSERT_TRUE(testsupport::DrainEvents());
        }
    }
    GoCommandHistory.Clear();
}

// The extra view's window follows the main window's rule: Tab and Shift+Tab move the keyboard
// on among its controls in reading order and never lose it, and the keys no control of it
// keeps are the program's shortcuts wherever the keyboard is; in full screen, with its view
// alone, Tab leaves the keyboard on the view and the shortcuts go on working.
TEST(ControlKeys, TheExtraViewsTabMovesOnAmongItsControlsAndTheShortcutsStay) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    shell.Post(ID_EXTRA_PANEL);
    GLExtraFrame_cls* extra = shell.frame->GetExtraFrame();
    ASSERT_NE(extra, nullptr);
    ASSERT_TRUE(testsupport::WaitOnScreen(extra));
    wxWindow* view = extra->View();
    extra->Raise();
    ASSERT_TRUE(Focus(view));
    ASSERT_TRUE(testsupport::WaitFor([&] { return extra->IsActive(); }, "the extra view's window to become active"));

    std::vector<wxWindow*> stops;
    CollectStops(extra, stops);
    ASSERT_NE(std::find(stops.begin(), stops.end(), view), stops.end()) << "Tab does not stop on the view";
    ASSERT_GE(stops.size(), 3u) << "the extra view's bar shows no controls";
    wxUIActionSimulator sim;
    for (size_t i = 0; i < stops.size(); ++i) {
        for (const bool back : {false, true}) {
            SCOPED_TRACE(Describe(stops[i]) + (back ? ", Shift+Tab" : ", Tab"));
            ASSERT_TRUE(Focus(stops[i]));
            wxWindow* expected = stops[(i + (back ? stops.size() - 1 : 1)) % stops.size()];
            sim.Char(WXK_TAB, back ? wxMOD_SHIFT : wxMOD_NONE);
            const bool moved = testsupport::PumpUntil([&] { return StopWithFocus(stops) == expected; }, 5000);
            EXPECT_TRUE(moved) << (back ? "Shift+Tab" : "Tab") << " should give the keyboard to " << Describe(expected)
                               << ", it is on " << Describe(StopWithFocus(stops));
            ASSERT_TRUE(testsupport::DrainEvents());
        }
        // Right is no key of these controls: it steps the time.
        SCOPED_TRACE(Describe(stops[i]) + ", Right");
        ASSERT_TRUE(Focus(stops[i]));
        const int frame = time->Frame();
        sim.Char(WXK_RIGHT);
        EXPECT_TRUE(testsupport::WaitFor([&] { return time->Frame() == frame + 1; }, "Right to step the time"));
        ASSERT_TRUE(testsupport::DrainEvents());
        EXPECT_EQ(time->Frame(), frame + 1) << "stepped more than once";
    }
    // A key a control keeps is its own: Space presses a toggle of the bar, it plays nothing.
    auto* toggle = FindControl<wxToggleButton>(extra);
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(Focus(toggle));
    const bool was = toggle->GetValue();
    sim.Char(' ');
    EXPECT_TRUE(testsupport::WaitFor([&] { return toggle->GetValue() != was; }, "Space to press the toggle"));
    ASSERT_TRUE(testsupport::DrainEvents());
    EXPECT_FALSE(time->IsPlaying()) << "Space on the toggle started playback";
    time->StopPlayback();

    // Full screen (Alt+Return on the view): the view alone takes the keyboard.
    ASSERT_TRUE(Focus(view));
    sim.Char(WXK_RETURN, wxMOD_ALT);
    ASSERT_TRUE(testsupport::WaitFor([&] { return extra->IsFullScreen(); }, "the extra view to go full screen"));
    ASSERT_TRUE(testsupport::DrainEvents());
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "full screen, Shift+Tab" : "full screen, Tab");
        ASSERT_TRUE(Focus(view));
        sim.Char(WXK_TAB, back ? wxMOD_SHIFT : wxMOD_NONE);
        ASSERT_TRUE(testsupport::DrainEvents());
        EXPECT_EQ(wxWindow::FindFocus(), view) << "the keyboard is on " << Describe(wxWindow::FindFocus());
        const int frame = time->Frame();
        sim.Char(WXK_RIGHT);
        EXPECT_TRUE(testsupport::WaitFor([&] { return time->Frame() == frame + 1; }, "Right to step the time"));
        ASSERT_TRUE(testsupport::DrainEvents());
    }
    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(testsupport::WaitFor([&] { return !extra->IsFullScreen(); }, "Escape to leave full screen"));
    ASSERT_TRUE(testsupport::DrainEvents());
}

namespace {

// Whether two pictures of the same place differ in more than a few pixels.
bool Differs(const wxImage& a, const wxImage& b) {
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return true;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    const size_t n = size_t(a.GetWidth()) * size_t(a.GetHeight());
    int differing = 0;
    for (size_t i = 0; i < n; ++i, p += 3, q += 3)
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 48 && ++differing >= 3) return true;
    return false;
}

// Walks the Tab cycle of `top` from its first control: each stop Tab gives the keyboard to
// must be one of the program's controls and change its picture on screen (pixels read
// back) when it takes it. The stops that show nothing, described.
std::string StopsShowingNothing(wxTopLevelWindow* top) {
    std::vector<wxWindow*> stops;
    CollectStops(top, stops);
    if (stops.empty()) return "no control takes the keyboard";
    stops[0]->SetFocus();
    if (!testsupport::WaitFor([&] { return wxWindow::FindFocus() == stops[0]; }, "the first control to take the keyboard"))
        return "the first control " + Describe(stops[0]) + " does not take the keyboard";
    std::vector<wxWindow*> cycle;
    const ::testing::AssertionResult walked = tabstops::TabCycle(top, cycle);
    if (!walked) return walked.message();
    std::string out;
    wxUIActionSimulator sim;
    const size_t n = cycle.size();
    if (n == 1) return out;  // Tab leaves the keyboard where it is: nothing to see move
    for (size_t i = 0; i < n; ++i) {
        wxWindow* next = cycle[(i + 1) % n];
        const wxRect place = next->GetScreenRect().Inflate(2).Intersect(top->GetScreenRect());
        testsupport::DrainEvents();
        const wxImage before = testsupport::ScreenPixels(place);
        sim.Char(WXK_TAB);
        if (!testsupport::PumpUntil([&] { return wxWindow::FindFocus() == next; }, 5000))
            return out + "Tab on " + Describe(cycle[i]) + " went to " + Describe(wxWindow::FindFocus()) +
                   ", not to " + Describe(next) + " as before";
        if (!testsupport::PumpUntil([&] { return Differs(testsupport::ScreenPixels(place), before); }, 3000))
            out += Describe(next) + "; ";
    }
    return out;
}

}  // namespace

// Every control Tab stops on shows that it holds the keyboard: round the whole Tab cycle of
// the main window at 1024 x 768 (with a Fog and a Grid, whose colour buttons are stops, and a
// key-framed group in the lower panel), of the extra view and of each dialog, the picture
// changes where the keyboard goes. The time panels, the group headers' pictures, the light
// strip, the colour buttons and the curve templates took the keyboard and drew nothing; so did
// the views, the Data Loader's and Data Exporter's lists and the colour curve editor's colour
// square (whose toolkit ring is lost on a dark colour).
TEST(ControlKeys, EveryTabStopShowsThatItHoldsTheKeyboard) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    FrameMain_cls* frame = shell.frame;
    shell.Post(ID_ADD_FOG);
    shell.Post(ID_ADD_GRID);
    KeyedRow keyed(shell);
    frame->SetSize(1024, 768);
    ASSERT_TRUE(testsupport::DrainEvents());
    frame->Raise();
    ASSERT_TRUE(testsupport::WaitFor([&] { return frame->IsActive(); }, "the frame to become active"));
    ASSERT_TRUE(Focus(frame->GetTopPanel()->View(0)));
    EXPECT_EQ(StopsShowingNothing(frame), "") << "in the main window";

    shell.Post(ID_EXTRA_PANEL);
    GLExtraFrame_cls* extra = frame->GetExtraFrame();
    ASSERT_NE(extra, nullptr);
    ASSERT_TRUE(testsupport::WaitOnScreen(extra));
    extra->Raise();
    ASSERT_TRUE(Focus(extra->View()));
    EXPECT_EQ(StopsShowingNothing(extra), "") << "in the extra view's window";
    extra->Hide();
    ASSERT_TRUE(testsupport::DrainEvents());

    wxUIActionSimulator sim;
    for (const shelltest::MenuDialog& d : shelltest::ModelessDialogs()) {
        SCOPED_TRACE(d.title);
        shell.Post(d.command);
        wxTopLevelWindow* dialog = nullptr;
        ASSERT_TRUE(testsupport::WaitFor(
            [&] {
                for (wxWindow* w : wxTopLevelWindows)
                    if (w != frame && w != extra && w->IsShown()) dialog = static_cast<wxTopLevelWindow*>(w);
                return dialog && dialog->IsShownOnScreen() && wxWindow::FindFocus() &&
                       wxGetTopLevelParent(wxWindow::FindFocus()) == dialog;
            },
            "the dialog to show with the keyboard in it"));
        ASSERT_TRUE(testsupport::DrainEvents());
        EXPECT_EQ(StopsShowingNothing(dialog), "");
        sim.Char(WXK_ESCAPE);
        EXPECT_TRUE(testsupport::WaitFor([&] { return !dialog->IsShown(); }, "Escape to close the dialog"));
        dialog->Hide();
        ASSERT_TRUE(testsupport::DrainEvents());
    }
    GoCommandHistory.Clear();
}

// A choice that hands the keyboard to another window leaves it there: the view bar's camera
// choice, made with the mouse, gives the keyboard to its view, and the box does not take it
// back when its list closes (a shortcut typed then is the view's: Right steps the time).
TEST(ControlKeys, AChoiceThatGaveTheKeyboardToItsViewLeavesItThere) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    FrameMain_cls* frame = shell.frame;
    frame->Raise();
    ASSERT_TRUE(testsupport::WaitFor([&] { return frame->IsActive(); }, "the frame to become active"));
    wxWindow* top = frame->GetTopPanel();
    auto* viewChoice = FindControl<wxComboBox>(top, [](wxWindow* w) { return !dynamic_cast<AtoiComboCtrl_cls*>(w); });
    ASSERT_NE(viewChoice, nullptr);
    wxWindow* view = nullptr;  // the view of the choice's bar
    for (wxWindow* w = viewChoice->GetParent(); w && !view && !w->IsTopLevel(); w = w->GetParent())
        for (int i = 0; i < 4; ++i)
            if (frame->GetTopPanel()->View(i)->GetParent() == w) view = frame->GetTopPanel()->View(i);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ChooseFirstWithMouse(viewChoice));
    EXPECT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == view; }, "the view to have the keyboard"))
        << "the keyboard is on " << Describe(wxWindow::FindFocus());
    ASSERT_TRUE(testsupport::DrainEvents());
    EXPECT_EQ(wxWindow::FindFocus(), view) << "the keyboard went back to " << Describe(wxWindow::FindFocus());
}
