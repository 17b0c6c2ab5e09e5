// The time model: current frame and sub-frame, scene length, work and active areas, time
// remap, motion-blur sampling, playback and stepping, and the time settings of a project.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "common/ConfItem.h"
#include "common/ConfItemGroup.h"
#include "timeline/MotionBlur.h"
#include "timeline/TimeCtrlHost.h"
#include "common/CommandIds.h"

class ParamGroup_cls;
class ParamTextStream_cls;
class PlayCtrlGUI_cls;
class TimeCtrl_cls;
class TimelinePanels_cls;

/// The one time model (copies of the pointer for the subsystems that reach it).
extern TimeCtrl_cls* GpTimeCtrl;
extern TimeCtrl_cls* GpTimeCtrlPanels;


/// Frames are integers 0..TimeMaxFrame, sub-frames 0..TimeAnimInterp-1, and the normalised
/// scene time (frame + sub/interp) / TimeMaxFrame is what every key-framed value reads
/// (GdCurrentTime, written only here). A frame or sub-frame argument of -1 means the current
/// one. GUI thread only.
class TimeCtrl_cls {
public:
    /// `host` and `clock` are not owned; null host: no shell, null clock: wx stopwatch and
    /// wxMilliSleep.
    explicit TimeCtrl_cls(TimeCtrlHost_cls* host = nullptr, TimeCtrlClock_cls* clock = nullptr);
    ~TimeCtrl_cls();
    TimeCtrl_cls(const TimeCtrl_cls&) = delete;
    TimeCtrl_cls& operator=(const TimeCtrl_cls&) = delete;

    void SetHost(TimeCtrlHost_cls* h) { host_ = h ? h : &noHost_; }

    // ---- windows (made by the window library) ----
    TimelinePanels_cls* panels = nullptr;  ///< set by CreateTimelinePanels; the windows own themselves
    PlayCtrlGUI_cls* playCtrl = nullptr;   ///< set by CreatePlayCtrl; owned by its parent

    // ---- refresh ----
    /// Repaints the timeline panels and refreshes the playback bar (ID_TIME_REFRESH).
    void RefreshPanels();
    /// Shows the remap group's header when the remap is on; else collapses and hides it.
    void UpdateRemapTrack();

    // ---- queries ----
    /// Normalised time of frame + sub (sub may be fractional), 0 for a zero scene length,
    /// at most 1. Frame -1: the current position with the motion-blur offset.
    double GetNormalizedTime(int frame, double sub) const;
    /// Data frame drawn for a scene frame (the remap curve's value when the remap is on).
    int GetDataFrame(int frame) const;
    /// Data time in frames of a position (remapped when the remap is on); never negative.
    double GetDataTime(int frame, int sub) const;
    /// Fraction between the current data frame and the next (the frame argument is unused).
    double GetFrameFraction(int frame, int sub) const;
    /// Output number of a position in an image or POV-Ray sequence:
    /// sub + k x TimeAnimInterp, k the number of playback steps from TimeWorkAreaMin
    /// (floor((frame - TimeWorkAreaMin) / TimeAnimStep), one more at the work-area end off
    /// the step grid); negative before the work area. No two steps of a run share a number.
    int GetStepIndex(int frame, int sub) const;
    /// The frame of the next playback step after `f` on the grid of `step` frames from `lo`,
    /// where `hi` (the end of the range played) is a step of its own: lo, lo + step, ..., hi,
    /// then on from the grid beyond it. The slider's boxes and key bars span these steps.
    static int NextGridFrame(int f, int lo, int hi, int step);
    /// Frame reached by n playback steps from `frame`; repeat only with useRepeat, the area
    /// clamp only with clampToArea.
    int GetSteppedFrame(int frame, int n, bool clampToArea, bool useRepeat) const;
    /// Nearest playback step within the scene (halves up): the start of the range played (the
    /// work area), every TimeAnimStep frames from it on either side, and its end. The frame
    /// cursor dragged and a changed Stepping come onto these steps.
    int QuantizeFrame(int frame) const;
    bool IsFrameLoaded(int frame) const;
    /// Frames of data are open to be read (none before a load and after a close).
    bool HasDataFrames() const;
    /// Whether the data of `frame` (at the current sub-frame, or `whole` frame) is ready.
    bool IsFrameReady(int frame, bool whole) const;
    /// Frames the data cache can hold; -1 when nothing is loaded.
    int GetFrameCapacity() const;
    /// MB the data cache holds now (the timeline shows it). GUI thread.
    int GetMemoryUsed() const { return host_->GetMemoryUsed(); }
    /// First marked frame after the current one (TimeMaxFrame when none).
    int NextMarkedFrame() const;
    /// Last marked frame before the current one (0 when none).
    int PrevMarkedFrame() const;

