// The lower panel's windows driven like a user: playback bar buttons, key strip drags,
// the slider's frame cursor, the scene settings dialog, and the pixels they paint.
#include "tests/support/GuiTestSupport.h"

#include "common/CommandHistory.h"
#include "common/gui/MultiInputDialog.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/ShortcutForwarder.h"
#include "tests/app/gui/StderrCapture.h"
#include "tests/timeline/gui/KeyDialogHook.h"
#include "timeline/ParamGroup.h"
#include "timeline/ParamOwner.h"
#include "timeline/ParamViews.h"
#include "timeline/Parameter.h"
#include "timeline/TimeCtrl.h"
#include "timeline/gui/ParamGUICtrl.h"
#include "timeline/gui/ParamGroupGUI.h"
#include "timeline/gui/ParamTL.h"
#include "timeline/gui/ParametersPanel.h"
#include "timeline/gui/PlayCtrlGUI.h"
#include "timeline/gui/Scene.h"
#include "timeline/gui/TLPanelBase.h"
#include "timeline/gui/TimeCtrlGUI.h"
#include "timeline/gui/TimelineHost.h"
#include "common/gui/BitmapPanel.h"
#include "common/gui/SpinCtrlEX.h"
#include "common/gui/TextCtrlEX.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>
#include <wx/event.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/textentry.h>
#include <wx/uiaction.h>
#include <wx/time.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The shell's side of the time model with a data cache of 100 MB frames under 4096 MB.
class TestHost : public TimelineHost_cls {
public:
    int GetMemoryLimit() override { return 4096; }
    int GetMemoryPerFrame() override { return perFrame; }
    int perFrame = 100;
};

// The pixel of frame `f` in a slider or bar that shows frames 0 to 100 across its width.
int PixelOfFrame(TLPanelBase_cls* panel, int f) {
    panel->width = panel->GetClientSize().x;
    panel->FrameToPixel(float(f), float(f), 0, 100);
    return panel->pixel1;
}

// Takes a group off the lower panel when the test ends, passed or failed.
struct RemoveGroupAtEnd {
    ParamGUICtrl_cls* params;
    ParamGroup_cls* group;
    ~RemoveGroupAtEnd() { params->RemoveGroup(group); }
};

// The left button's presses and releases and the pointer's last place as a window handled
// them (its own handlers run on).
struct MouseWatch {
    explicit MouseWatch(wxWindow* w) : window(w) {
        window->Bind(wxEVT_LEFT_DOWN, &MouseWatch::OnPress, this);
        window->Bind(wxEVT_LEFT_DCLICK, &MouseWatch::OnDouble, this);
        window->Bind(wxEVT_LEFT_UP, &MouseWatch::OnRelease, this);
        window->Bind(wxEVT_MOTION, &MouseWatch::OnMotion, this);
    }
    ~MouseWatch() {
        window->Unbind(wxEVT_LEFT_DOWN, &MouseWatch::OnPress, this);
        window->Unbind(wxEVT_LEFT_DCLICK, &MouseWatch::OnDouble, this);
        window->Unbind(wxEVT_LEFT_UP, &MouseWatch::OnRelease, this);
        window->Unbind(wxEVT_MOTION, &MouseWatch::OnMotion, this);
    }
    MouseWatch(const MouseWatch&) = delete;
    MouseWatch& operator=(const MouseWatch&) = delete;
    void OnPress(wxMouseEvent& e) {
        ++presses;
        press = last = e.GetPosition();
        e.Skip();
    }
    void OnDouble(wxMouseEvent& e) {
        ++doubles;
        e.Skip();
    }
    void OnRelease(wxMouseEvent& e) {
        ++releases;
        last = e.GetPosition();
        e.Skip();
    }
    void OnMotion(wxMouseEvent& e) {
        last = e.GetPosition();
        e.Skip();
    }
    wxWindow* window;
    int presses = 0, doubles = 0, releases = 0;
    wxPoint press{-1, -1}, last{-1, -1};
};

wxPoint Centre(wxWindow* w) {
    const wxRect r = w->GetScreenRect();
    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
}

// (time, value, type, tangent, ease) of every key: the whole curve.
std::vector<std::vector<double>> paramtest_Shape(const Parameter_cls& p) {
    std::vector<std::vector<double>> s;
    for (const ParamKey_cls& k : p.keys.Keys()) s.push_back({k.time, k.value, double(k.type), k.tangent, k.ease});
    return s;
}

