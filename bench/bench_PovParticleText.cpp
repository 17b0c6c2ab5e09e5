// The particle text of a POV-Ray scene for 1 M drawn particles (radius per particle, plain
// macros) on four workers and on one, against formatting the same numbers into one buffer
// with snprintf and with std::to_chars on one thread, and against an fwrite of the same bytes
// to a file. Goal: the four workers at most as slow as the to_chars baseline; the one-worker
// run within 1.5 times of it; the text written straight to a file on four workers at most 3
// times the fwrite baseline, read off as the ratio counter of the interleaved rounds. The
// wide-text run shows what handing the text over as the program's wide string costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/init.h>

#include "scene/PovParticleText.h"
#include "tests/support/PovParticleArrays.h"

namespace {

constexpr int kPovParticles = 1000000;

struct TextFixture : testsupport::PovParticleArrays {
    PovParticleType_cls tables[4];
    PovParticleFrame_cls frame;
    size_t textBytes = 0;
    TextFixture() {
        static wxInitializer init;  // the workers are wxThreads
        positions.resize(3 * size_t(kPovParticles));
        radii.resize(kPovParticles);
        types.resize(kPovParticles);
        order.resize(kPovParticles);
        for (int i = 0; i < kPovParticles; ++i) {
            for (int c = 0; c < 3; ++c) {
                const int64_t mixed = (int64_t{i} * 7919 + int64_t{c} * 104729) % 200000;
                positions[3 * size_t(i) + c] = static_cast<float>(mixed) * 0.01f - 1000.0f;
            }
            radii[i] = 0.5f + static_cast<float>(i % 100) * 0.01f;
            types[i] = static_cast<uint8_t>(i % 4);
            order[i] = {(i * 7) % kPovParticles, 0.0f, 1.0f};  // 7 and 10^6 are coprime: a permutation
        }
        for (int t = 0; t < 4; ++t) tables[t].drawType = 2;
        frame = View();
        std::string text;
        PovWriteParticles(text, tables, frame, true, 1);
        textBytes = text.size();
    }
};

TextFixture& PovFixture() {
    static TextFixture f;
    return f;
}

// Argument: workers (4 as the scene writer uses, or 1).
void BM_PovParticleText1M(benchmark::State& state) {
    TextFixture& f = PovFixture();
    for (auto _ : state) {
        std::string text;
        PovWriteParticles(text, f.tables, f.frame, true, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.textBytes));
}
BENCHMARK(BM_PovParticleText1M)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same into the program's wide text, as the scene writer receives it (four workers).
void BM_PovParticleText1M_WideText(benchmark::State& state) {
    TextFixture& f = PovFixture();
    for (auto _ : state) {
        wxString text;
        PovWriteParticles(text, f.tables, f.frame, true, 4);
        benchmark::DoNotOptimize(text.wx_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.textBytes));
}
BENCHMARK(BM_PovParticleText1M_WideText)->Unit(benchmark::kMillisecond)->UseRealTime();

// A baseline formatting the fixture's drawn particles in order into one preallocated
// buffer on one thread: `line`(p, xyz, radius) writes one and returns the end.
template <class Line>
void FormatIntoBuffer(benchmark::State& state, Line line) {
    TextFixture& f = PovFixture();
    std::vector<char> buf(f.textBytes + 256);
    for (auto _ : state) {
        char* p = buf.data();
        for (const testsupport::PovOrderRecord& r : f.order)
            p = line(p, &f.positions[3 * size_t(r.index)], f.tables[0].radius * f.radii[r.index], f.types[r.index]);
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.textBytes));
}

