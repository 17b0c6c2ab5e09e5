// One whole paint of view 0 of the running program (its frame, its scene passes, the
// off-screen buffer and its composition) for a scene of 2,000 lit spheres over a plane
// Object, with two lights: without shadows (the baseline), with the first light casting
// shadows ("Shadow Volume"), and with both casting them (each caster's own pass added over
// the picture). Read the shadowed paints as ratios to the baseline of the same run. Each
// iteration ends with glFinish. Needs a display: scripts/bench.sh runs it under xvfb-run
// when there is none.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <GL/gl.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "app/gui/AppCore.h"
#include "app/gui/FrameMain.h"
#include "app/gui/TopHalfPanel.h"
#include "data/DataSequenceSet.h"
#include "data/SnapshotWriter.h"
#include "filters/ColorCurve.h"
#include "filters/FilterObject.h"
#include "scene/LightSRC.h"
#include "scene/LightSRCCtrl.h"
#include "timeline/ParamGroup.h"
#include "view/DrawOptions.h"
#include "view/ParticleAttrib.h"
#include "view/Snap.h"
#include "view/gui/GLResources.h"
#include "view/gui/MainGLCanvas.h"
#include "bench/gl/BenchPaint.h"
#include "view/gui/SequenceRenderer.h"

namespace {

constexpr int kSpheres = 2000;

AppCore_cls* g_core = nullptr;
MainGLCanvas_cls* g_view = nullptr;

using bench::Pump;

/// One paint of the view as its paint handler runs it.
void Paint() { bench::Paint(*g_view); }

/// range(0): the lights casting shadows (0: shadows off, the baseline; 1; 2).
void BM_ShadowScenePaint(benchmark::State& state) {
    const int casting = int(state.range(0));
    LightSRCCtrl_cls* lights = g_core->GetLights();
    for (int i = 0; i < 2; ++i) lights->Light(i).castShadow.value = i < casting;
    g_core->GetDrawOptions()->shadow.value = casting > 0 ? 1 : 0;
    Paint();
    const int before = g_view->DrawCount();
    for (auto _ : state) Paint();
    if (g_view->DrawCount() - before != int(state.iterations())) state.SkipWithError("the view did not paint");
    state.SetItemsProcessed(int64_t(state.iterations()) * kSpheres);
}

BENCHMARK(BM_ShadowScenePaint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The scene: spheres in the cube [-1, 1]^2 x [0.2, 1] over a plane at z = 0 of side 4, two
/// parallel lights from above.
bool BuildScene(const std::string& folder) {
    SnapshotParticles ps;
    ps.Resize(kSpheres);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> xy(-1.0f, 1.0f), z(0.2f, 1.0f);
    for (int p = 0; p < kSpheres; ++p) {
        ps.position[3 * size_t(p)] = xy(rng);
        ps.position[3 * size_t(p) + 1] = xy(rng);
        ps.position[3 * size_t(p) + 2] = z(rng);
        ps.radius[size_t(p)] = 1.0f;
        ps.id[size_t(p)] = p;
    }
    std::string error;
    const std::string file = folder + "/spheres0000.dat";
    if (!WriteSnapshotFile(file, SnapshotGrammar(), 0.0, ps, error)) {
        std::fprintf(stderr, "bench_ShadowPaint: %s\n", error.c_str());
        return false;
    }
    ParticleAttrib_cls* const* attribs = g_core->GetSequenceRenderer()->Attribs(GpDataSequenceSet->current);
    for (int t = 0; t < 4; ++t) {
        attribs[t]->drawType.value = 2;
        attribs[t]->radiusType.value = 1;
        attribs[t]->radiusFactorForConst.value = 0.03f;
    }
    g_core->LoadFileSequence(wxString::FromUTF8(file));
    auto* plane = static_cast<FilterObject_cls*>(g_core->AddFilter(nullptr, FILTER_OBJECT));
    if (!plane) return false;
    plane->Data()->objectType.value = OBJECT_PLANE;
    plane->Data()->SetScaleKey(4, 4, 1);
    LightSRCCtrl_cls* lights = g_core->GetLights();
    lights->lightNumber.value = 2;
    const double pitch[2] = {60, 50}, yaw[2] = {-150, 30};
    for (int i = 0; i < 2; ++i) {
        lights->Light(i).type.value = LIGHT_PARALLEL;
        lights->Light(i).visible.value = true;
        lights->Light(i).rotation->SetKeyFrame({0, pitch[i], yaw[i]}, true, -1);
    }
    g_core->GetViewServices().useFBO = [] { return true; };
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The GL driver allocates and frees large blocks while it draws the shadow volumes:
    // with glibc's moving thresholds some runs map and fault in fresh pages for each of
    // them, and take two to three times as long. Fixed thresholds keep every run alike.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    setenv("GDK_GL", "disable", 0);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "bench_ShadowPaint: cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    std::setlocale(LC_NUMERIC, "C");
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    int result = 0;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        char folder[] = "/tmp/pt_bench_shadowXXXXXX";
        if (!mkdtemp(folder)) {
            std::perror("bench_ShadowPaint: mkdtemp");
            return 1;
        }
        const std::string dir = folder;
        g_core = new AppCore_cls(dir + "/Pelthorn3Configure.txt");
        FrameMain_cls* frame = g_core->GetFrameMain();
        frame->SetSize(900, 700);
        frame->Show();
        g_view = frame->GetTopPanel()->View(0);
        for (int i = 0; i < 400 && !g_view->IsShownOnScreen(); ++i) Pump(5);
        Pump(200);
        if (!BuildScene(dir)) {
            result = 1;
        } else {
            Pump(500);  // the reader loads the frame
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
        frame->Close(true);
        for (int i = 0; i < 400 && g_core->GetFrameMain(); ++i) Pump(5);
        delete g_core;
        g_core = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