class TimelineWindows : public ::testing::Test {
protected:
    void SetUp() override {
        GoCommandHistory.Clear();
        GbParamUndoEnabled = 1;
        time = std::make_unique<TimeCtrl_cls>(&host);
        GpTimeCtrl = GpTimeCtrlPanels = time.get();
        time->SetMaxFrame(100);
        time->SetWorkAreaMin(10);
        time->SetWorkAreaMax(90);
        time->SetActiveAreaMin(0);
        time->SetActiveAreaMax(100);
        time->SetFrame(50, 0);
        frame = new wxFrame(nullptr, wxID_ANY, "timeline", wxPoint(20, 20), wxSize(1000, 420));
        params = new ParamGUICtrl_cls(frame, time.get());
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(params, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        ASSERT_TRUE(testsupport::PumpUntil([&] { return frame->IsShownOnScreen(); }));
        frame->Raise();
        Settle();
    }

    void TearDown() override {
        frame->Destroy();
        testsupport::DrainEvents();
        GpTimeCtrl = GpTimeCtrlPanels = nullptr;
        time.reset();
        GoCommandHistory.Clear();
    }

    void Settle() {
        frame->Layout();
        params->Relayout();
        SyncTimelineGeometry();
        time->RefreshPanels();
        frame->Update();
        testsupport::DrainEvents();
    }

    // Clicks `w` through the X server and waits until `w` saw the release.
    void Click(wxWindow* w) {
        wxUIActionSimulator sim;
        MouseWatch seen(w);
        EXPECT_TRUE(testsupport::MovePointer(sim, Centre(w)));
        EXPECT_TRUE(Press(sim, seen));
        EXPECT_TRUE(Release(sim, seen));
        testsupport::DrainEvents();
    }

    // A press, motion or release sent through the X server counts as done once the window
    // watched has handled it: an emptied queue does not say the server has sent it yet.
    // A press soon after the last one on the same spot comes as a double click.
    [[nodiscard]] ::testing::AssertionResult Press(wxUIActionSimulator& sim, const MouseWatch& seen) {
        const int before = seen.presses + seen.doubles;
        sim.MouseDown();
        if (testsupport::PumpUntil([&] { return seen.presses + seen.doubles > before; }, 20000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the press never reached the window";
    }
    [[nodiscard]] ::testing::AssertionResult MoveTo(wxUIActionSimulator& sim, const MouseWatch& seen, const wxPoint& screen) {
        const wxPoint to = seen.window->ScreenToClient(screen);
        sim.MouseMove(screen);
        if (testsupport::PumpUntil([&] { return seen.last == to; }, 20000)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the pointer's motion to " << to.x << "," << to.y
                                             << " never reached the window (last seen at " << seen.last.x << ","
                                             << seen.last.y << ")";
    }
    [[nodiscard]] ::testing::AssertionResult Release(wxUIActionSimulator& sim, const MouseWatch& seen) {
        const int before = seen.releases;
        sim.MouseUp();
        if (testsupport::PumpUntil([&] { return seen.releases > before; }, 20000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the release never reached the window";
    }

    // Presses at strip pixel x0, moves to x1 (two steps), releases; all at the strip's
    // vertical middle. The strip holds the mouse and drags from its press to its release.
    void DragStrip(ParamTL_cls* strip, int x0, int x1) {
        wxUIActionSimulator sim;
        MouseWatch seen(strip);
        const int y = strip->GetClientSize().y / 2;
        EXPECT_TRUE(testsupport::MovePointer(sim, strip->ClientToScreen(wxPoint(x0, y))));
        ASSERT_TRUE(Press(sim, seen));
        EXPECT_TRUE(strip->dragging && strip->HasCapture()) << "the strip did not take the press";
        EXPECT_EQ(seen.press.x, x0) << "the press landed elsewhere";
        EXPECT_TRUE(MoveTo(sim, seen, strip->ClientToScreen(wxPoint((x0 + x1) / 2, y))));
        EXPECT_TRUE(MoveTo(sim, seen, strip->ClientToScreen(wxPoint(x1, y))));
        EXPECT_TRUE(Release(sim, seen));
        EXPECT_FALSE(strip->dragging || strip->HasCapture()) << "the strip still drags after the release";
        testsupport::DrainEvents();
    }

    // Presses `panel` at client pixel (x0, y), moves to x1 in two steps and releases there;
    // the panel holds the mouse from the press to the release.
    void DragPanel(wxWindow* panel, int x0, int x1, int y) {
        wxUIActionSimulator sim;
        MouseWatch seen(panel);
        const wxPoint o = panel->GetScreenPosition();
        EXPECT_TRUE(testsupport::MovePointer(sim, wxPoint(o.x + x0, o.y + y)));
        ASSERT_TRUE(Press(sim, seen));
        EXPECT_TRUE(MoveTo(sim, seen, wxPoint(o.x + (x0 + x1) / 2, o.y + y)));
        EXPECT_TRUE(MoveTo(sim, seen, wxPoint(o.x + x1, o.y + y)));
        EXPECT_TRUE(Release(sim, seen));
        testsupport::DrainEvents();
        EXPECT_FALSE(panel->HasCapture());
    }

    TestHost host;
    std::unique_ptr<TimeCtrl_cls> time;
    wxFrame* frame = nullptr;
    ParamGUICtrl_cls* params = nullptr;
};

// ---------------------------------------------------------------- playback bar

TEST_F(TimelineWindows, TransportButtonsMoveTheFrameAndUndoRestoresIt) {
    PlayCtrlGUI_cls* bar = params->playBar;
    struct Step {
        const char* name;
        wxWindow* button;
        int interp, frame, sub;
    };
    // Work area 10..90; each step starts where the one before ended.
    const Step steps[] = {
        {"end", bar->goToEnd, 1, 90, 0},
        {"start", bar->goToStart, 1, 10, 0},
        {"step forward", bar->stepForward, 1, 11, 0},
        {"step backward", bar->stepBackward, 1, 10, 0},
        {"sub-frame forward", bar->stepForward, 4, 10, 1},
        {"sub-frame backward", bar->stepBackward, 4, 10, 0},
    };
    for (const Step& s : steps) {
        time->SetAnimInterp(s.interp);
        const int beforeFrame = time->Frame();
        const int beforeSub = time->SubFrame();
        Click(s.button);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return time->Frame() == s.frame && time->SubFrame() == s.sub; }, 20000))
            << s.name << ": frame " << time->Frame() << "+" << time->SubFrame();
        GoCommandHistory.Undo();
        EXPECT_EQ(time->Frame(), beforeFrame) << s.name;
        EXPECT_EQ(time->SubFrame(), beforeSub) << s.name;
        GoCommandHistory.Redo();
        EXPECT_EQ(time->Frame(), s.frame) << s.name;
    }
}

TEST_F(TimelineWindows, PlayButtonsStartStopAndShowTheDirection) {
    PlayCtrlGUI_cls* bar = params->playBar;
    const wxColour blue("LIGHT BLUE");
    Click(bar->playForward);
    ASSERT_TRUE(time->IsPlaying());
    EXPECT_EQ(time->direction, 1);
    EXPECT_EQ(bar->playForward->GetBackgroundColour(), blue);
    EXPECT_NE(bar->playBackward->GetBackgroundColour(), blue);
    // The other direction's button stops playback rather than reversing it.
    Click(bar->playBackward);
    EXPECT_FALSE(time->IsPlaying());
    EXPECT_NE(bar->playForward->GetBackgroundColour(), blue);
    Click(bar->playBackward);
    ASSERT_TRUE(time->IsPlaying());
    EXPECT_EQ(time->direction, -1);
    EXPECT_EQ(bar->playBackward->GetBackgroundColour(), blue);
    Click(bar->playBackward);
    EXPECT_FALSE(time->IsPlaying());
}

// An arrow of `spin` stepping it to `value`; the spin hands the commit to the bar queued,
// which has taken it on return.
void SendSpin(wxSpinCtrl* spin, int value) {
    spin->SetValue(value);
    wxSpinEvent e(wxEVT_SPINCTRL, spin->GetId());
    e.SetEventObject(spin);
    e.SetPosition(value);
    spin->GetEventHandler()->ProcessEvent(e);
    EXPECT_TRUE(testsupport::DrainEvents());
}

TEST_F(TimelineWindows, SteppingMovesTheFrameOntoTheGridInOneStep) {
    PlayCtrlGUI_cls* bar = params->playBar;
    time->SetFrame(13, 0);
    const size_t before = GoCommandHistory.Size();
    SendSpin(bar->stepping, 5);
    EXPECT_EQ(time->AnimStep(), 5);
    EXPECT_EQ(time->Frame(), 15);
    GoCommandHistory.Undo();
    EXPECT_EQ(time->AnimStep(), 1);
    EXPECT_EQ(time->Frame(), 13);
    // The same value again pushes nothing.
    GoCommandHistory.Redo();
    const size_t after = GoCommandHistory.Size();
    SendSpin(bar->stepping, 5);
    EXPECT_EQ(GoCommandHistory.Size(), after);
    EXPECT_GT(after, before);
}

TEST_F(TimelineWindows, PrefetchIsLimitedByTheFramesThatFitInMemory) {
    PlayCtrlGUI_cls* bar = params->playBar;
    struct Case {
        int perFrame, request, expected;
    };
    // 4096 MB / 100 MB = 40 frames: at most 24 ahead.
    const Case cases[] = {{100, 30, 24}, {100, 20, 20}, {100, 3, 3}, {-1, 10, 3}};
    for (const Case& c : cases) {
        host.perFrame = c.perFrame;
        SendSpin(bar->prefetchCtrl, c.request);
        EXPECT_EQ(bar->prefetchCtrl->GetValue(), c.expected) << c.request;
        EXPECT_EQ(time->prefetch, c.expected) << c.request;
    }
}

// ---------------------------------------------------------------- key strip

class KeyStrip : public TimelineWindows {
protected:
    void SetUp() override {
        TimelineWindows::SetUp();
        group = std::make_unique<ParamGroup_cls>("Drag", std::vector<std::string>{"x"}, 0, 1);
        Parameter_cls& p = group->Component(0);
        p.AddKey(0.2, 1.0, PKT_LINEAR, 0, 0);
        p.AddKey(0.6, 2.0, PKT_LINEAR, 0, 0);
        params->AddGroup(group.get());
        Settle();
        strip = dynamic_cast<ParamTL_cls*>(p.row);
        ASSERT_NE(strip, nullptr);
        ASSERT_GT(strip->GetClientSize().x, 200);
        // The strip places keys at the size it last drew at, and so do the columns a test
        // reads from it: it has drawn at the size it has.
        ASSERT_TRUE(testsupport::WaitFor(
            [&] { return strip->width == strip->GetClientSize().x && strip->height == strip->GetClientSize().y; },
            "the strip to draw at its size"))
            << "drawn at " << strip->width << "x" << strip->height;
    }
    void TearDown() override {
        params->RemoveGroup(group.get());
        TimelineWindows::TearDown();
        group.reset();
    }
    int KeyAt(double t) const {
        const Parameter_cls& p = group->Component(0);
        for (int i = 0; i < p.GetKeyCount(); ++i)
            if (std::abs(p.GetKeyTime(i) - t) < 1e-9) return i;
        return -1;
    }
    std::unique_ptr<ParamGroup_cls> group;
    ParamTL_cls* strip = nullptr;
};

TEST_F(KeyStrip, DraggingAKeyMovesItByWholeFramesInOneUndoStep) {
    const size_t before = GoCommandHistory.Size();
    // From the key at 0.2 (frame 20) to a little past frame 30: the drag snaps to frame 30.
    const int x0 = strip->PixelOf(0.2);
    const int x1 = strip->PixelOf(0.302);
    ASSERT_GT(x1 - x0, 20);
    DragStrip(strip, x0, x1);
    EXPECT_EQ(KeyAt(0.2), -1);
    ASSERT_NE(KeyAt(0.3), -1) << "keys: " << group->Component(0).WriteText();
    EXPECT_NE(KeyAt(0.6), -1);
    EXPECT_GT(GoCommandHistory.Size(), before);

    GoCommandHistory.Undo();
    EXPECT_NE(KeyAt(0.2), -1);
    EXPECT_EQ(KeyAt(0.3), -1);
    EXPECT_NE(KeyAt(0.6), -1);
    EXPECT_FALSE(GoCommandHistory.CanUndo()) << "the drag took more than one step";
    GoCommandHistory.Redo();
    EXPECT_NE(KeyAt(0.3), -1);
}

TEST_F(KeyStrip, PressAndReleaseOnAKeySelectsItWithoutAnUndoStep) {
    const size_t before = GoCommandHistory.Size();
    const int x = strip->PixelOf(0.6) + 2;  // within the three pixels of tolerance
    DragStrip(strip, x, x);
    EXPECT_EQ(GoCommandHistory.Size(), before);
    const int k = KeyAt(0.6);
    ASSERT_NE(k, -1);
    EXPECT_EQ(group->Component(0).keys[size_t(k)].selected, 1);
    EXPECT_EQ(group->Component(0).GetSelectedKeyCount(), 1);
}

TEST_F(KeyStrip, ReleasingFarBelowTheStripMovesNothing) {
    const size_t before = GoCommandHistory.Size();
    wxUIActionSimulator sim;
    MouseWatch seen(strip);
    const wxPoint o = strip->GetScreenPosition();
    const int h = strip->GetClientSize().y;
    EXPECT_TRUE(testsupport::MovePointer(sim, wxPoint(o.x + strip->PixelOf(0.2), o.y + h / 2)));
    ASSERT_TRUE(Press(sim, seen));
    ASSERT_TRUE(strip->dragging) << "the strip did not take the press";
    // The strip holds the mouse: the motion and the release far below it still come to it.
    EXPECT_TRUE(MoveTo(sim, seen, wxPoint(o.x + strip->PixelOf(0.4), o.y + 4 * h)));
    EXPECT_TRUE(Release(sim, seen));
    EXPECT_FALSE(strip->dragging);
    testsupport::DrainEvents();
    EXPECT_NE(KeyAt(0.2), -1);
    EXPECT_EQ(GoCommandHistory.Size(), before);
}

TEST_F(KeyStrip, LosingTheMouseInMidDragMovesNothing) {
    const size_t before = GoCommandHistory.Size();
    wxUIActionSimulator sim;
    MouseWatch seen(strip);
    const wxPoint o = strip->GetScreenPosition();
    const int y = o.y + strip->GetClientSize().y / 2;
    EXPECT_TRUE(testsupport::MovePointer(sim, wxPoint(o.x + strip->PixelOf(0.2), y)));
    ASSERT_TRUE(Press(sim, seen));
    EXPECT_TRUE(MoveTo(sim, seen, wxPoint(o.x + strip->PixelOf(0.35), y)));
    ASSERT_TRUE(strip->HasCapture());
    // The system takes the mouse away (as a window manager grab would).
    wxMouseCaptureLostEvent lost(strip->GetId());
    lost.SetEventObject(strip);
    strip->GetEventHandler()->ProcessEvent(lost);
    testsupport::DrainEvents();
    EXPECT_FALSE(strip->dragging);
    EXPECT_FALSE(strip->HasCapture());
    EXPECT_TRUE(Release(sim, seen));  // the pointer is still over the strip
    testsupport::DrainEvents();
    EXPECT_NE(KeyAt(0.2), -1);
    EXPECT_EQ(GoCommandHistory.Size(), before);
}

TEST_F(KeyStrip, RubberBandSelectsTheKeysBetweenPressAndRelease) {
    DragStrip(strip, strip->PixelOf(0.1), strip->PixelOf(0.7));
    const Parameter_cls& p = group->Component(0);
    EXPECT_EQ(p.keys[size_t(KeyAt(0.2))].selected, 1);
    EXPECT_EQ(p.keys[size_t(KeyAt(0.6))].selected, 1);
    EXPECT_EQ(p.keys[size_t(KeyAt(0.0))].selected, 0);
}


TEST_F(KeyStrip, KeyDialogShowsTheKeysFrameInAFieldThatTakesNoTyping) {
    // "Edit Key" on the key at frame 60, by the dialog of a linked group and by the strip's
    // own: the "Frame" field names the key, and OK leaves the key there, so the field must
    // not look as if a frame typed into it moved the key.
    struct Case {
        uint8_t linked;
        const char* dialog;
    };
    time->SetFrame(60, 0);
    Settle();
    DragStrip(strip, strip->PixelOf(0.6), strip->PixelOf(0.6));
    for (const Case c : {Case{1, "the linked group's dialog"}, Case{0, "the strip's own dialog"}}) {
        SCOPED_TRACE(c.dialog);
        group->linked = c.linked;
        ASSERT_EQ(strip->currentKey, KeyAt(0.6));
        wxString shown;
        bool typable = true;
        keydialogtest::KeyDialogHook hook([&](MultiInputDialog_cls& d) {
            wxWindow* field = d.panel->GetItemControl(0);
            auto* entry = dynamic_cast<wxTextEntry*>(field);
            ASSERT_NE(entry, nullptr);
            shown = entry->GetValue();
            typable = field->IsEnabled() && entry->IsEditable();
            // A user who can type into it types 30 there.
            if (typable) {
                entry->ChangeValue("30");
                d.panel->CommitItems(MI_ALL_ITEMS, true);
            }
        });
        testsupport::SetModalAnswer(wxID_OK);
        strip->EditCurrentKey();
        testsupport::SetModalAnswer(wxID_CANCEL);
        testsupport::DrainEvents();
        EXPECT_EQ(shown, "60");
        EXPECT_FALSE(typable) << "the Frame field takes a frame that OK does not apply";
        EXPECT_NE(KeyAt(0.6), -1) << "the key left the frame the dialog showed";
        EXPECT_EQ(KeyAt(0.3), -1);
    }
}

TEST_F(KeyStrip, KeyDialogOkChangesTheKeyItWasOpenedForWhereverTheTimeStands) {
    // "Edit Key" on the LINEAR key at frame 60 while the time stands at frame 25, just past
    // a HERMITE (AUTO) key: the dialog shows that key's value and type, and OK with a new
    // value changes that key alone, in one undo step, by either dialog.
    struct Case {
        uint8_t linked;
        const char* dialog;
    };
    Parameter_cls& p = group->Component(0);
    p.keys[size_t(KeyAt(0.2))].type = PKT_HERMITE_AUTO;
    p.keys[size_t(KeyAt(0.6))].type = PKT_LINEAR;
    time->SetFrame(25, 0);
    Settle();
    DragStrip(strip, strip->PixelOf(0.6), strip->PixelOf(0.6));
    for (const Case c : {Case{1, "the linked group's dialog"}, Case{0, "the strip's own dialog"}}) {
        SCOPED_TRACE(c.dialog);
        group->linked = c.linked;
        ASSERT_EQ(strip->currentKey, KeyAt(0.6));
        ASSERT_EQ(p.GetSelectedKeyCount(), 1);
        const int keyCount = p.GetKeyCount();
        wxString shownValue;
        int shownType = -1;
        keydialogtest::KeyDialogHook hook([&](MultiInputDialog_cls& d) {
            auto* entry = dynamic_cast<wxTextEntry*>(d.panel->GetItemControl(1));
            auto* types = dynamic_cast<wxItemContainerImmutable*>(d.panel->GetItemControl(2));
            ASSERT_NE(entry, nullptr);
            ASSERT_NE(types, nullptr);
            shownValue = entry->GetValue();
            shownType = types->GetSelection();
            entry->ChangeValue("5");
            d.panel->CommitItems(MI_ALL_ITEMS, true);
        });
        testsupport::SetModalAnswer(wxID_OK);
        strip->EditCurrentKey();
        testsupport::SetModalAnswer(wxID_CANCEL);
        testsupport::DrainEvents();
        EXPECT_EQ(shownValue, "2");
        EXPECT_EQ(shownType, PKT_LINEAR) << "the dialog showed the type of the key before the current time";
        ASSERT_NE(KeyAt(0.6), -1);
        EXPECT_DOUBLE_EQ(p.keys[size_t(KeyAt(0.6))].value, 5.0) << "keys: " << p.WriteText();
        EXPECT_EQ(p.keys[size_t(KeyAt(0.6))].type, PKT_LINEAR);
        EXPECT_EQ(p.GetKeyCount(), keyCount) << "OK keyed the current frame: " << p.WriteText();
        ASSERT_NE(KeyAt(0.2), -1) << p.WriteText();
        EXPECT_DOUBLE_EQ(p.keys[size_t(KeyAt(0.2))].value, 1.0);

        GoCommandHistory.Undo();
        ASSERT_NE(KeyAt(0.6), -1);
        EXPECT_DOUBLE_EQ(p.keys[size_t(KeyAt(0.6))].value, 2.0);
        EXPECT_EQ(p.GetKeyCount(), keyCount);
    }
}

TEST_F(KeyStrip, KeyDialogGivesTheKeyItShowsTheValuesAndTypeChosenInOneStep) {
    // Keys at frames 20 (1) and 60 (2), both LINEAR. Either dialog, opened for the key at
    // frame 60 while the time stands at frame 0, or with no key chosen at frame 40 (a new
    // key), takes the value typed (one equal to the curve at the current time, or another)
    // and the type chosen (STEP, or the one shown) for that key, and one undo gives the
    // curve back.
    struct Case {
        bool linked;
        bool existing;     // the key at frame 60, else a new key at frame 40
        bool equalValue;   // the value typed is the curve's at the current time
        bool typeChanged;  // STEP chosen
    };
    Parameter_cls& p = group->Component(0);
    for (int bits = 0; bits < 16; ++bits) {
        const Case c{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
        SCOPED_TRACE(std::string(c.linked ? "linked" : "unlinked") + (c.existing ? ", key at 60" : ", new key at 40") +
                     (c.equalValue ? ", value of the curve now" : ", other value") +
                     (c.typeChanged ? ", STEP chosen" : ", type kept"));
        group->linked = c.linked ? 1 : 0;
        GoCommandHistory.Clear();
        const auto before = paramtest_Shape(p);
        time->SetFrame(c.existing ? 0 : 40, 0);
        Settle();
        p.DeselectKeys();
        strip->currentKey = -1;
        if (c.existing) {
            strip->currentKey = KeyAt(0.6);
            p.keys.SetSelected(size_t(strip->currentKey), 1);
        }
        const double keyTime = c.existing ? 0.6 : 0.4;
        const double typed = c.equalValue ? p.GetValue(GdCurrentTime, -1) : 7.0;
        const int type = c.typeChanged ? PKT_STEP : PKT_LINEAR;
        bool shown = false;
        keydialogtest::KeyDialogHook hook([&](MultiInputDialog_cls& d) {
            auto* entry = dynamic_cast<wxTextEntry*>(d.panel->GetItemControl(1));
            auto* types = dynamic_cast<wxComboBox*>(d.panel->GetItemControl(2));
            ASSERT_NE(entry, nullptr);
            ASSERT_NE(types, nullptr);
            shown = true;
            if (c.typeChanged) testsupport::ChooseInCombo(types, PKT_STEP);
            entry->ChangeValue(wxString::FromCDouble(typed));
            d.panel->CommitItems(MI_ALL_ITEMS, true);
        });
        testsupport::SetModalAnswer(wxID_OK);
        strip->EditCurrentKey();
        testsupport::SetModalAnswer(wxID_CANCEL);
        testsupport::DrainEvents();
        ASSERT_TRUE(shown);
        EXPECT_DOUBLE_EQ(p.GetValue(keyTime, -1), typed) << p.WriteText();
        const int k = KeyAt(keyTime);
        if (c.existing || c.typeChanged) {
            ASSERT_NE(k, -1) << p.WriteText();
            EXPECT_DOUBLE_EQ(p.keys[size_t(k)].value, typed);
            EXPECT_EQ(p.keys[size_t(k)].type, type) << p.WriteText();
        }
        EXPECT_DOUBLE_EQ(p.keys[size_t(KeyAt(0.2))].value, 1.0) << "another key changed: " << p.WriteText();
        GoCommandHistory.Undo();
        EXPECT_EQ(paramtest_Shape(p), before) << "one undo did not give the curve back: " << p.WriteText();
        EXPECT_FALSE(GoCommandHistory.CanUndo()) << "more than one step";
    }
}

TEST_F(KeyStrip, KeyDialogsRefuseValuesTheCurveCannotHold) {
    // A value no double holds, "nan", "inf", or an ease that would make the curve infinite:
    // either dialog leaves the key as it was, says so once, and adds no step.
    struct Case {
        int item;  // 1 the value, 5 the ease entry (shown for HERMITE (SEMIAUTO))
        const char* text;
    };
    const Case cases[] = {{1, "1e400"}, {1, "-1e400"}, {1, "nan"}, {1, "inf"}, {5, "1e308"}, {5, "inf"}};
    // The key at frame 20 starts a HERMITE (SEMIAUTO) segment: its ease scales its slope.
    Parameter_cls& p = group->Component(0);
    p.keys[size_t(KeyAt(0.2))].type = PKT_HERMITE_SEMIAUTO;
    p.keys[size_t(KeyAt(0.2))].ease = 1;
    p.UpdateAutoTangents();
    time->SetFrame(0, 0);
    Settle();
    for (const bool linked : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(linked ? "linked: " : "unlinked: ") + c.text + (c.item == 1 ? " as the value" : " as the ease"));
            group->linked = linked ? 1 : 0;
            GoCommandHistory.Clear();
            const auto before = paramtest_Shape(p);
            p.DeselectKeys();
            strip->currentKey = KeyAt(0.2);
            p.keys.SetSelected(size_t(strip->currentKey), 1);
            keydialogtest::KeyDialogHook hook([&](MultiInputDialog_cls& d) {
                auto* entry = dynamic_cast<wxTextEntry*>(d.panel->GetItemControl(c.item));
                ASSERT_NE(entry, nullptr);
                entry->ChangeValue(c.text);
                d.panel->CommitItems(MI_ALL_ITEMS, true);
            });
            testsupport::ResetModals();
            testsupport::SetModalAnswer(wxID_OK);
            strip->EditCurrentKey();
            testsupport::SetModalAnswer(wxID_CANCEL);
            testsupport::DrainEvents();
            EXPECT_EQ(paramtest_Shape(p), before) << p.WriteText();
            EXPECT_EQ(GoCommandHistory.Size(), 0u);
            // Besides the dialog itself (no message), one message box.
            const std::vector<wxString> messages = testsupport::ModalMessages();
            EXPECT_EQ(std::count_if(messages.begin(), messages.end(), [](const wxString& m) { return !m.empty(); }), 1);
        }
    }
}

TEST_F(KeyStrip, NextKeyArrowGoesOnPastAKeyBetweenTwoFrames) {
    // With four sub-frames a frame, a key set at frame 5 + 2/4 lies between frames 5 and 6:
    // the arrow stops at frame 5, and the next press goes on to the keys at 20 and 60.
    time->SetAnimInterp(4);
    group->Component(0).AddKey(0.055, 1.5, PKT_LINEAR, 0, 0);
    time->SetFrame(0, 0);
    Settle();
    ParametersPanel_cls* row = strip->row;
    ASSERT_NE(row, nullptr);
    row->UpdateState();
    ASSERT_TRUE(row->nextButton->IsEnabled());
    for (const int frame : {5, 20, 60}) {
        SCOPED_TRACE(frame);
        Click(row->nextButton);
        EXPECT_TRUE(testsupport::WaitFor([&] { return time->Frame() == frame; }, "the arrow to reach the key"))
            << "stands at frame " << time->Frame();
        EXPECT_EQ(time->SubFrame(), 0);
        Settle();
    }
}

TEST_F(KeyStrip, PrevKeyArrowGoesBackToAKeyLateInAFrame) {
    // With forty sub-frames a frame, a key at frame 5 + 37/40 lies in frame 5 but is reached
    // at frame 6: from a later sub-frame of frame 5, or from frame 6, the arrow goes back to
    // frame 5, not forward to frame 6 nor nowhere.
    time->SetAnimInterp(40);
    group->Component(0).AddKey(0.05925, 1.5, PKT_LINEAR, 0, 0);
    struct Case {
        int frame, sub;
    };
    for (const Case c : {Case{5, 39}, Case{6, 0}}) {
        SCOPED_TRACE(testing::Message() << "from " << c.frame << "+" << c.sub);
        time->SetFrame(c.frame, 0);
        time->SetSubFrame(c.sub, 0);
        Settle();
        ParametersPanel_cls* row = strip->row;
        ASSERT_NE(row, nullptr);
        row->UpdateState();
        ASSERT_TRUE(row->prevButton->IsEnabled());
        Click(row->prevButton);
        EXPECT_TRUE(testsupport::WaitFor([&] { return time->Frame() == 5 && time->SubFrame() == 0; },
                                         "the arrow to reach the key's frame"))
            << "stands at " << time->Frame() << "+" << time->SubFrame();
    }
}

TEST_F(KeyStrip, KeyCheckKeysEveryComponentOfALinkedGroupInOneStep) {
    auto xyz = std::make_unique<ParamGroup_cls>("Move", std::vector<std::string>{"x", "y", "z"}, 0, 1);
    params->AddGroup(xyz.get());
    time->SetFrame(40, 0);
    Settle();
    auto* row = dynamic_cast<ParametersPanel_cls*>(xyz->rows[1]);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->keyCheck->IsEnabled());
    ASSERT_FALSE(row->keyCheck->GetValue());
    Click(row->keyCheck);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(xyz->Component(i).HasKeyAt(0.4, -1)) << i;
    GoCommandHistory.Undo();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(xyz->Component(i).HasKeyAt(0.4, -1)) << i;
    params->RemoveGroup(xyz.get());
}

// ---------------------------------------------------------------- slider

TEST_F(TimelineWindows, DraggingTheFrameCursorIsOneUndoStep) {
    TimeCtrlGUI_cls* slider = params->timeline->slider;
    slider->width = slider->GetClientSize().x;
    slider->FrameToPixel(50.0f, 70.0f, 0, 100);
    const int x50 = slider->pixel1;
    const int x70 = slider->pixel2;
    ASSERT_EQ(slider->cursorPixel, x50) << "the last paint put the cursor elsewhere";
    wxUIActionSimulator sim;
    MouseWatch seen(slider);
    const wxPoint o = slider->GetScreenPosition();
    const int y = o.y + 20;
    EXPECT_TRUE(testsupport::MovePointer(sim, wxPoint(o.x + x50, y)));
    ASSERT_TRUE(Press(sim, seen));
    EXPECT_TRUE(MoveTo(sim, seen, wxPoint(o.x + (x50 + x70) / 2, y)));
    EXPECT_GT(time->Frame(), 50) << "the frame follows the drag live";
    EXPECT_TRUE(MoveTo(sim, seen, wxPoint(o.x + x70, y)));
    EXPECT_TRUE(Release(sim, seen));
    testsupport::DrainEvents();
    EXPECT_EQ(time->Frame(), 70);
    EXPECT_FALSE(slider->HasCapture());
    GoCommandHistory.Undo();
    EXPECT_EQ(time->Frame(), 50);
    EXPECT_FALSE(GoCommandHistory.CanUndo());
}

// With a work area off the stepping grid (3..13, Stepping 5: playback shows 3, 8 and 13)
// the cursor dragged by the mouse rests only on those steps, while it moves and where it is
// released (the nearest step, halves up), and a changed Stepping brings it onto them too.
TEST_F(TimelineWindows, TheFrameCursorSnapsToThePlaybackStepsOfAWorkAreaOffTheGrid) {
    time->SetWorkAreaMin(3);
    time->SetWorkAreaMax(13);
    time->SetAnimStep(5);
    const std::vector<int> steps = {3, 8, 13, 18, 23};  // beyond the end: on from the start's grid
    auto onStep = [&](int f) { return std::find(steps.begin(), steps.end(), f) != steps.end(); };
    TimeCtrlGUI_cls* slider = params->timeline->slider;
    struct Case {
        int to;     // the frame under the pointer at the release
        int frame;  // the frame the cursor rests on
    };
    const Case cases[] = {{5, 3}, {6, 8}, {10, 8}, {11, 13}, {12, 13}, {15, 13}, {16, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE("released over frame " + std::to_string(c.to));
        time->SetFrame(3, 0);
        GoCommandHistory.Clear();
        Settle();
        const int x0 = PixelOfFrame(slider, 3);
        ASSERT_EQ(slider->cursorPixel, x0) << "the last paint put the cursor elsewhere";
        wxUIActionSimulator sim;
        MouseWatch seen(slider);
        const wxPoint o = slider->GetScreenPosition();
        const int y = o.y + 20;
        std::vector<int> shown;
        EXPECT_TRUE(testsupport::MovePointer(sim, wxPoint(o.x + x0, y)));
        ASSERT_TRUE(Press(sim, seen));
        EXPECT_EQ(seen.doubles, 0) << "the press came as a double click";
        for (int f = 4; f <= c.to; ++f) {
            EXPECT_TRUE(MoveTo(sim, seen, wxPoint(o.x + PixelOfFrame(slider, f), y)));
            shown.push_back(time->Frame());
        }
        EXPECT_TRUE(Release(sim, seen));
        testsupport::DrainEvents();
        EXPECT_EQ(time->Frame(), c.frame);
        // The next press, on the same spot, must not come as a double click.
        testsupport::Pump(500);
        for (int f : shown) EXPECT_TRUE(onStep(f)) << "the cursor rested on frame " << f << " while dragged";
    }

    // Stepping changed to 5 from 1: the frame comes onto the nearest step.
    PlayCtrlGUI_cls* bar = params->playBar;
    const Case spun[] = {{5, 3}, {6, 8}, {10, 8}, {11, 13}};
    for (const Case& c : spun) {
        SCOPED_TRACE("Stepping changed at frame " + std::to_string(c.to));
        time->SetAnimStep(1);
        time->SetFrame(c.to, 0);
        Settle();
        SendSpin(bar->stepping, 5);
        EXPECT_EQ(time->AnimStep(), 5);
        EXPECT_EQ(time->Frame(), c.frame);
        GoCommandHistory.Undo();
        EXPECT_EQ(time->Frame(), c.to);
    }
}

// The active-area bar's tabs dragged by the mouse: the area follows live, the release
// leaves one undo step, and the undo puts the area back.
TEST_F(TimelineWindows, DraggingTheActiveAreaTabsOnTheBarIsOneUndoStepEach) {
    TimeCtrlGUIAA_cls* bar = params->timeline->bar;
    auto px = [&](int f) { return PixelOfFrame(bar, f); };
    struct Case {
        const char* what;
        int x0, x1;  // pixels of the press and of the release
        int min, max;  // the active area after the release
    };
    const Case cases[] = {
        {"end tab to frame 60", px(100) + 3, px(60) + 3, 0, 60},
        {"start tab to frame 30", px(0) - 3, px(30) - 3, 30, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DragPanel(bar, c.x0, c.x1, bar->GetClientSize().y / 2);
        EXPECT_EQ(int(time->activeAreaMin.value), c.min);
        EXPECT_EQ(int(time->activeAreaMax.value), c.max);
        ASSERT_TRUE(GoCommandHistory.CanUndo()) << "the release left no undo step";
        GoCommandHistory.Undo();
        EXPECT_EQ(int(time->activeAreaMin.value), 0);
        EXPECT_EQ(int(time->activeAreaMax.value), 100);
        EXPECT_FALSE(GoCommandHistory.CanUndo()) << "more than one undo step";
        Settle();
    }
}

// The whole work area (on the slider) or active area (on the bar) dragged by its middle is
// one undo step, as a tab drag is: Ctrl+Z after a tab drag and a whole drag gives back the
// area the tab drag left, and a second one the area before it.
TEST_F(TimelineWindows, DraggingAWholeAreaIsOneUndoStep) {
    struct Case {
        const char* what;
        TLPanelBase_cls* panel;
        ConfItemUINT_cls& min;
        ConfItemUINT_cls& max;
    };
    const Case cases[] = {
        {"the work area on the slider", params->timeline->slider, time->workAreaMin, time->workAreaMax},
        {"the active area on the bar", params->timeline->bar, time->activeAreaMin, time->activeAreaMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settle();
        auto px = [&](int f) { return PixelOfFrame(c.panel, f); };
        const int y = c.panel->GetClientSize().y / 2;
        const int min0 = int(c.min.value), max0 = int(c.max.value);
        DragPanel(c.panel, px(max0) + 3, px(60) + 3, y);  // the end tab onto frame 60
        ASSERT_EQ(int(c.max.value), 60);
        Settle();
        const int grip = (min0 + 60) / 2;
        DragPanel(c.panel, px(grip), px(grip + 20), y);  // the whole area 20 frames on
        EXPECT_EQ(int(c.min.value), min0 + 20);
        EXPECT_EQ(int(c.max.value), 80);
        GoCommandHistory.Undo();
        EXPECT_EQ(int(c.min.value), min0) << "the undo gave an area never set";
        EXPECT_EQ(int(c.max.value), 60) << "the undo gave an area never set";
        GoCommandHistory.Undo();
        EXPECT_EQ(int(c.min.value), min0);
        EXPECT_EQ(int(c.max.value), max0);
        EXPECT_FALSE(GoCommandHistory.CanUndo()) << "more steps than the two drags";
        GoCommandHistory.Redo();
        GoCommandHistory.Redo();
        EXPECT_EQ(int(c.min.value), min0 + 20);
        EXPECT_EQ(int(c.max.value), 80);
        GoCommandHistory.Clear();
        c.min.value = unsigned(min0);
        c.max.value = unsigned(max0);
    }
}

// ---------------------------------------------------------------- pixels

wxImage Paint(wxWindow* w, const std::function<void(wxDC&)>& draw) {
    const wxSize s = w->GetClientSize();
    wxBitmap bmp(s.x, s.y, 24);
    {
        wxMemoryDC dc(bmp);
        draw(dc);
    }
    return bmp.ConvertToImage();
}

bool IsRed(const wxImage& img, int x, int y) {
    return img.GetRed(x, y) > 200 && img.GetGreen(x, y) < 60 && img.GetBlue(x, y) < 60;
}

TEST_F(TimelineWindows, CurrentFrameMarkersStandAtTheirColumns) {
    struct Case {
        int frame, sub, interp, activeMin, activeMax;
    };
    const Case cases[] = {{50, 0, 1, 0, 100}, {50, 1, 2, 0, 100}, {30, 0, 1, 20, 60}, {0, 0, 1, 0, 100}};
    TimeCtrlGUI_cls* slider = params->timeline->slider;
    TimeCtrlGUITics_cls* ruler = params->timeline->ruler;
    for (const Case& c : cases) {
        time->SetActiveAreaMin(c.activeMin);
        time->SetActiveAreaMax(c.activeMax);
        time->SetAnimInterp(c.interp);
        time->SetSubFrame(c.sub, 0);
        time->SetFrame(c.frame, 0);
        const int w = slider->GetClientSize().x;
        const double span = w - 16;
        const int red = int(span * ((c.frame + double(c.sub) / c.interp - c.activeMin) / double(c.activeMax - c.activeMin)) + 8);
        const wxImage s = Paint(slider, [&](wxDC& dc) { slider->Draw(dc); });
        // Below the status text and the thumb: the red line alone marks the position.
        EXPECT_TRUE(IsRed(s, red, 21)) << "slider frame " << c.frame << "+" << c.sub << " at " << red;
        EXPECT_FALSE(IsRed(s, red - 3, 21)) << c.frame;
        EXPECT_FALSE(IsRed(s, red + 3, 21)) << c.frame;
        const wxImage r = Paint(ruler, [&](wxDC& dc) { ruler->Draw(dc); });
        const int whole = int(span * ((c.frame - c.activeMin) / double(c.activeMax - c.activeMin)) + 8);
        EXPECT_TRUE(IsRed(r, whole, r.GetHeight() - 2)) << "ruler frame " << c.frame << " at " << whole;
    }
}

// The slider's key bars stand at the playback steps: with work area 3..12 and Stepping 5 the
// steps are 3, 8 and the end 12, so a key at the end has its bar there, from 12 to the next
// step; a key at frame 5, between steps, shows none.
TEST_F(TimelineWindows, SliderKeyBarsStandAtThePlaybackStepsToTheWorkAreaEnd) {
    ParamGroup_cls g("Strength", {"s"}, 0, 0);
    for (double t : {0.05, 0.12}) g.Component(0).SetKeyAt(t, 1.0, 0, 0);
    params->AddGroup(&g);
    RemoveGroupAtEnd remove{params, &g};
    time->SetWorkAreaMin(3);
    time->SetWorkAreaMax(12);
    time->SetAnimStep(5);
    time->SetActiveAreaMax(20);  // wide frames: a bar reaches past the end tab's outline
    time->SetFrame(19, 0);
    Settle();
    TimeCtrlGUI_cls* slider = params->timeline->slider;
    const wxImage img = Paint(slider, [&](wxDC& dc) { slider->Draw(dc); });
    auto px = [&](int f) {
        slider->FrameToPixel(float(f), float(f), 0, 20);
        return slider->pixel1;
    };
    ASSERT_GT(px(13) - px(12), 20);
    auto barAt = [&](int x) {
        const int y = img.GetHeight() - 1;
        return img.GetRed(x, y) < 60 && img.GetGreen(x, y) < 60 && img.GetBlue(x, y) < 60;
    };
    EXPECT_TRUE(barAt(px(13) - 4)) << "the key at the work area's end has no bar";
    EXPECT_FALSE(barAt((px(3) + px(8)) / 2)) << "a bar at the step of frame 3, which has no key";
    EXPECT_FALSE(barAt((px(8) + px(12)) / 2)) << "a bar at the step of frame 8, which has no key";
    EXPECT_FALSE(barAt((px(13) + px(18)) / 2)) << "a bar at the step of frame 13, which has no key";
}

TEST_F(KeyStrip, StripShowsTheTimeLineAndTheKeysAtTheirColumns) {
    time->SetFrame(40, 0);
    SyncTimelineGeometry();
    const wxImage img = Paint(strip, [&](wxDC& dc) { strip->Draw(dc); });
    const int t = strip->PixelOf(0.4);
    EXPECT_TRUE(IsRed(img, t, img.GetHeight() - 2)) << t;
    // A glyph darkens its column; the empty strip between keys stays plain.
    auto inked = [&](int x) {
        for (int y = 1; y < img.GetHeight(); ++y)
            if (img.GetRed(x, y) < 150 && !IsRed(img, x, y)) return true;
        return false;
    };
    EXPECT_TRUE(inked(strip->PixelOf(0.2)));
    EXPECT_TRUE(inked(strip->PixelOf(0.6)));
    EXPECT_FALSE(inked(strip->PixelOf(0.5)));
}

TEST_F(TimelineWindows, StripWritesTheLabelDarkAndTheValueLight) {
    ParamGroup_cls g("Strength", {"s"}, 0, 0);
    g.Component(0).keys[0].value = 0.75;  // constant: no glyphs, only the texts
    params->AddGroup(&g);
    RemoveGroupAtEnd remove{params, &g};
    time->SetFrame(90, 0);  // the time line stands far right of both texts
    Settle();
    auto* strip = dynamic_cast<ParamTL_cls*>(g.Component(0).row);
    ASSERT_NE(strip, nullptr);
    SyncTimelineGeometry();
    const wxImage img = Paint(strip, [&](wxDC& dc) { strip->Draw(dc); });
    ASSERT_GT(img.GetWidth(), 260);
    ASSERT_LT(strip->PixelOf(GdTLTime), img.GetWidth());
    ASSERT_GT(strip->PixelOf(GdTLTime), 260);
    // Darkest ink in a column range below the separator line.
    auto darkest = [&](int x0, int x1) {
        int m = 255;
        for (int x = x0; x < x1; ++x)
            for (int y = 1; y < img.GetHeight(); ++y)
                m = std::min({m, int(img.GetRed(x, y)), int(img.GetGreen(x, y)), int(img.GetBlue(x, y))});
        return m;
    };
    const int label = darkest(19, 40);
    const int value = darkest(154, 200);
    EXPECT_LT(label, 160) << "the label in mid grey";
    EXPECT_LT(value, 245) << "the value is written";
    EXPECT_GE(value, 180) << "the value in light grey, lighter than the label";
}

// ---------------------------------------------------------------- scene settings dialog

class SceneDialog : public TimelineWindows {
protected:
    void SetUp() override {
        TimelineWindows::SetUp();
        group = std::make_unique<ParamGroup_cls>("Keys", std::vector<std::string>{"x"}, 0, 1);
        group->Component(0).AddKey(0.5, 3.0, PKT_LINEAR, 0, 0);
        params->AddGroup(group.get());
        scene = std::make_unique<Scene_cls>(frame, time.get(), nullptr);
        testsupport::DrainEvents();
    }
    void TearDown() override {
        scene->dialog->Destroy();
        params->RemoveGroup(group.get());
        TimelineWindows::TearDown();
        group.reset();
    }
    // What the menu handler does, with the dialog shown modally for real and closed by a
    // click on `button`.
    bool Run(int length, int first, unsigned type, int button) {
        scene->ReadFromTimeCtrl();
        SceneGUI_cls* gui = scene->gui;
        bool filled = false;
        const auto fill = [&](wxDialog& shown) {
            EXPECT_EQ(&shown, gui);
            auto* lengthSpin = dynamic_cast<wxSpinCtrl*>(gui->panel->GetItemControl(0));
            auto* firstSpin = dynamic_cast<wxSpinCtrl*>(gui->panel->GetItemControl(2));
            auto* typeBox = dynamic_cast<wxItemContainer*>(gui->panel->GetItemControl(4));
            if (lengthSpin && firstSpin && typeBox) {
                lengthSpin->SetValue(length);
                firstSpin->SetValue(first);
                typeBox->SetSelection(int(type));
                filled = true;
            }
            wxUIActionSimulator sim;
            sim.MouseMove(Centre(gui->FindWindow(button)));
            sim.MouseClick();
        };
        testsupport::SetModalAnswer(wxID_NONE);  // really show it
        testsupport::ModalDialogDriver driver(fill, "the scene dialog");
        const bool ok = scene->RunModal(frame);
        testsupport::ResetModals();
        EXPECT_TRUE(filled);
        if (ok) scene->ApplyToTimeCtrl();
        return ok;
    }
    double KeyTime() const { return group->Component(0).GetKeyTime(1); }
    std::unique_ptr<ParamGroup_cls> group;
    std::unique_ptr<Scene_cls> scene;
};

TEST_F(SceneDialog, OkAppliesLengthWorkAreaAndKeyTimesInOneStep) {
    struct Case {
        unsigned type;
        double keyTime;
    };
    // "do not remap" keeps the key at frame 50 (0.25 of 200); "do remap" keeps 0.5.
    for (const Case& c : {Case{1, 0.25}, Case{0, 0.5}}) {
        ASSERT_FALSE(GoCommandHistory.CanUndo());
        ASSERT_TRUE(Run(200, 5, c.type, wxID_OK));
        EXPECT_EQ(time->MaxFrame(), 200) << c.type;
        EXPECT_EQ(int(time->workAreaMin.value), 5);
        EXPECT_EQ(time->sceneLengthType.value, c.type);
        EXPECT_NEAR(KeyTime(), c.keyTime, 1e-9) << c.type;
        EXPECT_TRUE(GoCommandHistory.CanUndo());
        GoCommandHistory.Undo();
        EXPECT_EQ(time->MaxFrame(), 100) << c.type;
        EXPECT_EQ(int(time->workAreaMin.value), 10);
        EXPECT_NEAR(KeyTime(), 0.5, 1e-9);
        EXPECT_FALSE(GoCommandHistory.CanUndo()) << "more than one step";
    }
}

TEST_F(SceneDialog, ShorteningWithoutRemapKeepsTheKeysBeyondTheEndInOneStep) {
    // Keys at frames 0, 10, 20 and 25; the scene shortened to 15 frames with "do not
    // remap": every key keeps its frame and value (20 and 25 lie beyond the end), one undo
    // gives everything back, and a scene grown again shows them where they were.
    Parameter_cls& p = group->Component(0);
    p.keys.clear();
    const double frames[4] = {0, 10, 20, 25};
    for (int i = 0; i < 4; ++i) p.AddKey(frames[i] / 100, i, PKT_LINEAR, 0, 0);
    ASSERT_EQ(p.GetKeyCount(), 4);
    const auto keyFrames = [&](int length) {
        std::vector<double> f;
        for (const ParamKey_cls& k : p.keys.Keys()) f.push_back(std::round(k.time * length * 1e6) / 1e6);
        return f;
    };
    const std::vector<double> expected(frames, frames + 4);
    ASSERT_TRUE(Run(15, 10, 1, wxID_OK));
    EXPECT_EQ(time->MaxFrame(), 15);
    EXPECT_EQ(keyFrames(15), expected) << p.WriteText();
    for (int i = 0; i < p.GetKeyCount(); ++i) EXPECT_EQ(p.keys[size_t(i)].value, double(i)) << p.WriteText();
    GoCommandHistory.Undo();
    EXPECT_EQ(time->MaxFrame(), 100);
    EXPECT_EQ(keyFrames(100), expected) << p.WriteText();
    EXPECT_FALSE(GoCommandHistory.CanUndo()) << "more than one step";
    GoCommandHistory.Redo();
    ASSERT_TRUE(Run(60, 10, 1, wxID_OK));
    EXPECT_EQ(keyFrames(60), expected) << p.WriteText();
}

TEST_F(SceneDialog, CancelChangesNothing) {
    const size_t before = GoCommandHistory.Size();
    EXPECT_FALSE(Run(300, 7, 1, wxID_CANCEL));
    EXPECT_EQ(time->MaxFrame(), 100);
    EXPECT_EQ(int(time->workAreaMin.value), 10);
    EXPECT_EQ(int(time->workAreaMax.value), 90);
    EXPECT_NEAR(KeyTime(), 0.5, 1e-9);
    EXPECT_EQ(GoCommandHistory.Size(), before);
    // The next opening shows the time model again, not the cancelled values.
    scene->ReadFromTimeCtrl();
    EXPECT_EQ(scene->sceneLength, 100u);
    EXPECT_EQ(scene->workFirst, 10u);
}

// While the dialog runs, the keys typed in its controls stay in it: none reaches the main
// window's shortcuts (a digit would turn the view, an arrow move the time under it).
TEST_F(SceneDialog, KeysTypedInTheRunningDialogStayInIt) {
    struct Recorder : ShortcutForwarder_cls {
        void ForwardKey(int code, int mods) override { keys.emplace_back(code, mods); }
        std::vector<std::pair<int, int>> keys;
    } recorder;
    ShortcutForwarder_cls::Install(&recorder);
    // The keys typed into a control are all handled once it has had the release of the last,
    // Ctrl's after Z; what it handed on to its parent is queued by then.
    struct LastRelease : wxEventFilter {
        LastRelease() { wxEvtHandler::AddFilter(this); }
        ~LastRelease() override { wxEvtHandler::RemoveFilter(this); }
        LastRelease(const LastRelease&) = delete;
        LastRelease& operator=(const LastRelease&) = delete;
        int FilterEvent(wxEvent& event) override {
            if (event.GetEventType() == wxEVT_KEY_UP && control && event.GetEventObject() == control &&
                static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_CONTROL)
                released = true;
            return Event_Skip;
        }
        wxWindow* control = nullptr;
        bool released = false;
    } last;
    scene->ReadFromTimeCtrl();
    SceneGUI_cls* gui = scene->gui;
    bool typed = false;
    const auto type = [&](wxDialog&) {
        wxUIActionSimulator sim;
        for (int item : {4, 0}) {  // the key remap box, the length field
            wxWindow* control = gui->panel->GetItemControl(item);
            control->SetFocus();
            if (!testsupport::WaitFor([&] { return wxWindow::FindFocus() == control; }, "the control to take the keys")) break;
            last.control = control;
            last.released = false;
            for (int key : {int('3'), int(WXK_RIGHT), int(WXK_LEFT), int(' ')}) sim.Char(key);
            sim.Char('z', wxMOD_CONTROL);
            if (!testsupport::WaitFor([&] { return last.released; }, "the control to have the last key")) break;
            wxTheApp->ProcessPendingEvents();  // what the keys handed on
            typed = true;
        }
        EXPECT_TRUE(testsupport::MovePointer(sim, Centre(gui->FindWindow(wxID_CANCEL))));
        sim.MouseClick();
    };
    testsupport::SetModalAnswer(wxID_NONE);
    {
        testsupport::ModalDialogDriver driver(type, "the scene dialog");
        EXPECT_FALSE(scene->RunModal(frame));
    }
    testsupport::ResetModals();
    ShortcutForwarder_cls::Install(nullptr);
    EXPECT_TRUE(typed);
    EXPECT_TRUE(recorder.keys.empty()) << recorder.keys.size() << " keys reached the shortcuts, the first "
                                       << (recorder.keys.empty() ? 0 : recorder.keys[0].first);
}

// The first opening maps the dialog as it stays: buttons that move once the dialog is on
// screen can keep their first input regions under a window manager, and OK would not
// answer where it is drawn. GTK says nothing while it opens.
TEST_F(SceneDialog, FirstOpeningMapsTheButtonsWhereTheyStayAndOkAnswersThere) {
    scene->ReadFromTimeCtrl();
    SceneGUI_cls* gui = scene->gui;
    std::vector<wxWindow*> controls;
    controls.push_back(gui->FindWindow(wxID_OK));
    controls.push_back(gui->FindWindow(wxID_CANCEL));
    const auto where = [&] {
        std::vector<wxRect> rects;
        for (wxWindow* w : controls) rects.push_back(wxRect(w->GetScreenPosition(), w->GetSize()));
        return rects;
    };
    std::vector<wxRect> mapped, settled;
    gui->Bind(wxEVT_SHOW, [&](wxShowEvent& event) {
        if (event.IsShown() && event.GetEventObject() == gui) mapped = where();
        event.Skip();
    });
    bool clicked = false;
    const auto click = [&](wxDialog&) {
        // What the opening queued (the fit to the toolkit's sizes) has run by then.
        EXPECT_TRUE(testsupport::DrainEvents());
        EXPECT_TRUE(testsupport::DrainEvents());
        settled = where();
        wxUIActionSimulator sim;
        EXPECT_TRUE(testsupport::MovePointer(sim, Centre(gui->FindWindow(wxID_OK))));
        sim.MouseClick();
        clicked = true;
    };
    shelltest::StderrCapture capture;
    testsupport::SetModalAnswer(wxID_NONE);
    bool ok = false;
    {
        testsupport::ModalDialogDriver driver(click, "the scene dialog");
        ok = scene->RunModal(frame);
    }
    testsupport::ResetModals();
    const std::vector<std::string> complaints = capture.GtkComplaints();
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(ok) << "a click on OK where it is drawn did not close the dialog";
    ASSERT_EQ(mapped.size(), controls.size());
    ASSERT_EQ(settled.size(), controls.size());
    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(mapped[i], settled[i]) << (i == 0 ? "OK" : "Cancel") << " mapped at " << mapped[i].x << ","
                                         << mapped[i].y << " " << mapped[i].width << "x" << mapped[i].height
                                         << ", then at " << settled[i].x << "," << settled[i].y << " "
                                         << settled[i].width << "x" << settled[i].height;
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

TEST_F(SceneDialog, ZeroLengthWithKeepFramesRescalesNothing) {
    ASSERT_TRUE(Run(0, 0, 1, wxID_OK));
    EXPECT_EQ(time->MaxFrame(), 0);
    EXPECT_NEAR(KeyTime(), 0.5, 1e-9);
}

}  // namespace

// ---------------------------------------------------------------- headers and rows

namespace {

TEST_F(TimelineWindows, HeadersOfTopLevelAndChildGroupsAndTheLinkButton) {
    ParamGroup_cls path("Camera Path", {}, 0, 1);
    path.displayName = "Camera Path";
    ParamGroup_cls move("Camera Translate", {"x", "y", "z"}, 0, 1);
    move.displayName = "Translate";
    path.children.push_back(&move);
    params->AddGroup(&path);
    RemoveGroupAtEnd remove{params, &path};
    time->SetFrame(40, 0);
    Settle();
    auto* top = dynamic_cast<ParamGroupGUI_cls*>(path.header);
    auto* child = dynamic_cast<ParamGroupGUI_cls*>(move.header);
    ASSERT_TRUE(top && child);
    EXPECT_NE(top->eyeButton, nullptr);
    EXPECT_EQ(top->linkButton, nullptr);
    EXPECT_EQ(child->eyeButton, nullptr);
    ASSERT_NE(child->linkButton, nullptr);
    EXPECT_EQ(child->folderButton->GetPosition().x - top->folderButton->GetPosition().x, 12);
    EXPECT_EQ(top->GetBackgroundColour(), wxColour(255, 255, 96));
    EXPECT_EQ(child->GetBackgroundColour(), wxColour(255, 255, 164));
    EXPECT_TRUE(child->linkButton->IsShown()) << "expanded: the link button shows";

    // Unlinked, a key set on one row keys that component only.
    Click(child->linkButton);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return move.linked == 0; }, 20000));
    auto* row = dynamic_cast<ParametersPanel_cls*>(move.rows[1]);
    ASSERT_NE(row, nullptr);
    Click(row->keyCheck);
    EXPECT_TRUE(move.Component(1).HasKeyAt(0.4, -1));
    EXPECT_FALSE(move.Component(0).HasKeyAt(0.4, -1));
    EXPECT_FALSE(move.Component(2).HasKeyAt(0.4, -1));

    // Collapsing the child hides its rows and its link button.
    Click(child->folderButton);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !row->IsShown(); }, 20000));
    EXPECT_FALSE(child->linkButton->IsShown());
    EXPECT_TRUE(child->IsShown());
}

