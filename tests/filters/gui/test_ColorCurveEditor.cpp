// The colour-curve editor: channel selection, templates, typed channel values becoming keys,
// swapping, folding the template list, undo, and a record deleted while it is shown.
#include "tests/support/GuiTestSupport.h"
#include "tests/support/BoundedLoop.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "common/CommandHistory.h"
#include "common/gui/BitmapPanel.h"
#include "common/gui/ColourDialogEX.h"
#include "common/gui/UserPrompts.h"
#include "common/gui/GraphPanel.h"
#include "common/gui/MultiInputPanel.h"
#include "filters/ColorCurve.h"
#include "filters/gui/ColorCurveBtn.h"
#include "filters/gui/ColorCurveGUI.h"
#include "filters/gui/ColorCurveTemplate.h"
#include "tests/support/ScriptedPrompts.h"
#include "timeline/ParamGroup.h"
#include "timeline/Parameter.h"

namespace {

wxColour Background(wxWindow* w) { return w->GetBackgroundColour(); }

/// The colour square's colour for a curve colour, as the editor paints it.
wxColour SquareColour(const float c[4]) {
    auto byte = [](float v) { return static_cast<unsigned char>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f); };
    return wxColour(byte(c[0]), byte(c[1]), byte(c[2]));
}

class ColorCurveEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        GoCommandHistory.Clear();
        frame = new wxFrame(nullptr, wxID_ANY, "curves", wxPoint(20, 20), wxSize(300, 100));
        frame->Show();
        control = std::make_unique<ColorCurveCtrl_cls>(frame);
        record = std::make_unique<ColorCurve_cls>("SEQ0TYPE0Col", "Attrib 0 : Color", "1 0.8 0.2 1", 0, nullptr);
        record->useColorCurve.value = true;
        record->scalingMin.value = -2.0f;
        record->scalingMax.value = 5.0f;
        record->dependType.value = 3;
        control->SetRecord(record.get());
        control->Show(frame);
        gui = control->gui;
        ASSERT_TRUE(testsupport::PumpUntil([&] { return Settled(); })) << "the editor did not settle on screen";
    }
    void TearDown() override {
        control.reset();
        record.reset();
        frame->Destroy();
        testsupport::DrainEvents();
        GoCommandHistory.Clear();
    }
    /// The editor as the user sees it. Once shown the dialog fits itself to the toolkit's own
    /// sizes (a deferred call) and lays itself out again: the graph moves right as the channel
    /// buttons widen, but GTK places it there only at its next layout pass, and until then
    /// the pointer's events reach it in the old place's coordinates. GTK may also report a
    /// size it gave the dialog before that fit after it, which lays the dialog out at the old
    /// size once more. Settled: no deferred call is left, the dialog is at least as large as
    /// its content needs, and the graph was painted where it is and at the size it has, so
    /// the columns a test reads and points at are those on the screen.
    bool Settled() const {
        const wxSize need = gui->GetSizer()->ComputeFittingClientSize(gui);
        const wxSize now = gui->GetClientSize();
        const GraphPanel_cls* g = gui->graph;
        return gui->IsShownOnScreen() && !wxTheApp->HasPendingEvents() && now.x >= need.x && now.y >= need.y &&
               g->PaintedRect() == wxRect(g->GetPosition(), g->GetClientSize());
    }
    void ClickChannel(int c) {
        wxCommandEvent e(wxEVT_BUTTON, ID_COLOR_CHANNEL_R + c);
        e.SetEventObject(gui->channelButtons[c]);
        gui->channelButtons[c]->GetEventHandler()->ProcessEvent(e);
        testsupport::DrainEvents();
    }
    void Mouse(wxWindow* w, wxEventType type, int x, int y) {
        wxMouseEvent e(type);
        e.SetEventObject(w);
        e.m_x = x;
        e.m_y = y;
        e.m_leftDown = type != wxEVT_LEFT_UP;
        w->GetEventHandler()->ProcessEvent(e);
        testsupport::DrainEvents();
    }
    /// Drags the graph's cursor with the pointer from where it is to the column of curve
    /// position `x`, as a user does: through the X server, where the graph grabs the pointer
    /// on the press and the crossing and motion events that grab brings arrive in order with
    /// the drag's own. Each step waits for what it needs: the editor settled where it is
    /// drawn (so the press lands on the cursor line), the press taken by the graph, the
    /// motion at the target column (the cursor follows one event behind the pointer), and
    /// the release handled.
    [[nodiscard]] testing::AssertionResult MoveCursorTo(double x) {
        GraphPanel_cls* g = gui->graph;
        if (!testsupport::PumpUntil([&] { return Settled(); }))
            return testing::AssertionFailure() << "the editor did not settle on screen";
        const int from = g->GetCursorColumn(), to = g->ColumnOf(x), y = g->GetClientSize().y / 2;
        struct Seen {
            bool pressed = false, released = false;
            wxPoint press{-1, -1}, last{-1, -1};
        };
        auto seen = std::make_shared<Seen>();
        auto onPress = [seen](wxMouseEvent& e) {
            seen->pressed = true;
            seen->press = e.GetPosition();
            e.Skip();
        };
        auto onMotion = [seen](wxMouseEvent& e) {
            seen->last = e.GetPosition();
            e.Skip();
        };
        auto onRelease = [seen](wxMouseEvent& e) {
            seen->released = true;
            e.Skip();
        };
        g->Bind(wxEVT_LEFT_DOWN, onPress);
        g->Bind(wxEVT_MOTION, onMotion);
        g->Bind(wxEVT_LEFT_UP, onRelease);
        testing::AssertionResult result = testing::AssertionSuccess();
        wxUIActionSimulator sim;
        sim.MouseMove(g->ClientToScreen(wxPoint(from, y)));
        sim.MouseDown();
        if (!testsupport::PumpUntil([&] { return seen->pressed && g->HasCapture(); })) {
            result = testing::AssertionFailure() << "the graph saw no press";
        } else if (std::abs(seen->press.x - from) > 5) {
            result = testing::AssertionFailure()
                     << "the press landed on column " << seen->press.x << ", not on the cursor at " << from;
        } else {
            sim.MouseMove(g->ClientToScreen(wxPoint(to, y)));
            if (!testsupport::PumpUntil([&] { return seen->last.x == to; }))
                result = testing::AssertionFailure() << "the drag never reached column " << to;
        }
        sim.MouseUp();
        if (!testsupport::PumpUntil([&] { return seen->released && !g->HasCapture(); }) && result)
            result = testing::AssertionFailure() << "the graph saw no release";
        g->Unbind(wxEVT_LEFT_DOWN, onPress);
        g->Unbind(wxEVT_MOTION, onMotion);
        g->Unbind(wxEVT_LEFT_UP, onRelease);
        if (result && g->GetCursorColumn() != to)
            result = testing::AssertionFailure() << "the cursor is on column " << g->GetCursorColumn()
                                                 << ", not " << to;
        return result;
    }
    /// Curve position of the graph's cursor.
    double CursorPosition() const { return gui->graph->PixelToX(gui->graph->GetCursorColumn()); }
    /// Moves the cursor to `x` and checks that the colour square shows the record's colour
    /// there, and that the graph draws the red and green curves where the record's red and
    /// green are, a little left of the cursor (off its line and off the keys at 0.8 and 1).
    void ExpectShownAsTheRecordGives(double x) {
        GraphPanel_cls* g = gui->graph;
        ASSERT_TRUE(MoveCursorTo(x));
        float colour[4];
        record->ColorAt(static_cast<float>(CursorPosition()), colour);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return gui->pickButton->GetBackgroundColour() == SquareColour(colour); }))
            << "the colour square shows " << gui->pickButton->GetBackgroundColour().GetAsString().utf8_string()
            << " where the record gives " << SquareColour(colour).GetAsString().utf8_string();
        const wxSize size = g->GetClientSize();
        g->SetDrawSize(size.x, size.y);
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            g->Render(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        const int column = g->ColumnOf(x - 0.04);
        float there[4];
        record->ColorAt(static_cast<float>(g->PixelToX(column)), there);
        // Sloped lines are smoothed: a pixel of the curve is mostly its channel's colour.
        auto drawnNear = [&](int row, int channel) {
            for (int y = std::max(row - 1, 0); y <= std::min(row + 1, size.y - 1); ++y) {
                const int rgb[3] = {image.GetRed(column, y), image.GetGreen(column, y), image.GetBlue(column, y)};
                bool pen = rgb[channel] >= 200;
                for (int k = 0; k < 3; ++k)
                    if (k != channel) pen = pen && rgb[k] <= 100;
                if (pen) return true;
            }
            return false;
        };
        EXPECT_TRUE(drawnNear(g->RowOf(there[0]), 0)) << "the red curve is not where the record's red is";
        EXPECT_TRUE(drawnNear(g->RowOf(there[1]), 1)) << "the green curve is not where the record's green is";
    }
    std::vector<CurveKeyPoint> Keys(int c) const { return record->curve->CurveKeys(c); }
    void ApplyTemplate(int i) {
        ColorCurveBtn_cls* b = gui->templates->Button(i);
        wxCommandEvent e(wxEVT_BUTTON, b->GetId());
        e.SetEventObject(b);
        gui->templates->GetEventHandler()->ProcessEvent(e);
        testsupport::DrainEvents();
    }

    wxFrame* frame = nullptr;
    std::unique_ptr<ColorCurveCtrl_cls> control;
    std::unique_ptr<ColorCurve_cls> record;
    ColorCurveGUI_cls* gui = nullptr;
};

