// The "Save Image Sequence" dialog and its controller as the user meets them: the proposed
// pattern, numbering from the work area, templates, the number question, and the run buttons;
// and the shell's menu command and configuration lines.
#include "tests/app/gui/ShellFixture.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <vector>

#include "common/CommandIds.h"
#include "common/CommandHistory.h"
#include "common/gui/AtoiComboCtrl.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/UserPrompts.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/ScriptedPrompts.h"
#include "timeline/TimeCtrl.h"
#include "view/ImageSaver.h"
#include "view/gui/ImgSequence.h"
#include "view/gui/ImgSequenceGUI.h"
#include "view/gui/ViewServices.h"

using testsupport::ModalMessages;
using testsupport::ReadFile;
using testsupport::ResetModals;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

class SequenceDialog : public testsupport::PromptedFrameTest {
protected:
    void SetUp() override {
        PromptedFrameTest::SetUp();
        time.maxFrame.value = 100;
        time.workAreaMax.value = 100;
        time.SetWorkAreaMin(20);
        views.sequenceCaptureView = true;  // as if the main view existed
        seq = new ImgSequence_cls(frame, &time, "/work");
        seq->services = &views;
    }
    void TearDown() override {
        if (time.IsPlaying()) time.playing = false;
        delete seq;
        PromptedFrameTest::TearDown();
    }
    void Click(int id) {
        wxCommandEvent e(wxEVT_BUTTON, id);
        seq->gui->GetEventHandler()->ProcessEvent(e);
        testsupport::DrainEvents();
    }
    void SetPatternText(const wxString& text) {
        seq->files.pattern = text;
        seq->UpdateGUI(true);
    }

    TimeCtrl_cls time;
    ViewServices_cls views;  ///< whether a capture view exists
    ImgSequence_cls* seq = nullptr;
};

}  // namespace

TEST_F(SequenceDialog, OpensWithThePatternFromTheSnapshotAndNumbersFromTheWorkArea) {
    seq->OpenFromMenu(300, 200, 35.0f, "/out/snapshot.png");
    ASSERT_TRUE(seq->gui->IsShown());
    EXPECT_EQ(GpCaptureSequence, seq);
    EXPECT_EQ(seq->files.path, "/out/preview%04d.png");
    EXPECT_EQ(seq->initialNumber.value, 20);
    EXPECT_EQ(seq->previewWidth, 300);
    EXPECT_EQ(seq->outputWidth.value, 640);  // the output size is not the preview's
    // Frame 25 is step 5 and is written as number 25; "Calc. Auto" gives the same number.
    EXPECT_EQ(seq->FileNameFor(time.GetStepIndex(25, 0), 0), "/out/preview0025.png");
    seq->initialNumber.value = 0;
    Click(ID_IMGSEQ_CALC_AUTO);
    EXPECT_EQ(seq->initialNumber.value, 20);

    // Closing hides the dialog; a second open proposes a plain snapshot name unchanged.
    Click(wxID_CANCEL);
    EXPECT_FALSE(seq->gui->IsShown());
    seq->OpenFromMenu(300, 200, 35.0f, "/out/shot.png");
    EXPECT_EQ(seq->files.path, "/out/shot.png");
    auto* text = dynamic_cast<wxTextEntry*>(seq->gui->panel->GetItemControl(12));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetValue(), "/out/shot.png");
}

TEST_F(SequenceDialog, OpeningAgainWhileOpenShowsTheNewProposalAndRenderTakesIt) {
    seq->OpenFromMenu(300, 200, 35.0f, "/out/snapshot.png");
    auto* text = dynamic_cast<wxTextEntry*>(seq->gui->panel->GetItemControl(12));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetValue(), "/out/preview%04d.png");
    // With the dialog still open the user saves another snapshot and chooses the menu again.
    time.SetWorkAreaMin(30);
    seq->OpenFromMenu(300, 200, 35.0f, "/other/snapshot.jpg");
    EXPECT_EQ(text->GetValue(), "/other/preview%04d.jpg");
    auto* number = dynamic_cast<wxTextEntry*>(seq->gui->panel->GetItemControl(9));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetValue(), "30");
    Click(ID_IMGSEQ_RENDER_SNAP);
    EXPECT_EQ(seq->files.path, "/other/preview%04d.jpg");
    EXPECT_EQ(seq->FileNameFor(0, 0), "/other/preview0030.jpg");
}

