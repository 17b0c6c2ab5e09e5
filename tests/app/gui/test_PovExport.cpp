// POV-Ray from the running program: a snapshot export of what the main view shows renders in
// POV-Ray, and an animation run writes one scene per step of the work area and stops.
#include "tests/app/gui/ShellFixture.h"
#include "tests/app/gui/ViewPixels.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/panel.h>

#include "common/CommandIds.h"
#include "tools/DemoSequence.h"
#include "filters/FilterBG.h"
#include "common/gui/TextCtrlEX.h"
#include "platform/AtomicFile.h"
#include "scene/gui/PovRayGUI.h"
#include "filters/FilterCtrl.h"
#include "filters/FilterFog.h"
#include "filters/FilterObject.h"
#include "scene/CameraPath.h"
#include "timeline/ParamGroup.h"
#include "scene/PovOutputSettings.h"
#include "scene/PovRayCtrl.h"
#include "scene/PovRegionSettings.h"
#include "scene/PovTraceSettings.h"
#include "tests/support/PovRayProbe.h"
#include "tests/view/gui/ViewDrawerProbe.h"
#include "timeline/TimeCtrl.h"
#include "view/ParticleRecord.h"
#include "view/Snap.h"
#include "view/ViewSettings.h"
#include "view/WideViewProjection.h"

using shelltest::Shell;
using testsupport::TempDir;

namespace {

PovRayCtrl_cls* PreparePov(Shell& shell, const TempDir& dir) {
    PovRayCtrl_cls* pov = shell.core->GetPovRay();
    pov->pathPovWork.text = wxString::FromUTF8(dir.File("POV"));
    pov->output->width.value = 32;
    pov->output->height.value = 24;
    pov->output->display.value = false;
    return pov;
}

/// Size of the picture in `path`; 0 x 0 when it is missing or no picture.
wxSize PictureSize(const std::string& path) {
    if (!testsupport::FileExists(path)) return wxSize(0, 0);
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(path))) return wxSize(0, 0);
    return image.GetSize();
}

/// Value of the line "key=value" of an .ini text; "<missing>" when there is none.
std::string IniValue(const std::string& ini, const std::string& key) {
    const std::string line = key + "=";
    size_t at = 0;
    if (ini.compare(0, line.size(), line) != 0) {
        at = ini.find("\n" + line);
        if (at == std::string::npos) return "<missing>";
        ++at;
    }
    at += line.size();
    return ini.substr(at, ini.find('\n', at) - at);
}

/// Expects the .ini `name` in the work folder to render its own scene at w x h.
void ExpectIniRenders(const TempDir& dir, const std::string& name, int w, int h) {
    const std::string ini = testsupport::ReadFile(dir.File("POV/" + name + ".ini"));
    EXPECT_EQ(IniValue(ini, "Input_File_Name"), "\"" + name + ".pov\"") << ini;
    EXPECT_EQ(IniValue(ini, "Output_File_Name"), "\"" + name + "\"") << ini;
    EXPECT_EQ(IniValue(ini, "width"), std::to_string(w)) << ini;
    EXPECT_EQ(IniValue(ini, "height"), std::to_string(h)) << ini;
    EXPECT_EQ(IniValue(ini, "DISPLAY"), "off") << ini;
}

}  // namespace

TEST(PovExport, SnapshotOfTheMainViewRenders) {
    if (!povprobe::Available()) GTEST_SKIP() << "POV-Ray is not installed";
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    PovRayCtrl_cls* pov = PreparePov(shell, dir);
    shell.Post(ID_POV_RENDER_SNAPSHOT);
    ASSERT_TRUE(testsupport::WaitFor([&] { return pov->IsRenderIdle(); }, "the snapshot's render to end", 30000));
    testsupport::DrainEvents();
    const std::string pov0 = testsupport::ReadFile(dir.File("POV/povsnap0000.pov"));
    EXPECT_NE(pov0.find("camera {\n\tperspective\n"), std::string::npos);
    EXPECT_NE(pov0.find("background {rgb<"), std::string::npos);
    ExpectIniRenders(dir, "povsnap0000", 32, 24);
    EXPECT_EQ(PictureSize(dir.File("POV/povsnap0000.png")), wxSize(32, 24)) << pov0;
    EXPECT_EQ(pov->TakeRenderFailure(), "");
}

namespace {

std::string AnimName(int k, const char* extension) {
    char name[40];
    std::snprintf(name, sizeof name, "POV/povanim%04d.%s", k, extension);
    return name;
}

/// "povanim<k>": the name of step k's files without folder and extension.
std::string AnimStem(int k) {
    const std::string name = AnimName(k, "");
    return name.substr(4, name.size() - 5);
}

/// "<x,y,z>" of particle 0 in frame k of the sequence WriteSequence makes, as the particle
/// text writes it.
std::string FirstParticleAt(int particles, int frames, int k) {
    DemoSequenceOptions o;
    o.grammar = SnapshotGrammar();
    o.frames = frames;
    o.particles = particles;
    DemoSequence_cls demo(o);
    for (int i = 0; i < k; ++i) demo.Advance();
    const float* p = demo.Particles().position.data();
    char text[80];
    std::snprintf(text, sizeof text, "(<%.3f,%.3f,%.3f>", double(p[0]), double(p[1]), double(p[2]));
    return text;
}

/// Loads a sequence of 8 particles over `frames` frames into a 640 x 480 main frame and
/// waits until it is drawn.
void LoadDrawnSequence(Shell& shell, const TempDir& dir, int frames) {
    shell.frame->SetSize(640, 480);
    shell.core->LoadFileSequence(wxString::FromUTF8(viewpixels::WriteSequence(dir, 8, frames)));
    ASSERT_TRUE(testsupport::WaitFor([] { return GpSnap && GpSnap->count == 8 && GiDrawOrderCount > 0; },
                                     "the sequence to be loaded and drawn"));
}

/// Runs an animation run (`command`) over the three frames of a loaded sequence while a
/// small window is dragged over the main view, and every step is painted again and once
/// more skipped as busy after its first paint; returns once the run (and, for a rendering
/// run, its renders) has ended.
void RunOverThreeFramesWithExtraPaints(Shell& shell, const TempDir& dir, PovRayCtrl_cls* pov, int command) {
    ASSERT_NO_FATAL_FAILURE(LoadDrawnSequence(shell, dir, 3));
    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    ASSERT_EQ(time->MaxFrame(), 2);
    time->SetWorkAreaMin(0);
    time->SetWorkAreaMax(2);
    time->repeat.value = false;
    MainGLCanvas_cls* view = shell.frame->GetMainView();
    ASSERT_NE(view, nullptr);
    testsupport::DrainEvents();
    wxFrame* cover = new wxFrame(nullptr, wxID_ANY, "cover", wxDefaultPosition, wxSize(90, 70));
    cover->Show();
    const wxPoint origin = view->GetScreenPosition();
    int drags = 0;
    auto drag = [&]() {
        cover->Move(origin + wxPoint((drags * 37) % 400, (drags * 23) % 300));
        ++drags;
    };
    std::map<int, int> paints;  // drawn paints of the main view per frame
    ViewServices_cls& services = shell.core->GetViewServices();
    services.paintProbe = [&](MainGLCanvas_cls& v) {
        if (&v != view || !pov->exporting) return;
        if (++paints[v.DrawnFrame()] != 1) return;
        // Before playback moves on: the step is painted again outright (as a redraw request
        // or a resize does), and a paint is skipped as busy.
        v.CallAfter([&v, &drag]() {
            drag();
            v.Refresh(false);
            v.Update();
            GbPaintBusy = true;
            v.Refresh(false);
            v.Update();
            GbPaintBusy = false;
        });
    };
    shell.Post(command);
    EXPECT_TRUE(pov->exporting);
    EXPECT_FALSE(shell.frame->IsEnabled());
    EXPECT_TRUE(testsupport::WaitFor(
        [&] {
            drag();
            return !pov->exporting && !pov->renderAfter && pov->IsRenderIdle();
        },
        "the run and its renders to end", 40000));
    services.paintProbe = nullptr;
    cover->Destroy();
    testsupport::DrainEvents();
    EXPECT_FALSE(pov->exporting);
    EXPECT_TRUE(shell.frame->IsEnabled());
    EXPECT_FALSE(time->IsPlaying());
    for (int k = 0; k < 3; ++k) EXPECT_GE(paints[k], 2) << "frame " << k << " was painted again";
}

}  // namespace

