// Snapshot files read back: every layout to the values written, bad files refused with a
// message that names the file and the place, types, transforms, sort by ID, workers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <random>
#include <stdexcept>
#include <thread>

#include "data/ParticleData.h"
#include "data/SnapshotReader.h"
#include "data/ThreadAsciiReader.h"
#include "data/ThreadFileReader.h"
#include "data/ThreadReadBuffer.h"
#include "tests/data/SnapshotTestUtil.h"
#include "tests/support/TestFiles.h"

using snaptest::Ascii;
using snaptest::Binary;
using snaptest::LoadFile;
using snaptest::Particle;
using snaptest::Sample;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

std::string Fixture(const std::string& name) { return std::string(PT_SOURCE_DIR) + "/tests/data/fixtures/" + name; }

/// Puts a word that is no number at the start of line `line` (from 1) of a text body.
void BreakLineOfText(std::string& text, int line) {
    size_t at = 0;
    for (int k = 1; k < line; ++k) at = text.find('\n', at) + 1;
    text.insert(at, "x ");
}

SnapshotLoadSettings Settings(int dataType, std::vector<int> head, std::vector<int> body) {
    SnapshotLoadSettings s;
    s.grammar.dataType = dataType;
    s.grammar.headerCodes = std::move(head);
    s.grammar.bodyCodes = std::move(body);
    return s;
}

// Compares what was stored with what was written, given which codes the body holds.
void ExpectParticles(const ParticleData_cls& pd, const std::vector<Particle>& ps, const SnapshotGrammar& g) {
    ASSERT_EQ(pd.count, static_cast<int64_t>(ps.size()));
    for (size_t i = 0; i < ps.size(); ++i) {
        SCOPED_TRACE("particle " + std::to_string(i));
        const Particle& p = ps[i];
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(pd.position[3 * i + c], g.BodyHasCode(0) ? p.pos[c] : 0.0f);
            EXPECT_EQ(pd.velocity[3 * i + c], g.BodyHasCode(1) ? p.vel[c] : 0.0f);
        }
        EXPECT_EQ(pd.radius[i], g.BodyHasCode(5) ? p.radius : 0.0f);
        EXPECT_EQ(pd.id[i], g.BodyHasCode(6) ? p.id : 0);
        EXPECT_EQ(pd.type[i], g.BodyHasCode(7) ? p.type : 0);
        EXPECT_EQ(pd.value1[i], g.BodyHasCode(8) ? p.value1 : 0.0f);
    }
}

struct LayoutCase {
    const char* name;
    int dataType;
    std::vector<int> head;
    std::vector<int> body;
    std::string eol;
};

}  // namespace

TEST(SnapshotReader, EveryLayoutReadsBackTheValuesWritten) {
    const std::vector<LayoutCase> cases = {
        {"default binary", 0, {0, 1}, {0, 1, 5, 6, 7, 8}, "\n"},
        {"default ascii", 1, {0, 1}, {0, 1, 5, 6, 7, 8}, "\n"},
        {"default ascii, CR LF", 1, {0, 1}, {0, 1, 5, 6, 7, 8}, "\r\n"},
        {"binary dummy*3 header, positions only", 0, {3, 0, 1}, {0}, "\n"},
        {"ascii dummy*3 header (3 lines), xyz + value", 1, {3, 0, 1}, {0, 8}, "\n"},
        {"binary dummies inside the record", 0, {2, 0, 1}, {8, 0, 4, 5, 7}, "\n"},
        {"ascii dummies inside the line", 1, {2, 0, 1}, {8, 0, 4, 5, 7}, "\n"},
        {"ascii 26 values a line, dummy*10 header", 1, {4, 1, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, "\n"},
        {"binary all codes", 0, {1, 4, 0, 2}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, "\n"},
        {"binary no time, id first", 0, {1}, {6, 0, 1}, "\n"},
        {"ascii no time, id first", 1, {1}, {6, 0, 1}, "\n"},
    };
    TempDir dir;
    const std::vector<Particle> ps = Sample(9);
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SnapshotLoadSettings s = Settings(c.dataType, c.head, c.body);
        const std::string path = dir.File("snap.dat");
        WriteFile(path, c.dataType == 0 ? Binary(s.grammar, 12.75f, ps) : Ascii(s.grammar, 12.75f, ps, -1, c.eol));
        ParticleData_cls pd(nullptr, 7);
        const SnapshotReadResult r = LoadFile(pd, path, s, 3);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(pd.time, s.grammar.HeaderHasCode(0) ? 12.75 : 7.0);
        ExpectParticles(pd, ps, s.grammar);
    }
}

TEST(SnapshotReader, AsciiNumbersDoNotFollowTheUserLocale) {
    testsupport::CommaLocale comma;
    if (!comma.Ok()) GTEST_SKIP() << "no decimal-comma locale";
    const SnapshotLoadSettings s = Settings(1, {0, 1}, {0, 1, 5, 6, 7, 8});
    const std::vector<Particle> ps = Sample(9);
    TempDir dir;
    const std::string text = Ascii(s.grammar, 12.75f, ps);
    ASSERT_EQ(text.compare(0, 6, "12.75\n"), 0);
    WriteFile(dir.File("c.txt"), text);
    ParticleData_cls pd;
    const SnapshotReadResult r = LoadFile(pd, dir.File("c.txt"), s, 2);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(pd.time, 12.75);
    ExpectParticles(pd, ps, s.grammar);
}

TEST(SnapshotReader, ValuesInFixedNotationReadToTheirSixDecimals) {
    // Header 0, 2, 1 and body 0, 3, 5 written the way "%f" writes them.
    const SnapshotLoadSettings s = Settings(1, {0, 2, 1}, {0, 3, 5});
    std::string text = platform::FormatF(3.141593) + "\ndummy\n3\n";
    const float xyz[3][3] = {{1.25f, -2.5f, 3.0f}, {1e-3f, 12345.678f, -0.0001f}, {7, 8, 9}};
    for (int i = 0; i < 3; ++i) {
        for (float v : xyz[i]) text += platform::FormatF(v) + " ";
        text += "0 0 0 " + platform::FormatF(0.5 + i) + " \n";
    }
    TempDir dir;
    WriteFile(dir.File("f.txt"), text);
    ParticleData_cls pd;
    ASSERT_TRUE(LoadFile(pd, dir.File("f.txt"), s).ok);
    ASSERT_EQ(pd.count, 3);
    EXPECT_NEAR(pd.time, 3.141593, 1e-6);
    for (int i = 0; i < 3; ++i) {
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(pd.position[3 * i + c], xyz[i][c], 1e-6 + 1e-7 * std::fabs(xyz[i][c]));
        EXPECT_FLOAT_EQ(pd.radius[i], 0.5f + i);
    }
}

TEST(SnapshotReader, ParticleTypesOutsideZeroToThreeAsEachPathStoresThem) {
    struct TypeCase {
        int32_t written;
        uint8_t binaryStandard, binaryOther, ascii;
    };
    const std::vector<TypeCase> cases = {
        {2, 2, 2, 2},   {7, 3, 3, 3},      {255, 3, 3, 3},          {-1, 0, 3, 3},
        {256, 3, 0, 0}, {259, 3, 3, 3},    {INT32_MIN, 0, 0, 0},    {INT32_MAX, 3, 3, 3},
    };
    TempDir dir;
    std::vector<Particle> ps = Sample(static_cast<int>(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) ps[i].type = cases[i].written;
    const SnapshotLoadSettings standard = Settings(0, {0, 1}, {0, 1, 5, 6, 7, 8});
    const SnapshotLoadSettings other = Settings(0, {0, 1}, {0, 7});
    const SnapshotLoadSettings ascii = Settings(1, {0, 1}, {0, 1, 5, 6, 7, 8});
    ParticleData_cls a, b, c;
    WriteFile(dir.File("a"), Binary(standard.grammar, 0, ps));
    WriteFile(dir.File("b"), Binary(other.grammar, 0, ps));
    WriteFile(dir.File("c"), Ascii(ascii.grammar, 0, ps));
    ASSERT_TRUE(LoadFile(a, dir.File("a"), standard).ok);
    ASSERT_TRUE(LoadFile(b, dir.File("b"), other).ok);
    ASSERT_TRUE(LoadFile(c, dir.File("c"), ascii).ok);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("type " + std::to_string(cases[i].written));
        EXPECT_EQ(a.type[i], cases[i].binaryStandard);
        EXPECT_EQ(b.type[i], cases[i].binaryOther);
        EXPECT_EQ(c.type[i], cases[i].ascii);
    }
}

