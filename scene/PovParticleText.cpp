#include "scene/PovParticleText.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "common/ForkJoin.h"
#include "platform/FileNumbers.h"
#include "scene/ThreadSPString.h"

static_assert(FLT_EVAL_METHOD == 0, "the particle numbers are rounded with double arithmetic done in double");

namespace {

const char kPovDigitPairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Fixed3 for magnitudes of 2^32 and more, infinities and NaN. A float is m·2^(b−150) with a
// 24-bit m: up to 2^54 it is an integer whose thousandths, m·2^(b−150)·1000, fit in 64 bits;
// beyond that, and for infinities and NaN, to_chars.
char* Fixed3Large(char* at, float v, uint32_t bits) {
    const uint32_t biased = (bits >> 23) & 0xffu;
    if (biased > 150 + 30)
        return std::to_chars(at, at + 64, static_cast<double>(v), std::chars_format::fixed, 3).ptr;
    if (bits >> 31) *at++ = '-';
    const uint64_t m = (bits & 0x7fffffu) | 0x800000u;
    const uint64_t whole = m << (biased - 150);
    at = std::to_chars(at, at + 24, whole).ptr;
    std::memcpy(at, ".000", 4);
    return at + 4;
}

// "%.3f" of the float widened to double, as printf writes it in the "C" locale: the exact
// binary value rounded to thousandths, ties to even, with the sign of -0 and of negatives
// that round to zero. Below 2^32 the magnitude times 1000 is exact in a double (24 + 10
// bits), and adding and taking away 2^52 rounds it to an integer the same way, ties to even
// (in the default rounding mode, which the program never changes).
// The general formatter took most of the particle text's time; this one a fraction of it.
inline char* Fixed3(char* at, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (((bits >> 23) & 0xffu) >= 127 + 32) return Fixed3Large(at, v, bits);
    if (bits >> 31) *at++ = '-';
    const double scaled = static_cast<double>(std::fabs(v)) * 1000.0;
    const uint64_t thousandths = static_cast<uint64_t>((scaled + 0x1p52) - 0x1p52);
    uint32_t part;
    if (thousandths < 10000000u) {  // below 10000: the integer digits by pairs, in 32 bits
        const uint32_t t = static_cast<uint32_t>(thousandths);
        const uint32_t whole = t / 1000u;
        part = t - whole * 1000u;
        if (whole < 10) {
            *at++ = static_cast<char>('0' + whole);
        } else if (whole < 100) {
            std::memcpy(at, kPovDigitPairs + 2 * whole, 2);
            at += 2;
        } else if (whole < 1000) {
            *at = static_cast<char>('0' + whole / 100u);
            std::memcpy(at + 1, kPovDigitPairs + 2 * (whole % 100u), 2);
            at += 3;
        } else {
            std::memcpy(at, kPovDigitPairs + 2 * (whole / 100u), 2);
            std::memcpy(at + 2, kPovDigitPairs + 2 * (whole % 100u), 2);
            at += 4;
        }
    } else {
        const uint64_t whole = thousandths / 1000u;
        part = static_cast<uint32_t>(thousandths - whole * 1000u);
        at = std::to_chars(at, at + 24, whole).ptr;
    }
    at[0] = '.';
    at[1] = static_cast<char>('0' + part / 100u);
    std::memcpy(at + 2, kPovDigitPairs + 2 * (part % 100u), 2);
    return at + 4;
}

wxString SphereMacro(int type, MaterialColors_cls& colours, bool fixed, float radius, float roughness,
                     bool singleForm, bool filterAlpha) {
    wxString out = "#macro SP" + wxString::FromAscii(platform::FormatInt(type).c_str());
    if (fixed) {
        out += filterAlpha ? "(VPos,FilterAlpha)\n" : "(VPos)\n";
        out += "sphere{ VPos," + wxString::FromAscii(platform::FormatF(radius, 6).c_str()) + "\n";
    } else {
        out += filterAlpha ? "(VPos,Radi,FilterAlpha)\n" : "(VPos,Radi)\n";
        out += "sphere{ VPos, Radi\n";
    }
    out += PovMaterialTexture("\t", colours, roughness, wxString(), filterAlpha, singleForm);
    out += "}\n#end\n";
    return out;
}

}  // namespace

