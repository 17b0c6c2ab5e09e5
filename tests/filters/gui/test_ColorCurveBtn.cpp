// The colour button: its swatch painting, a colour chosen in the dialog or pasted as one
// undoable step (a filter's found again by list and name), and the curve/constant toggle of
// the check area.
#include "tests/support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <memory>
#include <vector>

#include "common/CommandHistory.h"
#include "common/gui/UserPrompts.h"
#include "filters/ColorCurve.h"
#include "filters/ColorSwatch.h"
#include "filters/FilterBase.h"
#include "filters/FilterCtrl.h"
#include "filters/FilterData.h"
#include "filters/gui/ColorCurveBtn.h"
#include "filters/gui/FilterGUI.h"

using testsupport::Pump;

namespace {

// Paints the record's swatch over a white 24-bit bitmap of w by h pixels and returns the result as
// an image, so tests can read pixels back.
wxImage Paint(const ColorCurve_cls& record, int w, int h, bool opaque) {
    wxBitmap bitmap(w, h, 24);
    {
        // The DC is scoped to its own block so it lets go of the bitmap before ConvertToImage
        // reads it.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        PaintSwatch(record, dc, false, 0, opaque);
    }
    return bitmap.ConvertToImage();
}

// True when every channel of pixel (x, y) is within tol of r, g, b; the default tolerance of 1
// absorbs rounding, e.g. 0.5 × 255 = 127.5 may land on 127 or 128.
bool Rgb(const wxImage& im, int x, int y, int r, int g, int b, int tol = 1) {
    return std::abs(im.GetRed(x, y) - r) <= tol && std::abs(im.GetGreen(x, y) - g) <= tol &&
           std::abs(im.GetBlue(x, y) - b) <= tol;
}

// Answers colour picks with no dialog: counts each call in asked, writes chosen into out only when
// answer is wxID_OK, and returns answer so the button sees either OK or Cancel.
struct ColourAnswer : UserPrompts_cls {
    int PickColour(wxWindow*, const wxColour&, bool, wxColour& out) override {
        ++asked;
        if (answer == wxID_OK) out = chosen;
        return answer;
    }
    int asked = 0;
    int answer = wxID_OK;
    wxColour chosen{51, 102, 204};
};

class ColorButtonTest : public ::testing::Test {
protected:
    // The history is shared, so it is cleared first; this lets the CanUndo checks see only this
    // test's steps. The prompts are installed before the button exists, and clicks wait until the
    // frame is really on screen.
    void SetUp() override {
        GoCommandHistory.Clear();
        UserPrompts_cls::Install(&prompts);
        frame = new wxFrame(nullptr, wxID_ANY, "buttons", wxPoint(20, 20), wxSize(300, 100));
        button = new ColorCurveBtn_cls(frame, &record, true, true, false);
        frame->Show();
        ASSERT_TRUE(testsupport::WaitFor([&] { return frame->IsShownOnScreen(); }, "the frame to show"));
    }
    // Order matters: drop the editor opener, destroy the frame, then drain events so the pending
    // destruction runs while the prompts are still installed.
    void TearDown() override {
        ColorCurveBtn_cls::SetCurveEditorOpener(nullptr);
        frame->Destroy();
        testsupport::DrainEvents();
        UserPrompts_cls::Install(nullptr);
        GoCommandHistory.Clear();
    }
    // Delivers a left-down at (x, 10) straight to the button's handler, then drains events so that
    // any follow-up work finishes before the test asserts. The tests use x = 5 for the check area
    // and x = 100 for the colour.
    void Click(int x) {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetEventObject(button);
        down.m_x = x;
        down.m_y = 10;
        button->GetEventHandler()->ProcessEvent(down);
        testsupport::DrainEvents();
    }

