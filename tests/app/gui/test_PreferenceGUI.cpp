// The "Preference" dialog: controls commit undoable edits at once, the template replaces
// the bindings in one undo step, the emulated modifier is tinted, Esc
// drops uncommitted text; and in the running shell the menu opens it and its lines go
// into project files only.
#include "tests/app/gui/ShellFixture.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <string>

#include "common/CommandIds.h"
#include "app/gui/Preference.h"
#include "app/gui/PreferenceGUI.h"
#include "common/CommandHistory.h"
#include "common/gui/MultiInputPanel.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/TestFiles.h"

using testsupport::Pump;
using testsupport::PumpUntil;

namespace {

// The background colour a modifier box gets when its modifier is the one the emulation choice
// uses; the tint test compares it for exact equality.
const wxColour kTint(216, 191, 191);

// Each test gets a fresh host frame and a Preference dialog shown over it, with an empty command
// history, so a single edit leaves the history cursor at 1.
class PreferenceDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        GoCommandHistory.Clear();
        frame = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(20, 20), wxSize(300, 200));
        frame->Show();
        // The dialog is shown only once its parent frame is on screen; the wait gives up with the
        // named reason.
        ASSERT_TRUE(testsupport::WaitFor([&] { return frame->IsShownOnScreen(); }, "the host frame to show"));
        pref = std::make_unique<Preference_cls>(frame);
        pref->Show(frame);
        gui = pref->GetPreferenceGUI();
        ASSERT_NE(gui, nullptr);
        ASSERT_TRUE(testsupport::WaitFor([&] { return gui->IsShownOnScreen(); }, "the preference window to show"));
        // Events the show queued are handled here, so they do not arrive in the middle of a test.
        testsupport::DrainEvents();
    }
    void TearDown() override {
        // The Preference is destroyed before the frame it was shown over.
        pref.reset();
        frame->Destroy();
        testsupport::DrainEvents();
        // Cleared again so no undo step is left holding the destroyed Preference when the next
        // test starts.
        GoCommandHistory.Clear();
    }
    // Picks entry `index` of the combo at `item`; the ASSERT only returns from this helper, so the
    // test goes on after a failure.
    void Select(MultiInputPanel_cls* panel, int item, int index) {
        auto* combo = dynamic_cast<wxComboBox*>(panel->GetItemControl(item));
        ASSERT_NE(combo, nullptr);
        testsupport::ChooseInCombo(combo, index);
    }
    // The cast is not checked, so this is only called with items that are combos.
    wxString ComboText(MultiInputPanel_cls* panel, int item) {
        return dynamic_cast<wxComboBox*>(panel->GetItemControl(item))->GetValue();
    }

    wxFrame* frame = nullptr;
    std::unique_ptr<Preference_cls> pref;
    PreferenceGUI_cls* gui = nullptr;
};

}  // namespace

TEST_F(PreferenceDialogTest, DialogShowsTwoPagesFilledFromTheValues) {
    EXPECT_EQ(gui->GetTitle(), "Preference");
    EXPECT_EQ(gui->GetName(), "dialogBox");
    ASSERT_EQ(gui->notebook->GetPageCount(), 2u);
    EXPECT_EQ(gui->notebook->GetId(), ID_NOTEBOOK_PREFERENCE);
    EXPECT_EQ(gui->notebook->GetPageText(0), "Mouse");
    EXPECT_EQ(gui->notebook->GetPageText(1), "Performance");
    EXPECT_EQ(ComboText(gui->mousePanel, gui->ButtonItem(PREF_GYRATION)), "Left Mouse BTN");
    EXPECT_EQ(ComboText(gui->mousePanel, gui->ButtonItem(PREF_ZOOM)), "Middle Mouse BTN");
    EXPECT_EQ(ComboText(gui->mousePanel, gui->emulateItem), "Left BTN + Alt");
    EXPECT_EQ(ComboText(gui->performancePanel, gui->fboItem), "Use FBO as a buffer");
    auto* shift = dynamic_cast<wxCheckBox*>(
        gui->mousePanel->GetItemControl(gui->ModifierItem(PREF_CENTER, PREF_MOD_SHIFT)));
    auto* ctrl = dynamic_cast<wxCheckBox*>(
        gui->mousePanel->GetItemControl(gui->ModifierItem(PREF_CENTER, PREF_MOD_CTRL)));
    ASSERT_TRUE(shift && ctrl);
    EXPECT_TRUE(shift->GetValue());
    EXPECT_TRUE(ctrl->GetValue());
    // The nowUsed item is shown disabled, so the user cannot edit it.
    EXPECT_FALSE(gui->performancePanel->GetItemControl(gui->nowUsedItem)->IsEnabled());
}

