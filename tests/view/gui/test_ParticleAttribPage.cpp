// The "Attrib" page: the controls shown follow the draw, radius and alpha types; choices
// commit undoably.
#include "tests/support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/CommandHistory.h"
#include "common/gui/MultiInputPanel.h"
#include "tests/view/gui/PageTestFrame.h"
#include "view/ParticleAttrib.h"
#include "filters/gui/ColorCurveBtn.h"
#include "view/gui/ParticleAttribPanel.h"

namespace {

class AttribPageTest : public ShownPageFixture {
protected:
    AttribPageTest() { frameSize = wxSize(420, 500); }
    void BuildPage(wxFrame* parent, wxSizer* sizer) override {
        CreatePanelBinding(attrib, parent);
        attrib.panel->CreateControls(sizer);
    }
    bool Shown(int item) { return page()->panel->GetItemControl(item)->IsShown(); }
    bool Enabled(int item) { return page()->panel->GetItemControl(item)->IsEnabled(); }
    ParticleAttribPanel_cls* page() { return attrib.panel; }
    void Select(int item, int index) {
        auto* combo = dynamic_cast<wxComboBox*>(page()->panel->GetItemControl(item));
        ASSERT_NE(combo, nullptr);
        testsupport::ChooseInCombo(combo, index);
        testsupport::DrainEvents();
    }

    ParticleAttrib_cls attrib{nullptr, 0, 1};
};

}  // namespace

TEST_F(AttribPageTest, DrawTypeChoosesBetweenPointSizeAndRadiusControls) {
    // Point: the point size shows, the radius factors hide and the radius rule is off.
    EXPECT_TRUE(Shown(page()->pointSizeItem + 1));
    EXPECT_FALSE(Shown(page()->radiusFactorItem));
    EXPECT_FALSE(Shown(page()->radiusFactorConstItem));
    EXPECT_FALSE(Enabled(page()->radiusItem));
    EXPECT_TRUE(Shown(page()->alphaFactorItem + 1));
    EXPECT_FALSE(Shown(page()->baseMaxItem + 1));

    Select(1, 2);  // DrawType: Sphere
    EXPECT_EQ(attrib.drawType.value, 2u);
    EXPECT_FALSE(Shown(page()->pointSizeItem + 1));
    EXPECT_TRUE(Shown(page()->radiusFactorItem));
    EXPECT_FALSE(Shown(page()->radiusFactorConstItem));
    EXPECT_TRUE(Enabled(page()->radiusItem));

    Select(page()->radiusItem, 1);  // constant radius: its own factor
    EXPECT_FALSE(Shown(page()->radiusFactorItem));
    EXPECT_TRUE(Shown(page()->radiusFactorConstItem));

    // A second sync with nothing changed leaves the page alone.
    page()->panel->ShowItem(page()->radiusFactorItem, true);
    page()->Sync();
    EXPECT_TRUE(Shown(page()->radiusFactorItem));

    // The choice was one undoable step.
    GoCommandHistory.Undo();
    EXPECT_EQ(attrib.radiusType.value, 0u);
}

TEST_F(AttribPageTest, AlphaRuleSwapsFactorForBaseAndMax) {
    const int alphaCombo = page()->alphaFactorItem - 1;
    Select(alphaCombo, 1);
    EXPECT_EQ(attrib.alphaType.value, 1u);
    EXPECT_FALSE(Shown(page()->alphaFactorItem + 1));
    EXPECT_TRUE(Shown(page()->baseMaxItem + 1));
    EXPECT_TRUE(Shown(page()->baseMaxItem + 2));
}

TEST_F(AttribPageTest, ColourButtonsFollowTheDrawType) {
    // Points and billboards are coloured by "Col"; spheres by their material.
    ASSERT_NE(page()->colorButton, nullptr);
    EXPECT_EQ(page()->colorButton->Record(), attrib.col.get());
    EXPECT_EQ(page()->ambientButton->Record(), attrib.ambient.get());
    EXPECT_EQ(page()->diffuseButton->Record(), attrib.diffuse.get());
    EXPECT_EQ(page()->specularButton->Record(), attrib.specular.get());
    EXPECT_TRUE(page()->colorButton->IsShown());
    EXPECT_FALSE(page()->ambientButton->IsShown());
    Select(1, 1);  // Billboard: still "Color"
    EXPECT_TRUE(page()->colorButton->IsShown());
    Select(1, 2);  // Sphere
    EXPECT_FALSE(page()->colorButton->IsShown());
    EXPECT_TRUE(page()->ambientButton->IsShown());
    EXPECT_TRUE(page()->specularButton->IsShown());
    EXPECT_GE(page()->specularButton->GetSize().y, 20) << "a 20-pixel swatch";
}

// Point Size 20: 45 typed, a click on Alpha Factor, a click back on Point Size, Tab: the size
// becomes 45 in one undo step and the slider beside it follows.
TEST_F(AttribPageTest, PointSizeTypedLeftAndTabbedOnTakesTheTypedSize) {
    attrib.pointSize.value = 20;
    page()->panel->UpdateWidgets(MI_ALL_ITEMS);
    auto* entry = dynamic_cast<wxTextCtrl*>(page()->panel->GetItemControl(page()->pointSizeItem + 1));
    auto* slider = dynamic_cast<wxSlider*>(page()->panel->GetItemControl(page()->pointSizeItem + 2));
    wxWindow* alpha = page()->panel->GetItemControl(page()->alphaFactorItem + 1);
    ASSERT_TRUE(entry && slider && alpha);
    frame->Raise();
    ASSERT_TRUE(testsupport::WaitFor([&] { return frame->IsActive(); }, "the window to become active"));
    wxUIActionSimulator sim;
    auto click = [&](wxWindow* w) { ASSERT_TRUE(testsupport::ClickForFocus(sim, w)); };
    click(alpha);
    click(entry);
    sim.Text("45");
    ASSERT_TRUE(testsupport::WaitFor([&] { return entry->GetValue() == "45"; }, "the typed size"))
        << "the entry shows " << entry->GetValue();
    click(alpha);
    click(entry);
    sim.Char(WXK_TAB);
    EXPECT_TRUE(testsupport::WaitFor([&] { return attrib.pointSize.value == 45; }, "the Tab to set the size"))
        << "the entry shows " << entry->GetValue() << ", the size is " << attrib.pointSize.value;
    EXPECT_EQ(slider->GetValue(), 45);
    EXPECT_EQ(entry->GetValue(), "45");
    EXPECT_EQ(GoCommandHistory.Cursor(), 1u);
}
