// Sliders: one drag is one undo step, also when the release is lost or the toolkit moves
// the knob once more after it; keys never act in the middle of a drag; positions round to
// the nearest step.
#include "tests/support/GuiTestSupport.h"

#include "common/CommandHistory.h"
#include "common/CommandSetValue.h"
#include "common/gui/SliderEX.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <climits>
#include <functional>

namespace {

// Commits the slider's value to `value` on every track and release, as the editor panels do.
struct SliderTest : ::testing::Test {
    // GoCommandHistory is shared by every test, so it is cleared here and in TearDown. That way
    // BlockDepth and Cursor start at 0 each time.
    void SetUp() override {
        GoCommandHistory.Clear();
        frame = new wxFrame(nullptr, wxID_ANY, "sliders", wxPoint(30, 30), wxSize(420, 120));
        panel = new wxPanel(frame, 4321);
        // Positions read back divided by 100: Track(40) gives 0.4 further down. The starting
        // position 20 therefore matches the starting `value` of 0.2.
        slider = new SliderDouble_cls(panel, wxID_ANY, 20, 0, 100, 100, wxDefaultPosition,
                                      wxSize(360, -1));
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->Add(slider, 0, wxEXPAND | wxALL, 20);
        panel->SetSizer(box);
        // Stands in for an editor panel. When the slider's value differs from `value`, it pushes a
        // do/undo pair of CommandSetValue_cls and applies it with Redo. The block depth at each
        // event is recorded so tests can check that the drag was inside one undo block.
        auto commit = [this](wxScrollEvent& e) {
            const double v = slider->GetValueD();
            if (v != value) {
                GoCommandHistory.Push(new CommandSetValue_cls(&value, v, 0),
                                      new CommandSetValue_cls(&value, value, 0));
                GoCommandHistory.Redo();
            }
            depthAtEvents.push_back(GoCommandHistory.BlockDepth());
            e.Skip();
        };
        panel->Bind(wxEVT_SCROLL_THUMBTRACK, commit);
        panel->Bind(wxEVT_SCROLL_THUMBRELEASE, commit);
        // The id is logged so a test can tell whether a key reached the panel under the slider's
        // id or under the panel's own id.
        panel->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { keys.push_back({e.GetKeyCode(), e.GetId()}); });
        frame->Show();
        // Simulated pointer input only reaches the slider once the frame is mapped on screen.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return frame->IsShownOnScreen(); }));
        frame->Raise();
        testsupport::DrainEvents();
    }
    void TearDown() override {
        frame->Destroy();
        testsupport::DrainEvents();
        GoCommandHistory.Clear();
    }
    // Converts a fraction of the slider's width into a screen point at mid-height. For example, a
    // width of 360 and a fraction of 0.5 give client x 180 before ClientToScreen.
    wxPoint At(double fraction) const {
        const wxSize s = slider->GetSize();
        return slider->ClientToScreen(wxPoint(static_cast<int>(s.x * fraction), s.y / 2));
    }
    // Fakes a knob drag without the mouse: it moves the knob, then sends THUMBTRACK straight to
    // the slider's handler. The tests rely on the first such event opening an undo block (depth 1)
    // and setting IsDragging.
    void Track(int position) {
        slider->SetValue(position);
        wxScrollEvent track(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), position, wxHORIZONTAL);
        track.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(track);
    }
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    SliderDouble_cls* slider = nullptr;
    double value = 0.2;
    std::vector<int> depthAtEvents;
    std::vector<std::pair<int, int>> keys;
};

}  // namespace

TEST_F(SliderTest, ADragIsOneUndoStep) {
    wxUIActionSimulator sim;
    EXPECT_TRUE(testsupport::MovePointer(sim, At(0.2)));
    sim.MouseDown();
    for (double f : {0.3, 0.45, 0.6, 0.75, 0.8}) {
        EXPECT_TRUE(testsupport::MovePointer(sim, At(f)));
    }
    // Checked while the button is still held: the drag's undo block must already be open.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return slider->IsDragging(); }));
    EXPECT_EQ(GoCommandHistory.BlockDepth(), 1);
    sim.MouseUp();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !slider->IsDragging(); }));
    testsupport::DrainEvents();
    EXPECT_EQ(GoCommandHistory.BlockDepth(), 0);
    EXPECT_GT(value, 0.5);
    EXPECT_EQ(value, slider->GetValueD());
    // Every event before the release was recorded inside the open block.
    for (size_t i = 0; i + 1 < depthAtEvents.size(); ++i) EXPECT_EQ(depthAtEvents[i], 1) << i;
    EXPECT_EQ(depthAtEvents.back(), 0);  // the block is closed before the panel sees the release

    GoCommandHistory.Undo();
    EXPECT_EQ(value, 0.2);
    // A cursor of 0 after one Undo means the whole drag was a single entry, not one entry per
    // track event.
    EXPECT_EQ(GoCommandHistory.Cursor(), 0u);
    GoCommandHistory.Redo();
    EXPECT_EQ(value, slider->GetValueD());
}

