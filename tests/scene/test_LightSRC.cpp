// The lights: their starting state, their OpenGL-free geometry, their POV-Ray text (which
// POV-Ray parses and renders lit from the right side), the project section read back, and
// adding and removing lights undone.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/CommandHistory.h"
#include "scene/LightSRCCtrl.h"
#include "scene/PovOutputSettings.h"
#include "scene/PovRayCtrl.h"
#include "scene/PovSceneSources.h"
#include "scene/PovSceneWriter.h"
#include "scene/PovText.h"
#include "tests/scene/PovSnapshotRender.h"
#include "tests/support/ParamHistoryFixture.h"
#include "tests/support/PovRayProbe.h"
#include "tests/support/TestFiles.h"
#include "timeline/ParamGroup.h"
#include "timeline/ParamTextStream.h"

namespace {

// Splits on '\n' and drops one trailing '\r' from each piece, so CRLF and bare-LF lines can sit in
// the same text, as the section written at 306 mixes them. A final '\n' adds no empty last line
// because the loop stops once start reaches the size; empty input gives no lines.
std::vector<std::string> LightLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string l = text.substr(start, end - start);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
        start = end + 1;
    }
    return out;
}

// Every line goes to ReadSection, which also receives the stream so it can pull the rest of a
// section itself. Lines outside any section, such as "Before=1" at 313, reach it too and must
// leave the lights as they are.
void ReadLightsInto(LightSRCCtrl_cls& ctrl, const std::string& text) {
    const std::vector<std::string> lines = LightLines(text);
    ParamTextStream_cls stream(lines);
    std::string line;
    while (stream.ReadLine(line)) ctrl.ReadSection(stream, line);
}

// Converts to UTF-8 so the tests can search with std::string find and rfind.
std::string Text(const wxString& s) { return s.utf8_string(); }

using LightTest = ParamHistoryFixture;

}  // namespace

TEST_F(LightTest, StartsWithTwoParallelLightsFacingTheOrigin) {
    LightSRCCtrl_cls ctrl;
    EXPECT_EQ(ctrl.LightNumber(), 2);
    EXPECT_EQ(ctrl.selected, 0);
    // Runs over all seven slots, not only the LightNumber() active ones: pick ids run 10 to 16,
    // groups are named LightSRC0 to LightSRC6, and only the first two groups are active.
    for (int i = 0; i < 7; ++i) {
        LightSRC_cls& l = ctrl.Light(i);
        EXPECT_EQ(l.pickId, 10 + i);
        EXPECT_EQ(l.mode, 1);
        EXPECT_EQ(l.type.value, LIGHT_PARALLEL);
        EXPECT_EQ(l.group->name, "LightSRC" + std::to_string(i));
        EXPECT_EQ(l.group->active, i < 2 ? 1 : 0);
        // d(t) points from the origin towards the light.
        float pos[4], angles[2];
        // With the flag true the call gives a direction (w = 0), with false a position (w = 1).
        // The loop below checks that the direction is the position divided by its length, so each
        // light sits on its own d(t).
        l.GetPositionAndAngles(0, pos, angles, true, nullptr);
        EXPECT_EQ(pos[3], 0.0f);
        float at[4];
        l.GetPositionAndAngles(0, at, angles, false, nullptr);
        EXPECT_EQ(at[3], 1.0f);
        const double len = std::sqrt(at[0] * at[0] + at[1] * at[1] + at[2] * at[2]);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(pos[k], at[k] / len, 1e-4) << i;
    }
    // The two starting lights differ in strength: light 0 is at 1.0, light 1 at 0.1. Test 377
    // relies on this difference to see strengths move when lights are removed.
    EXPECT_NEAR(ctrl.Light(1).StrengthAt(0), 0.1, 1e-12);
    EXPECT_NEAR(ctrl.Light(0).StrengthAt(0), 1.0, 1e-12);
    // rfind(..., 0) == 0 is a starts-with test: the settings text of light 0 opens with its type
    // key.
    EXPECT_EQ(ctrl.Light(0).settings.WriteAll().utf8_string().rfind("LightSRC0Type=3", 0), 0u);
}