TEST(PovExport, AnimationRunWritesEachStepAndEnds) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    PovRayCtrl_cls* pov = PreparePov(shell, dir);
    RunOverThreeFramesWithExtraPaints(shell, dir, pov, ID_POV_EXPORT_ANIMATION);
    // Exactly one scene per step, in order, the last frame included: each shows its step.
    for (int k = 0; k < 3; ++k) {
        const std::string scene = testsupport::ReadFile(dir.File(AnimName(k, "pov")));
        ExpectIniRenders(dir, AnimStem(k), 32, 24);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(scene.find(FirstParticleAt(8, 3, j)) != std::string::npos, j == k)
                << "scene " << k << ", particle of frame " << j << "\n" << scene.substr(0, 3000);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File(AnimName(3, "pov"))));
    EXPECT_EQ(pov->animCounter, 3);
}

TEST(PovExport, RenderedRunGivesOneImagePerStep) {
    if (!povprobe::Available()) GTEST_SKIP() << "POV-Ray is not installed";
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    PovRayCtrl_cls* pov = PreparePov(shell, dir);
    RunOverThreeFramesWithExtraPaints(shell, dir, pov, ID_POV_RENDER_ANIMATION);
    for (int k = 0; k < 3; ++k) {
        const std::string scene = testsupport::ReadFile(dir.File(AnimName(k, "pov")));
        EXPECT_NE(scene.find(FirstParticleAt(8, 3, k)), std::string::npos) << "scene " << k << "\n"
                                                                            << scene.substr(0, 3000);
        ExpectIniRenders(dir, AnimStem(k), 32, 24);
        EXPECT_EQ(PictureSize(dir.File(AnimName(k, "png"))), wxSize(32, 24)) << k;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File(AnimName(3, "pov"))));
    EXPECT_FALSE(std::filesystem::exists(dir.File(AnimName(3, "png"))));
    EXPECT_EQ(pov->TakeRenderFailure(), "");
}

TEST(PovExport, CustomRangeRunPlaysItsRangeWithoutRepeat) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    PovRayCtrl_cls* pov = PreparePov(shell, dir);
    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    time->repeat.value = true;  // would wrap for ever
    pov->region->region.value = 2;
    pov->region->customMin.value = 5;
    pov->region->customMax.value = 7;
    shell.Post(ID_POV_EXPORT_ANIMATION);
    EXPECT_TRUE(pov->exporting);
    ASSERT_TRUE(testsupport::WaitFor([&] { return !pov->exporting; }, "the run over frames 5 to 7 to end"));
    EXPECT_FALSE(time->repeat.value);
    EXPECT_EQ(time->Frame(), 7);
    EXPECT_GE(pov->animCounter, 3);
    const std::string scene = testsupport::ReadFile(dir.File("POV/povanim0002.pov"));
    EXPECT_NE(scene.find("camera {\n\tperspective\n"), std::string::npos) << scene.substr(0, 800);
    ExpectIniRenders(dir, "povanim0002", 32, 24);
}

namespace {

/// Pixels of a binary PPM (P6, maxval 255, comment lines allowed); empty when it is not one.
std::string PpmPixels(const std::string& bytes, int& w, int& h) {
    std::vector<std::string> fields;
    size_t at = 0;
    while (fields.size() < 4 && at < bytes.size()) {
        if (bytes[at] == '#') {
            at = bytes.find('\n', at);
            if (at == std::string::npos) return std::string();
        } else if (std::isspace(static_cast<unsigned char>(bytes[at]))) {
            ++at;
        } else {
            const size_t end = bytes.find_first_of(" \t\r\n", at);
            if (end == std::string::npos) return std::string();
            fields.push_back(bytes.substr(at, end - at));
            at = end;
        }
    }
    if (fields.size() != 4 || fields[0] != "P6") return std::string();
    w = std::atoi(fields[1].c_str());
    h = std::atoi(fields[2].c_str());
    return bytes.substr(at + 1);
}

}  // namespace

