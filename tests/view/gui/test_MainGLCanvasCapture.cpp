// What a view draws around and after its scene: the overlay drawer's 2-D pass, the two
// eyes of a stereogram composed in the window (anaglyph, interlaced rows, side by side),
// and the images a capture writes: sequence frames (combined or as left/right pairs, no
// frame written twice after a wrap, nothing after the end), snapshots, and motion-blurred
// frames whose samples add up to one picture's brightness, each sample seen from where the
// camera path is at its own time; a fisheye seen through the lens mesh stands upright.
#include "tests/support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <vector>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include <unistd.h>

#include "common/gui/UserPrompts.h"
#include "platform/MemoryRelease.h"
#include "scene/AnchorPath.h"
#include "scene/CameraPath.h"
#include "tests/support/ImageWriterWait.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/TestFiles.h"
#include "tests/view/gui/ViewDrawerProbe.h"
#include "timeline/ParamGroup.h"
#include "timeline/ParamKey.h"
#include "timeline/Parameter.h"
#include "timeline/TimeCtrl.h"
#include "view/CaptureSequence.h"
#include "view/ImageSaver.h"
#include "view/StereoGram.h"
#include "view/ViewInfoLine.h"
#include "view/gui/FBO.h"
#include "view/gui/GLShared.h"
#include "view/gui/GLResources.h"
#include "view/gui/ImageSaverGL.h"
#include "view/gui/MainGLCanvas.h"
#include "view/gui/StereoGramGL.h"

using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::TempDir;

namespace {

/// The side of the pool's made fisheye and panorama slots (0 when none is made).
int WideSide(const FBOPool_cls& pool) {
    const FBO_cls* f = pool.SlotOfSet(true, 0);
    return f && f->Created() ? f->allocWidth : 0;
}

/// Where the near particle of the test scene sits: 2 units straight ahead of the camera.
double g_particleX = 0.0;

/// A white square of half size 0.1 at (g_particleX, 0, -2), facing the camera.
void DrawNearParticle(MainGLCanvas_cls&, const SceneDrawArgs&) {
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    const double x = g_particleX, h = 0.1;
    glBegin(GL_QUADS);
    glVertex3d(x - h, -h, -2), glVertex3d(x + h, -h, -2), glVertex3d(x + h, h, -2), glVertex3d(x - h, h, -2);
    glEnd();
}

/// An RGB picture, bottom row first (window) or as read from a file (flipped to match).
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const { return &rgb[3 * (size_t(y) * w + x)]; }
    /// Centroid x of the pixels `pick` accepts; -1 when none.
    double CentroidX(const std::function<bool(const unsigned char*)>& pick, int x0 = 0, int x1 = -1) const {
        if (x1 < 0) x1 = w;
        double sum = 0;
        long n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = x0; x < x1; ++x)
                if (pick(At(x, y))) sum += x, ++n;
        return n ? sum / n : -1;
    }
    double Brightness() const {
        double s = 0;
        for (unsigned char c : rgb) s += c;
        return s;
    }
};

Picture FromShot(const ViewShot& s) {
    Picture p;
    p.w = s.w, p.h = s.h;
    p.rgb.resize(size_t(3) * s.w * s.h);
    for (size_t i = 0; i < size_t(s.w) * s.h; ++i)
        for (int c = 0; c < 3; ++c) p.rgb[3 * i + c] = s.rgba[4 * i + c];
    return p;
}

Picture FromFile(const std::string& path) {
    Picture p;
    wxImage img;
    if (!img.LoadFile(wxString::FromUTF8(path))) return p;
    p.w = img.GetWidth(), p.h = img.GetHeight();
    p.rgb.resize(size_t(3) * p.w * p.h);
    // Files are top-down: flip so that row 0 is the bottom, as in the view.
    for (int y = 0; y < p.h; ++y)
        std::copy(img.GetData() + size_t(3) * p.w * (p.h - 1 - y), img.GetData() + size_t(3) * p.w * (p.h - y),
                  p.rgb.begin() + size_t(3) * p.w * y);
    return p;
}

/// A white square of half size 0.04 at the origin, facing the scene camera path's default
/// direction (along +x, 45 degrees down), so a camera path sliding along y sees it pass.
void DrawParticleAtOrigin(MainGLCanvas_cls&, const SceneDrawArgs&) {
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    const double h = 0.04, d = h * std::sqrt(0.5);
    glBegin(GL_QUADS);
    glVertex3d(-d, -h, -d), glVertex3d(-d, h, -d), glVertex3d(d, h, d), glVertex3d(d, -h, d);
    glEnd();
}

bool IsRedOnly(const unsigned char* p) { return p[0] > 120 && p[1] < 60 && p[2] < 60; }
bool IsCyanOnly(const unsigned char* p) { return p[0] < 60 && p[1] > 120 && p[2] > 120; }
bool IsLitPixel(const unsigned char* p) { return p[0] > 120 || p[1] > 120 || p[2] > 120; }

class SnapshotAnswer : public UserPrompts_cls {
public:
    wxString path;
    int asked = 0;
    int PickFile(wxWindow*, const FileQuestion&, wxString& out) override {
        ++asked;
        out = path;
        return wxID_OK;
    }
};

class CaptureViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        CreateGLResources();
        savedBufferIndex = GoRenderConfig.bufferSizeIndex.value;
        GoRenderConfig.bufferSizeIndex.value = 1;  // 512: small buffers keep the tests quick
        savedWideSide = WideBufferSide();
        InstallImageSaving(GoImageSaver);
        testsupport::AwaitWriter(GoImageSaver);
        GoImageSaver.TakeFailures();
        g_particleX = 0.0;
        GpStereoGram = &stereo;
        services.sceneDrawer = DrawNearParticle;
        services.time = &time;
        services.frameSource = [this](int& f, int& s, double& t) {
            f = time.Frame(), s = time.SubFrame(), t = time.GetNormalizedTime(-1, 0);
        };
        RecordShots(services, shots);
        frame = new wxFrame(nullptr, wxID_ANY, "view", wxDefaultPosition, wxSize(360, 300));
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        view = new MainGLCanvas_cls(frame, frame, services, 0, 0);
        view->SetMinSize(wxSize(240, 180));
        sizer->Add(view, 0);
        frame->SetSizer(sizer);
        frame->Show();
        ASSERT_TRUE(testsupport::WaitFor([&] { return view->IsShownOnScreen(); }, "the view to show"));
        const double pos[3] = {0, 0, 0}, second[3] = {0, 0, 0}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
        // The free camera (choice 0) is the one every draw takes its camera from.
        for (GLCamera_cls* c : {&view->cameras.free, &view->cameras.drawn}) {
            c->pose = GLCameraPose_cls(pos[0], pos[1], pos[2], second);
            c->frame.SetDirUp(dir, up);
        }
        view->settings.showMessage.value = false;  // the info line would lie over the pictures looked at
        seq.outputWidth.value = 160, seq.outputHeight.value = 120;
    }
    void TearDown() override {
        testsupport::AwaitWriter(GoImageSaver);
        testsupport::DrainEvents();
        GoImageSaver.TakeFailures();
        view->EndSequenceCapture();
        GpCaptureSequence = nullptr;
        services = ViewServices_cls();  // a test's drawers may hold its locals
        if (view->IsShownOnScreen()) view->SetCurrent(*view->SharedContext());
        ReleaseEyeBuffers(stereo);
        GpStereoGram = nullptr;
        GoRenderConfig.bufferSizeIndex.value = savedBufferIndex;
        SetWideBufferSide(savedWideSide);
        frame->Destroy();
        testsupport::DrainEvents();
    }
    [[nodiscard]] bool PaintTimes(int n) { return ::PaintTimes(*view, n, 3000); }
    /// Paints once and waits for the image writer.
    void PaintAndWrite() {
        ASSERT_TRUE(PaintTimes(1));
        testsupport::AwaitWriter(GoImageSaver);
        EXPECT_TRUE(GoImageSaver.TakeFailures().empty());
    }
    void SetStereo(unsigned setting, unsigned type, unsigned file, double eyeDistance) {
        stereo.cameraSetting.value = setting;
        stereo.outputType.value = type;
        stereo.fileOutput.value = file;
        stereo.eyeParam->Component(0).keys[0].value = eyeDistance;
    }
    Picture Window() { return FromShot(shots.at(0)); }

    ViewServices_cls services;
    StereoGram_cls stereo;
    TimeCtrl_cls time;
    TempDir dir;
    CaptureSequence_cls seq{wxString::FromUTF8(dir.Path())};
    std::map<int, ViewShot> shots;
    wxFrame* frame = nullptr;
    MainGLCanvas_cls* view = nullptr;
    unsigned savedBufferIndex = 3;
    int savedWideSide = kWideBufferSide;
};