TEST_F(LightTest, ShadowAndVisibilityQueriesCountActiveLightsOnly) {
    LightSRCCtrl_cls ctrl;
    EXPECT_EQ(ctrl.CountShadowLights(), 2);
    EXPECT_EQ(ctrl.CountVisibleLights(), 2);
    // Clearing light 0's shadow flag hands the shadow index to light 1. Once both lights are
    // invisible, FirstVisibleIndex gives -1 while GetShadowLightIndex falls back to 0.
    ctrl.Light(0).castShadow.value = false;
    EXPECT_EQ(ctrl.GetShadowLightIndex(), 1);
    ctrl.Light(0).visible.value = false;
    EXPECT_EQ(ctrl.FirstVisibleIndex(), 1);
    ctrl.Light(1).visible.value = false;
    EXPECT_EQ(ctrl.FirstVisibleIndex(), -1);
    EXPECT_EQ(ctrl.GetShadowLightIndex(), 0);
    EXPECT_EQ(ctrl.CountVisibleLights(), 0);
    ctrl.lightNumber.value = 0;
    EXPECT_TRUE(ctrl.PovLights(0).empty());
}

TEST_F(LightTest, TheHeaderEyeOfALightsGroupSwitchesTheLight) {
    LightSRCCtrl_cls ctrl;
    LightSRC_cls& l = ctrl.Light(1);
    ASSERT_NE(l.group->owner, nullptr);
    // Hiding the owner turns the light off everywhere: it is no longer counted, it writes no
    // POV-Ray text and it is saved as Visible=0. Showing the owner again undoes all three.
    l.group->owner->SetOwnerVisible(false);  // what the eye of the group's header does
    EXPECT_EQ(ctrl.CountVisibleLights(), 1);
    EXPECT_TRUE(l.PovLight(0).empty());
    EXPECT_NE(l.settings.WriteAll().utf8_string().find("LightSRC1Visible=0"), std::string::npos);
    l.group->owner->SetOwnerVisible(true);
    EXPECT_EQ(ctrl.CountVisibleLights(), 2);
    EXPECT_FALSE(l.PovLight(0).empty());
}

