// The renderer's logic: draw order, stride compensation and the billboard vertex pipeline.
// Nothing here calls GL; the drawing lives in gui/ParticleRendererGL.cpp.
#include "view/ParticleRenderer.h"

#include <wx/thread.h>

#include "view/ParticleAttrib.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// The corners lie in z = 0, so after TransformBillboardTemplate only the camera's right and up
// columns of the matrix contribute.
const float kBillboardTemplate[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};

namespace {
// The draw order's array belongs to this module: every renderer builds into it, and it is
// kept between builds so that frames of the same size allocate nothing.
size_t sOrderCapacity = 0;
// Live renderers; the last one destroyed frees the shared draw order.
int sRenderers = 0;

// Reuses GpDrawOrder while it holds at least `records`, otherwise frees it and allocates exactly
// `records` (earlier contents are not kept). Example: capacity 1001, request 1001 reuses it, while
// 1002 reallocates. When the allocation fails, it returns null with capacity 0.
ParticleRecord_cls* OrderArray(size_t records) {
    if (GpDrawOrder && sOrderCapacity >= records) return GpDrawOrder;
    std::free(GpDrawOrder);
    GpDrawOrder = static_cast<ParticleRecord_cls*>(std::malloc(records * sizeof(ParticleRecord_cls)));
    sOrderCapacity = GpDrawOrder ? records : 0;
    return GpDrawOrder;
}
}  // namespace

// Strides below 1 count as 1, giving factors (1, 1). Example: stride 10 gives u = 0.06, size
// sqrt(0.26 * 9 + 1) ≈ 1.83 and alpha 0.74 * 9 + 1 = 7.66.
StrideFactors BillboardStrideFactors(int stride) {
    const float s = float(std::max(stride, 1)), u = 0.006f * s;
    return {std::sqrt((u + 0.2f) * (s - 1) + 1), (0.8f - u) * (s - 1) + 1};
}

StrideFactors PointStrideFactors(int stride) { return {1.0f, BillboardStrideFactors(stride).alpha}; }

// From s = 100 on, u + 0.2 reaches 0.8 and the clamps take over. Example: stride 200 gives size
// sqrt(199 * 0.8 + 1) ≈ 12.66 and alpha 199 * 0.2 + 1 = 40.8.
StrideFactors ClampedStrideFactors(int stride) {
    const float s = float(std::max(stride, 1)), u = 0.006f * s;
    return {std::sqrt((s - 1) * std::min(u + 0.2f, 0.8f) + 1), (s - 1) * std::max(0.8f - u, 0.2f) + 1};
}

// Only the rotational 3 x 3 is used and the translation is ignored. The results are offsets that
// ComputeBillboardChunk scales by radius and adds to each position.
void TransformBillboardTemplate(const float m[16], float out[12]) {
    for (int k = 0; k < 4; ++k) {
        const float x = kBillboardTemplate[3 * k], y = kBillboardTemplate[3 * k + 1], z = kBillboardTemplate[3 * k + 2];
        out[3 * k] = x * m[0] + y * m[4] + z * m[8];
        out[3 * k + 1] = x * m[1] + y * m[5] + z * m[9];
        out[3 * k + 2] = x * m[2] + y * m[6] + z * m[10];
    }
}

// `radii` is read by particle index, both for non-constant radius and for alphaType 1. With
// alphaType 1 the alpha uses the data radius even when `constRadius` is set. A zero radius gives
// alphaMax. Example: src alpha 0.5, size 2, radius 0.5, alphaFactor 4 gives rr = 1 and a = 2,
// clamped to an alphaMax of 1.
void ComputeBillboardChunk(const BillboardChunkJob& job) {
    const float fixedAlpha = job.alphaFactor * job.alphaFactro;
    for (int64_t k = 0; k < job.n; ++k) {
        const int i = job.order[job.first + k].index;
        const float* p = job.positions + 3 * int64_t(i);
        const float r = job.constRadius ? job.size : job.size * job.radii[i];
        float* c = job.outCorners + 12 * k;
        for (int v = 0; v < 4; ++v) {
            c[3 * v] = job.corners[3 * v] * r + p[0];
            c[3 * v + 1] = job.corners[3 * v + 1] * r + p[1];
            c[3 * v + 2] = job.corners[3 * v + 2] * r + p[2];
        }
        const float* src = job.frameColours + 4 * int64_t(i);
        float* o = job.outColours + 4 * k;
        o[0] = src[0], o[1] = src[1], o[2] = src[2];
        if (job.alphaType == 1) {
            const float rr = job.size * job.radii[i];
            const float a = rr != 0.0f ? src[3] / (rr * rr) * job.alphaFactor : job.alphaMax;
            o[3] = std::min(a, job.alphaMax);
        } else {
            o[3] = src[3] * fixedAlpha;
        }
    }
}