float PovDownSizingFactor(int downSizing) {
    const float d = static_cast<float>(downSizing < 1 ? 1 : downSizing);
    const double dd = d;
    return static_cast<float>(std::sqrt((dd * 0.6 / 100.0 + 0.2) * (dd - 1.0) + 1.0));
}

wxString PovSphereMacro(int type, MaterialColors_cls colours, bool fixed, float radius, float roughness,
                        bool singleForm) {
    return SphereMacro(type, colours, fixed, radius, roughness, singleForm, false);
}

wxString PovSphereMacroFilterAlpha(int type, MaterialColors_cls colours, bool fixed, float radius, float roughness,
                                   bool singleForm) {
    return SphereMacro(type, colours, fixed, radius, roughness, singleForm, true);
}

namespace {

/// "0, 2": the types for which `pick` holds; "" for none.
template <typename Pick>
std::string PovTypeList(Pick&& pick) {
    std::string types;
    for (int t = 0; t < 4; ++t)
        if (pick(t)) types += std::string(types.empty() ? "" : ", ") + std::to_string(t);
    return types;
}

}  // namespace

std::string PovInvisibleTypesNote(const PovParticleCounts_cls& counts, const float constantFactors[4]) {
    // Only the types, not how many particles: an animation run tells the note once while it
    // stays the same, and the counts change from frame to frame.
    const std::string noRadius = PovTypeList(
        [&](int t) { return counts.zeroRadiusOfType[t] > counts.roundedRadiusOfType[t]; });
    const std::string rounded = PovTypeList([&](int t) { return counts.roundedRadiusOfType[t] > 0; });
    const std::string atOrigin = PovTypeList([&](int t) {
        return counts.atOriginOfType[t] >= 2 && 2 * counts.atOriginOfType[t] > counts.writtenOfType[t];
    });
    std::string note;
    // Each part a sentence of its own; the first follows the "POV-Ray: " that opens the note.
    const auto add = [&note](std::string part) {
        if (note.empty()) part[0] = char(std::tolower(static_cast<unsigned char>(part[0])));
        note += (note.empty() ? "POV-Ray: " : "\n") + part;
    };
    if (!noRadius.empty()) {
        // The constant radius is the factor itself: at its default of 0.001 a sphere is far
        // below a pixel, so the remedy names the factor as it stands.
        std::string now;
        if (constantFactors) {
            std::string first;
            bool same = true;
            for (int t = 0; t < 4; ++t) {
                if (counts.zeroRadiusOfType[t] <= counts.roundedRadiusOfType[t]) continue;
                const std::string v = platform::FormatG(constantFactors[t]);
                now += std::string(now.empty() ? "" : ", ") + "type " + std::to_string(t) + ": " + v;
                if (first.empty()) first = v;
                same = same && v == first;
            }
            now = " (now " + (same ? first : now) + ")";
        }
        add("Particles of type " + noRadius +
            " are written with radius 0 and will not show in the rendered image.\n"
            "Their Radius is \"Use Data\", and the data give them no radius.\n"
            "To draw them, set \"Type/Quality\" to \"Sphere\" (which opens the Radius choice),\nthe Radius to "
            "\"Constant (unity)\" and its \"Radius Factor\"" + now +
            " to the radius they are to have in scene units;\nthe views then show them at the size the render "
            "gives them.");
    }
    if (!rounded.empty())
        add("Particles of type " + rounded +
            " have radii that round to 0 at the three decimals of the scene text (below 0.0005 "
            "after the type's radius factor): they are written with radius 0 and will not show.");
    if (!atOrigin.empty())
        add("Most particles of type " + atOrigin +
            " are written at <0.000,0.000,0.000>: their positions round to 0 at the three decimals "
            "of the scene text.");
    if (!rounded.empty() || !atOrigin.empty())
        note += "\nThe data are too small for the scene text: the Data Loader's \"Scaling\" enlarges "
                "positions, velocities and radii when they are loaded.";
    return note;
}

size_t PovParticleLine(char* buf, int type, const PovParticleType_cls& t, float x, float y, float z, float r,
                       float w) {
    char* p = buf;
    *p++ = 'S';
    *p++ = 'P';
    p = std::to_chars(p, p + 12, type).ptr;
    *p++ = '(';
    *p++ = '<';
    float values[5] = {x, y, z};
    int count = 3;
    if (!t.fixedRadius) values[count++] = r;
    if (!t.plainMacro) values[count++] = w;
    // One place that formats a number, so that the formatter is compiled into this loop. Each
    // number is followed by ',' (the point's last by ">,"); the last comma becomes ')'.
    for (int k = 0; k < count; ++k) {
        p = Fixed3(p, values[k]);
        if (k == 2) *p++ = '>';
        *p++ = ',';
    }
    p[-1] = ')';
    *p++ = '\n';
    return static_cast<size_t>(p - buf);
}