TEST(PovExport, LoadedParticlesAreRenderedInTheScene) {
    if (!povprobe::Available()) GTEST_SKIP() << "POV-Ray is not installed";
    TempDir dir;
    const std::string first = viewpixels::WriteSequence(dir, 400, 2);
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.frame->SetSize(800, 600);
    shell.core->LoadFileSequence(wxString::FromUTF8(first));
    ASSERT_TRUE(testsupport::WaitFor([] { return GpSnap && GpSnap->count > 0 && GiDrawOrderCount > 0; }, "the sequence to be loaded and drawn"));
    PovRayCtrl_cls* pov = PreparePov(shell, dir);
    pov->output->width.value = 64;
    pov->output->height.value = 48;
    pov->output->format.value = 4;  // PPM
    shell.Post(ID_POV_RENDER_SNAPSHOT);
    ASSERT_TRUE(testsupport::WaitFor([&] { return pov->IsRenderIdle(); }, "the snapshot's render to end", 30000));
    testsupport::DrainEvents();
    EXPECT_EQ(pov->TakeRenderFailure(), "");
    const std::string scene = testsupport::ReadFile(dir.File("POV/povsnap0000.pov"));
    EXPECT_NE(scene.find("#declare PARTICLES="), std::string::npos);
    EXPECT_NE(scene.find("object {\n\tPARTICLES\n}\n"), std::string::npos);
    int w = 0, h = 0;
    const std::string rgb = PpmPixels(testsupport::ReadFile(dir.File("POV/povsnap0000.ppm")), w, h);
    ASSERT_EQ(w, 64);
    ASSERT_GE(rgb.size(), size_t(w) * h * 3);
    // The background is black: lit or ambient particles make pixels that are not.
    int coloured = 0;
    for (size_t i = 0; i + 2 < size_t(w) * h * 3; i += 3)
        if (static_cast<unsigned char>(rgb[i]) + static_cast<unsigned char>(rgb[i + 1]) +
                static_cast<unsigned char>(rgb[i + 2]) > 30)
            ++coloured;
    EXPECT_GT(coloured, 20) << scene.substr(0, 2000);
}

TEST(PovExport, FogBackgroundAndGridFiltersAreRendered) {
    if (!povprobe::Available()) GTEST_SKIP() << "POV-Ray is not installed";
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    PovRayCtrl_cls* pov = PreparePov(shell, dir);
    shell.Post(ID_ADD_FOG);
    shell.Post(ID_ADD_BG);
    shell.Post(ID_ADD_GRID);
    auto* fog = static_cast<FilterFog_cls*>(shell.core->GetFilterCtrl(2)->FindFog());
    ASSERT_NE(fog, nullptr);
    fog->Data()->fogParams->SetKeyFrame({0.05, 1.0}, true, -1);
    shell.Post(ID_POV_RENDER_SNAPSHOT);
    ASSERT_TRUE(testsupport::WaitFor([&] { return pov->IsRenderIdle(); }, "the snapshot's render to end", 30000));
    testsupport::DrainEvents();
    const std::string scene = testsupport::ReadFile(dir.File("POV/povsnap0000.pov"));
    EXPECT_NE(scene.find("fog { \n\tdistance 20.000000\n"), std::string::npos) << scene;
    EXPECT_NE(scene.find("#macro SP(POS, R, RGBT)"), std::string::npos);
    EXPECT_NE(scene.find("#include \"CommonBG00.pov\""), std::string::npos);
    EXPECT_NE(scene.find("box{<-1,-1.01,-0.01>,<1,-0.99,0.01>}"), std::string::npos);
    const std::string stars = testsupport::ReadFile(dir.File("POV/CommonBG00.pov"));
    EXPECT_EQ(stars.rfind("union{\n", 0), 0u);
    EXPECT_EQ(PictureSize(dir.File("POV/povsnap0000.png")), wxSize(32, 24)) << scene;
    EXPECT_EQ(pov->TakeRenderFailure(), "");
}

TEST(PovExport, ObjectWithARidgedNormalParsesAndRenders) {
    // The ridged normal is a function of "functions.inc": the scene must include it before
    // the object's texture uses it, or POV-Ray stops at the parse.
    if (!povprobe::Available()) GTEST_SKIP() << "POV-Ray is not installed";
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    PovRayCtrl_cls* pov = PreparePov(shell, dir);
    auto* f = static_cast<FilterObject_cls*>(shell.core->AddFilter(nullptr, FILTER_OBJECT));
    ASSERT_NE(f, nullptr);
    f->Data()->texture.normalPattern[0].value = 11;
    shell.Post(ID_POV_RENDER_SNAPSHOT);
    ASSERT_TRUE(testsupport::WaitFor([&] { return pov->IsRenderIdle(); }, "the snapshot's render to end", 30000));
    testsupport::DrainEvents();
    const std::string scene = testsupport::ReadFile(dir.File("POV/povsnap0000.pov"));
    const size_t include = scene.find("#include \"functions.inc\"\n");
    const size_t use = scene.find("f_ridged_mf(");
    ASSERT_NE(use, std::string::npos) << scene;
    ASSERT_NE(include, std::string::npos) << scene;
    EXPECT_LT(include, use);
    EXPECT_EQ(pov->TakeRenderFailure(), "");
    EXPECT_EQ(PictureSize(dir.File("POV/povsnap0000.png")), wxSize(32, 24)) << scene;
}

namespace {

/// Runs menu command `id` on the frame at once, as choosing it in the menu does.
void RunCommand(Shell& shell, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    shell.frame->ProcessWindowEvent(e);
}

/// While it lives: the first modal box shown runs `whileOpen` before it is answered (the
/// user reads it while the program goes on beneath it); for every box it notes how many
/// boxes were open when it opened.
class BoxReader : public wxModalDialogHook {
public:
    explicit BoxReader(std::function<void()> whileOpen) : whileOpen_(std::move(whileOpen)) { Register(); }
    ~BoxReader() override { Unregister(); }
    BoxReader(const BoxReader&) = delete;
    BoxReader& operator=(const BoxReader&) = delete;
    std::vector<int> openBeneath;

protected:
    int Enter(wxDialog*) override {
        openBeneath.push_back(open_);
        if (openBeneath.size() == 1 && whileOpen_) {
            ++open_;
            whileOpen_();
            --open_;
        }
        return wxID_NONE;  // answered by the tests' own hook
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void()> whileOpen_;
    int open_ = 0;
};

/// Runs an event loop of its own, as a modal box does, until `done` holds (looked at every
/// 20 ms) or `timeoutMs` have passed; whether `done` held.
bool RunLoopUntil(const std::function<bool()>& done, int timeoutMs) {
    wxGUIEventLoop loop;
    wxStopWatch watch;
    bool held = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        held = done();
        if (held || watch.Time() > timeoutMs) loop.Exit();
    });
    timer.Start(20);
    loop.Run();
    timer.Stop();
    return held;
}

