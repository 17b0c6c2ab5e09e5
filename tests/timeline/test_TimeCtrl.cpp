// Time model: time conversions, the step rule, scene-length changes, remap rounding, the
// project text, undo of time edits, playback pacing and motion-blur sampling.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/CommandHistory.h"
#include "timeline/CommandSetTimeCtrlValue.h"
#include "timeline/ParamGroup.h"
#include "tests/timeline/TextFeed.h"
#include "timeline/Parameter.h"
#include "timeline/TimeCtrl.h"

namespace {

class RecordingPoster : public MenuCommandPoster_cls {
public:
    void PostMenuCommand(int id) override { ids.push_back(id); }
    int Count(int id) const {
        int n = 0;
        for (int i : ids) n += i == id;
        return n;
    }
    std::vector<int> ids;
};

// Time advances only when the model sleeps (or the test moves it).
class FakeClock : public TimeCtrlClock_cls {
public:
    long NowMs() override { return now; }
    void SleepMs(int ms) override {
        now += ms;
        slept += ms;
        ++sleeps;
    }
    long now = 1000;
    long slept = 0;
    int sleeps = 0;
};

class FakeHost : public TimeCtrlHost_cls {
public:
    void MarkKeyFrames(std::vector<bool>& m) override {
        for (int f : keyFrames)
            if (f >= 0 && f < int(m.size())) m[size_t(f)] = true;
    }
    void SetRestartFlag() override { restarted = true; }
    void ClearDataFrameMarks() override { dataMarks.clear(); }
    void MarkDataFrame(int dataFrame) override { dataMarks.push_back(dataFrame); }
    bool IsDataFrameReady(int dataFrame, double fraction, bool sampling) override {
        askedFrame = dataFrame;
        askedFraction = fraction;
        askedSampling = sampling;
        return true;
    }
    int GetMemoryPerFrame() override { return perFrame; }
    int askedFrame = -1;
    double askedFraction = -1;
    bool askedSampling = false;
    int perFrame = -1;
    std::vector<int> keyFrames;
    std::vector<int> dataMarks;  ///< data frames marked since the last clear, in order
    bool restarted = false;
};

class TimeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        GoCommandHistory.Clear();
        GoCommandHistory.SetPoster(&poster);
        GbParamUndoEnabled = 1;
    }
    void TearDown() override {
        GoCommandHistory.Clear();
        GoCommandHistory.SetPoster(nullptr);
    }
    // Settings as a user would set them, bypassing the undo history.
    void Configure(TimeCtrl_cls& tc, int maxFrame, int step, int interp, int wmin, int wmax, bool rep) {
        tc.SetMaxFrame(maxFrame);
        tc.SetAnimStep(step);
        tc.SetAnimInterp(interp);
        tc.SetWorkAreaMin(wmin);
        tc.SetWorkAreaMax(wmax);
        tc.SetRepeat(rep);
    }
    RecordingPoster poster;
    FakeClock clock;
    FakeHost host;
};

using textfeed::ReadAll;

}  // namespace

TEST_F(TimeCtrlTest, NormalisedTimeOfPositions) {
    TimeCtrl_cls tc(&host, &clock);
    tc.SetFrame(50, 0);
    EXPECT_DOUBLE_EQ(GdCurrentTime, 0.5);
    EXPECT_DOUBLE_EQ(tc.GetNormalizedTime(-1, -1), 0.5);
    tc.SetAnimInterp(4);
    tc.SetSubFrame(2, 0);
    EXPECT_DOUBLE_EQ(GdCurrentTime, 0.505);  // the sub-frame alone updates the scene time
    EXPECT_DOUBLE_EQ(tc.GetNormalizedTime(10, 1.5), (1.5 / 4 + 10) / 100);
    EXPECT_DOUBLE_EQ(tc.GetNormalizedTime(150, 0), 1.0);  // upper clamp only
    tc.SetMaxFrame(0);
    EXPECT_DOUBLE_EQ(tc.GetNormalizedTime(7, 0), 0.0);
}

TEST_F(TimeCtrlTest, StepRuleTable) {
    struct Case {
        const char* what;
        int maxFrame, step, interp, wmin, wmax;
        bool repeat;
        int frame, sub, dir;
        int eFrame, eSub;
    };
    const Case cases[] = {
        {"back across a frame boundary", 100, 2, 4, 0, 100, false, 10, 0, -1, 8, 3},
        {"forward across a frame boundary", 100, 2, 4, 0, 100, false, 10, 3, +1, 12, 0},
        {"inside a frame", 100, 2, 4, 0, 100, false, 10, 1, +1, 10, 2},
        {"past the end with repeat, into the work area", 100, 1, 1, 20, 100, true, 100, 0, +1, 20, 0},
        {"past the end without repeat", 100, 1, 1, 0, 100, false, 100, 0, +1, 100, 0},
        {"back from 0 with repeat", 100, 1, 1, 0, 100, true, 0, 0, -1, 100, 0},
        {"back from 0 without repeat", 100, 1, 1, 0, 100, false, 0, 0, -1, 0, 0},
        {"work-area end resets the sub-frame", 100, 1, 4, 0, 50, false, 50, 3, +1, 50, 0},
        {"onto the step grid", 100, 3, 1, 0, 100, false, 10, 0, +1, 12, 0},
        {"back from sub-frame 0 of frame 0 with sub-frames", 100, 1, 4, 0, 100, false, 0, 0, -1, 0, 0},
        {"onto the work-area end off the grid", 20, 5, 1, 3, 12, false, 8, 0, +1, 12, 0},
        {"back from the work-area end off the grid", 20, 5, 2, 3, 12, false, 12, 0, -1, 8, 1},
        {"the grid counts from the work-area start", 20, 5, 1, 3, 20, false, 3, 0, +1, 8, 0},
    };
    for (const Case& c : cases) {
        TimeCtrl_cls tc(&host, &clock);
        Configure(tc, c.maxFrame, c.step, c.interp, c.wmin, c.wmax, c.repeat);
        tc.SetFrame(c.frame, 0);
        tc.SetSubFrame(c.sub, 0);
        tc.StepSubFrame(c.dir);
        EXPECT_EQ(tc.Frame(), c.eFrame) << c.what;
        EXPECT_EQ(tc.SubFrame(), c.eSub) << c.what;
    }
}

TEST_F(TimeCtrlTest, StepSubFrameIsOneUndoStep) {
    TimeCtrl_cls tc(&host, &clock);
    Configure(tc, 100, 2, 4, 0, 100, false);
    tc.SetFrame(10, 0);
    tc.StepSubFrame(-1);
    ASSERT_EQ(tc.Frame(), 8);
    ASSERT_EQ(tc.SubFrame(), 3);
    GoCommandHistory.Undo();
    EXPECT_EQ(tc.Frame(), 10);
    EXPECT_EQ(tc.SubFrame(), 0);
    EXPECT_DOUBLE_EQ(GdCurrentTime, 0.1);
    GoCommandHistory.Redo();
    EXPECT_EQ(tc.Frame(), 8);
    EXPECT_DOUBLE_EQ(GdCurrentTime, (3.0 / 4 + 8) / 100);
}

