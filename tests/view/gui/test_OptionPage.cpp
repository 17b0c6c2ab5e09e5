// The "Option" page: the shadow quality group follows "Shadow=", edits are undoable and
// the down-sizing controls keep 1 to 1000.
#include "tests/support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/uiaction.h>

#include "common/CommandHistory.h"
#include "common/gui/MultiInputPanel.h"
#include "tests/view/gui/PageTestFrame.h"
#include "view/DrawOptions.h"
#include "view/gui/OptionPage.h"

using testsupport::Pump;
using testsupport::PumpUntil;

namespace {

// Fixture over the page-test frame for draw options; each test drives the page's panel controls
// through `options.page` as a user would.
class OptionPageTest : public PageTestFrame<DrawOptions_cls> {
protected:
    // Fails the test unless the panel control of `item` is a combo box, then picks entry `index`
    // through the support helper.
    void Select(int item, int index) {
        auto* combo = dynamic_cast<wxComboBox*>(options.page->panel->GetItemControl(item));
        ASSERT_NE(combo, nullptr);
        testsupport::ChooseInCombo(combo, index);
    }
    // True only when both controls after the shadow group item, g+1 and g+2, are enabled.
    bool QualityEnabled() {
        const int g = options.page->shadowGroupItem;
        return options.page->panel->GetItemControl(g + 1)->IsEnabled() &&
               options.page->panel->GetItemControl(g + 2)->IsEnabled();
    }

    // Alias to the frame's `settings`, so the tests read as acting on the draw options.
    DrawOptions_cls& options = settings;
};

}  // namespace

TEST_F(OptionPageTest, ShadowChoiceEnablesTheQualityGroup) {
    EXPECT_FALSE(QualityEnabled()) << "no shadow at start";
    Select(options.page->shadowItem, 1);
    EXPECT_EQ(options.Shadow(), 1u);
    EXPECT_TRUE(QualityEnabled());
    Select(options.page->shadowItem, 0);
    EXPECT_FALSE(QualityEnabled());
    Select(options.page->shadowItem, 2);
    EXPECT_TRUE(QualityEnabled());
    // Undo goes back through the history; the refresh command sets the enabling again.
    EXPECT_EQ(GoCommandHistory.Cursor(), 3u);
    // One undo takes Shadow back from 2 to the 0 chosen before it.
    GoCommandHistory.Undo();
    EXPECT_EQ(options.Shadow(), 0u);
    // The undo changes only the value, so the enabling is derived again and the page refreshed
    // before the quality group is checked against Shadow 0.
    options.page->EnableShadowControls();
    options.page->RefreshAll();
    EXPECT_FALSE(QualityEnabled());
}

// Two combo edits make two commands; undoing both restores sort order 0 and classify 1.
TEST_F(OptionPageTest, ComboEditsAreUndoableAndRaiseTheirUpdates) {
    Select(options.page->sortItem, 2);
    EXPECT_EQ(options.SortOrder(), 2u);
    Select(options.page->classifyItem, 0);
    EXPECT_EQ(options.Classify(), 0u);
    // The sort item asks for both the views and the draw pages to update.
    EXPECT_EQ(options.page->panel->GetItem(options.page->sortItem).updateFlags,
              UPD_VIEWS | UPD_DRAW_PAGES);
    GoCommandHistory.Undo();
    GoCommandHistory.Undo();
    EXPECT_EQ(options.SortOrder(), 0u);
    EXPECT_EQ(options.Classify(), 1u);
}

TEST_F(OptionPageTest, DownSizingControlsSpanOneToAThousand) {
    auto* spin = dynamic_cast<wxSpinCtrl*>(options.page->panel->GetItemControl(options.page->downSizeSpinItem));
    auto* slider = dynamic_cast<wxSlider*>(options.page->panel->GetItemControl(options.page->downSizeSliderItem));
    ASSERT_TRUE(spin && slider);
    EXPECT_EQ(spin->GetMin(), 1);
    EXPECT_EQ(spin->GetMax(), 1000);
    EXPECT_EQ(slider->GetMin(), 1);
    EXPECT_EQ(slider->GetMax(), 1000);
    // A value entered in the spin control moves the slider bound to the same variable.
    spin->SetValue(250);
    // Setting the spin value alone leaves the option unchanged; committing the spin item writes
    // 250 into DownSizing and refreshes the slider bound to the same variable.
    options.page->panel->CommitItems(options.page->downSizeSpinItem, true);
    EXPECT_EQ(options.DownSizing(), 250);
    EXPECT_EQ(slider->GetValue(), 250);
}

TEST_F(OptionPageTest, ANumberTypedInTheDownsizeSpinOutlivesAZsortChoiceAndEscapeTakesItBack) {
    auto* spin = dynamic_cast<wxSpinCtrl*>(options.page->panel->GetItemControl(options.page->downSizeSpinItem));
    ASSERT_NE(spin, nullptr);
    // The held value must differ from 3 so the later checks can tell a committed typed 3 from the
    // old value.
    const int held = options.DownSizing();
    ASSERT_NE(held, 3);
    wxUIActionSimulator sim;
    spin->SetFocus();
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == spin; }, "the spin control to take the focus"));
    testsupport::DrainEvents();
    // Selects all the text so the typed 3 replaces it instead of being appended.
    spin->SetSelection(-1, -1);
    sim.Text("3");
    ASSERT_TRUE(testsupport::WaitFor([&] { return spin->GetTextValue() == "3"; }, "the typed 3"));

    // A Zsort choice commits and the page refreshes, as its update asks: the 3 stays.
    Select(options.page->sortItem, 1);
    options.page->RefreshAll();
    EXPECT_EQ(options.SortOrder(), 1u);
    EXPECT_EQ(spin->GetTextValue().ToStdString(), "3");
    // The typed text is still uncommitted: the control shows 3 while DownSizing keeps its held
    // value.
    EXPECT_EQ(options.DownSizing(), held) << "not committed";

    spin->SetFocus();
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == spin; }, "the spin control to take the focus"));
    // Escape in the focused spin control drops the typed text, and the control again shows the
    // held value.
    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(testsupport::WaitFor([&] { return spin->GetTextValue() == wxString::Format("%d", held); }, "Escape to show the value"))
        << "it shows " << spin->GetTextValue();
    EXPECT_EQ(options.DownSizing(), held);
}
