// The curve graph: drag snapping, coordinates, the coloured curves as drawn, and key
// edits made with the mouse and the cursor, each one undo step.
#include "tests/support/GuiTestSupport.h"
#include "tests/support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <cmath>
#include <memory>

#include "common/CommandHistory.h"
#include "common/gui/ColourDialogEX.h"
#include "common/gui/GraphPanel.h"
#include "common/gui/UserPrompts.h"
#include "timeline/ParamGroup.h"

using testsupport::Pump;
using testsupport::PumpUntil;

namespace {

// SnapDragOffset zeroes, in place, the part of a drag that is small beside the other part. A
// longer drag tolerates less angle: 40×8 (about 11°) snaps flat, but 200×30 (about 8.5°) keeps
// both parts.
TEST(GraphPanelSnap, NearlyAxialDragsSnapToTheAxis) {
    struct Case {
        int dx, dy, wantDx, wantDy;
    } cases[] = {
        {40, 8, 40, 0},      // short, about 11 degrees: time only
        {-40, 8, -40, 0},    // leftward, about 169 degrees
        {200, 20, 200, 0},   // long and flat: time only
        {200, 30, 200, 30},  // long with 30 px of drop: both
        {20, 100, 0, 100},   // vertical with wobble: value only
        {-20, -100, 0, -100},
        {30, 40, 30, 40},    // diagonal: both
        {5, 40, 0, 40},      // short and steep (about 83 degrees): value only
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Copies are made because SnapDragOffset changes its arguments.
        int dx = c.dx, dy = c.dy;
        GraphPanel_cls::SnapDragOffset(dx, dy);
        EXPECT_EQ(dx, c.wantDx) << c.dx << "," << c.dy;
        EXPECT_EQ(dy, c.wantDy) << c.dx << "," << c.dy;
    }
}

TEST(GraphPanelSnap, WideGraphsSampleFewerColumns) {
    // The step doubles as the width grows: 1 up to 320 columns, 2 from 321 to 640, and 4 at 700.
    EXPECT_EQ(GraphPanel_cls::SampleStep(320), 1);
    EXPECT_EQ(GraphPanel_cls::SampleStep(321), 2);
    EXPECT_EQ(GraphPanel_cls::SampleStep(640), 2);
    EXPECT_EQ(GraphPanel_cls::SampleStep(700), 4);
}

// Fixture: a group with components R, G, B and A, each with one key at the constant levels 0.1 to
// 0.4, shown in a 300×200 graph. It counts ID_GRAPH_CHANGED menu events that reach the host.
class GraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GoCommandHistory is global. Clearing it in SetUp and TearDown keeps undo counts from one
        // test out of the next.
        GoCommandHistory.Clear();
        group = std::make_unique<ParamGroup_cls>("Color", std::vector<std::string>{"R", "G", "B", "A"},
                                                 0, 1);  // keyed along the domain
        // Constant curves, far from each other and from the middle row.
        const double levels[4] = {0.1, 0.2, 0.3, 0.4};
        // Each component starts with the single key keys[0]. The tests rely on this when they
        // expect two keys after an insert.
        for (int j = 0; j < 4; ++j) group->Component(j).keys[0].value = levels[j];
        frame = new wxFrame(nullptr, wxID_ANY, "graph host", wxPoint(60, 60), wxSize(360, 260));
        // The graph sits on a panel of its own, so the frame does not stretch it.
        host = new wxPanel(frame, wxID_ANY);
        graph = new GraphPanel_cls(host, wxID_ANY, wxPoint(0, 0), wxSize(300, 200), true);
        // The graph only points at the group. The unique_ptr frees it after TearDown has destroyed
        // the frame.
        graph->group = group.get();
        host->Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            if (e.GetId() == ID_GRAPH_CHANGED) ++changedPosts;
        });
    }
    void TearDown() override {
        frame->Destroy();
        testsupport::DrainEvents();
        GoCommandHistory.Clear();
    }
    // Refresh and drain, so a paint has happened before any input is simulated.
    void ShowIt() {
        frame->Show();
        ASSERT_TRUE(PumpUntil([&] { return graph->IsShownOnScreen(); }));
        frame->Raise();
        graph->Refresh();
        testsupport::DrainEvents();
    }
    wxPoint Screen(int x, int y) { return graph->ClientToScreen(wxPoint(x, y)); }
    // Moves in five equal steps, so the graph gets several motion events rather than one jump. (to
    // - from) * k / 5 is integer arithmetic.
    void Drag(wxPoint from, wxPoint to) {
        wxUIActionSimulator sim;
        EXPECT_TRUE(testsupport::MovePointer(sim, Screen(from.x, from.y)));
        sim.MouseDown();
        testsupport::DrainEvents();
        for (int k = 1; k <= 5; ++k) {
            const wxPoint p = from + (to - from) * k / 5;
            EXPECT_TRUE(testsupport::MovePointer(sim, Screen(p.x, p.y)));
        }
        sim.MouseUp();
        testsupport::DrainEvents();
    }
    // The key-down is sent straight to the graph's handler, so no keyboard focus is needed.
    void Key(int code) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(graph);
        graph->GetEventHandler()->ProcessEvent(event);
        testsupport::DrainEvents();
    }
    int KeyCount(int j) { return group->Component(j).GetKeyCount(); }

    std::unique_ptr<ParamGroup_cls> group;
    wxFrame* frame = nullptr;
    wxPanel* host = nullptr;
    GraphPanel_cls* graph = nullptr;
    int changedPosts = 0;
};