TEST_F(CaptureViewFixture, OverlayDrawerPaintsWindowPixelsOverTheScene) {
    int seenW = 0, seenH = 0;
    services.overlayDrawer = [&](MainGLCanvas_cls&, int w, int h) {
        seenW = w, seenH = h;
        glColor4f(0, 1, 0, 1);
        glBegin(GL_QUADS);
        glVertex2i(4, 4), glVertex2i(14, 4), glVertex2i(14, 14), glVertex2i(4, 14);
        glEnd();
    };
    for (int mode = 0; mode < 2; ++mode) {
        services.useFBO = [mode] { return mode == 1; };
        ASSERT_TRUE(PaintTimes(1));
        const ViewShot& s = shots.at(0);
        EXPECT_EQ(seenW, s.w);
        EXPECT_EQ(seenH, s.h);
        EXPECT_EQ(s.error, GLenum(GL_NO_ERROR));
        EXPECT_EQ(s.attribDepth, 0);
        // Lower left corner in GL window pixels: green inside, the scene's black outside.
        EXPECT_GT(s.At(8, 8)[1], 200) << "mode " << mode;
        EXPECT_LT(s.At(8, 8)[0], 50);
        EXPECT_LT(s.At(20, 20)[1], 50);
        // The scene is still there: the particle at the centre is white.
        EXPECT_TRUE(IsLitPixel(s.At(s.w / 2, s.h / 2))) << "mode " << mode;
    }
}

// On screen the off-screen buffers follow the view (the fixture's limit is 512); a sequence
// frame is drawn at the view's scale (as many buffer pixels to one of its pixels as the view
// has to one of its picture's), and once the capture has ended its buffers are not kept: the
// view's are made again at the side it needs.
TEST_F(CaptureViewFixture, ViewBuffersFollowTheViewAndSequenceFramesItsScale) {
    ASSERT_TRUE(GbFBOSupported);
    SetStereo(STEREO_OFF_AXIS, STEREO_RED_CYAN, 0, 0.4);
    const auto sides = [&](int& slot, int& eye0, int& eye1) {
        const FBOPool_cls* pool = view->Shared().Pool();
        slot = pool && pool->Slot(0) && pool->Slot(0)->Created() ? pool->Slot(0)->allocWidth : 0;
        eye0 = stereo.EyeBuffer(0) && stereo.EyeBuffer(0)->Created() ? stereo.EyeBuffer(0)->allocWidth : 0;
        eye1 = stereo.EyeBuffer(1) && stereo.EyeBuffer(1)->Created() ? stereo.EyeBuffer(1)->allocWidth : 0;
    };
    int slot = 0, eye0 = 0, eye1 = 0;
    ASSERT_TRUE(PaintTimes(1));
    ASSERT_EQ(view->GetClientSize(), wxSize(240, 180));
    sides(slot, eye0, eye1);
    EXPECT_EQ(slot, 256);
    EXPECT_EQ(eye0, 256);
    EXPECT_EQ(eye1, 256);
    const Picture small = Window();

    view->SetMinSize(wxSize(300, 200));
    frame->SetClientSize(420, 320);
    frame->Layout();
    testsupport::DrainEvents();
    ASSERT_EQ(view->GetClientSize(), wxSize(300, 200));
    ASSERT_TRUE(PaintTimes(1));
    sides(slot, eye0, eye1);
    EXPECT_EQ(slot, 320);
    EXPECT_EQ(eye0, 320);

    // The 160 x 120 frame is drawn in 172 x 172 (160 x 320 / 300, made even), not the full
    // 512 x 512.
    view->BeginSequenceCapture(&seq);
    PaintAndWrite();
    sides(slot, eye0, eye1);
    EXPECT_EQ(slot, 172);
    EXPECT_EQ(eye0, 172);
    EXPECT_EQ(eye1, 172);
    const Picture img = FromFile(dir.File("Preview0000.png"));
    ASSERT_EQ(img.w, 160);
    EXPECT_GT(img.CentroidX(IsRedOnly), img.w / 2.0 + 5);
    view->EndSequenceCapture();

    // Back on screen, smaller again: the capture's buffers are not kept, nor the eye pair
    // the larger view grew (made again with the planar buffers, at the side needed), and
    // the picture is the one the smaller buffers drew.
    view->SetMinSize(wxSize(240, 180));
    frame->SetClientSize(360, 300);
    frame->Layout();
    testsupport::DrainEvents();
    ASSERT_EQ(view->GetClientSize(), wxSize(240, 180));
    ASSERT_TRUE(PaintTimes(1));
    sides(slot, eye0, eye1);
    EXPECT_EQ(slot, 256);
    EXPECT_EQ(eye0, 256);
    EXPECT_FALSE(stereo.EyeBufferOfSet(StereoGram_cls::EYE_SET_CAPTURE, 0)) << "the capture's pair is given back";
    const Picture again = Window();
    ASSERT_EQ(again.w, small.w);
    EXPECT_NEAR(again.CentroidX(IsRedOnly), small.CentroidX(IsRedOnly), 1.0);
    EXPECT_NEAR(again.CentroidX(IsCyanOnly), small.CentroidX(IsCyanOnly), 1.0);
}

/// Sum of all channels of a picture, over its pixel count.
double MeanLevel(const Picture& p) { return p.w > 0 && p.h > 0 ? p.Brightness() / (double(p.w) * p.h * 3) : 0; }

/// Mean absolute difference of two pictures of one size after a 3 x 3 box blur of each, so
/// that a point a pixel to the side of the other counts little and a point of another size
/// counts fully.
double BlurredDifference(const Picture& a, const Picture& b) {
    if (a.w != b.w || a.h != b.h || a.w < 3 || a.h < 3) return 255;
    double sum = 0;
    for (int y = 1; y + 1 < a.h; ++y)
        for (int x = 1; x + 1 < a.w; ++x)
            for (int c = 0; c < 3; ++c) {
                double d = 0;
                for (int j = -1; j <= 1; ++j)
                    for (int i = -1; i <= 1; ++i) d += a.At(x + i, y + j)[c] - b.At(x + i, y + j)[c];
                sum += std::abs(d) / 9;
            }
    return sum / (double(a.w - 2) * (a.h - 2) * 3);
}