TEST_F(LightTest, PovRayTextOfEachKind) {
    LightSRCCtrl_cls ctrl;
    LightSRC_cls& l = ctrl.Light(0);
    // Parallel: the position 1000 units out along d(t), "parallel" aimed at the origin.
    std::string par = Text(l.PovLight(0));
    // Starts-with test: the block opens with the position vector on its first indented line.
    EXPECT_EQ(par.rfind("light_source {\n\t<", 0), 0u) << par;
    EXPECT_NE(par.find("\tparallel\n\tpoint_at <0, 0, 0>\n"), std::string::npos);
    EXPECT_NE(par.find("\tcolor<1.00000000,1.00000000,1.00000000>\n"), std::string::npos) << par;
    EXPECT_EQ(par.find("shadowless"), std::string::npos);
    float d[4], a[2];
    // The expected position is the unit direction times 1000, formatted by PovVector3f to 8
    // decimals, so the test builds the same string and searches for it.
    l.GetPositionAndAngles(0, d, a, true, nullptr);
    EXPECT_NE(par.find(PovVector3f("\t", std::array<float, 3>{d[0] * 1000, d[1] * 1000, d[2] * 1000}.data(), 8).utf8_string()),
              std::string::npos)
        << par;

    struct Case {
        int type, fade, spot;
        bool shadow, area;
        float areaSize;
        unsigned quality;
        std::vector<std::string> has, hasNot;
    };
    // With a spot angle of 35 the spotlight gets radius 35 and falloff 42. Fade 2 writes
    // fade_power 2, fade 1 writes fade_power 1, and fade 0 writes no fade lines. A false shadow
    // flag writes shadowless. Quality 5 writes 5,5 samples with adaptive 1, and quality 6 writes
    // 6,6 with adaptive 2. A parallel light's area size of 0.2 comes out as 200, a factor of 1000,
    // the same as its distance.
    const std::vector<Case> cases = {
        {LIGHT_SPOT, 0, 35, true, false, 0.2f, 5, {"\tspotlight\n\tpoint_at<", "\tradius 35\n", "\tfalloff 42\n"}, {"parallel", "fade"}},
        {LIGHT_POINT, 2, 35, false, true, 0.2f, 5,
         {"\tshadowless\n", "\tfade_distance 2.000000\n\tfade_power 2\n",
          "\tarea_light \tx * 0.2, y * 0.2,5,5\n\tcircular orient\n\tadaptive 1\n"},
         {"spotlight", "parallel"}},
        {LIGHT_CYLINDER, 1, 35, true, true, 0.2f, 6,
         {"\tfade_distance 2.000000\n\tfade_power 1\n", ",6,6\n\tcircular orient\n\tadaptive 2\n"}, {"spotlight"}},
        {LIGHT_PARALLEL, 0, 35, true, true, 0.2f, 5, {"\tarea_light \tx * 200, y * 200,5,5\n"}, {"spotlight"}},
        // POV-Ray refuses a circular area light of one sample: at least 2 x 2 are written.
        {LIGHT_POINT, 0, 35, true, true, 0.5f, 1, {"\tx * 0.5, y * 0.5,2,2\n"}, {}},
    };
    // Every light text is appended to this one scene, so the POV-Ray run at 292 parses all five
    // kinds together.
    std::string scene = "camera { location <0,0,-5> look_at <0,0,0> }\nsphere { <0,0,0>, 1 pigment { rgb 1 } }\n";
    for (const Case& c : cases) {
        l.type.value = c.type;
        l.fade.value = c.fade;
        l.fadeDistance.value = 2;
        l.spotAngle.value = c.spot;
        l.castShadow.value = c.shadow;
        l.lightArea.value = c.area;
        l.lightAreaSize.value = c.areaSize;
        l.lightAreaQuality.value = c.quality;
        const std::string text = Text(l.PovLight(0));
        for (const std::string& h : c.has) EXPECT_NE(text.find(h), std::string::npos) << h << "\n" << text;
        for (const std::string& h : c.hasNot) EXPECT_EQ(text.find(h), std::string::npos) << h << "\n" << text;
        // Each block must end with its closing brace and a newline, so the blocks can be
        // concatenated.
        EXPECT_EQ(text.substr(text.size() - 2), "}\n");
        scene += text;
    }
    // An invisible light writes nothing. This runs before the POV-Ray skip, so it is checked even
    // where POV-Ray is missing.
    l.visible.value = false;
    EXPECT_TRUE(l.PovLight(0).empty());
    if (!povprobe::Available()) GTEST_SKIP() << "no povray";
    bool ok = false;
    const std::string out = povprobe::Run(scene, ok);
    EXPECT_TRUE(ok) << scene << "\n" << out;
}

TEST_F(LightTest, ProjectSectionReadsBackTheSameText) {
    LightSRCCtrl_cls a;
    a.lightNumber.value = 3;
    a.Light(2).type.value = LIGHT_SPOT;
    a.Light(2).spotAngle.value = 20;
    a.Light(2).fadeDistance.value = 3.5f;
    a.Light(2).target.value = 1;
    a.Light(1).castShadow.value = false;
    // Keys at times 0.5 and 0.25 make the section carry animation curves as well as plain values.
    a.Light(0).translate->SetKeyFrame({1, 2, 3}, true, 0.5);
    a.Light(2).strength->SetKeyFrame({0.7}, true, 0.25);
    const std::string text = a.WriteSection();
    // The section header lines end in CRLF, but the "---LightSRC 0" block line ends in a bare
    // '\n'.
    EXPECT_EQ(text.rfind("---AllLightSource\r\nLightNumber=3\r\n---LightSRC 0\n", 0), 0u) << text;
    // 22 is the length of "---AllLightSourceEnd" (20 characters) plus CRLF.
    EXPECT_EQ(text.substr(text.size() - 22), "---AllLightSourceEnd\r\n");
    EXPECT_NE(text.find("-ParamGroup=LightSRC2 Strength"), std::string::npos);
    EXPECT_EQ(text.find("LightSRC3"), std::string::npos);  // inactive lights are not written

    LightSRCCtrl_cls b;
    // Lines before and after the section must be ignored. The text written back must match byte
    // for byte, and the key at 0.25 must survive the read.
    ReadLightsInto(b, "Before=1\r\n" + text + "After=1\r\n");
    EXPECT_EQ(b.WriteSection(), text);
    EXPECT_EQ(b.Light(2).type.value, LIGHT_SPOT);
    EXPECT_NEAR(b.Light(2).StrengthAt(0.25), 0.7, 1e-9);
}