TEST_F(PreferenceDialogTest, ChoiceCommitsAtOnceAsOneUndoableStep) {
    // Member pointers let one loop drive items on different panels; `value` reads the stored
    // setting back and `before` is what an undo must give.
    struct Case {
        MultiInputPanel_cls* PreferenceGUI_cls::*panel;
        int PreferenceGUI_cls::*item;
        int choice;
        std::function<unsigned()> value;
        unsigned before;
    };
    Preference_cls* p = pref.get();
    // The FBO choice goes from 1 to 0 and the sort type from 0 to 3, so each case sees a change.
    const Case cases[] = {
        {&PreferenceGUI_cls::performancePanel, &PreferenceGUI_cls::fboItem, 0,
         [p] { return p->UseFBO() ? 1u : 0u; }, 1},
        {&PreferenceGUI_cls::performancePanel, &PreferenceGUI_cls::sortItem, 3,
         [p] { return p->SortType(); }, 0},
    };
    for (const Case& c : cases) {
        GoCommandHistory.Clear();
        Select(gui->*c.panel, gui->*c.item, c.choice);
        // The combo index itself is the stored value.
        EXPECT_EQ(c.value(), static_cast<unsigned>(c.choice));
        // Exactly one step was recorded for the choice.
        EXPECT_EQ(GoCommandHistory.Cursor(), 1u);
        // After each undo the setting is back at `before`.
        GoCommandHistory.Undo();
        EXPECT_EQ(c.value(), c.before);
    }
    // A button combo of a binding, and a modifier box.
    GoCommandHistory.Clear();
    MultiInputPanel_cls* mouse = gui->mousePanel;
    // The menu button goes to entry 3; the final undo checks it returns to 2.
    Select(mouse, gui->ButtonItem(PREF_MENU), 3);
    EXPECT_EQ(pref->Button(PREF_MENU), 3u);
    auto* alt = dynamic_cast<wxCheckBox*>(mouse->GetItemControl(gui->ModifierItem(PREF_ZOOM, PREF_MOD_ALT)));
    // SetValue fires no event, so the checkbox event is built and processed by hand, with
    // SetInt(1) carrying the checked state.
    alt->SetValue(true);
    wxCommandEvent click(wxEVT_CHECKBOX, alt->GetId());
    click.SetEventObject(alt);
    click.SetInt(1);
    alt->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(pref->Modifiers(PREF_ZOOM)[PREF_MOD_ALT]);
    // The new modifier also reaches the written configuration line.
    EXPECT_NE(pref->WriteConfig().Find("GUI_ZOOM_MOD=0 0 1\r\n"), wxNOT_FOUND);
    // One undo for each edit, newest first: the modifier, then the button.
    GoCommandHistory.Undo();
    GoCommandHistory.Undo();
    EXPECT_FALSE(pref->Modifiers(PREF_ZOOM)[PREF_MOD_ALT]);
    EXPECT_EQ(pref->Button(PREF_MENU), 2u);
}

TEST_F(PreferenceDialogTest, TemplateReplacesTheBindingsAsOneUndoStep) {
    // Kept to check that undo brings back every binding the template replaced.
    const wxString before = pref->WriteConfig();
    Select(gui->mousePanel, gui->templateItem, 1);
    EXPECT_EQ(pref->templateIndex, 1u);
    EXPECT_EQ(pref->Button(PREF_GYRATION), 1u);
    EXPECT_EQ(pref->Button(PREF_CENTER), 1u);
    EXPECT_TRUE(pref->Modifiers(PREF_ZOOM)[PREF_MOD_CTRL]);
    EXPECT_TRUE(pref->Modifiers(PREF_MENU)[PREF_MOD_SHIFT]);
    // The page shows the new bindings.
    EXPECT_EQ(ComboText(gui->mousePanel, gui->ButtonItem(PREF_GYRATION)), "Middle Mouse BTN");
    const wxString blender = pref->WriteConfig();
    ASSERT_NE(blender, before);
    GoCommandHistory.Undo();
    // The history was cleared in SetUp, so nothing left to undo means the whole template change
    // was a single step.
    EXPECT_FALSE(GoCommandHistory.CanUndo()) << "more than one step";
    EXPECT_EQ(pref->templateIndex, 0u);
    EXPECT_EQ(pref->WriteConfig(), before) << "the bindings the template replaced are back";
    // Redo gives back exactly the text the template produced.
    GoCommandHistory.Redo();
    EXPECT_EQ(pref->templateIndex, 1u);
    EXPECT_EQ(pref->WriteConfig(), blender);
}