// A fisheye picture is composed from four 90-degree sub-views: small points drawn into
// sub-views of the view's size came out magnified into blocks. On screen the sub-views keep
// the full buffer size and the composition is 4096 wide, so the view shows what a sequence
// frame of the same view saves, scaled down to the view.
TEST_F(CaptureViewFixture, FisheyeOnScreenShowsTheFullSizePictureScaledToTheView) {
    ASSERT_TRUE(GbFBOSupported);
    SetWideBufferSide(kWideBufferSide);  // the program's own size
    // Small points, 3 buffer pixels wide as the particle renderer draws them, spread over
    // the disc.
    services.sceneDrawer = [](MainGLCanvas_cls&, const SceneDrawArgs&) {
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_POINT_SMOOTH);
        glPointSize(3);
        glColor4f(1, 1, 1, 1);
        glBegin(GL_POINTS);
        for (int i = -6; i <= 6; ++i)
            for (int j = -6; j <= 6; ++j) glVertex3d(0.09 * i + 0.013 * j, 0.09 * j - 0.011 * i, -1);
        glEnd();
    };
    view->settings.geometry.value = GEOMETRY_FISHEYE;
    view->settings.persAngle.value = 90;
    view->SetMinSize(wxSize(200, 200));
    frame->Layout();
    testsupport::DrainEvents();
    ASSERT_EQ(view->GetClientSize(), wxSize(200, 200));

    ASSERT_TRUE(PaintTimes(1));
    const FBOPool_cls* pool = view->Shared().Pool();
    ASSERT_TRUE(pool && pool->Slot(0) && pool->Slot(0)->Created());
    EXPECT_EQ(pool->Slot(0)->allocWidth, 512) << "the sub-views keep \"FBOBufferSize=\"";
    ASSERT_TRUE(stereo.EyeBuffer(0) && stereo.EyeBuffer(0)->Created());
    EXPECT_EQ(stereo.EyeBuffer(0)->allocWidth, 4096) << "the composition is 4096 wide";
    const Picture screen = Window();

    seq.outputWidth.value = 200, seq.outputHeight.value = 200;
    view->BeginSequenceCapture(&seq);
    PaintAndWrite();
    view->EndSequenceCapture();
    const Picture saved = FromFile(dir.File("Preview0000.png"));
    ASSERT_EQ(saved.w, screen.w);
    ASSERT_EQ(saved.h, screen.h);

    const double onScreen = MeanLevel(screen), inFile = MeanLevel(saved);
    ASSERT_GT(inFile, 0.5) << "the points are in the saved frame";
    EXPECT_NEAR(onScreen / inFile, 1.0, 0.2) << "the points are as large on screen as in the saved frame";
    EXPECT_LT(BlurredDifference(screen, saved), 2.0);

    // A panorama band is composed from the same full-size sub-views.
    view->settings.geometry.value = GEOMETRY_PANORAMA;
    ASSERT_TRUE(PaintTimes(1));
    EXPECT_EQ(pool->Slot(0)->allocWidth, 512);
    EXPECT_EQ(stereo.EyeBuffer(0)->allocWidth, 4096);
}

/// 2-pixel points spread over the middle of a planar view (and over a fisheye disc).
void DrawSmallPoints(MainGLCanvas_cls&, const SceneDrawArgs&) {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_POINT_SMOOTH);
    glPointSize(2);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_POINTS);
    for (int i = -5; i <= 5; ++i)
        for (int j = -5; j <= 5; ++j) glVertex3d(0.07 * i + 0.011 * j, 0.07 * j - 0.013 * i, -1);
    glEnd();
}

/// Side of a buffer's storage; 0 when it has none.
int MadeSide(const FBO_cls* f) { return f && f->Created() ? f->allocWidth : 0; }

// The fisheye and panorama views draw into full-size buffers of their own: a planar view
// shown after one, in the same view or in another, keeps its view-sized buffers, so its
// small points are as large and as bright as before; and once no view shows a wide
// geometry its full-size buffers are given back.
TEST_F(CaptureViewFixture, PlanarViewKeepsItsBuffersAfterAFisheyeWasShown) {
    ASSERT_TRUE(GbFBOSupported);
    SetWideBufferSide(kWideBufferSide);  // the program's own size
    services.sceneDrawer = DrawSmallPoints;
    view->settings.persAngle.value = 90;
    ASSERT_TRUE(PaintTimes(1));
    ASSERT_EQ(view->GetClientSize(), wxSize(240, 180));
    FBOPool_cls* pool = view->Shared().Pool();
    ASSERT_TRUE(pool);
    EXPECT_EQ(MadeSide(pool->Slot(0)), 256);
    EXPECT_EQ(MadeSide(stereo.EyeBuffer(0)), 256);
    const Picture before = Window();
    ASSERT_GT(MeanLevel(before), 0.5) << "the points are drawn";

    const auto expectPlanarAsBefore = [&](const char* when) {
        EXPECT_EQ(MadeSide(pool->SlotOfSet(false, 0)), 256) << when;
        EXPECT_EQ(MadeSide(stereo.EyeBufferOfSet(StereoGram_cls::EYE_SET_VIEWS, 0)), 256) << when;
        const Picture now = Window();
        ASSERT_EQ(now.w, before.w);
        EXPECT_NEAR(MeanLevel(now) / MeanLevel(before), 1.0, 0.1) << when << ": the points keep their size";
        EXPECT_LT(BlurredDifference(now, before), 1.0) << when;
    };

    // The same view in fisheye, then in perspective again.
    view->settings.geometry.value = GEOMETRY_FISHEYE;
    ASSERT_TRUE(PaintTimes(1));
    EXPECT_EQ(MadeSide(pool->Slot(0)), 512);
    EXPECT_EQ(MadeSide(stereo.EyeBuffer(0)), 4096);
    view->settings.geometry.value = GEOMETRY_PERSPECTIVE;
    ASSERT_TRUE(PaintTimes(1));
    expectPlanarAsBefore("after a fisheye in the same view");
    EXPECT_EQ(WideSide(*pool), 0) << "no view shows a fisheye: its buffers are given back";
    EXPECT_FALSE(stereo.EyeBufferOfSet(StereoGram_cls::EYE_SET_WIDE, 0));

    // Another view shows a panorama next to it: both paint in turn, each at its own sizes.
    auto* other = new MainGLCanvas_cls(frame, frame, services, 1, 0);
    other->SetMinSize(wxSize(100, 100));
    frame->GetSizer()->Add(other, 0);
    frame->SetClientSize(360, 200);
    frame->Layout();
    ASSERT_TRUE(testsupport::WaitFor([&] { return other->IsShownOnScreen(); }, "the second view shown"));
    other->settings.geometry.value = GEOMETRY_PANORAMA;
    ASSERT_TRUE(::PaintTimes(*other, 1, 3000));
    EXPECT_EQ(WideSide(*pool), 512);
    ASSERT_EQ(view->GetClientSize(), wxSize(240, 180));
    ASSERT_TRUE(PaintTimes(1));
    expectPlanarAsBefore("next to a panorama view");
    EXPECT_EQ(WideSide(*pool), 512) << "the panorama view is still shown: its buffers stay";
    EXPECT_TRUE(stereo.EyeBufferOfSet(StereoGram_cls::EYE_SET_WIDE, 0));

    // Planar again everywhere: the next planar paint gives the wide buffers back.
    other->settings.geometry.value = GEOMETRY_PERSPECTIVE;
    ASSERT_TRUE(::PaintTimes(*other, 1, 3000));
    EXPECT_EQ(WideSide(*pool), 0);
    EXPECT_FALSE(stereo.EyeBufferOfSet(StereoGram_cls::EYE_SET_WIDE, 0));
    ASSERT_TRUE(PaintTimes(1));
    expectPlanarAsBefore("after the other view went planar");
}

namespace {

/// Resident memory of this process (MB), as the system counts it.
long ProcessResidentMB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

}  // namespace

