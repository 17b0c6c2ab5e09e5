// Drawing 1 M particles as points through the renderer (draw order, indices, one colour)
// against a bare glDrawArrays of the same positions in the same context. Needs a display:
// scripts/bench.sh runs it under xvfb-run when there is none. Each iteration ends with
// glFinish, so the measure is the frame's whole cost.
#include <benchmark/benchmark.h>

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

#include "view/DrawOptions.h"
#include "view/ParticleAttrib.h"
#include "view/ParticleRenderer.h"
#include "view/gui/ParticleRendererGL.h"
#include "view/Snap.h"
#include "bench/gl/BenchScene.h"

namespace {

constexpr int kCount = 1000000, kSize = 256;

struct Scene : BenchScene {
    Scene() : BenchScene(kCount) {}
};
Scene& TheScene() {
    static Scene s;
    return s;
}

void Prepare() {
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPointSize(1);
}

void BM_PointsBaselineDrawArrays(benchmark::State& state) {
    Scene& s = TheScene();
    Prepare();
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, s.frame->positions);
    glColor4f(1, 0.8f, 0.2f, 1);
    for (auto _ : state) {
        glDrawArrays(GL_POINTS, 0, kCount);
        glFinish();
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}
BENCHMARK(BM_PointsBaselineDrawArrays)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PointsRenderer(benchmark::State& state) {
    static wxInitializer init;
    Scene& s = TheScene();
    ParticleRendererGL_cls renderer;
    Prepare();
    for (auto _ : state) {
        renderer.DrawFrame(*s.frame, s.raw);
        glFinish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}
BENCHMARK(BM_PointsRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The bare draw of one round: its own state each time, as the renderer leaves the depth test
// on. With `depth` the same draw is depth tested, as the renderer's points are: the share of
// the ratio that the picture itself needs.
double BareDraw(const Scene& s, bool depth) {
    Prepare();
    if (depth) {
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, s.frame->positions);
    glColor4f(1, 0.8f, 0.2f, 1);
    glFinish();
    const auto t0 = std::chrono::steady_clock::now();
    glDrawArrays(GL_POINTS, 0, kCount);
    glFinish();
    const double t = Seconds(t0);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_DEPTH_TEST);
    return t;
}

// The renderer against the bare draw in interleaved rounds, best of each: the load of a shared
// machine falls on both alike, and the ratio is read off one run.
void BM_PointsRatios(benchmark::State& state) {
    static wxInitializer init;
    Scene& s = TheScene();
    ParticleRendererGL_cls renderer;
    double bestBare = 1e9, bestDepth = 1e9, bestRenderer = 1e9;
    for (auto _ : state) {
        bestBare = std::min(bestBare, BareDraw(s, false));
        Prepare();
        glFinish();
        const auto t0 = std::chrono::steady_clock::now();
        renderer.DrawFrame(*s.frame, s.raw);
        glFinish();
        bestRenderer = std::min(bestRenderer, Seconds(t0));
        glDisable(GL_DEPTH_TEST);
        bestDepth = std::min(bestDepth, BareDraw(s, true));
        state.SetIterationTime(bestRenderer);
    }
    state.counters["ms_drawarrays"] = bestBare * 1e3;
    state.counters["ms_drawarrays_depth"] = bestDepth * 1e3;
    state.counters["ms_renderer"] = bestRenderer * 1e3;
    state.counters["renderer_vs_drawarrays"] = bestRenderer / bestBare;
    state.counters["renderer_vs_depth_tested"] = bestRenderer / bestDepth;
}
BENCHMARK(BM_PointsRatios)->Iterations(15)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    int c = 1;
    char name[] = "pelthorn3";
    char* v[] = {name, nullptr};
    glutInit(&c, v);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(kSize, kSize);
    glutCreateWindow("bench");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
