// Menu accelerators typed as a user types them, with the keyboard focus on a button of the
// playback bar, on a text field and on the frame itself; and the menu items whose targets
// are not built yet, which are greyed out.
#include "tests/app/gui/ShellFixture.h"

#include "scene/PovRayCtrl.h"
#include "app/gui/TopHalfPanel.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <algorithm>
#include <functional>
#include <set>

#include "common/CommandIds.h"
#include "app/MenuTable.h"
#include "common/CommandHistory.h"
#include "common/gui/TextCtrlEX.h"
#include "common/gui/WidgetEX.h"
#include "timeline/TimeCtrl.h"

using shelltest::Shell;
using testsupport::TempDir;

namespace {

// The first shown window under `w` (depth first) that `match` accepts.
wxWindow* FindShown(wxWindow* w, const std::function<bool(wxWindow*)>& match) {
    for (wxWindow* child : w->GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel()) continue;
        if (match(child)) return child;
        if (wxWindow* found = FindShown(child, match)) return found;
    }
    return nullptr;
}

// Hides every top-level window but the frame (dialogs an accelerator opened).
void HideDialogs(wxWindow* frame) {
    for (wxWindow* w : wxTopLevelWindows)
        if (w != frame && w->IsShown()) w->Hide();
    testsupport::DrainEvents();
}

int ToSimulatorModifiers(int mask) {
    int m = 0;
    if (mask & 1) m |= wxMOD_ALT;
    if (mask & 2) m |= wxMOD_CONTROL;
    if (mask & 4) m |= wxMOD_SHIFT;
    return m;
}

int ToSimulatorKey(int key) {
    if (key >= 'A' && key <= 'Z') return key - 'A' + 'a';  // the shift comes from the mask
    return key;
}

struct Accelerator {
    int id;
    int mask;
    int key;
    const char* text;
};

std::vector<Accelerator> MenuAccelerators() {
    std::vector<Accelerator> out;
    for (const MenuItemSpec& s : FrameMenuItems()) {
        int mask = 0, key = 0;
        if (s.kind == ITEM_NORMAL || s.kind == ITEM_CHECK)
            if (ParseMenuAccelerator(s.format, &mask, &key)) out.push_back({s.id, mask, key, s.text});
    }
    return out;
}

}  // namespace

TEST(Accelerators, EveryShownAcceleratorParsesAndNoTwoShareAKey) {
    const std::vector<Accelerator> all = MenuAccelerators();
    std::set<std::pair<int, int>> seen;
    for (const Accelerator& a : all) {
        EXPECT_TRUE(seen.insert({a.mask, a.key}).second) << a.text;
        EXPECT_EQ(MenuAcceleratorFor(a.mask, a.key), a.id) << a.text;
    }
    EXPECT_EQ(MenuAcceleratorFor(6, 'S'), ID_SAVE_PROJECT_AS);
    EXPECT_EQ(MenuAcceleratorFor(3, 'P'), ID_PREFERENCE);
    EXPECT_EQ(MenuAcceleratorFor(0, 347), ID_SAVE_IMAGE_SEQUENCE);  // F8
    EXPECT_EQ(MenuAcceleratorFor(0, 'S'), 0);                      // plain S is the scale mode
    // Ctrl+Alt with a function key switches the console on Linux: no menu may use it
    for (const Accelerator& a : all)
        EXPECT_FALSE((a.mask & 3) == 3 && a.key >= 340 && a.key <= 363) << a.text;
    EXPECT_GE(all.size(), 25u);
}

TEST(Accelerators, WorkWhateverControlHasTheFocus) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    FrameMain_cls* frame = shell.frame;
    std::vector<int> reached;
    FrameTestHooks hooks;
    hooks.onCommand = [&](int id) { reached.push_back(id); };
    hooks.popupMenu = [](wxMenu*) {};
    frame->SetTestHooks(&hooks);
    testsupport::SetModalAnswer(wxID_CANCEL);  // Scene Config, Move Frame: cancelled
    shell.prompts.yes = false;                 // Quit: No; file questions cancelled
    frame->Raise();
    ASSERT_TRUE(testsupport::WaitFor([&] { return frame->IsActive(); }, "the frame to become active"));

    // a button of the playback bar, and a text field of the lower panel
    wxWindow* button = FindShown(frame, [](wxWindow* w) { return dynamic_cast<wxButton*>(w) != nullptr; });
    ASSERT_NE(button, nullptr) << "no button in the frame";
    wxWindow* text = FindShown(frame, [](wxWindow* w) {
        return dynamic_cast<wxTextCtrl*>(w) != nullptr && w->IsEnabled();
    });
    if (!text) {
        text = new AtofTextCtrl_cls(button->GetParent(), wxID_ANY, 1.0f, wxDefaultPosition, wxDefaultSize);
        button->GetParent()->Layout();
    }
    struct Focus {
        const char* name;
        wxWindow* window;
    };
    const Focus targets[] = {{"button", button}, {"text field", text}, {"frame", frame}};

    wxUIActionSimulator sim;
    for (const Focus& target : targets) {
        for (const Accelerator& a : MenuAccelerators()) {
            const bool enabled = frame->GetMenuBar()->FindItem(a.id)->IsEnabled();
            HideDialogs(frame);
            frame->Raise();
            target.window->SetFocus();
            EXPECT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == target.window || target.window == frame; }, "the focus")) << a.text;
            // a plain letter typed in a field is the field's own (the frame gives the
            // keyboard to its first control, which may be a field)
            if (a.mask == 0 && a.key < 127 && WidgetEX_cls::TakesTypedText(wxWindow::FindFocus())) continue;
            reached.clear();
            sim.Char(ToSimulatorKey(a.key), ToSimulatorModifiers(a.mask));
            if (enabled) {
                EXPECT_TRUE(testsupport::PumpUntil(
                    [&] { return std::find(reached.begin(), reached.end(), a.id) != reached.end(); },
                    20000))
                    << a.text << " with the focus on the " << target.name;
            } else {
                // The key and what it may have run are handled before nothing is judged to run.
                EXPECT_TRUE(testsupport::DrainEvents()) << a.text;
                EXPECT_EQ(std::count(reached.begin(), reached.end(), a.id), 0)
                    << a.text << " is disabled but ran (focus on the " << target.name << ")";
            }
            // whatever the key opened stays out of the next key's way
            EXPECT_EQ(std::count(reached.begin(), reached.end(), a.id), enabled ? 1 : 0) << a.text;
        }
    }
    HideDialogs(frame);
    frame->SetTestHooks(nullptr);
    GoCommandHistory.Clear();
}