// A group listed while inactive (a light that is off) or collapsed (the paths' and lights'
// groups) has only its header until it is first shown open; its rows then stand between its
// header and the next group's, and work.
TEST_F(TimelineWindows, AGroupListedInactiveOrCollapsedGetsItsRowsUnderItsHeaderWhenFirstOpened) {
    for (const bool collapsed : {false, true}) {
        SCOPED_TRACE(collapsed ? "listed collapsed" : "listed inactive");
        ParamGroup_cls lamp("Light 2", {"x", "y"}, 0, 1);
        lamp.displayName = "Light 2";
        if (!collapsed) lamp.SetActive(false);
        ParamGroup_cls after("After", {"s"}, 0, 0);
        after.displayName = "After";
        params->AddGroup(&lamp, collapsed);
        params->AddGroup(&after);
        RemoveGroupAtEnd removeLamp{params, &lamp}, removeAfter{params, &after};
        time->SetFrame(40, 0);
        Settle();
        auto* head = dynamic_cast<ParamGroupGUI_cls*>(lamp.header);
        auto* afterHead = dynamic_cast<wxWindow*>(after.header);
        ASSERT_TRUE(head && afterHead);
        EXPECT_EQ(head->IsShown(), collapsed) << "an inactive group is not listed";
        EXPECT_EQ(head->IsFolderOpen(), !collapsed);
        EXPECT_TRUE(lamp.rows.empty());
        ASSERT_EQ(after.rows.size(), 1u);

        if (collapsed) {
            Click(head->folderButton);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return !lamp.rows.empty(); }, 20000));
        } else {
            lamp.SetActive(true);
            lamp.UpdateTrackPanel();
        }
        Settle();
        ASSERT_EQ(lamp.rows.size(), 2u);
        ASSERT_TRUE(head->IsShown());
        int above = head->GetPosition().y;
        for (ParamRowView_cls* r : lamp.rows) {
            auto* row = dynamic_cast<ParametersPanel_cls*>(r);
            ASSERT_NE(row, nullptr);
            ASSERT_TRUE(row->IsShown());
            EXPECT_GT(row->GetPosition().y, above);
            above = row->GetPosition().y;
        }
        EXPECT_GT(afterHead->GetPosition().y, above) << "the rows come before the next group";
        // Shown again after a pass hidden, the group keeps the rows it has.
        lamp.SetActive(false);
        lamp.UpdateTrackPanel();
        lamp.SetActive(true);
        lamp.UpdateTrackPanel();
        Settle();
        ASSERT_EQ(lamp.rows.size(), 2u);

        auto* row = dynamic_cast<ParametersPanel_cls*>(lamp.rows[1]);
        Click(row->keyCheck);
        EXPECT_TRUE(lamp.Component(1).HasKeyAt(0.4, -1));
        EXPECT_TRUE(lamp.Component(0).HasKeyAt(0.4, -1)) << "a linked group keys every component";
    }
}

