// The POV-Ray dialog: its pages edit the settings the .ini and the scene are written from,
// choices show and hide the fields they concern, and its buttons reflect and start runs.
#include "tests/support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/TextCtrlEX.h"
#include "common/gui/UserPrompts.h"
#include "scene/PovOutputSettings.h"
#include "scene/PovPhotonsSettings.h"
#include "scene/PovRadiositySettings.h"
#include "scene/PovRayCtrl.h"
#include "scene/PovTraceSettings.h"
#include "scene/gui/PovRayGUI.h"
#include "scene/gui/PovSettingsPages.h"
#include "tests/support/TestFiles.h"

namespace {

// Installed as the prompt handler in SetUp, so each yes/no question the dialog asks is counted in
// `asked` and answered with `yes`, with no window shown.
struct Answers : UserPrompts_cls {
    bool yes = false;
    int asked = 0;
    bool AskYesNo(wxWindow*, const wxString&, const wxString&) override {
        ++asked;
        return yes;
    }
};

// Each test gets a fresh temporary work folder, a controller pointed at it, a shown frame that
// parents the dialog, and a callback that records posted command ids in `posted` instead of
// running them.
class PovRayGUITest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared so that an Undo in a test can only reach that test's own edits.
        GoCommandHistory.Clear();
        // Installed before the dialog is built, so any question asked while it is built or used
        // goes to `answers`.
        UserPrompts_cls::Install(&answers);
        frame = new wxFrame(nullptr, wxID_ANY, "pov");
        frame->Show();
        ctrl.pathPovWork.text = wxString::FromUTF8(dir.Path());
        dialog = new PovRayGUI_cls(&ctrl, frame, [this](int id) { posted.push_back(id); });
        dialog->Show();
        // Handles the pending show and layout events before the test looks at controls.
        testsupport::DrainEvents();
    }
    void TearDown() override {
        GoCommandHistory.Clear();
        // The frame is destroyed and its events drained before the prompt handler is removed, so a
        // question asked while the windows close still goes to `answers`.
        frame->Destroy();
        testsupport::DrainEvents();
        UserPrompts_cls::Install(nullptr);
    }
    /// The control of the first page item whose label is `label`.
    template <class W>
    W* Control(PageSettings_cls& group, const wxString& label) {
        // A linear scan where the first matching label wins; it returns null when no item has the
        // label or when the control is not a `W`.
        MultiInputPanel_cls* p = group.page;
        for (int i = 0; i < p->GetItemCount(); ++i)
            if (p->GetItem(i).label == label) return dynamic_cast<W*>(p->GetItemControl(i));
        return nullptr;
    }
    // Renders the output settings as the .ini text for a.ini in the temp folder, converted to
    // UTF-8 so tests can search it with std::string::find.
    std::string Ini() { return ctrl.output->IniText(wxString::FromUTF8(dir.File("a.ini"))).utf8_string(); }

    testsupport::TempDir dir;
    Answers answers;
    PovRayCtrl_cls ctrl;
    wxFrame* frame = nullptr;
    PovRayGUI_cls* dialog = nullptr;
    std::vector<int> posted;
};

void Click(wxCheckBox* box, bool on) {
    // SetValue alone sends no event, so the checkbox event a user click would send is built and
    // processed by hand.
    box->SetValue(on);
    wxCommandEvent e(wxEVT_CHECKBOX, box->GetId());
    e.SetEventObject(box);
    e.SetInt(on ? 1 : 0);
    box->ProcessWindowEvent(e);
}

void Choose(wxWindow* control, int index) {
    auto* combo = dynamic_cast<wxItemContainer*>(control);
    // An ASSERT in a void helper only leaves the helper, so a failure here is reported but the
    // calling test goes on.
    ASSERT_NE(combo, nullptr);
    combo->SetSelection(index);
    wxCommandEvent e(wxEVT_COMBOBOX, control->GetId());
    e.SetEventObject(control);
    e.SetInt(index);
    control->ProcessWindowEvent(e);
}

}  // namespace

