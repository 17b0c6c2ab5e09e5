/*
 * Checks that a ConfItemGroup_cls writes its registered items as key=value lines, each ended by CR
 * LF, in the order they were registered. It also checks that a fresh group fed those lines one by
 * one through OfferLine reads back the same values and writes the same bytes. AllKinds registers
 * one item of each kind with a default text, and SetNonDefault sets values whose written text is
 * kExpected. Further tests cover line ends, shuffled and foreign lines, extreme values, a
 * decimal-comma locale, duplicate keys, Clear, re-registration, KeyOf addresses and CopyValuesFrom
 * between groups of different layouts.
 */
#include <gtest/gtest.h>

#include "common/ConfItemGroup.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/TextDecoding.h"
#include "tests/support/TestFiles.h"

namespace {

// Converts the group's text to UTF-8, so each expectation can be a plain byte string, including
// the non-ASCII path in kExpected.
std::string GroupText(const wxString& s) { return std::string(s.utf8_str()); }

// A settings owner with one item of every kind, registered in its constructor.
struct AllKinds {
    ConfItemSTR_cls str;
    ConfItemINT_cls i;
    ConfItemINTARRAY_cls ia;
    ConfItemUINT_cls u;
    ConfItemFLOAT_cls f;
    ConfItemFLOATARRAY_cls fa;
    ConfItemDOUBLE_cls d;
    ConfItemDOUBLEARRAY_cls da;
    ConfItemBOOL_cls b;
    ConfItemBOOLARRAY_cls ba;
    ConfItemGroup_cls group;

    // Each default text is parsed into the item as it is registered, so a new AllKinds already
    // holds its default values. The order of these calls fixes the order of WriteAll's lines.
    AllKinds() {
        group.Register(&str, "LastOpenedFile=", "None");
        group.Register(&i, "TimeMaxFrame=", "100");
        group.Register(&ia, "GrammerBody=", "0 1 5 6 7 8");
        group.Register(&u, "RandomSeed=", "12345");
        group.Register(&f, "GLPersAngle=", "45.0");
        group.Register(&fa, "ConstantColor=", "0.5 0.5 0.5 1");
        group.Register(&d, "TimeScale=", "1.0");
        group.Register(&da, "BoxMin=", "-1 -1 -1");
        group.Register(&b, "Visible=", "1");
        group.Register(&ba, "AxisOn=", "1 0 1");
    }

    // The values cover the int limits, an unsigned value above INT_MAX and doubles that need
    // exponent form. The integer list gets a count of 3, below its six default values, so reading
    // must take the count from the line.
    void SetNonDefault() {
        str.text = wxString::FromUTF8("/data/ラン 01/snap%04d.dat");
        i.value = -42;
        ia.count = 3;
        ia.values[0] = 7;
        ia.values[1] = -2147483647 - 1;
        ia.values[2] = 2147483647;
        u.value = 4000000000u;
        f.value = -0.125f;
        fa.values[0] = 1.0f;
        fa.values[1] = 0.25f;
        fa.values[2] = 0.0f;
        fa.values[3] = 0.75f;
        d.value = 1.5e-7;
        da.values[0] = 1234567.0;
        da.values[1] = -0.5;
        da.values[2] = 3e20;
        b.value = false;
        ba.values[0] = false;
        ba.values[1] = true;
        ba.values[2] = false;
    }
};

// Float kinds are written with six fixed decimals, so -0.125 becomes -0.125000. Double kinds are
// written with six significant digits, so 1234567.0 becomes 1.23457e+06. That value reads back as
// 1234570, yet it writes the same text again. Only the first count elements of a list are written.
const char* const kExpected =
    "LastOpenedFile=/data/ラン 01/snap%04d.dat\r\n"
    "TimeMaxFrame=-42\r\n"
    "GrammerBody=7 -2147483648 2147483647\r\n"
    "RandomSeed=4000000000\r\n"
    "GLPersAngle=-0.125000\r\n"
    "ConstantColor=1.000000 0.250000 0.000000 0.750000\r\n"
    "TimeScale=1.5e-07\r\n"
    "BoxMin=1.23457e+06 -0.5 3e+20\r\n"
    "Visible=0\r\n"
    "AxisOn=0 1 0\r\n";

// Hands each line of a file's text to the group, as the file reader does.
void ReadText(ConfItemGroup_cls& group, const std::string& text) {
    // Each line is offered whole and the result of OfferLine is dropped, so lines that no item
    // takes are passed over.
    for (const std::string& line : platform::SplitLines(text)) group.OfferLine(wxString::FromUTF8(line));
}

std::vector<std::string> LinesOf(const std::string& text) { return platform::SplitLines(text); }

// The end-of-line text follows every line, the last one included, so a caller must trim it to get
// text with no final line end.
std::string Join(const std::vector<std::string>& lines, const char* eol) {
    std::string out;
    for (const auto& l : lines) out += l + eol;
    return out;
}

}  // namespace

