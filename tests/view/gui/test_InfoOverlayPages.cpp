// The "Info" and "Overlay" pages: the Info page shows what it is handed; the overlay page
// edits undoably, "Custom" asks for a face, keeping the old one on Cancel, and the time tag
// takes blanks as typed.
#include "tests/support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/font.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/CommandHistory.h"
#include "common/gui/MultiInputPanel.h"
#include "data/ParticleData.h"
#include "tests/view/gui/PageTestFrame.h"
#include "view/InfoSettings.h"
#include "view/OverlaySettings.h"
#include "view/gui/InfoPage.h"
#include "view/gui/OverlayPage.h"
#include "view/gui/ViewServices.h"

using testsupport::Pump;

namespace {

using InfoPageTest = PageTestFrame<InfoSettings_cls>;
using OverlayPageTest = PageTestFrame<OverlaySettings_cls>;

// Returns "?" when the item is not a text control, so a wrong item fails the comparison instead of
// dereferencing null.
wxString TextOf(MultiInputPanel_cls* p, int item) {
    auto* t = dynamic_cast<wxTextCtrl*>(p->GetItemControl(item));
    return t ? t->GetValue() : wxString("?");
}

// ASSERT_NE here returns only from this helper, not from the calling test; draining events lets
// the combo's handlers update the settings before the caller reads them.
void Select(MultiInputPanel_cls* p, int item, int index) {
    auto* combo = dynamic_cast<wxComboBox*>(p->GetItemControl(item));
    ASSERT_NE(combo, nullptr);
    testsupport::ChooseInCombo(combo, index);
    testsupport::DrainEvents();
}

}  // namespace

// Particle 2 of three: position is 1.5 * 2 + k, so x = 3 and z = 5; velocity is -2, id 40 + 2 =
// 42, radius 0.25 * 3 = 0.75, value1 7 + 2 = 9.
TEST_F(InfoPageTest, ShowsTheChosenParticleAndZerosPastTheCount) {
    EXPECT_EQ(GpInfoPage, settings.page) << "published for the renderer";
    ParticleData_cls data;
    ASSERT_TRUE(data.Allocate(3));
    for (int i = 0; i < 3; ++i) {
        // The comma operator fills position and velocity in one statement.
        for (int k = 0; k < 3; ++k) data.position[3 * i + k] = 1.5f * i + k, data.velocity[3 * i + k] = -i;
        data.radius[i] = 0.25f * (i + 1);
        data.value1[i] = 7.0f + i;
        data.type[i] = uint8_t(i);
        data.id[i] = 40 + i;
    }
    settings.index.value = 2;
    settings.type.value = 1;
    NotifyInfoPage(&data, nullptr);
    MultiInputPanel_cls* p = settings.page->panel;
    EXPECT_EQ(TextOf(p, settings.page->xItem + 1), "3");
    EXPECT_EQ(TextOf(p, settings.page->xItem + 3), "5");
    EXPECT_EQ(TextOf(p, settings.page->vItem + 2), "-2");
    EXPECT_EQ(TextOf(p, settings.page->typeIdItem + 1), "2");
    EXPECT_EQ(TextOf(p, settings.page->typeIdItem + 2), "42");
    EXPECT_EQ(TextOf(p, settings.page->radiusItem + 1), "0.75");
    EXPECT_EQ(TextOf(p, settings.page->radiusItem + 2), "9");
    // Index 3 equals the count, one past the last particle, and the fields then read zero.
    settings.index.value = 3;  // past the count
    NotifyInfoPage(&data, nullptr);
    EXPECT_EQ(TextOf(p, settings.page->xItem + 1), "0");
    EXPECT_EQ(TextOf(p, settings.page->typeIdItem + 2), "0");
}

TEST_F(OverlayPageTest, EditsAreUndoableAndCustomAsksForTheFace) {
    MultiInputPanel_cls* p = settings.page->panel;
    // Choosing entry 1 sets timePos to 1; the undo must put back 4, the value before the edit.
    Select(p, settings.page->timePosItem, 1);
    EXPECT_EQ(settings.timePos.value, 1u);
    GoCommandHistory.Undo();
    EXPECT_EQ(settings.timePos.value, 4u);

    int asked = 0;
    wxString answer;
    bool ok = false;
    ViewServices_cls views;
    // The fake chooser counts its calls, checks it is handed the configured point size, and writes
    // the face only when it answers OK.
    views.fontChooser = [&](wxWindow*, const wxFont& initial, wxString& face) {
        ++asked;
        EXPECT_EQ(initial.GetPointSize(), settings.fontPoint.value);
        if (ok) face = answer;
        return ok;
    };
    settings.page->services = &views;
    // Clears the page's pointer to the local services when the test leaves, even through an
    // assertion, so the page never keeps a pointer to a destroyed object.
    struct Reset {
        OverlaySettings_cls& s;
        ~Reset() { s.page->services = nullptr; }
    } reset{settings};
    settings.customFont.text = "Old Face";
    // Entry 7 asks for a face; on Cancel the family still becomes 7 but the stored face stays.
    Select(p, settings.page->familyItem, 7);  // Cancel
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(settings.customFont.text, "Old Face");
    EXPECT_EQ(settings.fontFamily.value, 7u);
    Select(p, settings.page->familyItem, 4);  // not Custom: no question
    EXPECT_EQ(asked, 1);
    ok = true;
    answer = "DejaVu Serif";
    Select(p, settings.page->familyItem, 7);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(settings.customFont.text, "DejaVu Serif");
    EXPECT_EQ(settings.FontFace(), "DejaVu Serif");
}

TEST_F(OverlayPageTest, TimeTagTakesBlanksTypedForReal) {
    // Space types a blank in the tag, where it would commit a number entry; Return commits.
    MultiInputPanel_cls* p = settings.page->panel;
    auto* entry = dynamic_cast<wxTextCtrl*>(p->GetItemControl(settings.page->tagItem));
    ASSERT_NE(entry, nullptr);
    frame->Raise();
    entry->SetFocus();
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == entry; }, "the focus"));
    entry->SelectAll();
    wxUIActionSimulator sim;
    // Simulated keys arrive asynchronously, so the value is polled rather than read at once.
    sim.Text("Day = ");
    EXPECT_TRUE(testsupport::WaitFor([&] { return entry->GetValue() == "Day = "; }, "the typed tag"))
        << "it shows \"" << entry->GetValue() << "\"";
    // Only Return copies the entry into the setting; typing alone leaves timeTag unchanged.
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(testsupport::WaitFor([&] { return settings.timeTag.text == "Day = "; }, "the committed tag"))
        << "the setting holds \"" << settings.timeTag.text << "\"";
    EXPECT_EQ(entry->GetValue(), "Day = ");
}