/// A stand-in renderer that logs each call to calls.txt and exits 0.
std::string LoggingRenderer(const TempDir& dir) {
    const std::string path = dir.File("fake-povray");
    testsupport::WriteFile(path, "#!/bin/sh\necho \"$*\" >> " + dir.File("calls.txt") + "\nexit 0\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

}  // namespace

TEST(PovExport, EachGeometryOfTheMainViewWritesItsOwnCamera) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    PreparePov(shell, dir);
    MainGLCanvas_cls* view = shell.frame->GetMainView();
    ASSERT_NE(view, nullptr);
    const struct {
        int geometry;
        const char* camera;
    } cases[] = {
        {GEOMETRY_PERSPECTIVE, "camera {\n\tperspective\n"},
        {GEOMETRY_ORTHOGRAPHIC, "camera {\n\torthographic\n"},
        {GEOMETRY_FISHEYE, "camera {\n\tfisheye\n"},
        {GEOMETRY_PANORAMA, "camera {\n\tspherical\n"},
    };
    for (const auto& c : cases) {
        view->settings.geometry.value = c.geometry;
        shell.Post(ID_POV_EXPORT_SNAPSHOT);
        const std::string scene = testsupport::ReadFile(dir.File("POV/povsnap0000.pov"));
        EXPECT_NE(scene.find(c.camera), std::string::npos) << "geometry " << c.geometry << "\n" << scene.substr(0, 800);
        // The texts of the orthographic and spherical cameras set their own sizes: POV-Ray
        // must parse them.
        if ((c.geometry == GEOMETRY_ORTHOGRAPHIC || c.geometry == GEOMETRY_PANORAMA) && povprobe::Available()) {
            bool ok = false;
            const std::string out = povprobe::Run(scene, ok);
            EXPECT_TRUE(ok) << "geometry " << c.geometry << "\n" << out;
        }
    }
}

namespace {

/// Centres (x, y; pixels from the top left) of the groups of touching pixels that are not
/// black in an rgb picture of w x h.
std::vector<std::pair<double, double>> BlobCentres(const std::string& rgb, int w, int h) {
    std::vector<int> mark(size_t(w) * h, 0);
    auto lit = [&](int i) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(rgb.data()) + 3 * size_t(i);
        return p[0] + p[1] + p[2] > 20;
    };
    std::vector<std::pair<double, double>> centres;
    for (int start = 0; start < w * h; ++start) {
        if (mark[size_t(start)] || !lit(start)) continue;
        std::vector<int> todo{start};
        mark[size_t(start)] = 1;
        double sx = 0, sy = 0;
        int n = 0;
        while (!todo.empty()) {
            const int i = todo.back();
            todo.pop_back();
            const int x = i % w, y = i / w;
            sx += x + 0.5, sy += y + 0.5, ++n;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& q : next) {
                if (q[0] < 0 || q[1] < 0 || q[0] >= w || q[1] >= h) continue;
                const int j = q[1] * w + q[0];
                if (!mark[size_t(j)] && lit(j)) mark[size_t(j)] = 1, todo.push_back(j);
            }
        }
        centres.emplace_back(sx / n, sy / n);
    }
    return centres;
}

/// Loads twelve particles large enough to be found in a render.
void LoadTwelveParticles(Shell& shell, const TempDir& dir) {
    DemoSequenceOptions o;
    o.grammar = SnapshotGrammar();
    o.frames = 2;
    o.particles = 12;
    o.radiusScale = 2.5f;
    std::string error;
    ASSERT_TRUE(DemoSequence_cls(o).WriteAll(dir.File("seq"), error)) << error;
    shell.frame->SetSize(800, 600);
    shell.core->LoadFileSequence(wxString::FromUTF8(dir.File("seq") + "/" + o.FileName(0)));
    ASSERT_TRUE(testsupport::WaitFor([] { return GpSnap && GpSnap->count == 12 && GiDrawOrderCount > 0; }, "the sequence to be loaded and drawn"));
}

/// Puts the main view in `geometry`, renders its snapshot at w x h and returns the centres
/// of the particles seen.
std::vector<std::pair<double, double>> RenderParticles(Shell& shell, const TempDir& dir, int geometry, int w, int h) {
    MainGLCanvas_cls* view = shell.frame->GetMainView();
    view->settings.geometry.value = geometry;
    view->Refresh(false);
    view->Update();
    testsupport::DrainEvents();
    PovRayCtrl_cls* pov = PreparePov(shell, dir);
    pov->output->width.value = w;
    pov->output->height.value = h;
    pov->output->format.value = 4;  // PPM
    shell.Post(ID_POV_RENDER_SNAPSHOT);
    EXPECT_TRUE(testsupport::WaitFor([&] { return pov->IsRenderIdle(); }, "the snapshot's render to end", 30000));
    testsupport::DrainEvents();
    EXPECT_EQ(pov->TakeRenderFailure(), "");
    int rw = 0, rh = 0;
    const std::string rgb = PpmPixels(testsupport::ReadFile(dir.File("POV/povsnap0000.ppm")), rw, rh);
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    if (rw != w || rh != h) return {};
    return BlobCentres(rgb, w, h);
}

/// Expects a particle of the render within 2 px of each place (pixels from the top left)
/// that stands clear of the edges and of the other places; returns how many were judged.
int ExpectRenderedAt(const std::vector<std::pair<double, double>>& places,
                     const std::vector<std::pair<double, double>>& blobs, int w, int h) {
    int judged = 0;
    for (size_t i = 0; i < places.size(); ++i) {
        const double x = places[i].first, y = places[i].second;
        bool alone = x > 12 && y > 12 && x < w - 12 && y < h - 12;
        for (size_t j = 0; j < places.size(); ++j)
            if (j != i && std::hypot(places[j].first - x, places[j].second - y) < 14) alone = false;
        if (!alone) continue;
        double best = 1e9;
        for (const auto& b : blobs) best = std::min(best, std::hypot(b.first - x, b.second - y));
        EXPECT_LE(best, 2.0) << "particle " << i << " at " << x << "," << y;
        ++judged;
    }
    return judged;
}

}  // namespace