TEST_F(SliderTest, ALostReleaseStillClosesTheBlock) {
    struct Ender {
        const char* name;
        std::function<void(SliderInt_cls*)> end;
    } enders[] = {
        {"kill focus",
         [](SliderInt_cls* s) {
             wxFocusEvent e(wxEVT_KILL_FOCUS, s->GetId());
             s->GetEventHandler()->ProcessEvent(e);
         }},
        {"capture lost",
         [](SliderInt_cls* s) {
             wxMouseCaptureLostEvent e(s->GetId());
             s->GetEventHandler()->ProcessEvent(e);
         }},
        {"scroll changed",
         [](SliderInt_cls* s) {
             wxScrollEvent e(wxEVT_SCROLL_CHANGED, s->GetId(), s->GetValue(), wxHORIZONTAL);
             s->GetEventHandler()->ProcessEvent(e);
         }},
    };
    // Each ender drags 20 further than the last (30→40, 50→60, 70→80). Every drag therefore
    // changes `value` and really pushes commands.
    int position = 30;
    for (const Ender& ender : enders) {
        const double before = value;
        Track(position);
        Track(position + 10);
        ASSERT_TRUE(slider->IsDragging()) << ender.name;
        EXPECT_EQ(GoCommandHistory.BlockDepth(), 1) << ender.name;
        ender.end(slider);
        EXPECT_FALSE(slider->IsDragging()) << ender.name;
        EXPECT_EQ(GoCommandHistory.BlockDepth(), 0) << ender.name;
        // For example, on the first pass this is 40 / 100 = 0.4.
        EXPECT_EQ(value, (position + 10) / 100.0);
        GoCommandHistory.Undo();  // the whole drag, nothing else
        EXPECT_EQ(value, before) << ender.name;
        GoCommandHistory.Redo();
        position += 20;
    }
}

TEST_F(SliderTest, AMoveTheToolkitMakesAfterTheReleaseBelongsToThePressesStep) {
    // GTK handles a release after the program's handler and may move the knob once more
    // then (its scroll end): that last move is part of the press's one undo step.
    panel->Bind(wxEVT_SCROLL_CHANGED, [this](wxScrollEvent& e) {
        const double v = slider->GetValueD();
        if (v != value) {
            GoCommandHistory.Push(new CommandSetValue_cls(&value, v, 0), new CommandSetValue_cls(&value, value, 0));
            GoCommandHistory.Redo();
        }
        e.Skip();
    });
    // A press sent straight to the slider opens the press's block before any track event.
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(press);
    Track(40);
    ASSERT_EQ(value, 0.4);
    wxMouseEvent release(wxEVT_LEFT_UP);
    release.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(release);
    // The toolkit's own move, in the same turn of the event loop as the release.
    slider->SetValue(60);
    wxScrollEvent changed(wxEVT_SCROLL_CHANGED, slider->GetId(), 60, wxHORIZONTAL);
    changed.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(changed);
    EXPECT_EQ(value, 0.6);
    // The block is expected to close after the release's own event handling, so the test waits for
    // it instead of checking at once.
    ASSERT_TRUE(testsupport::WaitFor([&] { return !slider->IsDragging(); }, "the press's block to close"));
    EXPECT_EQ(GoCommandHistory.BlockDepth(), 0);
    GoCommandHistory.Undo();  // the whole press, the late move with it
    EXPECT_EQ(value, 0.2);
    // One Undo took back both the 0.4 and the 0.6 commits, leaving the cursor at the start.
    EXPECT_EQ(GoCommandHistory.Cursor(), 0u);
    GoCommandHistory.Redo();
    EXPECT_EQ(value, 0.6);
}