TEST(ConfItemGroup, WritesEveryKindInRegistrationOrder) {
    AllKinds a;
    // Defaults are written from their parsed values, not from their texts: "45.0" comes back as
    // 45.000000 and "1.0" as 1.
    EXPECT_EQ(GroupText(a.group.WriteAll()),
              "LastOpenedFile=None\r\nTimeMaxFrame=100\r\nGrammerBody=0 1 5 6 7 8\r\n"
              "RandomSeed=12345\r\nGLPersAngle=45.000000\r\n"
              "ConstantColor=0.500000 0.500000 0.500000 1.000000\r\nTimeScale=1\r\n"
              "BoxMin=-1 -1 -1\r\nVisible=1\r\nAxisOn=1 0 1\r\n");
    a.SetNonDefault();
    EXPECT_EQ(GroupText(a.group.WriteAll()), kExpected);
}

// What a group writes, a fresh group reads back byte-identical: with CR LF or LF line
// ends, lines in any order, and lines of other owners in between.
TEST(ConfItemGroup, RoundTripIsByteIdentical) {
    AllKinds source;
    source.SetNonDefault();
    const std::string written = GroupText(source.group.WriteAll());
    ASSERT_EQ(written, kExpected);

    std::vector<std::string> lines = LinesOf(written);
    std::vector<std::string> shuffled = lines;
    // A fixed seed gives the same shuffled order on every run.
    std::mt19937 rng(7);
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    std::vector<std::string> withUnknown;
    // Each real line is surrounded by a line with an unregistered key, a line with no '=' and an
    // empty line, none of which any item takes.
    for (const auto& l : shuffled) {
        withUnknown.push_back("SEQ0TYPE1Radius=0.5");
        withUnknown.push_back(l);
        withUnknown.push_back("---FilterCtrl");
        withUnknown.push_back("");
    }
    // The last variant cuts the final two bytes (CR LF) from the written text, so the last line
    // ends at the end of the text.
    struct Variant {
        const char* name;
        std::string text;
    } variants[] = {
        {"crlf", written},
        {"lf", Join(lines, "\n")},
        {"shuffled crlf", Join(shuffled, "\r\n")},
        {"shuffled lf with unknown lines", Join(withUnknown, "\n")},
        {"no final line end", Join(lines, "\r\n").substr(0, written.size() - 2)},
    };
    // A fresh AllKinds starts from its defaults, so any line the reader missed would show up as a
    // default in the rewritten text.
    for (const Variant& v : variants) {
        AllKinds target;
        ReadText(target.group, v.text);
        EXPECT_EQ(GroupText(target.group.WriteAll()), written) << v.name;
        EXPECT_EQ(target.u.value, 4000000000u) << v.name;
        // The default list holds six values, so a count of 3 shows that the count was read from
        // the line.
        EXPECT_EQ(target.ia.count, 3) << v.name;
        EXPECT_FLOAT_EQ(target.fa.values[3], 0.75f) << v.name;
    }
}