// A snapshot asked for while a render runs (or a render queue waits for its next frame):
// its files are written again, as each command says, and no second renderer starts; the
// render snapshot command says exactly that. The render under way reads its scene whole.
TEST(PovExport, SnapshotCommandsDuringARenderWriteTheFilesAndStartNoRender) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    PovRayCtrl_cls* pov = PreparePov(shell, dir);
    // A renderer that logs its call, keeps the scene it was given open as POV-Ray does and
    // copies it once it is released.
    const std::string renderer = dir.File("slow-povray");
    testsupport::WriteFile(renderer, "#!/bin/sh\nexec 3< povsnap0000.pov\necho \"$*\" >> " + dir.File("calls.txt") + "\n"
                                     "while [ ! -e " + dir.File("release") + " ]; do sleep 0.02; done\ncat <&3 > " +
                                     dir.File("rendered.pov") + "\nexit 0\n");
    std::filesystem::permissions(renderer, std::filesystem::perms::owner_all);
    pov->pathPovRay.text = wxString::FromUTF8(renderer);
    testsupport::ResetModals();
    testsupport::SetModalAnswer(wxID_OK);
    RunCommand(shell, ID_POV_RENDER_SNAPSHOT);
    ASSERT_TRUE(testsupport::WaitFor([&] { return testsupport::ReadFile(dir.File("calls.txt")) == "povsnap0000.ini -P\n"; },
                                     "the first render to start"));
    const std::string firstScene = testsupport::ReadFile(dir.File("POV/povsnap0000.pov"));
    ASSERT_NE(firstScene.find("camera {"), std::string::npos);
    EXPECT_TRUE(testsupport::ModalMessages().empty());

    struct State {
        const char* what;
        bool queue;  ///< a render queue between two frames instead of a running renderer
    };
    int width = 40;
    for (const State& s : {State{"a render runs", false}, State{"a render queue waits", true}}) {
        for (const int id : {ID_POV_EXPORT_SNAPSHOT, ID_POV_RENDER_SNAPSHOT}) {
            SCOPED_TRACE(testing::Message() << s.what << (id == ID_POV_EXPORT_SNAPSHOT ? ", ExportSnap" : ", RenderSnap"));
            testsupport::ResetModals();
            testsupport::SetModalAnswer(wxID_OK);
            const bool idle = pov->IsRenderIdle();
            if (s.queue) {
                pov->renderIdle.store(true);
                pov->renderAfter = true;
            }
            pov->output->width.value = width;  // the scene the user exports now
            pov->trace->maxTraceLevel.value = width;
            RunCommand(shell, id);
            if (s.queue) {
                pov->renderIdle.store(idle);
                pov->renderAfter = false;
            }
            const std::string ini = testsupport::ReadFile(dir.File("POV/povsnap0000.ini"));
            EXPECT_EQ(IniValue(ini, "width"), std::to_string(width)) << "the snapshot's .ini is written again";
            EXPECT_NE(testsupport::ReadFile(dir.File("POV/povsnap0000.pov")).find("max_trace_level " + std::to_string(width) + "\n"),
                      std::string::npos) << "the snapshot's scene is written again";
            EXPECT_FALSE(std::filesystem::exists(AtomicFile_cls::TempPathFor(dir.File("POV/povsnap0000.pov"))));
            const std::vector<wxString> messages = testsupport::ModalMessages();
            if (id == ID_POV_EXPORT_SNAPSHOT) {
                EXPECT_TRUE(messages.empty()) << (messages.empty() ? wxString() : messages[0]);
            } else {
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_EQ(messages[0], "POV-Ray is rendering. The snapshot's files were written again:\n" +
                                           wxString::FromUTF8(dir.File("POV/povsnap0000")) +
                                           ".pov and .ini\nNo second render was started: press RenderSnap again once the "
                                           "render has finished.");
            }
            ++width;
        }
    }
    testsupport::DrainEvents();
    EXPECT_EQ(testsupport::ReadFile(dir.File("calls.txt")), "povsnap0000.ini -P\n") << "no second renderer";
    testsupport::WriteFile(dir.File("release"), "");
    ASSERT_TRUE(testsupport::WaitFor([&] { return pov->IsRenderIdle(); }, "the render to end"));
    testsupport::DrainEvents();
    EXPECT_EQ(pov->TakeRenderFailure(), "");
    EXPECT_EQ(testsupport::ReadFile(dir.File("rendered.pov")), firstScene) << "the render read the scene it opened, whole";
    EXPECT_EQ(testsupport::ReadFile(dir.File("calls.txt")), "povsnap0000.ini -P\n");
    // Once it is over, the snapshot renders again.
    RunCommand(shell, ID_POV_RENDER_SNAPSHOT);
    ASSERT_TRUE(testsupport::WaitFor([&] { return pov->IsRenderIdle(); }, "the second render to end"));
    EXPECT_EQ(testsupport::ReadFile(dir.File("calls.txt")), "povsnap0000.ini -P\npovsnap0000.ini -P\n");
}

TEST(PovExport, RenderSnapshotStartsNothingWhenItsExportFailed) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    PovRayCtrl_cls* pov = PreparePov(shell, dir);
    pov->pathPovRay.text = wxString::FromUTF8(LoggingRenderer(dir));
    // A scene of an earlier export is there, but this export cannot write its .ini.
    std::filesystem::create_directories(dir.File("POV/povsnap0000.ini"));
    testsupport::WriteFile(dir.File("POV/povsnap0000.pov"), "// an earlier scene\n");
    testsupport::ResetModals();
    testsupport::SetModalAnswer(wxID_OK);
    RunCommand(shell, ID_POV_RENDER_SNAPSHOT);
    testsupport::DrainEvents();  // a render, had one been started, would be under way now
    EXPECT_TRUE(pov->IsRenderIdle());
    EXPECT_FALSE(std::filesystem::exists(dir.File("calls.txt")));
    EXPECT_EQ(pov->TakeRenderFailure(), "");
    ASSERT_EQ(testsupport::ModalMessages().size(), 1u);  // the export's failure, and nothing after it
    EXPECT_NE(testsupport::ModalMessages()[0].find("povsnap0000.ini"), wxString::npos);

    // Written whole, the same command renders.
    std::filesystem::remove(dir.File("POV/povsnap0000.ini"));
    RunCommand(shell, ID_POV_RENDER_SNAPSHOT);
    ASSERT_TRUE(testsupport::WaitFor([&] { return pov->IsRenderIdle(); }, "the render to end"));
    testsupport::DrainEvents();
    // The renderer was started once, in the work folder, on the scene's .ini named there.
    EXPECT_EQ(testsupport::ReadFile(dir.File("calls.txt")), "povsnap0000.ini -P\n");
    ExpectIniRenders(dir, "povsnap0000", 32, 24);
}

TEST(PovExport, TheWorkFolderDotTurnsGreenOnceAnExportMadeTheFolder) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    PovRayCtrl_cls* pov = PreparePov(shell, dir);
    shell.Post(ID_POVRAY_CONFIG);
    PovRayGUI_cls* dialog = shell.core->GetPovDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->workStatus->GetBackgroundColour(), *wxRED) << "the folder does not exist yet";

    shell.Post(ID_POV_EXPORT_SNAPSHOT);
    ASSERT_TRUE(std::filesystem::is_directory(pov->pathPovWork.text.utf8_string()));
    EXPECT_TRUE(testsupport::WaitFor([&] { return dialog->workStatus->GetBackgroundColour() == *wxGREEN; },
                                     "the work folder's dot to turn green"));
}