TEST_F(PreferenceDialogTest, EmulatedModifierBoxesAreTinted) {
    // Counts the bindings whose box for `modifier` carries the tint.
    auto tinted = [&](int modifier) {
        int n = 0;
        for (int b = 0; b < PREF_BINDING_COUNT; ++b)
            if (gui->mousePanel->GetItemControl(gui->ModifierItem(b, modifier))->GetBackgroundColour() == kTint)
                ++n;
        return n;
    };
    // With the default emulation, Left BTN + Alt, the Alt boxes are tinted.
    EXPECT_EQ(tinted(PREF_MOD_ALT), 6);
    EXPECT_EQ(tinted(PREF_MOD_SHIFT), 0);
    // Emulation entry 0 moves the tint to the Shift boxes.
    Select(gui->mousePanel, gui->emulateItem, 0);
    EXPECT_EQ(pref->Emulation(), 0u);
    EXPECT_EQ(tinted(PREF_MOD_SHIFT), 6);
    EXPECT_EQ(tinted(PREF_MOD_ALT), 0);
    // Entry 3 tints no modifier at all.
    Select(gui->mousePanel, gui->emulateItem, 3);
    EXPECT_EQ(tinted(PREF_MOD_SHIFT) + tinted(PREF_MOD_CTRL) + tinted(PREF_MOD_ALT), 0);
}

TEST_F(PreferenceDialogTest, EscClosesWithoutCommittingTypedText) {
    const int before = *pref->PerformanceTargets().memoryLimitMB;
    auto* critical = dynamic_cast<wxTextCtrl*>(gui->performancePanel->GetItemControl(gui->criticalItem));
    ASSERT_NE(critical, nullptr);
    // ChangeValue sends no event, so the typed text is not yet committed.
    critical->ChangeValue("77");
    gui->Raise();
    gui->SetFocus();
    testsupport::DrainEvents();
    wxUIActionSimulator sim;
    // Without a window manager the X focus may rest on the root window (an earlier test's
    // window went away), and keys then go to the window under the pointer.
    const wxRect r = gui->GetScreenRect();
    // The pointer is moved onto the dialog's top strip, so the key reaches the dialog even when X
    // focus rests on the root window.
    EXPECT_TRUE(testsupport::MovePointer(sim, wxPoint(r.x + r.width / 2, r.y + 5)));
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !gui->IsShown(); }, 20000));
    EXPECT_EQ(*pref->PerformanceTargets().memoryLimitMB, before);
    // No step recorded: Esc dropped the text instead of committing it.
    EXPECT_EQ(GoCommandHistory.Cursor(), 0u);
    // Shown again, the field holds the stored value.
    pref->Show(frame);
    // Showing the dialog again refills the field from the stored limit.
    EXPECT_EQ(critical->GetValue(), wxString::Format("%d", before));
}

TEST_F(PreferenceDialogTest, AMemoryLimitWithNoNumberIsRefused) {
    // Text with no number would read as 0 and so as 1 MB, and every frame would leave the
    // cache: the field refuses it, keeps the limit and says so once. A number is taken.
    const int before = *pref->PerformanceTargets().memoryLimitMB;
    auto* critical = dynamic_cast<wxTextCtrl*>(gui->performancePanel->GetItemControl(gui->criticalItem));
    ASSERT_NE(critical, nullptr);
    // Each refusal opens a message box, answered with OK.
    testsupport::SetModalAnswer(wxID_OK);
    for (const char* text : {"abc", "", "MB"}) {
        testsupport::ResetModals();
        critical->ChangeValue(text);
        // Commits the field's text the way leaving the field would.
        gui->performancePanel->CommitItems(gui->criticalItem, true);
        EXPECT_EQ(*pref->PerformanceTargets().memoryLimitMB, before) << '"' << text << '"';
        EXPECT_EQ(critical->GetValue(), wxString::Format("%d", before)) << '"' << text << '"';
        // Exactly one message for each refused text, the empty one included.
        EXPECT_EQ(testsupport::ModalMessages().size(), 1u) << '"' << text << '"';
    }
    // Refused texts leave the history untouched.
    EXPECT_EQ(GoCommandHistory.Cursor(), 0u);
    testsupport::ResetModals();
    critical->ChangeValue("512");
    gui->performancePanel->CommitItems(gui->criticalItem, true);
    EXPECT_EQ(*pref->PerformanceTargets().memoryLimitMB, 512);
    EXPECT_TRUE(testsupport::ModalMessages().empty());
    // A number is taken as one undoable step.
    GoCommandHistory.Undo();
    EXPECT_EQ(*pref->PerformanceTargets().memoryLimitMB, before);
}

TEST_F(PreferenceDialogTest, DataThreadsStayWithinOneToSixtyFour) {
    auto* spin = gui->performancePanel->GetItemControl(gui->dataThreadsItem);
    ASSERT_NE(spin, nullptr);
    auto& item = gui->performancePanel->GetItem(gui->dataThreadsItem);
    EXPECT_EQ(item.minimum, 1);
    EXPECT_EQ(item.maximum, 64);
    // The item edits the global thread count through this pointer.
    EXPECT_EQ(pref->PerformanceTargets().dataIOThreads, &GiDataIOThreads);
}

