// The "Stereogram Configure" dialog as the user meets it: the items each camera setting and
// type show, the refused "LINE BY LINE" written "Combined", an infinite focus for parallel
// eyes, an edited eye distance keyed at the current time, and "Set to Defalt".
#include "tests/support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/gui/AtoiComboCtrl.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/UserPrompts.h"
#include "tests/support/ScriptedPrompts.h"
#include "timeline/ParamGroup.h"
#include "view/StereoGram.h"
#include "view/gui/StereoGramGUI.h"

namespace {

class StereoDialog : public testsupport::PromptedFrameTest {
protected:
    void SetUp() override {
        PromptedFrameTest::SetUp();
        prompts.yes = true;
        control = new StereoGramControl_cls(frame, &stereo);
        control->Show(frame);
        // On screen as the user meets it: under a window manager the map comes later, and
        // a map that comes after the dialog was closed shows it again.
        ASSERT_TRUE(testsupport::WaitOnScreen(Gui()));
        testsupport::DrainEvents();
    }
    void TearDown() override {
        delete control;
        PromptedFrameTest::TearDown();
    }
    StereoGramGUI_cls* Gui() { return control->gui; }
    bool Shown(int item) { return Gui()->panel->GetItemControl(item)->IsShown(); }
    /// Picks choice `index` of the combo of item `item` as the user would.
    void Choose(int item, int index) {
        auto* combo = dynamic_cast<AtoiComboCtrl_cls*>(Gui()->panel->GetItemControl(item));
        ASSERT_NE(combo, nullptr);
        testsupport::ChooseInCombo(combo, index);
        testsupport::DrainEvents();
    }