TEST(PovExport, OrthographicViewAndItsRenderAgreeOnTheParticles) {
    if (!povprobe::Available()) GTEST_SKIP() << "POV-Ray is not installed";
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    LoadTwelveParticles(shell, dir);
    const int w = 320, h = 240;
    const std::vector<std::pair<double, double>> blobs = RenderParticles(shell, dir, GEOMETRY_ORTHOGRAPHIC, w, h);
    MainGLCanvas_cls* view = shell.frame->GetMainView();
    ASSERT_EQ(view->projection.perspective, 0);
    // Where the view's own orthographic projection puts each particle at the render's size.
    const viewpixels::Projected p = viewpixels::ProjectDrawnFrame(*view, w, h);
    std::vector<std::pair<double, double>> places;
    for (size_t i = 0; i < p.x.size(); ++i) places.emplace_back(p.x[i], h - p.y[i]);
    EXPECT_GE(ExpectRenderedAt(places, blobs, w, h), 4) << blobs.size() << " blobs";
}

TEST(PovExport, FisheyeAndPanoramaRendersShowTheParticlesWhereTheViewDoes) {
    if (!povprobe::Available()) GTEST_SKIP() << "POV-Ray is not installed";
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    LoadTwelveParticles(shell, dir);
    const int w = 320, h = 240;
    for (int geometry : {GEOMETRY_FISHEYE, GEOMETRY_PANORAMA}) {
        const std::vector<std::pair<double, double>> blobs = RenderParticles(shell, dir, geometry, w, h);
        MainGLCanvas_cls* view = shell.frame->GetMainView();
        // Where the view's composition (disc or band in the square over the height) shows
        // each particle at the render's size.
        const WideViewProjection_cls wide(view->cameras.GeometryMode(), view->projection.angle, w, h,
                                          view->cameras.SceneCamera());
        ASSERT_EQ(wide.Mode(), geometry == GEOMETRY_FISHEYE ? 1 : 2);
        std::vector<std::pair<double, double>> places;
        for (int i = 0; i < int(GpSnap->count); ++i) {
            const double q[3] = {GpSnap->positions[3 * i], GpSnap->positions[3 * i + 1], GpSnap->positions[3 * i + 2]};
            double win[3];
            if (wide.ProjectPoint(q, win)) places.emplace_back(win[0], h - win[1]);
        }
        EXPECT_GE(ExpectRenderedAt(places, blobs, w, h), 4) << "geometry " << geometry << ", " << blobs.size() << " blobs";
    }
}

TEST(PovExport, RenderUnderAFolderWithNonAsciiLettersProducesItsImage) {
    // POV-Ray cannot open a name with such letters: the render names the scene's files
    // relative to the work folder it runs in.
    if (!povprobe::Available()) GTEST_SKIP() << "POV-Ray is not installed";
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    PovRayCtrl_cls* pov = PreparePov(shell, dir);
    const std::string work = dir.File("Donn\xc3\xa9" "es \xe6\x97\xa5\xe6\x9c\xac/POV");
    pov->pathPovWork.text = wxString::FromUTF8(work);
    pov->output->fileAbsolute.value = true;  // full paths asked for: a render does without them
    shell.Post(ID_ADD_BG);  // a background in its common file
    // A mesh2 file in the work folder, included by its name there.
    std::filesystem::create_directories(work);
    testsupport::WriteFile(work + "/tri.pov",
                           "#declare Tri=mesh2{ vertex_vectors { 3, <0,0,0>, <1,0,0>, <0,1,0> } "
                           "face_indices { 1, <0,1,2> } }\n");
    auto* f = static_cast<FilterObject_cls*>(shell.core->AddFilter(nullptr, FILTER_OBJECT));
    ASSERT_NE(f, nullptr);
    f->Data()->objectType.value = OBJECT_IMPORT;
    f->Data()->importPath.text = wxString::FromUTF8(work + "/tri.pov");
    testsupport::ResetModals();
    testsupport::SetModalAnswer(wxID_OK);
    shell.Post(ID_POV_RENDER_SNAPSHOT);
    ASSERT_TRUE(testsupport::WaitFor([&] { return pov->IsRenderIdle(); }, "the snapshot's render to end", 30000));
    testsupport::DrainEvents();
    const std::string scene = testsupport::ReadFile(work + "/povsnap0000.pov");
    EXPECT_NE(scene.find("#include \"CommonBG00.pov\""), std::string::npos) << scene;
    EXPECT_NE(scene.find("#include \"tri.pov\"\n"), std::string::npos) << scene;
    EXPECT_EQ(pov->TakeRenderFailure(), "");
    EXPECT_EQ(PictureSize(work + "/povsnap0000.png"), wxSize(32, 24)) << scene;
    EXPECT_TRUE(testsupport::ModalMessages().empty());
    EXPECT_TRUE(pov->output->fileAbsolute.value);
}

TEST(PovExport, ATexturePovRayCannotOpenIsToldOnceAndLeftOut) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    PreparePov(shell, dir);
    shell.Post(ID_ADD_BG);
    const std::vector<FilterBG_cls*> bgs = shell.core->GetFilterCtrl(2)->GetEnabledBGs();
    ASSERT_EQ(bgs.size(), 1u);
    bgs[0]->Data()->bgType.value = 1;
    bgs[0]->Data()->mappingType.value = 1;
    bgs[0]->Data()->textureA.text = wxString::FromUTF8("/pictures/\xe6\x98\x9f.png");
    testsupport::ResetModals();
    testsupport::SetModalAnswer(wxID_OK);
    RunCommand(shell, ID_POV_EXPORT_SNAPSHOT);
    ASSERT_EQ(testsupport::ModalMessages().size(), 1u);
    EXPECT_NE(testsupport::ModalMessages()[0].find(wxString::FromUTF8("/pictures/\xe6\x98\x9f.png: POV-Ray cannot open")),
              wxString::npos)
        << testsupport::ModalMessages()[0];
    const std::string all = testsupport::ReadFile(dir.File("POV/povsnap0000.pov")) +
                            testsupport::ReadFile(dir.File("POV/CommonBG00.pov"));
    EXPECT_NE(all.find("union{"), std::string::npos);
    EXPECT_EQ(all.find("image_map"), std::string::npos) << all;
}

