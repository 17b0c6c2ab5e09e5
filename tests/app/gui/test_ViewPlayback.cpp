// The real program playing a generated sequence: playback advances the frame the views draw
// (the status line's frame changes and the pictures differ), the status line shows the
// drawing progress while a frame is drawn, and a saved PNG of a view holds each particle's
// type colour where the view's camera projects it; an enabled DataBox moves the particles
// in the views, drawn directly and off screen alike.
#include "tests/app/gui/ShellFixture.h"
#include "tests/app/gui/ViewPixels.h"
#include "tests/support/ImageWriterWait.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <map>
#include <set>

#include <wx/eventfilter.h>
#include <wx/image.h>
#include <wx/statusbr.h>

#include "app/gui/AppCore.h"
#include "app/gui/TopHalfPanel.h"
#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "data/DataSequenceSet.h"
#include "filters/ColorCurve.h"
#include "filters/FilterBase.h"
#include "filters/FilterCtrl.h"
#include "filters/FilterDataBox.h"
#include "timeline/TimeCtrl.h"
#include "tools/DemoSequence.h"
#include "view/ImageSaver.h"
#include "view/OverlaySettings.h"
#include "view/ParticleAttrib.h"
#include "view/Snap.h"
#include "view/gui/ImageSaverGL.h"
#include "view/gui/MainGLCanvas.h"
#include "view/gui/SequenceRenderer.h"
#include "view/gui/ViewScene.h"

using shelltest::kTypeColours;
using shelltest::Shell;
using testsupport::TempDir;

namespace {

/// `frames` frames of `particles` particles drifting along x, written as binary files;
/// returns the first file's path.
std::string WriteDrifting(const TempDir& dir, int particles, int frames = 5) {
    DemoSequenceOptions o;
    o.grammar = SnapshotGrammar();
    o.frames = frames;
    o.particles = particles;
    o.drift[0] = 0.6f;
    std::string error;
    const std::string folder = dir.File("seq");
    EXPECT_TRUE(DemoSequence_cls(o).WriteAll(folder, error)) << error;
    return folder + "/" + o.FileName(0);
}

/// The shell with the sequence loaded, the particles in their type colours (points of 6
/// pixels), only the particles drawn, and the four-view layout.
void Prepare(Shell& shell, const std::string& first) {
    shell.frame->SetSize(1000, 800);
    shell.LoadTypesAsPoints(first, kTypeColours, 6);
    shell.Post(ID_LAYOUT_4A);
    shell.frame->GetTopPanel()->RedrawViews();
}

std::vector<unsigned char> ReadBack(int w, int h) { return viewpixels::ReadBack(w, h, GL_RGB); }

struct PlaybackPicture {
    int frame = -1;
    wxString status;
    std::vector<unsigned char> rgb;
};

}  // namespace

TEST(ViewPlayback, PlayingAdvancesTheFramesTheViewsShow) {
    TempDir dir;
    const std::string first = WriteDrifting(dir, 300);
    std::map<int, PlaybackPicture> byFrame;  // view 0's last picture of each data frame
    std::set<wxString> drawingTexts;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    ViewServices_cls& services = shell.core->GetViewServices();
    services.paintProbe = [&](MainGLCanvas_cls& v) {
        if (v.ViewIndex() != 0 || !GpSnap || !GpSnap->allocated) return;
        const wxSize size = v.GetClientSize();
        PlaybackPicture p;
        p.frame = shell.core->GetTimeCtrl()->GetDataFrame(-1);
        shell.frame->UpdateStatusLine();
        p.status = shell.frame->GetStatusBar()->GetStatusText(1);
        p.rgb = ReadBack(size.x, size.y);
        byFrame[p.frame] = std::move(p);
    };
    Prepare(shell, first);
    // While a frame is drawn the renderer reports its progress on the status line.
    SequenceRenderer_cls* renderer = shell.core->GetSequenceRenderer();
    auto shown = renderer->progress;
    ASSERT_TRUE(shown);
    renderer->progress = [&](int percent) {
        shown(percent);
        drawingTexts.insert(shell.frame->GetStatusBar()->GetStatusText(2));
    };
    ASSERT_TRUE(testsupport::PumpUntil([&] { return byFrame.count(0) > 0; }, 20000));

    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    shell.frame->ForwardKey(' ', 0);  // Space: play forward
    const bool reached = testsupport::PumpUntil([&] { return byFrame.size() >= 3; }, 20000);
    shell.frame->ForwardKey(' ', 0);  // Space again: stop
    testsupport::DrainEvents();
    renderer->progress = shown;
    EXPECT_FALSE(time->IsPlaying());
    ASSERT_TRUE(reached) << byFrame.size() << " frames drawn";

    std::set<wxString> statuses;
    const PlaybackPicture* previous = nullptr;
    for (const auto& [frame, p] : byFrame) {
        EXPECT_TRUE(p.status.StartsWith(wxString::Format("frame %d/4", frame))) << p.status;
        statuses.insert(p.status);
        if (previous) {
            size_t differ = 0;
            for (size_t i = 0; i < p.rgb.size() && i < previous->rgb.size(); ++i) differ += p.rgb[i] != previous->rgb[i];
            EXPECT_GT(differ, size_t(300)) << "frames " << previous->frame << " and " << frame << " look alike";
        }
        previous = &p;
    }
    EXPECT_GE(statuses.size(), size_t(3));
    EXPECT_TRUE(drawingTexts.count("Drawing 0%")) << drawingTexts.size();
    shell.frame->UpdateStatusLine();
    EXPECT_EQ(shell.frame->GetStatusBar()->GetStatusText(2), wxString());
    GoCommandHistory.Clear();
}