// An object animated by a group: what the header's eye tells it.
class EyeOwner : public ParamOwner_cls {
public:
    int GetOwnerPickId() const override { return 10; }
    bool IsOwnerSelected() const override { return false; }
    void SetOwnerSelected(bool) override {}
    void ClearOwnerDragged() override {}
    void SetOwnerVisible(bool flag) override { visible = flag; }
    bool visible = true;
};

TEST_F(TimelineWindows, EyeHidesAndShowsTheGroupsObject) {
    EyeOwner light;
    ParamGroup_cls lamp("Light 1", {"s"}, 0, 0);
    lamp.owner = &light;
    ParamGroup_cls loose("Loose", {"s"}, 0, 0);  // no object: only its own byte changes
    params->AddGroup(&lamp);
    params->AddGroup(&loose);
    RemoveGroupAtEnd removeLamp{params, &lamp}, removeLoose{params, &loose};
    Settle();
    auto* head = dynamic_cast<ParamGroupGUI_cls*>(lamp.header);
    auto* looseHead = dynamic_cast<ParamGroupGUI_cls*>(loose.header);
    ASSERT_TRUE(head && head->eyeButton && looseHead && looseHead->eyeButton);

    Click(head->eyeButton);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return lamp.visible == 0; }, 20000));
    EXPECT_FALSE(light.visible) << "the object itself is hidden, not only the group";
    Click(head->eyeButton);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return lamp.visible == 1; }, 20000));
    EXPECT_TRUE(light.visible);

    Click(looseHead->eyeButton);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return loose.visible == 0; }, 20000));
    EXPECT_TRUE(light.visible);
}