    // ---- direct setters (what the undo commands run) ----
    /// Stores the frame, recomputes GdCurrentTime, raises `bits` in the history. Every
    /// change of GdCurrentTime (here and in the setters of the sub-frame, the interval and
    /// the length) also raises UPD_FILTER_EVAL, so the filter panels follow the time.
    void SetFrame(int frame, uint64_t bits);
    /// Stores the sub-frame, recomputes GdCurrentTime, raises `bits`.
    void SetSubFrame(int sub, uint64_t bits);
    void SetWorkAreaMin(int v);
    void SetWorkAreaMax(int v);
    void SetActiveAreaMin(int v);
    void SetActiveAreaMax(int v);
    void SetRepeat(int v);
    /// Frames per step, at least 1.
    void SetAnimStep(int v);
    /// Sub-frames per frame, at least 1; a sub-frame beyond them becomes the last one.
    void SetAnimInterp(int v);
    void SetPrefetch(int v);
    /// Scene length: moves the area ends that sat at the previous length (the one last set
    /// here or read from a file), limits them, and sends a current frame beyond the end to 0.
    void SetMaxFrame(int v);

    // ---- undoable setters (one history step each; old -1 = current value) ----
    void PushValueCommand(int which, int newValue, int oldValue);
    void SetFrameUndoable(int newValue, int oldValue);
    void SetSubFrameUndoable(int newValue);
    void SetWorkAreaMinUndoable(int newValue, int oldValue);
    void SetWorkAreaMaxUndoable(int newValue, int oldValue);
    void SetActiveAreaMinUndoable(int newValue, int oldValue);
    void SetActiveAreaMaxUndoable(int newValue, int oldValue);
    void SetRepeatUndoable(int newValue, int oldValue);
    /// Step size, and in the same block the current frame moved onto the new step grid.
    void SetAnimStepUndoable(int newValue, int oldValue);
    /// Interval, and in the same block first the sub-frame brought within the new interval.
    void SetAnimInterpUndoable(int newValue, int oldValue);
    void SetPrefetchUndoable(int newValue, int oldValue);
    void SetMaxFrameUndoable(int newValue);
    /// Multiplies every key time by x (after a scene-length change), in one undo block.
    void RescaleAllKeys(double x);

    // ---- navigation ----
    /// n playback steps as one undoable frame change (nothing when it changes nothing).
    void StepBy(int n);
    /// One sub-frame step (block: sub-frame, then frame).
    void StepSubFrame(int dir);
    /// Sub-frame 0 at the work-area start (dir < 0) or end.
    void GoToLimit(int dir);
    /// Sub-frame 0 at the previous (dir <= 0) or next marked frame; always one block.
    void GoToKeyFrame(int dir);
    /// The frame (int)(TimeMaxFrame x x + 0.1) of a normalised time; 0 for a scene of length 0.
    int FrameFromFraction(double x) const;
    /// Like GoToLimit with the frame of FrameFromFraction(x).
    void SetFrameFromFraction(double x);
    /// Where the previous-key arrow goes for `keyTime`, the last key before the time shown (a
    /// normalised time for SetFrameFromFraction): the key itself, or the start of its own
    /// frame when FrameFromFraction would round a key late in a frame up to a frame that is
    /// not earlier than the time shown (the arrow would go forward or stay).
    double PrevKeyArrowTime(double keyTime) const;
    /// Where the next-key arrow goes for `keyTime`, the first key after the time shown: a key
    /// between two frames is reached at the frame before it, so while the key's frame is not
    /// later than the frame shown the arrow goes on to the key after it (`keyAfter(t)`: the
    /// first key later than t, or t itself when there is none), asking at most `keyCount` keys.
    double NextKeyArrowTime(double keyTime, const std::function<double(double)>& keyAfter, int keyCount) const;
    /// Halves (zoomIn) or doubles the active area about the current frame.
    void ZoomActiveArea(bool zoomIn);

    // ---- playback ----
    /// The positions (frame, sub-frame) that forward playback started at `frame`, sub-frame
    /// 0, shows in order, the start first, up to where it stops or comes back to a position
    /// it showed before (a repeat's wrap). Without `subFrames`, as with one sub-frame per
    /// frame (an export run's playback).
    std::vector<std::pair<int, int>> ForwardRunFrom(int frame, bool subFrames = true) const;
    /// Stops when playing; otherwise pushes and runs (start dir, stop at the current frame).
    void TogglePlay(int dir);
    /// Playing on in direction dir; moves at once when the first step would leave the work
    /// area (the frame is set directly: this runs inside an undo command).
    void StartPlayback(int dir);
    /// Playing off, then SetFrame(frame, 6).
    void StopAt(int frame);
    /// One playback step, paced to at most one per tick interval. True while playback goes on.
    /// A step onto the scene's last frame still returns true: that frame is painted (and
    /// exported by a run) before the next tick ends playback there.
    bool Tick();
    /// Playing, temporary range and sampling off; posts ID_END_CAPTURE. Always stops: only
    /// a tick at the work-area end wraps round with repeat.
    void StopPlayback();
    /// Sampling on; the first tick takes the first sample in the playing direction.
    void StartMotionBlur();
    /// Playback range of the POV-Ray animation run, cleared by StopPlayback.
    void SetTemporaryPlayRange(int first, int last);

