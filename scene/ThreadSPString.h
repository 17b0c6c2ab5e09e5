// The workers of the particle text: the draw order cut into chunks that the workers claim in
// turn and format into a ring of reused buffers, from which the writer takes the texts in
// draw order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <wx/thread.h>

#include "scene/PovParticleText.h"

/// Bytes a chunk is formatted into; kept by the ring and reused, never zero-filled.
struct SPTextBuffer_cls {
    std::unique_ptr<char[]> bytes;
    size_t capacity = 0;
};

/// Formats the lines of draw-order records first .. end − 1 into `buffer` from its start,
/// growing it whenever a line might not fit (no line is ever cut), and adds to `counts`.
/// Returns the bytes written. When the buffer cannot be had or grown, `counts.outOfMemory` is
/// set and the lines before stay whole. Reads only the tables and the frame.
size_t PovFormatParticleRange(SPTextBuffer_cls& buffer, PovParticleCounts_cls& counts,
                              const PovParticleType_cls* types, const PovParticleFrame_cls& frame, int64_t first,
                              int64_t end);

/// One formatted chunk as the writer takes it.
struct SPTextSlot_cls {
    SPTextBuffer_cls buffer;
    size_t used = 0;                ///< bytes of whole lines at the buffer's start
    PovParticleCounts_cls counts;   ///< of this chunk alone
};

/// The draw order's records 0 .. records − 1 in chunks of `chunkRecords` (the last may be
/// shorter), chunk j formatted into slot j mod `slots`. Chunks are claimed in order, by the
/// workers (Work) and by the writer when the chunk it waits for is not claimed yet, so the
/// text is whole even when no worker runs at all. A chunk is claimed only once the chunk
/// `slots` before it has been released, so no text is overwritten before the writer is done
/// with it. The tables and the frame are borrowed and must stay unchanged until every thread
/// in Work has returned. All state is under one lock; formatting is done outside it.
class SPTextRing_cls {
public:
    /// `chunkRecords` and `slots` are taken as at least 1.
    SPTextRing_cls(const PovParticleType_cls* types, const PovParticleFrame_cls* frame, int64_t records,
                   int64_t chunkRecords, int slots);
    SPTextRing_cls(const SPTextRing_cls&) = delete;
    SPTextRing_cls& operator=(const SPTextRing_cls&) = delete;

    /// Number of chunks.
    int64_t Chunks() const { return chunks_; }
    /// A worker's loop: claims and formats chunks until none is left or Stop was called. Any
    /// number of threads may run it at once.
    void Work();
    /// The writer (one thread) takes chunks 0, 1, 2 ... in order: waits until chunk j is
    /// formatted, formatting it here when no worker has claimed it. The slot stays the writer's
    /// until Release(j).
    const SPTextSlot_cls& Take(int64_t j);
    /// The writer is done with chunk j's text: its slot may take the chunk `slots` later.
    void Release(int64_t j);
    /// No chunk is claimed any more; chunks being formatted are finished, and Work returns.
    void Stop();

private:
    /// Claims the next chunk if one may be claimed now; under the lock.
    bool ClaimLocked(int64_t& j);
    /// Formats chunk j into its slot (outside the lock), then marks it done.
    void FormatChunk(int64_t j);

    const PovParticleType_cls* types_;
    const PovParticleFrame_cls* frame_;
    int64_t records_;
    int64_t chunkRecords_;
    int64_t chunks_;
    std::vector<SPTextSlot_cls> slots_;
    std::vector<int64_t> doneChunk_;  ///< per slot: the chunk last formatted into it, −1 before any
    std::mutex lock_;
    std::condition_variable formatted_;  ///< the writer waits here for its chunk
    std::condition_variable released_;   ///< workers wait here for a free slot
    int64_t next_ = 0;                   ///< first chunk not yet claimed
    int64_t releasedCount_ = 0;          ///< chunks released by the writer (all of 0 .. this − 1)
    bool stopped_ = false;
};

/// One worker of the particle text: runs the ring's Work on its own thread. Joinable; the
/// ring must outlive the thread.
class ThreadSPString_cls : public wxThread {
public:
    explicit ThreadSPString_cls(SPTextRing_cls* ring);

protected:
    ExitCode Entry() override;

private:
    SPTextRing_cls* ring_;
};