TEST_F(TimelineWindows, TimeToggleMakesAConstantParameterTimeDependent) {
    ParamGroup_cls g("Strength", {"s"}, 0, 0);
    g.Component(0).keys[0].value = 0.75;  // the value the row shows
    params->AddGroup(&g);
    RemoveGroupAtEnd remove{params, &g};
    time->SetFrame(30, 0);
    Settle();
    auto* row = dynamic_cast<ParametersPanel_cls*>(g.rows[0]);
    ASSERT_NE(row, nullptr);
    row->UpdateState();
    EXPECT_FALSE(row->keyCheck->IsEnabled());
    EXPECT_FALSE(row->prevButton->IsEnabled());
    EXPECT_FALSE(row->nextButton->IsEnabled());
    EXPECT_TRUE(row->timeToggle->IsEnabled());
    Click(row->timeToggle);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return g.Component(0).IsTimeDependent(); }, 20000))
        << "toggle state " << row->timeToggle->GetState() << " shown " << row->IsShownOnScreen()
        << " at " << row->timeToggle->GetScreenRect().x << "," << row->timeToggle->GetScreenRect().y;
    ASSERT_EQ(g.Component(0).GetKeyCount(), 1);
    EXPECT_NEAR(g.Component(0).GetKeyTime(0), 0.3, 1e-9);
    EXPECT_EQ(g.Component(0).keys[0].type, PKT_HERMITE_AUTO);
    EXPECT_DOUBLE_EQ(g.Component(0).keys[0].value, 0.75);
    row->UpdateState();
    EXPECT_TRUE(row->keyCheck->IsEnabled());
    EXPECT_TRUE(row->keyCheck->GetValue());
    GoCommandHistory.Undo();
    EXPECT_FALSE(g.Component(0).IsTimeDependent());
    EXPECT_TRUE(testsupport::WaitFor([&] { return row->timeToggle->GetState() == 0; },
                                     "the toggle to show the parameter constant again"))
        << "toggle state " << row->timeToggle->GetState();
}