TEST(SnapshotReader, BadFilesAreRefusedWithTheFileAndThePlace) {
    struct BadCase {
        const char* fixture;
        int dataType;
        const char* expected;  // part of the message after the file name
    };
    const std::vector<BadCase> cases = {
        {"header_count_negative.bin", 0, "byte 4: negative particle count -5"},
        {"header_count_exceeds_size.bin", 0, "byte 4: particle count 3 needs 128 bytes, the file has 88"},
        {"header_count_negative.txt", 1, "line 2: negative particle count -2"},
        {"header_count_exceeds_size.txt", 1, "line 2: particle count 1000 is larger than the file can hold"},
        {"header_time_not_number.txt", 1, "line 1: expected the time, found 'time?'"},
        {"body_short.txt", 1, "line 5: the file ends after 2 of 3 particles"},
        {"body_line_too_few_values.txt", 1, "line 4: expected 10 values, found 4"},
        {"body_value_not_number.txt", 1, "line 5: value 2 'abc' is not a number"},
        {"no_such_file.dat", 0, "cannot open the file"},
        {"no_such_file.txt", 1, "cannot open the file"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        const SnapshotLoadSettings s = Settings(c.dataType, {0, 1}, {0, 1, 5, 6, 7, 8});
        ParticleData_cls pd;
        const SnapshotReadResult r = LoadFile(pd, Fixture(c.fixture), s, 2);
        ASSERT_FALSE(r.ok);
        EXPECT_NE(r.message.find(c.fixture), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.expected), std::string::npos) << r.message;
    }

    // A folder in place of a snapshot is told as a folder, not as a file that ends early.
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.File("run0000.dat"));
    for (int dataType : {0, 1}) {
        SCOPED_TRACE(dataType);
        ParticleData_cls pd;
        const SnapshotReadResult r = LoadFile(pd, dir.File("run0000.dat"), Settings(dataType, {0, 1}, {0, 1, 5, 6, 7, 8}), 2);
        ASSERT_FALSE(r.ok);
        EXPECT_NE(r.message.find("run0000.dat: cannot open the file: Is a directory"), std::string::npos) << r.message;
    }
}

TEST(SnapshotReader, FinalLineWithoutNewlineAndExtraValuesAreRead) {
    const SnapshotLoadSettings s = Settings(1, {0, 1}, {0, 1, 5, 6, 7, 8});
    for (const char* name : {"body_last_line_no_newline.txt", "body_long_lines_extra_values.txt"}) {
        SCOPED_TRACE(name);
        ParticleData_cls pd;
        const SnapshotReadResult r = LoadFile(pd, Fixture(name), s);
        ASSERT_TRUE(r.ok) << r.message;
        ASSERT_EQ(pd.count, 2);
        EXPECT_EQ(pd.position[3], 1.5f);
        EXPECT_EQ(pd.id[1], 11);
        EXPECT_EQ(pd.type[1], 1);
        EXPECT_EQ(pd.value1[1], 2.5f);
    }
}

TEST(SnapshotReader, HeaderFailureMarksTheSnapshotUnreadableAndKeepsItEmpty) {
    ParticleData_cls pd;
    EXPECT_FALSE(pd.Load(wxString::FromUTF8(Fixture("header_count_negative.bin").c_str()), SnapshotLoadSettings()));
    EXPECT_TRUE(pd.readFailed);
    EXPECT_NE(pd.readError.find("negative particle count"), std::string::npos);
    EXPECT_EQ(pd.count, -1);
    EXPECT_FALSE(pd.allocated);
    EXPECT_EQ(pd.GetMemoryKB(), 0);
}

TEST(SnapshotReader, BinaryBodyShorterThanItsCountIsDetectedAtTheMissingRecord) {
    // The header was fine when read; the file has lost a record since.
    TempDir dir;
    const SnapshotLoadSettings s;
    const std::vector<Particle> ps = Sample(2);
    WriteFile(dir.File("a.bin"), Binary(s.grammar, 0, ps));
    ParticleData_cls pd;
    ASSERT_TRUE(pd.Load(wxString::FromUTF8(dir.File("a.bin").c_str()), s));
    std::string bytes = Binary(s.grammar, 0, ps);
    WriteFile(dir.File("a.bin"), bytes.substr(0, bytes.size() - 5));
    const SnapshotReadResult r =
        ThreadFileReader_cls::ReadBody(wxString::FromUTF8(dir.File("a.bin").c_str()), s, pd.count, *pd.arrays, 1);
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.message.find("byte 48: the body ends after 1 of 2 particles"), std::string::npos) << r.message;
    EXPECT_EQ(r.byteOffset, 48);

    // A file that shrinks while its body is read in chunks (cut when the read-ahead would
    // start, after the size was checked, and beyond what the stream has buffered): the
    // total told is the header's count, not the end of the chunk that came short.
    const std::vector<Particle> many = Sample(400);
    const SnapshotLoadSettings b = Settings(0, {0, 1}, {7, 0, 3, 8});
    const std::string whole = Binary(b.grammar, 0, many);
    WriteFile(dir.File("c.bin"), whole);
    ParticleData_cls full;
    ASSERT_TRUE(full.Load(wxString::FromUTF8(dir.File("c.bin").c_str()), b));
    const uint64_t rec = b.grammar.RecordByteSize(), header = b.grammar.HeaderByteSize();
    const ForkJoin_cls::Starter cutThenReadHere = [&](wxThread&) {
        std::filesystem::resize_file(dir.File("c.bin"), header + 250 * rec + rec / 2);
        return false;
    };
    std::FILE* f = std::fopen(dir.File("c.bin").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    const SnapshotReadResult cut =
        ThreadFileReader_cls::ReadBodyBinary(f, b.grammar, 400, *full.arrays, nullptr, 100, cutThenReadHere);
    std::fclose(f);
    ASSERT_FALSE(cut.ok);
    EXPECT_NE(cut.message.find("byte " + std::to_string(header + 250 * rec) + ": the body ends after 250 of 400 particles"),
              std::string::npos)
        << cut.message;
}

TEST(SnapshotReader, GrammarsThatCannotBeReadAreRefused) {
    TempDir dir;
    WriteFile(dir.File("a.bin"), Binary(SnapshotGrammar(), 0, Sample(2)));
    struct GrammarCase {
        std::vector<int> head, body;
        const char* expected;
    };
    const std::vector<GrammarCase> cases = {
        {{0}, {0, 1, 5, 6, 7, 8}, "no particle count"},
        {{0, 1}, {0, 9}, "body code 9 is unknown"},
        {{0, 1}, {}, "the body grammar is empty"},
    };
    for (const GrammarCase& c : cases) {
        ParticleData_cls pd;
        EXPECT_FALSE(pd.Load(wxString::FromUTF8(dir.File("a.bin").c_str()), Settings(0, c.head, c.body)));
        EXPECT_NE(pd.readError.find(c.expected), std::string::npos) << pd.readError;
    }
}