TEST(ViewPlayback, SavedViewImageHoldsEachParticleInItsTypeColour) {
    TempDir dir;
    const std::string first = WriteDrifting(dir, 40);
    const wxString png = wxString::FromUTF8(dir.File("view0.png"));
    struct Projected {
        double x, y;
        int type;
    };
    std::vector<Projected> points;
    int savedW = 0, savedH = 0;
    bool saved = false;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    ViewServices_cls& services = shell.core->GetViewServices();
    // Nothing over the particles: no orientation indicator, mode icons, legend or info lines.
    services.screenItems = false;
    services.overlayDrawer = nullptr;
    {
        ViewSettings_cls& shown = shell.frame->GetTopPanel()->View(0)->settings;
        shown.showMessage.value = shown.showGrid.value = shown.showItems.value = false;
    }
    services.paintProbe = [&](MainGLCanvas_cls& v) {
        if (saved || v.ViewIndex() != 0 || !GpSnap || !GpSnap->allocated) return;
        const wxSize size = v.GetClientSize();
        // Where the view's camera puts every particle of the drawn frame.
        GLProjection_cls p = v.projection;
        p.SetViewportSize(size.x, size.y);
        p.SetFitSize(size.x, size.y);
        double pr[16], mv[16];
        p.Matrix(v.camera, 0, pr);
        v.camera.ModelviewMatrix(mv);
        const int vp[4] = {0, 0, size.x, size.y};
        for (int i = 0; i < int(GpSnap->count); ++i) {
            const float* q = GpSnap->positions + 3 * i;
            Projected r;
            double z;
            gluProject(q[0], q[1], q[2], mv, pr, vp, &r.x, &r.y, &z);
            r.type = GpSnap->type[i];
            points.push_back(r);
        }
        GoImageSaver.snapshotPath = png;
        savedW = ImageSaver_cls::SnapshotWidth(size.x);
        savedH = size.y;
        saved = SaveSnapshotFromGL(GoImageSaver, size.x, size.y);
    };
    Prepare(shell, first);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return saved; }, 20000));
    testsupport::AwaitWriter(GoImageSaver);

    ImageFileEncoder_cls::RegisterHandlers();
    wxImage image;
    ASSERT_TRUE(image.LoadFile(png, wxBITMAP_TYPE_PNG));
    ASSERT_EQ(image.GetWidth(), savedW);
    ASSERT_EQ(image.GetHeight(), savedH);
    int judged = 0, matched = 0;
    for (const Projected& a : points) {
        // Judge particles alone on the picture (another type within 10 pixels would blur it).
        bool crowded = a.x < 8 || a.y < 8 || a.x > savedW - 8 || a.y > savedH - 8;
        for (const Projected& b : points)
            if (b.type != a.type && std::hypot(a.x - b.x, a.y - b.y) < 10) crowded = true;
        if (crowded) continue;
        ++judged;
        bool found = false;
        for (int dy = -2; dy <= 2 && !found; ++dy)
            for (int dx = -2; dx <= 2 && !found; ++dx) {
                // Files run top-down, GL rows bottom-up.
                const int x = int(a.x) + dx, y = savedH - 1 - (int(a.y) + dy);
                const float* c = kTypeColours[a.type];
                found = std::abs(image.GetRed(x, y) - int(std::lround(c[0] * 255))) <= 40 &&
                        std::abs(image.GetGreen(x, y) - int(std::lround(c[1] * 255))) <= 40 &&
                        std::abs(image.GetBlue(x, y) - int(std::lround(c[2] * 255))) <= 40;
            }
        matched += found;
    }
    EXPECT_GE(judged, 10);
    EXPECT_EQ(matched, judged);
}