TEST(PovExport, FisheyePathViewIsExportedTurnedByItsOffset) {
    // A fisheye view through the camera path looks pitched by the path's FishEyeOffset: the
    // exported camera looks where the view does, not where the path points.
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    PreparePov(shell, dir);
    MainGLCanvas_cls* view = shell.frame->GetMainView();
    ASSERT_NE(view, nullptr);
    view->cameras.LinkToCameraPath(0.0);
    CameraPath_cls* path = view->cameras.Path();
    ASSERT_NE(path, nullptr);
    path->geometry.value = GEOMETRY_FISHEYE;
    path->fishEyeOffset.value = 30;
    view->Refresh(false);
    view->Update();
    shell.Post(ID_POV_EXPORT_SNAPSHOT);
    const std::string scene = testsupport::ReadFile(dir.File("POV/povsnap0000.pov"));
    ASSERT_NE(scene.find("camera {\n\tfisheye\n"), std::string::npos) << scene.substr(0, 600);
    double loc[3] = {0, 0, 0}, at[3] = {0, 0, 0};
    const size_t l = scene.find("\tlocation<"), a = scene.find("\tlook_at<");
    ASSERT_NE(l, std::string::npos);
    ASSERT_NE(a, std::string::npos);
    ASSERT_EQ(std::sscanf(scene.c_str() + l, "\tlocation<%lf,%lf,%lf>", &loc[0], &loc[1], &loc[2]), 3);
    ASSERT_EQ(std::sscanf(scene.c_str() + a, "\tlook_at<%lf,%lf,%lf>", &at[0], &at[1], &at[2]), 3);
    const double d[3] = {at[0] - loc[0], at[1] - loc[1], at[2] - loc[2]};
    const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    ASSERT_GT(n, 0);
    const GLCamera_cls turned = view->cameras.SceneCamera();
    double along = 0, alongPath = 0;
    for (int k = 0; k < 3; ++k) {
        along += d[k] / n * turned.frame.direction[k];
        alongPath += d[k] / n * view->camera.frame.direction[k];
    }
    EXPECT_NEAR(along, 1.0, 1e-4);
    EXPECT_NEAR(alongPath, std::cos(30 * 3.14159265 / 180), 1e-3);
}

// A run that is to render its frames with a renderer that cannot be started is refused
// before it plays or writes anything, with one message that names the renderer and why.
TEST(PovExport, RenderedRunWithARendererThatCannotStartIsRefusedOnce) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    PovRayCtrl_cls* pov = PreparePov(shell, dir);
    ASSERT_NO_FATAL_FAILURE(LoadDrawnSequence(shell, dir, 3));
    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    time->repeat.value = false;
    // The user types the path into the dialog's field.
    const std::string missing = dir.File("no/such/povray");
    shell.Post(ID_POVRAY_CONFIG);
    PovRayGUI_cls* dialog = shell.core->GetPovDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->exePath->SetValue(wxString::FromUTF8(missing));
    testsupport::DrainEvents();
    testsupport::ResetModals();
    testsupport::SetModalAnswer(wxID_OK);
    shell.Post(ID_POV_RENDER_ANIMATION);
    ASSERT_TRUE(testsupport::WaitFor([&] { return !pov->exporting && !pov->renderAfter && pov->IsRenderIdle(); },
                                     "the run and its renders to end", 40000));
    testsupport::DrainEvents();
    const std::vector<wxString> messages = testsupport::ModalMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(wxString::FromUTF8(missing)), wxString::npos) << messages[0];
    EXPECT_NE(messages[0].find("No such file or directory"), wxString::npos) << messages[0];
    EXPECT_FALSE(time->IsPlaying());
    EXPECT_TRUE(shell.frame->IsEnabled());
    EXPECT_FALSE(std::filesystem::exists(dir.File(AnimName(0, "pov"))));
    // Exporting alone needs no renderer: the same run without renders goes on.
    testsupport::ResetModals();
    shell.Post(ID_POV_EXPORT_ANIMATION);
    ASSERT_TRUE(testsupport::WaitFor([&] { return !pov->exporting && !time->IsPlaying(); }, "the export run to end", 40000));
    testsupport::DrainEvents();
    EXPECT_TRUE(testsupport::ModalMessages().empty());
    EXPECT_TRUE(std::filesystem::exists(dir.File(AnimName(0, "pov"))));
}

// An axis view looks from outside the scene's middle with an orthographic camera; its render
// must not start its rays outside a fisheye sky, which hides everything from outside.
TEST(PovExport, AxisViewRenderWithAFisheyeSkyShowsTheObjectWhereTheViewDoes) {
    if (!povprobe::Available()) GTEST_SKIP() << "POV-Ray is not installed";
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.frame->SetSize(800, 600);
    PovRayCtrl_cls* pov = PreparePov(shell, dir);
    const int w = 160, h = 120;
    pov->output->width.value = w;
    pov->output->height.value = h;
    pov->output->format.value = 4;  // PPM
    // A pale blue sky picture.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage sky(64, 64);
    sky.SetRGB(wxRect(0, 0, 64, 64), 190, 210, 255);
    const std::string skyFile = dir.File("sky.png");
    ASSERT_TRUE(sky.SaveFile(wxString::FromUTF8(skyFile), wxBITMAP_TYPE_PNG));
    shell.Post(ID_ADD_BG);
    const std::vector<FilterBG_cls*> bgs = shell.core->GetFilterCtrl(2)->GetEnabledBGs();
    ASSERT_EQ(bgs.size(), 1u);
    bgs[0]->Data()->bgType.value = 1;
    bgs[0]->Data()->mappingType.value = 0;
    bgs[0]->Data()->textureA.text = wxString::FromUTF8(skyFile);
    // A red box about the origin.
    auto* object = static_cast<FilterObject_cls*>(shell.core->AddFilter(nullptr, FILTER_OBJECT));
    ASSERT_NE(object, nullptr);
    FilterObjectData_cls* box = object->Data();
    const float dim[4] = {0.3f, 0, 0, 1}, red[4] = {1, 0, 0, 1}, black[4] = {0, 0, 0, 1};
    std::copy(dim, dim + 4, box->colors[0]->constantColor.values);
    std::copy(red, red + 4, box->colors[1]->constantColor.values);
    std::copy(black, black + 4, box->colors[2]->constantColor.values);
    box->SetScaleKey(0.5, 0.5, 0.5);
    MainGLCanvas_cls* view = shell.frame->GetMainView();
    ASSERT_NE(view, nullptr);
    view->SetCameraChoice(CAMERA_AXIS_LAST);  // "From +Z to -Z"
    view->Refresh(false);
    view->Update();
    testsupport::DrainEvents();
    ASSERT_EQ(view->projection.perspective, 0);
    shell.Post(ID_POV_RENDER_SNAPSHOT);
    ASSERT_TRUE(testsupport::WaitFor([&] { return pov->IsRenderIdle(); }, "the snapshot's render to end", 30000));
    testsupport::DrainEvents();
    EXPECT_EQ(pov->TakeRenderFailure(), "");
    int rw = 0, rh = 0;
    const std::string rgb = PpmPixels(testsupport::ReadFile(dir.File("POV/povsnap0000.ppm")), rw, rh);
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, h);
    auto redAt = [&](double x, double y) {
        const int px = int(std::lround(x)), py = int(std::lround(y));
        if (px < 0 || py < 0 || px >= w || py >= h) return false;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(rgb.data()) + 3 * (size_t(py) * w + px);
        return p[0] > p[1] + 40 && p[0] > p[2] + 40;
    };
    // Where the view's own projection puts the box's centre and its corners, at the
    // render's size (rows from the top).
    const std::string scene = testsupport::ReadFile(dir.File("POV/povsnap0000.pov"));
    double c[3];
    ProjectInView(*view, w, h, 0, 0, 0.25, c);
    EXPECT_TRUE(redAt(c[0], h - c[1])) << "no box at the view's centre of it\n" << scene.substr(0, 900);
    int inside = 0;
    for (double x : {-0.2, 0.2})
        for (double y : {-0.2, 0.2}) {
            ProjectInView(*view, w, h, x, y, 0.25, c);
            inside += redAt(c[0], h - c[1]);
        }
    EXPECT_EQ(inside, 4);
    // And no box well outside it.
    ProjectInView(*view, w, h, 0.6, 0.6, 0, c);
    EXPECT_FALSE(redAt(c[0], h - c[1]));
}