    ColourAnswer prompts;
    // Starts as the constant colour 1, 0.8, 0.2, 1 with no curve keys; the undo checks compare
    // against these values.
    ColorCurve_cls record{"SEQ0TYPE0Col", "Attrib 0 : Color", "1 0.8 0.2 1", 0, nullptr};
    wxFrame* frame = nullptr;
    ColorCurveBtn_cls* button = nullptr;
};

}  // namespace

TEST(ColorSwatch, ConstantCurveAndCheckerRows) {
    ColorCurve_cls c("c", "c", "0.5 0.25 1 0.3", 0, nullptr);
    wxImage im = Paint(c, 100, 20, false);
    // 0.5 × 255 = 127.5 → 127, 0.25 × 255 = 63.75 → 63, and blue is 255; the 0.3 alpha does not
    // show.
    EXPECT_TRUE(Rgb(im, 50, 10, 127, 63, 255)) << "constant colour, alpha ignored";
    EXPECT_TRUE(Rgb(im, 0, 10, 0, 0, 0)) << "black outline";

    // A curve: opaque columns show the curve; otherwise rows 1..9 and 10..18 blend over
    // opposite checker shades and rows 0 and 19 keep only the outline.
    c.useColorCurve.value = true;
    im = Paint(c, 100, 20, true);
    for (int x : {1, 30, 98}) {
        float rgba[4];
        // x / 99.0 maps columns 0..99 onto 0..1, so column 98 samples the curve at about 0.99.
        c.ColorAt(float(x / 99.0), rgba);
        EXPECT_TRUE(Rgb(im, x, 5, int(rgba[0] * 255), int(rgba[1] * 255), int(rgba[2] * 255))) << x;
        EXPECT_TRUE(Rgb(im, x, 14, int(rgba[0] * 255), int(rgba[1] * 255), int(rgba[2] * 255))) << x;
    }
    EXPECT_TRUE(Rgb(im, 50, 0, 0, 0, 0));
    EXPECT_TRUE(Rgb(im, 50, 19, 0, 0, 0));
    // Half-transparent keys: the checker shows through.
    const double keys[2][5] = {{0, 0, 1, 0, 0.5}, {1, 0, 1, 0, 0.5}};
    // Each key row reads as position, red, green, blue, alpha, so both ends are pure green at
    // alpha 0.5.
    ColorCurve_cls half("h", "h", "1 1 1 1", 2, keys);
    half.useColorCurve.value = true;
    im = Paint(half, 100, 20, false);
    const SwatchRGB dark{64, 64, 64}, light{192, 192, 192};
    const SwatchRGB top = SwatchColour(half, dark, 5 / 99.0, false);     // column 5: i % 20 <= 10
    const SwatchRGB bottom = SwatchColour(half, light, 5 / 99.0, false);
    EXPECT_TRUE(Rgb(im, 5, 1, top.r, top.g, top.b));
    EXPECT_TRUE(Rgb(im, 5, 9, top.r, top.g, top.b));
    EXPECT_TRUE(Rgb(im, 5, 10, bottom.r, bottom.g, bottom.b));
    EXPECT_TRUE(Rgb(im, 5, 18, bottom.r, bottom.g, bottom.b));
    EXPECT_NE(top.r, bottom.r);
    // Green 1 at alpha 0.5 over the dark shade gives 64 + (255 − 64) × 0.5 = 159.5, which
    // truncates to 159.
    EXPECT_EQ(int(top.g), int((255 - 64) * 0.5 + 64));
}