namespace {

// The ASCII body of `path` read by `workers` blocks with reads of `chunk` bytes (0: the
// reader's own size), into `pd` whose header has been read; with the segment memory of
// `segments` when given.
SnapshotReadResult ReadAsciiBlocks(ParticleData_cls& pd, const std::string& path, const SnapshotLoadSettings& s,
                                   int workers, size_t chunk, AsciiSegmentStore_cls* segments = nullptr) {
    if (!pd.Load(wxString::FromUTF8(path.c_str()), s)) return SnapshotReadResult::Fail(pd.readError);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return SnapshotReadResult::Fail("cannot open " + path);
    ParticleArrays_cls none;
    const ParticleArrays_cls& arrays = pd.arrays ? *pd.arrays : none;
    const int64_t n = pd.allocated ? pd.count : 0;
    SnapshotReadResult r =
        ThreadFileReader_cls::ReadBodyAscii(f, s.grammar, n, arrays, workers, nullptr, chunk, segments);
    std::fclose(f);
    if (r.ok) ClearUnfilledArrays(s.grammar, n, arrays);
    return r;
}

}  // namespace

TEST(SnapshotReader, AsciiWorkersSplitTheLinesAndReportTheFirstBadLine) {
    TempDir dir;
    const SnapshotLoadSettings s = Settings(1, {0, 1}, {0, 1, 5, 6, 7, 8});
    const std::vector<Particle> ps = Sample(23);
    WriteFile(dir.File("ok.txt"), Ascii(s.grammar, 1, ps));
    for (int workers : {0, 1, 4, 7, 64}) {
        SCOPED_TRACE(workers);
        ParticleData_cls pd;
        ASSERT_TRUE(LoadFile(pd, dir.File("ok.txt"), s, workers).ok);
        ExpectParticles(pd, ps, s.grammar);
        // Reads of 64 bytes make a block of every 64 bytes, up to the worker count.
        ParticleData_cls small;
        ASSERT_TRUE(ReadAsciiBlocks(small, dir.File("ok.txt"), s, workers, 64).ok);
        ExpectParticles(small, ps, s.grammar);
    }
    // Lines 9 and 20 (particles 6 and 17) are bad: with 4 workers they fall in different
    // blocks, and the earlier one is reported.
    std::string text = Ascii(s.grammar, 1, ps);
    auto lineStart = [&](int line) {
        size_t p = 0;
        for (int k = 1; k < line; ++k) p = text.find('\n', p) + 1;
        return p;
    };
    text.replace(lineStart(20), text.find('\n', lineStart(20)) - lineStart(20), "1 2");
    text.replace(lineStart(9), text.find('\n', lineStart(9)) - lineStart(9), "1 2 x");
    WriteFile(dir.File("bad.txt"), text);
    for (size_t chunk : {size_t{64}, size_t{0}}) {
        ParticleData_cls pd;
        const SnapshotReadResult r = ReadAsciiBlocks(pd, dir.File("bad.txt"), s, 4, chunk);
        ASSERT_FALSE(r.ok);
        EXPECT_EQ(r.line, 9);
        EXPECT_NE(r.message.find("line 9: value 3 'x' is not a number"), std::string::npos) << r.message;
    }
}

TEST(SnapshotReader, AsciiBlocksCutAtAnyByteGiveTheSameParticles) {
    // Blocks are cut at byte offsets (body size × k / workers) and reads at the chunk size,
    // so across the worker counts and chunk sizes below the cuts fall on line starts, on
    // line feeds, on CRs and inside numbers, and lines straddle both kinds of cut.
    struct ShapeCase {
        const char* name;
        std::string eol;
        bool lastEol;
        std::string tail;    // appended after the body
        std::string indent;  // put before every body line
        bool longLine;       // one line far longer than a chunk (extra values, ignored)
    };
    const std::vector<ShapeCase> cases = {
        {"LF", "\n", true, "", "", false},
        {"CR LF", "\r\n", true, "", "", false},
        {"last line without line feed", "\n", false, "", "", false},
        {"CR LF, last line without line end", "\r\n", false, "", "", false},
        {"blank lines after the body", "\n", true, "\n \t\r\n\n", "", false},
        {"blanks before the values", "\n", true, "", " \t ", false},
        {"a line longer than any chunk", "\n", true, "", "", true},
    };
    TempDir dir;
    const SnapshotLoadSettings s = Settings(1, {0, 1}, {0, 1, 5, 6, 7, 8});
    const std::vector<Particle> ps = Sample(23);
    for (const ShapeCase& c : cases) {
        std::string text = Ascii(s.grammar, 1, ps, -1, c.eol, c.lastEol) + c.tail;
        if (!c.indent.empty())
            for (size_t p = text.find('\n', text.find('\n') + 1); p != std::string::npos && p + 1 < text.size();
                 p = text.find('\n', p + 1 + c.indent.size()))
                text.insert(p + 1, c.indent);
        if (c.longLine) {
            const size_t at = text.find(c.eol, text.size() / 2);
            std::string extra;
            for (int k = 0; k < 400; ++k) extra += " 1e9";
            text.insert(at, extra);
        }
        WriteFile(dir.File("b.txt"), text);
        for (size_t chunk : {size_t{1}, size_t{7}, size_t{0}}) {
            for (int workers : {1, 2, 3, 4, 7, 13}) {
                SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk) + ", workers " +
                             std::to_string(workers));
                ParticleData_cls pd;
                const SnapshotReadResult r = ReadAsciiBlocks(pd, dir.File("b.txt"), s, workers, chunk);
                ASSERT_TRUE(r.ok) << r.message;
                ExpectParticles(pd, ps, s.grammar);
                if (HasFailure()) return;
            }
        }
    }
}

TEST(SnapshotReader, AsciiReadsThatKeepTheirSegmentMemoryGiveTheSameParticles) {
    // One store lent to read after read, as the sequence set lends it to frame after frame:
    // each read lays the memory of the one before out for its own columns and line count,
    // and a failed read leaves it fit for the next.
    struct KeepCase {
        const char* name;
        std::vector<int> body;
        int count;
        int workers;
        size_t chunk;
        int badLine;  // file line made unreadable, 0 for none
    };
    const std::vector<KeepCase> cases = {
        {"all columns", {0, 1, 5, 6, 7, 8}, 200, 4, 64, 0},
        {"the same again", {0, 1, 5, 6, 7, 8}, 200, 4, 64, 0},
        {"fewer columns, many more lines", {0, 5}, 6000, 4, 16384, 0},
        {"other columns, fewer lines", {8, 6, 1, 7}, 40, 7, 16, 0},
        {"more blocks than before", {0, 1, 5, 6, 7, 8}, 300, 13, 64, 0},
        {"a bad line late in the body", {0, 1, 5, 6, 7, 8}, 300, 4, 64, 250},
        {"after the failure", {0, 1, 5, 6, 7, 8}, 300, 4, 64, 0},
        {"one block leaves the store alone", {0, 1}, 50, 1, 64, 0},
        {"and the next read takes it", {0, 1, 5, 6, 7, 8}, 250, 3, 0, 0},
    };
    TempDir dir;
    AsciiSegmentStore_cls segments;
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SnapshotLoadSettings s = Settings(1, {0, 1}, c.body);
        const std::vector<Particle> ps = Sample(c.count);
        std::string text = Ascii(s.grammar, 1, ps);
        if (c.badLine > 0) BreakLineOfText(text, c.badLine);
        WriteFile(dir.File("k.txt"), text);
        const size_t heldBefore = segments.Bytes();
        ParticleData_cls pd;
        const SnapshotReadResult r = ReadAsciiBlocks(pd, dir.File("k.txt"), s, c.workers, c.chunk, &segments);
        if (c.badLine > 0) {
            ASSERT_FALSE(r.ok);
            EXPECT_EQ(r.line, c.badLine);
            EXPECT_NE(r.message.find("line " + std::to_string(c.badLine) + ": value 1 'x' is not a number"),
                      std::string::npos)
                << r.message;
        } else {
            ASSERT_TRUE(r.ok) << r.message;
            ExpectParticles(pd, ps, s.grammar);
        }
        // A read of several blocks keeps what its segments held, which is nothing when every
        // block learned its place before it parsed (workers that start late take the blocks
        // one after another): only a read of one block is sure to leave the store as it was.
        if (c.workers == 1) {
            EXPECT_EQ(segments.Bytes(), heldBefore);
        }
        if (HasFailure()) return;
    }
}