// The count of the driver's frame records: all made once two rounds in a row ended at their
// first short frame after one that queued more. Long frames too short to queue behind queue
// one short frame without any record made; one done before the first look tells nothing.
TEST(DriverFrames, AllMadeOnlyOnceAQueueWasSeen) {
    struct Row {
        std::vector<int> queued;  // short frames queued behind the long frame, round by round
        bool allMade;
        int records;
    };
    const Row rows[] = {
        {{1, 1}, false, 1},           // long frames too short to queue behind: nothing seen
        {{1, 1, 1, 1, 1}, false, 1},  //
        {{1, 1, 9, 1, 1}, true, 9},   // queued once, then waited twice
        {{5, 1, 7, 1}, false, 7},     // a queue between the waits starts them again
        {{5, 1, 7, 1, 1}, true, 7},   //
        {{9, 1, 0, 1}, true, 9},      // a long frame done before the first look tells nothing
        {{0, 0, 1, 1}, false, 1},     //
    };
    for (const Row& r : rows) {
        DriverFrames_cls frames;
        for (int q : r.queued) frames.TakeRound(q);
        EXPECT_EQ(frames.allMade, r.allMade) << ::testing::PrintToString(r.queued);
        EXPECT_EQ(frames.records, r.records) << ::testing::PrintToString(r.queued);
    }
}

// The long frame of the count grows for as long as it takes on this machine: many drawing
// threads finish thousands of quads before the records are all queued behind them. It stops
// once the records are all made, or once a long frame lasted a quarter of a second.
TEST(DriverFrames, LongFramesGrowUntilOneLastsAQuarterOfASecond) {
    struct Row {
        int quads;
        long long lastLongUs;
        bool allMade;
        bool due;
    };
    const Row rows[] = {
        {16, 0, false, true},         // the first
        {4096, 60000, false, true},   // 2048 quads in 60 ms: the records not all queued yet
        {65536, 249000, false, true}, //
        {8192, 250000, false, false}, // a quarter of a second showed nothing
        {4096, 60000, true, false},   // all made
        {DriverFrames_cls::kMaxLongFrameQuads * 2, 1000, false, false},
    };
    for (const Row& r : rows) {
        DriverFrames_cls frames;
        frames.allMade = r.allMade;
        EXPECT_EQ(frames.LongerFrameDue(r.quads, r.lastLongUs), r.due) << r.quads << " quads after " << r.lastLongUs;
    }
}

// What a fisheye or panorama view draws with (hundreds of MB at 4096) leaves the process,
// not only the view, once the view draws planar again: round after round the process comes
// back near its size before the first.
TEST_F(CaptureViewFixture, MemoryOfAWideViewLeavesTheProcessWhenItIsPlanarAgain) {
    if (testsupport::kUnderSanitizer) GTEST_SKIP() << "the sanitizer's allocator holds freed memory back itself";
    ASSERT_TRUE(GbFBOSupported);
    SetWideBufferSide(kWideBufferSide);  // the program's own size
    ASSERT_TRUE(PaintTimes(2));
    platform::ReturnFreedMemory();
    const long before = ProcessResidentMB();
    for (unsigned geometry : {GEOMETRY_FISHEYE, GEOMETRY_PANORAMA, GEOMETRY_FISHEYE}) {
        view->settings.geometry.value = geometry;
        ASSERT_TRUE(PaintTimes(3));
        const long wide = ProcessResidentMB();
        ASSERT_GT(wide, before + 150) << "geometry " << geometry << " draws at 4096";
        view->settings.geometry.value = GEOMETRY_PERSPECTIVE;
        ASSERT_TRUE(PaintTimes(1));
        const long back = ProcessResidentMB();
        EXPECT_LT(back, before + 40) << before << " MB before, " << wide << " MB with geometry " << geometry
                                     << ", " << back << " MB back in perspective";
    }
}

// A sequence capture of a frame larger than the view draws at up to the full buffer size
// (the view's scale), the overlay at the output size: that memory leaves the process when
// the capture ends (without any other paint asked for), round after round, and the view
// draws at its own size again. A view at least half the capture's side needs the capture's
// own end to let its buffers go: they are not more than twice its side.
TEST_F(CaptureViewFixture, MemoryOfACaptureLeavesTheProcessWhenItEnds) {
    if (testsupport::kUnderSanitizer) GTEST_SKIP() << "the sanitizer's allocator holds freed memory back itself";
    ASSERT_TRUE(GbFBOSupported);
    GoRenderConfig.bufferSizeIndex.value = 3;  // 2048: some 100 MB for the capture
    seq.outputWidth.value = 2048, seq.outputHeight.value = 1536;
    services.overlayDrawer = [](MainGLCanvas_cls&, int, int) {};
    struct Row {
        wxSize view;
        int viewSide;  // the side of the view's own buffers
    };
    for (const Row& row : {Row{{240, 180}, 256}, Row{{1024, 768}, 1024}}) {
        SCOPED_TRACE(testing::Message() << "view " << row.view.x << " x " << row.view.y);
        view->SetMinSize(row.view);
        frame->SetClientSize(row.view);
        frame->Layout();
        ASSERT_TRUE(testsupport::WaitFor([&] { return view->GetClientSize() == row.view; }, "the view's size"));
        ASSERT_TRUE(PaintTimes(2));
        platform::ReturnFreedMemory();
        const long before = ProcessResidentMB();
        FBOPool_cls* pool = view->Shared().Pool();
        ASSERT_TRUE(pool);
        ASSERT_EQ(MadeSide(pool->Slot(0)), row.viewSide);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            view->BeginSequenceCapture(&seq);
            PaintAndWrite();
            EXPECT_EQ(MadeSide(pool->Slot(0)), 2048);
            EXPECT_EQ(MadeSide(stereo.EyeBuffer(0)), 2048);
            const long capturing = ProcessResidentMB();
            ASSERT_GT(capturing, before + 60) << "the capture draws at 2048";
            const int drawn = view->DrawCount();
            view->EndSequenceCapture();
            ASSERT_TRUE(
                testsupport::WaitFor([&] { return view->DrawCount() > drawn; }, "the paint after the capture"));
            testsupport::AwaitWriter(GoImageSaver);
            platform::ReturnFreedMemory();
            const long back = ProcessResidentMB();
            EXPECT_LT(back, before + 30) << before << " MB before, " << capturing << " MB capturing, " << back
                                         << " MB after the capture";
            EXPECT_EQ(MadeSide(pool->Slot(0)), row.viewSide);
            EXPECT_EQ(MadeSide(stereo.EyeBufferOfSet(StereoGram_cls::EYE_SET_VIEWS, 0)), row.viewSide);
            EXPECT_FALSE(stereo.EyeBufferOfSet(StereoGram_cls::EYE_SET_CAPTURE, 0));
        }
    }
}