// Channels beyond 0..1 (a curve that overshoots, a colour from a file) paint full or
// none, never the low byte of their value.
TEST(ColorSwatch, ChannelsBeyondTheRangeAreHeldAtItsEnds) {
    // Red 1.02 overshoots and green −0.1 undershoots, so they must clamp to 255 and 0; blue 0.5
    // stays in range.
    const double keys[2][5] = {{0, 1.02, -0.1, 0.5, 1}, {1, 1.02, -0.1, 0.5, 1}};
    ColorCurve_cls over("o", "o", "1.5 -0.2 0.5 1", 2, keys);
    wxImage im = Paint(over, 100, 20, false);
    // The constant 1.5, −0.2, 0.5 clamps to 255, 0, 127.
    EXPECT_TRUE(Rgb(im, 50, 10, 255, 0, 127)) << "constant colour";
    over.useColorCurve.value = true;
    for (const bool opaque : {true, false}) {
        im = Paint(over, 100, 20, opaque);
        EXPECT_TRUE(Rgb(im, 50, 5, 255, 0, 127)) << opaque;
        const SwatchRGB c = SwatchColour(over, SwatchRGB{64, 64, 64}, 0.5, opaque);
        EXPECT_EQ(int(c.r), 255);
        EXPECT_EQ(int(c.g), 0);
    }
}

TEST_F(ColorButtonTest, DialogColourIsOneUndoableStepWithAlphaOne) {
    // Alpha is set to 0.5 before the click so that undo can be seen restoring it, not just the
    // colour.
    record.constantColor.values[3] = 0.5f;
    Click(100);
    EXPECT_EQ(prompts.asked, 1);
    // The chosen 51 maps to 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(record.ConstantColor()[0], 51 / 255.0f);
    EXPECT_FLOAT_EQ(record.ConstantColor()[2], 204 / 255.0f);
    EXPECT_FLOAT_EQ(record.ConstantColor()[3], 1.0f) << "a chosen colour is opaque";
    GoCommandHistory.Undo();
    EXPECT_FLOAT_EQ(record.ConstantColor()[0], 1.0f);
    EXPECT_FLOAT_EQ(record.ConstantColor()[3], 0.5f);
    // The pick and its opacity change form a single step, so one undo empties the history.
    EXPECT_FALSE(GoCommandHistory.CanUndo());
    prompts.answer = wxID_CANCEL;
    Click(100);
    EXPECT_FLOAT_EQ(record.ConstantColor()[0], 1.0f) << "Cancel changes nothing";
    EXPECT_FALSE(GoCommandHistory.CanUndo());
}

TEST_F(ColorButtonTest, CheckAreaTogglesTheCurveAndOpensTheEditor) {
    ColorCurve_cls* opened = nullptr;
    // Records which curve the editor would open on, in place of a real editor window.
    ColorCurveBtn_cls::SetCurveEditorOpener([&](ColorCurve_cls* r) { opened = r; });
    Click(5);
    EXPECT_TRUE(record.UsesCurve());
    EXPECT_EQ(opened, &record) << "switched to a curve: the editor opens on it";
    EXPECT_EQ(prompts.asked, 0);
    opened = nullptr;
    Click(5);
    EXPECT_FALSE(record.UsesCurve());
    EXPECT_EQ(opened, nullptr) << "back to a constant colour: nothing opens";
    EXPECT_EQ(prompts.asked, 0);
    EXPECT_FALSE(GoCommandHistory.CanUndo()) << "the toggle is not an edit";
    // Without the check area the same click edits the colour.
    button->hasCheckArea = false;
    Click(5);
    EXPECT_EQ(prompts.asked, 1);
}