TEST_F(SequenceDialog, TemplatesSetTheOutputSizeAndLockTheSizeControls) {
    seq->OpenFromMenu(300, 200, 35.0f, "None");
    ImgSequenceGUI_cls* gui = seq->gui;
    auto* combo = dynamic_cast<AtoiComboCtrl_cls*>(gui->panel->GetItemControl(gui->itemIndex));
    ASSERT_NE(combo, nullptr);
    auto choose = [&](int index) {
        testsupport::ChooseInCombo(combo, index);
        testsupport::DrainEvents();
    };
    choose(6);
    EXPECT_EQ(gui->selected, 6u);
    EXPECT_EQ(seq->outputWidth.value, 1920);
    EXPECT_EQ(seq->outputHeight.value, 1080);
    EXPECT_FALSE(gui->panel->GetItemControl(gui->outputWidthItem)->IsEnabled());
    EXPECT_FALSE(gui->panel->GetItemControl(gui->outputHeightItem)->IsEnabled());
    choose(0);
    EXPECT_EQ(seq->outputWidth.value, 1920);  // "Custom" keeps the size
    EXPECT_TRUE(gui->panel->GetItemControl(gui->outputWidthItem)->IsEnabled());
    EXPECT_TRUE(gui->panel->GetItemControl(gui->outputHeightItem)->IsEnabled());
}

TEST_F(SequenceDialog, RenderAnimAsksForANumberAndTogglesToAbort) {
    // the snapshot's name, which holds no number, is proposed as it stands (in a folder
    // that exists: a run into a missing one is refused before it asks anything)
    TempDir dir;
    const wxString out = wxString::FromUTF8(dir.Path());
    seq->OpenFromMenu(300, 200, 35.0f, out + "/shot.png");
    Click(ID_IMGSEQ_RENDER_ANIM);  // answered No: nothing starts
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0], "Sequence Format error|Not Sequence. Append 4-digit tag ?");
    EXPECT_FALSE(seq->running);
    EXPECT_FALSE(Posted(ID_IMGSEQ_PRECHECK));

    prompts.yes = true;
    Click(ID_IMGSEQ_RENDER_ANIM);
    EXPECT_EQ(seq->files.pattern, out + "/shot%04d.png");
    EXPECT_TRUE(seq->running);
    EXPECT_TRUE(Posted(ID_IMGSEQ_PRECHECK));
    wxButton* anim = dynamic_cast<wxButton*>(seq->gui->FindWindow(ID_IMGSEQ_RENDER_ANIM));
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetLabel(), "Abort Anim");

    // "Render Snap" while a run is under way does nothing.
    posted.clear();
    Click(ID_IMGSEQ_RENDER_SNAP);
    EXPECT_FALSE(seq->snapOnly);
    EXPECT_FALSE(Posted(ID_IMGSEQ_PRECHECK));

    // "Abort Anim" ends the run.
    Click(ID_IMGSEQ_RENDER_ANIM);
    EXPECT_TRUE(Posted(ID_END_CAPTURE));
    EXPECT_FALSE(seq->running);
    EXPECT_EQ(anim->GetLabel(), "Render Anim");
}

TEST_F(SequenceDialog, TypedPatternIsTakenAndSnapWritesEvenAnUnnumberedName) {
    seq->OpenFromMenu(300, 200, 35.0f, "None");
    auto* text = dynamic_cast<wxTextEntry*>(seq->gui->panel->GetItemControl(12));
    ASSERT_NE(text, nullptr);
    TempDir dir;
    const wxString typed = wxString::FromUTF8(dir.File("single.png"));
    text->ChangeValue(typed);
    Click(ID_IMGSEQ_RENDER_SNAP);
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(seq->files.path, typed);
    EXPECT_TRUE(seq->running);
    EXPECT_TRUE(seq->snapOnly);
    EXPECT_TRUE(Posted(ID_IMGSEQ_PRECHECK));
    seq->EndRun();
    EXPECT_FALSE(seq->running);
    EXPECT_FALSE(seq->snapOnly);
}

TEST_F(SequenceDialog, BlanksAreTypedIntoTheFileName) {
    seq->OpenFromMenu(300, 200, 35.0f, "None");
    ASSERT_TRUE(testsupport::ShowAndWait(seq->gui));
    auto* text = dynamic_cast<wxTextCtrl*>(seq->gui->panel->GetItemControl(12));
    ASSERT_NE(text, nullptr);
    TempDir dir;
    const std::string typed = dir.File("summer 1/frame %04d.png");
    text->SetFocus();
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == text; }, "the focus on the file name"));
    testsupport::DrainEvents();
    text->SelectAll();
    wxUIActionSimulator sim;
    sim.Text(typed.c_str());
    ASSERT_TRUE(testsupport::WaitFor([&] { return text->GetValue().utf8_string() == typed; }, "the typed name"))
        << "shown: " << text->GetValue();
    Click(ID_IMGSEQ_RENDER_SNAP);
    EXPECT_EQ(seq->files.path.utf8_string(), typed);
    seq->EndRun();
}

