#include "scene/ThreadSPString.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace {

// Records ahead whose particle is asked of the memory before it is formatted. A draw order
// sorted by depth visits the particles all over memory; fetching ahead halves the time of
// such an order, and costs a few percent when the particles come in memory order.
constexpr int64_t kPovPrefetchAhead = 16;

}  // namespace

size_t PovFormatParticleRange(SPTextBuffer_cls& b, PovParticleCounts_cls& counts, const PovParticleType_cls* types,
                              const PovParticleFrame_cls& f, int64_t first, int64_t end) {
    const char* const indexBase = reinterpret_cast<const char*>(f.orderIndex);
    const char* const weightBase = reinterpret_cast<const char*>(f.orderWeight);
    // Most lines take under 40 bytes; the buffer grows whenever a line might not fit, and it
    // is written in place (never zero-filled first). One kept from an earlier chunk is used
    // again when it is large enough, so that the ring's buffers are allocated once.
    size_t used = 0;
    const size_t want = static_cast<size_t>(end > first ? end - first : 0) * 40 + kPovParticleLineMax;
    if (!b.bytes || b.capacity < want) {
        b.bytes.reset();
        b.capacity = 0;
        b.bytes.reset(new (std::nothrow) char[want]);
        if (!b.bytes) {
            counts.outOfMemory = true;
            return 0;
        }
        b.capacity = want;
    }
    for (int64_t i = first; i < end; ++i) {
        if (i + kPovPrefetchAhead < end) {
            const size_t aheadAt = static_cast<size_t>(i + kPovPrefetchAhead) * f.orderStride;
            const int ahead = *reinterpret_cast<const int*>(indexBase + aheadAt);
            if (ahead >= 0 && ahead < f.particleCount) {
                __builtin_prefetch(f.positions + 3 * static_cast<size_t>(ahead));
                __builtin_prefetch(f.radii + ahead);
                __builtin_prefetch(f.types + ahead);
            }
        }
        const size_t at = static_cast<size_t>(i) * f.orderStride;
        const int p = *reinterpret_cast<const int*>(indexBase + at);
        const float w = *reinterpret_cast<const float*>(weightBase + at);
        if (w == 0.0f) continue;
        if (p < 0 || p >= f.particleCount) {
            ++counts.badRecords;
            continue;
        }
        const int ty = f.types[p];
        if (ty > 3) {
            ++counts.badRecords;
            continue;
        }
        const PovParticleType_cls& t = types[ty];
        if (t.drawType > 3) continue;
        const float r = t.fixedRadius ? t.radius : t.radius * f.radii[p];
        const float* xyz = f.positions + 3 * static_cast<size_t>(p);
        if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2]) || !std::isfinite(r) ||
            !std::isfinite(w)) {
            ++counts.nonFinite;
            continue;
        }
        if (used + kPovParticleLineMax > b.capacity) {
            std::unique_ptr<char[]> grown(new (std::nothrow) char[b.capacity * 2]);
            if (!grown) {
                counts.outOfMemory = true;  // the lines so far stay whole
                break;
            }
            std::memcpy(grown.get(), b.bytes.get(), used);
            b.bytes = std::move(grown);
            b.capacity *= 2;
        }
        used += PovParticleLine(b.bytes.get() + used, ty, t, xyz[0], xyz[1], xyz[2], r, w);
        ++counts.written;
        ++counts.writtenOfType[ty];
        // Below half a thousandth the radius is written as 0.000: a sphere POV-Ray never shows.
        if (!t.fixedRadius && !(r >= 0.0005f)) {
            ++counts.zeroRadiusOfType[ty];
            if (f.radii[p] > 0.0f) ++counts.roundedRadiusOfType[ty];
        }
        if (std::fabs(xyz[0]) < 0.0005f && std::fabs(xyz[1]) < 0.0005f && std::fabs(xyz[2]) < 0.0005f)
            ++counts.atOriginOfType[ty];
    }
    return used;
}

SPTextRing_cls::SPTextRing_cls(const PovParticleType_cls* types, const PovParticleFrame_cls* frame, int64_t records,
                               int64_t chunkRecords, int slots)
    : types_(types),
      frame_(frame),
      records_(records > 0 ? records : 0),
      chunkRecords_(chunkRecords > 0 ? chunkRecords : 1),
      chunks_(records_ / chunkRecords_ + (records_ % chunkRecords_ != 0 ? 1 : 0)),
      slots_(static_cast<size_t>(slots > 0 ? slots : 1)),
      doneChunk_(slots_.size(), -1) {}

bool SPTextRing_cls::ClaimLocked(int64_t& j) {
    if (stopped_ || next_ >= chunks_ || next_ >= releasedCount_ + static_cast<int64_t>(slots_.size())) return false;
    j = next_++;
    return true;
}

void SPTextRing_cls::FormatChunk(int64_t j) {
    SPTextSlot_cls& s = slots_[static_cast<size_t>(j % static_cast<int64_t>(slots_.size()))];
    // The slot is this thread's alone until marked done: the writer released its last chunk
    // before the claim, and nobody else claims chunk j.
    s.counts = PovParticleCounts_cls{};
    const int64_t first = j * chunkRecords_;
    s.used = PovFormatParticleRange(s.buffer, s.counts, types_, *frame_, first,
                                    std::min(first + chunkRecords_, records_));
    {
        std::lock_guard<std::mutex> hold(lock_);
        doneChunk_[static_cast<size_t>(j % static_cast<int64_t>(slots_.size()))] = j;
    }
    formatted_.notify_one();  // only the writer waits for a formatted chunk
}

void SPTextRing_cls::Work() {
    for (;;) {
        int64_t j = -1;
        {
            std::unique_lock<std::mutex> hold(lock_);
            released_.wait(hold, [this, &j] { return stopped_ || next_ >= chunks_ || ClaimLocked(j); });
            if (j < 0) return;  // stopped, or every chunk claimed
        }
        FormatChunk(j);
    }
}

const SPTextSlot_cls& SPTextRing_cls::Take(int64_t j) {
    const size_t slot = static_cast<size_t>(j % static_cast<int64_t>(slots_.size()));
    std::unique_lock<std::mutex> hold(lock_);
    while (doneChunk_[slot] != j) {
        int64_t mine = 0;
        // Rather than wait, the writer formats the next chunk that may be claimed: its own
        // when no worker has claimed that yet, else one further on.
        if (ClaimLocked(mine)) {
            hold.unlock();
            FormatChunk(mine);
            hold.lock();
            continue;
        }
        formatted_.wait(hold);
    }
    return slots_[slot];
}

void SPTextRing_cls::Release(int64_t j) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        releasedCount_ = j + 1;
    }
    released_.notify_all();
}

void SPTextRing_cls::Stop() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopped_ = true;
    }
    released_.notify_all();
}

ThreadSPString_cls::ThreadSPString_cls(SPTextRing_cls* ring) : wxThread(wxTHREAD_JOINABLE), ring_(ring) {}

wxThread::ExitCode ThreadSPString_cls::Entry() {
    ring_->Work();
    return nullptr;
}