// Every kind of item holding the extremes it can hold (the limits of its type, infinities,
// the smallest magnitudes its format keeps, a full sixteen-value integer list, an empty and
// an odd string) is read back from what it wrote with exactly the same values.
TEST(ConfItemGroup, ExtremeValuesOfEveryKindReadBackEqual) {
    constexpr float kInfF = std::numeric_limits<float>::infinity();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // The integer list is filled with sixteen copies of ia, and every element of the boolean list
    // gets b.
    struct Case {
        const char* name;
        const char* str;
        int i;
        int ia;  ///< every one of the sixteen elements
        unsigned u;
        float f;
        float fa[4];
        double d;
        double da[3];
        bool b;
    };
    // (A scalar float or double setting holds no infinity: its line would be refused.)
    const Case cases[] = {
        {"lowest", "", INT_MIN, INT_MIN, 0u, -FLT_MAX, {-FLT_MAX, -kInfF, -0.000001f, -1e30f}, -1.79769e+308,
         {-kInf, -1e308, -2.22507e-308}, false},
        {"highest", " a=b =\t\xe3\x83\xa9 ", INT_MAX, INT_MAX, UINT_MAX, FLT_MAX,
         {FLT_MAX, kInfF, 0.000001f, 1e30f}, 1.79769e+308, {kInf, 1e308, 4.94066e-324}, true},
        {"infinite", "None", -1, 0, 2147483648u, FLT_MAX, {kInfF, kInfF, -kInfF, 0.0f}, -1.79769e+308,
         {kInf, -kInf, 1.79769e+308}, true},
    };
    // The doubles have at most six significant digits, and the floats print exactly with six
    // decimals (0.000001 is the smallest nonzero float text). This is what lets every value read
    // back equal, with no tolerance.
    for (const Case& c : cases) {
        AllKinds source;
        source.str.text = wxString::FromUTF8(c.str);
        source.i.value = c.i;
        source.ia.count = 16;
        for (int k = 0; k < 16; ++k) source.ia.values[k] = c.ia;
        source.u.value = c.u;
        source.f.value = c.f;
        for (int k = 0; k < 4; ++k) source.fa.values[k] = c.fa[k];
        source.d.value = c.d;
        for (int k = 0; k < 3; ++k) source.da.values[k] = c.da[k];
        source.b.value = c.b;
        for (int k = 0; k < 3; ++k) source.ba.values[k] = c.b;
        const std::string written = GroupText(source.group.WriteAll());

        AllKinds target;
        ReadText(target.group, written);
        EXPECT_EQ(GroupText(target.str.text), c.str) << c.name;
        EXPECT_EQ(target.i.value, c.i) << c.name;
        // This stops the case before the element loop if the count is wrong.
        ASSERT_EQ(target.ia.count, 16) << c.name;
        for (int k = 0; k < 16; ++k) EXPECT_EQ(target.ia.values[k], c.ia) << c.name << " element " << k;
        EXPECT_EQ(target.u.value, c.u) << c.name;
        EXPECT_EQ(target.f.value, c.f) << c.name;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(target.fa.values[k], c.fa[k]) << c.name << " element " << k;
        EXPECT_EQ(target.d.value, c.d) << c.name;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(target.da.values[k], c.da[k]) << c.name << " element " << k;
        EXPECT_EQ(target.b.value, c.b) << c.name;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(target.ba.values[k], c.b) << c.name << " element " << k;
        EXPECT_EQ(GroupText(target.group.WriteAll()), written) << c.name;
    }
}

TEST(ConfItemGroup, RoundTripUnderDecimalCommaLocale) {
    // CommaLocale sets a locale with a decimal comma while it lives, and the test is skipped when
    // the machine has none. Default texts with a point must still parse, and the written text must
    // still match kExpected byte for byte.
    testsupport::CommaLocale comma;
    if (!comma.Ok()) GTEST_SKIP() << "no decimal-comma locale on this machine";
    AllKinds fresh;  // defaults parsed under the comma locale
    EXPECT_FLOAT_EQ(fresh.fa.values[0], 0.5f);
    EXPECT_DOUBLE_EQ(fresh.da.values[0], -1.0);
    AllKinds source;
    source.SetNonDefault();
    const std::string written = GroupText(source.group.WriteAll());
    EXPECT_EQ(written, kExpected);
    AllKinds target;
    ReadText(target.group, written);
    EXPECT_EQ(GroupText(target.group.WriteAll()), written);
    EXPECT_DOUBLE_EQ(target.d.value, 1.5e-7);
}

TEST(ConfItemGroup, OfferLineReportsWhetherAnItemTookIt) {
    AllKinds a;
    EXPECT_TRUE(a.group.OfferLine("TimeMaxFrame=5"));
    // A key matches only as a whole, '=' included. A longer key, a key that merely ends in a
    // registered one, a key without '=' and an empty line are all refused and change nothing, so b
    // keeps its default of true.
    EXPECT_FALSE(a.group.OfferLine("XTimeMaxFrame=6"));
    EXPECT_FALSE(a.group.OfferLine("AnchorVisible=0"));
    EXPECT_FALSE(a.group.OfferLine("LastOpenedFileX"));
    EXPECT_FALSE(a.group.OfferLine(""));
    EXPECT_EQ(a.i.value, 5);
    EXPECT_TRUE(a.b.value);
}

TEST(ConfItemGroup, SameKeyTwiceBothTakeTheLineAndFindReturnsTheFirst) {
    ConfItemINT_cls first, second;
    ConfItemGroup_cls g;
    g.Register(&first, "N=", "1");
    g.Register(&second, "N=", "2");
    // Every item with a matching key takes the line, not only the first.
    EXPECT_TRUE(g.OfferLine("N=9"));
    EXPECT_EQ(first.value, 9);
    EXPECT_EQ(second.value, 9);
    EXPECT_EQ(g.Find("N="), &first);
    // Find needs the exact key with its '=' and tells upper case from lower case.
    EXPECT_EQ(g.Find("N"), nullptr);
    EXPECT_EQ(g.Find("n="), nullptr);
    EXPECT_EQ(GroupText(g.WriteAll()), "N=9\r\nN=9\r\n");
    // registering the same item again lists it twice
    g.Register(&first, "N=", "");
    EXPECT_EQ(g.Items().size(), 3u);
    // Clear empties the list of items but leaves each item's value as it was.
    g.Clear();
    EXPECT_EQ(GroupText(g.WriteAll()), "");
    EXPECT_FALSE(g.OfferLine("N=1"));
    EXPECT_EQ(first.value, 9);  // items keep their values
}