namespace {

// A body of `lines` lines of six values, long ("12345.678901234567" each, about 115 bytes a
// line) or short ("1 2 3 4 5 6"), as `isLong` says line by line, after a two-line header.
std::string SixColumnText(int lines, bool (*isLong)(int)) {
    std::string t = "1\n" + std::to_string(lines) + "\n";
    for (int i = 0; i < lines; ++i) {
        for (int k = 0; k < 6; ++k) t += isLong(i) ? "12345.678901234567 " : "1 ";
        t += '\n';
    }
    return t;
}

}  // namespace

TEST(SnapshotReader, AsciiSegmentIsSizedByTheLinesItsBlockStillLacks) {
    // The second of two blocks parses alone, so nothing tells it its place and every line
    // goes into its segment: whatever the lengths of the lines, the segment holds the
    // block's lines and not many more (reads of 4 KB could hold 341 lines of six values).
    struct SizeCase {
        const char* name;
        bool (*isLong)(int);
    };
    const std::vector<SizeCase> cases = {
        {"lines of one length", [](int) { return true; }},
        {"short lines after long ones", [](int i) { return i < 300; }},
        {"long lines after short ones", [](int i) { return i >= 300; }},
        {"lengths changing line by line", [](int i) { return i % 3 != 0; }},
    };
    TempDir dir;
    const SnapshotLoadSettings s = Settings(1, {0, 1}, {0, 1});
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir.File("s.txt"), SixColumnText(600, c.isLong));
        ParticleData_cls pd;
        ASSERT_TRUE(pd.Load(wxString::FromUTF8(dir.File("s.txt").c_str()), s)) << pd.readError;
        std::FILE* f = std::fopen(dir.File("s.txt").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        const std::string text = SixColumnText(600, c.isLong);
        const uint64_t bodyOffset = text.find('\n', text.find('\n') + 1) + 1;
        const uint64_t bodySize = text.size() - bodyOffset;
        const size_t chunk = 4096;
        AsciiBodyShare_cls share(f, bodyOffset, bodySize, 600, 3, s.grammar, *pd.arrays, 2, chunk, nullptr);
        ThreadAsciiReader_cls block;
        block.Setup(&share, 1, bodySize / 2, bodySize);
        AsciiChunkBuffer buffer;
        buffer.data.reset(new char[chunk]);
        buffer.capacity = chunk;
        block.ParseNow(buffer);
        std::fclose(f);
        ASSERT_TRUE(block.result.ok) << block.result.message;
        const int64_t lines = block.lines;
        const int64_t room = block.Segment().Capacity();
        EXPECT_GT(lines, 100);
        EXPECT_GE(room, lines);
        EXPECT_LE(room, lines + lines / 4 + 64) << lines << " lines";
        EXPECT_EQ(block.Segment().Bytes(), static_cast<size_t>(room) * 24);  // x y z, vx vy vz
    }
}

TEST(SnapshotReader, AsciiFailureWhoseTextCannotBeBuiltStillFailsTheRead) {
    // Line 9 is bad; building its failure's text throws on the worker that finds it. The
    // read fails with a message that names the line, and the program goes on.
    struct ThrowCase {
        const char* name;
        std::function<void()> raise;
        const char* expected;
    };
    const std::vector<ThrowCase> cases = {
        {"no memory", [] { throw std::bad_alloc(); }, "line 9: not enough memory to read the body"},
        {"a formatter that gives up", [] { throw std::runtime_error("formatter broke"); },
         "line 9: the read stopped: formatter broke"},
        {"something that is no exception", [] { throw 7; }, "line 9: the read stopped on an unknown error"},
    };
    TempDir dir;
    const SnapshotLoadSettings s = Settings(1, {0, 1}, {0, 1, 5, 6, 7, 8});
    std::string text = Ascii(s.grammar, 1, Sample(60));
    BreakLineOfText(text, 9);
    WriteFile(dir.File("bad.txt"), text);
    for (const ThrowCase& c : cases) {
        for (int workers : {1, 4}) {
            for (size_t chunk : {size_t{64}, size_t{0}}) {
                SCOPED_TRACE(std::string(c.name) + ", workers " + std::to_string(workers) + ", chunk " +
                             std::to_string(chunk));
                ParticleData_cls pd;
                ASSERT_TRUE(pd.Load(wxString::FromUTF8(dir.File("bad.txt").c_str()), s));
                AsciiReadSeams_cls seams;
                std::atomic<int> calls{0};
                seams.onFailureText = [&](int) {
                    ++calls;
                    c.raise();
                };
                AsciiSegmentStore_cls segments;
                std::FILE* f = std::fopen(dir.File("bad.txt").c_str(), "rb");
                ASSERT_NE(f, nullptr);
                const SnapshotReadResult r = ThreadAsciiReader_cls::ReadBody(
                    f, text.size(), s.grammar, 60, *pd.arrays, workers, nullptr, chunk, &segments, &seams);
                std::fclose(f);
                EXPECT_GE(calls.load(), 1);
                ASSERT_FALSE(r.ok);
                EXPECT_EQ(r.message, c.expected);
                EXPECT_EQ(r.line, 9);
            }
        }
    }
}

TEST(SnapshotReader, AsciiSegmentStoreFreedDuringAReadKeepsNothingOfIt) {
    // The frame cache frees the kept memory while a read has it (here: as a worker comes
    // upon the bad line 9): the read frees its segments when it ends instead of keeping
    // them, and says nothing more of it.
    TempDir dir;
    const SnapshotLoadSettings s = Settings(1, {0, 1}, {0, 1, 5, 6, 7, 8});
    std::string text = Ascii(s.grammar, 1, Sample(400));
    BreakLineOfText(text, 9);
    WriteFile(dir.File("bad.txt"), text);
    AsciiSegmentStore_cls segments;
    AsciiReadSeams_cls seams;
    seams.onFailureText = [&](int) { segments.Free(); };
    ParticleData_cls pd;
    ASSERT_TRUE(pd.Load(wxString::FromUTF8(dir.File("bad.txt").c_str()), s));
    std::FILE* f = std::fopen(dir.File("bad.txt").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    const SnapshotReadResult r =
        ThreadAsciiReader_cls::ReadBody(f, text.size(), s.grammar, 400, *pd.arrays, 4, nullptr, 64, &segments, &seams);
    std::fclose(f);
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.line, 9);
    EXPECT_NE(r.message.find("line 9: value 1 'x' is not a number"), std::string::npos) << r.message;
    EXPECT_EQ(segments.Bytes(), 0u);
}