TEST(ViewPlayback, AnEnabledDataBoxPlacesTheParticlesInEveryDrawingMode) {
    TempDir dir;
    const std::string first = WriteDrifting(dir, 40);
    const double shift[3] = {0.9, -0.6, 0.3};
    int judged = 0, matched = 0, pictures = 0;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    ASSERT_NE(GpFilterCtrls[2], nullptr);
    auto* box = static_cast<FilterDataBox_cls*>(GpFilterCtrls[2]->AddFilter(FILTER_DATABOX, -1, nullptr, nullptr, nullptr, nullptr));
    ASSERT_NE(box, nullptr);
    box->Data()->SetTranslateKey(shift[0], shift[1], shift[2]);
    box->Data()->SetScaleKey(1, 1, 1);  // what the add-filter command keys first
    GpFilterCtrls[2]->SelectFilter(nullptr);  // no gizmo over the particles
    // Nothing over the particles: no orientation indicator, mode icons, legend or info lines.
    ViewServices_cls& services = shell.core->GetViewServices();
    services.screenItems = false;
    services.overlayDrawer = nullptr;
    ViewSettings_cls& shown = shell.frame->GetTopPanel()->View(0)->settings;
    shown.showMessage.value = shown.showGrid.value = shown.showItems.value = false;
    ASSERT_NE(GpFilterCtrls[2]->GetEnabledDataBoxData(), nullptr);
    services.paintProbe = [&](MainGLCanvas_cls& v) {
        if (v.ViewIndex() != 0 || !GpSnap || !GpSnap->allocated) return;
        const wxSize size = v.GetClientSize();
        const int w = size.x, h = size.y;
        const std::vector<unsigned char> rgb = ReadBack(w, h);
        const viewpixels::Projected at = viewpixels::ProjectDrawnFrame(v, w, h, shift);
        const int n = int(GpSnap->count);
        const std::vector<double>& sx = at.x;
        const std::vector<double>& sy = at.y;
        ++pictures;
        judged = matched = 0;
        for (int i = 0; i < n; ++i) {
            const int t = GpSnap->type[i];
            if (viewpixels::Crowded(at, i, w, h)) continue;
            ++judged;
            bool found = false;
            for (int dy = -2; dy <= 2 && !found; ++dy)
                for (int dx = -2; dx <= 2 && !found; ++dx) {
                    const unsigned char* c = &rgb[3 * (size_t(int(sy[i]) + dy) * w + int(sx[i]) + dx)];
                    found = true;
                    for (int k = 0; k < 3; ++k)
                        found = found && std::abs(int(c[k]) - int(std::lround(kTypeColours[t][k] * 255))) <= 40;
                }
            matched += found;
        }
    };
    for (bool offScreen : {false, true}) {
        services.useFBO = [offScreen] { return offScreen; };
        pictures = 0;
        if (offScreen) shell.frame->GetTopPanel()->RedrawViews();
        else Prepare(shell, first);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return pictures > 0 && judged > 0; }, 20000));
        EXPECT_GE(judged, 10) << (offScreen ? "off-screen" : "direct");
        EXPECT_EQ(matched, judged) << (offScreen ? "off-screen" : "direct");
    }
    GpFilterCtrls[2]->DeleteAll();
    GoCommandHistory.Clear();
}

TEST(ViewPlayback, EachStepOfAPlayedRunPaintsTheMainViewOnce) {
    TempDir dir;
    const std::string first = WriteDrifting(dir, 200, 11);
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    std::map<int, int> paintsAt;  // view 0's scene paints by the frame they showed
    ViewServices_cls& services = shell.core->GetViewServices();
    services.paintProbe = [&](MainGLCanvas_cls& v) {
        if (v.ViewIndex() == 0) ++paintsAt[time->Frame()];
    };
    shell.frame->SetSize(800, 600);
    shell.LoadTypesAsPoints(first, kTypeColours, 4);
    // A background and a fog, whose panels show their rows by their choices.
    for (int kind : {8, 4}) ASSERT_NE(shell.core->AddFilter(shell.core->GetFilterCtrl(2), kind), nullptr) << kind;
    ASSERT_TRUE(testsupport::WaitFor([&] { return GpSnap && GpSnap->allocated && paintsAt.count(0) > 0; },
                                     "frame 0 drawn"));
    testsupport::DrainEvents();
    ASSERT_EQ(time->Frame(), 0);
    ASSERT_EQ(time->MaxFrame(), 10);

    paintsAt.clear();
    shell.frame->ForwardKey(' ', 0);  // Space: play forward to the last frame
    ASSERT_TRUE(testsupport::WaitFor([&] { return !time->IsPlaying(); }, "the run to end", 60000));
    testsupport::DrainEvents();
    EXPECT_EQ(time->Frame(), 10);
    int total = 0;
    for (const auto& [frame, paints] : paintsAt) {
        total += paints;
        EXPECT_EQ(paints, 1) << "paints of frame " << frame;
    }
    EXPECT_EQ(total, 10) << "paints over a run of 10 steps";
    GoCommandHistory.Clear();
}

