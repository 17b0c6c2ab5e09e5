// The bitmap panel: states stepped by clicks and reported, art drawn by id, the disabled art.
#include "tests/support/GuiTestSupport.h"

#include "common/gui/BitmapPanel.h"
#include "common/gui/MinimizeButton.h"
#include "common/gui/MyArtProvider.h"

#include <gtest/gtest.h>

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

namespace {

// Fixture: a frame holding a plain panel with a 16×16 BitmapPanel_cls, plus helpers that draw
// either the panel or one art id onto the same white 16×16 bitmap, so a match shows up as
// identical bytes.
struct BitmapPanelTest : ::testing::Test {
    void SetUp() override {
        provider = new MyArtProvider;
        // The provider is pushed before any panel exists, so art ids go through it from the first
        // draw. TearDown deletes it only after the frame is gone.
        wxArtProvider::Push(provider);
        frame = new wxFrame(nullptr, wxID_ANY, "bitmaps", wxPoint(60, 60), wxSize(120, 80));
        parent = new wxPanel(frame);
        panel = new BitmapPanel_cls(parent, wxID_ANY, wxPoint(10, 10), wxSize(16, 16));
        // Counts left-button releases that reach the parent carrying the panel's id. The tests
        // read each one as the panel reporting a click upward.
        parent->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
            if (e.GetId() == panel->GetId()) ++reports;
        });
    }
    void TearDown() override {
        // Destroy only schedules deletion. Draining the queue lets the windows go before the art
        // provider is removed.
        frame->Destroy();
        testsupport::DrainEvents();
        wxArtProvider::Delete(provider);
    }
    // Clears to white before drawing, so a panel with nothing to draw yields an all-white image.
    wxImage Render() {
        wxBitmap bmp(16, 16, 24);
        {
            // The DC sits in its own block, so it lets go of the bitmap before ConvertToImage
            // reads it.
            wxMemoryDC dc(bmp);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            panel->Draw(dc);
        }
        return bmp.ConvertToImage();
    }
    // Reference picture: the provider's art for the id at 16×16, drawn with its mask over the same
    // white background that Render uses.
    static wxImage Art(const wxString& id) {
        wxBitmap bmp(16, 16, 24);
        {
            wxMemoryDC dc(bmp);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.DrawBitmap(wxArtProvider::GetBitmap(id, wxART_OTHER, wxSize(16, 16)), 0, 0, true);
        }
        return bmp.ConvertToImage();
    }
    static bool Same(const wxImage& a, const wxImage& b) {
        // Compares raw RGB buffers: 16 × 16 pixels × 3 bytes = 768 bytes, so both images must be
        // 16×16.
        return memcmp(a.GetData(), b.GetData(), 16 * 16 * 3) == 0;
    }
    MyArtProvider* provider = nullptr;
    wxFrame* frame = nullptr;
    wxPanel* parent = nullptr;
    BitmapPanel_cls* panel = nullptr;
    int reports = 0;
};

}  // namespace

TEST_F(BitmapPanelTest, ClicksStepThroughTheStatesAndAreReported) {
    panel->AddBitmap("wxART_EYE_P");
    panel->AddBitmap("wxART_EYE_N");
    panel->AddBitmap("wxART_LINKED");
    // Before any click the panel is in state 0 and shows the first art added.
    EXPECT_TRUE(Same(Render(), Art("wxART_EYE_P")));
    frame->Show();
    // Simulated mouse input only lands once the frame is on screen and raised.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return frame->IsShownOnScreen(); }));
    frame->Raise();
    testsupport::DrainEvents();
    wxUIActionSimulator sim;
    sim.MouseMove(panel->ClientToScreen(wxPoint(8, 8)));
    // Three arts give three states that wrap: clicks from 0 give 1, 2, back to 0, then 1.
    const int states[] = {1, 2, 0, 1};
    for (int k = 0; k < 4; ++k) {
        sim.MouseClick();
        // Waiting on the report count checks that each click is reported exactly once before the
        // next one is sent.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return reports == k + 1; })) << k;
        EXPECT_EQ(panel->GetState(), states[k]);
        testsupport::Pump(600);  // keep the clicks apart: no double clicks
    }
    // State 1 shows the second art added.
    EXPECT_TRUE(Same(Render(), Art("wxART_EYE_N")));

    wxMouseEvent dclick(wxEVT_LEFT_DCLICK);  // a double click counts as a click
    // Delivered straight to the panel's handler. The state steps from 1 to 2 and a fifth report
    // reaches the parent.
    panel->GetEventHandler()->ProcessEvent(dclick);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return reports == 5; }));
    EXPECT_EQ(panel->GetState(), 2);
}

TEST_F(BitmapPanelTest, SingleArtDisabledArtAndEmptyPanels) {
    wxImage blank(16, 16);
    blank.SetRGB(wxRect(0, 0, 16, 16), 255, 255, 255);
    EXPECT_TRUE(Same(Render(), blank));  // nothing to draw

    wxMouseEvent up(wxEVT_LEFT_UP), down(wxEVT_LEFT_DOWN);
    // A press and release on a panel with no art leaves the state at 0.
    panel->GetEventHandler()->ProcessEvent(down);
    panel->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(panel->GetState(), 0);

    // A single art is drawn at state 0.
    panel->SetBitmap("wxART_PLAY");
    EXPECT_TRUE(Same(Render(), Art("wxART_PLAY")));

    panel->AddBitmap("wxART_LEFT");
    panel->AddBitmap("wxART_RIGHT");
    panel->SetState(1);
    panel->SetDisabledArt("wxART_TIME_D");
    // While disabled, the disabled art is both what CurrentArt returns and what is drawn. Setting
    // the state meanwhile still draws the disabled art.
    panel->Disable();
    EXPECT_EQ(panel->CurrentArt(), "wxART_TIME_D");
    EXPECT_TRUE(Same(Render(), Art("wxART_TIME_D")));
    panel->SetState(0);
    EXPECT_TRUE(Same(Render(), Art("wxART_TIME_D")));
    panel->Enable();
    // Once enabled, "wxART_LEFT" is expected, even though the last SetState call, made while
    // disabled, asked for state 0.
    EXPECT_TRUE(Same(Render(), Art("wxART_LEFT")));
}

TEST_F(BitmapPanelTest, AspectSizeAndTheMinimizeMenu) {
    // The height is 20. The expected 40×20 matches that height times the ratio 2.0. The two later
    // calls, with other arguments, are expected to leave the minimum as it was.
    panel->SetSize(16, 20);
    panel->SetAspectSize(8, 2.0);
    EXPECT_EQ(panel->GetMinSize(), wxSize(40, 20));
    EXPECT_EQ(panel->GetMaxSize(), wxSize(40, 20));
    panel->SetAspectSize(4, 0.5);
    EXPECT_EQ(panel->GetMinSize(), wxSize(40, 20));
    panel->SetAspectSize(3, 9.0);
    EXPECT_EQ(panel->GetMinSize(), wxSize(40, 20));

    MinimizeButton_cls button;
    // Built without a parent, the button's minimize menu holds exactly one item.
    ASSERT_EQ(button.GetMinimizeMenu()->GetMenuItemCount(), 1u);
    const wxMenuItem* item = button.GetMinimizeMenu()->FindItemByPosition(0);
    EXPECT_EQ(item->GetId(), 6059);
    EXPECT_EQ(item->GetItemLabelText(), "minimize");
}