namespace {

// Paints of a window and of the windows inside it, counted as the toolkit delivers them.
struct PaintCount {
    explicit PaintCount(std::vector<wxWindow*> w) : windows(std::move(w)) {
        for (wxWindow* x : windows) x->Bind(wxEVT_PAINT, &PaintCount::OnPaint, this);
    }
    ~PaintCount() {
        for (wxWindow* x : windows) x->Unbind(wxEVT_PAINT, &PaintCount::OnPaint, this);
    }
    PaintCount(const PaintCount&) = delete;
    PaintCount& operator=(const PaintCount&) = delete;
    void OnPaint(wxPaintEvent& e) {
        ++paints;
        last = wxGetLocalTimeMillis();
        e.Skip();
    }
    /// No paint for `ms` milliseconds.
    bool QuietFor(int ms) const { return wxGetLocalTimeMillis() - last >= ms; }
    std::vector<wxWindow*> windows;
    int paints = 0;
    wxLongLong last = wxGetLocalTimeMillis();
};

}  // namespace

TEST_F(TimelineWindows, OpenRowsAtRestStopPainting) {
    // Rows of a constant and of a keyed parameter: their paints show different states.
    ParamGroup_cls g("Idle", {"a", "b"}, 0, 0);
    g.Component(1).AddKey(0.2, 1.0, PKT_LINEAR, 0, 0);
    g.Component(1).AddKey(0.6, 2.0, PKT_LINEAR, 0, 0);
    params->AddGroup(&g);
    RemoveGroupAtEnd remove{params, &g};
    Settle();
    std::vector<wxWindow*> watched;
    for (ParamRowView_cls* r : g.rows) {
        auto* row = dynamic_cast<ParametersPanel_cls*>(r);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->IsShownOnScreen());
        watched.insert(watched.end(), {row, row->strip, row->timeToggle});
    }
    PaintCount count(watched);
    // A change of time repaints the rows once; after that they rest.
    time->SetFrame(40, 0);
    SyncTimelineGeometry();
    params->RefreshRows();
    ASSERT_TRUE(testsupport::WaitFor([&] { return count.paints > 0; }, "the rows to paint"));
    // The toolkit may animate a control for a moment (its own paints, at the screen's
    // rate); then the rows must come to rest.
    ASSERT_TRUE(testsupport::WaitFor([&] { return count.QuietFor(250); }, "the rows to stop painting"))
        << count.paints << " paints";
    const int settled = count.paints;
    testsupport::Pump(1000);  // an idle second
    EXPECT_LE(count.paints - settled, 1) << "paints in an idle second";
}

