// The data loader settings: order and defaults of its lines, round trip, clamping, the
// settings a read takes, the reset of the transforms and the load hand-off.
#include <gtest/gtest.h>

#include "data/DataLoader.h"

#include <string>
#include <vector>

#include <wx/arrstr.h>

namespace {

// Turns written settings text into the key of each line, with "=" kept, so a test can check which
// lines appear and in what order without their values. WriteConfig ends its lines with "\r\n", so
// each piece split at '\n' still has a trailing '\r'; taking only the part before the first '='
// drops that along with the value, so "LoaderScale=0.001\r" becomes "LoaderScale=".
std::vector<wxString> Keys(const wxString& text) {
    std::vector<wxString> keys;
    for (const wxString& line : wxSplit(text, '\n', 0)) {
        // The text ends with a line break, so the split yields a final empty piece; skipping it
        // keeps a bare "=" out of the keys.
        if (line.empty()) continue;
        keys.push_back(line.BeforeFirst('=') + "=");
    }
    return keys;
}

TEST(DataLoader, DefaultsInFileOrder) {
    DataLoader_cls loader;
    // The ten lines a fresh loader writes, in the order WriteConfig emits them.
    const std::vector<wxString> expected{"DataLoadDataType=",  "DataLoadGrammerHead=", "DataLoadGrammerBody=",
                                         "LastOpenedFile=",    "InterpolateType=",     "VariableNumber=",
                                         "LoaderTranslate=",   "LoaderScale=",         "LoaderScaleValue1=",
                                         "LoaderLogarithm="};
    // Keys are compared without values, so this checks order and the full set of lines only; the
    // default values are checked through MakeLoadSettings below.
    EXPECT_EQ(Keys(loader.WriteConfig()), expected);
    EXPECT_EQ(loader.lastOpenedFile.text, "NONE");
    const SnapshotLoadSettings s = loader.MakeLoadSettings();
    EXPECT_EQ(s.interpolationType, 1);
    EXPECT_EQ(s.numberMode, 0);
    EXPECT_EQ(s.scale, 1.0f);
    EXPECT_EQ(s.value1Scale, 1.0f);
    EXPECT_EQ(s.logarithm, 0u);
    EXPECT_EQ(s.grammar.dataType, SNAPSHOT_BINARY);
    EXPECT_EQ(s.grammar.headerCodes, (std::vector<int>{0, 1}));
    EXPECT_EQ(s.grammar.bodyCodes, (std::vector<int>{0, 1, 5, 6, 7, 8}));
}

TEST(DataLoader, SettingsRoundTripByteIdentical) {
    DataLoader_cls a;
    // The line endings are mixed on purpose: "\r\n", none, and the plain "\n" added in the second
    // read below all have to be accepted. The path holds a space and the translate holds an
    // exponent, so both must survive the write and the read back.
    const char* lines[] = {"DataLoadDataType=1\r\n",       "DataLoadGrammerHead=4 0 1",
                           "DataLoadGrammerBody=0 8 6",     "LastOpenedFile=/data/run 7/snap0010.dat",
                           "InterpolateType=0",             "VariableNumber=2",
                           "LoaderTranslate=1.5 -2.25 1e-3", "LoaderScale=0.001",
                           "LoaderScaleValue1=0",           "LoaderLogarithm=1\r\n"};
    for (const char* l : lines) EXPECT_TRUE(a.ReadConfig(l)) << l;
    const wxString text = a.WriteConfig();

    DataLoader_cls b;
    for (const wxString& line : wxSplit(text, '\n', 0)) {
        if (!line.empty()) {
            // The split keeps the trailing '\r', so each line read back ends in "\r\n", as it
            // would in a file.
            EXPECT_TRUE(b.ReadConfig(line + "\n")) << line;
        }
    }
    // Byte-identical output shows that nothing was reformatted on the way back, such as the float
    // text or the path with its space.
    EXPECT_EQ(b.WriteConfig(), text);

    const SnapshotLoadSettings s = b.MakeLoadSettings();
    EXPECT_EQ(s.grammar.dataType, SNAPSHOT_ASCII);
    EXPECT_EQ(s.grammar.headerCodes, (std::vector<int>{4, 0, 1}));
    EXPECT_EQ(s.grammar.bodyCodes, (std::vector<int>{0, 8, 6}));
    EXPECT_EQ(s.interpolationType, 0);
    EXPECT_EQ(s.numberMode, 2);
    EXPECT_FLOAT_EQ(s.translate[0], 1.5f);
    EXPECT_FLOAT_EQ(s.translate[1], -2.25f);
    EXPECT_FLOAT_EQ(s.translate[2], 1e-3f);
    EXPECT_FLOAT_EQ(s.scale, 0.001f);
    EXPECT_EQ(s.value1Scale, 0.0f);
    EXPECT_EQ(s.logarithm, 1u);
    EXPECT_EQ(b.lastOpenedFile.text, "/data/run 7/snap0010.dat");
    // A key is matched from the start of the line, so a longer key that merely contains
    // "LoaderScale=" is refused and leaves the scale at 0.001.
    EXPECT_FALSE(b.ReadConfig("XLoaderScale=5"));  // a key inside a longer key never matches
    EXPECT_FLOAT_EQ(b.scale.value, 0.001f);
}

TEST(DataLoader, ChoicesAreClampedWhenRead) {
    // Each case reads one out-of-range line into a fresh loader; the fields it does not touch keep
    // their defaults (interpolation 1, number 0, logarithm 0). For example, InterpolateType 7 and
    // -1 both become 2, VariableNumber "abc" becomes 0, and LoaderLogarithm 4294967295 becomes 1.
    const struct {
        const char* line;
        int interpolation, number;
        unsigned logarithm;
    } cases[] = {
        {"InterpolateType=7", 2, 0, 0},   {"InterpolateType=-1", 2, 0, 0},
        {"VariableNumber=3", 1, 2, 0},    {"VariableNumber=abc", 1, 0, 0},
        {"LoaderLogarithm=9", 1, 0, 1},   {"LoaderLogarithm=4294967295", 1, 0, 1},
        {"DataLoadDataType=5", 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        DataLoader_cls loader;
        EXPECT_TRUE(loader.ReadConfig(c.line));
        const SnapshotLoadSettings s = loader.MakeLoadSettings();
        EXPECT_EQ(s.interpolationType, c.interpolation);
        EXPECT_EQ(s.numberMode, c.number);
        EXPECT_EQ(s.logarithm, c.logarithm);
        EXPECT_GE(s.grammar.dataType, 0);
        EXPECT_LE(s.grammar.dataType, 1);
        // What is written reads back as the same clamped value.
        DataLoader_cls again;
        // These lines are read without a line ending, and the return value is not checked; only
        // the text written afterwards is compared.
        for (const wxString& line : wxSplit(loader.WriteConfig(), '\n', 0))
            if (!line.empty()) again.ReadConfig(line);
        // Equal text shows that the clamped value is written out and reads back unchanged, so
        // clamping a second time changes nothing.
        EXPECT_EQ(again.WriteConfig(), loader.WriteConfig());
    }
}

TEST(DataLoader, ResetTransformsKeepsTheRest) {
    DataLoader_cls loader;
    for (const char* l : {"LoaderTranslate=1 2 3", "LoaderScale=4", "LoaderScaleValue1=5", "LoaderLogarithm=1",
                          "InterpolateType=2", "DataLoadGrammerBody=0 8"})
        loader.ReadConfig(l);
    // The transforms are translate, scale, value scale and logarithm; the interpolation and
    // grammar lines set above must come through the reset unchanged.
    loader.ResetTransforms();
    const SnapshotLoadSettings s = loader.MakeLoadSettings();
    EXPECT_EQ(s.translate[0], 0.0f);
    EXPECT_EQ(s.translate[1], 0.0f);
    EXPECT_EQ(s.translate[2], 0.0f);
    EXPECT_EQ(s.scale, 1.0f);
    EXPECT_EQ(s.value1Scale, 1.0f);
    EXPECT_EQ(s.logarithm, 0u);
    EXPECT_EQ(s.interpolationType, 2);
    EXPECT_EQ(s.grammar.bodyCodes, (std::vector<int>{0, 8}));
}

TEST(DataLoader, SetFileAndLoadHandsThePathOnAndRemembersIt) {
    DataLoader_cls loader;
    std::vector<wxString> loads;
    // The callback only records the path it is given, so the test sees exactly what SetFileAndLoad
    // passes on and how many times.
    loader.loadData = [&](const wxString& path) { loads.push_back(path); };
    loader.SetFileAndLoad("/tmp/x/snap0000.dat");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], "/tmp/x/snap0000.dat");
    // The remembered path is written with its "\r\n", the same as every other line.
    EXPECT_NE(loader.WriteConfig().Find("LastOpenedFile=/tmp/x/snap0000.dat\r\n"), wxNOT_FOUND);
}

}  // namespace

