// ASCII body workers. A block is a byte range of the body; it owns the lines that start in
// it, so every line belongs to exactly one block whatever the cut. A worker reads each block
// it takes once, with positioned reads into a small buffer of its own: the reads of one
// worker run while the others parse, and no file-sized copy of the text is ever made. No
// block waits for another while it parses: only the first block knows where its lines go,
// the others parse into segments that are put in place once the line counts before them
// are known, mostly by the worker that parsed them, while the rest of the blocks still parse.
// There are a few blocks per worker, taken in turn: a worker that the machine holds up
// leaves its later blocks to the others.
#include "data/ThreadAsciiReader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/ForkJoin.h"
#include "platform/FileNumbers.h"
#include "platform/FileRead.h"
#include "platform/LargeBuffer.h"

namespace {

// A chunk stays in the core's cache while it is parsed; reads of this size cost little
// next to the parse.
constexpr size_t kChunkBytes = 256u << 10;
// Blocks per worker: enough that a held-up worker costs little, few enough that a block is
// many chunks.
constexpr int kBlocksPerWorker = 4;
// Room a block reserves for the text of a failure that came by an exception: the line and
// the cause, cut to fit.
constexpr size_t kSpareBlockFailureText = 160;

// Line feeds in [p, p + n). A segment's text is counted before it is parsed, so this costs
// a small part of the parse only when it runs at vector speed: sixteen bytes are compared at
// once, the matches summed bytewise up to 255 rounds, then folded. Elsewhere the fixed inner
// loop is one the compiler may turn into vector compares.
int64_t CountLineFeeds(const char* p, size_t n) {
    int64_t lines = 0;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    while (i + 16 <= n) {
        __m128i sum = _mm_setzero_si128();
        const size_t stop = i + std::min<size_t>((n - i) / 16, 255) * 16;
        for (; i < stop; i += 16)
            sum = _mm_sub_epi8(sum, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), feed));
        const __m128i folded = _mm_sad_epu8(sum, _mm_setzero_si128());
        lines += _mm_cvtsi128_si32(folded) + _mm_cvtsi128_si32(_mm_srli_si128(folded, 8));
    }
#endif
    for (; i + 64 <= n; i += 64) {
        unsigned block = 0;
        for (size_t k = 0; k < 64; ++k) block += p[i + k] == '\n' ? 1u : 0u;
        lines += block;
    }
    for (; i < n; ++i) lines += p[i] == '\n' ? 1 : 0;
    return lines;
}

// `n` bytes from `from` to `to`, written past the caches where the processor can: a segment
// is put in place long after the parse wrote it, into arrays that are read much later, so
// neither side is near in the cache, and a plain store would first read every line of the
// arrays it is about to overwrite.
void CopyPastCache(void* to, const void* from, size_t n) {
#if defined(__SSE2__)
    char* d = static_cast<char*>(to);
    const char* s = static_cast<const char*>(from);
    const size_t head = std::min(n, (16 - (reinterpret_cast<uintptr_t>(d) & 15)) & 15);
    std::memcpy(d, s, head);
    d += head;
    s += head;
    n -= head;
    for (; n >= 64; n -= 64, d += 64, s += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 48));
        _mm_stream_si128(reinterpret_cast<__m128i*>(d), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + 16), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + 32), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + 48), e);
    }
    std::memcpy(d, s, n);
    // Streamed stores are not ordered with the stores after them: fenced here, they are
    // seen by whoever the worker's later release (its join) reaches.
    _mm_sfence();
#else
    std::memcpy(to, from, n);
#endif
}

// The columns a segment holds: those the grammar fills and the arrays have.
struct SegmentColumns {
    bool position, velocity, radius, value1, id, type;
    SegmentColumns(const SnapshotGrammar& g, const ParticleArrays_cls& a)
        : position(g.BodyHasCode(0) && a.position),
          velocity(g.BodyHasCode(1) && a.velocity),
          radius(g.BodyHasCode(5) && a.radius),
          value1(g.BodyHasCode(8) && a.value1),
          id(g.BodyHasCode(6) && a.id),
          type(g.BodyHasCode(7) && a.type) {}
    // Bytes per line.
    size_t Bytes() const {
        return (position ? 12u : 0u) + (velocity ? 12u : 0u) + (radius ? 4u : 0u) + (value1 ? 4u : 0u) +
               (id ? 4u : 0u) + (type ? 1u : 0u);
    }
};