// The buffers of a large window follow it down when it is made small again, and their memory
// leaves the process as a wide view's does.
TEST_F(CaptureViewFixture, MemoryOfALargeViewLeavesTheProcessWhenItIsSmallAgain) {
    if (testsupport::kUnderSanitizer) GTEST_SKIP() << "the sanitizer's allocator holds freed memory back itself";
    ASSERT_TRUE(GbFBOSupported);
    GoRenderConfig.bufferSizeIndex.value = 4;  // 4096: the limit does not hold the view's side
    ASSERT_TRUE(PaintTimes(2));
    platform::ReturnFreedMemory();
    const long before = ProcessResidentMB();
    const Picture small = Window();
    FBOPool_cls* pool = view->Shared().Pool();
    ASSERT_TRUE(pool);
    const auto resize = [&](int w, int h) {
        view->SetMinSize(wxSize(w, h));
        frame->SetClientSize(w, h);
        frame->Layout();
        return testsupport::WaitFor([&] { return view->GetClientSize() == wxSize(w, h); }, "the view's new size");
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(resize(2000, 1500));
        ASSERT_TRUE(PaintTimes(1));
        EXPECT_EQ(MadeSide(pool->Slot(0)), 2048);
        EXPECT_EQ(MadeSide(stereo.EyeBuffer(0)), 2048);
        const long large = ProcessResidentMB();
        ASSERT_GT(large, before + 60) << "the view draws at 2048";
        ASSERT_TRUE(resize(240, 180));
        ASSERT_TRUE(PaintTimes(1));
        platform::ReturnFreedMemory();
        const long back = ProcessResidentMB();
        EXPECT_LT(back, before + 30) << before << " MB before, " << large << " MB large, " << back
                                     << " MB small again";
        EXPECT_EQ(MadeSide(pool->Slot(0)), 256);
        EXPECT_EQ(MadeSide(stereo.EyeBuffer(0)), 256);
        const Picture again = Window();
        ASSERT_EQ(again.w, small.w);
        EXPECT_LT(BlurredDifference(again, small), 1.0) << "the small view draws as before";
    }
}

// The software driver keeps what its frames drew into in its frame records until it takes
// them up again. A start pays nothing for that: the records are counted only once a view
// first draws particles or needs a large buffer (here a fisheye view), and from then on a
// large buffer drawn into by enough frames to fill every record, then deleted, leaves the
// process at once.
TEST_F(CaptureViewFixture, ALargeBufferDrawnIntoByManyFramesLeavesTheProcessWhenDeleted) {
    if (testsupport::kUnderSanitizer) GTEST_SKIP() << "the sanitizer's allocator holds freed memory back itself";
    ASSERT_TRUE(GbFBOSupported);
    SetWideBufferSide(kWideBufferSide);  // the program's own size
    ASSERT_TRUE(PaintTimes(2));
    const DriverFrames_cls& frames = view->Shared().DriverFrames();
    if (!frames.holdsFrames) GTEST_SKIP() << "only the software driver keeps frames";
    EXPECT_FALSE(frames.settled) << "the views' own buffers need no count";
    view->settings.geometry.value = GEOMETRY_FISHEYE;
    ASSERT_TRUE(PaintTimes(1));
    view->settings.geometry.value = GEOMETRY_PERSPECTIVE;
    ASSERT_TRUE(PaintTimes(1));
    EXPECT_TRUE(frames.settled) << "a fisheye draws at 4096";
    EXPECT_TRUE(frames.allMade);
    EXPECT_GE(frames.records, 2);
    ASSERT_TRUE(view->SetCurrent(*view->SharedContext()));
    platform::ReturnFreedMemory();
    const long before = ProcessResidentMB();
    long held = 0;
    {
        FBO_cls big(2048, 2048);
        big.bits = 8;
        big.Allocate(true);
        ASSERT_TRUE(big.Created());
        // Each frame clears 2048 x 2048: queued far faster than drawn, they would take up
        // every record the driver has.
        for (int i = 0; i < 200; ++i) {
            big.Bind(true);
            big.Unbind();
            glFlush();
        }
        glFinish();
        held = ProcessResidentMB();
    }
    ASSERT_GT(held, before + 20) << "a 2048 x 2048 buffer with its depth";
    // The next paint deletes its names and draws frames of its own.
    ASSERT_TRUE(PaintTimes(1));
    EXPECT_EQ(shots.at(0).error, GLenum(GL_NO_ERROR));
    platform::ReturnFreedMemory();
    const long back = ProcessResidentMB();
    EXPECT_LT(back, before + 10) << before << " MB before, " << held << " MB drawing, " << back
                                 << " MB after the next paint";
}

TEST_F(CaptureViewFixture, RedCyanShiftsTheNearParticleOppositeWaysInTheTwoChannels) {
    ASSERT_TRUE(GbFBOSupported);
    SetStereo(STEREO_OFF_AXIS, STEREO_RED_CYAN, 0, 0.4);
    ASSERT_TRUE(PaintTimes(1));
    EXPECT_EQ(shots.at(0).error, GLenum(GL_NO_ERROR));
    EXPECT_EQ(shots.at(0).attribDepth, 0);
    const Picture win = Window();
    const double red = win.CentroidX(IsRedOnly), cyan = win.CentroidX(IsCyanOnly);
    ASSERT_GE(red, 0) << "the left eye's particle shows in red";
    ASSERT_GE(cyan, 0) << "the right eye's particle shows in cyan";
    // The left eye stands to the left, so it sees the particle right of the centre.
    const double centre = win.w / 2.0;
    EXPECT_GT(red, centre + 10);
    EXPECT_LT(cyan, centre - 10);
    EXPECT_NEAR(red - centre, centre - cyan, 2.0) << "opposite shifts of equal size";

    // The saved frame holds the same anaglyph.
    view->BeginSequenceCapture(&seq);
    PaintAndWrite();
    const Picture img = FromFile(dir.File("Preview0000.png"));
    ASSERT_EQ(img.w, 160);
    const double r2 = img.CentroidX(IsRedOnly), c2 = img.CentroidX(IsCyanOnly);
    ASSERT_GE(r2, 0);
    ASSERT_GE(c2, 0);
    EXPECT_GT(r2, img.w / 2.0 + 5);
    EXPECT_LT(c2, img.w / 2.0 - 5);
    EXPECT_NEAR(r2 - img.w / 2.0, img.w / 2.0 - c2, 2.0);
}

TEST_F(CaptureViewFixture, LineByLineShowsTheEyesOnAlternatingRowsInViewAndSnapshot) {
    ASSERT_TRUE(GbFBOSupported);
    SetStereo(STEREO_OFF_AXIS, STEREO_LINE_BY_LINE, 1, 0.4);
    SnapshotAnswer answer;
    answer.path = wxString::FromUTF8(dir.File("lines.png"));
    UserPrompts_cls::Install(&answer);
    view->RequestSnapshot();
    ASSERT_TRUE(PaintTimes(1));
    EXPECT_TRUE(testsupport::WaitFor([&] { return answer.asked > 0; }, "the file question"));
    testsupport::AwaitWriter(GoImageSaver);
    UserPrompts_cls::Install(nullptr);
    EXPECT_EQ(answer.asked, 1);
    EXPECT_FALSE(view->CaptureOn()) << "a snapshot is taken once";
    for (const Picture& p : {Window(), FromFile(dir.File("lines.png"))}) {
        ASSERT_GT(p.w, 0);
        // Columns through each eye's particle only: the left eye's (right of centre) on even
        // rows, the right eye's on odd rows, alternating all the way through the particle.
        const int xLeftEye = int(p.CentroidX(IsLitPixel, p.w / 2, p.w));
        const int xRightEye = int(p.CentroidX(IsLitPixel, 0, p.w / 2));
        ASSERT_GT(xLeftEye, p.w / 2);
        ASSERT_LT(xRightEye, p.w / 2);
        int rows = 0;
        for (int y = p.h / 2 - 8; y <= p.h / 2 + 8; ++y, ++rows) {
            EXPECT_EQ(IsLitPixel(p.At(xLeftEye, y)), y % 2 == 0) << "row " << y;
            EXPECT_EQ(IsLitPixel(p.At(xRightEye, y)), y % 2 == 1) << "row " << y;
        }
        EXPECT_EQ(rows, 17);
    }
}