TEST_F(ColorCurveEditorTest, TitleNamesTheRecordAndItsScalingIsShown) {
    EXPECT_EQ(gui->GetTitle(), "Color Curve Editor : Attrib 0 : Color");
    EXPECT_FALSE(gui->hint->IsShown());
    EXPECT_EQ(gui->scalingPanel->GetItem(gui->minItem).variable, &record->scalingMin.value);
    EXPECT_EQ(gui->scalingPanel->GetItem(gui->dependItem).variable, &record->dependType.value);
    // none edited: the title names nothing, and the editor says how to choose a colour
    control->SetRecord(nullptr);
    EXPECT_EQ(gui->GetTitle(), "Color Curve Editor");
    EXPECT_TRUE(gui->hint->IsShown());
    wxString hint = gui->hint->GetLabel();
    hint.Replace("\n", " ");
    EXPECT_NE(hint.Find("Click the curve icon"), wxNOT_FOUND);
    EXPECT_EQ(gui->scalingPanel->GetItem(gui->minItem).variable, &gui->dummyFloat);
}

TEST_F(ColorCurveEditorTest, ChannelButtonSelectsThenReleasesItsChannel) {
    const wxColour plain = Background(gui->channelButtons[0]);
    ClickChannel(0);
    EXPECT_EQ(record->curve->SelectedCurve(), 0);
    EXPECT_EQ(Background(gui->channelButtons[0]), wxColour(255, 0, 0));
    ClickChannel(0);
    EXPECT_EQ(record->curve->SelectedCurve(), -1);
    EXPECT_EQ(Background(gui->channelButtons[0]), plain);
    ClickChannel(2);
    EXPECT_EQ(Background(gui->channelButtons[2]), wxColour(0, 0, 255));
    EXPECT_EQ(gui->channelButtons[2]->GetForegroundColour(), wxColour(255, 255, 255));
}

