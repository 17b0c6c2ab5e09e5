// The range slider: thumbs and labels where their positions say, thumb picking, reports,
// the value dialog, and ranges that must not divide by zero.
#include "tests/support/GuiTestSupport.h"

#include "common/CommandHistory.h"
#include "common/gui/DualSlider.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

namespace {

// Fixture: a 300×30 slider at positions 50 and 250 on a 0..300 range. It counts thumb-release
// scroll events that reach the panel with the slider's id.
struct DualSliderTest : ::testing::Test {
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "range", wxPoint(40, 40), wxSize(360, 80));
        panel = new wxPanel(frame);
        slider = new DualSlider_cls(panel, nullptr, wxID_ANY, 50, 250, 0, 300, wxPoint(0, 0),
                                    wxSize(300, 30));
        // With digits 100, a position divided by 100 is its value, so 50 and 250 read as 0.5 and
        // 2.5.
        slider->SetRange(0, 300, 100);
        // Counting at the panel means a report counts only once the slider has sent it on to its
        // parent.
        panel->Bind(wxEVT_SCROLL_THUMBRELEASE, [this](wxScrollEvent& e) {
            if (e.GetId() == slider->GetId()) ++reports;
        });
    }
    void TearDown() override {
        frame->Destroy();
        testsupport::DrainEvents();
    }
    void ShowFrame() {
        frame->Show();
        ASSERT_TRUE(testsupport::PumpUntil([&] { return frame->IsShownOnScreen(); }));
        frame->Raise();
        testsupport::DrainEvents();
    }
    // The bitmap is not cleared first. The checks read only pixels the slider itself paints.
    wxImage Render() {
        wxBitmap bmp(300, 30, 24);
        {
            wxMemoryDC dc(bmp);
            slider->Draw(dc);
        }
        return bmp.ConvertToImage();
    }
    // Row 12 lies inside the 30-pixel strip. The column is a client x coordinate, turned into a
    // screen point for the simulator.
    wxPoint Screen(int column) const { return slider->ClientToScreen(wxPoint(column, 12)); }
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    DualSlider_cls* slider = nullptr;
    int reports = 0;
};

bool IsColour(const wxImage& img, int x, int y, int r, int g, int b) {
    return img.GetRed(x, y) == r && img.GetGreen(x, y) == g && img.GetBlue(x, y) == b;
}

// Counts the pixels in the half-open box [x0,x1)×[y0,y1) whose red is below 100 and that are not
// the colour 191,216,216.
int Ink(const wxImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += !IsColour(img, x, y, 191, 216, 216) && img.GetRed(x, y) < 100;
    return n;
}

}  // namespace

TEST_F(DualSliderTest, ThumbsAndLabelsAreDrawnAtTheirColumns) {
    slider->SetBound(true);
    // 50 / 100 = 0.5 and 250 / 100 = 2.5.
    EXPECT_EQ(slider->GetValue(0), 0.5);
    EXPECT_EQ(slider->GetValue(1), 2.5);
    const int low = slider->ColumnOf(50), high = slider->ColumnOf(250);
    EXPECT_EQ(low, 53);   // (300 − 10) × 50 / 300 + 5
    // By the same formula, 290 × 250 / 300 = 241.67, truncated to 241, plus 5 gives 246.
    EXPECT_EQ(high, 246);
    const wxImage img = Render();
    // Low thumb filled black, high thumb white inside a black outline.
    EXPECT_TRUE(IsColour(img, low, 15, 0, 0, 0));
    EXPECT_TRUE(IsColour(img, high, 15, 255, 255, 255));
    EXPECT_GE(Ink(img, high - 6, 16, high + 7, 20), 6);  // its dark base line
    // Ticks (white squares) at the whole values 0..3.
    for (int v = 0; v <= 3; ++v) {
        // Ticks sit at positions 0, 100, 200 and 300. By the formula above these are columns 5,
        // 101, 198 and 295.
        const int c = slider->ColumnOf(v * 100);
        EXPECT_TRUE(IsColour(img, c, 8, 255, 255, 255))
            << v << " at " << c << ": " << int(img.GetRed(c, 8)) << "," << int(img.GetGreen(c, 8));
    }
    // Labels "0.50" right of the low thumb, "2.50" left of the high one (right half).
    EXPECT_GT(Ink(img, low + 8, 8, low + 36, 30), 8);
    EXPECT_GT(Ink(img, high - 32, 8, high - 8, 30), 8);
    // Columns 120..189 lie between the two labels, so no dark pixel is expected there.
    EXPECT_EQ(Ink(img, 120, 8, 190, 30), 0);
}

