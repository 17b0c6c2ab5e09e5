// Snapshot body reading: the ASCII body parse of a ~1M-particle snapshot against
// std::from_chars over the same text, the ASCII file reader with 1 and 4 workers against
// each other and against from_chars, and the binary body read against fread of the same
// bytes. Compare the ratios within one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include <wx/init.h>

#include "data/ParticleData.h"
#include "data/SnapshotReader.h"
#include "data/ThreadAsciiReader.h"
#include "data/ThreadFileReader.h"
#include "platform/FileNumbers.h"
#include "platform/ProgramPaths.h"

namespace {

constexpr int64_t kReadParticles = 1000000;

void InitWx() {
    static const bool ok = wxInitialize();
    (void)ok;
}

// Default grammar, "%f"-style values as simulation codes write them.
const std::string& AsciiText() {
    static const std::string text = [] {
        std::string t = "0.500000\n" + std::to_string(kReadParticles) + "\n";
        t.reserve(static_cast<size_t>(kReadParticles) * 90);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> u(-100.0, 100.0);
        for (int64_t i = 0; i < kReadParticles; ++i) {
            for (int k = 0; k < 7; ++k) t += platform::FormatF(u(rng)) + ' ';
            t += std::to_string(i) + ' ' + std::to_string(i % 4) + ' ' + platform::FormatF(u(rng)) + '\n';
        }
        return t;
    }();
    return text;
}

// Writes `bytes` to a file named after this process and `suffix`, and returns its path.
// One file per process: benchmark runs of several builds may overlap. The files go when the
// process ends: they are too large to leave behind run after run.
std::string ProcessFile(const char* suffix, const std::string& bytes) {
    static struct Remover {
        std::vector<std::string> paths;
        ~Remover() {
            for (const std::string& q : paths) std::remove(q.c_str());
        }
    } remover;
    const std::string p = "/tmp/pt3_bench_snapshot_" + std::to_string(platform::ProcessId()) + suffix;
    // On failure the reads fail and the benchmark reports the error.
    if (std::FILE* f = std::fopen(p.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    remover.paths.push_back(p);
    return p;
}

// Time, count, then 40-byte records of random bytes with the type at byte 32.
std::string BinaryBytes() {
    const float t = 0.5f;
    const int32_t n = static_cast<int32_t>(kReadParticles);
    std::string b(8 + 40 * static_cast<size_t>(kReadParticles), '\0');
    std::memcpy(&b[0], &t, 4);
    std::memcpy(&b[4], &n, 4);
    std::mt19937 rng(9);
    for (int64_t i = 0; i < kReadParticles; ++i) {
        char* rec = &b[8 + 40 * static_cast<size_t>(i)];
        for (int k = 0; k < 40; ++k) rec[k] = static_cast<char>(static_cast<unsigned char>(rng()));
        const int32_t type = static_cast<int32_t>(i % 4);
        std::memcpy(rec + 32, &type, 4);
    }
    return b;
}

const std::string& FilePath(bool ascii) {
    if (ascii) {
        static const std::string path = ProcessFile("_ascii.txt", AsciiText());
        return path;
    }
    static const std::string path = ProcessFile("_binary.bin", BinaryBytes());
    return path;
}

struct Arrays {
    ParticleData_cls pd;
    Arrays() { pd.Allocate(kReadParticles); }
};

void BM_SnapshotRead_AsciiParse(benchmark::State& state) {
    const std::string& text = AsciiText();
    Arrays a;
    SnapshotGrammar g;
    g.dataType = SNAPSHOT_ASCII;
    SnapshotHeader h;
    ParseHeaderAscii(text.data(), text.size(), g, h);
    for (auto _ : state) {
        const SnapshotReadResult r = ParseBodyAscii(text.data(), text.size(), h, g, *a.pd.arrays);
        if (!r.ok) state.SkipWithError(r.message.c_str());
        benchmark::DoNotOptimize(a.pd.position[3 * (kReadParticles - 1)]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SnapshotRead_AsciiParse)->Unit(benchmark::kMillisecond);

// Baseline: every blank-separated token of the same text through std::from_chars.
void BM_SnapshotRead_AsciiFromCharsBaseline(benchmark::State& state) {
    const std::string& text = AsciiText();
    const char* const end = text.data() + text.size();
    for (auto _ : state) {
        float sum = 0;
        const char* p = text.data();
        while (p < end) {
            while (p < end && (*p == ' ' || *p == '\n')) ++p;
            const char* t = p;
            while (p < end && *p != ' ' && *p != '\n') ++p;
            float v = 0;
            std::from_chars(t, p, v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SnapshotRead_AsciiFromCharsBaseline)->Unit(benchmark::kMillisecond);

// The whole ASCII file through the reader with 1 and 4 workers (file read, line split,
// parse, transforms).
void BM_SnapshotRead_AsciiFile(benchmark::State& state) {
    InitWx();
    const std::string& path = FilePath(true);
    Arrays a;
    SnapshotLoadSettings s;
    s.grammar.dataType = SNAPSHOT_ASCII;
    for (auto _ : state) {
        const SnapshotReadResult r = ThreadFileReader_cls::ReadBody(wxString::FromUTF8(path.c_str()), s, kReadParticles,
                                                                    *a.pd.arrays, static_cast<int>(state.range(0)));
        if (!r.ok) state.SkipWithError(r.message.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(AsciiText().size()));
}
BENCHMARK(BM_SnapshotRead_AsciiFile)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The binary file through the reader with `s`, one worker.
void ReadBinaryFile(benchmark::State& state, const SnapshotLoadSettings& s) {
    InitWx();
    const std::string& path = FilePath(false);
    Arrays a;
    for (auto _ : state) {
        const SnapshotReadResult r =
            ThreadFileReader_cls::ReadBody(wxString::FromUTF8(path.c_str()), s, kReadParticles, *a.pd.arrays, 1);
        if (!r.ok) state.SkipWithError(r.message.c_str());
        benchmark::DoNotOptimize(a.pd.value1[kReadParticles - 1]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (8 + 40 * kReadParticles));
}

void BM_SnapshotRead_BinaryFile(benchmark::State& state) { ReadBinaryFile(state, SnapshotLoadSettings()); }
BENCHMARK(BM_SnapshotRead_BinaryFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// A generic layout (not the standard fast path): same bytes, table-driven copy.
void BM_SnapshotRead_BinaryFileGeneric(benchmark::State& state) {
    SnapshotLoadSettings s;
    s.grammar.bodyCodes = {0, 1, 5, 2, 7, 8};
    ReadBinaryFile(state, s);
}
BENCHMARK(BM_SnapshotRead_BinaryFileGeneric)->Unit(benchmark::kMillisecond)->UseRealTime();

// fread of the file at `path` into `buf` in 1 MiB pieces, up to its size; false when the
// file cannot be opened.
bool FreadInto(const std::string& path, std::vector<unsigned char>& buf) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    size_t got = 0;
    while (got < buf.size()) {
        const size_t n = std::fread(buf.data() + got, 1, std::min<size_t>(1 << 20, buf.size() - got), f);
        if (n == 0) break;
        got += n;
    }
    std::fclose(f);
    benchmark::DoNotOptimize(buf.data());
    return true;
}

// Baseline: fread of the same bytes into one buffer, in 1 MiB pieces.
void BM_SnapshotRead_BinaryFreadBaseline(benchmark::State& state) {
    const std::string& path = FilePath(false);
    std::vector<unsigned char> buf(static_cast<size_t>(8 + 40 * kReadParticles));
    for (auto _ : state) {
        if (!FreadInto(path, buf)) {
            state.SkipWithError("cannot open the snapshot file");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buf.size()));
}
BENCHMARK(BM_SnapshotRead_BinaryFreadBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// The binary ratio of one run: fread time / reader time, each the best of interleaved
// rounds so that load from other processes hits both alike (goal >= 0.5).
double ReadBinary(const ParticleArrays_cls& arrays, SnapshotReadResult& r) {
    SnapshotLoadSettings s;
    const auto t0 = std::chrono::steady_clock::now();
    r = ThreadFileReader_cls::ReadBody(wxString::FromUTF8(FilePath(false).c_str()), s, kReadParticles, arrays, 1);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double FreadBinary(std::vector<unsigned char>& buf) {
    const auto t0 = std::chrono::steady_clock::now();
    FreadInto(FilePath(false), buf);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_SnapshotRead_BinaryRatio(benchmark::State& state) {
    InitWx();
    FilePath(false);
    Arrays a;
    std::vector<unsigned char> buf(static_cast<size_t>(8 + 40 * kReadParticles));
    double bestRead = 1e9, bestFread = 1e9;
    for (auto _ : state) {
        SnapshotReadResult r;
        bestFread = std::min(bestFread, FreadBinary(buf));
        bestRead = std::min(bestRead, ReadBinary(*a.pd.arrays, r));
        if (!r.ok) state.SkipWithError(r.message.c_str());
        state.SetIterationTime(bestRead);
    }
    state.counters["ms_fread"] = bestFread * 1e3;
    state.counters["ms_reader"] = bestRead * 1e3;
    state.counters["binary_vs_fread"] = bestFread / bestRead;
}
BENCHMARK(BM_SnapshotRead_BinaryRatio)->Iterations(15)->Unit(benchmark::kMillisecond)->UseManualTime();

// ~60 MB of 1M lines "id type x y z vx vy vz" (grammar: Time, Number / ID, Type, x y z,
// Vx Vy Vz), written once per process.
const SnapshotGrammar& Grammar8() {
    static const SnapshotGrammar g = [] {
        SnapshotGrammar r;
        r.dataType = SNAPSHOT_ASCII;
        r.headerCodes = {0, 1};
        r.bodyCodes = {6, 7, 0, 1};
        return r;
    }();
    return g;
}

const std::string& Text8() {
    static const std::string text = [] {
        std::string t = "0.5\n" + std::to_string(kReadParticles) + "\n";
        t.reserve(static_cast<size_t>(kReadParticles) * 62);
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> u(-100.0, 100.0);
        char buf[32];
        for (int64_t i = 0; i < kReadParticles; ++i) {
            t += std::to_string(1000000 + i);
            t += ' ';
            t += static_cast<char>('0' + i % 4);
            for (int k = 0; k < 6; ++k) {
                t += ' ';
                t.append(buf, std::to_chars(buf, buf + sizeof buf, u(rng), std::chars_format::fixed, 4).ptr);
            }
            t += '\n';
        }
        return t;
    }();
    return text;
}

const std::string& Path8() {
    static const std::string path = ProcessFile("_ascii8.txt", Text8());
    return path;
}

// The loader's own path for the 8-column file: open, body by workers, cleared arrays.
double ReadFile8(const ParticleArrays_cls& arrays, int workers, SnapshotReadResult& r) {
    SnapshotLoadSettings s;
    s.grammar = Grammar8();
    const auto t0 = std::chrono::steady_clock::now();
    r = ThreadFileReader_cls::ReadBody(wxString::FromUTF8(Path8().c_str()), s, kReadParticles, arrays, workers);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The plain baseline: the same 8M numbers of the same text through std::from_chars on one
// thread (integers as integers, the rest as floats), stored into the same arrays.
double FromChars8(const ParticleArrays_cls& a) {
    const std::string& text = Text8();
    const auto t0 = std::chrono::steady_clock::now();
    const char* p = text.data() + text.find('\n', text.find('\n') + 1) + 1;
    const char* const end = text.data() + text.size();
    for (int64_t i = 0; i < kReadParticles && p < end; ++i) {
        int32_t id = 0, type = 0;
        p = std::from_chars(p, end, id).ptr + 1;
        p = std::from_chars(p, end, type).ptr + 1;
        a.id[i] = id;
        a.type[i] = static_cast<uint8_t>(type);
        for (int k = 0; k < 3; ++k) p = std::from_chars(p, end, a.position[3 * i + k]).ptr + 1;
        for (int k = 0; k < 3; ++k) p = std::from_chars(p, end, a.velocity[3 * i + k]).ptr + 1;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_SnapshotRead_Ascii8FromCharsBaseline(benchmark::State& state) {
    Arrays a;
    for (auto _ : state) {
        state.SetIterationTime(FromChars8(*a.pd.arrays));
        benchmark::DoNotOptimize(a.pd.position[3 * (kReadParticles - 1)]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Text8().size()));
}
BENCHMARK(BM_SnapshotRead_Ascii8FromCharsBaseline)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_SnapshotRead_Ascii8File(benchmark::State& state) {
    InitWx();
    Path8();
    Arrays a;
    for (auto _ : state) {
        SnapshotReadResult r;
        state.SetIterationTime(ReadFile8(*a.pd.arrays, static_cast<int>(state.range(0)), r));
        if (!r.ok) state.SkipWithError(r.message.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Text8().size()));
}
BENCHMARK(BM_SnapshotRead_Ascii8File)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseManualTime();

// The best wall and processor times of the reads on 1 and on 4 workers over interleaved
// rounds, so that load from other processes hits both (and the baseline of the round) alike.
struct WorkerRounds {
    double best1 = 1e9, best4 = 1e9, cpu1 = 1e9, cpu4 = 1e9;
    /// One round: `read`(workers, result) -> seconds, on 1 worker, then on 4.
    template <class Read>
    void Round(benchmark::State& state, Read read) {
        for (int workers : {1, 4}) {
            SnapshotReadResult r;
            const std::clock_t c0 = std::clock();
            const double seconds = read(workers, r);
            const double cpu = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
            if (!r.ok) state.SkipWithError(r.message.c_str());
            double& best = workers == 1 ? best1 : best4;
            double& bestCpu = workers == 1 ? cpu1 : cpu4;
            best = std::min(best, seconds);
            bestCpu = std::min(bestCpu, cpu);
        }
    }
};

// The two ratios of one run, each from the best of interleaved rounds so that load from
// other processes hits all three alike: "workers4_vs_1" (time of 1 worker / time of 4,
// goal >= 3.2, needs 4 idle cores) and "worker1_vs_from_chars" (from_chars time / 1
// worker time, goal >= 0.9). "cpu_4_vs_1" is the processor time of all threads of the
// 4-worker read over that of the 1-worker read: the work the split adds, which a busy
// machine does not hide.
void BM_SnapshotRead_Ascii8Ratios(benchmark::State& state) {
    InitWx();
    Path8();
    Arrays a;
    double bestFc = 1e9;
    WorkerRounds w;
    for (auto _ : state) {
        bestFc = std::min(bestFc, FromChars8(*a.pd.arrays));
        w.Round(state, [&a](int workers, SnapshotReadResult& r) { return ReadFile8(*a.pd.arrays, workers, r); });
        state.SetIterationTime(w.best1);
    }
    state.counters["ms_from_chars"] = bestFc * 1e3;
    state.counters["ms_1_worker"] = w.best1 * 1e3;
    state.counters["ms_4_workers"] = w.best4 * 1e3;
    state.counters["workers4_vs_1"] = w.best1 / w.best4;
    state.counters["worker1_vs_from_chars"] = bestFc / w.best1;
    state.counters["cpu_4_vs_1"] = w.cpu4 / w.cpu1;
}
BENCHMARK(BM_SnapshotRead_Ascii8Ratios)->Iterations(7)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

namespace {

// ~80 MB of 1M lines shaped like a molecular-dynamics dump: "id type x y z vx vy vz", with
// coordinates of up to a few hundred and velocities in the default "%f" form, written once
// per process. Read with the 8-column grammar.
const std::string& DumpPath() {
    static const std::string path = [] {
        std::string t = "0.500000\n" + std::to_string(kReadParticles) + "\n";
        t.reserve(static_cast<size_t>(kReadParticles) * 84);
        std::mt19937 rng(13);
        std::uniform_real_distribution<double> at(-350.0, 350.0);
        std::uniform_real_distribution<double> speed(-8.0, 8.0);
        for (int64_t i = 0; i < kReadParticles; ++i) {
            t += std::to_string(i + 1) + ' ' + std::to_string(1 + i % 3);
            for (int k = 0; k < 3; ++k) t += ' ' + platform::FormatF(at(rng));
            for (int k = 0; k < 3; ++k) t += ' ' + platform::FormatF(speed(rng));
            t += '\n';
        }
        return ProcessFile("_dump.txt", t);
    }();
    return path;
}

// `segments`: the memory the reads keep for the next, as the sequence set's load context
// lends it to each reader of a frame.
double ReadDump(const ParticleArrays_cls& arrays, int workers, SnapshotReadResult& r,
                AsciiSegmentStore_cls* segments) {
    SnapshotLoadSettings s;
    s.grammar = Grammar8();
    const auto t0 = std::chrono::steady_clock::now();
    r = ThreadFileReader_cls::ReadBody(wxString::FromUTF8(DumpPath().c_str()), s, kReadParticles, arrays, workers,
                                       nullptr, segments);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The baseline: fread of the same file's bytes (from the page cache) into one buffer.
double FreadDump(std::vector<char>& buf) {
    const auto t0 = std::chrono::steady_clock::now();
    size_t got = 0;
    if (std::FILE* f = std::fopen(DumpPath().c_str(), "rb")) {
        for (;;) {
            if (got == buf.size()) buf.resize(buf.size() + (16u << 20));
            const size_t n = std::fread(buf.data() + got, 1, std::min<size_t>(1 << 20, buf.size() - got), f);
            if (n == 0) break;
            got += n;
        }
        std::fclose(f);
    }
    benchmark::DoNotOptimize(buf.data());
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    buf.resize(got);
    return s;
}

// The dump's ratios of one run, each from the best of interleaved rounds: "workers4_vs_fread"
// (fread time / time of the loader's read on 4 workers, goal >= 0.4) and "workers4_vs_1"
// (goal >= 3.2, needs 4 idle cores).
void BM_SnapshotRead_DumpRatios(benchmark::State& state) {
    InitWx();
    Arrays a;
    AsciiSegmentStore_cls segments;  // one for the run, as one is for the program's loads
    std::vector<char> buf;
    FreadDump(buf);  // writes the file and sizes the buffer outside the rounds
    double bestFread = 1e9;
    WorkerRounds w;
    for (auto _ : state) {
        bestFread = std::min(bestFread, FreadDump(buf));
        w.Round(state, [&a, &segments](int workers, SnapshotReadResult& r) {
            return ReadDump(*a.pd.arrays, workers, r, &segments);
        });
        state.SetIterationTime(w.best4);
    }
    state.counters["MB"] = static_cast<double>(buf.size()) / 1e6;
    state.counters["ms_fread"] = bestFread * 1e3;
    state.counters["ms_1_worker"] = w.best1 * 1e3;
    // The processor time of the one worker: what a busy machine leaves of the parse's speed.
    state.counters["cpu_ms_1_worker"] = w.cpu1 * 1e3;
    state.counters["ms_4_workers"] = w.best4 * 1e3;
    state.counters["workers4_vs_fread"] = bestFread / w.best4;
    state.counters["workers4_vs_1"] = w.best1 / w.best4;
    // The processor time of all threads of the 4-worker read over that of the 1-worker read:
    // the work the split adds. Near 1 with "workers4_vs_1" well below 4, the cores were busy
    // with other work.
    state.counters["cpu_4_vs_1"] = w.cpu4 / w.cpu1;
}
BENCHMARK(BM_SnapshotRead_DumpRatios)->Iterations(7)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
