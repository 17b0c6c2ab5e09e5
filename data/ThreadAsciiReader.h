// ASCII body workers: the body is cut into byte blocks, a few per worker, which the workers
// take in turn; a worker reads a block from the file in chunks and parses the lines that
// start in it once. The first block knows where its particles go and parses them into place;
// the others parse into a segment of their own until the blocks before them have told their
// line counts, then into place, and what their segment holds is put in place.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "data/ParticleData.h"
#include "data/SnapshotReader.h"

/// What a test puts in the way of a read: `onFailureText` (may be empty) runs on the worker
/// of a block that starts to build a failure's text, and may throw as the building may.
struct AsciiReadSeams_cls {
    std::function<void(int block)> onFailureText;
};

/// What the workers of one ASCII body share: the file and where the body lies in it, the
/// expected count, the grammar and the arrays. Made by the reader before any worker runs
/// and kept until every worker has ended. Any thread.
class AsciiBodyShare_cls {
public:
    /// `bodyOffset` and `bodySize`: the body's bytes in the file; `firstLine`: the 1-based
    /// file line of body line 0; `blocks`: the number of blocks (at least 1); `chunkBytes`:
    /// the read size of a worker (> 0); `progress` (may be null) gets 0..100 of the body.
    AsciiBodyShare_cls(std::FILE* file, uint64_t bodyOffset, uint64_t bodySize, int64_t count, int64_t firstLine,
                       const SnapshotGrammar& grammar, const ParticleArrays_cls& arrays, int blocks,
                       size_t chunkBytes, std::atomic<int>* progress);

    std::FILE* const file;       ///< read with positioned reads only, never moved
    const uint64_t bodyOffset;   ///< file byte of body byte 0
    const uint64_t bodySize;     ///< bytes from the body's start to the end of the file
    const int64_t count;         ///< particles of the header (>= 0)
    const int64_t firstLine;
    const SnapshotGrammar& grammar;
    const ParticleArrays_cls arrays;
    const int blocks;
    const size_t chunkBytes;
    const AsciiReadSeams_cls* seams = nullptr;  ///< may be null; set before the workers run

    /// Notes that `block` has failed: the blocks after it may stop, their lines come later.
    void MarkFailed(int block);
    /// True when a block before `block` has failed.
    bool EarlierFailed(int block) const { return firstFailed_.load(std::memory_order_acquire) < block; }
    /// Counts `bytes` more of the body as parsed, for the progress.
    void AddParsed(uint64_t bytes);

private:
    std::atomic<int> firstFailed_;  // lowest failed block, `blocks` when none
    std::atomic<int>* progress_;
    std::atomic<uint64_t> parsed_{0};
};

/// A worker's read buffer, lent to each block it takes.
struct AsciiChunkBuffer {
    std::unique_ptr<char[]> data;
    size_t capacity = 0;
};

/// Segment memory kept from one ASCII read to the next: a reload of a snapshot of the same
/// shape parses into memory that was written before, instead of memory the system must
/// first clear page by page. Owned by whoever starts the reads (the sequence set's load
/// context) and lent to one read at a time; the read takes the memory when it starts and
/// gives back what its segments hold when it ends. The memory is real memory of the
/// process: Bytes tells it to the frame cache, which frees it (Free) before it evicts
/// frames.
class AsciiSegmentStore_cls {
public:
    AsciiSegmentStore_cls();
    ~AsciiSegmentStore_cls();
    AsciiSegmentStore_cls(const AsciiSegmentStore_cls&) = delete;
    AsciiSegmentStore_cls& operator=(const AsciiSegmentStore_cls&) = delete;

    /// Bytes of segment memory the store answers for: what it keeps between reads and,
    /// while a read has it, what that read's segments hold. Any thread.
    size_t Bytes() const;
    /// Frees what the store keeps. A read that has the store meanwhile frees its segments
    /// when it ends instead of giving them back. Any thread.
    void Free();

private:
    friend class ThreadAsciiReader_cls;
    struct Piece {
        void* store;
        size_t bytes;
    };
    // Frees `pieces_` and counts them out. `lock_` held.
    void FreePieces();

    mutable std::mutex lock_;         // guards pieces_, lent_, freeOnReturn_
    std::vector<Piece> pieces_;       // by block of the last read from the second on; null: none
    bool lent_ = false;               // a read has the store
    bool freeOnReturn_ = false;       // Free came while it had it
    std::atomic<int64_t> bytes_{0};   // Bytes(); the lent read's segments count in and out
};

/// The particles of one block parsed before their index is known: the columns the grammar
/// fills and the arrays have, by line of the block. One worker's own.
class AsciiSegment_cls {
public:
    AsciiSegment_cls();
    ~AsciiSegment_cls();
    AsciiSegment_cls(const AsciiSegment_cls&) = delete;
    AsciiSegment_cls& operator=(const AsciiSegment_cls&) = delete;