TEST_F(CaptureViewFixture, SideBySideDrawsEachEyeIntoItsHalf) {
    ASSERT_TRUE(GbFBOSupported);
    SetStereo(STEREO_OFF_AXIS, STEREO_SIDE_BY_SIDE, 0, 0.4);
    view->BeginSequenceCapture(&seq);
    PaintAndWrite();
    for (const Picture& p : {Window(), FromFile(dir.File("Preview0000.png"))}) {
        ASSERT_GT(p.w, 0);
        const double q = p.w / 4.0;
        const double left = p.CentroidX(IsLitPixel, 0, p.w / 2), right = p.CentroidX(IsLitPixel, p.w / 2, p.w);
        ASSERT_GE(left, 0);
        ASSERT_GE(right, 0);
        // Each half holds one eye squeezed to half width; the left eye's particle lies right
        // of its half's centre, the right eye's left of it, by the same amount.
        EXPECT_GT(left, q + 3);
        EXPECT_LT(right, 3 * q - 3);
        EXPECT_NEAR(left - q, 3 * q - right, 2.0);
        EXPECT_FALSE(IsLitPixel(p.At(p.w / 2, p.h / 2))) << "nothing at the seam";
    }
}

TEST_F(CaptureViewFixture, SeparateFilesWriteLeftAndRightPairsPerFrame) {
    ASSERT_TRUE(GbFBOSupported);
    SetStereo(STEREO_TOE_IN, STEREO_RED_CYAN, 1, 0.4);
    view->BeginSequenceCapture(&seq);
    PaintAndWrite();
    time.SetFrame(1, 0);
    PaintAndWrite();
    for (const char* name : {"PreviewL0000.png", "PreviewR0000.png", "PreviewL0001.png", "PreviewR0001.png"})
        EXPECT_TRUE(FileExists(dir.File(name))) << name;
    EXPECT_FALSE(FileExists(dir.File("Preview0000.png")));
    const Picture l = FromFile(dir.File("PreviewL0001.png")), r = FromFile(dir.File("PreviewR0001.png"));
    // Each file holds its own eye: the left one's red particle right of centre, the right
    // one's cyan particle left of it.
    EXPECT_GT(l.CentroidX(IsRedOnly), l.w / 2.0 + 5);
    EXPECT_LT(l.CentroidX(IsCyanOnly), 0);
    EXPECT_LT(r.CentroidX(IsCyanOnly), r.w / 2.0 - 5);
    EXPECT_LT(r.CentroidX(IsRedOnly), 0);
}

TEST_F(CaptureViewFixture, TenStepsWriteTenDifferingFilesAndAWrapWritesNoneTwice) {
    ASSERT_TRUE(GbFBOSupported);
    view->BeginSequenceCapture(&seq);
    std::vector<double> centres;
    for (int f = 0; f < 10; ++f) {
        time.SetFrame(f, 0);
        g_particleX = -0.45 + 0.1 * f;  // the data moves frame by frame
        PaintAndWrite();
        char name[32];
        std::snprintf(name, sizeof name, "Preview%04d.png", f);
        const Picture p = FromFile(dir.File(name));
        ASSERT_EQ(p.w, 160) << name;
        centres.push_back(p.CentroidX(IsLitPixel));
    }
    for (int f = 1; f < 10; ++f) EXPECT_GT(centres[f], centres[f - 1] + 2) << "frame " << f;
    // Playback repeats and wraps to the start: the frames already written stay as they are.
    const std::string first = ReadFile(dir.File("Preview0000.png"));
    std::remove(dir.File("Preview0001.png").c_str());
    g_particleX = 0.4;
    for (int f = 0; f < 2; ++f) {
        time.SetFrame(f, 0);
        PaintAndWrite();
    }
    EXPECT_EQ(ReadFile(dir.File("Preview0000.png")), first);
    EXPECT_FALSE(FileExists(dir.File("Preview0001.png"))) << "no frame is written twice";
}

TEST_F(CaptureViewFixture, EndOfCaptureStopsAfterTheCurrentFrame) {
    ASSERT_TRUE(GbFBOSupported);
    view->BeginSequenceCapture(&seq);
    time.SetFrame(0, 0);
    PaintAndWrite();
    view->EndSequenceCapture();  // "Abort Anim" ends the capture through ID_END_CAPTURE
    time.SetFrame(1, 0);
    PaintAndWrite();
    EXPECT_TRUE(FileExists(dir.File("Preview0000.png")));
    EXPECT_FALSE(FileExists(dir.File("Preview0001.png")));
    EXPECT_FALSE(view->CaptureOn());
}

TEST_F(CaptureViewFixture, DirectDisplayRefusesSequenceCaptureWithAMessage) {
    services.useFBO = [] { return false; };
    view->BeginSequenceCapture(&seq);
    ASSERT_TRUE(PaintTimes(1));
    testsupport::AwaitWriter(GoImageSaver);
    EXPECT_FALSE(view->SequenceCaptureOn());
    EXPECT_FALSE(FileExists(dir.File("Preview0000.png")));
}

TEST_F(CaptureViewFixture, InfoLineAndWarningsShowOnlyWithShowMessage) {
    // Direct Display cannot draw two eyes: the paint says so in the message text.
    services.useFBO = [] { return false; };
    SetStereo(STEREO_OFF_AXIS, STEREO_RED_CYAN, 1, 0.4);
    g_particleX = 5;  // out of sight: only text is lit
    auto litRows = [](const ViewShot& s, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < s.w; ++x) n += IsLitPixel(s.At(x, y)) ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(PaintTimes(1));
    EXPECT_EQ(litRows(shots.at(0), 0, shots.at(0).h), 0) << "no text while ShowMessage is off";
    EXPECT_TRUE(view->message.empty()) << "the paint's warnings are dropped";
    EXPECT_EQ(view->LastMessage(), "Direct Display Mode does not support stereogram.\n");

    view->settings.showMessage.value = true;
    services.infoSource = [](MainGLCanvas_cls&, ViewInfoLine_cls& info) { info.particles = 42; };
    ASSERT_TRUE(PaintTimes(1));
    services.infoSource = nullptr;
    const ViewShot& s = shots.at(0);
    EXPECT_GT(litRows(s, s.h - 40, s.h), 20) << "the two info lines at the top";
    EXPECT_GT(litRows(s, 4, 24), 20) << "the warning at the bottom";
    // The warning is drawn in its pink, from x 100 on.
    bool pink = false;
    for (int y = 4; y < 24; ++y)
        for (int x = 0; x < s.w; ++x) {
            const unsigned char* p = s.At(x, y);
            if (p[0] > 200 && p[1] > 90 && p[1] < 160) {
                pink = true;
                EXPECT_GE(x, 99);
            }
        }
    EXPECT_TRUE(pink);
    EXPECT_TRUE(view->message.empty());
}