// Joinable, so it can live on the caller's stack and be joined with Wait before the stack frame
// ends.
class ThreadCaleVertex_cls : public wxThread {
public:
    ThreadCaleVertex_cls(const BillboardChunkJob& job, std::atomic<bool>* done)
        : wxThread(wxTHREAD_JOINABLE), job_(job), done_(done) {}
    /// The chunk on the calling thread (when no thread could be started).
    void RunHere() {
        ComputeBillboardChunk(job_);
        done_->store(true, std::memory_order_release);
    }

protected:
    ExitCode Entry() override {
        RunHere();
        return nullptr;
    }

private:
    BillboardChunkJob job_;
    std::atomic<bool>* done_;
};

ParticleRenderer_cls::ParticleRenderer_cls() { ++sRenderers; }

// Only the last renderer frees the array, because all renderers build into it.
ParticleRenderer_cls::~ParticleRenderer_cls() {
    if (--sRenderers == 0) {
        std::free(GpDrawOrder);
        GpDrawOrder = nullptr;
        GiDrawOrderCount = 0;
        sOrderCapacity = 0;
    }
}

// Swapping with empty vectors releases their capacity, which clear() would keep. The shared array
// is dropped for every renderer, and with capacity 0 the next OrderArray call allocates anew.
void ParticleRenderer_cls::ReleaseWorkingSpace() {
    std::free(GpDrawOrder);
    GpDrawOrder = nullptr;
    GiDrawOrderCount = 0;
    sOrderCapacity = 0;
    orderCapacity_ = 0;
    sorter_.ReleaseBuffer();
    for (std::vector<float>* v : {&cornersA_, &cornersB_, &coloursA_, &coloursB_}) std::vector<float>().swap(*v);
    shadow.ReleaseFlags();
}

void ParticleRenderer_cls::SetEye(const float eye[3], const float direction[3]) {
    std::copy(eye, eye + 3, eye_);
    std::copy(direction, direction + 3, direction_);
}

void ParticleRenderer_cls::SetShadowLight(int lightCount, const double direction[3], double angle1, double angle2) {
    lightCount_ = lightCount;
    std::copy(direction, direction + 3, lightDir_);
    angle1_ = angle1, angle2_ = angle2;
}

void ParticleRenderer_cls::BuildDrawOrder(int n, int s, const float* positions, unsigned sortType, bool quality,
                                          double drawTime, const int32_t* ids) {
    // Cleared first, so every early return leaves an empty draw order.
    GiDrawOrderCount = 0;
    if (s < 1) s = 1;
    if (n <= 0 || !positions) return;
    const int64_t records = SortKeyRecordCount(n, s);
    // Allocates one record beyond the count.
    ParticleRecord_cls* order = OrderArray(size_t(records) + 1);
    if (!order) return;  // no memory: nothing drawn this frame, the program goes on
    orderCapacity_ = sOrderCapacity;
    int count = 0;
    if (sortType == 1 || sortType == 2) {
        float eye[3] = {eye_[0], eye_[1], eye_[2]}, dir[3] = {direction_[0], direction_[1], direction_[2]};
        MapSortViewToFrame(eye, dir);
        const int keyMode = sortType == 2 ? 2 : (quality ? 0 : 1);
        count = ComputeSortKeys(order, n, s, positions, eye, dir, keyMode);
        // Solid objects are drawn whatever the filters say; transparent ones are filtered first.
        if (sortType == 1 && filter_) count = filter_->ApplyToParticles(order, positions, count, drawTime, ids);
        sorter_.Sort(order, count, kSortThreads, SortBlockSize(sortPreference), &GbSpecialDebug);
    } else {
        // Example: n = 10, s = 3 gives records for indices 0, 3, 6, 9, each with key 0 and weight
        // 1.
        for (int64_t i = 0, k = 0; i < n; i += s, ++k) order[k] = ParticleRecord_cls{int(i), 0.0f, 1.0f};
        count = int(records);
        if (filter_) count = filter_->ApplyToParticles(order, positions, count, drawTime, ids);
    }
    GiDrawOrderCount = std::max(count, 0);
}