TEST(ParamRowAlone, RowWithoutAParameterIsDisabled) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "row", wxPoint(0, 0), wxSize(400, 60));
    auto* row = new ParametersPanel_cls(nullptr, frame, true);
    row->UpdateState();
    EXPECT_FALSE(row->keyCheck->IsEnabled());
    EXPECT_FALSE(row->prevButton->IsEnabled());
    EXPECT_FALSE(row->nextButton->IsEnabled());
    EXPECT_FALSE(row->timeToggle->IsEnabled());
    EXPECT_EQ(row->timeToggle->GetState(), 0);
    row->ToggleKey();  // does nothing without a parameter
    testsupport::DrainEvents();
    EXPECT_FALSE(row->keyCheck->GetValue());
    frame->Destroy();
    testsupport::DrainEvents();
}

}  // namespace

namespace {

TEST_F(TimelineWindows, SliderTabsAndClicksOnTheCursor) {
    TimeCtrlGUI_cls* slider = params->timeline->slider;
    auto px = [&](int f) { return PixelOfFrame(slider, f); };
    auto drag = [&](int x0, int x1) { DragPanel(slider, x0, x1, 20); };
    // A click on the cursor that does not move it leaves no step.
    drag(px(50), px(50));
    EXPECT_EQ(time->Frame(), 50);
    EXPECT_FALSE(GoCommandHistory.CanUndo());

    // The work-area start tab (left of frame 10) dragged to frame 30, then the end tab
    // (right of frame 90) to 60: one step each.
    drag(px(10) - 3, px(30) - 3);
    EXPECT_EQ(int(time->workAreaMin.value), 30);
    drag(px(90) + 3, px(60) + 3);
    EXPECT_EQ(int(time->workAreaMax.value), 60);
    GoCommandHistory.Undo();
    EXPECT_EQ(int(time->workAreaMax.value), 90);
    EXPECT_EQ(int(time->workAreaMin.value), 30);
    GoCommandHistory.Undo();
    EXPECT_EQ(int(time->workAreaMin.value), 10);
    EXPECT_FALSE(GoCommandHistory.CanUndo());
}

}  // namespace