TEST(PreferenceShell, MenuOpensTheDialogAndProjectsAloneCarryTheLines) {
    testsupport::TempDir dir;
    const std::string cfg = dir.File("Pelthorn3Configure.txt");
    const std::string project = dir.File("p.ptp");
    {
        shelltest::Shell shell(cfg);
        ASSERT_NE(GpPreference, nullptr);
        // Opens the dialog the way the menu does.
        shell.Post(ID_PREFERENCE);
        ASSERT_NE(GpPreference->GetPreferenceGUI(), nullptr);
        EXPECT_TRUE(PumpUntil([] { return GpPreference->GetPreferenceGUI()->IsShown(); }));
        *GpPreference->UseFBOValue() = 0;
        // `true` writes a project; WriteConfigFile writes the configuration file, which must hold
        // no preference lines.
        ASSERT_TRUE(shell.core->WriteConfig(project, true));
        ASSERT_TRUE(shell.core->WriteConfigFile());
        const std::string config = testsupport::ReadFile(cfg);
        EXPECT_EQ(config.find("PREF_"), std::string::npos);
        EXPECT_EQ(config.find("GUI_"), std::string::npos);
        const std::string text = testsupport::ReadFile(project);
        EXPECT_NE(text.find("GUI_GYRATION=0\r\n"), std::string::npos);
        EXPECT_NE(text.find("PREF_USE_FBO=0\r\n"), std::string::npos);
        EXPECT_NE(text.find("DownSizing=1\r\n"), std::string::npos);
        EXPECT_NE(text.find("ExposureLevel=0 1\r\n"), std::string::npos);
        // The draw options come before the exposure, the preferences after both.
        EXPECT_LT(text.find("DownSizing="), text.find("ExposureLevel="));
        EXPECT_LT(text.find("ExposureLevel="), text.find("GUI_GYRATION="));
    }
    {
        shelltest::Shell shell(cfg);
        // A new start has FBO on, so only reading the project can turn it off.
        EXPECT_TRUE(GpPreference->UseFBO()) << "a new start holds the defaults";
        shell.core->ReadConfig(project);
        EXPECT_FALSE(GpPreference->UseFBO());
    }
    // With both shells gone, the global Preference is gone too.
    EXPECT_EQ(GpPreference, nullptr);
}

// Edit > Undo and Redo of a template chosen in the open dialog: the dialog shows the
// bindings and the template the step gives back.
TEST(PreferenceShell, UndoAndRedoOfATemplateShowInTheDialog) {
    testsupport::TempDir dir;
    shelltest::Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.Post(ID_PREFERENCE);
    PreferenceGUI_cls* gui = GpPreference->GetPreferenceGUI();
    ASSERT_TRUE(gui && gui->IsShown());
    MultiInputPanel_cls* mouse = gui->mousePanel;
    // Reads the text a combo on the mouse page shows.
    auto text = [&](int item) { return dynamic_cast<wxComboBox*>(mouse->GetItemControl(item))->GetValue(); };
    auto* centreCtrl = dynamic_cast<wxCheckBox*>(mouse->GetItemControl(gui->ModifierItem(PREF_CENTER, PREF_MOD_CTRL)));
    ASSERT_NE(centreCtrl, nullptr);
    // Cleared so that undo and redo reach only the template step.
    GoCommandHistory.Clear();
    testsupport::ChooseInCombo(dynamic_cast<wxComboBox*>(mouse->GetItemControl(gui->templateItem)), 1);
    // What the dialog must show after each command: the gyration button, the template name and the
    // centre binding's Ctrl box.
    struct Step {
        int command;
        const char* gyration;
        const char* templ;
        bool centreCtrlChecked;
    } const steps[] = {
        {ID_UNDO, "Left Mouse BTN", "Defalut", true},
        {ID_REDO, "Middle Mouse BTN", "Blender Like", false},
        {ID_UNDO, "Left Mouse BTN", "Defalut", true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.command == ID_UNDO ? "Undo" : "Redo");
        // Sent as menu commands, so the open dialog has to refresh itself from the values the step
        // restores.
        shell.Post(s.command);
        EXPECT_EQ(text(gui->ButtonItem(PREF_GYRATION)), s.gyration);
        EXPECT_EQ(text(gui->templateItem), s.templ);
        EXPECT_EQ(centreCtrl->GetValue(), s.centreCtrlChecked);
    }
    // Hidden, with the history cleared, before the shell is torn down.
    gui->Hide();
    GoCommandHistory.Clear();
}
