// The "Periodic Boundary" dialog: built at once with its four groups, refreshed from the
// settings when shown, the box size rows tinted; the loader dialog's translate rows too.
#include "tests/support/GuiTestSupport.h"

#include "data/gui/PeriodicBoundaryGUI.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <vector>

#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/MenuCommandPoster.h"
#include "common/gui/MultiInputPanel.h"
#include "data/DataLoader.h"
#include "data/PeriodicBoundary.h"
#include "data/gui/DataLoaderGUI.h"

namespace {

double EntryValue(MultiInputPanel_cls* panel, int index) {
    auto* text = dynamic_cast<wxTextCtrl*>(panel->GetItemControl(index));
    if (!text) return -12345.0;
    double v = -12345.0;
    text->GetValue().ToCDouble(&v);
    return v;
}

TEST(PeriodicBoundaryGUI, EntriesShowTheSettingsAndFollowThemWhenShown) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "main");
    {
        PeriodicBoundary_cls boundary;
        PeriodicBoundaryControl_cls control(frame, &boundary);
        PeriodicBoundaryGUI_cls* dialog = control.gui;
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(control.GetGUI(), dialog);
        EXPECT_EQ(dialog->GetTitle(), "Periodic Boundary");
        EXPECT_EQ(dialog->GetName(), "dialogBox");
        EXPECT_FALSE(dialog->IsShown());  // made at once, shown on demand

        // Groups of four rows each: the group, then x, y, z.
        MultiInputPanel_cls* p = dialog->panel;
        const int box = dialog->boxSizeFirst;
        const double expected[4][3] = {{1, 1, 1}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
        for (int g = 0; g < 4; ++g)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(EntryValue(p, box + 4 * g + k), expected[g][k]) << g << " " << k;

        const wxColour tints[3] = {wxColour(255, 244, 244), wxColour(244, 255, 244), wxColour(244, 244, 255)};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(p->GetItemControl(box + k)->GetBackgroundColour(), tints[k]) << k;

        // Values read from a project reach the entries when the dialog is shown.
        boundary.ReadConfig("PeriodicSize=2 1.5 1");
        boundary.ReadConfig("PeriodicBaseVector2=0 0.5 12");
        control.Show(frame);
        testsupport::DrainEvents();
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_EQ(EntryValue(p, box + 0), 2.0);
        EXPECT_EQ(EntryValue(p, box + 1), 1.5);
        EXPECT_EQ(EntryValue(p, box + 4 * 3 + 1), 0.5);
        EXPECT_EQ(EntryValue(p, box + 4 * 3 + 2), 12.0);
    }
    frame->Destroy();
    testsupport::DrainEvents();
}

TEST(PeriodicBoundaryGUI, LoaderTranslateRowsAreTinted) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "main");
    {
        DataLoader_cls loader;
        ShowDataLoaderDialog(loader, frame, nullptr);
        ASSERT_NE(loader.gui, nullptr);
        MultiInputPanel_cls* p = loader.gui->settingsPanel;
        // Data type, interpolation, particle number, the "Translate" group, then x, y, z.
        EXPECT_EQ(p->GetItemControl(4)->GetBackgroundColour(), wxColour(255, 244, 244));
        EXPECT_EQ(p->GetItemControl(6)->GetBackgroundColour(), wxColour(244, 244, 255));
    }
    frame->Destroy();
    testsupport::DrainEvents();
}

// Records the ids the history posts.
class Recorder : public MenuCommandPoster_cls {
public:
    void PostMenuCommand(int id) override { ids.push_back(id); }
    std::vector<int> ids;
};

TEST(PeriodicBoundaryGUI, SizesThatCannotBeABoxAreRefusedAndEditsRedrawTheViews) {
    // A box size of 0, below 0, with no number, or beyond a float is refused at its field
    // (the setting kept, the field showing it, one message); a base vector component of 0
    // is taken. An edit and its undo each ask the views to draw again.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "main");
    Recorder poster;
    GoCommandHistory.Clear();
    GoCommandHistory.SetPoster(&poster);
    {
        PeriodicBoundary_cls boundary;
        PeriodicBoundaryControl_cls control(frame, &boundary);
        MultiInputPanel_cls* p = control.gui->panel;
        const int box = control.gui->boxSizeFirst;
        testsupport::SetModalAnswer(wxID_OK);
        for (const char* text : {"0", "-2", "abc", "", "1e39", "nan", "1e-60"}) {
            for (int axis = 0; axis < 3; ++axis) {
                testsupport::ResetModals();
                auto* entry = dynamic_cast<wxTextCtrl*>(p->GetItemControl(box + axis));
                ASSERT_NE(entry, nullptr);
                entry->ChangeValue(text);
                p->CommitItems(box + axis, true);
                EXPECT_EQ(boundary.periodicSize.values[axis], 1.0f) << '"' << text << "\" " << axis;
                EXPECT_EQ(entry->GetValue(), "1") << '"' << text << "\" " << axis;
                EXPECT_EQ(testsupport::ModalMessages().size(), 1u) << '"' << text << "\" " << axis;
            }
        }
        EXPECT_EQ(GoCommandHistory.Size(), 0u);
        testsupport::ResetModals();

        // Base vector A's y: 0 is a component like any other.
        auto* ay = dynamic_cast<wxTextCtrl*>(p->GetItemControl(box + 4 + 1));
        ASSERT_NE(ay, nullptr);
        ay->ChangeValue("3");
        p->CommitItems(box + 4 + 1, true);
        EXPECT_EQ(boundary.baseVector[0].values[1], 3.0f);
        ay->ChangeValue("0");
        p->CommitItems(box + 4 + 1, true);
        EXPECT_EQ(boundary.baseVector[0].values[1], 0.0f);

        // A size that is a box goes in; the edit and its undo redraw the views.
        poster.ids.clear();
        auto* x = dynamic_cast<wxTextCtrl*>(p->GetItemControl(box));
        x->ChangeValue("0.5");
        p->CommitItems(box, true);
        EXPECT_EQ(boundary.periodicSize.values[0], 0.5f);
        EXPECT_NE(std::find(poster.ids.begin(), poster.ids.end(), ID_REDRAW_VIEWS), poster.ids.end());
        poster.ids.clear();
        GoCommandHistory.Undo();
        EXPECT_EQ(boundary.periodicSize.values[0], 1.0f);
        EXPECT_NE(std::find(poster.ids.begin(), poster.ids.end(), ID_REDRAW_VIEWS), poster.ids.end());
        EXPECT_TRUE(testsupport::ModalMessages().empty());
    }
    GoCommandHistory.SetPoster(nullptr);
    GoCommandHistory.Clear();
    frame->Destroy();
    testsupport::DrainEvents();
}

}  // namespace