TEST_F(SliderTest, DestroyingTheSliderMidDragClosesTheBlock) {
    Track(50);
    ASSERT_EQ(GoCommandHistory.BlockDepth(), 1);
    // Destroy is deferred, and DrainEvents runs the pending deletion. The pointer is cleared
    // because the slider must not be used after this.
    slider->Destroy();
    slider = nullptr;
    testsupport::DrainEvents();
    EXPECT_EQ(GoCommandHistory.BlockDepth(), 0);
    GoCommandHistory.Undo();
    // Undo takes back the commit of 0.5 that was made inside the block closed by the destruction.
    EXPECT_EQ(value, 0.2);
}

TEST_F(SliderTest, KeysGoToTheParentButNotDuringADrag) {
    // A hand-made Ctrl+Z carrying the slider's id, sent without the keyboard.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'Z';
    key.m_controlDown = true;
    key.SetId(slider->GetId());
    const int before = slider->GetValue();
    slider->GetEventHandler()->ProcessEvent(key);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return keys.size() == 1; }));
    EXPECT_EQ(keys[0], std::make_pair(int('Z'), panel->GetId()));  // under the parent's id

    Track(60);
    // While the block is open the key is dropped: nothing new is logged, the block stays open and
    // `value` keeps the dragged 0.6.
    slider->GetEventHandler()->ProcessEvent(key);  // Ctrl+Z mid-drag
    testsupport::DrainEvents();
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_EQ(GoCommandHistory.BlockDepth(), 1);
    EXPECT_EQ(value, 0.6);
    // The release closes the block opened by Track(60).
    wxScrollEvent release(wxEVT_SCROLL_THUMBRELEASE, slider->GetId(), 60, wxHORIZONTAL);
    slider->GetEventHandler()->ProcessEvent(release);
    EXPECT_EQ(GoCommandHistory.BlockDepth(), 0);

    // An arrow is the slider's own key: it is not handed to the parent (the toolkit moves
    // the slider by it).
    wxKeyEvent right(wxEVT_KEY_DOWN);
    right.m_keyCode = WXK_RIGHT;
    slider->GetEventHandler()->ProcessEvent(right);
    testsupport::DrainEvents();
    EXPECT_EQ(keys.size(), 1u);
    (void)before;
}

TEST_F(SliderTest, PositionsRoundToTheNearestStep) {
    struct Case {
        double value;
        int scale;
        int position;
    } cases[] = {{0.29, 100, 29}, {0.57, 100, 57}, {1.005, 1000, 1005}, {-0.29, 100, -29},
                 {2.5, 0, 3}, {1e30, 100, INT_MAX}};
    for (const Case& c : cases) EXPECT_EQ(SliderPositionOf(c.value, c.scale), c.position) << c.value;
    slider->SetValueD(0.29);
    EXPECT_EQ(slider->GetValue(), 29);
    // 29 / 100.0 is the same double as the literal 0.29, so reading back gives exactly the value
    // that was set.
    EXPECT_EQ(slider->GetValueD(), 0.29);
    auto* f = new SliderFloat_cls(panel, wxID_ANY, 0, 0, 1000, 1000);
    f->SetValueF(0.29f);
    // 0.29f at a scale of 1000 rounds to position 290.
    EXPECT_EQ(f->GetValue(), 290);
    EXPECT_EQ(f->GetValueF(), 0.29f);
}

TEST_F(SliderTest, ARangeOfZeroToZeroNeverClamps) {
    // Built with the range 0..0, then widened. The test shows that a 0..0 range never acts as a
    // clamp, so the SCROLL_CHANGED at 40 keeps 40.
    auto* s = new SliderInt_cls(panel, wxID_ANY, 0, 0, 0);
    s->SetRange(0, 50);
    s->SetValue(40);
    wxScrollEvent changed(wxEVT_SCROLL_CHANGED, s->GetId(), 40, wxHORIZONTAL);
    s->GetEventHandler()->ProcessEvent(changed);
    EXPECT_EQ(s->GetValue(), 40);
    // After SetClampRange(0, 30), a value at the clamp's upper end is kept as it is.
    s->SetClampRange(0, 30);
    s->SetValue(30);
    EXPECT_EQ(s->GetValue(), 30);
}