TEST_F(ColorCurveEditorTest, TemplateReplacesTheCurvesKeepsTheSettingsAndUndoes) {
    const wxString before = record->WriteText();
    ApplyTemplate(0);  // "Red Yellow"
    float c[4];
    record->ColorAt(1.0f, c);
    EXPECT_NEAR(c[0], 1.0f, 1e-5);
    EXPECT_NEAR(c[1], 1.0f, 1e-5);
    EXPECT_NEAR(c[2], 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(record->scalingMin.value, -2.0f);
    EXPECT_FLOAT_EQ(record->scalingMax.value, 5.0f);
    EXPECT_EQ(record->dependType.value, 3u);
    EXPECT_TRUE(record->useColorCurve.value);
    ASSERT_TRUE(GoCommandHistory.CanUndo());
    GoCommandHistory.Undo();
    EXPECT_EQ(record->WriteText(), before);
}

TEST_F(ColorCurveEditorTest, SwapRGBOnRedYellowGivesBlueToMagenta) {
    ApplyTemplate(0);
    wxCommandEvent e(wxEVT_BUTTON, gui->swapButton->GetId());
    e.SetEventObject(gui->swapButton);
    gui->swapButton->GetEventHandler()->ProcessEvent(e);
    float c0[4], c1[4];
    record->ColorAt(0.0f, c0);
    record->ColorAt(1.0f, c1);
    EXPECT_NEAR(c0[0], 0, 1e-5); EXPECT_NEAR(c0[1], 0, 1e-5); EXPECT_NEAR(c0[2], 1, 1e-5);
    EXPECT_NEAR(c1[0], 1, 1e-5); EXPECT_NEAR(c1[1], 0, 1e-5); EXPECT_NEAR(c1[2], 1, 1e-5);
}

TEST_F(ColorCurveEditorTest, TypedChannelValueBecomesAKeyAtTheCursor) {
    ASSERT_TRUE(MoveCursorTo(0.3));
    const double x = gui->graph->PixelToX(gui->graph->GetCursorColumn());
    ASSERT_NEAR(x, 0.3, 0.01) << "the cursor did not move";
    const auto redBefore = Keys(0), greenBefore = Keys(1), blueBefore = Keys(2);
    gui->cursorColour[1] = 0.5f;
    gui->OnChannelEdited(gui->channelItems[1] + 1);  // the "G" entry's final change
    bool found = false;
    for (const CurveKeyPoint& k : Keys(1))
        if (std::abs(k.time - x) < 1e-6) found = std::abs(k.value - 0.5) < 1e-6;
    EXPECT_TRUE(found) << "no green key of 0.5 at the cursor";
    EXPECT_EQ(Keys(0).size(), redBefore.size());
    EXPECT_EQ(Keys(2).size(), blueBefore.size());
    GoCommandHistory.Undo();
    EXPECT_EQ(Keys(1).size(), greenBefore.size()) << "undo keeps the green key";
}

// "Select Color" sets a key of the chosen colour at the cursor; the channel fields then show
// the key's values: a channel chosen as 0 reads "0" (not a remainder of the curve between
// the cursor's float position and the key's double time, such as 5.8491003e-08), and every
// channel reads the value the key holds.
TEST_F(ColorCurveEditorTest, SelectColorShowsTheKeysValuesInTheChannelFields) {
    testsupport::ScopedColourAnswer prompts(frame);
    prompts.answer = wxColour(0, 0, 255);
    auto entry = [&](int c) {
        auto* text = dynamic_cast<wxTextCtrl*>(gui->channelPanel->GetItemControl(gui->channelItems[c] + 1));
        return text ? text->GetValue() : wxString("(no entry)");
    };
    // Positions between the record's end keys, where its red and green are far from 0.
    for (double at : {0.3, 0.47, 0.71}) {
        SCOPED_TRACE(at);
        ASSERT_TRUE(MoveCursorTo(at));
        wxCommandEvent pick(wxEVT_BUTTON, ID_COLOR_PICK);
        gui->GetEventHandler()->ProcessEvent(pick);
        control->UpdateGUI(true);  // what the curve's refresh command does
        testsupport::DrainEvents();
        const float want[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(gui->cursorColour[c], want[c]) << "channel " << c;
            double shown = -1;
            EXPECT_TRUE(entry(c).ToCDouble(&shown)) << entry(c);
            EXPECT_EQ(shown, double(want[c])) << "channel " << c << " shows \"" << entry(c) << "\"";
        }
        EXPECT_EQ(entry(0), "0");
        EXPECT_EQ(entry(1), "0");
        GoCommandHistory.Undo();
    }
}

/// (time, value) of each key, for comparing whole channels.
std::vector<std::pair<double, double>> Points(const std::vector<CurveKeyPoint>& keys) {
    std::vector<std::pair<double, double>> out;
    for (const CurveKeyPoint& k : keys) out.emplace_back(k.time, k.value);
    return out;
}

// However many files are loaded (101 files give the scene a step of 0.01, three 0.5, one 1),
// the editor places and reads keys on the curve itself: "Insert Key" at 0.8 keeps the end
// keys and adds the colour the curve has there, a G typed at 0.3 adds a green key and keeps
// every other, the graph and the colour square show the colours the record gives, and undo
// gives the keys back.
TEST_F(ColorCurveEditorTest, KeysLieOnTheCurveWhateverTheSceneStep) {
    struct Case {
        int files;
        double step;
    };
    const Case cases[] = {{101, 0.01}, {3, 0.5}, {1, 1.0}};
    struct RestoreStep {
        ~RestoreStep() { SetSceneFrameCount(100, 1); }
    } restoreStep;
    for (const Case& cs : cases) {
        SCOPED_TRACE(testing::Message() << cs.files << " files, step " << cs.step);
        SetSceneFrameCount(cs.files - 1, 1);
        ASSERT_DOUBLE_EQ(GdSceneTimeStep, cs.step);
        const wxString original = record->WriteText();
        const uint32_t start = GoCommandHistory.Cursor();

        // Near the end of the curve, where half a scene step reaches the last key.
        ExpectShownAsTheRecordGives(0.9);
        if (HasFatalFailure()) return;

        ASSERT_TRUE(MoveCursorTo(0.8));
        const double at = CursorPosition();
        ASSERT_NEAR(at, 0.8, 0.005);
        wxCommandEvent insert(wxEVT_BUTTON, ID_COLOR_INSERT_KEY);
        insert.SetEventObject(gui->insertButton);
        gui->GetEventHandler()->ProcessEvent(insert);
        const double added[4] = {at, 1 - at, 0, 1};
        const double first[4] = {0, 1, 0, 1}, last[4] = {1, 0, 0, 1};
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "channel " << "RGBA"[k]);
            const auto keys = Keys(k);
            ASSERT_EQ(keys.size(), 3u);
            EXPECT_EQ(keys[0].time, 0.0);
            EXPECT_EQ(keys[0].value, first[k]);
            EXPECT_EQ(keys[1].time, at);
            EXPECT_NEAR(keys[1].value, added[k], 1e-9);
            EXPECT_EQ(keys[2].time, 1.0);
            EXPECT_EQ(keys[2].value, last[k]);
        }

        // Past the new key too.
        ExpectShownAsTheRecordGives(0.9);
        if (HasFatalFailure()) return;

        // A G of 0.5 typed with the cursor at 0.3: one green key more, every other key kept.
        ASSERT_TRUE(MoveCursorTo(0.3));
        const double x = CursorPosition();
        std::vector<std::pair<double, double>> before[4];
        for (int k = 0; k < 4; ++k) before[k] = Points(Keys(k));
        gui->cursorColour[1] = 0.5f;
        gui->OnChannelEdited(gui->channelItems[1] + 1);  // the "G" entry's final change
        auto green = before[1];
        green.insert(green.begin() + 1, {x, 0.5});
        EXPECT_EQ(Points(Keys(1)), green);
        for (int k : {0, 2, 3}) EXPECT_EQ(Points(Keys(k)), before[k]) << "channel " << "RGBA"[k];

        ASSERT_TRUE(testsupport::RepeatWhile(
            [&] { return GoCommandHistory.Cursor() > start && GoCommandHistory.CanUndo(); },
            [] { GoCommandHistory.Undo(); }, GoCommandHistory.Size(), "undo back to the start"));
        EXPECT_EQ(record->WriteText(), original) << "undo did not give the keys back";
    }
}

