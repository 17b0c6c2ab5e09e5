// The key list of a key-framed value: its keys in time order, and the coefficients of each
// segment's interpolation, built on the GUI thread after an edit and read by evaluation.
#pragma once

#include "timeline/ParamKey.h"
#include "timeline/ParamSegment.h"

#include <cstddef>
#include <utility>
#include <vector>

/// The keys of one parameter, read like a vector. Every access that can change a key
/// (Edit(), the non-const iterators, the vector operations) marks the segment coefficients
/// out of date; Evaluate then computes each segment from its keys, as fast as before they
/// existed, until BuildSegments runs again. So no write, from any code, can leave a value
/// evaluated from old coefficients, as long as a reference or iterator taken for writing is
/// not written through after the next BuildSegments. Selection bytes are written by
/// SetSelected, which keeps the coefficients: a click changes no value.
/// Threads: everything but the const readers and Segments is for the GUI thread; the const
/// readers are safe from workers while nobody edits the keys. A writing access counts as an
/// edit even when it only reads (it clears the flag the workers read): read through a const
/// path (Keys()) where nothing is written.
class ParamKeyList_cls {
public:
    using value_type = ParamKey_cls;
    using iterator = std::vector<ParamKey_cls>::iterator;
    using const_iterator = std::vector<ParamKey_cls>::const_iterator;

    ParamKeyList_cls() = default;
    ParamKeyList_cls& operator=(std::vector<ParamKey_cls> keys) {
        Edit() = std::move(keys);
        return *this;
    }

    // ---- reading ----
    size_t size() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }
    const ParamKey_cls* data() const { return keys_.data(); }
    const ParamKey_cls& operator[](size_t i) const { return keys_[i]; }
    const ParamKey_cls& front() const { return keys_.front(); }
    const ParamKey_cls& back() const { return keys_.back(); }
    const_iterator begin() const { return keys_.begin(); }
    const_iterator end() const { return keys_.end(); }
    const_iterator cbegin() const { return keys_.cbegin(); }
    const_iterator cend() const { return keys_.cend(); }
    /// The keys as a vector (read only).
    const std::vector<ParamKey_cls>& Keys() const { return keys_; }
    operator const std::vector<ParamKey_cls>&() const { return keys_; }

    // ---- writing (each marks the coefficients out of date) ----
    /// The keys for writing.
    std::vector<ParamKey_cls>& Edit() {
        current_ = false;
        return keys_;
    }
    ParamKey_cls& operator[](size_t i) { return Edit()[i]; }
    ParamKey_cls& front() { return Edit().front(); }
    ParamKey_cls& back() { return Edit().back(); }
    iterator begin() { return Edit().begin(); }
    iterator end() { return Edit().end(); }
    void push_back(const ParamKey_cls& key) { Edit().push_back(key); }
    template <class... Args>
    ParamKey_cls& emplace_back(Args&&... args) {
        return Edit().emplace_back(std::forward<Args>(args)...);
    }
    iterator erase(const_iterator at) { return Edit().erase(at); }
    iterator insert(const_iterator at, const ParamKey_cls& key) { return Edit().insert(at, key); }
    void clear() { Edit().clear(); }
    void resize(size_t n) { Edit().resize(n); }

    /// Sets the selection byte of key i (no value changes: the coefficients stay).
    void SetSelected(size_t i, uint8_t on) { keys_[i].selected = on; }

    // ---- segment coefficients ----
    /// Builds the coefficients of every segment for `period` from the keys as they are.
    /// GUI thread, with no worker evaluating this parameter.
    void BuildSegments(int period) {
        segments_.resize(keys_.size() > 1 ? keys_.size() - 1 : 0);
        for (size_t i = 0; i + 1 < keys_.size(); ++i)
            segments_[i] = ParamSegment_cls::Of(keys_[i], keys_[i + 1], period);
        period_ = period;
        current_ = true;
    }
    /// The coefficients of segment i (keys i and i + 1) in [i], or null when they are out of
    /// date or were built for another period.
    const ParamSegment_cls* Segments(int period) const {
        return current_ && period_ == period ? segments_.data() : nullptr;
    }

private:
    std::vector<ParamKey_cls> keys_;
    std::vector<ParamSegment_cls> segments_;
    int period_ = 0;
    /// Cleared by every writing access. A plain flag, so that a loop evaluating the curve
    /// keeps it and the keys in registers (an atomic load is done anew each time and makes
    /// the compiler reload the rest).
    bool current_ = false;
};