TEST(SnapshotReader, AsciiBlocksArePlacedByTheOrderTheyEndIn) {
    // The order in which the blocks of a read end decides who puts each in place and when;
    // a script of reports stands for the workers. Blocks of 10, 5 and 7 lines.
    struct Report {
        size_t block, worker;
        bool ok, complete, allHandedOut;
        int offer;                   // block told its place, -1 none
        std::vector<size_t> place;   // blocks the reporting worker places now
    };
    struct PlaceCase {
        const char* name;
        size_t workers;
        std::vector<Report> script;
        std::vector<bool> placedInFirstStep;
    };
    const std::vector<PlaceCase> cases = {
        {"each placed by its own worker as it ends",
         3,
         {{0, 0, true, true, false, 1, {0}}, {1, 1, true, true, false, 2, {1}}, {2, 2, true, true, true, -1, {2}}},
         {true, true, true}},
        {"placed by its worker at the end of its next block",
         2,
         {{1, 1, true, true, false, -1, {}}, {0, 0, true, true, false, 2, {0}}, {2, 1, true, true, true, -1, {1, 2}}},
         {true, true, true}},
        {"placed by another worker once every block is handed out",
         2,
         {{1, 1, true, true, false, -1, {}}, {2, 1, true, true, true, -1, {}}, {0, 0, true, true, true, -1, {0, 1, 2}}},
         {true, true, true}},
        {"lines left: that block waits for the second step, the next goes on",
         3,
         {{0, 0, true, true, false, 1, {0}}, {1, 1, true, false, false, -1, {}}, {2, 2, true, true, true, -1, {2}}},
         {true, false, true}},
        {"a failure: nothing after it is placed",
         2,
         {{1, 1, true, true, false, -1, {}}, {0, 0, false, true, false, -1, {}}, {2, 1, true, true, true, -1, {}}},
         {false, false, false}},
    };
    const int64_t lines[] = {10, 5, 7};
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        AsciiPlacement_cls placement(3, c.workers);
        for (const Report& r : c.script) {
            SCOPED_TRACE("block " + std::to_string(r.block));
            AsciiPlacement_cls::Parsed parsed;
            parsed.ok = r.ok;
            parsed.lines = lines[r.block];
            parsed.complete = r.complete;
            const AsciiPlacement_cls::Orders& o = placement.Report(r.block, r.worker, parsed, r.allHandedOut);
            EXPECT_EQ(o.offer, r.offer);
            if (o.offer >= 0) {
                EXPECT_EQ(o.offerBase, o.offer == 1 ? 10 : 15);
            }
            EXPECT_EQ(o.place, r.place);
        }
        EXPECT_EQ(placement.Base(0), 0);
        EXPECT_EQ(placement.Base(1), 10);
        EXPECT_EQ(placement.Base(2), 15);
        for (size_t k = 0; k < 3; ++k) EXPECT_EQ(placement.Placed(k), c.placedInFirstStep[k]) << k;
        EXPECT_EQ(placement.AnyLeft(), std::find(c.placedInFirstStep.begin(), c.placedInFirstStep.end(), false) !=
                                           c.placedInFirstStep.end());
    }
}

TEST(SnapshotReader, AsciiLineCountsAreCheckedAndErrorsNameTheirLine) {
    // The header's count is 4 (lines 1-2 are the header, body lines are file lines 3-6).
    const SnapshotLoadSettings s = Settings(1, {0, 1}, {0, 1, 5, 6, 7, 8});
    const std::string full = Ascii(s.grammar, 1, Sample(4));
    auto upToLine = [&](int line) {  // text of file lines 1..line
        size_t p = 0;
        for (int k = 0; k < line; ++k) p = full.find('\n', p) + 1;
        return full.substr(0, p);
    };
    struct CountCase {
        const char* name;
        std::string text;
        const char* expected;  // "" when the file reads
        int64_t line;
        int64_t ignoredFrom = -1;  ///< first extra body line reported, for a file that reads
    };
    const std::vector<CountCase> cases = {
        {"line cut short at the end of the file", upToLine(4) + "0.5 1.5", "line 5: expected 10 values, found 2", 5},
        {"line cut short after its line feed", upToLine(4) + "0.5 1.5\n", "line 5: expected 10 values, found 2", 5},
        {"body short by whole lines", upToLine(5), "line 6: the file ends after 3 of 4 particles", 6},
        // The header's count is read; the rest is reported from its first line on.
        {"one line too many", full + full.substr(full.find('\n', full.find('\n') + 1) + 1), "", -1, 7},
        {"extra lines after blank ones", full + "\n \n" + "junk\nmore junk\n", "", -1, 9},
        // Whole blocks of lines that all lie past the count, some of them blank.
        {"many lines past the count", full + [&] {
             const std::string body = full.substr(full.find('\n', full.find('\n') + 1) + 1);
             std::string more;
             for (int k = 0; k < 40; ++k) more += body + (k % 7 == 3 ? "\n" : "");
             return more;
         }(), "", -1, 7},
        {"extra last line without a line feed", full + "junk", "", -1, 7},
        {"blank line inside the body", upToLine(3) + "\n" + full.substr(upToLine(3).size()),
         "line 4: expected 10 values, found 0", 4},
        {"blank lines after the body", full + "\n  \r\n\t\n", "", -1},
    };
    TempDir dir;
    for (const CountCase& c : cases) {
        WriteFile(dir.File("c.txt"), c.text);
        for (int workers : {1, 3}) {
            for (size_t chunk : {size_t{7}, size_t{0}}) {
                SCOPED_TRACE(std::string(c.name) + ", workers " + std::to_string(workers) + ", chunk " +
                             std::to_string(chunk));
                ParticleData_cls pd;
                const SnapshotReadResult r = ReadAsciiBlocks(pd, dir.File("c.txt"), s, workers, chunk);
                if (*c.expected == '\0') {
                    EXPECT_TRUE(r.ok) << r.message;
                    EXPECT_EQ(r.ignoredFrom, c.ignoredFrom);
                    if (c.ignoredFrom > 0) {
                        EXPECT_EQ(r.warning, "line " + std::to_string(c.ignoredFrom) +
                                                 ": the body holds more than the 4 particles of the header;"
                                                 " the rest of the file is ignored");
                        ExpectParticles(pd, Sample(4), s.grammar);
                    } else {
                        EXPECT_EQ(r.warning, "");
                    }
                    continue;
                }
                ASSERT_FALSE(r.ok);
                EXPECT_NE(r.message.find(c.expected), std::string::npos) << r.message;
                EXPECT_EQ(r.line, c.line);
            }
        }
        // The whole load names the file too.
        ParticleData_cls pd;
        const SnapshotReadResult r = LoadFile(pd, dir.File("c.txt"), s, 2);
        EXPECT_EQ(r.ok, *c.expected == '\0') << c.name;
        if (c.ignoredFrom > 0) {
            EXPECT_EQ(r.warning.find(dir.File("c.txt") + ": line " + std::to_string(c.ignoredFrom) + ": "), 0u)
                << r.warning;
        }
        if (!r.ok) {
            EXPECT_EQ(r.message.find(dir.File("c.txt") + ": line "), 0u) << r.message;
        }
    }
}

TEST(SnapshotReader, BinaryChunksOfAnySizeGiveTheSameParticles) {
    TempDir dir;
    const std::vector<Particle> ps = Sample(10);
    for (const auto& body : {std::vector<int>{0, 1, 5, 6, 7, 8}, std::vector<int>{7, 0, 3, 8}}) {
        const SnapshotLoadSettings s = Settings(0, {0, 1}, body);
        WriteFile(dir.File("c.bin"), Binary(s.grammar, 0, ps));
        for (int64_t chunk : {1, 3, 9, 10, 11}) {
            SCOPED_TRACE("chunk " + std::to_string(chunk));
            ParticleData_cls pd;
            ASSERT_TRUE(pd.Load(wxString::FromUTF8(dir.File("c.bin").c_str()), s));
            std::FILE* f = std::fopen(dir.File("c.bin").c_str(), "rb");
            ASSERT_NE(f, nullptr);
            const SnapshotReadResult r = ThreadFileReader_cls::ReadBodyBinary(f, s.grammar, 10, *pd.arrays, nullptr, chunk);
            std::fclose(f);
            ASSERT_TRUE(r.ok) << r.message;
            ClearUnfilledArrays(s.grammar, 10, *pd.arrays);
            ExpectParticles(pd, ps, s.grammar);
        }
    }
}

TEST(SnapshotReader, BinaryReadAheadIsOneWorkerOrNoneForTheWholeBody) {
    // A body of many chunks in a layout that is not the standard one: one read-ahead worker
    // serves every chunk; when it cannot be started, this thread reads them all; the
    // particles are the same either way.
    TempDir dir;
    const std::vector<Particle> ps = Sample(10);
    const SnapshotLoadSettings s = Settings(0, {0, 1}, {7, 0, 3, 8});
    WriteFile(dir.File("c.bin"), Binary(s.grammar, 0, ps));
    struct StartCase {
        const char* name;
        bool starts;
    };
    for (const StartCase& c : {StartCase{"worker", true}, StartCase{"no thread to be had", false}}) {
        for (int64_t chunk : {1, 3, 10}) {
            SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
            int asked = 0;
            const ForkJoin_cls::Starter start = [&](wxThread& t) {
                ++asked;
                return c.starts && t.Run() == wxTHREAD_NO_ERROR;
            };
            ParticleData_cls pd;
            ASSERT_TRUE(pd.Load(wxString::FromUTF8(dir.File("c.bin").c_str()), s));
            std::FILE* f = std::fopen(dir.File("c.bin").c_str(), "rb");
            ASSERT_NE(f, nullptr);
            const SnapshotReadResult r =
                ThreadFileReader_cls::ReadBodyBinary(f, s.grammar, 10, *pd.arrays, nullptr, chunk, start);
            std::fclose(f);
            ASSERT_TRUE(r.ok) << r.message;
            EXPECT_EQ(asked, chunk < 10 ? 1 : 0);
            ClearUnfilledArrays(s.grammar, 10, *pd.arrays);
            ExpectParticles(pd, ps, s.grammar);
        }
    }
}