TEST_F(SequenceDialog, ReferenceTakesTheChosenFileUndoably) {
    seq->OpenFromMenu(300, 200, 35.0f, "None");
    const wxString before = seq->files.pattern;
    prompts.fileAnswer = wxID_OK;
    prompts.filePath = "/picked/frame0010.png";
    Click(ID_IMGSEQ_REFERENCE);
    // The chosen member's number starts the sequence; the initial number adds to it.
    EXPECT_EQ(seq->files.pattern, "/picked/frame%04d.png");
    EXPECT_EQ(seq->FileNameFor(0, 0), "/picked/frame0030.png");
    GoCommandHistory.Undo();
    EXPECT_EQ(seq->files.pattern, before);
}

TEST_F(SequenceDialog, StartOfARunOffersStepOneAndPlaysFromTheWorkAreaStart) {
    time.SetAnimStep(3);
    time.SetFrame(50, 0);
    prompts.yes = true;
    seq->StartRun(frame);  // no run was asked for: nothing happens
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_FALSE(time.IsPlaying());
    seq->running = true;
    seq->StartRun(frame);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0],
              "Save Image Sequence|Playing mode is Skipping: 3\nChange Skipping to 1 ?");
    EXPECT_EQ(time.AnimStep(), 1);
    EXPECT_EQ(GpCaptureSequence, seq);
    EXPECT_EQ(seq->lastIndex, 0);
    EXPECT_TRUE(time.IsPlaying());
    EXPECT_LE(time.Frame(), 21);  // from the start of the work area
    EXPECT_GE(time.Frame(), 20);
}

TEST_F(SequenceDialog, WithoutAViewThatWritesFramesRenderSaysWhyAndRunsNothing) {
    views.sequenceCaptureView = false;
    EXPECT_EQ(seq->gui, nullptr) << "made before it was shown";
    seq->Show(frame);  // made now, it shows what it finds
    ASSERT_NE(seq->gui, nullptr);
    wxWindow* anim = seq->gui->FindWindow(ID_IMGSEQ_RENDER_ANIM);
    wxWindow* snap = seq->gui->FindWindow(ID_IMGSEQ_RENDER_SNAP);
    ASSERT_TRUE(anim && snap);
    EXPECT_FALSE(anim->IsEnabled());
    EXPECT_FALSE(snap->IsEnabled());
    EXPECT_FALSE(anim->GetToolTipText().empty());
    // a click that still arrives (keyboard, another road) explains and starts nothing
    ResetModals();
    for (int id : {ID_IMGSEQ_RENDER_ANIM, ID_IMGSEQ_RENDER_SNAP}) Click(id);
    EXPECT_EQ(ModalMessages().size(), 2u);
    EXPECT_FALSE(seq->running);
    EXPECT_FALSE(Posted(ID_IMGSEQ_PRECHECK));
    EXPECT_FALSE(time.IsPlaying());
    // once a view can write the frames the buttons work
    views.sequenceCaptureView = true;
    seq->UpdateGUI(true);
    EXPECT_TRUE(anim->IsEnabled());
    EXPECT_TRUE(anim->GetToolTipText().empty());
}

TEST(ImageSequenceShell, MenuCommandAndConfigurationLines) {
    TempDir dir;
    const std::string cfg = dir.File("Pelthorn3Configure.txt");
    WriteFile(cfg, "LastOpenedFileIMG=/out/snapshot.jpg\r\nImageJpegQuality=80\r\nImageMultiThrad=0\r\n");
    {
        shelltest::Shell shell(cfg);
        EXPECT_EQ(GoImageSaver.jpegQuality.value, 80);
        EXPECT_EQ(GoImageSaver.multiThread.value, 0u);
        ImgSequence_cls* seq = shell.core->GetImgSequence();
        ASSERT_NE(seq, nullptr);
        shell.Post(ID_SAVE_IMAGE_SEQUENCE);
        EXPECT_TRUE(seq->gui && seq->gui->IsShown());
        EXPECT_EQ(seq->files.path, "/out/preview%04d.jpg");

        ASSERT_TRUE(shell.core->WriteConfigFile());
        const std::string text = ReadFile(cfg);
        EXPECT_NE(text.find("\r\nImageJpegQuality=80\r\nImageMultiThrad=0\r\n"), std::string::npos) << text;
    }
    GoImageSaver.jpegQuality.value = 95;
    GoImageSaver.multiThread.value = 1;
}
