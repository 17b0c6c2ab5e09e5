// Snapshot files from particle arrays, in any record grammar.
#include "data/SnapshotWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "data/ThreadExportText.h"
#include "platform/AtomicFile.h"

// Any negative n is treated as 0. Every column is refilled with zeros, so earlier values are lost.
// Position and velocity hold three floats per particle.
void SnapshotParticles::Resize(int64_t n) {
    const size_t un = static_cast<size_t>(std::max<int64_t>(0, n));
    position.assign(3 * un, 0.0f);
    velocity.assign(3 * un, 0.0f);
    radius.assign(un, 0.0f);
    value1.assign(un, 0.0f);
    id.assign(un, 0);
    type.assign(un, 0);
}

SnapshotArraysView::SnapshotArraysView(const SnapshotParticles& ps)
    : position(ps.position.data()),
      velocity(ps.velocity.data()),
      radius(ps.radius.data()),
      value1(ps.value1.data()),
      id(ps.id.data()),
      type32(ps.type.data()),
      count(ps.Count()) {}

// Counts the indices 0, stride, 2·stride, … that lie below count. For example, count 10 and stride
// 3 give (10+2)/3 = 4, which are 0, 3, 6 and 9. A stride below 1 acts as 1, and a count of 0 or
// less gives 0. The record loop must step the same way, or the header count will not match the
// records.
int64_t StridedCount(int64_t count, int64_t stride) {
    stride = std::max<int64_t>(1, stride);
    return count <= 0 ? 0 : (count + stride - 1) / stride;
}