TEST(SnapshotReader, ReadAheadStopsWhenTheReaderLeavesEarly) {
    // The reader takes one chunk and leaves (as on a short file): the worker, waiting for a
    // buffer, stops and is joined; the chunk taken holds the file's first bytes.
    TempDir dir;
    std::string bytes;
    for (int i = 0; i < 64; ++i) bytes += static_cast<char>('a' + i % 26);
    WriteFile(dir.File("r.bin"), bytes);
    for (int repeat = 0; repeat < 20; ++repeat) {
        std::FILE* f = std::fopen(dir.File("r.bin").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        unsigned char a[8], b[8];
        ReadAheadChunks_cls ahead(f, a, b, 8, 8, 8);
        {
            ForkJoin_cls group;
            group.Add(std::make_unique<ThreadReadBuffer_cls>(&ahead), [] {});
            group.Run(0, false);
            size_t got = 0;
            const unsigned char* first = ahead.Take(0, got);
            EXPECT_EQ(got, 8u);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(first), got), bytes.substr(0, 8));
            ahead.Stop();
            group.Join();
        }
        std::fclose(f);
    }
}

TEST(SnapshotReader, TransformsFollowTheSwitches) {
    struct TransformCase {
        const char* name;
        float t[3], scale, vscale;
        unsigned log;
        float value;
        float expX, expVx, expR, expV;
    };
    // particle: x 2, vx 3, radius 0.5
    const std::vector<TransformCase> cases = {
        {"all off", {0, 0, 0}, 0, 0, 0, 7, 2, 3, 0.5f, 7},
        {"scale 1", {0, 0, 0}, 1, 1, 0, 7, 2, 3, 0.5f, 7},
        {"translate then scale", {1, 0, 0}, 2, 0, 0, 7, 6, 6, 1.0f, 7},
        {"value scale", {0, 0, 0}, 0, 3, 0, 7, 2, 3, 0.5f, 21},
        {"log of 100", {0, 0, 0}, 0, 0, 1, 100, 2, 3, 0.5f, 2},
        {"log of 0", {0, 0, 0}, 0, 0, 1, 0, 2, 3, 0.5f, 0},
        {"log of a negative", {0, 0, 0}, 0, 0, 1, -5, 2, 3, 0.5f, 0},
        {"log switch 2 does nothing", {0, 0, 0}, 0, 0, 2, 100, 2, 3, 0.5f, 100},
        {"value scale before log", {0, 0, 0}, 0, 10, 1, 10, 2, 3, 0.5f, 2},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        float pos[3] = {2, 0, 0}, vel[3] = {3, 0, 0}, rad = 0.5f, val = c.value;
        ParticleArrays_cls a;
        a.position = pos;
        a.velocity = vel;
        a.radius = &rad;
        a.value1 = &val;
        SnapshotLoadSettings s;
        for (int k = 0; k < 3; ++k) s.translate[k] = c.t[k];
        s.scale = c.scale;
        s.value1Scale = c.vscale;
        s.logarithm = c.log;
        ApplyTransforms(s, 1, a);
        EXPECT_FLOAT_EQ(pos[0], c.expX);
        EXPECT_FLOAT_EQ(vel[0], c.expVx);
        EXPECT_FLOAT_EQ(rad, c.expR);
        EXPECT_FLOAT_EQ(val, c.expV);
    }
}

TEST(SnapshotReader, SortByIdKeepsEachParticleTogether) {
    TempDir dir;
    SnapshotLoadSettings s;
    s.numberMode = 2;
    std::vector<Particle> ps = Sample(3);
    ps[0].id = 5;
    ps[1].id = 3;
    ps[2].id = 9;
    WriteFile(dir.File("s.bin"), Binary(s.grammar, 0, ps));
    ParticleData_cls pd;
    ASSERT_TRUE(LoadFile(pd, dir.File("s.bin"), s).ok);
    ExpectParticles(pd, {ps[1], ps[0], ps[2]}, s.grammar);
}

TEST(SnapshotReader, SortByIdIsStableForEveryIdRange) {
    // Every array follows its particle; equal IDs keep their file order; signed order.
    const std::vector<std::vector<int32_t>> idSets = [] {
        std::mt19937 rng(3);
        std::vector<std::vector<int32_t>> sets;
        std::vector<int32_t> wide, few, sorted;
        for (int i = 0; i < 50000; ++i) {
            wide.push_back(static_cast<int32_t>(rng()));
            few.push_back(static_cast<int32_t>(rng() % 50) - 25);
            sorted.push_back(i / 3);
        }
        wide[5] = INT32_MIN;
        wide[6] = INT32_MAX;
        wide[7] = wide[8];
        sets.push_back(wide);
        sets.push_back(few);
        sets.push_back(sorted);
        sets.push_back({2, 1});
        return sets;
    }();
    for (const auto& ids : idSets) {
        const size_t n = ids.size();
        std::vector<float> pos(3 * n), vel(3 * n), rad(n), val(n);
        std::vector<uint8_t> type(n);
        std::vector<int32_t> id(ids);
        for (size_t i = 0; i < n; ++i) {
            for (int c = 0; c < 3; ++c) pos[3 * i + c] = static_cast<float>(3 * i + c), vel[3 * i + c] = -pos[3 * i + c];
            rad[i] = static_cast<float>(i);
            val[i] = static_cast<float>(i) * 0.5f;
            type[i] = static_cast<uint8_t>(i % 4);
        }
        ParticleArrays_cls a;
        a.position = pos.data();
        a.velocity = vel.data();
        a.radius = rad.data();
        a.value1 = val.data();
        a.type = type.data();
        a.id = id.data();
        SortByID(static_cast<int64_t>(n), a);
        std::vector<size_t> order(n);
        for (size_t i = 0; i < n; ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return ids[x] < ids[y]; });
        for (size_t k = 0; k < n; ++k) {
            const size_t i = order[k];
            ASSERT_EQ(id[k], ids[i]) << k;
            ASSERT_EQ(rad[k], static_cast<float>(i)) << k;  // the particle, not just an equal ID
            ASSERT_EQ(val[k], static_cast<float>(i) * 0.5f) << k;
            ASSERT_EQ(type[k], i % 4) << k;
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(pos[3 * k + c], static_cast<float>(3 * i + c)) << k;
                ASSERT_EQ(vel[3 * k + c], -static_cast<float>(3 * i + c)) << k;
            }
        }
    }
}

TEST(SnapshotReader, HeaderWithDummyCodesTakesThreeAndTenLines) {
    // Time after a Dummy*3 header field is on line 4, the count on line 5; after Dummy*10 on 11/12.
    TempDir dir;
    for (const auto& head : {std::vector<int>{3, 0, 1}, std::vector<int>{4, 0, 1}, std::vector<int>{2, 0, 1}}) {
        const SnapshotLoadSettings s = Settings(1, head, {0});
        const std::vector<Particle> ps = Sample(4);
        const std::string text = Ascii(s.grammar, 4.5f, ps);
        WriteFile(dir.File("h.txt"), text);
        ParticleData_cls pd;
        ASSERT_TRUE(LoadFile(pd, dir.File("h.txt"), s).ok);
        EXPECT_EQ(pd.time, 4.5);
        ExpectParticles(pd, ps, s.grammar);
    }
}