namespace {

// The grammar a sequence opened now takes from the loader says where it came from: the
// defaults, the file whose grammar lines were read last (the configuration at the start, a
// project after it) while the grammar is as they left it, else this session's dialog.
TEST(DataLoader, HeldGrammarSaysWhereItCameFrom) {
    DataLoader_cls loader;
    EXPECT_EQ(loader.Held().origin, GrammarOrigin::Default);
    // Only the three grammar lines change the origin; any other line leaves it at Default.
    loader.ReadConfig("LoaderScale=2");  // not a grammar line
    EXPECT_EQ(loader.Held().origin, GrammarOrigin::Default);
    ASSERT_TRUE(loader.ReadConfig("DataLoadDataType=1"));
    EXPECT_EQ(loader.Held().origin, GrammarOrigin::LastSession);
    EXPECT_EQ(loader.Held().grammar.dataType, SNAPSHOT_ASCII);
    // The origin comes from comparing the grammar with what the last grammar lines left, so
    // changing the codes makes it ThisSession.
    loader.SetBodyCodes({0, 5});
    EXPECT_EQ(loader.Held().origin, GrammarOrigin::ThisSession);
    loader.SetBodyCodes({0, 1, 5, 6, 7, 8});
    EXPECT_EQ(loader.Held().origin, GrammarOrigin::LastSession) << "as the file left it again";
    // The origin set here is the one that the next grammar line read will record.
    loader.linesOrigin = GrammarOrigin::Project;
    ASSERT_TRUE(loader.ReadConfig("DataLoadGrammerHead=2 0 1"));
    EXPECT_EQ(loader.Held().origin, GrammarOrigin::Project);
    EXPECT_EQ(loader.Held().grammar.headerCodes, (std::vector<int>{2, 0, 1}));
}

// A project writes the grammar of the sequence it names in the loader's three lines; the
// loader's other lines and its own grammar stay as they are.
TEST(DataLoader, WrittenWithAHeldGrammarTheGrammarLinesAreItsOwn) {
    DataLoader_cls loader;
    loader.scale.value = 2.0f;
    SnapshotGrammar held;
    held.dataType = SNAPSHOT_ASCII;
    held.headerCodes = {2, 0, 1};
    held.bodyCodes = {0, 8};
    // The held grammar replaces only the first three lines of the output.
    const wxString text = loader.WriteConfig(&held);
    EXPECT_TRUE(text.StartsWith("DataLoadDataType=1\r\nDataLoadGrammerHead=2 0 1\r\nDataLoadGrammerBody=0 8\r\n"))
        << text;
    // The rest as the loader writes it, the scale included.
    const wxString own = loader.WriteConfig();
    // Dropping three lines from each text leaves the rest, which must be the loader's own and
    // identical in both.
    EXPECT_EQ(text.AfterFirst('\n').AfterFirst('\n').AfterFirst('\n'), own.AfterFirst('\n').AfterFirst('\n').AfterFirst('\n'));
    EXPECT_NE(own.Find("LoaderScale=2"), wxNOT_FOUND);
    // Writing a held grammar does not change the loader's own grammar, which is still at its
    // defaults.
    EXPECT_TRUE(loader.WriteConfig().StartsWith("DataLoadDataType=0\r\nDataLoadGrammerHead=0 1\r\n"));
}

}  // namespace