    // ---- key-frame marks ----
    void ResetKeyFrameMarks();
    /// Rebuilds the marks from every key of the lower panel and marks the data frames shown
    /// at those frames in the data cache (cleared first), which then evicts them last.
    void UpdateKeyFrameMarks();

    // ---- text ----
    /// Offered every line of a project or configuration file (see the .cpp).
    void ReadText(ParamTextStream_cls& stream, const std::string& line);
    /// The eleven settings lines (CR LF) and, with the remap on, "---TimeRemap\n" and the
    /// remap group's text.
    wxString WriteText() const;

    // ---- state (read freely on the GUI thread) ----
    int Frame() const { return frame_; }
    int SubFrame() const { return subFrame_; }
    bool IsPlaying() const { return playing; }
    int MaxFrame() const { return int(maxFrame.value); }
    int AnimStep() const { return animStep.value < 1 ? 1 : animStep.value; }
    int AnimInterp() const { return animInterp.value < 1 ? 1 : animInterp.value; }
    const std::vector<bool>& KeyFrameMarks() const { return marks; }

    /// Largest scene length accepted from a file or a setter (the marks hold one bit each).
    static constexpr unsigned kMaxSceneLength = 1000000;

    int tickInterval = 30;        ///< ms between playback steps
    long lastTick = 0;            ///< clock time of the last step
    bool hideMarked = false;      ///< the lower panel hides marked groups
    bool playing = false;
    bool tempRangeOn = false;     ///< the temporary play range replaces the work area
    bool stopAtNextTick = false;  ///< the last frame (its last blur sample) was reached: the next tick stops
    int tempRangeFirst = 0;
    int tempRangeLast = 0;
    int direction = 1;            ///< +1 forward, -1 backward
    int prefetch = 3;             ///< steps ahead the data side is asked to load
    std::vector<bool> marks;      ///< one bit per scene frame
    ParamGroup_cls* remap = nullptr;  ///< "Time Remap", component "Time"; owned
    MotionBlur_cls motionBlur{this};
    /// Length before the last SetMaxFrame or file read. It starts at the default length, so
    /// the default area ends count as at the scene's end and a first load plays whole.
    int previousMaxFrame = 100;

    ConfItemGroup_cls settings;
    ConfItemUINT_cls maxFrame;         ///< "TimeMaxFrame="
    ConfItemUINT_cls workAreaMin;      ///< "TimeWorkAreaMin="
    ConfItemUINT_cls workAreaMax;      ///< "TimeWorkAreaMax="
    ConfItemUINT_cls activeAreaMin;    ///< "TimeActiveAreaMin="
    ConfItemUINT_cls activeAreaMax;    ///< "TImeActiveAreaMax="
    ConfItemBOOL_cls useTimeRemap;     ///< "TimeUseTimeRemap="
    ConfItemBOOL_cls useMotionBlur;    ///< "TimeUseMotionBlur="
    ConfItemINT_cls animStep;          ///< "TimeAnimStep=", at least 1
    ConfItemINT_cls animInterp;        ///< "TimeAnimInterp=", at least 1
    ConfItemBOOL_cls repeat;           ///< "TimeRepeat="
    ConfItemUINT_cls sceneLengthType;  ///< "TimeSceneLengthType=" 0 keep times, 1 keep frames

private:
    struct Pos {
        int frame;
        int sub;
    };
    /// The step rule: one step from (f, s) in direction d.
    Pos StepRule(int f, int s, int d) const;
    /// A tick found no further step: with repeat at the work-area end in the playing
    /// direction, the paced wrap to the other end (true, the run ends there: restart flag and
    /// ID_END_CAPTURE); otherwise StopPlayback (false).
    bool EndOrWrap();
    /// Steps 2-4 of the step rule for a frame already moved, with the carry's sign.
    int FinishStep(int f, int carry, bool clampToArea, bool useRepeat, int* sub) const;
    double NormTime(int f, double sub) const;
    double RemapValue(double t) const;
    void PostTimeRefresh();
    /// Stores a frame (negative as 0) into an area end and posts the refresh.
    void SetAreaEnd(ConfItemUINT_cls& item, int v);
    /// One unnamed block: sub-frame 0, then the frame; skipped when already there unless
    /// `always`.
    void JumpToFrame(int target, bool always);
    void ClampToMaxFrame();
    void ClampSettings();
    void UpdateCurrentTime();
    long Now();
    void Sleep(int ms);

    int frame_ = 0;
    int subFrame_ = 0;
    TimeCtrlHost_cls noHost_;
    TimeCtrlHost_cls* host_;
    std::unique_ptr<TimeCtrlClock_cls> ownClock_;
    TimeCtrlClock_cls* clock_;
};
