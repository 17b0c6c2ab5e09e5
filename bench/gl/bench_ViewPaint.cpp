// One view's paint of 1 M particles, as points and as billboards, through the drawing road
// (busy guards, camera and projection set-up, the scene drawer, then either the direct pass
// or the off-screen buffer and its composition, and the buffer swap) against the particle
// renderer's own draw of the same frame in the same context, at the same pixel count (a
// 512 x 512 view with 512 x 512 off-screen buffers). Each iteration ends with glFinish.
// Needs a display: scripts/bench.sh runs it under xvfb-run when there is none.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <random>

#include "view/DrawOptions.h"
#include "view/ParticleAttrib.h"
#include "view/ParticleRenderer.h"
#include "view/gui/ParticleRendererGL.h"
#include "view/Snap.h"
#include "bench/gl/BenchScene.h"
#include "view/gui/GLResources.h"
#include "view/gui/MainGLCanvas.h"
#include "bench/gl/BenchPaint.h"
#include "view/gui/ParticleAttribGL.h"
#include "view/gui/GLCameraGL.h"

namespace {

constexpr int kCount = 1000000, kSize = 512;

struct Scene : BenchScene {
    Scene() : BenchScene(kCount) {}
    ParticleRendererGL_cls renderer;
};

Scene* g_scene = nullptr;
MainGLCanvas_cls* g_view = nullptr;

using bench::Pump;

/// One paint of the view as its paint handler runs it.
void Paint() { bench::Paint(*g_view); }

/// The renderer alone: the view's camera and projection loaded by hand, a clear, the draw.
void BM_RendererOwnDraw(benchmark::State& state) {
    g_scene->SetDrawType(unsigned(state.range(0)));
    g_view->SetCurrent(*g_view->SharedContext());
    GLProjection_cls p = g_view->projection;
    p.SetViewportSize(kSize, kSize);
    p.SetFitSize(kSize, kSize);
    for (auto _ : state) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ApplyProjectionViewport(p);
        ApplyProjection(p, g_view->camera, 0);
        LoadCameraModelview(g_view->camera, GL_MODELVIEW);
        g_scene->renderer.DrawFrame(*g_scene->frame, g_scene->raw);
        glFinish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}

/// The whole paint of the view: range(1) 0 draws directly, 1 through the off-screen buffer.
void BM_ViewPaint(benchmark::State& state) {
    g_scene->SetDrawType(unsigned(state.range(0)));
    const bool offScreen = state.range(1) != 0;
    g_view->Services().useFBO = [offScreen] { return offScreen; };
    Paint();
    const int before = g_view->DrawCount();
    for (auto _ : state) Paint();
    if (g_view->DrawCount() - before != int(state.iterations())) state.SkipWithError("the view did not paint");
    state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}

// Points, then billboards: the renderer's own draw, the direct paint, the off-screen paint.
BENCHMARK(BM_RendererOwnDraw)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewPaint)->Args({0, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewPaint)->Args({0, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RendererOwnDraw)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewPaint)->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewPaint)->Args({1, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "bench_ViewPaint: cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    std::setlocale(LC_NUMERIC, "C");
    wxTheApp->CallOnInit();
    int result = 0;
    {
        CreateGLResources();
        GoRenderConfig.bufferSizeIndex.value = 1;  // 512: the view's own pixel count
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxDefaultSize);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        ViewServices_cls services;
        g_view = new MainGLCanvas_cls(frame, frame, services, 0, 0);
        g_view->SetMinSize(wxSize(kSize, kSize));
        sizer->Add(g_view, 0);
        frame->SetSizerAndFit(sizer);
        frame->Show();
        for (int i = 0; i < 400 && !g_view->IsShownOnScreen(); ++i) Pump(5);
        Pump(100);
        auto scene = std::make_unique<Scene>();
        g_scene = scene.get();
        services.sceneDrawer = [](MainGLCanvas_cls&, const SceneDrawArgs& a) {
            g_scene->renderer.DrawFrame(*g_scene->frame, g_scene->raw, a.subView > 0);
        };
        Paint();  // the first paint sets the view's GL state up and draws nothing
        g_view->SetCurrent(*g_view->SharedContext());
        for (auto& a : scene->attribs) UploadBillboard(*a);
        if (g_view->GetClientSize() != wxSize(kSize, kSize))
            std::fprintf(stderr, "bench_ViewPaint: the view is %dx%d\n", g_view->GetClientSize().x,
                         g_view->GetClientSize().y);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        services.sceneDrawer = nullptr;
        g_view->SetCurrent(*g_view->SharedContext());
        scene.reset();  // its textures and buffers go while the context is current
        g_scene = nullptr;
        frame->Destroy();
        Pump(20);
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