// An axis view switched to perspective from its context menu draws at most 120 degrees, as
// every perspective view does, and says so at the bottom of the view: at a wider angle the
// perspective turns over and the scene would show upside down.
TEST_F(CaptureViewFixture, AxisViewMadePerspectiveIsLimitedTo120DegreesWithTheMessage) {
    // A red square 2 ahead of "From -X to +X" and above the line of sight.
    services.sceneDrawer = [](MainGLCanvas_cls&, const SceneDrawArgs&) {
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glDisable(GL_TEXTURE_2D);
        glColor4f(1, 0, 0, 1);
        glBegin(GL_QUADS);
        glVertex3d(1, -0.2, 0.3), glVertex3d(1, 0.2, 0.3), glVertex3d(1, 0.2, 0.7), glVertex3d(1, -0.2, 0.7);
        glEnd();
    };
    for (int k = 0; k < 3; ++k) GoAxisPivotPose.position[k] = 0;
    view->settings.orthoScale.value = 1;
    view->settings.persAngle.value = 200;
    view->settings.showMessage.value = true;
    services.infoSource = [](MainGLCanvas_cls&, ViewInfoLine_cls& info) { info.particles = 1; };
    view->SetCameraChoice(1);
    ASSERT_EQ(view->settings.geometry.value, int(GEOMETRY_ORTHOGRAPHIC));
    wxCommandEvent toggle(wxEVT_MENU, 6553);  // "Toggle Perspective"
    ASSERT_TRUE(view->GetEventHandler()->ProcessEvent(toggle));
    ASSERT_EQ(view->settings.geometry.value, int(GEOMETRY_PERSPECTIVE));
    for (bool useFBO : {true, false}) {
        services.useFBO = [useFBO] { return useFBO; };
        ASSERT_TRUE(PaintTimes(1));
        EXPECT_TRUE(view->projection.perspective);
        EXPECT_DOUBLE_EQ(view->projection.angle, 120) << "FBO " << useFBO;
        EXPECT_NE(view->LastMessage().find("View angle is limited to 120 deg in perspective view.\n"),
                  std::string::npos)
            << view->LastMessage();
        const Picture win = Window();
        double sy = 0;
        long n = 0;
        for (int y = 0; y < win.h; ++y)
            for (int x = 0; x < win.w; ++x)
                if (IsRedOnly(win.At(x, y))) sy += y, ++n;
        ASSERT_GT(n, 0) << "FBO " << useFBO;
        EXPECT_GT(sy / n, win.h / 2.0 + 5) << "the square above the line of sight shows above the centre";
        // The warning is drawn in its pink along the bottom.
        bool pink = false;
        for (int y = 4; y < 24; ++y)
            for (int x = 0; x < win.w; ++x) {
                const unsigned char* p = win.At(x, y);
                pink = pink || (p[0] > 200 && p[1] > 90 && p[1] < 160);
            }
        EXPECT_TRUE(pink) << "FBO " << useFBO;
    }
    // Orthographic again: any angle, no message.
    ASSERT_TRUE(view->GetEventHandler()->ProcessEvent(toggle));
    ASSERT_TRUE(PaintTimes(1));
    EXPECT_FALSE(view->projection.perspective);
    EXPECT_EQ(view->LastMessage().find("View angle"), std::string::npos);
    services.infoSource = nullptr;
}