TEST_F(ColorButtonTest, PastedColourKeepsItsAlphaAndUndoRestores) {
    // Displays that cannot open the clipboard skip the test rather than fail it.
    if (!wxTheClipboard->Open()) GTEST_SKIP() << "no clipboard on this display";
    // The "COLOR=" prefix, four floats and a CRLF ending form the text the paste handler accepts.
    wxTheClipboard->SetData(new wxTextDataObject("COLOR=0.1 0.2 0.3 0.4\r\n"));
    wxTheClipboard->Close();
    wxCommandEvent paste(wxEVT_MENU, ID_PASTE_COLOR);
    button->GetEventHandler()->ProcessEvent(paste);
    EXPECT_NEAR(record.ConstantColor()[0], 0.1f, 1e-6);
    EXPECT_NEAR(record.ConstantColor()[3], 0.4f, 1e-6);
    EXPECT_FALSE(record.UsesCurve());
    GoCommandHistory.Undo();
    // Undo brings back the record's starting green of 0.8 and alpha of 1.
    EXPECT_FLOAT_EQ(record.ConstantColor()[1], 0.8f);
    EXPECT_FLOAT_EQ(record.ConstantColor()[3], 1.0f);
    // Text that is not a colour changes nothing.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject("hello"));
        wxTheClipboard->Close();
    }
    // This paste must be rejected and must not add a step that would alter the colour.
    button->GetEventHandler()->ProcessEvent(paste);
    EXPECT_FLOAT_EQ(record.ConstantColor()[1], 0.8f);
    // Copy puts the "COLOR=" text there.
    wxCommandEvent copy(wxEVT_MENU, ID_COPY_COLOR);
    button->GetEventHandler()->ProcessEvent(copy);
    wxString text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) text = data.GetText();
        wxTheClipboard->Close();
    }
    // Copy writes each channel with six decimals, in the same "COLOR=" form that paste reads.
    EXPECT_TRUE(text.StartsWith("COLOR=1.000000 0.800000 0.200000 1.000000")) << text;
}

TEST_F(ColorButtonTest, AFiltersColourEditIsUndoneOnTheFilterThatCameBackUnderItsName) {
    // A BG filter coloured on its button, deleted and brought back by undo as a new object:
    // the next undo gives the colour back to that filter. Another filter made meanwhile
    // outside the list may live where the deleted one did.
    FilterCtrl_cls list(2);
    // List 2 receives a BG filter; it carries its own colours[0] record, which the button edits.
    FilterBase_cls* bg = list.AddFilter(FILTER_BG, -1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(bg, nullptr);
    ColorCurveBtn_cls* filterButton = MakeFilterColorButton(frame, bg, 0, true);
    const wxString name = bg->GetData()->filterName.Value();
    // Copies the four starting floats so the final undo can be compared value by value.
    const std::vector<float> before(bg->GetData()->colors[0]->ConstantColor(),
                                    bg->GetData()->colors[0]->ConstantColor() + 4);

    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(filterButton);
    down.m_x = 100;
    down.m_y = 10;
    filterButton->GetEventHandler()->ProcessEvent(down);
    testsupport::DrainEvents();
    ASSERT_EQ(prompts.asked, 1);
    ASSERT_FLOAT_EQ(bg->GetData()->colors[0]->ConstantColor()[0], 51 / 255.0f);
    // The button goes before the filter is deleted because it points into that filter's data.
    filterButton->Destroy();  // its panel goes with the filter

    list.SelectFilter(bg);
    list.DeleteSelected();
    ASSERT_EQ(list.Count(), 0);
    // A second list with the same index 2 adds a BG filter, so another object may take the deleted
    // one's memory.
    FilterCtrl_cls elsewhere(2);
    elsewhere.AddFilter(FILTER_BG, -1, nullptr, nullptr, nullptr, nullptr);
    GoCommandHistory.Undo();
    ASSERT_EQ(list.Count(), 1);
    // Undo recreates the filter as a new object, so it is found again by its saved name, not by
    // the old pointer.
    FilterBase_cls* back = list.FindByName(name);
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->GetData()->colors[0]->ConstantColor()[0], 51 / 255.0f);
    // This undo must reach the recreated filter, even though the edit was made on the deleted one.
    GoCommandHistory.Undo();
    const float* now = back->GetData()->colors[0]->ConstantColor();
    EXPECT_EQ(std::vector<float>(now, now + 4), before);
    GoCommandHistory.Redo();
    EXPECT_FLOAT_EQ(back->GetData()->colors[0]->ConstantColor()[0], 51 / 255.0f);
    // The filter in the other list never took any colour.
    EXPECT_FLOAT_EQ(elsewhere.GetNode(0)->GetData()->colors[0]->ConstantColor()[0], 0.1f);
}