TEST_F(DualSliderTest, PressWithinThreePixelsPicksAThumbAndTheReleaseReports) {
    ShowFrame();
    wxUIActionSimulator sim;
    const int low = slider->ColumnOf(50);
    // Four pixels right of the low thumb is outside the pick distance. No thumb becomes active,
    // and the release reports nothing.
    sim.MouseMove(Screen(low + 4));
    sim.MouseDown();
    testsupport::DrainEvents();
    EXPECT_EQ(slider->GetActiveThumb(), -1);
    sim.MouseUp();
    testsupport::Pump(700);  // no double click with the next press
    EXPECT_EQ(reports, 0);

    // Three pixels off is still inside the pick distance, so thumb 0 is picked.
    sim.MouseMove(Screen(low + 3));
    sim.MouseDown();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return slider->GetActiveThumb() == 0; }));
    for (int c : {80, 110, 150}) {
        EXPECT_TRUE(testsupport::MovePointer(sim, Screen(c)));
    }
    // PositionAt maps a column back to a position. The dragged thumb must land exactly on the
    // position for column 150.
    ASSERT_TRUE(testsupport::WaitFor([&] { return slider->GetPosition(0) == slider->PositionAt(150); },
                                     "the low thumb to follow the pointer to column 150"));
    sim.MouseUp();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return reports == 1; }));
    testsupport::DrainEvents();
    EXPECT_EQ(reports, 1);  // without Shift: one report, at the release
    EXPECT_EQ(slider->GetPosition(0), slider->PositionAt(150));
    // After the release no thumb is active and the mouse capture is given up.
    EXPECT_EQ(slider->GetActiveThumb(), -1);
    EXPECT_FALSE(slider->HasCapture());
}

TEST_F(DualSliderTest, ShiftDragReportsEveryPositionChange) {
    ShowFrame();
    // Builds mouse events with set coordinates and Shift state and sends them straight to the
    // slider's handler, so neither the real pointer nor timing plays a part.
    auto send = [&](wxEventType type, int column, bool shift) {
        wxMouseEvent e(type);
        e.SetId(slider->GetId());
        e.SetEventObject(slider);
        e.m_x = column;
        e.m_y = 12;
        // Down and motion events claim the left button is held. Only the release does not.
        e.m_leftDown = type != wxEVT_LEFT_UP;
        e.m_shiftDown = shift;
        slider->GetEventHandler()->ProcessEvent(e);
    };
    // Pressed exactly on the low thumb's column.
    send(wxEVT_LEFT_DOWN, slider->ColumnOf(50), true);
    ASSERT_EQ(slider->GetActiveThumb(), 0);
    // Three new positions, one motion that stays on the last one, and one without Shift.
    for (int c : {80, 110, 150, 150}) send(wxEVT_MOTION, c, true);
    // The last motion, without Shift, moves the thumb but is not reported. The release brings the
    // fourth report.
    send(wxEVT_MOTION, 170, false);
    send(wxEVT_LEFT_UP, 170, false);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return reports >= 4; }));
    testsupport::DrainEvents();
    EXPECT_EQ(reports, 4) << "three Shift moves and the release";
    EXPECT_EQ(slider->GetPosition(0), slider->PositionAt(170));
    EXPECT_FALSE(slider->HasCapture());
}

