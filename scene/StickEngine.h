// The sticks (bonds) of one Stick filter: index pairs read from a stick file or found by a
// distance rule among the drawn particles, checked against the particle count, drawn as
// lines or open cylinders and written as eight POV-Ray unions "STICKS0".."STICKS7".
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <wx/string.h>

/// The particles one stick computation or drawing sees, as plain arrays (the drawable
/// frame's, borrowed for the call).
struct StickFrame_cls {
    const float* positions = nullptr;   ///< x, y, z per particle
    const uint8_t* types = nullptr;     ///< particle type per particle (null: all type 0)
    int64_t count = 0;                  ///< particles in the arrays
    double time = 0.0;                  ///< time of the frame (part of the computation key)
    /// Identity of the data the frame was built from (its snapshot's load generation): a
    /// frame of other data with the same time and count is searched again.
    uint64_t source = 0;
    int stride = 1;                     ///< every stride-th particle holds a position
    /// The draw order: `orderCount` records `orderStride` bytes apart, each starting with
    /// the int particle index. Null: every particle in index order.
    const unsigned char* orderBase = nullptr;
    size_t orderStride = sizeof(int);
    size_t orderCount = 0;

    /// Particle index of draw-order position i.
    int OrderIndex(size_t i) const;
    /// Number of draw-order positions.
    size_t OrderSize() const { return orderBase ? orderCount : size_t(count < 0 ? 0 : count); }
    /// A frame drawn in the order of records of type R (first field the int index).
    template <class R>
    void SetOrder(const R* records, size_t n) {
        orderBase = reinterpret_cast<const unsigned char*>(records);
        orderStride = sizeof(R);
        orderCount = n;
    }
};

/// The settings of a distance search (the Stick filter's CritType .. SpecB).
struct StickRule_cls {
    int critType = 0;     ///< 0 "Step" (d < A), 1 "Ramp" (factor 1 below A, falling to 0 at B),
                          ///< 2 "Step between A and B" (A < d < B); others find nothing
    float critA = 1.0f;   ///< distance A
    float critB = 2.0f;   ///< distance B
    int specType = 0;     ///< 0 any types, 1 only pairs of types SpecA and SpecB; others none
    int specA = 0;
    int specB = 1;
    bool operator==(const StickRule_cls& o) const;
};

/// What reading a stick file gave: the sticks, or why none were taken.
struct StickParseResult_cls {
    bool ok = false;
    std::string message;          ///< on failure: what is wrong, with the byte or line
    int64_t skippedLines = 0;     ///< text lines that held fewer than two numbers
    int64_t firstSkippedLine = 0; ///< 1-based line number of the first of them
    std::string firstSkippedText; ///< that line, cut to 40 bytes
};

/// One pair-search worker: sticks between the draw-order positions of its two slices and
/// every later position. Its result lists are its own; it touches nothing else.
class ThreadStickCalc_cls {
public:
    /// Stores the inputs; `done` is cleared.
    void Setup(const StickFrame_cls& frame, const StickRule_cls& rule, size_t s0, size_t e0, size_t s1,
               size_t e1, const class StickGrid_cls* grid);
    /// Runs both slices, then sets the done flag (release). Any thread.
    void Entry();
    bool Done() const { return done_.load(std::memory_order_acquire); }

    std::vector<int> first, second;
    std::vector<uint8_t> cls;
    std::vector<float> factor;
    /// The most sticks one worker lists; the four together list at most four times as many.
    static constexpr size_t kMaxSticks = size_t(1) << 22;
    bool full = false;  ///< the rule joined more pairs than kMaxSticks in this worker's slices

private:
    void Slice(size_t start, size_t end);
    void Consider(int i, int j);
    StickFrame_cls frame_;
    StickRule_cls rule_;
    size_t slice_[4] = {0, 0, 0, 0};
    float a2_ = 0, b2_ = 0;
    float cut2_ = 0;  ///< pairs at d² >= cut2_ are never joined
    const StickGrid_cls* grid_ = nullptr;
    std::atomic<bool> done_{false};
};

/// The stick list of one Stick filter. GUI thread only; its workers are joined before the
/// calls that start them return.
class StickEngine_cls {
public:
    StickEngine_cls();

    /// Finds the sticks of `rule` among the draw order of `frame` on `threads` workers (1..4;
    /// the list is the same for every count). Does nothing when the frame's source, time,
    /// particle count and the rule equal those of the last computation. A null `frame` does
    /// nothing.
    void Compute(const StickFrame_cls* frame, const StickRule_cls& rule, int threads = 4);
    /// True when the last computation joined more pairs than the list holds
    /// (`MaxComputedSticks`), so that the list was cut short.
    bool CutShort() const { return cutShort_; }
    static constexpr size_t MaxComputedSticks() { return 4 * ThreadStickCalc_cls::kMaxSticks; }

    /// Reads the stick file named by `pattern` (its integer conversions take the data frame
    /// number and then the neighbour mask; "%%" is a '%'; any other '%' is literal) unless
    /// that path is the one read last. Returns false when a file was tried and could not be
    /// used; `error` then says which file and why. An unchanged path returns true. What a
    /// read that worked passed over is in LoadNote().
    bool LoadBond(const std::string& pattern, int dataFrame, int neighbourMask, std::string* error = nullptr);
    /// What the last stick file read passed over: "<path> line N: '<text>' is not a stick
    /// ..." for text lines without two particle indices (the first of them, and how many);
    /// "" when every line was taken or no file was read since the list last changed.
    const std::string& LoadNote() const { return loadNote_; }