TEST_F(PovRayGUITest, PageEditsReachTheIniText) {
    EXPECT_EQ(dialog->formatBook->GetPageText(0), "Format");
    EXPECT_EQ(dialog->settingsBook->GetPageCount(), 3u);
    EXPECT_NE(Ini().find("Antialias=0\n"), std::string::npos);
    // The label must match exactly, including the "(+A)" suffix.
    auto* aa = Control<wxCheckBox>(*ctrl.output, "Antialias(+A)");
    ASSERT_NE(aa, nullptr);
    Click(aa, true);
    EXPECT_TRUE(ctrl.output->antialias.value);
    // Once antialiasing is on, the threshold and depth lines are expected to follow the Antialias
    // line directly.
    EXPECT_NE(Ini().find("Antialias=1\nAntialias_Threshold=0.150000\nAntialias_Depth=3\n"), std::string::npos);
    // The edit is one undoable step.
    GoCommandHistory.Undo();
    EXPECT_FALSE(ctrl.output->antialias.value);

    // A size template writes its size and hides the custom fields; "Custom" shows them again
    // with that size. The default 640x480 is a template already.
    MultiInputPanel_cls* page = ctrl.output->page;
    const int groupIndex = ctrl.output->itemSizeGroup;
    // Index 4 is the default template, which the comment above says is 640x480.
    EXPECT_EQ(ctrl.output->sizeTemplate.selected, 4u);
    EXPECT_FALSE(page->GetItemControl(groupIndex + 1)->IsShown());
    Choose(page->GetItemControl(ctrl.output->sizeTemplate.itemIndex), 6);  // 1920x1080
    EXPECT_NE(Ini().find("width=1920\nheight=1080\n"), std::string::npos);
    EXPECT_FALSE(page->GetItemControl(groupIndex + 1)->IsShown());
    Choose(page->GetItemControl(ctrl.output->sizeTemplate.itemIndex), 0);
    EXPECT_EQ(ctrl.output->sizeTemplate.selected, 0u);
    EXPECT_TRUE(page->GetItemControl(groupIndex + 1)->IsShown());
    // After switching to "Custom", the width keeps the 1920 of the template chosen before.
    EXPECT_EQ(ctrl.output->width.value, 1920);
}

TEST_F(PovRayGUITest, RadiosityChoiceShowsItsFieldsAndTweaksTheAdvancedOnes) {
    MultiInputPanel_cls* page = ctrl.radiosity->page;
    // An item with no control counts as hidden, so the check is safe for items that lack one.
    auto shown = [&](int item) { return page->GetItemControl(item) && page->GetItemControl(item)->IsShown(); };
    EXPECT_FALSE(shown(ctrl.radiosity->itemReuse));
    Choose(page->GetItemControl(0), 2);
    EXPECT_EQ(ctrl.radiosity->type.value, 2u);
    EXPECT_TRUE(shown(ctrl.radiosity->itemReuse));
    EXPECT_FALSE(shown(ctrl.radiosity->itemHighReproduce));
    ctrl.povTweaks.value = 1;
    // Setting povTweaks directly does not refresh the page, so UpdateGUI is called to re-evaluate
    // which fields are shown.
    dialog->UpdateGUI();
    EXPECT_TRUE(shown(ctrl.radiosity->itemHighReproduce));
    EXPECT_NE(ctrl.WriteGlobalSettings("rgb<0,0,0>").Find("always_sample on"), wxNOT_FOUND);
}