TEST_F(LightTest, SectionEdgeCases) {
    {
        LightSRCCtrl_cls none;
        none.lightNumber.value = 0;
        // With no lights, only the header, the count and the end line are written.
        EXPECT_EQ(none.WriteSection(), "---AllLightSource\r\nLightNumber=0\r\n---AllLightSourceEnd\r\n");
    }
    // Blocks numbered 5 and 6 fill lights 0 and 1, keys and curves included.
    LightSRCCtrl_cls src;
    src.lightNumber.value = 7;
    src.Light(5).spotAngle.value = 11;
    src.Light(5).translate->SetKeyFrame({4, 5, 6}, true, 0);
    src.Light(6).spotAngle.value = 12;
    std::string five = src.Light(5).WriteSection(), six = src.Light(6).WriteSection();
    LightSRCCtrl_cls b;
    // The blocks fill lights in the order they appear, not by their numbers. Block 5 lands in
    // light 0 with its translate key, block 6 lands in light 1, and light 5 of b keeps the default
    // angle of 35.
    ReadLightsInto(b, "---AllLightSource\r\nLightNumber=2\r\n" + five + six + "---AllLightSourceEnd\r\n");
    EXPECT_EQ(b.Light(0).spotAngle.value, 11);
    EXPECT_EQ(b.Light(1).spotAngle.value, 12);
    EXPECT_NEAR(b.Light(0).translate->GetValues(0, 0)[1], 5.0, 1e-12);
    EXPECT_EQ(b.Light(5).spotAngle.value, 35);

    // Out-of-range counts and kinds are clamped; an eighth block is passed over; a section
    // cut short at the end of the input ends the read.
    std::string many = "---AllLightSource\r\nLightNumber=12\r\n";
    // Eight blocks, each with Type=9, under a count of 12 and no end line. The count is clamped to
    // 7, every type to 3, the eighth block is skipped, and the read ends when the input runs out.
    for (int i = 0; i < 8; ++i) many += "---LightSRC " + std::to_string(i) + "\nLightSRC" + std::to_string(i) + "Type=9\r\n";
    LightSRCCtrl_cls c;
    ReadLightsInto(c, many);
    EXPECT_EQ(c.LightNumber(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(c.Light(i).type.value, 3);
}

TEST_F(LightTest, AReadThatBringsLightsLeavesALightSelected) {
    // The selection the editor had (all lights removed: -1; or a light above the count
    // read) is fitted to the lights the file brought: the editor then edits a light.
    struct Case {
        int selectedBefore;
        int lightsRead;
        int selectedAfter;
    };
    // Case {5, 2, 1} moves a selection above the new count to the last light read. A selection of
    // -1 goes to light 0 once lights exist. With no lights read the selection is always -1.
    const Case cases[] = {
        {-1, 2, 0}, {-1, 7, 0}, {-1, 0, -1}, {0, 2, 0}, {1, 2, 1}, {5, 2, 1}, {3, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selectedBefore) + " with " + std::to_string(c.lightsRead) + " lights");
        LightSRCCtrl_cls ctrl;
        // With a real selection all seven lights are active first, so the starting selection is in
        // range before the read.
        ctrl.lightNumber.value = c.selectedBefore < 0 ? 0 : 7;
        ctrl.selected = c.selectedBefore;
        int binds = 0;
        ctrl.onBind = [&]() { ++binds; };
        ReadLightsInto(ctrl, "---AllLightSource\r\nLightNumber=" + std::to_string(c.lightsRead) +
                           "\r\n---AllLightSourceEnd\r\n");
        ASSERT_EQ(ctrl.LightNumber(), c.lightsRead);
        ctrl.FitSelectionToLights();
        EXPECT_EQ(ctrl.selected, c.selectedAfter);
        EXPECT_EQ(ctrl.SelectedLight() != nullptr, c.lightsRead > 0);
        // onBind fires exactly once when the selection changes and not at all when it stays the
        // same.
        EXPECT_EQ(binds, c.selectedBefore == c.selectedAfter ? 0 : 1) << "the editor rebinds on a change";
    }
}

TEST_F(LightTest, AddAndRemoveAreSingleUndoSteps) {
    // The undo switch is global. Only EXPECTs follow, so the reset at 424 is always reached.
    GbParamUndoEnabled = 1;
    LightSRCCtrl_cls ctrl;
    int binds = 0;
    ctrl.onBind = [&]() { ++binds; };
    // AddLight activates slot 2, selects it and rebinds once. Undo must restore both the count and
    // the old selection.
    ctrl.AddLight();
    EXPECT_EQ(ctrl.LightNumber(), 3);
    EXPECT_EQ(ctrl.selected, 2);
    EXPECT_EQ(ctrl.Light(2).group->active, 1);
    EXPECT_EQ(binds, 1);
    GoCommandHistory.Undo();
    EXPECT_EQ(ctrl.LightNumber(), 2);
    EXPECT_EQ(ctrl.selected, 0);
    GoCommandHistory.Redo();
    EXPECT_EQ(ctrl.LightNumber(), 3);

    // Removing light 0 of three moves 1..6 one slot down and keeps light 0 selected.
    for (int i = 0; i < 7; ++i) {
        // Each slot gets distinct values, so the one-slot shift after the remove can be seen.
        ctrl.Light(i).spotAngle.value = 10 + i;
        ctrl.Light(i).fadeDistance.value = float(i + 1);
    }
    // History is cleared first, so the final CanUndo check proves the remove was a single step.
    GoCommandHistory.Clear();
    ctrl.SelectLight(0);
    ctrl.RemoveLight();
    EXPECT_EQ(ctrl.LightNumber(), 2);
    EXPECT_EQ(ctrl.selected, 0);
    // Slots 0 to 5 now hold the old slots 1 to 6. Only six slots are checked because the last slot
    // has nothing to take from.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ctrl.Light(i).spotAngle.value, 11 + i);
        EXPECT_EQ(ctrl.Light(i).fadeDistance.value, float(i + 2));
    }
    EXPECT_NEAR(ctrl.Light(0).StrengthAt(0), 0.1, 1e-12);  // light 1's strength moved down
    GoCommandHistory.Undo();
    EXPECT_EQ(ctrl.LightNumber(), 3);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ctrl.Light(i).spotAngle.value, 10 + i);
    EXPECT_NEAR(ctrl.Light(0).StrengthAt(0), 1.0, 1e-12);
    EXPECT_FALSE(GoCommandHistory.CanUndo());

    // Removing the last light selects the one below; the only light leaves -1.
    ctrl.SelectLight(2);
    // Removing the selected last light (2 of 3) selects light 1. Two more removes leave zero
    // lights and a selection of -1.
    ctrl.RemoveLight();
    EXPECT_EQ(ctrl.selected, 1);
    ctrl.RemoveLight();
    ctrl.RemoveLight();
    EXPECT_EQ(ctrl.LightNumber(), 0);
    EXPECT_EQ(ctrl.selected, -1);
    ctrl.RemoveLight();  // nothing left: nothing happens
    EXPECT_EQ(ctrl.LightNumber(), 0);
    GbParamUndoEnabled = 0;
}