TEST_F(CaptureViewFixture, ScreenItemsShowTheOrientationIndicatorAtTheLowerLeft) {
    g_particleX = 5;  // out of sight
    auto litIn = [](const ViewShot& s, int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += IsLitPixel(s.At(x, y)) ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(PaintTimes(1));
    EXPECT_EQ(litIn(shots.at(0), 0, shots.at(0).w, 0, shots.at(0).h), 0);
    services.screenItems = true;
    view->MakeCurrentView();
    ASSERT_TRUE(PaintTimes(1));
    services.screenItems = false;
    const ViewShot& s = shots.at(0);
    EXPECT_EQ(s.error, GLenum(GL_NO_ERROR));
    EXPECT_EQ(s.attribDepth, 0);
    EXPECT_GT(litIn(s, 32, 96, 0, 64), 20) << "the indicator's arrows";
    EXPECT_EQ(litIn(s, 100, s.w, 0, s.h / 2), 0) << "nothing else in the lower half";
}

TEST_F(CaptureViewFixture, FisheyeEyesThroughMaskMeshAndGridKeepTheCentreAndTheGLState) {
    ASSERT_TRUE(GbFBOSupported);
    view->settings.geometry.value = 2;
    for (int mode = 0; mode < 4; ++mode) {
        view->settings.distortion.value = mode & 1;
        view->settings.fisheyeGrid.value = mode & 2;
        SetStereo(STEREO_OFF_AXIS, STEREO_SIDE_BY_SIDE, 1, 0.02);
        ASSERT_TRUE(PaintTimes(1));
        const ViewShot& s = shots.at(0);
        EXPECT_EQ(s.error, GLenum(GL_NO_ERROR)) << mode;
        EXPECT_EQ(s.attribDepth, 0) << mode;
        // Each half shows its eye's fisheye with the particle straight ahead in its middle.
        const Picture p = FromShot(s);
        const double left = p.CentroidX(IsLitPixel, 0, p.w / 2), right = p.CentroidX(IsLitPixel, p.w / 2, p.w);
        // The mask keeps the disc's middle: the particle is there in every mode.
        EXPECT_NEAR(left, p.w / 4.0, 8) << mode;
        EXPECT_NEAR(right, 3 * p.w / 4.0, 8) << mode;
    }
}

// A 180-degree fisheye keeps the scene upright whether its picture goes through the lens
// mesh ("Distortion") or not: what stands above the line of sight shows above the centre
// and what stands to its right shows right of it, in the view and in a sequence frame.
TEST_F(CaptureViewFixture, FisheyeThroughTheLensKeepsThePictureUpright) {
    ASSERT_TRUE(GbFBOSupported);
    // A red square above the line of sight and a green one to its right, 2 ahead.
    services.sceneDrawer = [](MainGLCanvas_cls&, const SceneDrawArgs&) {
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glDisable(GL_TEXTURE_2D);
        const auto square = [](double x, double y, float r, float g) {
            const double h = 0.25;
            glColor4f(r, g, 0, 1);
            glBegin(GL_QUADS);
            glVertex3d(x - h, y - h, -2), glVertex3d(x + h, y - h, -2), glVertex3d(x + h, y + h, -2),
                glVertex3d(x - h, y + h, -2);
            glEnd();
        };
        square(0, 0.8, 1, 0);
        square(0.8, 0, 0, 1);
    };
    const auto isGreen = [](const unsigned char* p) { return p[1] > 120 && p[0] < 60 && p[2] < 60; };
    // Centroid of the pixels `pick` accepts, relative to the picture's centre (y up).
    const auto offset = [](const Picture& p, const std::function<bool(const unsigned char*)>& pick, double& dx,
                           double& dy) {
        double sx = 0, sy = 0;
        long n = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                if (pick(p.At(x, y))) sx += x, sy += y, ++n;
        dx = n ? sx / n - p.w / 2.0 : 0;
        dy = n ? sy / n - p.h / 2.0 : 0;
        return n;
    };
    view->settings.geometry.value = GEOMETRY_FISHEYE;
    view->settings.persAngle.value = 180;
    for (const bool lens : {false, true})
        for (const bool file : {false, true}) {
            SCOPED_TRACE(testing::Message() << (lens ? "through the lens" : "without the lens")
                                            << (file ? ", sequence frame" : ", view"));
            view->settings.distortion.value = lens;
            Picture p;
            if (file) {
                const std::string name = dir.File("Preview0000.png");
                std::remove(name.c_str());
                view->BeginSequenceCapture(&seq);
                time.SetFrame(0, 0);
                PaintAndWrite();
                view->EndSequenceCapture();
                p = FromFile(name);
            } else {
                ASSERT_TRUE(PaintTimes(1));
                p = Window();
            }
            ASSERT_GT(p.w, 0);
            double rx = 0, ry = 0, gx = 0, gy = 0;
            ASSERT_GT(offset(p, IsRedOnly, rx, ry), 4) << "no red square";
            ASSERT_GT(offset(p, isGreen, gx, gy), 4) << "no green square";
            EXPECT_GT(ry, p.h / 20.0) << "the square above the line of sight is drawn below the centre";
            EXPECT_LT(std::abs(rx), p.w / 40.0) << "the square above is drawn off the vertical";
            EXPECT_GT(gx, p.w / 20.0) << "the square right of the line of sight is drawn left of the centre";
            EXPECT_LT(std::abs(gy), p.h / 40.0) << "the square to the right is drawn off the horizontal";
        }
}

TEST_F(CaptureViewFixture, MotionBlurTrailHoldsOneParticlesBrightness) {
    ASSERT_TRUE(GbFBOSupported);
    // A frame three times the view's side: drawn in 512 x 512 (the view's scale), each of
    // the squares covers some hundred buffer pixels, and where its edges fall among them
    // changes its light by less than the sum is held to.
    seq.outputWidth.value = 480, seq.outputHeight.value = 360;
    // Unblurred reference.
    view->BeginSequenceCapture(&seq);
    time.SetFrame(0, 0);
    PaintAndWrite();
    const Picture sharp = FromFile(dir.File("Preview0000.png"));
    ASSERT_GT(sharp.Brightness(), 0);

    // Four samples of frame 1 while the particle moves: the picture is shown and saved
    // only after the last sample, as a trail.
    std::remove(dir.File("Preview0001.png").c_str());
    time.SetFrame(1, 0);
    time.motionBlur.count = 4;
    time.motionBlur.shutter = 1.0f;
    time.motionBlur.sampling = 1;
    // A second view paints between the samples; it must not disturb their sum.
    auto* other = new MainGLCanvas_cls(frame, frame, services, 1, 0);
    other->SetMinSize(wxSize(100, 80));
    frame->GetSizer()->Add(other, 0);
    frame->Layout();
    ASSERT_TRUE(testsupport::WaitFor([&] { return other->IsShownOnScreen(); }, "the second view to show"));
    for (int i = 0; i < 4; ++i) {
        time.motionBlur.index = i;
        g_particleX = -0.3 + 0.2 * i;
        PaintAndWrite();
        EXPECT_EQ(FileExists(dir.File("Preview0001.png")), i == 3) << "sample " << i;
        const int before = other->DrawCount();
        other->Refresh(false);
        EXPECT_TRUE(testsupport::WaitFor([&] { return other->DrawCount() > before; }, "the second view to draw"));
        EXPECT_GT(other->DrawCount(), before);
    }
    time.motionBlur.sampling = 0;
    const Picture trail = FromFile(dir.File("Preview0001.png"));
    ASSERT_GT(trail.w, 0);
    // Four separate dimmer squares: wider spread, same total light.
    const double widthSharp = [&] {
        int x0 = sharp.w, x1 = -1;
        for (int y = 0; y < sharp.h; ++y)
            for (int x = 0; x < sharp.w; ++x)
                if (sharp.At(x, y)[0] > 20) x0 = std::min(x0, x), x1 = std::max(x1, x);
        return double(x1 - x0);
    }();
    int t0 = trail.w, t1 = -1;
    for (int y = 0; y < trail.h; ++y)
        for (int x = 0; x < trail.w; ++x)
            if (trail.At(x, y)[0] > 20) t0 = std::min(t0, x), t1 = std::max(t1, x);
    EXPECT_GT(t1 - t0, 3 * widthSharp);
    EXPECT_NEAR(trail.Brightness() / sharp.Brightness(), 1.0, 0.04);
}

// An image sequence with motion blur, its view linked to a moving camera path: every
// sample is drawn from where the path is at that sample's time, so the saved frame is the
// blend of the four pictures taken at the sample times (here the same times reached as
// sub-frames, without blur), not four copies from the first sample's place.
TEST_F(CaptureViewFixture, MotionBlurAlongACameraPathBlendsThePicturesOfTheSampleTimes) {
    ASSERT_TRUE(GbFBOSupported);
    CameraPath_cls path;
    AnchorPath_cls anchor;
    // The view lets go of the path and anchor before they go.
    struct PathScope {
        MainGLCanvas_cls* view;
        ~PathScope() {
            view->UnlinkCamera(false);
            view->cameras.followedAnchor = nullptr;
            view->Services().scenePaths = {};
        }
    } scope{view};
    view->Services().scenePaths = {&path, &anchor};
    GoPivotPose = GLCameraPose_cls();
    const unsigned char undo = GbParamUndoEnabled;
    GbParamUndoEnabled = 0;
    // Frames 0 to 10 slide the path linearly from y -4 to y 4 (scene of 100 frames): 0.2
    // per quarter frame, so the particle at the origin lands on clearly different pixels.
    for (double t : {0.0, 0.1}) {
        ParamKey_cls key;
        key.type = PKT_LINEAR;
        key.time = t;
        key.value = t == 0 ? -4 : 4;
        path.translate->Component(1).SetKey(key, 0.001);
    }
    path.translate->Component(1).SetTimeDependentValue(true);
    GbParamUndoEnabled = undo;
    ASSERT_EQ(path.translate->Component(1).GetKeyCount(), 2);
    services.sceneDrawer = DrawParticleAtOrigin;
    view->LinkToCameraPath();
    ASSERT_EQ(view->CameraChoice(), CAMERA_PATH);

    // The run draws frame 4, then the four samples of frame 5 (offsets 0, 1/4, 1/2, 3/4).
    view->BeginSequenceCapture(&seq);
    time.SetFrame(4, 0);
    PaintAndWrite();
    time.SetFrame(5, 0);
    time.motionBlur.count = 4;
    time.motionBlur.shutter = 1.0f;
    time.motionBlur.sampling = 1;
    for (int i = 0; i < 4; ++i) {
        time.motionBlur.index = i;
        PaintAndWrite();
    }
    time.motionBlur.sampling = 0;
    const Picture blurred = FromFile(seq.FrameFileName().utf8_string());
    ASSERT_EQ(blurred.w, 160);
    view->EndSequenceCapture();

    // The sample times again, as the sub-frames of a frame cut in four, each one picture.
    time.animInterp.value = 4;
    view->BeginSequenceCapture(&seq);
    std::vector<Picture> samples;
    for (int i = 0; i < 4; ++i) {
        time.SetSubFrame(i, 0);
        PaintAndWrite();
        samples.push_back(FromFile(seq.FrameFileName().utf8_string()));
        ASSERT_EQ(samples.back().w, blurred.w) << "sample " << i;
    }
    time.SetSubFrame(0, 0);
    time.animInterp.value = 1;
    for (int i = 1; i < 4; ++i)
        EXPECT_GT(samples[i].CentroidX(IsLitPixel), samples[i - 1].CentroidX(IsLitPixel) + 8)
            << "the path moves the particle across the picture, sample " << i;

    // Where each sample shows the particle, the blurred frame shows a quarter of it; pixel
    // by pixel it is the mean of the four pictures.
    for (int i = 0; i < 4; ++i) {
        const Picture& p = samples[i];
        const double cx = p.CentroidX(IsLitPixel);
        ASSERT_GE(cx, 0) << "sample " << i;
        long lit = 0, quarter = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                if (!IsLitPixel(p.At(x, y))) continue;
                ++lit;
                const int v = blurred.At(x, y)[0];
                if (v > 35 && v < 100) ++quarter;
            }
        EXPECT_GT(quarter, lit * 8 / 10) << "sample " << i << " at x " << cx << ": " << quarter << " of " << lit;
    }
    double diff = 0;
    int worst = 0;
    for (int y = 0; y < blurred.h; ++y)
        for (int x = 0; x < blurred.w; ++x)
            for (int c = 0; c < 3; ++c) {
                double mean = 0;
                for (const Picture& p : samples) mean += p.At(x, y)[c] / 4.0;
                const double d = std::abs(blurred.At(x, y)[c] - mean);
                diff += d;
                worst = std::max(worst, int(d));
            }
    EXPECT_LT(worst, 40);
    EXPECT_LT(diff / (blurred.w * blurred.h * 3), 1.0);
}

}  // namespace