// Baseline: the same lines with snprintf.
void BM_PovParticleText_SnprintfBaseline(benchmark::State& state) {
    FormatIntoBuffer(state, [](char* p, const float* xyz, float radius, uint8_t type) {
        return p + std::snprintf(p, 256, "SP%d(<%.3f,%.3f,%.3f>,%.3f)\n", int(type), double(xyz[0]), double(xyz[1]),
                                 double(xyz[2]), double(radius));
    });
}
BENCHMARK(BM_PovParticleText_SnprintfBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same numbers with std::to_chars.
void BM_PovParticleText_ToCharsBaseline(benchmark::State& state) {
    FormatIntoBuffer(state, [](char* p, const float* xyz, float radius, uint8_t) {
        const double v[4] = {xyz[0], xyz[1], xyz[2], radius};
        for (double d : v) {
            p = std::to_chars(p, p + 64, d, std::chars_format::fixed, 3).ptr;
            *p++ = ',';
        }
        return p;
    });
}
BENCHMARK(BM_PovParticleText_ToCharsBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// An empty temporary file made for one benchmark and removed after it; `ok` false when
// none could be made.
struct BenchTempFile {
    char path[32] = "/tmp/pt_bench_povfileXXXXXX";
    bool ok = false;
    BenchTempFile() {
        const int fd = mkstemp(path);
        ok = fd >= 0;
        if (ok) close(fd);
    }
    ~BenchTempFile() {
        if (ok) std::remove(path);
    }
};

// Runs `write` on a temporary file opened afresh in every iteration and closed after it;
// the file is removed at the end.
template <class Write>
void WriteToFreshFiles(benchmark::State& state, Write write) {
    const BenchTempFile temp;
    if (!temp.ok) {
        state.SkipWithError("no temporary file");
        return;
    }
    for (auto _ : state) {
        FILE* file = std::fopen(temp.path, "wb");
        if (!file) {
            state.SkipWithError("cannot open the temporary file");
            break;
        }
        write(file);
        std::fclose(file);
    }
}

// The text written straight to a fresh file on four workers, closed each time.
void BM_PovParticleText1M_ToFile(benchmark::State& state) {
    TextFixture& f = PovFixture();
    WriteToFreshFiles(state, [&f](FILE* file) {
        benchmark::DoNotOptimize(PovWriteParticles(file, f.tables, f.frame, true, 4).written);
    });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.textBytes));
}
BENCHMARK(BM_PovParticleText1M_ToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: an fwrite of text of the same size to a fresh file, closed each time (what
// writing the finished scene costs at best).
void BM_PovParticleText_FwriteBaseline(benchmark::State& state) {
    TextFixture& f = PovFixture();
    std::string text;
    PovWriteParticles(text, f.tables, f.frame, true, 1);
    WriteToFreshFiles(state, [&text](FILE* file) {
        benchmark::DoNotOptimize(std::fwrite(text.data(), 1, text.size(), file));
    });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.textBytes));
}
BENCHMARK(BM_PovParticleText_FwriteBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// Seconds to run `write` on `path` opened afresh and to close it; -1 when it cannot be opened.
// The open is not timed: cutting the text of the round before to nothing takes the file
// system from 1 to over 30 ms, as much as the write itself, and would only add noise.
template <class Write>
double TimedFreshWrite(const char* path, Write write) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return -1.0;
    const auto t0 = std::chrono::steady_clock::now();
    write(file);
    std::fclose(file);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The two above in interleaved rounds of one run, so that both see the same load: the best
// of each, and the text on four workers as a multiple of the fwrite of its bytes (goal: at
// most 3). The round's time is the text's best.
void BM_PovParticleText1M_ToFileRatios(benchmark::State& state) {
    TextFixture& f = PovFixture();
    std::string text;
    PovWriteParticles(text, f.tables, f.frame, true, 1);
    const BenchTempFile temp;
    if (!temp.ok) {
        state.SkipWithError("no temporary file");
        return;
    }
    const char* path = temp.path;
    double bestFwrite = 1e9, bestToFile = 1e9, cpuToFile = 1e9;
    for (auto _ : state) {
        const double fw = TimedFreshWrite(path, [&text](FILE* file) {
            benchmark::DoNotOptimize(std::fwrite(text.data(), 1, text.size(), file));
        });
        const double tf = TimedFreshWrite(path, [&f, &cpuToFile](FILE* file) {
            const std::clock_t c0 = std::clock();
            benchmark::DoNotOptimize(PovWriteParticles(file, f.tables, f.frame, true, 4).written);
            cpuToFile = std::min(cpuToFile, static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC);
        });
        if (fw < 0.0 || tf < 0.0) {
            state.SkipWithError("cannot open the temporary file");
            break;
        }
        bestFwrite = std::min(bestFwrite, fw);
        bestToFile = std::min(bestToFile, tf);
        state.SetIterationTime(bestToFile);
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["ms_fwrite"] = bestFwrite * 1e3;
    state.counters["ms_to_file"] = bestToFile * 1e3;
    state.counters["to_file_vs_fwrite"] = bestToFile / bestFwrite;
    // The processor time of the writer and its workers together, the least of the rounds.
    state.counters["cpu_ms_to_file"] = cpuToFile * 1e3;
}
BENCHMARK(BM_PovParticleText1M_ToFileRatios)->Iterations(15)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