TEST_F(ColorCurveEditorTest, FoldingTheTemplatesShrinksTheHeightNotTheWidth) {
    const wxSize open = gui->GetSize();
    ASSERT_TRUE(gui->templates->ListShown());
    BitmapPanel_cls* fold = gui->templates->FoldButton();
    Mouse(fold, wxEVT_LEFT_DOWN, 3, 3);
    Mouse(fold, wxEVT_LEFT_UP, 3, 3);
    // The list folds on a deferred call after the release.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !gui->templates->ListShown(); })) << "the list did not fold";
    // Then fitted to its folded content: a height GTK reports late, from before the fold,
    // lays the dialog out taller than that again for a moment.
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        return Settled() && gui->GetClientSize().y == gui->GetSizer()->ComputeFittingClientSize(gui).y;
    })) << "the folded editor was not fitted to its content";
    int hidden = 0;
    for (wxWindow* w : gui->templates->GetChildren())
        if (!w->IsShown()) ++hidden;
    EXPECT_EQ(hidden, 18);
    EXPECT_EQ(gui->GetSize().x, open.x);
    EXPECT_LT(gui->GetSize().y, open.y);
}

TEST_F(ColorCurveEditorTest, ActionsWithoutARecordDoNothing) {
    control->SetRecord(nullptr);
    ClickChannel(1);
    wxCommandEvent e(wxEVT_BUTTON, ID_COLOR_INSERT_KEY);
    gui->GetEventHandler()->ProcessEvent(e);
    gui->OnChannelEdited(gui->channelItems[0] + 1);
    EXPECT_FALSE(GoCommandHistory.CanUndo());
    EXPECT_EQ(record->curve->SelectedCurve(), -1);
}