TEST(ConfItemGroup, RebuildWithCurrentValuesAsDefaults) {
    AllKinds a;
    a.SetNonDefault();
    const std::string before = GroupText(a.group.WriteAll());
    std::vector<ConfItem_cls*> items = a.group.Items();
    std::vector<wxString> keys, defaults;
    // ValueText gives each current value as text, which then serves as the default when the item
    // is registered again.
    for (ConfItem_cls* it : items) {
        keys.push_back(it->key);
        defaults.push_back(it->ValueText());
    }
    // The values go back to the original defaults: only the registration can restore them.
    AllKinds fresh;
    // Resetting to defaults here proves that the final equality comes from re-registering with the
    // saved texts.
    a.group.CopyValuesFrom(fresh.group);
    ASSERT_NE(GroupText(a.group.WriteAll()), before);
    a.group.Clear();
    for (size_t k = 0; k < items.size(); ++k) a.group.Register(items[k], keys[k], defaults[k]);
    EXPECT_EQ(GroupText(a.group.WriteAll()), before);
}

TEST(ConfItemGroup, KeyOfNamesScalarsAndArrayElements) {
    AllKinds a;
    ConfItemFLOATARRAY_cls vec;
    a.group.Register(&vec, "ArrayVector0=", "1 0 0");
    struct Case {
        const void* address;
        const char* key;
    } cases[] = {
        {&a.i.value, "TimeMaxFrame="},
        {&a.u.value, "RandomSeed="},
        {&a.f.value, "GLPersAngle="},
        {&a.d.value, "TimeScale="},
        {&vec.values[2], "ArrayVector0=::DIM=2"},
        {&vec.values[0], "ArrayVector0=::DIM=0"},
        {&vec.values[3], ""},  // beyond the count
        {&a.ia.values[5], "GrammerBody=::DIM=5"},
        {&a.da.values[1], "BoxMin=::DIM=1"},
        {&a.b.value, ""},
        {&a.ba.values[0], ""},
        {&a.str.text, ""},
        {nullptr, ""},
    };
    // Numeric scalars and list elements below the count map to their key, and elements get
    // "::DIM=" plus their index. The list "1 0 0" has count 3, so values[3] is past it. Booleans,
    // strings and null give empty text.
    for (const Case& c : cases) EXPECT_EQ(GroupText(a.group.KeyOf(c.address)), c.key) << c.key;
    // the address resolves back through Find
    wxString addr = a.group.KeyOf(&vec.values[2]);
    // BeforeFirst(':') strips "::DIM=2" and leaves the key that Find accepts.
    EXPECT_EQ(a.group.Find(addr.BeforeFirst(':')), &vec);
}

TEST(ConfItemGroup, CopyValuesFromAGroupOfTheSameLayout) {
    AllKinds src, dst;
    src.SetNonDefault();
    src.fa.values[10] = 9.0f;  // beyond the count: copied too
    // Items are paired by position. Elements past the count are copied as well, which values[10]
    // shows.
    dst.group.CopyValuesFrom(src.group);
    EXPECT_EQ(GroupText(dst.group.WriteAll()), kExpected);
    EXPECT_FLOAT_EQ(dst.fa.values[10], 9.0f);
    EXPECT_EQ(dst.u.value, 4000000000u);

    // a shorter or different layout copies what matches and never reads past it
    ConfItemINT_cls i;
    ConfItemSTR_cls s;
    ConfItemGroup_cls small;
    small.Register(&s, "A=", "x");
    small.Register(&i, "B=", "5");
    AllKinds other;
    other.group.CopyValuesFrom(small);  // str <- str copied; int array <- int skipped
    // Keys are copied along with values, so other's first two items now carry small's keys A= and
    // B=. Its third item has no counterpart and keeps GrammerBody=.
    EXPECT_EQ(GroupText(other.str.key), "A=");
    EXPECT_EQ(GroupText(other.str.text), "x");
    EXPECT_EQ(GroupText(other.i.key), "B=");
    EXPECT_EQ(other.i.value, 5);
    EXPECT_EQ(GroupText(other.ia.key), "GrammerBody=");
    // Copying from a longer group fills only the two items that small holds.
    small.CopyValuesFrom(src.group);
    EXPECT_EQ(GroupText(s.text), GroupText(src.str.text));
    EXPECT_EQ(i.value, -42);
}
