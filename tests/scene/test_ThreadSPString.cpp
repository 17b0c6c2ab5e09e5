// The ring of the particle text's workers: chunks taken in draw order whatever the number of
// workers (none included), slots never formatted again before the writer is done with them,
// and a stop that ends the workers at once.
#include <gtest/gtest.h>

#include "scene/ThreadSPString.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/PovParticleArrays.h"
#include "tests/support/WorkerWait.h"

namespace {

// n particles of types 0..3 at distinct places, drawn in reverse order; every seventh record
// has weight 0 and every eleventh points past the frame, so chunks differ in their counts.
struct RingFrame : testsupport::PovParticleArrays {
    PovParticleType_cls tables[4];
    PovParticleFrame_cls frame;

    explicit RingFrame(int n) {
        for (int i = 0; i < n; ++i) {
            Add(i % 4, float(i) * 0.25f, -float(i % 97), float(i % 13) * 1.5f, 0.5f + float(i % 7));
            order.push_back({i % 11 == 10 ? n + 5 : n - 1 - i, 0.0f, i % 7 == 3 ? 0.0f : 1.0f});
        }
        for (PovParticleType_cls& t : tables) t.drawType = 2;
        tables[1].fixedRadius = true;
        tables[2].plainMacro = false;
        frame = View();
    }
};

// The whole range formatted at once on this thread: what the chunks must add up to.
std::string WholeText(const RingFrame& f, PovParticleCounts_cls& counts) {
    SPTextBuffer_cls buffer;
    const size_t used = PovFormatParticleRange(buffer, counts, f.tables, f.frame, 0, f.frame.orderCount);
    return std::string(buffer.bytes.get(), used);
}

struct RingCase {
    const char* name;
    int records;
    int64_t chunkRecords;
    int slots;
    int workers;
    bool slowWriter;  ///< the writer sleeps before each chunk: the workers fill every slot
};

TEST(ThreadSPString, ChunksComeInDrawOrderWithAnyWorkersAndSlots) {
    const RingCase cases[] = {
        {"no records", 0, 16, 3, 2, false},
        {"no workers: all formatted by the writer", 1000, 64, 3, 0, false},
        {"one chunk larger than the records", 100, 4096, 3, 4, false},
        {"one record a chunk, one slot", 50, 1, 1, 3, false},
        {"last chunk partial", 1001, 100, 5, 4, false},
        {"slow writer, two slots", 700, 16, 2, 4, true},
        {"slow writer, no workers", 300, 32, 2, 0, true},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RingFrame f(c.records);
        PovParticleCounts_cls expectedCounts;
        const std::string expected = WholeText(f, expectedCounts);

        SPTextRing_cls ring(f.tables, &f.frame, c.records, c.chunkRecords, c.slots);
        testsupport::WorkerThreads workers;
        for (int k = 0; k < c.workers; ++k) workers.Start([&ring] { ring.Work(); });
        std::string text;
        PovParticleCounts_cls counts;
        for (int64_t j = 0; j < ring.Chunks(); ++j) {
            if (c.slowWriter) std::this_thread::sleep_for(std::chrono::microseconds(300));
            const SPTextSlot_cls& chunk = ring.Take(j);
            text.append(chunk.buffer.bytes.get(), chunk.used);
            counts.written += chunk.counts.written;
            counts.badRecords += chunk.counts.badRecords;
            EXPECT_FALSE(chunk.counts.outOfMemory);
            ring.Release(j);
        }
        ring.Stop();
        workers.JoinAll("the text workers to end after the ring stopped");
        EXPECT_EQ(ring.Chunks(), (c.records + c.chunkRecords - 1) / c.chunkRecords);
        EXPECT_EQ(text, expected);
        EXPECT_EQ(counts.written, expectedCounts.written);
        EXPECT_EQ(counts.badRecords, expectedCounts.badRecords);
        if (c.records > 0) {
            EXPECT_GT(counts.written, 0);
            EXPECT_GT(counts.badRecords, 0);
        }
    }
}

// A writer that gives up after a few chunks stops the ring: the workers, waiting for slots
// that will never be released, return, and what was taken is whole and in order.
TEST(ThreadSPString, StopEndsTheWorkersWhileChunksRemain) {
    const RingFrame f(5000);
    PovParticleCounts_cls unused;
    const std::string whole = WholeText(f, unused);
    SPTextRing_cls ring(f.tables, &f.frame, 5000, 10, 3);
    testsupport::WorkerThreads workers;
    for (int k = 0; k < 4; ++k) workers.Start([&ring] { ring.Work(); });
    std::string text;
    for (int64_t j = 0; j < 3; ++j) {
        const SPTextSlot_cls& chunk = ring.Take(j);
        text.append(chunk.buffer.bytes.get(), chunk.used);
        ring.Release(j);
    }
    ring.Stop();
    workers.JoinAll("the text workers to end after the ring stopped");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(whole.compare(0, text.size(), text), 0);
    EXPECT_EQ(whole[text.size()], 'S');  // the taken text ends where a line ends
}

}  // namespace