namespace {

// ID_END_CAPTURE events the frame handles: each posted by a stop or by a wrap of playback.
class EndCaptureCounter : public wxEventFilter {
public:
    EndCaptureCounter() { wxEvtHandler::AddFilter(this); }
    ~EndCaptureCounter() override { wxEvtHandler::RemoveFilter(this); }
    EndCaptureCounter(const EndCaptureCounter&) = delete;
    EndCaptureCounter& operator=(const EndCaptureCounter&) = delete;
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_MENU && event.GetId() == ID_END_CAPTURE) ++count;
        return Event_Skip;
    }
    int count = 0;
};

}  // namespace

// A work area of one or two frames, Repeat off or on, played forward (Space) or backward:
// without repeat the play ends on the area's end; with it playback comes round once a tick
// (never in every idle pass); Space stops it; and then the program rests: no event keeps
// coming, no view paints, no end of a run is posted in an idle second.
TEST(ViewPlayback, AOneFrameWorkAreaPlaysRepeatsStopsAndThenRests) {
    TempDir dir;
    const std::string first = WriteDrifting(dir, 200, 6);
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    int paints = 0;
    ViewServices_cls& services = shell.core->GetViewServices();
    services.paintProbe = [&](MainGLCanvas_cls& v) {
        if (v.ViewIndex() == 0) ++paints;
    };
    shell.frame->SetSize(800, 600);
    shell.LoadTypesAsPoints(first, kTypeColours, 4);
    ASSERT_TRUE(testsupport::WaitFor([&] { return GpSnap && GpSnap->allocated && paints > 0; }, "frame 0 drawn"));
    ASSERT_EQ(time->MaxFrame(), 5);
    struct Row {
        const char* what;
        int wmin, wmax;
        bool repeat;
        int dir;
    };
    const Row rows[] = {
        {"one frame", 3, 3, false, +1},           {"one frame, repeat", 3, 3, true, +1},
        {"one frame, repeat, backward", 3, 3, true, -1}, {"two frames, repeat", 3, 4, true, +1},
        {"two frames", 3, 4, false, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        time->SetWorkAreaMin(r.wmin);
        time->SetWorkAreaMax(r.wmax);
        time->SetRepeat(r.repeat);
        time->GoToLimit(r.dir > 0 ? -1 : +1);  // "go to start" (the end, to play backward)
        ASSERT_TRUE(testsupport::DrainEvents());
        EndCaptureCounter ends;
        if (r.dir > 0)
            shell.frame->ForwardKey(' ', 0);  // Space: play forward
        else
            time->TogglePlay(-1);  // the play-backward button
        if (!r.repeat) {
            EXPECT_TRUE(testsupport::WaitFor([&] { return !time->IsPlaying(); }, "the play to end"));
            EXPECT_EQ(time->Frame(), r.dir > 0 ? r.wmax : r.wmin);
        } else {
            testsupport::Pump(600);
            // A loop paced to one step per tick interval (30 ms) posts at most one end a tick.
            const int inHalfASecond = ends.count;
            const bool busy = inHalfASecond > 600 / time->tickInterval + 3;
            if (busy) {
                // Stopped here without a toggle, which could not stop it: the test goes on.
                time->SetRepeat(0);
                time->StopAt(time->Frame());
                testsupport::DrainEvents();
            }
            ASSERT_FALSE(busy) << inHalfASecond << " ends of playback posted in 600 ms: playback spins";
            EXPECT_TRUE(time->IsPlaying()) << "repeat goes on";
            shell.frame->ForwardKey(' ', 0);  // Space: stop
            EXPECT_TRUE(testsupport::WaitFor([&] { return !time->IsPlaying(); }, "Space to stop playback", 5000));
        }
        EXPECT_TRUE(time->Frame() >= r.wmin && time->Frame() <= r.wmax) << time->Frame();
        ASSERT_TRUE(testsupport::DrainEvents(5000)) << "events keep coming after the stop";
        ends.count = 0;
        paints = 0;
        testsupport::Pump(1000);  // an idle second
        EXPECT_FALSE(time->IsPlaying());
        EXPECT_EQ(ends.count, 0) << "ends of playback posted at rest";
        EXPECT_EQ(paints, 0) << "paints at rest";
    }
    GoCommandHistory.Clear();
}