// A renderer that fails every frame and is removed after its third render: the first
// failure is told, saying later ones are not; the stop of the queue is told too, with how
// far it came; the dialog's Exe dot turns red.
TEST(PovExport, ARenderQueueWhoseRendererGoesAwayIsToldToStop) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    PovRayCtrl_cls* pov = PreparePov(shell, dir);
    ASSERT_NO_FATAL_FAILURE(LoadDrawnSequence(shell, dir, 6));
    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    time->repeat.value = false;
    const std::string renderer = dir.File("failing-povray");
    testsupport::WriteFile(renderer, "#!/bin/sh\necho x >> " + dir.File("runs.txt") + "\n[ $(wc -l < " +
                                         dir.File("runs.txt") + ") -ge 3 ] && rm -f \"$0\"\necho 'Parse Error: "
                                         "no' >&2\nexit 1\n");
    std::filesystem::permissions(renderer, std::filesystem::perms::owner_all);
    shell.Post(ID_POVRAY_CONFIG);
    PovRayGUI_cls* dialog = shell.core->GetPovDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->exePath->SetValue(wxString::FromUTF8(renderer));
    testsupport::DrainEvents();
    EXPECT_EQ(dialog->exeStatus->GetBackgroundColour(), *wxGREEN);
    testsupport::ResetModals();
    testsupport::SetModalAnswer(wxID_OK);
    // The user reads the first box while the queue goes on beneath it (its modal loop runs
    // the idle steps) until the queue has stopped.
    BoxReader reader([&] {
        EXPECT_TRUE(RunLoopUntil([&] { return !pov->renderAfter && pov->IsRenderIdle() && !wxTheApp->HasPendingEvents(); }, 60000))
            << "waited 60000 ms for the queue to stop while the first box is open";
    });
    shell.Post(ID_POV_RENDER_ANIMATION);
    ASSERT_TRUE(testsupport::WaitFor([&] { return !pov->exporting && !pov->renderAfter && pov->IsRenderIdle(); },
                                     "the run and its renders to end", 60000));
    ASSERT_TRUE(testsupport::WaitFor([&] { return testsupport::ModalMessages().size() >= 2; }, "the stop's box"));
    testsupport::DrainEvents();
    const std::vector<wxString> messages = testsupport::ModalMessages();
    ASSERT_EQ(messages.size(), 2u);
    // The stop's box comes after the first one was closed, not over it.
    EXPECT_EQ(reader.openBeneath, (std::vector<int>{0, 0})) << "boxes already open when each box opened";
    EXPECT_NE(messages[0].find("status 1"), wxString::npos) << messages[0];
    EXPECT_NE(messages[0].find("Later renders of this animation that fail are not told again."), wxString::npos)
        << messages[0];
    EXPECT_NE(messages[1].find("could not be started"), wxString::npos) << messages[1];
    EXPECT_NE(messages[1].find("The renders of the animation were stopped after 3 of its 6 frames (0 rendered, 3 "
                               "failed); the other 3 were not rendered."),
              wxString::npos)
        << messages[1];
    EXPECT_EQ(dialog->exeStatus->GetBackgroundColour(), *wxRED) << "the renderer is gone";
}

// What the scenes leave out (here a sky texture POV-Ray cannot open) is told once per
// export: a snapshot, then each animation run, however many frames it writes.
TEST(PovExport, WhatTheScenesLeaveOutIsToldOncePerExportRun) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    PovRayCtrl_cls* pov = PreparePov(shell, dir);
    shell.Post(ID_ADD_BG);
    const std::vector<FilterBG_cls*> bgs = shell.core->GetFilterCtrl(2)->GetEnabledBGs();
    ASSERT_EQ(bgs.size(), 1u);
    bgs[0]->Data()->bgType.value = 1;
    bgs[0]->Data()->mappingType.value = 1;
    const wxString texture = wxString::FromUTF8("/pictures/\xe6\x98\x9f.png");
    bgs[0]->Data()->textureA.text = texture;
    testsupport::ResetModals();
    testsupport::SetModalAnswer(wxID_OK);
    // The views say once that they cannot show the sky; the exports' notes are counted.
    const auto notes = [&] {
        std::vector<wxString> found;
        for (const wxString& m : testsupport::ModalMessages())
            if (m.Contains(texture + ": POV-Ray cannot open")) found.push_back(m);
        return found.size();
    };
    RunCommand(shell, ID_POV_EXPORT_SNAPSHOT);
    testsupport::DrainEvents();
    ASSERT_EQ(notes(), 1u);
    for (size_t run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        RunOverThreeFramesWithExtraPaints(shell, dir, pov, ID_POV_EXPORT_ANIMATION);
        testsupport::DrainEvents();
        EXPECT_EQ(notes(), 1 + run) << "told once in each run";
    }
}