    StereoGram_cls stereo;
    StereoGramControl_cls* control = nullptr;
};

TEST_F(StereoDialog, ItemsFollowTheCameraSettingAndType) {
    ASSERT_TRUE(Gui()->IsShown());
    EXPECT_EQ(Gui()->GetTitle(), "Stereogram Configure");
    // Monogram: nothing but the camera setting.
    for (int item : {Gui()->typeItem, Gui()->fileItem, Gui()->toeInItem, Gui()->parallaxItem, Gui()->focusItem})
        EXPECT_FALSE(Shown(item)) << item;
    Choose(0, STEREO_OFF_AXIS);
    EXPECT_EQ(stereo.cameraSetting.value, unsigned(STEREO_OFF_AXIS));
    EXPECT_TRUE(Shown(Gui()->typeItem));
    EXPECT_FALSE(Shown(Gui()->parallaxItem)) << "no parallax without a type";
    EXPECT_TRUE(stereo.eyeParam->active) << "the Distance of Eye track shows while stereo is on";
    EXPECT_TRUE(Posted(ID_REDRAW_VIEWS));

    Choose(Gui()->typeItem, STEREO_RED_CYAN);
    EXPECT_TRUE(Shown(Gui()->parallaxItem));
    EXPECT_TRUE(Shown(Gui()->fileItem));
    EXPECT_FALSE(Shown(Gui()->toeInItem)) << "off-axis eyes are not turned";
    EXPECT_FALSE(Shown(Gui()->focusItem));
    Choose(Gui()->typeItem, STEREO_LEFT);
    EXPECT_FALSE(Shown(Gui()->fileItem)) << "one eye makes one file";

    Choose(0, STEREO_TOE_IN);
    EXPECT_TRUE(Shown(Gui()->toeInItem));
    EXPECT_TRUE(Shown(Gui()->focusItem));
    EXPECT_TRUE(Gui()->focusText.StartsWith("5.7")) << Gui()->focusText;

    // One undo step per choice: the history brings the setting back.
    GoCommandHistory.Undo();
    EXPECT_EQ(stereo.cameraSetting.value, unsigned(STEREO_OFF_AXIS));
}

TEST_F(StereoDialog, LineByLineCombinedIsRefusedAndThePreviousChoiceRestored) {
    Choose(0, STEREO_OFF_AXIS);
    Choose(Gui()->typeItem, STEREO_RED_CYAN);
    Choose(Gui()->fileItem, 0);  // Combined
    ASSERT_EQ(stereo.fileOutput.value, 0u);
    testsupport::ResetModals();
    Choose(Gui()->typeItem, STEREO_LINE_BY_LINE);
    ASSERT_EQ(testsupport::ModalMessages().size(), 1u);
    EXPECT_EQ(testsupport::ModalMessages()[0], "Saving LINE BY LINE images are not supported.");
    EXPECT_EQ(testsupport::ModalTitles()[0], "Warning");
    EXPECT_EQ(stereo.outputType.value, unsigned(STEREO_RED_CYAN));
    auto* combo = dynamic_cast<AtoiComboCtrl_cls*>(Gui()->panel->GetItemControl(Gui()->typeItem));
    EXPECT_EQ(combo->GetIndex(), int(STEREO_RED_CYAN)) << "the combo shows the restored type";

    // The other way round: "Combined" while "LINE BY LINE" is chosen.
    Choose(Gui()->fileItem, 1);
    Choose(Gui()->typeItem, STEREO_LINE_BY_LINE);
    ASSERT_EQ(stereo.outputType.value, unsigned(STEREO_LINE_BY_LINE));
    testsupport::ResetModals();
    Choose(Gui()->fileItem, 0);
    EXPECT_EQ(testsupport::ModalMessages().size(), 1u);
    EXPECT_EQ(stereo.fileOutput.value, 1u);
    // Choosing what is already chosen changes nothing and undoes nothing.
    testsupport::ResetModals();
    Choose(Gui()->typeItem, STEREO_LINE_BY_LINE);
    EXPECT_TRUE(testsupport::ModalMessages().empty());
    EXPECT_EQ(stereo.outputType.value, unsigned(STEREO_LINE_BY_LINE));
}

TEST_F(StereoDialog, ParallelToeInShowsAnInfiniteFocusAndEditedDistanceIsKeyed) {
    stereo.cameraSetting.value = STEREO_TOE_IN;
    stereo.outputType.value = STEREO_RED_CYAN;
    stereo.toeInAngle.value = 0;
    control->UpdateGUI(true);
    EXPECT_EQ(Gui()->focusText, "infinite");
    EXPECT_TRUE(std::isinf(stereo.focusDistance));

    // A new eye distance typed and committed becomes a key at the current time.
    const double saved = GdCurrentTime;
    GdCurrentTime = 0.5;
    stereo.eyeParam->Component(0).cachedValue = 0.3;
    Gui()->OnCommitted();
    EXPECT_NEAR(stereo.EyeDistance(0.5), 0.3, 1e-9);
    EXPECT_NEAR(stereo.EyeDistance(0.0), 0.1, 1e-9) << "the key at time 0 stays";
    GdCurrentTime = saved;
}

TEST_F(StereoDialog, TypedToeInAngleIsKeptWithinZeroToFortyFiveDegrees) {
    // The project reader keeps the angle within 0..45 degrees; what the user types is kept
    // there too, so the views, the focus shown and the saved project agree.
    stereo.cameraSetting.value = STEREO_TOE_IN;
    stereo.outputType.value = STEREO_RED_CYAN;
    control->UpdateGUI(true);
    auto* entry = dynamic_cast<wxTextCtrl*>(Gui()->panel->GetItemControl(Gui()->toeInItem));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->IsShownOnScreen());
    struct Case {
        const char* typed;
        double kept;
        const char* shown;
    };
    const Case cases[] = {{"100", 45, "45"}, {"-20", 0, "0"}, {"1e30", 45, "45"}, {"30", 30, "30"}};
    wxUIActionSimulator sim;
    // No angle holds "nan": the field refuses it, says so once and shows the angle again.
    {
        stereo.toeInAngle.value = 2;
        control->UpdateGUI(true);
        Gui()->Raise();
        entry->SetFocus();
        ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == entry; }, "the focus"));
        entry->SelectAll();
        sim.Text("nan");
        ASSERT_TRUE(testsupport::WaitFor([&] { return entry->GetValue() == "nan"; }, "the typed angle"));
        const uint32_t before = GoCommandHistory.Cursor();
        testsupport::ResetModals();
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(testsupport::WaitFor([&] { return !testsupport::ModalMessages().empty(); }, "the message"));
        testsupport::DrainEvents();
        EXPECT_EQ(testsupport::ModalMessages().size(), 1u);
        EXPECT_DOUBLE_EQ(stereo.toeInAngle.value, 2);
        EXPECT_EQ(entry->GetValue().ToStdString(), "2");
        EXPECT_EQ(GoCommandHistory.Cursor(), before);
        testsupport::ResetModals();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        stereo.toeInAngle.value = 2;
        control->UpdateGUI(true);
        Gui()->Raise();
        entry->SetFocus();
        ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == entry; }, "the focus"));
        entry->SelectAll();
        sim.Text(c.typed);
        ASSERT_TRUE(testsupport::WaitFor([&] { return entry->GetValue() == c.typed; }, "the typed angle"));
        const uint32_t before = GoCommandHistory.Cursor();
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(testsupport::WaitFor([&] { return GoCommandHistory.Cursor() != before; }, "the committed angle"));
        testsupport::DrainEvents();
        EXPECT_DOUBLE_EQ(stereo.toeInAngle.value, c.kept);
        EXPECT_EQ(entry->GetValue().ToStdString(), c.shown);
        EXPECT_NE(stereo.WriteConfig().find("StereoGramToeInAngle=" + std::string(c.shown) + "\r\n"), std::string::npos)
            << stereo.WriteConfig();
        EXPECT_TRUE(stereo.focusDistance > 0) << Gui()->focusText << ": the eyes' axes meet in front of them";
        GoCommandHistory.Undo();
        EXPECT_DOUBLE_EQ(stereo.toeInAngle.value, 2) << "one undo step gives the angle back";
    }
}

TEST_F(StereoDialog, SetToDefaultAsksAndResetsTheSettingsButNotTheEyeDistance) {
    stereo.cameraSetting.value = STEREO_TOE_IN;
    stereo.outputType.value = STEREO_SIDE_BY_SIDE;
    stereo.toeInAngle.value = 3;
    stereo.eyeParam->Component(0).keys[0].value = 0.7;
    wxCommandEvent e(wxEVT_BUTTON, ID_STEREO_SET_DEFAULT);
    Gui()->GetEventHandler()->ProcessEvent(e);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0], "Query|Set to default ?");
    EXPECT_EQ(stereo.cameraSetting.value, 0u);
    EXPECT_EQ(stereo.outputType.value, 0u);
    EXPECT_DOUBLE_EQ(stereo.toeInAngle.value, 0.5);
    EXPECT_NEAR(stereo.EyeDistance(0), 0.7, 1e-12);
    EXPECT_FALSE(Shown(Gui()->typeItem));

    wxCommandEvent close(wxEVT_BUTTON, ID_STEREO_CLOSE);
    Gui()->GetEventHandler()->ProcessEvent(close);
    testsupport::DrainEvents();
    EXPECT_FALSE(Gui()->IsShown()) << "Close hides the dialog";
    ASSERT_NE(control->gui, nullptr) << "and keeps it";
}

}  // namespace
