// The "Exposure" page: "Default" restores the neutral values in one undo step, and the
// panel is usable only while the exposure program is.
#include "tests/support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "common/CommandHistory.h"
#include "common/gui/MultiInputPanel.h"
#include "tests/view/gui/PageTestFrame.h"
#include "view/ExposureSettings.h"
#include "view/gui/ExposurePage.h"
#include "view/gui/ExposureSettingsGL.h"

using testsupport::Pump;
using testsupport::PumpUntil;

namespace {

using ExposurePageTest = PageTestFrame<ExposureSettings_cls>;

}  // namespace

// Sets all five values away from neutral, then fires the Default button and expects three things:
// neutral values, no grouping block left open, and a single Undo that brings back every value.
TEST_F(ExposurePageTest, DefaultButtonRestoresAllInOneUndoStep) {
    settings.level.values[0] = 0.3;
    settings.level.values[1] = 1.6;
    settings.gamma.value = 2.5f;
    settings.hueOffset.value = 45;
    settings.saturation.value = -70;
    ASSERT_FALSE(settings.IsNeutral());
    // GetItemControl returns the widget behind defaultItem. The dynamic_cast yields null if that
    // widget is not a wxButton, and the ASSERT then stops the test.
    auto* button = dynamic_cast<wxButton*>(settings.page->panel->GetItemControl(settings.page->defaultItem));
    ASSERT_NE(button, nullptr);
    // A wxEVT_BUTTON event carrying the button's id and object, sent through the button's own
    // handler, runs the bound handler at once, with no event pump.
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(settings.IsNeutral());
    // Depth 0 means the handler closed every command block it opened.
    EXPECT_EQ(GoCommandHistory.BlockDepth(), 0);
    GoCommandHistory.Undo();
    EXPECT_EQ(settings.level.values[0], 0.3);
    EXPECT_EQ(settings.level.values[1], 1.6);
    EXPECT_EQ(settings.gamma.value, 2.5f);
    EXPECT_EQ(settings.hueOffset.value, 45);
    EXPECT_EQ(settings.saturation.value, -70);
    // After one Undo nothing is left to undo, so that single step held the five changes and
    // nothing more.
    EXPECT_FALSE(GoCommandHistory.CanUndo()) << "one step holds all five";
    GoCommandHistory.Redo();
    EXPECT_TRUE(settings.IsNeutral());
}

TEST_F(ExposurePageTest, PanelFollowsTheShaderAvailability) {
    // A new page starts disabled; only EnableByShader or the shader set-up switches it on.
    EXPECT_FALSE(settings.page->panel->IsEnabled()) << "disabled until the views set GL up";
    settings.page->EnableByShader(true);
    EXPECT_TRUE(settings.page->panel->IsEnabled());
    // Without OpenGL 2 (no context is needed to learn that) the page goes off again.
    InitExposureShader(settings, false);
    // Init with false turns the panel off again, although EnableByShader(true) had turned it on.
    EXPECT_FALSE(settings.page->panel->IsEnabled());
}

TEST_F(ExposurePageTest, SlidersCoverTheirRanges) {
    MultiInputPanel_cls* p = settings.page->panel;
    // The level item's own range is checked, with no offset.
    const auto& level = p->GetItem(settings.page->levelItem);
    EXPECT_EQ(level.minimum, 0);
    EXPECT_EQ(level.maximum, 200);
    // Each value-with-slider group: header, entry, slider.
    const auto& gamma = p->GetItem(settings.page->gammaItem + 2);
    // Slider ranges are integers; gamma's is checked here as 10 to 300.
    EXPECT_EQ(gamma.minimum, 10);
    EXPECT_EQ(gamma.maximum, 300);
    const auto& hue = p->GetItem(settings.page->hueItem + 2);
    EXPECT_EQ(hue.minimum, -180);
    EXPECT_EQ(hue.maximum, 180);
    const auto& sat = p->GetItem(settings.page->saturationItem + 2);
    EXPECT_EQ(sat.minimum, -100);
    EXPECT_EQ(sat.maximum, 100);
}