void ParticleRenderer_cls::RunBillboardPipeline(
    const BillboardChunkJob& base, int64_t count,
    const std::function<void(const float*, const float*, int64_t)>& draw, const std::function<bool()>& abort) {
    // A zero size would produce degenerate quads, so nothing is prepared or drawn. The buffers
    // only grow and are kept between calls.
    if (count <= 0 || base.size == 0.0f) return;
    const size_t chunk = size_t(std::min<int64_t>(count, kBillboardThreadChunk));
    if (cornersA_.size() < 12 * chunk) {
        cornersA_.resize(12 * chunk), cornersB_.resize(12 * chunk);
        coloursA_.resize(4 * chunk), coloursB_.resize(4 * chunk);
    }
    float* corners[2] = {cornersA_.data(), cornersB_.data()};
    float* colours[2] = {coloursA_.data(), coloursB_.data()};
    int64_t previousN = 0;
    int pair = 0;
    // Example: count 450000 gives chunks of 200000, 200000 and 50000 into pairs 0, 1, 0. Each pass
    // draws the previous pair while the current one is being filled. After the loop `pair` is 1,
    // so the last draw sends pair 0.
    for (int64_t first = 0; first < count; first += kBillboardThreadChunk, pair ^= 1) {
        BillboardChunkJob job = base;
        job.first = first;
        job.n = std::min<int64_t>(kBillboardThreadChunk, count - first);
        job.outCorners = corners[pair];
        job.outColours = colours[pair];
        std::atomic<bool> done{false};
        ThreadCaleVertex_cls worker(job, &done);
        const bool started = startWorker_ ? startWorker_(worker) : worker.Run() == wxTHREAD_NO_ERROR;
        // While the worker fills one pair, the previous chunk is sent from the other.
        if (!started) worker.RunHere();
        if (previousN > 0) draw(corners[pair ^ 1], colours[pair ^ 1], previousN);
        // Joined before `worker` leaves scope and before its buffers are drawn in the next pass,
        // which also means the next chunk never writes a pair still being filled.
        if (started) worker.Wait();
        (void)done.load(std::memory_order_acquire);
        previousN = job.n;
        // Example: after the first of the 450000 particles' chunks, 200000 * 100 / 450000 reports
        // 44.
        if (progress) progress(int((first + job.n) * 100 / count));
        // An abort returns before the chunk just computed is drawn.
        if (abort && abort()) return;
    }
    if (previousN > 0) draw(corners[pair ^ 1], colours[pair ^ 1], previousN);
}

bool ParticleRenderer_cls::AttribsChanged(ParticleAttrib_cls* const attribs[4]) {
    // The frame's colours hold these four values of every type, so a change rebuilds it.
    float now[16];
    for (int t = 0; t < 4; ++t) {
        now[4 * t] = float(attribs[t]->alphaType.value);
        now[4 * t + 1] = attribs[t]->alphaFactro.value;
        now[4 * t + 2] = attribs[t]->alphaDependBase.value;
        now[4 * t + 3] = attribs[t]->alphaMax.value;
    }
    // The first call always reports a change. The cache is overwritten every call, so a repeat
    // with the same values returns false. memcmp compares bit patterns, so 0.0 against -0.0 counts
    // as a change.
    const bool changed = !attribCacheSet_ || std::memcmp(now, attribCache_, sizeof now) != 0;
    std::memcpy(attribCache_, now, sizeof now);
    attribCacheSet_ = true;
    return changed;
}