TEST_F(DualSliderTest, LostCaptureEndsTheDragWithAReport) {
    ShowFrame();
    wxUIActionSimulator sim;
    // The pointer is put on the high thumb, so thumb 1 becomes active.
    EXPECT_TRUE(testsupport::MovePointer(sim, Screen(slider->ColumnOf(250))));
    sim.MouseDown();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return slider->GetActiveThumb() == 1; }));
    // A lost capture ends the drag as a release would: one report and no active thumb.
    wxMouseCaptureLostEvent lost(slider->GetId());
    slider->GetEventHandler()->ProcessEvent(lost);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return reports == 1; }));
    EXPECT_EQ(slider->GetActiveThumb(), -1);
    sim.MouseUp();
    testsupport::DrainEvents();
}

TEST_F(DualSliderTest, DegenerateRangesDoNotDivideByZero) {
    // The cases are an empty range at 0 and at 40, zero digits, widths of 4 and 10 pixels, a range
    // of 2e9 with digits 1, and a reversed range.
    struct Case {
        int min, max, digits, width;
    } cases[] = {{0, 0, 100, 300}, {40, 40, 1, 300}, {0, 300, 0, 300}, {0, 300, 100, 4},
                 {0, 300, 100, 10}, {0, 2000000000, 1, 300}, {300, 0, 100, 300}};
    for (const Case& c : cases) {
        slider->SetSize(c.width, 30);
        slider->SetRange(c.min, c.max, c.digits);
        slider->SetValues(0.5, 1.5);
        // Digits of 0 read back as 1.
        EXPECT_EQ(slider->GetDigits(), c.digits == 0 ? 1 : c.digits);
        // The middle column must map into the range, whichever way round min and max were given.
        const int p = slider->PositionAt(c.width / 2);
        EXPECT_GE(p, std::min(c.min, c.max));
        EXPECT_LE(p, std::max(c.min, c.max));
        (void)slider->ColumnOf(p);
        // std::max keeps the bitmap at least one pixel wide.
        wxBitmap bmp(std::max(c.width, 1), 30, 24);
        wxMemoryDC dc(bmp);
        slider->Draw(dc);  // must return: no division by zero, no tick loop over 2e9 values
    }
}

TEST_F(DualSliderTest, ValueDialogCommitsTypedValuesAndOkWithoutEditsKeepsPositions) {
    ShowFrame();  // the dialog opens at the slider's screen position
    slider->SetBound(true);
    slider->SetRange(29, 300, 100);
    // 0.57 × 100 = 57 and 2.9 × 100 = 290 positions.
    slider->SetValues(0.57, 2.9);
    ASSERT_EQ(slider->GetPosition(0), 57);
    // The history size is kept so the OK path can be shown to add no undo steps.
    const size_t steps = GoCommandHistory.Size();
    // The scripted answer ends the modal dialog with OK at once. ResetModals clears it again.
    testsupport::SetModalAnswer(wxID_OK);
    EXPECT_TRUE(slider->OpenValueDialog(10, 10));
    EXPECT_EQ(GoCommandHistory.Size(), steps);  // the working copies leave no undo steps
    testsupport::ResetModals();
    // 29 / 100 × 100 truncated would be 28; every value comes back where it was.
    EXPECT_EQ(slider->GetMinimum(), 29);
    EXPECT_EQ(slider->GetMaximum(), 300);
    EXPECT_EQ(slider->GetPosition(0), 57);
    EXPECT_EQ(slider->GetPosition(1), 290);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return reports == 1; }));  // the item commits

    testsupport::SetModalAnswer(wxID_CANCEL);
    // With Cancel, OpenValueDialog returns false.
    EXPECT_FALSE(slider->OpenValueDialog(10, 10));
    testsupport::ResetModals();

    // Typed values are stored as typed, even a low value above the high one.
    slider->ApplyTypedValues(0.5, 4, 3.5, 1.25);
    // At digits 100, the typed minimum 0.5 and maximum 4 become positions 50 and 400.
    EXPECT_EQ(slider->GetMinimum(), 50);
    EXPECT_EQ(slider->GetMaximum(), 400);
    EXPECT_EQ(slider->GetValue(0), 3.5);
    EXPECT_EQ(slider->GetValue(1), 1.25);
}