namespace {

// Records of one chunk, and chunks formatted ahead of the writer per worker: a chunk's text
// (about 0.6 MB) is written while later ones are formatted, into buffers that are allocated
// once and stay warm in the cache; the whole text is never copied.
constexpr int64_t kPovChunkRecords = 16384;
constexpr int kPovSlotsPerWorker = 2;

// Bytes to reserve for n lines (most take under 40), or 0 when that cannot be had at all.
size_t LineRoom(int64_t n) {
    if (n <= 0) return 0;
    if (static_cast<uint64_t>(n) > (std::numeric_limits<size_t>::max() / 2) / 40) return 0;
    return static_cast<size_t>(n) * 40;
}

std::string TypeMacros(const PovParticleType_cls types[4], bool singleForm) {
    std::string out;
    for (int t = 0; t < 4; ++t) {
        const PovParticleType_cls& ty = types[t];
        if (ty.drawType > 3) continue;
        const wxString macro =
            ty.plainMacro
                ? PovSphereMacro(t, ty.colours, ty.fixedRadius, ty.radius, kPovParticleRoughness, singleForm)
                : PovSphereMacroFilterAlpha(t, ty.colours, ty.fixedRadius, ty.radius, kPovParticleRoughness,
                                            singleForm);
        out += macro.utf8_string();
    }
    return out;
}

// Formats the lines of the draw order chunk by chunk on up to four workers and this thread,
// and hands each chunk's text to `emit` in draw order. `emit(bytes, size)` returns false when
// the text could not be taken (out of memory): nothing more is handed on and the counts say
// so. `room` is false when the whole text can be seen not to fit before any line is formatted.
template <typename Emit>
PovParticleCounts_cls WriteLines(Emit&& emit, bool room, const PovParticleType_cls types[4],
                                 const PovParticleFrame_cls& frame, int threads) {
    PovParticleCounts_cls counts;
    const int64_t n = frame.orderCount > 0 && frame.orderIndex && frame.orderWeight ? frame.orderCount : 0;
    const bool haveArrays = frame.positions && frame.types && frame.radii;
    const int w = threads < 1 ? 1 : threads > 4 ? 4 : threads;
    if (n > 0 && !haveArrays) {
        counts.badRecords = n;
        return counts;
    }
    if (n > 0 && !room) {
        counts.outOfMemory = true;
        return counts;
    }
    if (n == 0) return counts;
    SPTextRing_cls ring(types, &frame, n, kPovChunkRecords, kPovSlotsPerWorker * w + 1);
    // Declared after the ring, so that it joins the workers before the ring goes; the ring is
    // stopped before that on every way out, so that no worker waits for a slot meanwhile.
    ForkJoin_cls group;
    struct StopFirst_cls {
        SPTextRing_cls& ring;
        ~StopFirst_cls() { ring.Stop(); }
    } stopFirst{ring};
    // Workers that cannot be built or started leave their chunks to the others and to this
    // thread, which formats the chunk it waits for whenever nobody has claimed it: the text is
    // whole with any number of workers, none included. A one-chunk text is formatted here.
    if (ring.Chunks() > 1) {
        try {
            for (int k = 0; k < w; ++k) {
                auto worker = std::make_unique<ThreadSPString_cls>(&ring);
                group.Add(std::move(worker), [] {});
            }
        } catch (const std::bad_alloc&) {
            // fewer workers
        }
        group.Run(0, false);
    }
    for (int64_t j = 0; j < ring.Chunks(); ++j) {
        const SPTextSlot_cls& chunk = ring.Take(j);
        if (chunk.used > 0 && !emit(chunk.buffer.bytes.get(), chunk.used)) {
            counts.outOfMemory = true;
            break;
        }
        counts.written += chunk.counts.written;
        counts.nonFinite += chunk.counts.nonFinite;
        counts.badRecords += chunk.counts.badRecords;
        for (int t = 0; t < 4; ++t) {
            counts.writtenOfType[t] += chunk.counts.writtenOfType[t];
            counts.zeroRadiusOfType[t] += chunk.counts.zeroRadiusOfType[t];
            counts.roundedRadiusOfType[t] += chunk.counts.roundedRadiusOfType[t];
            counts.atOriginOfType[t] += chunk.counts.atOriginOfType[t];
        }
        // A chunk that ran out of memory kept its lines whole; nothing after them is written.
        if (chunk.counts.outOfMemory) {
            counts.outOfMemory = true;
            break;
        }
        ring.Release(j);
    }
    return counts;
}

}  // namespace