TEST_F(GraphTest, CoordinatesRoundTripAndClampToTheLimits) {
    // In a 300×200 area, the domain 0..1 maps to columns 1..299 and the values 1..0 to rows
    // 1..199. Row 0 is left for the outline.
    graph->SetDrawSize(300, 200);
    EXPECT_EQ(graph->ColumnOf(0.0), 1);
    EXPECT_EQ(graph->ColumnOf(1.0), 299);
    EXPECT_EQ(graph->RowOf(1.0), 1);
    EXPECT_EQ(graph->RowOf(0.0), 199);
    // Column to x and back gives the same column.
    for (int c : {1, 57, 150, 299}) EXPECT_EQ(graph->ColumnOf(graph->PixelToX(c)), c);
    // Pixels outside the area clamp to the domain's ends.
    EXPECT_EQ(graph->PixelToX(-40), 0.0);
    EXPECT_EQ(graph->PixelToX(400), 1.0);
    EXPECT_EQ(graph->PixelToY(-10), 1.0);
    // A zoomed view still clamps to the 0..1 domain.
    graph->SetXRange(0.5, 1.0);
    EXPECT_EQ(graph->ColumnOf(0.5), 1);
    EXPECT_NEAR(graph->PixelToX(150), 0.75, 0.002);
    // Degenerate sizes and ranges do not divide by zero.
    graph->SetDrawSize(2, 2);
    EXPECT_TRUE(std::isfinite(graph->PixelToX(1)));
    graph->SetXRange(0.3, 0.3);
    EXPECT_EQ(graph->ColumnOf(0.3), 1);
}