// ---------------------------------------------------------------------------------------
// The lights in a rendered POV-Ray scene light the side of a sphere the views light.

namespace {

/// The view from (0, -6, 0) along +y (x to the right, z up) of one white sphere at the
/// origin, lit by the lights of `ctrl`.
struct LitSphereSources : PovSceneSources_cls {
    // Must point at a controller before rendering, because both light overrides read through it.
    LightSRCCtrl_cls* ctrl = nullptr;
    bool MainViewCamera(PovViewCamera_cls& out) override {
        povsnapshot::FrontCamera(out);
        return true;
    }
    int FrameCount() override { return 1; }
    // The sphere has ambient 0, so surfaces the lights do not reach render black and only the
    // lights shade it.
    bool WritePovParticles(wxString& out, PovRayCtrl_cls&, int) override {
        out << "#declare PARTICLES = union {\n"
               "\tsphere { <0,0,0>, 1 pigment { rgb <1,1,1> } finish { ambient 0 diffuse 1 } }\n"
               "}\n";
        return true;
    }
    wxString PovLights(double t) override { return ctrl->PovLights(t); }
    int CountVisibleLights() override { return ctrl->CountVisibleLights(); }
};

/// Grey level at columns `left` and `right` of the middle row of the rendered snapshot.
bool RenderSides(LightSRCCtrl_cls& lights, int left, int right, int& l, int& r) {
    testsupport::TempDir dir;
    PovRayCtrl_cls ctrl;
    povsnapshot::SmallPpmOutput(ctrl, dir.File("work"));
    LitSphereSources src;
    src.ctrl = &lights;
    PovSceneWriter_cls writer(&ctrl, &src);
    povsnapshot::Picture pic;
    povsnapshot::RenderSnapshot(ctrl, writer, dir.File("work"), pic);
    // RenderSnapshot reports problems through gtest assertions. This check turns a fatal one into
    // false, so the caller's ASSERT_TRUE stops the loop.
    if (::testing::Test::HasFatalFailure()) return false;
    // Row 24 is the middle row, and channel 0 is read as the grey level.
    l = pic.At(left, 24, 0), r = pic.At(right, 24, 0);
    return true;
}

}  // namespace