TEST_F(TimeCtrlTest, StepIndexIsSignedBeforeTheWorkArea) {
    TimeCtrl_cls tc(&host, &clock);
    Configure(tc, 100, 2, 4, 10, 100, false);
    const int cases[][3] = {{10, 0, 0}, {14, 1, 9}, {8, 0, -4}, {9, 2, -2}, {0, 0, -20}};
    for (const auto& c : cases) EXPECT_EQ(tc.GetStepIndex(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

TEST_F(TimeCtrlTest, SteppedFrameForPrefetch) {
    TimeCtrl_cls tc(&host, &clock);
    Configure(tc, 100, 5, 1, 0, 40, true);
    EXPECT_EQ(tc.GetSteppedFrame(35, 3, false, false), 50);    // past the work area
    EXPECT_EQ(tc.GetSteppedFrame(35, 3, true, false), 40);     // idle prefetch stays inside
    EXPECT_EQ(tc.GetSteppedFrame(95, 3, false, false), 100);   // scene end without repeat
    EXPECT_EQ(tc.GetSteppedFrame(95, 3, false, true), 0);      // wraps with repeat
    EXPECT_EQ(tc.GetSteppedFrame(5, -3, false, true), 100);    // backwards wraps to the end
    EXPECT_EQ(tc.GetSteppedFrame(5, -3, false, false), 0);     // never a negative frame
}

TEST_F(TimeCtrlTest, SceneLengthChangesMoveTheAreas) {
    TimeCtrl_cls tc(&host, &clock);
    tc.SetMaxFrame(200);  // the default ends sit at the default length: they follow it
    EXPECT_EQ(tc.workAreaMax.value, 200u);
    EXPECT_EQ(tc.activeAreaMax.value, 200u);
    tc.SetActiveAreaMax(100);  // an end set inside the scene stays
    tc.SetMaxFrame(300);
    EXPECT_EQ(tc.workAreaMax.value, 300u);
    EXPECT_EQ(tc.activeAreaMax.value, 100u);
    EXPECT_EQ(GiSceneFrameCount, 300);
    tc.SetFrame(80, 0);
    tc.SetMaxFrame(50);
    EXPECT_EQ(tc.Frame(), 0);
    EXPECT_EQ(tc.workAreaMax.value, 50u);
    EXPECT_EQ(tc.activeAreaMax.value, 50u);
    EXPECT_DOUBLE_EQ(GdCurrentTime, 0.0);
    tc.SetMaxFrameUndoable(60);
    GoCommandHistory.Undo();
    EXPECT_EQ(tc.MaxFrame(), 50);
}

// A key is found at the current frame within half a frame of the model's own scene: a model
// made after one with a short scene (frames 0.5 apart) does not find the key at 0 from frame 5
// of its 100 frames, nor does deleting there remove it.
TEST_F(TimeCtrlTest, ANewModelFindsKeysWithinHalfAFrameOfItsOwnScene) {
    {
        TimeCtrl_cls shortScene(&host, &clock);
        shortScene.SetMaxFrame(2);
    }
    TimeCtrl_cls tc(&host, &clock);
    ASSERT_EQ(tc.MaxFrame(), 100);
    tc.SetFrame(5, 0);
    ParamGroup_cls group("Keys", {"x"}, 0, 1);
    Parameter_cls& x = group.Component(0);
    x.AddKey(0.2, 1.0, PKT_LINEAR, 0, 0);
    ASSERT_EQ(x.GetKeyCount(), 2);  // the key every parameter has at 0, and 0.2
    EXPECT_FALSE(x.HasKeyAt(GdCurrentTime, -1)) << "no key at frame 5";
    EXPECT_FALSE(x.DeleteKeyAt(-1, -1)) << "a key deleted at frame 5";
    EXPECT_EQ(x.GetKeyCount(), 2);
    tc.SetFrame(20, 0);
    EXPECT_TRUE(x.HasKeyAt(GdCurrentTime, -1)) << "the key at 0.2 is at frame 20";
}

TEST_F(TimeCtrlTest, AreaEndsReadAtTheSceneEndFollowTheNextLoad) {
    // A project of a 30-frame sequence read, then a sequence of another length loaded.
    struct Case {
        int workMax, activeMax;  // as the project holds them (its length is 29)
        int loaded;              // the new length
        int workAfter, activeAfter;
    };
    const Case cases[] = {
        {29, 29, 39, 39, 39},     // both at the end: they follow the longer sequence
        {29, 29, 249, 249, 249},
        {20, 29, 39, 20, 39},     // an end set inside the scene stays
        {29, 12, 39, 39, 12},
        {29, 29, 9, 9, 9},        // a shorter sequence limits them
        {20, 29, 9, 9, 9},
    };
    for (const Case& c : cases) {
        TimeCtrl_cls project(&host, &clock);
        project.SetMaxFrame(29);
        project.SetWorkAreaMax(c.workMax);
        project.SetActiveAreaMax(c.activeMax);
        const std::string text = project.WriteText().ToStdString();

        TimeCtrl_cls tc(&host, &clock);
        ReadAll(tc, text);
        ASSERT_EQ(tc.MaxFrame(), 29);
        tc.SetMaxFrame(c.loaded);
        EXPECT_EQ(int(tc.workAreaMax.value), c.workAfter) << c.workMax << " -> " << c.loaded;
        EXPECT_EQ(int(tc.activeAreaMax.value), c.activeAfter) << c.activeMax << " -> " << c.loaded;
        // Playback and go-to-end reach the last frame the areas allow.
        tc.GoToLimit(+1);
        EXPECT_EQ(tc.Frame(), c.workAfter) << c.workMax << " -> " << c.loaded;
    }
    // A configuration file read at start does the same for the first load.
    TimeCtrl_cls tc(&host, &clock);
    ReadAll(tc, "TimeMaxFrame=100\r\nTimeWorkAreaMax=100\r\nTImeActiveAreaMax=100\r\n");
    tc.SetMaxFrame(199);
    EXPECT_EQ(tc.workAreaMax.value, 199u);
    EXPECT_EQ(tc.activeAreaMax.value, 199u);

}

TEST_F(TimeCtrlTest, AFirstLoadOfAnyLengthPlaysToItsEnd) {
    // No project and no time settings in the configuration: the areas are the defaults when
    // the first sequence sets the length. Loads of either side of the default length, and
    // one that sets it again.
    struct Case {
        int loaded;          // the new length
        int workUserEnd;     // -1: left at the default; else set before the load
        int workAfter, activeAfter;
    };
    const Case cases[] = {
        {149, -1, 149, 149}, {249, -1, 249, 249}, {101, -1, 101, 101},
        {100, -1, 100, 100}, {40, -1, 40, 40},
        {149, 60, 60, 149},  // an end the user set inside the scene stays
        {149, 99, 99, 149},
    };
    for (const Case& c : cases) {
        TimeCtrl_cls tc(&host, &clock);
        if (c.workUserEnd >= 0) tc.SetWorkAreaMax(c.workUserEnd);
        tc.SetMaxFrame(c.loaded);
        EXPECT_EQ(int(tc.workAreaMax.value), c.workAfter) << c.loaded << " " << c.workUserEnd;
        EXPECT_EQ(int(tc.activeAreaMax.value), c.activeAfter) << c.loaded << " " << c.workUserEnd;
        tc.GoToLimit(+1);
        EXPECT_EQ(tc.Frame(), c.workAfter) << c.loaded << " " << c.workUserEnd;
        // Playback from the start stops at the last frame the work area holds.
        tc.GoToLimit(-1);
        tc.TogglePlay(+1);
        for (int i = 0; i < c.loaded + 5 && tc.IsPlaying(); ++i) tc.Tick();
        EXPECT_FALSE(tc.IsPlaying());
        EXPECT_EQ(tc.Frame(), c.workAfter) << c.loaded << " " << c.workUserEnd;
    }
}

TEST_F(TimeCtrlTest, RemapRounding) {
    struct Case {
        double curve;
        int dataFrame;
        double dataTime, fraction;
    };
    const Case cases[] = {
        {11.999995, 12, 12.0, 0.0},
        {11.5, 11, 11.5, 0.5},
        {7.0, 7, 7.0, 0.0},
        {-3.25, 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        TimeCtrl_cls tc(&host, &clock);
        GbParamUndoEnabled = 0;
        tc.remap->SetKeyFrame({c.curve}, true, 0.0);
        GbParamUndoEnabled = 1;
        tc.useTimeRemap.value = true;
        tc.SetFrame(30, 0);
        EXPECT_EQ(tc.GetDataFrame(-1), c.dataFrame) << c.curve;
        EXPECT_EQ(tc.GetDataFrame(5), c.dataFrame) << c.curve;
        EXPECT_NEAR(tc.GetDataTime(-1, -1), c.dataTime, 1e-12) << c.curve;
        EXPECT_NEAR(tc.GetFrameFraction(-1, -1), c.fraction, 1e-12) << c.curve;
    }
    TimeCtrl_cls plain(&host, &clock);
    plain.SetAnimInterp(4);
    plain.SetFrame(12, 0);
    plain.SetSubFrame(3, 0);
    EXPECT_EQ(plain.GetDataFrame(-1), 12);
    EXPECT_DOUBLE_EQ(plain.GetDataTime(-1, -1), 12.75);
    EXPECT_DOUBLE_EQ(plain.GetFrameFraction(-1, -1), 0.75);
}

TEST_F(TimeCtrlTest, TimeSectionRoundTripIsByteIdentical) {
    TimeCtrl_cls a(&host, &clock);
    Configure(a, 240, 2, 3, 10, 200, true);
    a.SetActiveAreaMin(5);
    a.SetActiveAreaMax(230);
    a.sceneLengthType.value = 1;
    a.useMotionBlur.value = true;
    a.useTimeRemap.value = true;
    GbParamUndoEnabled = 0;
    a.remap->Component(0).SetTimeDependentValue(true);
    a.remap->SetKeyFrame({0.0}, true, 0.0);
    a.remap->SetKeyFrame({12.5}, true, 0.5);
    a.remap->SetKeyFrame({40.0}, true, 1.0);
    GbParamUndoEnabled = 1;
    const std::string text = a.WriteText().ToStdString();
    EXPECT_EQ(text.rfind("TimeMaxFrame=240\r\nTimeWorkAreaMin=10\r\nTimeWorkAreaMax=200\r\n"
                         "TimeActiveAreaMin=5\r\nTImeActiveAreaMax=230\r\nTimeUseTimeRemap=1\r\n",
                         0),
              0u);
    EXPECT_NE(text.find("\r\n---TimeRemap\n-ParamGroup=Time Remap\n"), std::string::npos);

    TimeCtrl_cls b(&host, &clock);
    ReadAll(b, "unrelated line\r\n" + text + "TimeMaxFrameX=5\r\n");
    EXPECT_EQ(b.WriteText().ToStdString(), text);
    EXPECT_EQ(b.remap->Component(0).GetKeyCount(), 3);
    EXPECT_EQ(GiSceneFrameCount, 240);
    EXPECT_EQ(GiSceneSubSteps, 3);
}

TEST_F(TimeCtrlTest, ReadingClampsAndLeavesTheRemapAloneWithoutItsSection) {
    TimeCtrl_cls tc(&host, &clock);
    GbParamUndoEnabled = 0;
    tc.remap->SetKeyFrame({9.0}, true, 0.0);
    GbParamUndoEnabled = 1;
    ReadAll(tc, "TimeAnimStep=0\r\nTimeAnimInterp=-5\r\nTimeMaxFrame=4294967295\r\nTimeUseTimeRemap=0\r\n");
    EXPECT_EQ(tc.AnimStep(), 1);
    EXPECT_EQ(tc.animStep.value, 1);
    EXPECT_EQ(tc.animInterp.value, 1);
    EXPECT_EQ(tc.MaxFrame(), int(TimeCtrl_cls::kMaxSceneLength));
    EXPECT_DOUBLE_EQ(tc.remap->Component(0).Evaluate(0.0, 0.0), 9.0);
    // a marker with no group block after it reads nothing
    ReadAll(tc, "---TimeRemap\nsomething\nelse\n");
    EXPECT_DOUBLE_EQ(tc.remap->Component(0).Evaluate(0.0, 0.0), 9.0);
    EXPECT_EQ(tc.WriteText().Find("---TimeRemap"), wxNOT_FOUND);
}

// Interval 99, sub-frame 50 at frame 5, then Interval 1: the time the strips and the views
// read is frame 5's, as the timeline shows, at once; one undo gives the sub-frame back.
TEST_F(TimeCtrlTest, ASubFrameBeyondANewIntervalComesWithinIt) {
    struct Case {
        int from, sub, to, eSub;
    };
    const Case cases[] = {{99, 50, 1, 0}, {99, 50, 40, 39}, {99, 50, 51, 50}, {4, 3, 8, 3}, {8, 7, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + " at sub-frame " + std::to_string(c.sub));
        GoCommandHistory.Clear();
        TimeCtrl_cls tc(&host, &clock);
        tc.SetAnimInterp(c.from);
        tc.SetFrame(5, 0);
        tc.SetSubFrame(c.sub, 0);
        const double before = GdCurrentTime;
        tc.SetAnimInterpUndoable(c.to, c.from);
        EXPECT_EQ(tc.AnimInterp(), c.to);
        EXPECT_EQ(tc.SubFrame(), c.eSub);
        EXPECT_EQ(tc.Frame(), 5);
        EXPECT_DOUBLE_EQ(GdCurrentTime, (double(c.eSub) / c.to + 5) / 100);
        EXPECT_LT(GdCurrentTime, 6.0 / 100) << "the time used lies within the frame shown";
        GoCommandHistory.Undo();
        EXPECT_EQ(tc.AnimInterp(), c.from);
        EXPECT_EQ(tc.SubFrame(), c.sub);
        EXPECT_DOUBLE_EQ(GdCurrentTime, before);
        GoCommandHistory.Redo();
        EXPECT_EQ(tc.SubFrame(), c.eSub);
        EXPECT_DOUBLE_EQ(GdCurrentTime, (double(c.eSub) / c.to + 5) / 100);
    }
    // Set directly (a command, a file) the interval brings the sub-frame within it too.
    TimeCtrl_cls tc(&host, &clock);
    tc.SetAnimInterp(99);
    tc.SetFrame(5, 0);
    tc.SetSubFrame(50, 0);
    tc.SetAnimInterp(1);
    EXPECT_EQ(tc.SubFrame(), 0);
    EXPECT_DOUBLE_EQ(GdCurrentTime, 0.05);
}

TEST_F(TimeCtrlTest, StepSizeChangeQuantisesTheFrameInOneStep) {
    TimeCtrl_cls tc(&host, &clock);
    tc.SetFrame(13, 0);
    tc.SetAnimStepUndoable(5, 1);
    EXPECT_EQ(tc.AnimStep(), 5);
    EXPECT_EQ(tc.Frame(), 15);
    GoCommandHistory.Undo();
    EXPECT_EQ(tc.AnimStep(), 1);
    EXPECT_EQ(tc.Frame(), 13);
    EXPECT_EQ(GoCommandHistory.Cursor(), 0u);
    // quantising never goes beyond the scene end (the work area ending before it)
    tc.SetMaxFrame(98);
    tc.SetWorkAreaMax(90);
    tc.SetAnimStep(5);
    EXPECT_EQ(tc.QuantizeFrame(98), 95);
    EXPECT_EQ(tc.QuantizeFrame(12), 10);
    EXPECT_EQ(tc.QuantizeFrame(13), 15);
    // a work area ending at the scene end off the grid: that end is a step playback shows
    tc.SetWorkAreaMax(98);
    EXPECT_EQ(tc.QuantizeFrame(98), 98);
    EXPECT_EQ(tc.QuantizeFrame(96), 95);
}

// The frame brought onto the steps (by a cursor drag or a changed Stepping) comes onto the
// steps playback shows: the work area's start, every Stepping frames from it (on beyond the
// area), and its end; the nearest one, halves up, never past the scene's end.
TEST_F(TimeCtrlTest, QuantisingComesOntoThePlaybackSteps) {
    struct Case {
        int wmin, wmax, maxFrame;
        std::vector<int> expected;  // per frame 0, 1, ..., maxFrame
    };
    const Case cases[] = {
        {0, 20, 20, {0, 0, 0, 5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 15, 15, 15, 15, 15, 20, 20, 20}},
        {3, 13, 20, {3, 3, 3, 3, 3, 3, 8, 8, 8, 8, 8, 13, 13, 13, 13, 13, 18, 18, 18, 18, 18}},
        {3, 12, 20, {3, 3, 3, 3, 3, 3, 8, 8, 8, 8, 12, 12, 12, 13, 13, 13, 18, 18, 18, 18, 18}},
        {4, 14, 16, {4, 4, 4, 4, 4, 4, 4, 9, 9, 9, 9, 9, 14, 14, 14, 14, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("work area " + std::to_string(c.wmin) + ".." + std::to_string(c.wmax));
        TimeCtrl_cls tc(&host, &clock);
        Configure(tc, c.maxFrame, 5, 1, c.wmin, c.wmax, false);
        std::vector<int> got;
        for (int f = 0; f <= c.maxFrame; ++f) got.push_back(tc.QuantizeFrame(f));
        EXPECT_EQ(got, c.expected);
        // A changed Stepping does the same, in one undo step.
        for (int f : {5, 10, 11}) {
            tc.SetAnimStep(1);
            tc.SetFrame(f, 0);
            GoCommandHistory.Clear();
            tc.SetAnimStepUndoable(5, 1);
            EXPECT_EQ(tc.Frame(), c.expected[size_t(f)]) << "Stepping changed at frame " << f;
            GoCommandHistory.Undo();
            EXPECT_EQ(tc.Frame(), f);
        }
    }
}

TEST_F(TimeCtrlTest, ZoomActiveArea) {
    TimeCtrl_cls tc(&host, &clock);
    tc.SetFrame(40, 0);
    tc.ZoomActiveArea(true);
    EXPECT_EQ(tc.activeAreaMin.value, 20u);
    EXPECT_EQ(tc.activeAreaMax.value, 70u);
    tc.ZoomActiveArea(false);
    EXPECT_EQ(tc.activeAreaMin.value, 0u);
    EXPECT_EQ(tc.activeAreaMax.value, 100u);
    const uint32_t cursor = GoCommandHistory.Cursor();
    tc.ZoomActiveArea(false);  // already as wide as the scene: nothing is pushed
    EXPECT_EQ(GoCommandHistory.Cursor(), cursor);
    GoCommandHistory.Undo();
    EXPECT_EQ(tc.activeAreaMin.value, 20u);
    EXPECT_EQ(tc.activeAreaMax.value, 70u);
}

TEST_F(TimeCtrlTest, KeyFrameJumps) {
    host.keyFrames = {5, 30, 60};
    TimeCtrl_cls tc(&host, &clock);
    tc.UpdateKeyFrameMarks();
    ASSERT_EQ(tc.KeyFrameMarks().size(), 101u);
    tc.SetFrame(30, 0);
    tc.SetSubFrame(2, 0);
    tc.GoToKeyFrame(+1);
    EXPECT_EQ(tc.Frame(), 60);
    EXPECT_EQ(tc.SubFrame(), 0);
    tc.GoToKeyFrame(+1);
    EXPECT_EQ(tc.Frame(), 100);  // no mark after: the scene end
    tc.GoToKeyFrame(-1);
    EXPECT_EQ(tc.Frame(), 60);
    tc.SetFrame(5, 0);
    const uint32_t cursor = GoCommandHistory.Cursor();
    tc.GoToKeyFrame(-1);
    EXPECT_EQ(tc.Frame(), 0);
    EXPECT_GT(GoCommandHistory.Cursor(), cursor);
    tc.SetFrameFromFraction(0.5);
    EXPECT_EQ(tc.Frame(), 50);
}

TEST_F(TimeCtrlTest, KeyFramesMarkTheDataFramesTheyShow) {
    host.keyFrames = {5, 30, 60};
    TimeCtrl_cls tc(&host, &clock);
    host.dataMarks = {99};  // stale marks are cleared first
    tc.UpdateKeyFrameMarks();
    EXPECT_EQ(host.dataMarks, (std::vector<int>{5, 30, 60}));

    // With the remap on, the data frame the key's scene frame shows is kept: a curve from
    // data frame 0 at the start to 200 at the end shows frame 2 x f at scene frame f.
    GbParamUndoEnabled = 0;
    tc.remap->Component(0).SetTimeDependentValue(true);
    tc.remap->Component(0).SetKeyAt(0.0, 0.0, 0, 0);
    tc.remap->Component(0).SetKeyAt(1.0, 200.0, 0, 0);
    GbParamUndoEnabled = 1;
    tc.useTimeRemap.value = true;
    tc.UpdateKeyFrameMarks();
    EXPECT_EQ(host.dataMarks, (std::vector<int>{10, 60, 120}));
}

TEST_F(TimeCtrlTest, CommandRunsTheSetterChosenByWhich) {
    struct Case {
        int which, value;
        std::function<int(TimeCtrl_cls&)> read;
    };
    const Case cases[] = {
        {0, 7, [](TimeCtrl_cls& t) { return t.Frame(); }},
        {1, 2, [](TimeCtrl_cls& t) { return t.SubFrame(); }},
        {2, 3, [](TimeCtrl_cls& t) { return int(t.workAreaMin.value); }},
        {3, 90, [](TimeCtrl_cls& t) { return int(t.workAreaMax.value); }},
        {4, 4, [](TimeCtrl_cls& t) { return int(t.activeAreaMin.value); }},
        {5, 80, [](TimeCtrl_cls& t) { return int(t.activeAreaMax.value); }},
        {6, 1, [](TimeCtrl_cls& t) { return int(t.repeat.value); }},
        {7, 3, [](TimeCtrl_cls& t) { return t.AnimStep(); }},
        {8, 6, [](TimeCtrl_cls& t) { return t.AnimInterp(); }},
        {9, 8, [](TimeCtrl_cls& t) { return t.prefetch; }},
        {10, 150, [](TimeCtrl_cls& t) { return t.MaxFrame(); }},
    };
    for (const Case& c : cases) {
        TimeCtrl_cls tc(&host, &clock);
        CommandSetTimeCtrlValue_cls cmd(&tc, c.which, c.value);
        cmd.Execute(false);
        EXPECT_EQ(c.read(tc), c.value) << "which " << c.which;
    }
    TimeCtrl_cls tc(&host, &clock);
    const std::string before = tc.WriteText().ToStdString();
    CommandSetTimeCtrlValue_cls other(&tc, 11, 5);
    other.Execute(false);
    EXPECT_EQ(tc.WriteText().ToStdString(), before);
    CommandSetTimeCtrlValue_cls zeroStep(&tc, 7, 0);
    zeroStep.Execute(false);
    EXPECT_EQ(tc.animStep.value, 1);
}

TEST_F(TimeCtrlTest, TickIsPacedAndStopsAtTheWorkAreaEnd) {
    TimeCtrl_cls tc(&host, &clock);
    Configure(tc, 100, 1, 1, 0, 3, false);
    tc.TogglePlay(+1);
    ASSERT_TRUE(tc.IsPlaying());
    poster.ids.clear();
    EXPECT_TRUE(tc.Tick());  // long after the last tick: no wait
    EXPECT_EQ(clock.sleeps, 0);
    EXPECT_EQ(tc.Frame(), 1);
    const long t1 = clock.now;
    clock.now += 10;
    EXPECT_TRUE(tc.Tick());  // 10 ms later: waits in 3 ms steps until 30 ms have passed
    EXPECT_GE(clock.now - t1, 30);
    EXPECT_LT(clock.now - t1, 33);
    EXPECT_EQ(clock.slept, 21);
    EXPECT_EQ(tc.Frame(), 2);
    EXPECT_EQ(poster.Count(ID_REDRAW_VIEWS), 2);
    EXPECT_GE(poster.Count(ID_TIME_REFRESH), 2);
    EXPECT_TRUE(tc.Tick());
    EXPECT_EQ(tc.Frame(), 3);
    EXPECT_FALSE(tc.Tick());  // a step that changes nothing ends playback
    EXPECT_FALSE(tc.IsPlaying());
    EXPECT_EQ(tc.Frame(), 3);
    EXPECT_EQ(poster.Count(ID_END_CAPTURE), 1);
    // undoing the start stops at the frame playback started from
    GoCommandHistory.Undo();
    EXPECT_EQ(tc.Frame(), 0);
    GoCommandHistory.Redo();
    EXPECT_TRUE(tc.IsPlaying());
}

// The positions a run is asked about before it starts are those playback then shows, up to
// its stop or its wrap.
TEST_F(TimeCtrlTest, ForwardRunFromIsWhatPlaybackShows) {
    const struct {
        const char* what;
        int maxFrame, step, interp, wmin, wmax;
        bool repeat;
        size_t positions;
    } cases[] = {
        {"plain", 9, 1, 1, 0, 9, false, 10},
        {"stepping", 9, 2, 1, 0, 9, false, 6},
        {"sub-frames", 9, 1, 2, 0, 3, false, 7},
        {"a work area inside, repeat on", 20, 1, 1, 5, 8, true, 4},
        {"stepping off the grid", 20, 3, 2, 1, 11, false, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TimeCtrl_cls tc(&host, &clock);
        Configure(tc, c.maxFrame, c.step, c.interp, c.wmin, c.wmax, c.repeat);
        const std::vector<std::pair<int, int>> run = tc.ForwardRunFrom(c.wmin);
        EXPECT_EQ(run.size(), c.positions);
        tc.SetFrame(c.wmin, 0);
        tc.SetSubFrame(0, 0);
        tc.TogglePlay(+1);
        std::vector<std::pair<int, int>> shown{{tc.Frame(), tc.SubFrame()}};
        while (tc.Tick() && shown.size() < 100) {
            const std::pair<int, int> p{tc.Frame(), tc.SubFrame()};
            if (std::find(shown.begin(), shown.end(), p) != shown.end()) break;  // round again
            shown.push_back(p);
        }
        EXPECT_EQ(run, shown);
        if (tc.IsPlaying()) tc.TogglePlay(+1);
        // Whole frames only: as playback with one sub-frame per frame shows them.
        TimeCtrl_cls whole(&host, &clock);
        Configure(whole, c.maxFrame, c.step, 1, c.wmin, c.wmax, c.repeat);
        EXPECT_EQ(tc.ForwardRunFrom(c.wmin, false), whole.ForwardRunFrom(c.wmin));
    }
}

TEST_F(TimeCtrlTest, RepeatWrapsAtTheWorkAreaEnd) {
    TimeCtrl_cls tc(&host, &clock);
    Configure(tc, 100, 1, 1, 10, 50, true);
    tc.SetFrame(50, 0);
    tc.TogglePlay(+1);
    EXPECT_EQ(tc.Frame(), 50);
    poster.ids.clear();
    // The step changes nothing: the run ends there (restart flag, ID_END_CAPTURE) and the
    // wrap to the start is a step of its own, painted before the next tick.
    EXPECT_TRUE(tc.Tick());
    EXPECT_TRUE(tc.IsPlaying());
    EXPECT_TRUE(host.restarted);
    EXPECT_EQ(poster.Count(ID_END_CAPTURE), 1);
    EXPECT_EQ(poster.Count(ID_REDRAW_VIEWS), 1);
    EXPECT_EQ(tc.Frame(), 10);
    EXPECT_DOUBLE_EQ(GdCurrentTime, 0.1);
    EXPECT_TRUE(tc.Tick());
    EXPECT_EQ(tc.Frame(), 11);
    // A toggle at the end of the work area stops: it does not wrap round.
    tc.SetFrame(50, 0);
    tc.TogglePlay(+1);
    EXPECT_FALSE(tc.IsPlaying());
    EXPECT_EQ(tc.Frame(), 50);

    // without repeat the same start stops at once
    TimeCtrl_cls once(&host, &clock);
    Configure(once, 100, 1, 1, 10, 50, false);
    once.SetFrame(50, 0);
    once.TogglePlay(+1);
    EXPECT_FALSE(once.Tick());
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_EQ(once.Frame(), 50);
}

// The idle loop ticks again at once whenever a tick leaves playback on without a step to
// paint. So every tick either steps (paced to the tick interval, a redraw posted) or ends
// playback; with repeat a work area of one frame comes round once a tick like any loop; a
// toggle (a play button, Space) always stops; and a stopped model posts no more ends.
TEST_F(TimeCtrlTest, EveryTickStepsOrEndsAndAToggleAlwaysStops) {
    struct Area {
        const char* what;
        int maxFrame, step, wmin, wmax;
    };
    const Area areas[] = {
        {"one frame", 10, 1, 3, 3},
        {"two frames", 10, 1, 3, 4},
        {"start off the grid", 20, 5, 3, 13},
        {"the whole scene", 6, 1, 0, 6},
    };
    enum Action { PLAY_TO_END, TOGGLE, SPACE, IMAGE_SEQUENCE };
    const char* actionNames[] = {"play to the end", "toggle while playing", "Space while playing",
                                 "an image sequence run"};
    for (const Area& a : areas)
        for (bool rep : {false, true})
            for (int dir : {+1, -1})
                for (Action action : {PLAY_TO_END, TOGGLE, SPACE, IMAGE_SEQUENCE}) {
                    if (action == IMAGE_SEQUENCE && dir < 0) continue;  // a run plays forward
                    SCOPED_TRACE(std::string(a.what) + (rep ? ", repeat" : "") + (dir < 0 ? ", backward, " : ", ") +
                                 actionNames[action]);
                    GoCommandHistory.Clear();
                    TimeCtrl_cls tc(&host, &clock);
                    Configure(tc, a.maxFrame, a.step, 1, a.wmin, a.wmax, rep);
                    host.restarted = false;
                    // "go to start" (the end, to play backward), then play; a run goes to the
                    // start within its own block.
                    tc.GoToLimit(dir < 0 ? +1 : -1);
                    tc.TogglePlay(dir);
                    ASSERT_TRUE(tc.IsPlaying());
                    poster.ids.clear();
                    const int steps = (a.wmax - a.wmin) / a.step + 2;  // frames of the area, the wrap
                    int ticks = 0, ends = 0;
                    long lastStep = -1;
                    while (tc.IsPlaying() && ticks < 3 * steps + 3) {
                        const int redraws = poster.Count(ID_REDRAW_VIEWS);
                        const bool on = tc.Tick();
                        ++ticks;
                        if (!on) {
                            EXPECT_FALSE(tc.IsPlaying()) << "tick " << ticks << " neither stepped nor stopped";
                            break;
                        }
                        EXPECT_EQ(poster.Count(ID_REDRAW_VIEWS), redraws + 1) << "tick " << ticks << " paints nothing";
                        if (lastStep >= 0) {
                            EXPECT_GE(clock.now - lastStep, tc.tickInterval) << "tick " << ticks;
                        }
                        lastStep = clock.now;
                        if ((action == TOGGLE || action == SPACE) && ticks == 1) {
                            tc.TogglePlay(action == SPACE ? +1 : dir);
                            EXPECT_FALSE(tc.IsPlaying()) << "the toggle did not stop";
                        }
                    }
                    if (action == TOGGLE || action == SPACE) {
                        EXPECT_LE(ticks, 1) << "stopped within one step";
                    } else if (!rep) {
                        EXPECT_FALSE(tc.IsPlaying()) << "no end after " << ticks << " ticks";
                        EXPECT_LE(ticks, steps) << "the end within one step of the area's last";
                        EXPECT_EQ(tc.Frame(), dir > 0 ? a.wmax : a.wmin);
                    } else {
                        // Round and round, a step a tick; the user stops it.
                        EXPECT_TRUE(tc.IsPlaying());
                        tc.TogglePlay(+1);
                        EXPECT_FALSE(tc.IsPlaying()) << "the toggle did not stop";
                    }
                    ends = poster.Count(ID_END_CAPTURE);
                    // At rest: no tick comes (the idle loop ticks only while playing), and
                    // nothing posted asks for more.
                    poster.ids.clear();
                    EXPECT_FALSE(tc.IsPlaying());
                    EXPECT_LE(ends, ticks + 1);
                    GoCommandHistory.Undo();  // the start undone: stopped where it began
                    EXPECT_FALSE(tc.IsPlaying());
                    EXPECT_EQ(poster.Count(ID_END_CAPTURE), 0);
                }
}

// The steps of a play or a run over a work area whose start is off the stepping grid: the
// start, every Stepping frames from it, and the end; one output number per step, none shared.
TEST_F(TimeCtrlTest, AWorkAreaOffTheGridIsPlayedToItsEndWithOneNumberPerStep) {
    struct Case {
        int wmin, wmax, step;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {0, 13, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {0, 13, 2, {0, 2, 4, 6, 8, 10, 12, 13}},
        {0, 13, 5, {0, 5, 10, 13}},
        {0, 15, 5, {0, 5, 10, 15}},
        {3, 13, 1, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {3, 13, 2, {3, 5, 7, 9, 11, 13}},
        {3, 13, 5, {3, 8, 13}},
        {3, 12, 5, {3, 8, 12}},
        {4, 13, 2, {4, 6, 8, 10, 12, 13}},
    };
    for (const Case& c : cases) {
        for (int interp : {1, 2}) {
            SCOPED_TRACE("work area " + std::to_string(c.wmin) + ".." + std::to_string(c.wmax) + ", Stepping " +
                         std::to_string(c.step) + ", Interval " + std::to_string(interp));
            std::vector<std::pair<int, int>> positions;
            for (int f : c.frames)
                for (int s = 0; s < (f == c.wmax ? 1 : interp); ++s) positions.emplace_back(f, s);

            // Playback, forward: what the views show, image sequences capture and the data
            // exporter writes.
            TimeCtrl_cls tc(&host, &clock);
            Configure(tc, 20, c.step, interp, c.wmin, c.wmax, false);
            tc.GoToLimit(-1);
            tc.TogglePlay(+1);
            std::vector<std::pair<int, int>> shown{{tc.Frame(), tc.SubFrame()}};
            while (tc.Tick() && shown.size() < 100) shown.emplace_back(tc.Frame(), tc.SubFrame());
            EXPECT_EQ(shown, positions) << "playback";
            EXPECT_EQ(tc.ForwardRunFrom(c.wmin), positions) << "the positions a run asks about";
            std::vector<std::pair<int, int>> wholeFrames;
            for (int f : c.frames) wholeFrames.emplace_back(f, 0);
            EXPECT_EQ(tc.ForwardRunFrom(c.wmin, false), wholeFrames) << "an export run's frames";
            EXPECT_EQ(tc.GetSteppedFrame(c.wmax, 0, true, false), c.wmax) << "an export run's last frame";

            // Image file names: one number per step, counting from 0 without a gap.
            std::vector<int> numbers;
            for (const auto& [f, s] : positions) numbers.push_back(tc.GetStepIndex(f, s));
            for (size_t k = 0; k < numbers.size(); ++k) EXPECT_EQ(numbers[k], int(k)) << "image number of step " << k;

            // Backward: the same steps the other way round.
            tc.GoToLimit(+1);
            tc.TogglePlay(-1);
            std::vector<int> back{tc.Frame()};
            while (tc.Tick() && back.size() < 100)
                if (tc.SubFrame() == 0) back.push_back(tc.Frame());
            EXPECT_EQ(back, std::vector<int>(c.frames.rbegin(), c.frames.rend())) << "backward playback";

            // A POV-Ray run over its own range plays the same steps from that range's start.
            TimeCtrl_cls pov(&host, &clock);
            Configure(pov, 20, c.step, 1, 0, 20, false);
            pov.SetFrame(c.wmin, 0);
            pov.SetTemporaryPlayRange(c.wmin, c.wmax);
            pov.TogglePlay(+1);
            std::vector<int> rendered{pov.Frame()};
            while (pov.Tick() && rendered.size() < 100) rendered.push_back(pov.Frame());
            EXPECT_EQ(rendered, c.frames) << "POV-Ray animation";

            // The slider's boxes and key bars stand at the same steps.
            std::vector<int> boxes;
            for (int f = c.wmin; f <= c.wmax; f = TimeCtrl_cls::NextGridFrame(f, c.wmin, c.wmax, c.step))
                boxes.push_back(f);
            EXPECT_EQ(boxes, c.frames) << "the slider's steps";
        }
    }
}

TEST_F(TimeCtrlTest, PlaybackStopsAtTheSceneEnd) {
    TimeCtrl_cls tc(&host, &clock);
    Configure(tc, 100, 1, 1, 0, 50, true);
    tc.SetFrame(99, 0);
    tc.SetTemporaryPlayRange(0, 100);
    tc.TogglePlay(+1);
    EXPECT_EQ(tc.Frame(), 99);
    poster.ids.clear();
    // The step onto the last frame goes on, so that the views paint it (and a run captures or
    // exports it) before playback ends there.
    EXPECT_TRUE(tc.Tick());
    EXPECT_EQ(tc.Frame(), 100);
    EXPECT_TRUE(tc.IsPlaying());
    EXPECT_EQ(poster.Count(ID_END_CAPTURE), 0);
    EXPECT_FALSE(tc.Tick());
    EXPECT_EQ(tc.Frame(), 100);
    EXPECT_FALSE(tc.IsPlaying());  // not the work-area end: no restart even with repeat
    EXPECT_FALSE(tc.tempRangeOn);
    EXPECT_EQ(poster.Count(ID_END_CAPTURE), 1);
    // Stopped by the user on the last frame, a new start is not ended by that pending stop.
    tc.SetFrame(99, 0);
    tc.SetTemporaryPlayRange(0, 100);
    tc.TogglePlay(+1);
    EXPECT_TRUE(tc.Tick());
    tc.TogglePlay(+1);
    EXPECT_FALSE(tc.IsPlaying());
    tc.SetFrame(98, 0);
    tc.SetTemporaryPlayRange(0, 100);
    tc.TogglePlay(+1);
    EXPECT_TRUE(tc.Tick());
    EXPECT_EQ(tc.Frame(), 99);
    EXPECT_TRUE(tc.IsPlaying());
}

TEST_F(TimeCtrlTest, StartOutsideTheWorkAreaMovesAtOnce) {
    TimeCtrl_cls tc(&host, &clock);
    Configure(tc, 100, 1, 1, 20, 60, false);
    tc.SetFrame(5, 0);
    tc.TogglePlay(+1);
    EXPECT_EQ(tc.Frame(), 20);
    EXPECT_EQ(GoCommandHistory.Cursor(), 1u);  // one step: the start command
    GoCommandHistory.Undo();
    EXPECT_EQ(tc.Frame(), 5);
    EXPECT_FALSE(tc.IsPlaying());
}

TEST_F(TimeCtrlTest, StartInsideTheTemporaryRangeKeepsTheFirstFrame) {
    // A POV-Ray run over the whole scene starts at frame 0, outside a work area of 20..60:
    // the first exported frame must be 0, so the start does not step at once.
    TimeCtrl_cls tc(&host, &clock);
    Configure(tc, 100, 1, 1, 20, 60, false);
    tc.SetFrame(0, 0);
    tc.SetTemporaryPlayRange(0, 100);
    tc.TogglePlay(+1);
    EXPECT_EQ(tc.Frame(), 0);
    EXPECT_TRUE(tc.Tick());
    EXPECT_EQ(tc.Frame(), 1);
    tc.SetFrame(60, 0);
    EXPECT_TRUE(tc.Tick());  // past the work area: the run's range holds
    EXPECT_EQ(tc.Frame(), 61);
}

TEST_F(TimeCtrlTest, MotionBlurSamplesEachFrame) {
    for (int dir : {+1, -1}) {
        TimeCtrl_cls tc(&host, &clock);
        tc.SetFrame(10, 0);
        tc.TogglePlay(dir);
        tc.StartMotionBlur();
        std::vector<double> offsets;
        std::vector<bool> first, last;
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(tc.Tick());
            EXPECT_EQ(tc.Frame(), 10);
            offsets.push_back(tc.motionBlur.GetOffset());
            first.push_back(tc.motionBlur.IsFirstSample());
            last.push_back(tc.motionBlur.IsCaptureSample());
            EXPECT_DOUBLE_EQ(GdCurrentTime, (10 + offsets.back()) / 100);
        }
        if (dir > 0) {
            EXPECT_EQ(offsets, (std::vector<double>{0, 0.125, 0.25, 0.375}));
            EXPECT_EQ(first, (std::vector<bool>{true, false, false, false}));
            EXPECT_EQ(last, (std::vector<bool>{false, false, false, true}));
        } else {
            EXPECT_EQ(offsets, (std::vector<double>{0.375, 0.25, 0.125, 0}));
            EXPECT_EQ(first, (std::vector<bool>{true, false, false, false}));
            EXPECT_EQ(last, (std::vector<bool>{false, false, false, true}));
        }
        ASSERT_TRUE(tc.Tick());
        EXPECT_EQ(tc.Frame(), 10 + dir);
        EXPECT_DOUBLE_EQ(tc.motionBlur.GetOffset(), dir > 0 ? 0.0 : 0.375);
        EXPECT_FLOAT_EQ(tc.motionBlur.GetSampleWeight(), 0.25f);
        tc.StopPlayback();
        EXPECT_EQ(tc.motionBlur.sampling, 0);
        EXPECT_TRUE(tc.motionBlur.IsCaptureSample());
    }
}

TEST_F(TimeCtrlTest, EveryFrameOfARunIsCompleteBeforePlaybackEnds) {
    // A run captures a frame on its capture sample (every tick without motion blur, the last
    // of its samples with it): each frame of the run, the last one included, is captured
    // exactly once before playback stops.
    struct Case {
        const char* what;
        int maxFrame, workMin, workMax, start, dir;
        bool wholeSceneRange, blur;
        std::vector<int> captured;
    };
    const std::vector<Case> cases = {
        {"blurred up to the scene end", 4, 0, 4, 0, +1, false, true, {0, 1, 2, 3, 4}},
        {"sharp up to the scene end", 4, 0, 4, 0, +1, false, false, {0, 1, 2, 3, 4}},
        {"blurred up to the work-area end", 10, 0, 4, 0, +1, false, true, {0, 1, 2, 3, 4}},
        {"blurred backward to the work-area start", 10, 0, 4, 4, -1, false, true, {4, 3, 2, 1, 0}},
        {"blurred over the whole scene past a shorter work area", 6, 2, 4, 0, +1, true, true,
         {0, 1, 2, 3, 4, 5, 6}},
        {"sharp over the whole scene past a shorter work area", 6, 2, 4, 0, +1, true, false,
         {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimeCtrl_cls tc(&host, &clock);
        Configure(tc, c.maxFrame, 1, 1, c.workMin, c.workMax, false);
        tc.SetFrame(c.start, 0);
        if (c.wholeSceneRange) tc.SetTemporaryPlayRange(0, c.maxFrame);
        tc.TogglePlay(c.dir);
        if (c.blur) tc.StartMotionBlur();
        std::vector<int> captured;
        std::vector<int> samplesOfLast;
        // Without blur the start frame is painted (and captured) before the first tick.
        if (!c.blur) captured.push_back(tc.Frame());
        for (int ticks = 0; ticks < 200 && tc.Tick(); ++ticks) {
            if (tc.motionBlur.IsCaptureSample()) captured.push_back(tc.Frame());
            if (tc.Frame() == c.captured.back()) samplesOfLast.push_back(tc.motionBlur.index);
        }
        EXPECT_FALSE(tc.IsPlaying());
        EXPECT_EQ(captured, c.captured);
        if (c.blur) {
            EXPECT_EQ(samplesOfLast, c.dir > 0 ? (std::vector<int>{0, 1, 2, 3}) : (std::vector<int>{3, 2, 1, 0}))
                << "every sample of the last frame is taken";
        }
    }
}

TEST_F(TimeCtrlTest, ReadinessQuestionsSplitTheDataTime) {
    TimeCtrl_cls tc(&host, &clock);
    tc.SetAnimInterp(4);
    tc.SetFrame(10, 0);
    tc.SetSubFrame(2, 0);
    tc.IsFrameReady(-1, false);
    EXPECT_EQ(host.askedFrame, 10);
    EXPECT_DOUBLE_EQ(host.askedFraction, 0.5);
    tc.IsFrameReady(12, true);
    EXPECT_EQ(host.askedFrame, 12);
    EXPECT_DOUBLE_EQ(host.askedFraction, 1.0);
    EXPECT_FALSE(host.askedSampling);
    EXPECT_EQ(tc.GetFrameCapacity(), -1);
    host.perFrame = 0;
    EXPECT_EQ(tc.GetFrameCapacity(), 4096);
    host.perFrame = 100;
    EXPECT_EQ(tc.GetFrameCapacity(), 40);
}

// The key arrows of a parameter row: which frame each goes to, whatever the rounding of a
// key that lies between two frames (Interval 40: a key at 5 + 37/40 rounds up to frame 6).
TEST_F(TimeCtrlTest, KeyArrowsGoToTheFrameOfTheKeyInTheirDirection) {
    auto at = [](int frame, int sub) { return (frame + sub / 40.0) / 100.0; };
    const std::vector<double> keys = {at(3, 0), at(5, 2), at(5, 10), at(5, 37), at(8, 20), at(20, 0)};
    auto keyAfter = [&keys](double t) {
        for (double k : keys)
            if (k > t) return k;
        return t;
    };
    struct Case {
        const char* what;
        bool next;
        int frame, sub;  ///< the time shown
        double key;      ///< the key the row finds in the arrow's direction
        int eFrame;      ///< where the arrow lands
    };
    const Case cases[] = {
        {"back to a key on a frame", false, 4, 0, at(3, 0), 3},
        {"back to a key late in the frame before, from its last sub-frame", false, 5, 39, at(5, 37), 5},
        {"back to a key late in a frame, from the start of the next frame", false, 6, 0, at(5, 37), 5},
        {"back to a key late in a frame, from two frames on", false, 7, 0, at(5, 37), 6},
        {"on to a key on a later frame", true, 4, 0, at(5, 37), 6},
        {"past a key between frames that rounds down onto the frame shown", true, 8, 0, at(8, 20), 20},
        {"past keys up to the first on a later frame", true, 5, 0, at(5, 2), 6},
        {"the last key on the frame shown: the arrow stays", true, 20, 0, at(20, 0), 20},
    };
    for (const Case& c : cases) {
        TimeCtrl_cls tc(&host, &clock);
        Configure(tc, 100, 1, 40, 0, 100, false);
        tc.SetFrame(c.frame, 0);
        tc.SetSubFrame(c.sub, 0);
        const double target = c.next ? tc.NextKeyArrowTime(c.key, keyAfter, int(keys.size()))
                                     : tc.PrevKeyArrowTime(c.key);
        EXPECT_EQ(tc.FrameFromFraction(target), c.eFrame) << c.what;
    }
}