PovParticleCounts_cls PovWriteParticles(std::string& out, const PovParticleType_cls types[4],
                                        const PovParticleFrame_cls& frame, bool singleForm, int threads) {
    out += TypeMacros(types, singleForm);
    out += "#declare PARTICLES=\nunion{\n";
    const int64_t n = frame.orderCount > 0 ? frame.orderCount : 0;
    bool room = true;
    try {
        const size_t want = LineRoom(n);
        if (n > 0 && want == 0) room = false;
        else out.reserve(out.size() + want + 8);
    } catch (const std::exception&) {  // bad_alloc, or length_error beyond what a string holds
        room = false;
    }
    auto append = [&out](const char* bytes, size_t size) {
        try {
            out.append(bytes, size);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    const PovParticleCounts_cls counts = WriteLines(append, room, types, frame, threads);
    out += "};\n\n";
    return counts;
}

PovParticleCounts_cls PovWriteParticles(std::FILE* out, const PovParticleType_cls types[4],
                                        const PovParticleFrame_cls& frame, bool singleForm, int threads) {
    PovParticleCounts_cls counts;
    bool failed = false;
    auto write = [out, &failed](const char* bytes, size_t size) {
        if (!failed && size > 0 && std::fwrite(bytes, 1, size, out) != size) failed = true;
        return !failed;
    };
    const std::string head = TypeMacros(types, singleForm) + "#declare PARTICLES=\nunion{\n";
    if (write(head.data(), head.size())) {
        counts = WriteLines(write, true, types, frame, threads);
        if (failed) counts.outOfMemory = false;  // the chunk was formatted; the file refused it
        static const char tail[] = "};\n\n";
        write(tail, sizeof tail - 1);
    }
    counts.writeFailed = failed;
    return counts;
}

PovParticleCounts_cls PovWriteParticles(wxString& out, const PovParticleType_cls types[4],
                                        const PovParticleFrame_cls& frame, bool singleForm, int threads) {
    // Every byte of the text is ASCII (numbers, names and the material text): widening each one
    // is all the conversion needs. Each chunk goes through a small buffer straight into the
    // reserved text, so a million lines make no narrow copy of the whole text.
    const size_t before = out.length();
    bool wideFull = false;
    auto widen = [&out, &wideFull](const char* bytes, size_t size) {
        try {
            wchar_t chunk[8192];
            for (size_t at = 0; at < size;) {
                const size_t n = std::min(size - at, sizeof chunk / sizeof chunk[0]);
                for (size_t i = 0; i < n; ++i) chunk[i] = static_cast<unsigned char>(bytes[at + i]);
                out.append(chunk, n);
                at += n;
            }
            return true;
        } catch (const std::exception&) {
            wideFull = true;
            return false;
        }
    };
    PovParticleCounts_cls counts;
    try {
        const std::string head = TypeMacros(types, singleForm) + "#declare PARTICLES=\nunion{\n";
        const int64_t n = frame.orderCount > 0 ? frame.orderCount : 0;
        const size_t want = LineRoom(n);
        if (n > 0 && want == 0) throw std::bad_alloc();
        out.reserve(before + head.size() + want + 8);
        if (!widen(head.data(), head.size())) throw std::bad_alloc();
        // A worker that ran out keeps the lines before it; the wide text itself running out
        // leaves no union worth keeping.
        counts = WriteLines(widen, true, types, frame, threads);
        if (wideFull) throw std::bad_alloc();
        out += "};\n\n";
    } catch (const std::exception&) {
        // No room for the wide text: an empty union keeps the scene parsing, and the counts
        // say that every particle is missing.
        out.Truncate(before);
        out += "#declare PARTICLES=\nunion{\n};\n\n";
        counts = PovParticleCounts_cls{};
        counts.outOfMemory = true;
    }
    return counts;
}