TEST_F(ColorCurveEditorTest, DeletedRecordLeavesTheEditorEmpty) {
    record.reset();
    EXPECT_EQ(control->Record(), nullptr);
    EXPECT_EQ(gui->GetTitle(), "Color Curve Editor");
    EXPECT_TRUE(gui->hint->IsShown());
    EXPECT_EQ(gui->graph->group, nullptr);
    gui->Refresh();
    gui->Update();
    // Painting the swatch, ruler and graph must not touch the deleted record.
    EXPECT_TRUE(testsupport::DrainEvents());
}

TEST_F(ColorCurveEditorTest, MinAndMaxFieldsShowTheRangeTheViewsDraw) {
    // The views give an empty range a width of 1 (Max := Min + 1) before they draw. After
    // each step, and after the views' repair, the Min and Max fields show what the record
    // holds: Min 5 typed over Max 5, Max 5 typed again, then Undo and Redo.
    auto field = [&](int item) { return dynamic_cast<wxTextEntry*>(gui->scalingPanel->GetItemControl(item)); };
    auto type = [&](int item, const char* text) {
        field(item)->ChangeValue(text);
        gui->scalingPanel->CommitItems(item, true);
        testsupport::DrainEvents();
    };
    // An undo or redo refreshes the editor (the shell's refresh after each step).
    auto undoRedo = [&](bool undo) {
        if (undo) GoCommandHistory.Undo();
        else GoCommandHistory.Redo();
        control->UpdateGUI(true);
        testsupport::DrainEvents();
    };
    auto agree = [&]() -> ::testing::AssertionResult {
        record->UpdateScaling();  // what the views do before they draw
        const wxString min = field(gui->minItem)->GetValue(), max = field(gui->maxItem)->GetValue();
        double shownMin = 0, shownMax = 0;
        if (min.ToCDouble(&shownMin) && max.ToCDouble(&shownMax) && shownMin == record->scalingMin.value &&
            shownMax == record->scalingMax.value)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the fields show " << min << " .. " << max << ", the record holds "
                                             << record->scalingMin.value << " .. " << record->scalingMax.value;
    };
    ASSERT_NE(field(gui->minItem), nullptr);
    ASSERT_FLOAT_EQ(record->scalingMax.value, 5.0f);
    type(gui->minItem, "5");
    EXPECT_TRUE(agree()) << "Min 5";
    EXPECT_FLOAT_EQ(record->scalingMax.value, 6.0f);
    type(gui->maxItem, "5");
    EXPECT_TRUE(agree()) << "Max 5";
    EXPECT_FLOAT_EQ(record->scalingMax.value, 6.0f);
    undoRedo(true);
    EXPECT_TRUE(agree()) << "undone";
    undoRedo(true);
    EXPECT_TRUE(agree()) << "undone twice";
    EXPECT_FLOAT_EQ(record->scalingMin.value, -2.0f);
    undoRedo(false);
    EXPECT_TRUE(agree()) << "redone";
    EXPECT_FLOAT_EQ(record->scalingMax.value, 6.0f);
}