    /// Room for at least `lines` lines, the first `kept` of them kept: memory taken by
    /// Adopt is laid out when it holds the lines and not many more, else exactly `lines`
    /// lines are allocated. Throws std::bad_alloc.
    void Reserve(int64_t lines, int64_t kept, const SnapshotGrammar& grammar, const ParticleArrays_cls& into);
    /// Lines the segment has room for (0 before the first Reserve).
    int64_t Capacity() const { return capacity_; }
    /// Bytes of memory held (adopted or allocated), laid out or not.
    size_t Bytes() const { return storeBytes_; }
    /// The segment's columns as arrays (those it does not hold are null).
    const ParticleArrays_cls& View() const { return view_; }
    /// Lines [0, n) to particles [at, at + n) of `to`.
    void CopyTo(const ParticleArrays_cls& to, int64_t at, int64_t n) const;
    /// Takes `store` (`bytes` of memory from AllocLargeBuffer) for the first Reserve to lay
    /// out, when it is large enough; before any Reserve only.
    void Adopt(void* store, size_t bytes);
    /// Gives up the memory held (null when none), its size in `bytes`; the segment is empty.
    void* Release(size_t& bytes);
    /// `bytes` (may be null) counts the memory the segment allocates and frees from now on,
    /// as a store counts the segments of the read it is lent to.
    void CountIn(std::atomic<int64_t>* bytes) { account_ = bytes; }

private:
    // Frees `store` of `bytes`, counted out.
    void FreeStore(void* store, size_t bytes);

    void* store_ = nullptr;
    size_t storeBytes_ = 0;
    std::atomic<int64_t>* account_ = nullptr;
    int64_t capacity_ = 0;
    ParticleArrays_cls view_;
};

/// The placement bookkeeping of a read of several blocks: where each block's lines start
/// once every block before it has parsed, which block still parsing is told its place, and
/// which parsed blocks a worker puts in place while the others still parse. A block whose
/// earlier blocks have all parsed every line well is put in place in the first step: by
/// the worker that parsed it as soon as that worker learns the place (at the end of this
/// block or of its next one), or, once every block has been handed out, by any worker that
/// learns it (the one that parsed it may have ended); the others are left for the second
/// step. Holds no block, so that a test scripts the order in which blocks end. Report and
/// the second-step queries may run on any thread (one lock).
class AsciiPlacement_cls {
public:
    /// What a block's first step came to.
    struct Parsed {
        bool ok = true;         ///< parsed without failure
        int64_t lines = 0;      ///< lines that start in the block
        bool complete = true;   ///< every line parsed: none left for the second step
    };
    /// What a worker is to do after its report.
    struct Orders {
        int offer = -1;              ///< block to tell its place now (OfferBase), -1 none
        int64_t offerBase = 0;       ///< that block's first particle
        std::vector<size_t> place;   ///< blocks to put in place now, in block order
    };

    /// `blocks` blocks (>= 1) taken by `workers` workers (>= 1). Takes all the memory it
    /// will use; throws std::bad_alloc.
    AsciiPlacement_cls(size_t blocks, size_t workers);
    /// Worker `worker` has parsed `block`; `allHandedOut`: every block has been taken by a
    /// worker. Returns that worker's orders (its own, valid until its next report). Takes no
    /// memory.
    const Orders& Report(size_t block, size_t worker, const Parsed& parsed, bool allHandedOut);
    /// The first particle of `block`, once every block before it has been reported.
    int64_t Base(size_t block) const;
    /// Whether `block` was put in place in the first step.
    bool Placed(size_t block) const;
    /// Whether a block is left for the second step.
    bool AnyLeft() const;

private:
    mutable std::mutex lock_;
    std::vector<int64_t> bases_;
    std::vector<Parsed> parsed_;
    std::vector<char> reported_, ready_, placed_;
    std::vector<size_t> parsedBy_;  // worker that parsed each block
    std::vector<Orders> orders_;    // by worker
    size_t known_ = 0;              // blocks [0, known) have been reported and have their base
    bool allOk_ = true;             // and all of them parsed well
    bool allReady_ = true;          // and all of them parsed every line
};

/// One block: the body lines that start in body bytes [begin, end). It owns a segment of
/// its own and reads through the buffer of the worker that takes it; the share, grammar and
/// arrays belong to the reader, which joins every worker of a step before the next step and
/// before it reads `result`. Blocks write disjoint particles, so they need no lock.
class ThreadAsciiReader_cls {
public:
    ThreadAsciiReader_cls();
    ~ThreadAsciiReader_cls();
    ThreadAsciiReader_cls(const ThreadAsciiReader_cls&) = delete;
    ThreadAsciiReader_cls& operator=(const ThreadAsciiReader_cls&) = delete;