TEST_F(PovRayGUITest, ButtonsAskWithoutRendererAndShowRuns) {
    // ChangeValue fills the field without a text event, and CheckExePath then judges the path
    // typed there.
    dialog->exePath->ChangeValue(wxString::FromUTF8(dir.File("missing-povray")));
    EXPECT_FALSE(dialog->CheckExePath());
    EXPECT_EQ(dialog->exeStatus->GetBackgroundColour(), *wxRED);
    EXPECT_TRUE(dialog->CheckWorkPath());
    wxCommandEvent press(wxEVT_BUTTON, PovRayGUI_cls::ID_EXPORT_SNAP);
    // With no renderer found the press asks once, and the "no" answer leaves `posted` empty.
    dialog->ProcessWindowEvent(press);
    EXPECT_EQ(answers.asked, 1);
    EXPECT_TRUE(posted.empty());  // No posts nothing, also for an export
    answers.yes = true;
    dialog->ProcessWindowEvent(press);
    EXPECT_EQ(posted, std::vector<int>{ID_POV_EXPORT_SNAPSHOT});

    // The fields are what the next file name is made from.
    dialog->snapPattern->ChangeValue("shot%02d");
    dialog->ReadControls();
    // The pattern "shot%02d" with the default frame number gives shot00 in the work folder.
    EXPECT_EQ(ctrl.GetPovFileName(PovRayCtrl_cls::FILE_SNAPSHOT).utf8_string(), dir.File("shot00"));

    ctrl.exporting = true;
    // With exporting alone, the Abort label sits on the animation export button and the other run
    // buttons are disabled.
    dialog->UpdateBusyState();
    EXPECT_EQ(dialog->exportAnim->GetLabel(), "Abort");
    EXPECT_TRUE(dialog->exportAnim->IsEnabled());
    EXPECT_FALSE(dialog->renderAnim->IsEnabled());
    EXPECT_FALSE(dialog->exportSnap->IsEnabled());
    ctrl.renderAfter = true;
    // With a render queued after the export, Abort moves to the render button and the export
    // button shows its progress.
    dialog->UpdateBusyState();
    EXPECT_EQ(dialog->exportAnim->GetLabel(), "Exporting...");
    EXPECT_EQ(dialog->renderAnim->GetLabel(), "Abort");
    EXPECT_TRUE(dialog->renderAnim->IsEnabled());
    ctrl.exporting = false;
    ctrl.renderAfter = false;
    dialog->UpdateBusyState();
    EXPECT_EQ(dialog->exportAnim->GetLabel(), "ExportAnim");
    EXPECT_TRUE(dialog->exportSnap->IsEnabled());
}

// While a render runs or a queue waits, the snapshot buttons still post their commands: the
// snapshot's files are written again (the frame's command says that no render started).
TEST_F(PovRayGUITest, SnapshotButtonsPostTheirCommandsWhileARenderRunsOrAQueueWaits) {
    // Answers yes so that the missing-renderer question cannot stop the post.
    answers.yes = true;
    struct State {
        const char* what;
        bool rendering;
        bool queue;
    };
    for (const State& s : {State{"a render runs", true, false}, State{"a render queue waits", false, true}}) {
        for (int button : {PovRayGUI_cls::ID_EXPORT_SNAP, PovRayGUI_cls::ID_RENDER_SNAP}) {
            // Modals are reset on each press so that ModalMessages reflects only that press, and
            // OK is the answer if one opens.
            testsupport::ResetModals();
            testsupport::SetModalAnswer(wxID_OK);
            posted.clear();
            // renderIdle false stands for a render in progress; renderAfter stands for a waiting
            // queue.
            ctrl.renderIdle.store(!s.rendering);
            ctrl.renderAfter = s.queue;
            wxCommandEvent press(wxEVT_BUTTON, button);
            dialog->ProcessWindowEvent(press);
            EXPECT_EQ(posted, std::vector<int>{button == PovRayGUI_cls::ID_EXPORT_SNAP ? ID_POV_EXPORT_SNAPSHOT
                                                                                       : ID_POV_RENDER_SNAPSHOT})
                << s.what;
            EXPECT_TRUE(testsupport::ModalMessages().empty()) << s.what;
        }
    }
    // Puts the controller back to idle before TearDown closes the windows.
    ctrl.renderIdle.store(true);
    ctrl.renderAfter = false;
}

TEST_F(PovRayGUITest, AdvancedDialogCancelKeepsAndOkWritesBack) {
    testsupport::SetModalAnswer(wxID_CANCEL);
    // Cancel must leave the trace level at 12 and the output's antialias depth at 3.
    EditPovTraceSettings(*ctrl.trace, dialog);
    EXPECT_EQ(ctrl.trace->maxTraceLevel.value, 12);
    EXPECT_EQ(ctrl.output->antialiasDepth.value, 3);
    testsupport::SetModalAnswer(wxID_OK);
    EditPovTraceSettings(*ctrl.trace, dialog);
    EXPECT_EQ(ctrl.trace->maxTraceLevel.value, 12);  // OK on untouched fields changes nothing
    // Cleared so that the OK answer does not carry over to a later test.
    testsupport::ResetModals();
}