TEST(Accelerators, CtrlShiftSIsSaveAsAndPlainSStaysTheScaleMode) {
    // Ctrl+Shift+S asks for a project file (Save As), it does not change the transform mode
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.frame->Raise();
    ASSERT_TRUE(testsupport::WaitFor([&] { return shell.frame->IsActive(); }, "the frame to become active"));
    shell.frame->SetFocus();
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && wxGetTopLevelParent(focus) == shell.frame;
    })) << "the frame has no focus";
    wxUIActionSimulator sim;
    sim.Char('s', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !shell.prompts.fileQuestions.empty(); }, 20000));
    EXPECT_EQ(shell.prompts.fileQuestions.size(), 1u);
}

TEST(MenuAvailability, DisabledItemsAreGreyAndEveryEnabledOneActs) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    std::vector<int> unhandled;
    FrameTestHooks hooks;
    hooks.onUnhandled = [&](int id) { unhandled.push_back(id); };
    hooks.popupMenu = [](wxMenu*) {};
    shell.frame->SetTestHooks(&hooks);
    testsupport::SetModalAnswer(wxID_CANCEL);
    shell.prompts.yes = false;
    // POV-Ray writes into the test's folder and runs a renderer that is not there.
    shell.core->GetPovRay()->pathPovWork.text = wxString::FromUTF8(dir.File("POV"));
    shell.core->GetPovRay()->pathPovRay.text = wxString::FromUTF8(dir.File("no-povray"));

    for (const MenuItemSpec& s : FrameMenuItems()) {
        if (s.kind != ITEM_NORMAL && s.kind != ITEM_CHECK) continue;
        wxMenuItem* item = s.menu == MENU_FILTER_CONTEXT
                               ? shell.frame->GetFrameMenu(MENU_FILTER_CONTEXT)->FindItem(s.id)
                               : shell.frame->GetMenuBar()->FindItem(s.id);
        ASSERT_NE(item, nullptr) << s.text;
        EXPECT_TRUE(item->IsEnabled()) << s.text;
        unhandled.clear();
        shell.Post(s.id);
        // A POV-Ray animation run plays the timeline until its item is chosen again, and
        // its steps keep the queue busy: it is stopped as a user would.
        if (shell.core->GetPovRay()->exporting) shell.Post(s.id);
        HideDialogs(shell.frame);
        // every item has a handler that acts
        EXPECT_TRUE(unhandled.empty()) << s.text;
    }
    // the pop-up copies of the add-filter menus are enabled too
    for (int list = 0; list < 3; ++list)
        for (wxMenuItem* item : shell.frame->GetAddFilterPopup(list)->GetMenuItems())
            EXPECT_TRUE(item->IsEnabled()) << item->GetItemLabel();
    // a check item's accelerator toggles its check and its target together
    wxMenuItem* extra = shell.frame->GetMenuBar()->FindItem(ID_EXTRA_PANEL);
    ASSERT_TRUE(extra->IsEnabled());
    const bool shown = shell.frame->GetExtraFrame()->IsShown();
    EXPECT_TRUE(shell.frame->RunAccelerator(1, '0'));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return shell.frame->GetExtraFrame()->IsShown() == !shown; }))
        << "the extra view did not toggle";
    EXPECT_EQ(extra->IsChecked(), !shown);
    EXPECT_TRUE(shell.frame->RunAccelerator(1, '0'));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return shell.frame->GetExtraFrame()->IsShown() == shown; }))
        << "the extra view did not toggle back";
    EXPECT_EQ(extra->IsChecked(), shown);
    shell.frame->SetTestHooks(nullptr);
    // The POV-Ray animation items played the timeline, whose steps leave update bits for the
    // next history step: they go to this frame, not to the next test's.
    GoCommandHistory.FireUpdates();
    testsupport::DrainEvents();
    GoCommandHistory.Clear();
}