TEST(SnapshotReader, AsciiFileStartingWithAByteOrderMarkReadsAsWithout) {
    // Windows editors put EF BB BF before the first line; it is no part of the first value.
    // Only the first bytes of the file are skipped: a mark later stays text.
    const std::string bom = "\xEF\xBB\xBF";
    TempDir dir;
    struct BomCase {
        std::vector<int> head;
        int ioThreads;
    };
    for (const BomCase& c : {BomCase{{0, 1}, 1}, BomCase{{0, 1}, 2}, BomCase{{1}, 1}, BomCase{{3, 0, 1}, 2}}) {
        const SnapshotLoadSettings s = Settings(1, c.head, {0, 1, 5, 6, 7, 8});
        const std::vector<Particle> ps = Sample(5);
        const std::string text = Ascii(s.grammar, 1.5f, ps);
        for (const bool marked : {false, true}) {
            SCOPED_TRACE("header codes " + std::to_string(c.head.size()) + ", first " + std::to_string(c.head[0]) +
                         ", threads " + std::to_string(c.ioThreads) + (marked ? ", with mark" : ", without"));
            WriteFile(dir.File("m.txt"), marked ? bom + text : text);
            ParticleData_cls pd;
            const SnapshotReadResult r = LoadFile(pd, dir.File("m.txt"), s, c.ioThreads);
            ASSERT_TRUE(r.ok) << r.message;
            if (s.grammar.HeaderHasCode(0)) {
                EXPECT_EQ(pd.time, 1.5);
            }
            ExpectParticles(pd, ps, s.grammar);
        }
    }
    // A mark after the first byte is still refused as text that is no number.
    const SnapshotLoadSettings s = Settings(1, {0, 1}, {0});
    WriteFile(dir.File("late.txt"), " " + bom + Ascii(s.grammar, 1.5f, Sample(2)));
    ParticleData_cls late;
    EXPECT_FALSE(LoadFile(late, dir.File("late.txt"), s).ok);
    // Binary files are bytes: the same three bytes at the start are part of the time.
    const SnapshotLoadSettings b = Settings(0, {0, 1}, {0, 1, 5, 6, 7, 8});
    const std::vector<Particle> ps = Sample(3);
    std::string bytes = Binary(b.grammar, 1.5f, ps);
    bytes.replace(0, 3, bom);
    float time = 0;
    std::memcpy(&time, bytes.data(), 4);
    WriteFile(dir.File("m.bin"), bytes);
    ParticleData_cls pd;
    ASSERT_TRUE(LoadFile(pd, dir.File("m.bin"), b).ok);
    EXPECT_EQ(pd.time, static_cast<double>(time));
    ExpectParticles(pd, ps, b.grammar);
}

TEST(ParticleData, ZeroParticlesAllocateNothingAndReloadSkipsTheHeader) {
    TempDir dir;
    const SnapshotLoadSettings s;
    WriteFile(dir.File("z.bin"), Binary(s.grammar, 1.0f, {}));
    ParticleData_cls pd;
    ASSERT_TRUE(LoadFile(pd, dir.File("z.bin"), s).ok);
    EXPECT_EQ(pd.count, 0);
    EXPECT_FALSE(pd.allocated);
    // The header is not read again while the count is known: a broken file is not noticed.
    WriteFile(dir.File("z.bin"), "xx");
    EXPECT_TRUE(pd.Load(wxString::FromUTF8(dir.File("z.bin").c_str()), s));
    EXPECT_EQ(pd.count, 0);
}

TEST(ParticleData, EvictionRereadsTheHeader) {
    TempDir dir;
    const SnapshotLoadSettings s;
    WriteFile(dir.File("e.bin"), Binary(s.grammar, 1.0f, Sample(3)));
    ParticleData_cls pd;
    ASSERT_TRUE(pd.Load(wxString::FromUTF8(dir.File("e.bin").c_str()), s));
    WriteFile(dir.File("e.bin"), Binary(s.grammar, 2.0f, Sample(5)));
    ASSERT_TRUE(pd.Load(wxString::FromUTF8(dir.File("e.bin").c_str()), s));
    EXPECT_EQ(pd.count, 3);  // loaded without eviction: the header is read once
    pd.Free();
    EXPECT_EQ(pd.count, -1);
    ASSERT_TRUE(pd.Load(wxString::FromUTF8(dir.File("e.bin").c_str()), s));
    EXPECT_EQ(pd.count, 5);
    EXPECT_EQ(pd.time, 2.0);
}

TEST(ParticleData, AnEvictedFramesArraysServeTheNextLoadOfTheSameShape) {
    // The next load writes over what the evicted frame held: columns its grammar leaves out
    // must read as zero, not as the old frame's values.
    TempDir dir;
    const SnapshotLoadSettings full = Settings(1, {0, 1}, {0, 1, 5, 6, 7, 8});
    const SnapshotLoadSettings noRadius = Settings(1, {0, 1}, {6, 7, 0, 1});
    const std::vector<Particle> ps = Sample(9);
    WriteFile(dir.File("full.txt"), Ascii(full.grammar, 1, ps));
    std::vector<Particle> other = Sample(9);
    for (Particle& p : other) p.pos[1] += 40.0f;
    WriteFile(dir.File("short.txt"), Ascii(noRadius.grammar, 2, other));

    ParticleData_cls first;
    ASSERT_TRUE(LoadFile(first, dir.File("full.txt"), full, 3).ok);
    const float* held = first.position;
    first.FreeForReuse();
    EXPECT_FALSE(first.allocated);
    EXPECT_EQ(first.GetMemoryKB(), 0);

    ParticleData_cls next;
    ASSERT_TRUE(LoadFile(next, dir.File("short.txt"), noRadius, 3).ok);
    EXPECT_EQ(next.position, held) << "the evicted arrays were not taken";
    for (size_t i = 0; i < ps.size(); ++i) {
        EXPECT_EQ(next.position[3 * i + 1], other[i].pos[1]) << i;
        EXPECT_EQ(next.radius[i], 0.0f) << i;
        EXPECT_EQ(next.value1[i], 0.0f) << i;
    }

    next.FreeForReuse();
    ParticleData_cls::FreeSpare();
}

TEST(ParticleData, AllocationFollowsTheInterpolationTypeAndTheEstimate) {
    ParticleData_cls pd;
    EXPECT_EQ(pd.GetMemoryKB(), 0);
    ASSERT_TRUE(pd.Allocate(1024));
    EXPECT_NE(pd.hermiteC2, nullptr);
    EXPECT_NE(pd.id, nullptr);
    // in use before any rates: 2 × 12 bytes of vectors, 2 × 4 of scalars, 1 type, 4 id;
    // with rates the Hermite pair (2 × 12) and the two rates (2 × 4) join
    EXPECT_EQ(pd.GetMemoryKB(), 37);
    pd.ratesInUse = true;
    EXPECT_EQ(pd.GetMemoryKB(), 69);
    float *p, *v, *c2, *c3, *r, *rr, *val, *vr;
    uint8_t* t;
    int32_t* ids;
    pd.arrays->GetAll(p, v, c2, c3, r, rr, val, vr, t, ids);
    EXPECT_EQ(p, pd.position);
    EXPECT_EQ(c3, pd.hermiteC3);
    EXPECT_EQ(ids, pd.id);
    EXPECT_EQ(pd.positionRate, nullptr);
    pd.Free();
    pd.interpolationType = 0;
    ASSERT_TRUE(pd.Allocate(1024));
    EXPECT_EQ(pd.hermiteC2, nullptr);
    EXPECT_EQ(pd.arrays->hermiteC3, nullptr);
    EXPECT_NE(pd.positionRate, nullptr);
    EXPECT_FALSE(pd.ratesInUse);  // a new allocation starts without rates
    EXPECT_EQ(pd.GetMemoryKB(), 37);
    pd.ratesInUse = true;
    EXPECT_EQ(pd.GetMemoryKB(), 57);  // the two rates and the position rate (12)
    ASSERT_TRUE(pd.Allocate(0));  // frees first; nothing held for 0
    EXPECT_FALSE(pd.allocated);
    EXPECT_EQ(pd.count, 0);
}