    /// Fills the list from the bytes of a stick file: ".bond" binary (`binary`) or text
    /// lines of "first second [class [factor]]". The list is emptied first; on failure it
    /// stays empty.
    StickParseResult_cls ParseBytes(std::string_view bytes, bool binary);

    /// Sets the valid flag: false without a frame (count < 0 stands for none) or when an
    /// index is not below `particleCount`. Rechecks only after a change of list or count.
    /// `stride`: only every stride-th particle of the frame is evaluated (its down-sizing);
    /// sticks to the others are neither drawn nor written.
    void CheckIndices(int64_t particleCount, int stride = 1);
    /// Image offsets from the box: E_m = base[m] scaled by size[m]; offset k sums the E_m of
    /// the bits of k. Null arguments: all offsets 0.
    void SetPeriodicOffsets(const float base[3][3], const float size[3]);
    /// True (and stored) when every factor is exactly 1 (also for an empty list).
    bool AllFactorsOne();

    /// Appends "#declare <name>=" "union{" ... "};" for k = 0..7, name =
    /// StickUnionName(`filter`, k), with one "CY(...)" line per stick of class k; the unions
    /// are written empty while the list is invalid. Uses the all-factors-one flag of the
    /// last AllFactorsOne(). `threads` 1..4. `filter`: the place of the Stick filter among
    /// the enabled ones, so that every filter's sticks keep names of their own. A stick with
    /// an end that is not finite (POV-Ray refuses the whole scene over one "nan") is left
    /// out and counted in `*nonFinite` when given.
    void WritePov(wxString& out, const float* positions, int threads = 4, int filter = 0,
                  int64_t* nonFinite = nullptr) const;
    /// The same text in bytes.
    std::string PovText(const float* positions, int threads = 4, int filter = 0, int64_t* nonFinite = nullptr) const;

    /// Empties the lists and releases their storage.
    void Clear();

    size_t Size() const { return first_.size(); }
    const std::vector<int>& First() const { return first_; }
    const std::vector<int>& Second() const { return second_; }
    const std::vector<uint8_t>& Classes() const { return class_; }
    const std::vector<float>& Factors() const { return factor_; }
    bool Valid() const { return valid_; }
    /// Why the list is not valid ("" when it is): the first stick with an index at or above
    /// the count, with its line of the text file ("line N: ...") or its byte of the ".bond"
    /// file ("byte N: ...") when the list was read from one.
    const std::string& InvalidReason() const { return invalidReason_; }
    /// Where stick `m` came from: "line N" of a text file, "byte N" of a ".bond" file, or
    /// "stick m+1" of a list that was computed or appended.
    std::string SourceOf(size_t m) const;
    const std::string& StickPath() const { return stickPath_; }
    const float* Offset(int k) const { return offsets_[k & 7]; }
    /// Sine and cosine of 0, -30, ..., -360 degrees (13 entries), for the cylinders.
    const float* SinTable() const { return sin_; }
    const float* CosTable() const { return cos_; }

    /// True when both ends of stick m are evaluated particles (see CheckIndices).
    bool Evaluated(size_t m) const { return stride_ == 1 || (first_[m] % stride_ == 0 && second_[m] % stride_ == 0); }

    /// Appends one stick (tests and readers).
    void Append(int i, int j, uint8_t cls, float factor);

private:
    std::vector<int> first_, second_;
    std::vector<uint8_t> class_;
    std::vector<float> factor_;
    float offsets_[8][3] = {};
    float sin_[13], cos_[13];
    std::string stickPath_;
    int64_t fileSize_ = 0;
    bool computed_ = false;       ///< a computation key is stored
    bool cutShort_ = false;       ///< the computed list was cut at MaxComputedSticks
    double keyTime_ = 0.0;
    uint64_t keySource_ = 0;
    int64_t keyCount_ = -1;
    StickRule_cls keyRule_;
    bool allOne_ = true;
    bool valid_ = false;
    bool listChanged_ = true;     ///< the list changed since the last check
    int64_t checkedCount_ = 0;
    int stride_ = 1;              ///< ends not a multiple of it are not evaluated
    std::string invalidReason_;
    /// Where the list came from, for SourceOf: 0 computed or appended, 1 a text file, 2 a
    /// ".bond" file.
    int source_ = 0;
    std::vector<int64_t> skippedAt_;  ///< 1-based lines of the text file passed over, ascending
    /// An index of the text file beyond the 32-bit range (kept clamped in the list, so never
    /// valid), as the file wrote it: messages quote it rather than the clamped number.
    struct WideIndex_cls {
        size_t stick;      ///< place in the list
        int end;           ///< 0 the first index, 1 the second
        std::string text;  ///< the field as written, cut to 40 bytes
    };
    std::vector<WideIndex_cls> wideIndices_;
    /// Index `end` (0 or 1) of stick `m` as the file wrote it.
    std::string IndexText(size_t m, int end) const;
    std::string loadNote_;
};

/// The POV-Ray name of the union of class-`k` sticks (0..7) of the `filter`-th enabled Stick
/// filter: "STICKS<k>" for the first, "STICKS<k>_F<filter>" for the others.
std::string StickUnionName(int filter, int k);

/// The path a stick-file pattern names for data frame `frame` and neighbour mask `mask`;
/// false (with a message) for a pattern with more than two integer conversions.
bool StickPathFor(const std::string& pattern, int frame, int mask, std::string& path, std::string* error);