namespace {

void PutBytes(std::string& out, const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }
// Writes the raw four bytes as the machine holds them: native byte order, no conversion.
void PutF(std::string& out, float v) { PutBytes(out, &v, 4); }
void PutI(std::string& out, int32_t v) { PutBytes(out, &v, 4); }

// Shortest round-trip text, independent of the locale.
template <typename T>
void PutText(std::string& out, T v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// "%f" of a float, as the C library prints it in the "C" locale, without its cost: a float
// times 10^6 is exact in a double (24 + 20 significant bits), so rounding that product to an
// integer (ties to even, like the library's exact decimal rounding) gives the six decimals.
void PutFixed(std::string& out, float f) {
    // Worked example: 1.5f is scaled to 1500000. The six low digits give "000000", then the '.',
    // then the remaining 1, which yields "1.500000".
    const double scaled = static_cast<double>(f) * 1e6;
    // This bound keeps the magnitude below what unsigned long long holds. NaN fails every
    // comparison, so the negated test also sends it to the general path.
    if (!(std::fabs(scaled) < 9.0e18)) {  // huge, infinite or NaN: the general (slower) form
        char buf[80];
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(f), std::chars_format::fixed, 6);
        out.append(buf, r.ptr);
        return;
    }
    // With the default rounding mode, nearbyint sends ties to even.
    const unsigned long long units = static_cast<unsigned long long>(std::nearbyint(std::fabs(scaled)));
    char buf[32];
    char* p = buf + sizeof buf;
    unsigned long long v = units;
    for (int k = 0; k < 6; ++k) {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    *--p = '.';
    // This is a do-while so the integer part always has a digit: 0.25f becomes "0.250000", not
    // ".250000".
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    // signbit also catches negative zero and small negatives that round to zero, so both print as
    // "-0.000000".
    if (std::signbit(f)) *--p = '-';
    out.append(p, static_cast<size_t>(buf + sizeof buf - p));
}

}  // namespace

// Time is narrowed to float and count to int32 in binary form. Codes 2, 3 and 4 write 1, 3 and 10
// placeholder values. Any other code writes nothing.
void AppendSnapshotHeader(const SnapshotGrammar& g, double time, int64_t count, std::string& out,
                          SnapshotText text) {
    const bool binary = g.dataType == SNAPSHOT_BINARY;
    const bool fixed = text == SnapshotText::Fixed;
    for (int code : g.headerCodes) {
        switch (code) {
            case 0:
                if (binary) PutF(out, static_cast<float>(time));
                else if (fixed) PutFixed(out, static_cast<float>(time)), out += '\n';
                else PutText(out, time), out += '\n';
                break;
            case 1:
                if (binary) PutI(out, static_cast<int32_t>(count));
                else PutText(out, count), out += '\n';
                break;
            case 2:
            case 3:
            case 4: {
                const int values = code == 2 ? 1 : code == 3 ? 3 : 10;
                for (int k = 0; k < values; ++k) {
                    if (binary) PutF(out, 0.0f);
                    else out += fixed ? "dummy\n" : "0\n";
                }
                break;
            }
            default:
                break;
        }
    }
}

// The range [first, end) is clipped to [0, count) and visited from first in steps of stride.
// Binary records have no separators or line feeds. Fixed text puts a blank after every value,
// including the last. Round-trip text puts single blanks between values only.
void AppendSnapshotRecords(const SnapshotGrammar& g, const SnapshotArraysView& ps, int64_t first, int64_t end,
                           int64_t stride, SnapshotText text, std::string& out) {
    const bool binary = g.dataType == SNAPSHOT_BINARY;
    const bool fixed = text == SnapshotText::Fixed;
    stride = std::max<int64_t>(1, stride);
    first = std::max<int64_t>(0, first);
    end = std::min(end, ps.count);
    for (int64_t i = first; i < end; i += stride) {
        // A fresh flag per particle keeps round-trip lines from starting with a blank.
        bool blank = false;  // a value precedes on this round-trip ASCII line
        auto sep = [&] {
            if (blank) out += ' ';
            blank = true;
        };
        auto putF = [&](float v) {
            if (binary) {
                PutF(out, v);
            } else if (fixed) {
                PutFixed(out, v);
                out += ' ';
            } else {
                sep();
                PutText(out, v);
            }
        };
        auto putI = [&](int32_t v) {
            if (binary) {
                PutI(out, v);
            } else if (fixed) {
                PutText(out, v);
                out += ' ';
            } else {
                sep();
                PutText(out, v);
            }
        };
        auto putZeros = [&](int n) {
            for (int k = 0; k < n; ++k) {
                if (binary) PutF(out, 0.0f);
                else if (fixed) out += "0 ";
                else sep(), out += '0';
            }
        };
        // A null column reads as zeros, so the grammar may name a column the view does not carry.
        auto at3 = [&](const float* a, int c) { return a ? a[3 * i + c] : 0.0f; };
        auto at = [&](const float* a) { return a ? a[i] : 0.0f; };
        for (int code : g.bodyCodes) {
            switch (code) {
                case 0: for (int c = 0; c < 3; ++c) putF(at3(ps.position, c)); break;
                case 1: for (int c = 0; c < 3; ++c) putF(at3(ps.velocity, c)); break;
                case 2: putZeros(1); break;
                case 3: putZeros(3); break;
                case 4: putZeros(10); break;
                case 5: putF(at(ps.radius)); break;
                case 6: putI(ps.id ? ps.id[i] : 0); break;
                // When both widths are set, the one-byte types take precedence over the 32-bit
                // ones.
                case 7: putI(ps.type8 ? ps.type8[i] : ps.type32 ? ps.type32[i] : 0); break;
                case 8: putF(at(ps.value1)); break;
                default: break;
            }
        }
        if (!binary) out += '\n';
    }
}

void AppendSnapshotRecords(const SnapshotGrammar& g, const SnapshotParticles& ps, int64_t first, int64_t end,
                           std::string& out) {
    // Every record with stride 1, in round-trip text.
    AppendSnapshotRecords(g, SnapshotArraysView(ps), first, end, 1, SnapshotText::RoundTrip, out);
}

std::string EncodeSnapshot(const SnapshotGrammar& g, double time, const SnapshotParticles& ps) {
    std::string out;
    // The full count is correct here because EncodeSnapshot writes every particle.
    AppendSnapshotHeader(g, time, ps.Count(), out);
    AppendSnapshotRecords(g, ps, 0, ps.Count(), out);
    return out;
}

bool WriteSnapshotFile(const std::string& path, const SnapshotGrammar& g, double time, const SnapshotArraysView& ps,
                       int64_t stride, SnapshotText text, std::string& error, int workers) {
    // Clamped first, since kPiece and StridedCount both depend on a stride of at least 1.
    stride = std::max<int64_t>(1, stride);
    // Written beside the file and renamed over it when whole: a full disk leaves a file
    // that stood under the name as it was, and no part of the new one.
    auto writeAll = [&](std::FILE* f) {
        std::string piece;
        piece.reserve(1 << 22);
        // The header states the strided count, so it matches the records actually written.
        AppendSnapshotHeader(g, time, StridedCount(ps.count, stride), piece, text);
        // Only text files with more than one worker are formatted in parallel. Binary output
        // always takes the loop below.
        if (g.dataType != SNAPSHOT_BINARY && workers > 1) {
            // Making the text is the cost of an ASCII file: workers format, this thread writes.
            if (std::fwrite(piece.data(), 1, piece.size(), f) != piece.size()) return false;
            return ThreadExportText_cls::FormatAll(
                g, ps, stride, text, workers,
                [f](const std::string& t) { return t.empty() || std::fwrite(t.data(), 1, t.size(), f) == t.size(); });
        }
        // kPiece is a multiple of stride, so each piece starts on the stride grid. The records
        // continue across pieces with no gap or repeat, and each piece holds at most 65536
        // records.
        const int64_t kPiece = 65536 * stride;  // particles visited per piece
        for (int64_t first = 0;; first += kPiece) {
            // On the first pass, piece still holds the header, so the header and the first records
            // go out in one fwrite.
            AppendSnapshotRecords(g, ps, first, first + kPiece, stride, text, piece);
            if (!piece.empty() && std::fwrite(piece.data(), 1, piece.size(), f) != piece.size()) return false;
            piece.clear();
            // With a count of 0 the loop runs once and writes only the header.
            if (first + kPiece >= ps.count) break;
        }
        return true;
    };
    AtomicWriteReport report;
    if (!AtomicFile_cls::WriteWith(path, writeAll, report)) {
        // On success error is left as it was; it is set only on failure.
        error = report.Text(path);
        return false;
    }
    return true;
}

bool WriteSnapshotFile(const std::string& path, const SnapshotGrammar& g, double time, const SnapshotParticles& ps,
                       std::string& error) {
    // Writes every particle as round-trip text.
    return WriteSnapshotFile(path, g, time, SnapshotArraysView(ps), 1, SnapshotText::RoundTrip, error);
}