namespace {

TEST_F(KeyStrip, CtrlClicksRetypeTheSelectedKeysAndDeleteRemovesThem) {
    Parameter_cls& p = group->Component(0);
    p.keys[size_t(KeyAt(0.6))].type = PKT_HERMITE_AUTO;
    struct Case {
        int mods;
        int type;
    };
    // Ctrl flips HERMITE (AUTO) and LINEAR; Ctrl+Alt makes STEP.
    const Case cases[] = {{wxMOD_CONTROL, PKT_LINEAR},
                          {wxMOD_CONTROL, PKT_HERMITE_AUTO},
                          {wxMOD_CONTROL | wxMOD_ALT, PKT_STEP}};
    const wxPoint o = strip->GetScreenPosition();
    const wxPoint at(o.x + strip->PixelOf(0.6), o.y + strip->GetClientSize().y / 2);
    // The modifiers the X server holds, which it gives the press.
    auto held = [](int mods) {
        return wxGetKeyState(WXK_CONTROL) == ((mods & wxMOD_CONTROL) != 0) &&
               wxGetKeyState(WXK_ALT) == ((mods & wxMOD_ALT) != 0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mods);
        wxUIActionSimulator sim;
        MouseWatch seen(strip);
        EXPECT_TRUE(testsupport::MovePointer(sim, at));
        if (c.mods & wxMOD_CONTROL) sim.KeyDown(WXK_CONTROL);
        if (c.mods & wxMOD_ALT) sim.KeyDown(WXK_ALT);
        ASSERT_TRUE(testsupport::WaitFor([&] { return held(c.mods); }, "the modifiers to be held"));
        ASSERT_TRUE(Press(sim, seen));
        EXPECT_EQ(seen.doubles, 0) << "the click came as a double click";
        EXPECT_TRUE(Release(sim, seen));
        if (c.mods & wxMOD_ALT) sim.KeyUp(WXK_ALT);
        if (c.mods & wxMOD_CONTROL) sim.KeyUp(WXK_CONTROL);
        ASSERT_TRUE(testsupport::WaitFor([&] { return held(0); }, "the modifiers to be let go"));
        // Separate clicks, not a double click: the release has been sent, so the next press
        // comes at least this long after it.
        testsupport::Pump(500);
        ASSERT_NE(KeyAt(0.6), -1);
        EXPECT_EQ(p.keys[size_t(KeyAt(0.6))].type, c.type);
    }
    // The strip has the focus after the clicks: Delete removes the selected key.
    strip->SetFocus();
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == strip; }, "the strip to take the focus"));
    wxUIActionSimulator sim;
    sim.Char(WXK_DELETE);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return KeyAt(0.6) == -1; }, 20000));
    EXPECT_NE(KeyAt(0.2), -1);
    GoCommandHistory.Undo();
    EXPECT_NE(KeyAt(0.6), -1);
}

}  // namespace

namespace {

TEST_F(TimelineWindows, FrameEntryMovesTheFrameAndClampsToTheSceneLength) {
    TimeCtrlGUIAtoi_cls* entry = params->timeline->entry;
    struct Case {
        const char* typed;
        int frame;
    };
    const Case cases[] = {{"42", 42}, {"250", 100}, {"7", 7}};
    for (const Case& c : cases) {
        const int before = time->Frame();
        Click(entry->frameEntry);
        entry->frameEntry->SelectAll();
        wxUIActionSimulator sim;
        sim.Text(c.typed);
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return time->Frame() == c.frame; }, 20000))
            << c.typed << ": frame " << time->Frame();
        EXPECT_EQ(entry->frameEntry->GetInt(), c.frame) << c.typed;
        GoCommandHistory.Undo();
        EXPECT_EQ(time->Frame(), before) << c.typed;
        GoCommandHistory.Redo();
    }
}

}  // namespace

namespace {

// Typed, left for the sub-frame entry, clicked again and Tab: the frame moves to what the
// entry shows (the focus leaving in between handed nothing on).
TEST_F(TimelineWindows, FrameEntryTypedThenLeftAndCameBackTabMovesTheFrame) {
    TimeCtrlGUIAtoi_cls* entry = params->timeline->entry;
    ASSERT_TRUE(testsupport::WaitFor([&] { return frame->IsActive(); }, "the window to become active"));
    ASSERT_EQ(time->Frame(), 50);
    wxUIActionSimulator sim;
    Click(entry->subFrameEntry);
    Click(entry->frameEntry);
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == entry->frameEntry; }, "the entry's focus"));
    sim.Text("7");
    ASSERT_TRUE(testsupport::WaitFor([&] { return entry->frameEntry->GetValue() == "7"; }, "the typed frame"))
        << "the entry shows " << entry->frameEntry->GetValue();
    Click(entry->subFrameEntry);
    Click(entry->frameEntry);
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == entry->frameEntry; }, "the entry's focus"));
    sim.Char(WXK_TAB);
    EXPECT_TRUE(testsupport::WaitFor([&] { return time->Frame() == 7; }, "the Tab to move the frame to 7"))
        << "the entry shows " << entry->frameEntry->GetValue() << " and the frame is " << time->Frame();
    EXPECT_EQ(entry->frameEntry->GetValue(), "7");
}

}  // namespace

namespace {

// A scene of 2500 frames at its last frame: the frame entry shows all four digits of 2499
// (the entry is as wide as the toolkit makes one for that text), and the sub-frame entry
// beside it stays whole inside the panel.
TEST_F(TimelineWindows, FrameEntryShowsEveryDigitOfTheLastFrame) {
    TimeCtrlGUIAtoi_cls* entry = params->timeline->entry;
    time->SetMaxFrame(2499);
    time->SetFrame(2499, 0);
    Settle();
    ASSERT_EQ(entry->frameEntry->GetValue(), "2499");
    const int text = entry->frameEntry->GetTextExtent("2499").x;
    EXPECT_GE(entry->frameEntry->GetSize().x, entry->frameEntry->GetSizeFromTextSize(text).x)
        << "\"2499\" is " << text << " px wide";
    EXPECT_LE(entry->subFrameEntry->GetRect().GetRight(), entry->GetClientSize().x - 1);
    EXPECT_GE(entry->subFrameEntry->GetPosition().x, entry->frameEntry->GetRect().GetRight());
}

}  // namespace