TEST_F(ColorCurveEditorTest, ADeletedRecordLeavesNoValueInTheFields) {
    // The record's colour at the cursor is green (G and A 1): once its holder deletes it the
    // fields keep nothing of it and take no typing, and the hint the editor then shows pushes
    // no row of the columns out of the dialog or under another.
    ASSERT_FLOAT_EQ(gui->cursorColour[1], 1.0f);
    record.reset();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return Settled(); }))
        << "the dialog stays smaller than its rows need: " << gui->GetClientSize().y << " high for "
        << gui->GetSizer()->ComputeFittingClientSize(gui).y;
    for (int c = 0; c < 4; ++c) {
        auto* entry = dynamic_cast<wxTextEntry*>(gui->channelPanel->GetItemControl(gui->channelItems[c] + 1));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetValue(), "0") << "channel " << c;
        EXPECT_FALSE(gui->channelPanel->GetItemControl(gui->channelItems[c] + 1)->IsEnabled()) << "channel " << c;
    }
    for (int item : {gui->minItem, gui->maxItem, gui->dependItem})
        EXPECT_FALSE(gui->scalingPanel->GetItemControl(item)->IsEnabled()) << "scaling item " << item;
    const wxRect client(wxPoint(0, 0), gui->GetClientSize());
    const wxRect channels = gui->channelPanel->GetRect(), flip = gui->flipButton->GetRect();
    for (wxWindow* w : {static_cast<wxWindow*>(gui->channelPanel), static_cast<wxWindow*>(gui->flipButton),
                        static_cast<wxWindow*>(gui->graph), static_cast<wxWindow*>(gui->insertButton),
                        static_cast<wxWindow*>(gui->templates)})
        EXPECT_TRUE(client.Contains(w->GetRect())) << w->GetName() << " leaves the dialog";
    EXPECT_LE(channels.GetBottom(), flip.GetTop()) << "the channel rows run under Flip Color";
    EXPECT_LE(gui->insertButton->GetRect().GetBottom(), gui->templates->GetRect().GetTop());
    EXPECT_GE(gui->graph->GetClientSize().y, 150) << "the graph was squeezed";
}