TEST(ParticleData, ReaderThreadFillsTheArraysAndSignalsWhenDone) {
    TempDir dir;
    SnapshotLoadSettings s = Settings(1, {0, 1}, {0, 1, 5, 6, 7, 8});
    const std::vector<Particle> ps = Sample(50);
    WriteFile(dir.File("t.txt"), Ascii(s.grammar, 0.25f, ps));
    for (const std::string& name : {std::string("t.txt"), std::string("missing.txt")}) {
        SCOPED_TRACE(name);
        ParticleData_cls pd(nullptr, 3);
        const wxString file = wxString::FromUTF8(dir.File(name).c_str());
        if (name == "t.txt") ASSERT_TRUE(pd.Load(file, s));
        else pd.Allocate(4);  // as if the file vanished after its header was read
        std::atomic<bool> loaded{false};
        std::atomic<int> finished{0};
        ASSERT_TRUE(pd.StartReader(file, s, 3, &loaded, [&] { finished.fetch_add(1); }));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ThreadFileReader_cls::IsRunning() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_FALSE(ThreadFileReader_cls::IsRunning());
        EXPECT_TRUE(loaded.load(std::memory_order_acquire));
        EXPECT_TRUE(GbFileReaderDone.load());
        EXPECT_EQ(finished.load(), 1);
        // The registration is the GUI thread's to clear, once the reader has ended.
        EXPECT_NE(GpFileReaderThread.load(), nullptr);
        EXPECT_EQ(GiLoadingFileIndex.load(), 3);
        EXPECT_TRUE(ThreadFileReader_cls::ForgetFinished());
        EXPECT_EQ(GpFileReaderThread.load(), nullptr);
        EXPECT_EQ(GiLoadingFileIndex.load(), -1);
        EXPECT_EQ(GiLoadProgress.load(), 100);
        if (name == "t.txt") {
            EXPECT_FALSE(pd.readFailed) << pd.readError;
            ExpectParticles(pd, ps, s.grammar);
        } else {
            EXPECT_TRUE(pd.readFailed);
            EXPECT_NE(pd.readError.find("missing.txt: cannot open the file"), std::string::npos) << pd.readError;
        }
    }
}

TEST(ParticleData, SecondReaderIsNotStartedWhileOneIsRegistered) {
    ParticleData_cls pd;
    int dummy = 0;
    GpFileReaderThread.store(reinterpret_cast<ThreadFileReader_cls*>(&dummy));
    std::atomic<bool> loaded{false};
    EXPECT_FALSE(pd.StartReader("whatever", SnapshotLoadSettings(), 1, &loaded));
    EXPECT_FALSE(loaded.load());
    GpFileReaderThread.store(nullptr);
}

TEST(SnapshotReader, AsciiHeaderWithoutLineEndIsRefusedWithoutReadingTheWholeFile) {
    // A huge file whose count line never ends: the header reader gives up after its
    // limit (1 MiB) instead of taking in the whole file.
    const SnapshotLoadSettings s = Settings(1, {0, 1}, {0});
    TempDir dir;
    WriteFile(dir.File("endless.txt"), "1.5\n" + std::string(3u << 20, '7'));
    ParticleData_cls pd;
    EXPECT_FALSE(pd.Load(wxString::FromUTF8(dir.File("endless.txt").c_str()), s));
    EXPECT_TRUE(pd.readFailed);
    EXPECT_NE(pd.readError.find("line 2: no end of line within the first 1048576 bytes"), std::string::npos)
        << pd.readError;
    EXPECT_EQ(pd.count, -1);
}

TEST(SnapshotReader, LongAsciiHeaderLinesDoNotCutTheCount) {
    // The count line straddles the first 64 KiB of the file.
    const SnapshotLoadSettings s = Settings(1, {2, 0, 1}, {0});
    std::string text = std::string(65530, 'x') + "\n1.5\n12\n";
    ASSERT_LT(text.find("12\n"), 65536u);
    ASSERT_GT(text.find("12\n") + 2, 65536u);
    const std::vector<Particle> ps = Sample(12);
    for (const Particle& p : ps)
        text += platform::FormatShortest(p.pos[0]) + " " + platform::FormatShortest(p.pos[1]) + " " +
                platform::FormatShortest(p.pos[2]) + "\n";
    TempDir dir;
    WriteFile(dir.File("long.txt"), text);
    ParticleData_cls pd;
    const SnapshotReadResult r = LoadFile(pd, dir.File("long.txt"), s);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(pd.time, 1.5);
    ExpectParticles(pd, ps, s.grammar);
}

TEST(SnapshotReader, AsciiCountLineMustBeAWholeNumber) {
    // Three particles of x y z; the count line varies. A count may be followed by any text
    // after a blank; a count that goes on with a point, an exponent or letters is not one.
    const SnapshotLoadSettings s = Settings(1, {0, 1}, {0});
    const std::string body = "0.5 1.5 2.5\n3.5 4.5 5.5\n6.5 7.5 8.5\n";
    struct CountCase {
        const char* countLine;
        bool ok;
    };
    const std::vector<CountCase> cases = {
        {"3", true},
        {"3 particles", true},
        {"3\t2000", true},
        {"  3  ", true},
        {"3\r", true},
        {"+3", true},
        {"6.22902 7.41787 1.5", false},
        {"3.0", false},
        {"3.", false},
        {"3e0", false},
        {"3E0", false},
        {"3abc", false},
        {"3,0", false},
        {"abc", false},
        {"", false},
        {"-", false},
    };
    TempDir dir;
    for (const CountCase& c : cases) {
        SCOPED_TRACE(std::string("count line '") + c.countLine + "'");
        const std::string path = dir.File("count.txt");
        WriteFile(path, std::string("1.25\n") + c.countLine + "\n" + body);
        ParticleData_cls pd;
        const SnapshotReadResult r = LoadFile(pd, path, s);
        if (c.ok) {
            ASSERT_TRUE(r.ok) << r.message;
            ASSERT_EQ(pd.count, 3);
            EXPECT_EQ(pd.position[8], 8.5f);
            continue;
        }
        ASSERT_FALSE(r.ok);
        EXPECT_TRUE(pd.readFailed);
        EXPECT_EQ(pd.count, -1);
        EXPECT_NE(r.message.find(path), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("line 2: expected a whole particle count, found '"), std::string::npos)
            << r.message;
        EXPECT_EQ(r.message.find("after the time"), std::string::npos) << r.message;
    }
}

TEST(SnapshotReader, TimeAndCountOnOneLineAreRefusedWithTheReason) {
    // Each header field has a line of its own: with "0.000000 3" on the time line, the
    // count line is the first particle's. It is refused, not read as 0 particles and a
    // body one line short, and the message points at the time line.
    TempDir dir;
    const std::string path = dir.File("oneline.txt");
    WriteFile(path, "0.000000 3\n6.22902 7.41787 1.5\n3.5 4.5 5.5\n6.5 7.5 8.5\n");
    for (const std::vector<int>& body : {std::vector<int>{0}, std::vector<int>{0, 1, 5, 6, 7, 8}}) {
        const SnapshotLoadSettings s = Settings(1, {0, 1}, body);
        ParticleData_cls pd;
        const SnapshotReadResult r = LoadFile(pd, path, s);
        ASSERT_FALSE(r.ok);
        EXPECT_NE(r.message.find(path + ": line 2: expected a whole particle count, found '6.22902 7.41787 1.5'; "
                                        "line 1 holds 3 after the time: the time and the count take a line each"),
                  std::string::npos)
            << r.message;
    }
    // A header of the count alone reads the line as a count, and refuses it too.
    ParticleData_cls pd;
    const SnapshotReadResult r = LoadFile(pd, path, Settings(1, {1}, {0}));
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.message.find("line 1: expected a whole particle count, found '0.000000 3'"),
              std::string::npos)
        << r.message;
}