TEST_F(GraphTest, CurvesAreDrawnInTheirChannelColours) {
    graph->SetDrawSize(300, 200);
    wxBitmap bitmap(300, 200, 24);
    {
        wxMemoryDC dc(bitmap);
        // Render draws into any DC, here a bitmap, without the window being shown.
        graph->Render(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    auto at = [&](int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    const int column = 150;
    // At column 150 each constant curve has its own row: R is drawn pure red, G pure green, B pure
    // blue and A white.
    EXPECT_EQ(at(column, graph->RowOf(0.1)), wxColour(255, 0, 0));
    EXPECT_EQ(at(column, graph->RowOf(0.2)), wxColour(0, 255, 0));
    EXPECT_EQ(at(column, graph->RowOf(0.3)), wxColour(0, 0, 255));
    EXPECT_EQ(at(column, graph->RowOf(0.4)), wxColour(255, 255, 255));
    EXPECT_EQ(at(column, graph->RowOf(0.7)), *wxLIGHT_GREY) << "background between the curves";
    EXPECT_EQ(at(column, 0), *wxBLACK) << "outline";
    // The selected channel is drawn two pixels wide.
    group->selectedComponent = 0;
    {
        wxMemoryDC dc(bitmap);
        graph->Render(dc);
    }
    const wxImage wide = bitmap.ConvertToImage();
    const int row = graph->RowOf(0.1);
    // Counting red pixels in the five rows around the curve's row gives the width of its line.
    int redRows = 0;
    for (int y = row - 2; y <= row + 2; ++y)
        if (wide.GetRed(column, y) == 255 && wide.GetGreen(column, y) == 0) ++redRows;
    EXPECT_EQ(redRows, 2);
}

TEST_F(GraphTest, KeyInsertedAtTheDraggedCursorIsOneUndoStep) {
    ShowIt();
    // The cursor starts at column 1, the start of the domain.
    ASSERT_EQ(graph->GetCursorColumn(), 1);
    // Dragging the cursor line (pressed within 5 pixels of it) moves it.
    Drag(wxPoint(3, graph->RowOf(0.8)), wxPoint(150, graph->RowOf(0.8)));
    // The cursor only needs to end within 30 columns of 150.
    EXPECT_NEAR(graph->GetCursorColumn(), 150, 30);
    // Moving the cursor posts ID_GRAPH_CHANGED to the host.
    EXPECT_GT(changedPosts, 0);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(KeyCount(j), 1) << "a cursor drag edits nothing";

    // Cursor() is the position in the history. One insert across all four components must move it
    // forward, and one Undo must bring it back to exactly here.
    const uint32_t cursor = GoCommandHistory.Cursor();
    graph->InsertKeyAtCursor();
    const double t = graph->PixelToX(graph->GetCursorColumn());
    for (int j = 0; j < 4; ++j) {
        ASSERT_EQ(KeyCount(j), 2);
        const ParamKey_cls& key = group->Component(j).keys[1];
        EXPECT_NEAR(key.time, t, 1e-9);
        // Each new key takes its component's level, 0.1 × (j + 1), and is the only selected key of
        // that component.
        EXPECT_NEAR(key.value, 0.1 * (j + 1), 1e-9);
        EXPECT_TRUE(key.selected);
        EXPECT_FALSE(group->Component(j).keys[0].selected);
    }
    EXPECT_GT(GoCommandHistory.Cursor(), cursor);
    GoCommandHistory.Undo();
    EXPECT_EQ(GoCommandHistory.Cursor(), cursor);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(KeyCount(j), 1);
}

TEST_F(GraphTest, DraggingASelectedKeyUpMovesItsValueAsOneUndoStep) {
    ShowIt();
    Drag(wxPoint(3, graph->RowOf(0.8)), wxPoint(150, graph->RowOf(0.8)));
    graph->InsertKeyAtCursor();
    // Clears the selection the insert left on all four new keys.
    group->DeselectKeys();
    const ParamKey_cls before = group->Component(0).keys[1];
    const double level1 = group->Component(1).keys[1].value;
    // The drag starts at the column and row of R's new key.
    const int x = graph->ColumnOf(before.time);
    const int y = graph->RowOf(before.value);
    const uint32_t cursor = GoCommandHistory.Cursor();

    // Straight up by 60 pixels, with a little sideways wobble that the snap removes.
    Drag(wxPoint(x, y), wxPoint(x + 4, y - 60));
    const ParamKey_cls& after = group->Component(0).keys[1];
    // Rows 1..199 span the value range in 198 steps, so 60 pixels up adds about 60 / 198 to the
    // value.
    EXPECT_NEAR(after.value, before.value + 60.0 / 198.0, 0.01);
    EXPECT_EQ(after.time, before.time);
    EXPECT_EQ(group->Component(1).keys[1].value, level1) << "only the picked key moves";
    // The drag leaves no command block open.
    EXPECT_EQ(GoCommandHistory.BlockDepth(), 0);
    GoCommandHistory.Undo();
    EXPECT_EQ(GoCommandHistory.Cursor(), cursor) << "the drag is one undo step";
    EXPECT_EQ(group->Component(0).keys[1].value, before.value);
}

TEST_F(GraphTest, ReleasingACursorDragLeftOfTheDomainStopsAtItsStart) {
    ShowIt();
    // Moves the cursor off column 1 first, so the second drag has room to the left.
    Drag(wxPoint(3, graph->RowOf(0.8)), wxPoint(150, graph->RowOf(0.8)));
    const int moved = graph->GetCursorColumn();
    // Released 40 pixels left of the graph, the cursor is expected at the column of 0.0.
    Drag(wxPoint(moved, graph->RowOf(0.8)), wxPoint(-40, graph->RowOf(0.8)));
    EXPECT_EQ(graph->GetCursorColumn(), graph->ColumnOf(0.0));
}

TEST_F(GraphTest, ChannelKeysPickOneChannelOrAllAndDeleteRemovesTheSelection) {
    // A channel letter selects that component. The same letter again, or 'X', goes back to all
    // (-1).
    Key('G');
    EXPECT_EQ(group->selectedComponent, 1);
    Key('G');
    EXPECT_EQ(group->selectedComponent, -1);
    Key('R');
    EXPECT_EQ(group->selectedComponent, 0);
    Key('X');
    EXPECT_EQ(group->selectedComponent, -1);
    // Each of the four key presses posts one change to the host.
    EXPECT_TRUE(PumpUntil([&] { return changedPosts == 4; }, 20000));

    graph->SetDrawSize(300, 200);
    // Adds a key at 0.5 to every component: each count is 2 again after the undo below.
    group->InsertKey(-1, 0.5, -9999);
    // Only keys with times between 0.49 and 0.51 are selected, which are the ones just added.
    group->SelectKeysInRect(0.49, 0.51, 0, 0, true);
    const uint32_t cursor = GoCommandHistory.Cursor();
    // Delete removes the selected keys. One Undo restores them all.
    Key(WXK_DELETE);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(KeyCount(j), 1);
    GoCommandHistory.Undo();
    EXPECT_EQ(GoCommandHistory.Cursor(), cursor) << "the deletion is one undo step";
    for (int j = 0; j < 4; ++j) EXPECT_EQ(KeyCount(j), 2);
}

TEST_F(GraphTest, ClicksShiftClicksAndRubberBandsSelectKeys) {
    ShowIt();
    // Two more keys per component, at 0.3 and 0.7, become keys[1] and keys[2].
    group->InsertKey(-1, 0.3, -9999);
    group->InsertKey(-1, 0.7, -9999);
    group->DeselectKeys();
    auto selected = [&](int j, int k) { return group->Component(j).keys[k].selected != 0; };
    // Every click lands on R's row, value 0.1.
    const int y = graph->RowOf(0.1);
    wxUIActionSimulator sim;
    auto clickAt = [&](double t, bool shift) {
        EXPECT_TRUE(testsupport::MovePointer(sim, Screen(graph->ColumnOf(t), y)));
        // Shift is held only around the click.
        if (shift) sim.KeyDown(WXK_SHIFT);
        sim.MouseClick();
        if (shift) sim.KeyUp(WXK_SHIFT);
        testsupport::DrainEvents();
    };
    clickAt(0.3, false);
    EXPECT_TRUE(selected(0, 1));
    clickAt(0.7, false);
    EXPECT_FALSE(selected(0, 1)) << "a plain click drops the other keys";
    EXPECT_TRUE(selected(0, 2));
    clickAt(0.3, true);
    EXPECT_TRUE(selected(0, 1) && selected(0, 2)) << "Shift adds to the selection";
    // The history size before the band, to show that selecting records nothing.
    const size_t steps = GoCommandHistory.Size();

    // A band around the keys of G and B at 0.7 (values 0.2 and 0.3) selects those alone.
    group->DeselectKeys();
    // The band runs from value 0.35 down to 0.15 across times 0.6..0.8. It encloses G (0.2) and B
    // (0.3) at 0.7, but not R (0.1), A (0.4) or the keys at 0.3.
    Drag(wxPoint(graph->ColumnOf(0.6), graph->RowOf(0.35)),
         wxPoint(graph->ColumnOf(0.8), graph->RowOf(0.15)));
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(selected(j, 2), j == 1 || j == 2) << "component " << j;
        EXPECT_FALSE(selected(j, 1));
    }
    EXPECT_EQ(GoCommandHistory.Size(), steps) << "selecting is not an edit";
}

TEST_F(GraphTest, ALostCaptureEndsTheCursorDrag) {
    ShowIt();
    wxUIActionSimulator sim;
    const int y = graph->RowOf(0.8);
    // Column 2 is near the cursor at column 1, so the press starts a cursor drag.
    EXPECT_TRUE(testsupport::MovePointer(sim, Screen(2, y)));
    sim.MouseDown();
    testsupport::DrainEvents();
    for (int x : {40, 80, 120}) {
        EXPECT_TRUE(testsupport::MovePointer(sim, Screen(x, y)));
    }
    ASSERT_TRUE(graph->HasCapture());
    // What the toolkit does when another window takes the mouse away.
    graph->ReleaseMouse();
    wxMouseCaptureLostEvent lost(graph->GetId());
    lost.SetEventObject(graph);
    graph->GetEventHandler()->ProcessEvent(lost);
    const int stopped = graph->GetCursorColumn();
    // Before the capture was lost, the cursor had followed the pointer past column 30.
    EXPECT_GT(stopped, 30);
    // The button is up: moving the mouse no longer drags the cursor.
    sim.MouseUp();
    for (int x : {200, 250}) {
        EXPECT_TRUE(testsupport::MovePointer(sim, Screen(x, y)));
    }
    EXPECT_EQ(graph->GetCursorColumn(), stopped);
    // A cursor drag records nothing in the history.
    EXPECT_EQ(GoCommandHistory.Size(), 0u);
}

TEST_F(GraphTest, PickedColourBecomesAKeyAtTheCursor) {
    ShowIt();
    Drag(wxPoint(3, graph->RowOf(0.8)), wxPoint(150, graph->RowOf(0.8)));
    const double t = graph->PixelToX(graph->GetCursorColumn());
    // The helper records the colour each prompt is preset with, in asked, and answers with answer.
    testsupport::ScopedColourAnswer prompts(frame);

    graph->PickColourAtCursor();  // cancelled
    // The levels 0.1, 0.2 and 0.3 times 255 are 25.5, 51 and 76.5, which appear as 25, 51 and 76.
    EXPECT_EQ(prompts.asked, wxColour(25, 51, 76)) << "preset with the colour at the cursor";
    for (int j = 0; j < 4; ++j) EXPECT_EQ(KeyCount(j), 1);

    prompts.answer = wxColour(51, 102, 255);
    const uint32_t cursor = GoCommandHistory.Cursor();
    graph->PickColourAtCursor();
    // 51/255 = 0.2, 102/255 = 0.4 and 255/255 = 1.0. A is expected at 1.0.
    const double want[4] = {0.2, 0.4, 1.0, 1.0};
    for (int j = 0; j < 4; ++j) {
        ASSERT_EQ(KeyCount(j), 2) << j;
        EXPECT_NEAR(group->Component(j).keys[1].time, t, 1e-9);
        EXPECT_NEAR(group->Component(j).keys[1].value, want[j], 1e-6);
    }
    GoCommandHistory.Undo();
    EXPECT_EQ(GoCommandHistory.Cursor(), cursor) << "one undo step";
}

TEST_F(GraphTest, WithoutAGroupNothingIsEdited) {
    graph->group = nullptr;
    ShowIt();
    // With no group, a drag from the cursor leaves it at column 1.
    Drag(wxPoint(3, 100), wxPoint(150, 100));
    EXPECT_EQ(graph->GetCursorColumn(), 1);
    graph->InsertKeyAtCursor();
    float values[3] = {9, 9, 9};
    // Without a group the cursor values come back as zero.
    graph->GetCursorValues(values);
    EXPECT_EQ(values[0], 0.0f);
    EXPECT_EQ(GoCommandHistory.Size(), 0u);
}

}  // namespace