TEST_F(ColorCurveEditorTest, CurveButtonHandsItsRecordToTheEditor) {
    ColorCurve_cls other("SEQ1TYPE0Col", "Attrib 1 : Color", "0 0 1 1", 0, nullptr);
    other.useColorCurve.value = true;
    auto* button = new ColorCurveBtn_cls(frame, &other, true, true, false);
    Mouse(button, wxEVT_LEFT_DOWN, 40, 10);
    EXPECT_EQ(control->Record(), &other);
    EXPECT_EQ(gui->GetTitle(), "Color Curve Editor : Attrib 1 : Color");
    control->SetRecord(nullptr);
    button->Destroy();
}

}  // namespace

TEST_F(ColorCurveEditorTest, ChannelKeysTypedInTheGraphShowOnTheChannelButtons) {
    const wxColour plain = Background(gui->channelButtons[0]);
    gui->graph->SetFocus();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return wxWindow::FindFocus() == gui->graph; }, 20000));
    wxUIActionSimulator sim;
    struct Case {
        int key;
        int selected;  ///< the channel picked, -1 all
        wxColour red, green;
    };
    // A key picks its channel, the same key again gives all channels back.
    const Case cases[] = {{'g', 1, plain, wxColour(0, 255, 0)},
                          {'r', 0, wxColour(255, 0, 0), plain},
                          {'r', -1, plain, plain}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << char(c.key) << " -> " << c.selected);
        sim.Char(c.key);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return record->curve->SelectedCurve() == c.selected; }, 20000));
        EXPECT_TRUE(testsupport::WaitFor(
            [&] { return Background(gui->channelButtons[0]) == c.red && Background(gui->channelButtons[1]) == c.green; },
            "the channel buttons to show the channel picked"));
        EXPECT_EQ(Background(gui->channelButtons[0]), c.red);
        EXPECT_EQ(Background(gui->channelButtons[1]), c.green);
    }
}

// The controller deleted with its dialog open: the dialog goes later, at idle time, and
// must leave the memory the controller held alone by then. The controller lives in memory
// of the test's own, filled after its deletion with a pattern that still names the dialog
// where the controller kept it: a dialog that reached back would change it.
TEST(ColorCurveEditorAlone, DialogDestroyedAfterItsControllerLeavesTheControllersMemoryAlone) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "curves", wxPoint(20, 20), wxSize(300, 100));
    frame->Show();
    alignas(ColorCurveCtrl_cls) unsigned char memory[sizeof(ColorCurveCtrl_cls)];
    auto* control = new (memory) ColorCurveCtrl_cls(frame);
    control->Show(frame);
    ColorCurveGUI_cls* dialog = control->gui;
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return dialog->IsShownOnScreen(); }));
    const std::size_t guiAt = std::size_t(reinterpret_cast<unsigned char*>(&control->gui) - memory);
    control->~ColorCurveCtrl_cls();
    std::vector<unsigned char> pattern(sizeof memory, 0xA5);
    std::memcpy(pattern.data() + guiAt, &dialog, sizeof dialog);
    std::memcpy(memory, pattern.data(), sizeof memory);
    EXPECT_TRUE(testsupport::DrainEvents());  // the dialog's deferred destruction
    EXPECT_EQ(std::memcmp(memory, pattern.data(), sizeof memory), 0) << "the dialog wrote into its deleted controller";
    frame->Destroy();
    testsupport::DrainEvents();
}