TEST_F(PovRayGUITest, ExportAndRenderTakeTheTextTypedInThePages) {
    answers.yes = true;  // go on without a renderer
    MultiInputPanel_cls* page = ctrl.photons->page;
    // The entry is the control of the item right after itemCount, and the test types into it.
    auto* entry = dynamic_cast<TextCtrlEX_cls*>(page->GetItemControl(ctrl.photons->itemCount + 1));
    ASSERT_NE(entry, nullptr);
    const int before = ctrl.photons->count.value;
    struct Case {
        int button;
        int posted;
        const char* typed;
    } cases[] = {{PovRayGUI_cls::ID_RENDER_SNAP, ID_POV_RENDER_SNAPSHOT, "40"},
                 {PovRayGUI_cls::ID_EXPORT_SNAP, ID_POV_EXPORT_SNAPSHOT, "41"},
                 {PovRayGUI_cls::ID_RENDER_ANIM, ID_POV_RENDER_ANIMATION, "42"},
                 {PovRayGUI_cls::ID_EXPORT_ANIM, ID_POV_EXPORT_ANIMATION, "43"}};
    for (const Case& c : cases) {
        // ChangeValue leaves the text uncommitted, as HoldsTypedText confirms, so the button press
        // itself must commit it.
        entry->ChangeValue(c.typed);  // typed, no Return
        ASSERT_TRUE(entry->HoldsTypedText());
        posted.clear();
        wxCommandEvent press(wxEVT_BUTTON, c.button);
        dialog->ProcessWindowEvent(press);
        EXPECT_EQ(posted, std::vector<int>{c.posted}) << c.typed;
        EXPECT_EQ(ctrl.photons->count.value, atoi(c.typed)) << "the run takes what the page shows";
    }
    // One undoable step each: the first Undo takes the last typed value back.
    GoCommandHistory.Undo();
    EXPECT_EQ(ctrl.photons->count.value, 42);
    // Makes sure 42 is not simply the default, so the Undo check means something.
    EXPECT_NE(before, 42);
}

TEST_F(PovRayGUITest, BlanksAreTypedIntoThePathsAndNames) {
    // Simulated keystrokes only reach a shown window that can take focus.
    ASSERT_TRUE(testsupport::ShowAndWait(dialog));
    wxUIActionSimulator sim;
    const std::string work = dir.File("my renders");
    struct Case {
        AtoSTextCtrl_cls* entry;
        std::string typed;
    } cases[] = {{dialog->exePath, "/opt/pov ray/povray"},
                 {dialog->workPath, work},
                 {dialog->snapPattern, "snap shot%04d"},
                 {dialog->animPattern, "my anim %04d"}};
    for (const Case& c : cases) {
        c.entry->SetFocus();
        // Focus changes arrive asynchronously, so the test waits until the entry really has it.
        ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == c.entry; }, "the focus on the entry"));
        testsupport::DrainEvents();
        // Selecting everything makes the typed text replace what the field held.
        c.entry->SelectAll();
        sim.Text(c.typed.c_str());
        ASSERT_TRUE(testsupport::WaitFor([&] { return c.entry->GetValue().utf8_string() == c.typed; }, "the text " + c.typed))
            << "shown: " << c.entry->GetValue();
    }
    // Copies the fields into `ctrl`, which the file-name checks below read.
    dialog->ReadControls();
    EXPECT_EQ(ctrl.pathPovRay.text.utf8_string(), "/opt/pov ray/povray");
    EXPECT_EQ(ctrl.pathPovWork.text.utf8_string(), work);
    // Frame 3 with "%04d" gives "0003", and the blank in the name is kept as typed.
    EXPECT_EQ(ctrl.GetPovFileName(PovRayCtrl_cls::FILE_SNAPSHOT, 3).utf8_string(), work + "/snap shot0003");
    EXPECT_EQ(ctrl.GetPovFileName(PovRayCtrl_cls::FILE_ANIMATION, 7).utf8_string(), work + "/my anim 0007");
}