TEST_F(LightTest, RenderedLightsLightTheSideTheyComeFrom) {
    if (!povprobe::Available()) GTEST_SKIP() << "no povray";
    LightSRCCtrl_cls lights;
    lights.lightNumber.value = 1;
    LightSRC_cls& l = lights.Light(0);
    // x = +-0.7 on the sphere: 0.7 / (6 tan 17.5) * 24 = 8.9 columns off the centre.
    struct Case {
        const char* name;
        int type;
        std::array<double, 3> rotation, translate;
        bool rightLit;
    };
    // Rotation 0 lights the sphere from -x, and a rotation of 180 about z turns the light to +x.
    // The point light at (4, -2, 0) is on the +x side, toward the camera.
    const Case cases[] = {
        {"parallel from +x", LIGHT_PARALLEL, {0, 0, 180}, {0, 0, 0}, true},
        {"parallel from -x", LIGHT_PARALLEL, {0, 0, 0}, {0, 0, 0}, false},
        {"point at +x", LIGHT_POINT, {0, 0, 0}, {4, -2, 0}, true},
        {"spot at -x aimed at the sphere", LIGHT_SPOT, {0, 0, 0}, {-4, 0, 0}, false},
    };
    for (const Case& c : cases) {
        l.type.value = c.type;
        l.spotAngle.value = 30;
        l.rotation->SetKeyFrame({c.rotation[0], c.rotation[1], c.rotation[2]}, true, -1);
        l.translate->SetKeyFrame({c.translate[0], c.translate[1], c.translate[2]}, true, -1);
        int left = 0, right = 0;
        // Columns 23 and 41 lie nine columns either side of column 32, matching the 8.9-column
        // offset worked out above.
        ASSERT_TRUE(RenderSides(lights, 23, 41, left, right)) << c.name;
        const int lit = c.rightLit ? right : left, dark = c.rightLit ? left : right;
        // The lit side must exceed 60 and the dark side stay under 30, so a light on the wrong
        // side fails both checks.
        EXPECT_GT(lit, 60) << c.name;
        EXPECT_LT(dark, 30) << c.name;
    }
}