    /// Before the workers run, on the reader's thread. Throws std::bad_alloc.
    void Setup(AsciiBodyShare_cls* share, int block, uint64_t begin, uint64_t end);
    /// First step, at once with the other blocks, through `buffer` (the taking worker's,
    /// grown when a line is longer): reads the block once and parses its lines,
    /// the first block into place, the others into their segment until OfferBase tells
    /// them their place, and into place from then on. A line a segment cannot
    /// take (it may lie past the header's count, where other rules hold) ends that parse:
    /// the rest of the block is only counted and left for the second step. A segment is
    /// sized by the lines its block still lacks: those of the text in hand, counted, and
    /// those of the rest of the block at the density of its lines so far or of the whole
    /// body, whichever is lower. Sets `lines`.
    /// Nothing is thrown: whatever goes wrong, a failure's text that cannot be built
    /// included, fails the block with a message.
    void ParseNow(AsciiChunkBuffer& buffer) noexcept;
    /// Tells a block that is parsing, or yet to parse, that every block before it has parsed
    /// well and that its lines start at particle `base`: it parses the lines it has not yet
    /// parsed straight into place. Any thread, at most once a read.
    void OfferBase(int64_t base);
    /// Second step, once every block has parsed: `base` is the number of lines of all
    /// blocks before. Puts the segment's particles in place, parses the rest that the first
    /// step left, and clears the block's particles in the arrays the grammar does not fill.
    /// Throws nothing, as ParseNow.
    void PlaceNow(int64_t base, AsciiChunkBuffer& buffer) noexcept;
    /// The whole ASCII body of `f` (its size `fileSize`; the header of `headerLines` lines
    /// comes first) into `arrays` of `count` particles, parsed by `workers` workers; on
    /// success the arrays the grammar does not fill are cleared too. The calling thread is
    /// one of the workers, and does the work of any that cannot be started. `chunkBytes` > 0
    /// sets the read size (tests); 0 takes 256 KiB. `segments` (may be null: fresh memory)
    /// lends the segments memory of earlier reads and keeps theirs for the next (or frees
    /// them, when the store was freed meanwhile). `seams` (tests; may be null) is handed to
    /// the workers. No exception leaves a worker. Blocks; any thread.
    static SnapshotReadResult ReadBody(std::FILE* f, uint64_t fileSize, const SnapshotGrammar& g, int64_t count,
                                       const ParticleArrays_cls& arrays, int workers,
                                       std::atomic<int>* progress, size_t chunkBytes = 0,
                                       AsciiSegmentStore_cls* segments = nullptr,
                                       const AsciiReadSeams_cls* seams = nullptr);

    /// The block's segment (how it was sized; empty once given back to a store).
    const AsciiSegment_cls& Segment() const { return segment_; }

    SnapshotReadResult result;  ///< first failure of the block, or ok
    int64_t lines = 0;          ///< lines that start in the block (when `result` is ok)

private:
    // Reads body bytes [at, at + size) into `to`; false (with `result` set) when the file
    // cannot give them.
    bool Read(uint64_t at, char* to, size_t size);
    // Hands the whole lines that start in [from, end) to `take(text, size, at)` (`at`: body
    // byte of text[0]), in order, as many at a time as a read of `buffer` holds, until it
    // returns false. With `seekStart` the first line is the one after the first line feed
    // at or after from - 1. False when a read failed (`result` says why).
    template <typename Take>
    bool Scan(AsciiChunkBuffer& buffer, uint64_t from, bool seekStart, Take&& take);
    // Parses the lines of [text, text + size) into the arrays from particle `at`, by the
    // rules of their place; `got` their number. Sets `result` and the next line's number,
    // and notes the first line past the count that holds anything. False on a failure.
    bool ParseIntoPlace(const char* text, size_t size, int64_t at, int64_t& got);
    // Lines of [text, text + size), whose every line but perhaps the last ends in a feed.
    static int64_t LinesIn(const char* text, size_t size);
    // ParseNow and PlaceNow without their guard: they may throw.
    void ParseBlock(AsciiChunkBuffer& buffer);
    void PlaceBlock(int64_t base, AsciiChunkBuffer& buffer);
    // Runs `work`, failing the block with FailAfterThrow when it throws.
    template <typename Work>
    void Guarded(Work&& work) noexcept;
    // The test seam that stands for building a failure's text: may throw.
    void BuildingFailureText() const;
    // Fails the block after an exception (`what` it said, bad_alloc: no memory) with a text
    // put together in memory reserved by Setup, so that the failure cannot throw again.
    void FailAfterThrow(const char* prefix, const char* what) noexcept;

    AsciiBodyShare_cls* share_ = nullptr;
    int block_ = 0;
    uint64_t begin_ = 0;
    uint64_t end_ = 0;
    AsciiSegment_cls segment_;
    int64_t segmentLines_ = 0;    // lines parsed into the segment
    uint64_t restAt_ = 0;         // body byte of the first line left for the second step; end_ when none
    int64_t restLines_ = 0;       // lines counted from there
    int64_t ignoredFrom_ = -1;    // the block's first line past the count that holds anything
    int64_t nextLine_ = -1;       // file line of the next line to parse, -1 while not known
    int64_t inPlaceLines_ = 0;    // lines parsed into place after the segment's, once the base came
    std::atomic<int64_t> offeredBase_{-1};  // the block's first particle, -1 until offered
    std::string spareText_;       // room for the text of a failure that came by an exception
};