// Particles [at, at + n) of the arrays the grammar does not fill, zeroed.
void ClearUnfilledRange(const SnapshotGrammar& g, int64_t at, int64_t n, const ParticleArrays_cls& a) {
    if (n <= 0) return;
    const size_t i = static_cast<size_t>(at);
    const size_t un = static_cast<size_t>(n);
    if (!g.BodyHasCode(0) && a.position) std::fill(a.position + 3 * i, a.position + 3 * (i + un), 0.0f);
    if (!g.BodyHasCode(1) && a.velocity) std::fill(a.velocity + 3 * i, a.velocity + 3 * (i + un), 0.0f);
    if (!g.BodyHasCode(5) && a.radius) std::fill(a.radius + i, a.radius + i + un, 0.0f);
    if (!g.BodyHasCode(6) && a.id) std::fill(a.id + i, a.id + i + un, 0);
    if (!g.BodyHasCode(7) && a.type) std::fill(a.type + i, a.type + i + un, uint8_t{0});
    if (!g.BodyHasCode(8) && a.value1) std::fill(a.value1 + i, a.value1 + i + un, 0.0f);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Share

AsciiBodyShare_cls::AsciiBodyShare_cls(std::FILE* f, uint64_t offset, uint64_t size, int64_t n, int64_t line,
                                       const SnapshotGrammar& g, const ParticleArrays_cls& a, int blockCount,
                                       size_t chunk, std::atomic<int>* progress)
    : file(f),
      bodyOffset(offset),
      bodySize(size),
      count(n),
      firstLine(line),
      grammar(g),
      arrays(a),
      blocks(blockCount),
      chunkBytes(chunk),
      firstFailed_(blockCount),
      progress_(progress) {}

void AsciiBodyShare_cls::AddParsed(uint64_t bytes) {
    if (!progress_) return;
    const uint64_t done = parsed_.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    progress_->store(static_cast<int>(std::min(done, bodySize) * 100 / std::max<uint64_t>(bodySize, 1)),
                     std::memory_order_relaxed);
}

void AsciiBodyShare_cls::MarkFailed(int block) {
    int seen = firstFailed_.load(std::memory_order_acquire);
    while (block < seen && !firstFailed_.compare_exchange_weak(seen, block, std::memory_order_acq_rel)) {
    }
}

// ---------------------------------------------------------------------------------------
// Segment memory between reads

AsciiSegmentStore_cls::AsciiSegmentStore_cls() = default;

AsciiSegmentStore_cls::~AsciiSegmentStore_cls() { FreePieces(); }

size_t AsciiSegmentStore_cls::Bytes() const {
    const int64_t bytes = bytes_.load(std::memory_order_acquire);
    return bytes > 0 ? static_cast<size_t>(bytes) : 0;
}

void AsciiSegmentStore_cls::Free() {
    std::lock_guard<std::mutex> lock(lock_);
    FreePieces();
    if (lent_) freeOnReturn_ = true;
}

void AsciiSegmentStore_cls::FreePieces() {
    for (const Piece& piece : pieces_) {
        if (!piece.store) continue;
        platform::FreeLargeBuffer(piece.store);
        bytes_.fetch_sub(static_cast<int64_t>(piece.bytes), std::memory_order_acq_rel);
    }
    pieces_.clear();
}

// ---------------------------------------------------------------------------------------
// Segment

AsciiSegment_cls::AsciiSegment_cls() = default;

AsciiSegment_cls::~AsciiSegment_cls() { FreeStore(store_, storeBytes_); }

void AsciiSegment_cls::FreeStore(void* store, size_t bytes) {
    if (!store) return;
    platform::FreeLargeBuffer(store);
    if (account_) account_->fetch_sub(static_cast<int64_t>(bytes), std::memory_order_acq_rel);
}

void AsciiSegment_cls::Reserve(int64_t lines, int64_t kept, const SnapshotGrammar& g, const ParticleArrays_cls& into) {
    if (lines <= capacity_) return;
    const SegmentColumns cols(g, into);
    const size_t perLine = std::max<size_t>(1, cols.Bytes());
    const size_t wanted = static_cast<size_t>(lines);
    void* store = nullptr;
    size_t bytes = 0;
    int64_t want = 0;
    const size_t fits = store_ ? storeBytes_ / perLine : 0;
    if (capacity_ == 0 && fits >= wanted && fits - wanted <= wanted / 4 + 64) {
        // Memory of an earlier read that holds the lines and not many more (a reload of the
        // same shape asks for the same lines): laid out whole, nothing to keep.
        store = store_;
        bytes = storeBytes_;
        want = static_cast<int64_t>(fits);
    } else {
        // Exactly the lines asked for: the caller sizes by what the block still lacks.
        want = lines;
        bytes = perLine * wanted;
        store = platform::AllocLargeBuffer(bytes);
        if (!store) throw std::bad_alloc();
        if (account_) account_->fetch_add(static_cast<int64_t>(bytes), std::memory_order_acq_rel);
    }
    const size_t c = static_cast<size_t>(want);
    ParticleArrays_cls v;
    char* p = static_cast<char*>(store);
    auto take = [&](size_t columnBytes) {
        char* q = p;
        p += columnBytes * c;
        return q;
    };
    // Four-byte columns first, the bytes of the types last: every column stays aligned.
    if (cols.position) v.position = reinterpret_cast<float*>(take(12));
    if (cols.velocity) v.velocity = reinterpret_cast<float*>(take(12));
    if (cols.radius) v.radius = reinterpret_cast<float*>(take(4));
    if (cols.value1) v.value1 = reinterpret_cast<float*>(take(4));
    if (cols.id) v.id = reinterpret_cast<int32_t*>(take(4));
    if (cols.type) v.type = reinterpret_cast<uint8_t*>(take(1));
    if (kept > 0) {
        const size_t k = static_cast<size_t>(kept);
        if (v.position) std::memcpy(v.position, view_.position, 12 * k);
        if (v.velocity) std::memcpy(v.velocity, view_.velocity, 12 * k);
        if (v.radius) std::memcpy(v.radius, view_.radius, 4 * k);
        if (v.value1) std::memcpy(v.value1, view_.value1, 4 * k);
        if (v.id) std::memcpy(v.id, view_.id, 4 * k);
        if (v.type) std::memcpy(v.type, view_.type, k);
    }
    if (store != store_) FreeStore(store_, storeBytes_);
    store_ = store;
    storeBytes_ = bytes;
    capacity_ = want;
    view_ = v;
}

void AsciiSegment_cls::Adopt(void* store, size_t bytes) {
    FreeStore(store_, storeBytes_);
    store_ = store;
    storeBytes_ = store ? bytes : 0;
    capacity_ = 0;
    view_ = ParticleArrays_cls();
}

void* AsciiSegment_cls::Release(size_t& bytes) {
    void* store = store_;
    bytes = storeBytes_;
    store_ = nullptr;
    storeBytes_ = 0;
    capacity_ = 0;
    view_ = ParticleArrays_cls();
    return store;
}

void AsciiSegment_cls::CopyTo(const ParticleArrays_cls& to, int64_t at, int64_t n) const {
    if (n <= 0) return;
    const size_t i = static_cast<size_t>(at);
    const size_t k = static_cast<size_t>(n);
    if (view_.position) CopyPastCache(to.position + 3 * i, view_.position, 12 * k);
    if (view_.velocity) CopyPastCache(to.velocity + 3 * i, view_.velocity, 12 * k);
    if (view_.radius) CopyPastCache(to.radius + i, view_.radius, 4 * k);
    if (view_.value1) CopyPastCache(to.value1 + i, view_.value1, 4 * k);
    if (view_.id) CopyPastCache(to.id + i, view_.id, 4 * k);
    if (view_.type) CopyPastCache(to.type + i, view_.type, k);
}

// ---------------------------------------------------------------------------------------
// Worker

ThreadAsciiReader_cls::ThreadAsciiReader_cls() = default;
ThreadAsciiReader_cls::~ThreadAsciiReader_cls() = default;

void ThreadAsciiReader_cls::Setup(AsciiBodyShare_cls* share, int block, uint64_t begin, uint64_t end) {
    share_ = share;
    block_ = block;
    begin_ = begin;
    end_ = end;
    result = SnapshotReadResult();
    lines = 0;
    segmentLines_ = 0;
    restAt_ = end;
    restLines_ = 0;
    ignoredFrom_ = -1;
    inPlaceLines_ = 0;
    offeredBase_.store(-1, std::memory_order_relaxed);
    spareText_.reserve(kSpareBlockFailureText);
}

void ThreadAsciiReader_cls::OfferBase(int64_t base) { offeredBase_.store(base, std::memory_order_release); }

bool ThreadAsciiReader_cls::Read(uint64_t at, char* to, size_t size) {
    const int64_t got = platform::ReadFileAt(share_->file, share_->bodyOffset + at, to, size);
    if (got == static_cast<int64_t>(size)) return true;
    const int error = errno;
    BuildingFailureText();
    const std::string where = "byte " + platform::FormatUInt(share_->bodyOffset + at + (got > 0 ? got : 0));
    result = got < 0 ? SnapshotReadResult::Fail(where + ": cannot read the file: " + std::strerror(error))
                     : SnapshotReadResult::Fail(where + ": the file became shorter while it was read");
    return false;
}

int64_t ThreadAsciiReader_cls::LinesIn(const char* text, size_t size) {
    if (size == 0) return 0;
    return CountLineFeeds(text, size) + (text[size - 1] == '\n' ? 0 : 1);
}

template <typename Take>
bool ThreadAsciiReader_cls::Scan(AsciiChunkBuffer& buffer, uint64_t from, bool seekStart, Take&& take) {
    const uint64_t size = share_->bodySize;
    size_t& capacity = buffer.capacity;
    char* buf = buffer.data.get();
    uint64_t at = from;  // body byte of buf[0]; always the start of a line
    size_t len = 0;      // bytes held
    if (seekStart && from > 0 && from < end_) {
        // The first line starts after the first line feed at or after from - 1.
        bool found = false;
        at = from - 1;
        while (at + 1 < end_) {
            const size_t got = static_cast<size_t>(std::min<uint64_t>(capacity, size - at));
            if (!Read(at, buf, got)) return false;
            const size_t look = static_cast<size_t>(std::min<uint64_t>(got, end_ - 1 - at));
            const void* nl = std::memchr(buf, '\n', look);
            if (nl) {
                const size_t skip = static_cast<size_t>(static_cast<const char*>(nl) - buf) + 1;
                len = got - skip;
                std::memmove(buf, buf + skip, len);
                at += skip;
                found = true;
                break;
            }
            at += got;
        }
        if (!found) return true;  // one line runs through the whole block: it owns none
    }
    while (at < end_ && !share_->EarlierFailed(block_)) {
        // Whole lines that start before the block's end are taken now; the rest of a line
        // cut by the buffer's end waits for the next read.
        size_t cut = 0;
        bool last = false;
        const uint64_t limit = end_ - at;
        if (limit <= len) {
            const size_t start = static_cast<size_t>(limit) - 1;
            const void* nl = std::memchr(buf + start, '\n', len - start);
            if (nl) {
                cut = static_cast<size_t>(static_cast<const char*>(nl) - buf) + 1;
                last = true;
            } else if (at + len == size) {
                cut = len;  // the body's last line, without a line feed
                last = true;
            }
        } else {
            for (size_t k = len; k > 0; --k)
                if (buf[k - 1] == '\n') {
                    cut = k;
                    break;
                }
        }
        if (cut > 0) {
            if (!take(static_cast<const char*>(buf), cut, at)) return true;
            len -= cut;
            std::memmove(buf, buf + cut, len);
            at += cut;
            if (last) break;
            continue;
        }
        if (len == capacity) {
            // A line longer than the buffer: the buffer grows to hold it.
            std::unique_ptr<char[]> bigger(new (std::nothrow) char[2 * capacity]);
            if (!bigger) {
                if (nextLine_ < 0) throw std::bad_alloc();
                BuildingFailureText();
                result = SnapshotReadResult::Fail("line " + platform::FormatInt(nextLine_) +
                                                      ": not enough memory for a line of more than " +
                                                      platform::FormatUInt(len) + " bytes",
                                                  nextLine_);
                return false;
            }
            std::memcpy(bigger.get(), buf, len);
            buffer.data = std::move(bigger);
            buf = buffer.data.get();
            capacity *= 2;
        }
        uint64_t want = std::min<uint64_t>(capacity - len, size - (at + len));
        // Past the block's end only the rest of its last line is wanted.
        if (at + len >= end_) want = std::min<uint64_t>(want, 4096);
        if (want == 0) break;
        if (!Read(at + len, buf + len, static_cast<size_t>(want))) return false;
        len += static_cast<size_t>(want);
    }
    return true;
}

bool ThreadAsciiReader_cls::ParseIntoPlace(const char* text, size_t size, int64_t at, int64_t& got) {
    const AsciiBodyShare_cls& s = *share_;
    got = 0;
    result = ParseBodyAsciiLines(text, size, at, s.count, s.firstLine, s.grammar, s.arrays, got);
    nextLine_ = s.firstLine + at + got;
    if (!result.ok) {
        BuildingFailureText();
        return false;
    }
    if (ignoredFrom_ < 0) ignoredFrom_ = result.ignoredFrom;
    return true;
}

void ThreadAsciiReader_cls::BuildingFailureText() const {
    if (share_->seams && share_->seams->onFailureText) share_->seams->onFailureText(block_);
}

void ThreadAsciiReader_cls::FailAfterThrow(const char* prefix, const char* what) noexcept {
    // Only memory reserved before the workers ran is written: the exception may have come
    // from a text that could not be had in the first place.
    spareText_.clear();
    auto put = [this](const char* text, size_t n) {
        spareText_.append(text, std::min(n, spareText_.capacity() - spareText_.size()));
    };
    if (nextLine_ >= 0) {
        char number[24];
        const std::to_chars_result r = std::to_chars(number, number + sizeof number, nextLine_);
        put("line ", 5);
        put(number, static_cast<size_t>(r.ptr - number));
        put(": ", 2);
    }
    put(prefix, std::strlen(prefix));
    if (what) put(what, std::strlen(what));
    result.ok = false;
    result.line = nextLine_ >= 0 ? nextLine_ : -1;
    result.byteOffset = -1;
    result.ignoredFrom = -1;
    result.message.swap(spareText_);
    result.warning.clear();
}

template <typename Work>
void ThreadAsciiReader_cls::Guarded(Work&& work) noexcept {
    try {
        work();
    } catch (const std::bad_alloc&) {
        FailAfterThrow("not enough memory to read the body", nullptr);
    } catch (const std::exception& e) {
        FailAfterThrow("the read stopped: ", e.what());
    } catch (...) {
        FailAfterThrow("the read stopped on an unknown error", nullptr);
    }
}

void ThreadAsciiReader_cls::ParseNow(AsciiChunkBuffer& buffer) noexcept {
    lines = 0;
    if (!result.ok) return;
    Guarded([&] { ParseBlock(buffer); });
    if (!result.ok) share_->MarkFailed(block_);
}

void ThreadAsciiReader_cls::ParseBlock(AsciiChunkBuffer& buffer) {
    const AsciiBodyShare_cls& s = *share_;
    if (block_ == 0) {
        // The first block's lines start at particle 0: they go straight into place.
        int64_t parsed = 0;
        nextLine_ = s.firstLine;
        Scan(buffer, begin_, true, [&](const char* text, size_t size, uint64_t) {
            int64_t got = 0;
            const bool ok = ParseIntoPlace(text, size, parsed, got);
            share_->AddParsed(size);
            parsed += got;
            return ok;
        });
        lines = parsed;
        return;
    }
    // Every value a line gives takes two bytes at least (its text and a blank or line feed
    // after it), so a run of text holds no more parsed lines than this, plus the one that
    // fails.
    const int64_t perLine = 2 * static_cast<int64_t>(std::max<uint64_t>(1, s.grammar.RecordValueCount()));
    // The block's lines start at particle 0 or later: from its line count + 1 on they all
    // lie past the count, and the parse only passes over them. The line at the count is
    // parsed, which tells whether lines past the count hold anything.
    const int64_t cap = s.count + 1;
    nextLine_ = -1;  // not known before every block has parsed
    bool parsing = true;
    int64_t base = -1;                    // the block's first particle, once offered
    uint64_t firstAt = UINT64_MAX;        // body byte of the block's first line
    Scan(buffer, begin_, true, [&](const char* text, size_t size, uint64_t at) {
        share_->AddParsed(size);
        if (!parsing) {
            restLines_ += LinesIn(text, size);
            return true;
        }
        if (base < 0) {
            base = offeredBase_.load(std::memory_order_acquire);
            if (base >= 0) nextLine_ = s.firstLine + base + segmentLines_;
        }
        if (base >= 0) {
            // Every block before this one has parsed well, so its place is known: the rest
            // of its lines go straight there, as the first block's do.
            int64_t got = 0;
            const bool ok = ParseIntoPlace(text, size, base + segmentLines_ + inPlaceLines_, got);
            inPlaceLines_ += got;
            return ok;
        }
        if (firstAt == UINT64_MAX) firstAt = at;
        if (segmentLines_ + static_cast<int64_t>(size) / perLine + 2 > segment_.Capacity()) {
            // The segment may be too small for this text: its lines are counted.
            const int64_t need = segmentLines_ + LinesIn(text, size);
            if (need > segment_.Capacity()) {
                // Room for the lines the block still lacks: these, and those of the rest of
                // the block at the density of its lines so far or of the whole body's,
                // whichever is lower (a little more, since a second growth copies what the
                // segment holds), at least an eighth more than before (a block whose lines
                // keep getting shorter grows a few times only), and never more than the rest
                // can hold.
                const uint64_t done = at + size;
                const uint64_t restBytes = end_ > done ? end_ - done : 0;
                const double density =
                    std::min(static_cast<double>(need) / static_cast<double>(done - firstAt),
                             static_cast<double>(s.count) / static_cast<double>(std::max<uint64_t>(1, s.bodySize)));
                int64_t want = need + static_cast<int64_t>(static_cast<double>(restBytes) * density * 1.02) + 16;
                const int64_t grown = segment_.Capacity() + segment_.Capacity() / 8;
                want = std::max(want, grown);
                want = std::min(want, need + static_cast<int64_t>(restBytes / static_cast<uint64_t>(perLine)) + 1);
                segment_.Reserve(std::min(std::max(want, need), cap), std::min(segmentLines_, cap), s.grammar,
                                 s.arrays);
            }
        }
        int64_t got = 0;
        const SnapshotReadResult r =
            ParseBodyAsciiLines(text, size, segmentLines_, cap, 1, s.grammar, segment_.View(), got);
        segmentLines_ += got;
        if (r.ok) return true;
        // A line the segment cannot take: it and the lines after it are parsed by the rules
        // of their place once that is known (a line past the header's count may be blank,
        // for one). Meanwhile they are only counted.
        const char* p = text;
        for (int64_t k = 0; k < got; ++k)
            p = static_cast<const char*>(std::memchr(p, '\n', size - static_cast<size_t>(p - text))) + 1;
        restAt_ = at + static_cast<uint64_t>(p - text);
        restLines_ = LinesIn(p, size - static_cast<size_t>(p - text));
        parsing = false;
        return true;
    });
    lines = segmentLines_ + inPlaceLines_ + restLines_;
}

void ThreadAsciiReader_cls::PlaceNow(int64_t base, AsciiChunkBuffer& buffer) noexcept {
    if (!result.ok) return;
    Guarded([&] { PlaceBlock(base, buffer); });
    if (!result.ok) share_->MarkFailed(block_);
}

void ThreadAsciiReader_cls::PlaceBlock(int64_t base, AsciiChunkBuffer& buffer) {
    const AsciiBodyShare_cls& s = *share_;
    if (block_ > 0) {
        const int64_t kept = std::clamp<int64_t>(s.count - base, 0, segmentLines_);
        segment_.CopyTo(s.arrays, base, kept);
        // A line the segment parsed holds values: the first past the count is reported.
        if (kept < segmentLines_) ignoredFrom_ = s.firstLine + base + kept;
        if (restAt_ < end_) {
            int64_t parsed = 0;
            const int64_t first = base + segmentLines_;
            nextLine_ = s.firstLine + first;
            if (!Scan(buffer, restAt_, false, [&](const char* text, size_t size, uint64_t) {
                    int64_t got = 0;
                    const bool ok = ParseIntoPlace(text, size, first + parsed, got);
                    parsed += got;
                    return ok;
                }))
                parsed = -1;
            // The first read told the blocks after this one where their lines go: a different
            // count now means the file changed between the two reads.
            if (result.ok && parsed != restLines_ && !s.EarlierFailed(block_)) {
                nextLine_ = s.firstLine + first;
                BuildingFailureText();
                result = SnapshotReadResult::Fail("line " + platform::FormatInt(s.firstLine + first) +
                                                      ": the file changed while it was read",
                                                  s.firstLine + first);
            }
            if (!result.ok) return;
        }
    }
    const int64_t filled = std::clamp<int64_t>(s.count - base, 0, lines);
    ClearUnfilledRange(s.grammar, base, filled, s.arrays);
}

// ---------------------------------------------------------------------------------------
// Placement

AsciiPlacement_cls::AsciiPlacement_cls(size_t blocks, size_t workers)
    : bases_(blocks, 0),
      parsed_(blocks),
      reported_(blocks, 0),
      ready_(blocks, 0),
      placed_(blocks, 0),
      parsedBy_(blocks, 0),
      orders_(workers) {
    for (Orders& o : orders_) o.place.reserve(blocks);  // the reports must not take memory
}

const AsciiPlacement_cls::Orders& AsciiPlacement_cls::Report(size_t block, size_t worker, const Parsed& parsed,
                                                             bool allHandedOut) {
    Orders& mine = orders_[worker];
    mine.offer = -1;
    mine.offerBase = 0;
    mine.place.clear();
    std::lock_guard<std::mutex> lock(lock_);
    const size_t n = parsed_.size();
    parsed_[block] = parsed;
    reported_[block] = 1;
    parsedBy_[block] = worker;
    const size_t before = known_;
    for (; known_ < n && reported_[known_]; ++known_) {
        const Parsed& k = parsed_[known_];
        allOk_ = allOk_ && k.ok;
        if (known_ + 1 < n) bases_[known_ + 1] = bases_[known_] + k.lines;
        ready_[known_] = allOk_ && k.complete ? 1 : 0;
        allReady_ = allReady_ && ready_[known_];
    }
    if (known_ != before && known_ < n && allReady_) {
        mine.offer = static_cast<int>(known_);
        mine.offerBase = bases_[known_];
    }
    for (size_t k = 0; k < known_; ++k)
        if (ready_[k] && !placed_[k] && (parsedBy_[k] == worker || allHandedOut)) {
            placed_[k] = 1;
            mine.place.push_back(k);
        }
    return mine;
}

int64_t AsciiPlacement_cls::Base(size_t block) const {
    std::lock_guard<std::mutex> lock(lock_);
    return bases_[block];
}

bool AsciiPlacement_cls::Placed(size_t block) const {
    std::lock_guard<std::mutex> lock(lock_);
    return placed_[block] != 0;
}

bool AsciiPlacement_cls::AnyLeft() const {
    std::lock_guard<std::mutex> lock(lock_);
    return std::find(placed_.begin(), placed_.end(), 0) != placed_.end();
}

// ---------------------------------------------------------------------------------------
// The whole body

SnapshotReadResult ThreadAsciiReader_cls::ReadBody(std::FILE* f, uint64_t fileSize, const SnapshotGrammar& g,
                                                   int64_t count, const ParticleArrays_cls& arrays, int workers,
                                                   std::atomic<int>* progress, size_t chunkBytes,
                                                   AsciiSegmentStore_cls* segments,
                                                   const AsciiReadSeams_cls* seams) {
    const size_t chunk = chunkBytes > 0 ? chunkBytes : kChunkBytes;
    if (count < 0) count = 0;

    // Skip the header lines as the header reader counts them (a final line without a line
    // feed is a line too).
    const int64_t headerLines = static_cast<int64_t>(g.HeaderValueCount());
    const int64_t firstLine = headerLines + 1;
    uint64_t bodyOffset = 0;
    {
        char head[4096];  // header lines are short; a long one just takes more reads
        int64_t seen = 0;
        bool partial = false;  // bytes after the last line feed so far
        while (seen < headerLines) {
            if (bodyOffset >= fileSize) {
                if (partial) ++seen;
                if (seen < headerLines)
                    return SnapshotReadResult::Fail("line " + platform::FormatInt(seen + 1) + ": the header ends early",
                                                    seen + 1);
                break;
            }
            const size_t want = static_cast<size_t>(std::min<uint64_t>(sizeof head, fileSize - bodyOffset));
            const int64_t got = platform::ReadFileAt(f, bodyOffset, head, want);
            if (got < 0) return SnapshotReadResult::Fail("cannot read the file: " + std::string(std::strerror(errno)));
            if (got == 0) {
                fileSize = bodyOffset;  // shorter than it was a moment ago
                continue;
            }
            const char* p = head;
            const char* const end = p + got;
            while (seen < headerLines && p < end) {
                const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
                if (!nl) break;
                ++seen;
                p = static_cast<const char*>(nl) + 1;
            }
            partial = p < end;
            bodyOffset += seen < headerLines ? static_cast<uint64_t>(got) : static_cast<uint64_t>(p - head);
        }
    }
    const uint64_t bodySize = fileSize > bodyOffset ? fileSize - bodyOffset : 0;
    if (bodySize == 0) return CheckBodyLineCount(0, count, firstLine);

    // At least a chunk per block: a smaller block costs a thread for little work.
    const uint64_t chunks = (bodySize + chunk - 1) / chunk;
    const int threads = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(std::clamp(workers, 1, 64)), chunks));
    const int n = threads == 1 ? 1
                               : static_cast<int>(std::min<uint64_t>(
                                     static_cast<uint64_t>(threads) * kBlocksPerWorker, chunks));
    AsciiBodyShare_cls share(f, bodyOffset, bodySize, count, firstLine, g, arrays, n, chunk, progress);
    auto cut = [&](int w) {
        const uint64_t k = static_cast<uint64_t>(w);
        return bodySize / static_cast<uint64_t>(n) * k + bodySize % static_cast<uint64_t>(n) * k / static_cast<uint64_t>(n);
    };
    // Every block and buffer is made before the first worker runs, so that running out of
    // memory here can never leave a started worker behind.
    std::vector<std::unique_ptr<ThreadAsciiReader_cls>> pool;
    pool.reserve(static_cast<size_t>(n));
    for (int w = 0; w < n; ++w) {
        pool.push_back(std::make_unique<ThreadAsciiReader_cls>());
        pool.back()->Setup(&share, w, cut(w), cut(w + 1));
    }
    // The segments take the memory an earlier read kept, block by block (a reload cuts the
    // same blocks), and give back theirs when the read ends, however it ends: the workers
    // have been joined by then. Meanwhile the store counts what they hold. A read of one
    // block has no segments: the store stays as it is.
    AsciiSegmentStore_cls* const store = pool.size() > 1 ? segments : nullptr;
    if (store) {
        std::lock_guard<std::mutex> lock(store->lock_);
        std::vector<AsciiSegmentStore_cls::Piece>& pieces = store->pieces_;
        pieces.reserve(pool.size());  // first: the give-back at the end then takes no memory
        store->lent_ = true;
        store->freeOnReturn_ = false;
        // Block k takes what block k held: a reload of the same shape asks for as much.
        const size_t used = std::min(pieces.size(), pool.size() - 1);
        for (size_t k = 1; k < pool.size(); ++k) {
            pool[k]->segment_.CountIn(&store->bytes_);
            if (k - 1 < used && pieces[k - 1].store) pool[k]->segment_.Adopt(pieces[k - 1].store, pieces[k - 1].bytes);
        }
        pieces.erase(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(used));
        store->FreePieces();
    }
    struct KeepSegments {
        AsciiSegmentStore_cls* store;
        std::vector<std::unique_ptr<ThreadAsciiReader_cls>>& pool;
        ~KeepSegments() {
            if (!store) return;
            std::lock_guard<std::mutex> lock(store->lock_);
            // Freed while the read had it: what the segments hold goes too.
            const bool keep = !store->freeOnReturn_;
            for (size_t k = 1; k < pool.size(); ++k) {
                size_t bytes = 0;
                void* p = pool[k]->segment_.Release(bytes);
                if (keep) {
                    store->pieces_.push_back({p, bytes});  // by block, memory or none
                } else if (p) {
                    platform::FreeLargeBuffer(p);
                    store->bytes_.fetch_sub(static_cast<int64_t>(bytes), std::memory_order_acq_rel);
                }
            }
            store->lent_ = false;
            store->freeOnReturn_ = false;
        }
    } keep{store, pool};
    share.seams = seams;
    std::vector<AsciiChunkBuffer> buffers(static_cast<size_t>(threads));
    for (AsciiChunkBuffer& b : buffers) {
        b.data.reset(new char[chunk]);  // not cleared: every byte is read into before use
        b.capacity = chunk;
    }
    // Each step: the workers take the blocks in turn, the calling thread being the last of
    // them; one that cannot start is run here after it.
    // `next` is the next block to hand out.
    std::atomic<int> next{0};
    auto step = [&](auto&& work) {
        next.store(0, std::memory_order_relaxed);
        ForkJoin_cls group;
        for (AsciiChunkBuffer& b : buffers)
            group.Add([&work, &next, &pool, buf = &b] {
                for (int k; (k = next.fetch_add(1, std::memory_order_relaxed)) < static_cast<int>(pool.size());) {
                    // An exception leaving a worker would end the program: it fails the block.
                    ThreadAsciiReader_cls& t = *pool[static_cast<size_t>(k)];
                    t.Guarded([&] { work(t, *buf); });
                    if (!t.result.ok) t.share_->MarkFailed(t.block_);
                }
            });
        group.Run(1);
        group.Join();
    };
    // A block whose earlier blocks have all parsed well knows where its lines go: when it
    // has nothing left to parse, it is put there while the other blocks still parse,
    // instead of in the second step. Such a placing cannot fail. The worker that parsed a
    // block places it, when it learns the place or at the end of its next block: the blocks
    // of a round end at about the same time, and the one worker that happens to end last
    // would otherwise copy the segments of all the others and start its next block late.
    // Once every block has been handed out, a worker places any block whose place it
    // learns: the worker that parsed it may have ended.
    AsciiPlacement_cls placement(pool.size(), buffers.size());
    step([&](ThreadAsciiReader_cls& t, AsciiChunkBuffer& b) {
        t.ParseNow(b);
        AsciiPlacement_cls::Parsed parsed;
        parsed.ok = t.result.ok;
        parsed.lines = t.lines;
        parsed.complete = t.restAt_ == t.end_;
        const bool allHandedOut = next.load(std::memory_order_relaxed) >= static_cast<int>(pool.size());
        const AsciiPlacement_cls::Orders& orders = placement.Report(
            static_cast<size_t>(t.block_), static_cast<size_t>(&b - buffers.data()), parsed, allHandedOut);
        // The first block still parsing now knows its place when every block before it has
        // parsed all its lines well: it parses the rest of its lines into place instead of
        // into its segment. (A block with lines left for the second step may yet fail on
        // one of them, which must be the failure reported.)
        if (orders.offer >= 0) pool[static_cast<size_t>(orders.offer)]->OfferBase(orders.offerBase);
        for (size_t k : orders.place) pool[k]->PlaceNow(placement.Base(k), b);
    });
    for (auto& t : pool)
        if (!t->result.ok) return t->result;  // blocks are in line order: the first failure
    // The second step, for the blocks left: none when every line parsed at the first go.
    if (placement.AnyLeft())
        step([&placement](ThreadAsciiReader_cls& t, AsciiChunkBuffer& b) {
            const size_t k = static_cast<size_t>(t.block_);
            if (!placement.Placed(k)) t.PlaceNow(placement.Base(k), b);
        });
    int64_t total = 0;
    int64_t ignoredFrom = -1;
    for (auto& t : pool) {
        if (!t->result.ok) return t->result;
        total += t->lines;
        if (ignoredFrom < 0) ignoredFrom = t->ignoredFrom_;  // and the first extra line
    }
    SnapshotReadResult r = CheckBodyLineCount(total, count, firstLine);
    if (r.ok && ignoredFrom >= 0) {
        r.ignoredFrom = ignoredFrom;
        r.warning = IgnoredLinesWarning(ignoredFrom, count);
    }
    return r;
}
