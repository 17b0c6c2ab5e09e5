// Stereogram logic: eye placement, focus distance, passes and eyes, layouts in the window,
// the capture plan, and the "--StereoGram" project block.
#include <gtest/gtest.h>

#include <cmath>

#include "common/GLCamera.h"
#include "tests/timeline/TextFeed.h"
#include "timeline/ParamGroup.h"
#include "timeline/ParamTextStream.h"
#include "view/StereoGram.h"

namespace {

// Builds a camera at the origin looking along -z with +y up, so an eye shift shows only in
// position[0] and a toe-in turn about up shows only in direction[0].
GLCamera_cls LookingDownZ() {
    GLCamera_cls c;
    const double dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
    c.frame.SetDirUp(dir, up);
    c.pose.position[0] = c.pose.position[1] = c.pose.position[2] = 0;
    return c;
}

/// Reads a project text the way the project reader does: every line offered.
void ReadProject(StereoGram_cls& s, const std::string& text) {
    const std::vector<std::string> lines = textfeed::SplitAtLf(text);
    // The test texts end settings lines in "\r\n", so after splitting at line feeds each line
    // still carries its "\r" when ReadConfig gets it. Lines outside the block are offered too, and
    // ReadConfig must pass over them.
    ParamTextStream_cls stream(lines);
    std::string line;
    while (stream.ReadLine(line)) s.ReadConfig(stream, line);
}

TEST(StereoGram, DefaultsAreMonoWithOnePassAndEyeZero) {
    StereoGram_cls s;
    EXPECT_FALSE(s.StereoOn());
    EXPECT_EQ(s.PassCount(), 1);
    EXPECT_EQ(s.EyeOfPass(0), 0);
    EXPECT_DOUBLE_EQ(s.toeInAngle.value, 0.5);
    EXPECT_EQ(s.fileOutput.value, 1u);
    // The default eye distance is one key of 0.1, so the time argument makes no difference.
    EXPECT_DOUBLE_EQ(s.EyeDistance(0.3), 0.1);
    EXPECT_FALSE(s.eyeParam->active) << "no Distance of Eye track while stereo is off";
    GLCamera_cls c = LookingDownZ();
    // Eye 1 is asked for, yet with stereo off the camera keeps its place.
    s.ApplyEyeToCamera(c, 1, 0);
    EXPECT_EQ(c.pose.position[0], 0.0) << "stereo off moves no camera";
}

TEST(StereoGram, PassesAndEyesByOutputType) {
    struct Case {
        unsigned setting, type;
        int passes, eye0, eye1;
    };
    // Fields: setting, output type, passes, eye of pass 0, eye of pass 1 (0 mono, 1 left, 2
    // right). Types 3 to 6 draw left then right in two passes; types 0 to 2 draw one. Setting 0
    // forces one mono pass whatever the type.
    const Case cases[] = {
        {0, 4, 1, 0, 0},  // stereo off whatever the type
        {1, 0, 1, 0, 0},  // no parallax
        {1, 1, 1, 1, 1},  // LEFT
        {2, 2, 1, 2, 2},  // RIGHT
        {1, 3, 2, 1, 2}, {2, 4, 2, 1, 2}, {1, 5, 2, 1, 2}, {1, 6, 2, 1, 2},
    };
    StereoGram_cls s;
    for (const Case& c : cases) {
        s.cameraSetting.value = c.setting;
        s.outputType.value = c.type;
        EXPECT_EQ(s.PassCount(), c.passes) << c.setting << "/" << c.type;
        EXPECT_EQ(s.EyeOfPass(0), c.eye0) << c.setting << "/" << c.type;
        EXPECT_EQ(s.EyeOfPass(1), c.eye1) << c.setting << "/" << c.type;
    }
}

TEST(StereoGram, ToeInEyesMoveHalfTheDistanceAndTurnInwards) {
    StereoGram_cls s;
    s.cameraSetting.value = STEREO_TOE_IN;
    s.outputType.value = STEREO_RED_CYAN;
    GLCamera_cls left = LookingDownZ(), right = LookingDownZ();
    // With the default eye distance of 0.1, each eye moves by half of it: left to x = -0.05, right
    // to x = +0.05.
    s.ApplyEyeToCamera(left, 1, 0);
    s.ApplyEyeToCamera(right, 2, 0);
    EXPECT_NEAR(left.pose.position[0], -0.05, 1e-12);
    EXPECT_NEAR(right.pose.position[0], 0.05, 1e-12);
    // Turned about up by -0.5 and +0.5 degrees: the directions cross in front.
    const double s5 = std::sin(0.5 * 3.14159 / 180);
    EXPECT_NEAR(std::fabs(left.frame.direction[0]), s5, 1e-6);
    EXPECT_NEAR(left.frame.direction[0], -right.frame.direction[0], 1e-12);
    EXPECT_GT(left.frame.direction[0], 0) << "the left eye looks to the right, inwards";
    // The focus lies where the turned lines of sight cross: half the eye distance over tan(toe-in
    // angle), 0.05 / tan(0.5°) = 0.05 / 0.0087266 ≈ 5.73.
    EXPECT_NEAR(s.FocusDistance(0), 0.05 / std::tan(0.5 * 3.14159 / 180), 1e-9);
    EXPECT_NEAR(s.FocusDistance(0), 5.73, 0.01);
    EXPECT_TRUE(s.DrawsFocusMarker(0));

    // Off-axis keeps the same ±0.05 shift but no turn, so there is no crossing point and no focus
    // marker.
    s.cameraSetting.value = STEREO_OFF_AXIS;
    GLCamera_cls shifted = LookingDownZ();
    s.ApplyEyeToCamera(shifted, 2, 0);
    EXPECT_NEAR(shifted.pose.position[0], 0.05, 1e-12);
    EXPECT_DOUBLE_EQ(shifted.frame.direction[2], -1.0) << "off-axis eyes are only shifted";
    EXPECT_FALSE(s.DrawsFocusMarker(0));
}

TEST(StereoGram, ToeInAngleZeroIsAnInfiniteFocusWithoutMarker) {
    StereoGram_cls s;
    s.cameraSetting.value = STEREO_TOE_IN;
    s.outputType.value = STEREO_RED_CYAN;
    s.toeInAngle.value = 0;
    // With a zero angle, tan(0) = 0, so the focus distance comes out as +infinity, not a number
    // the marker could be drawn at.
    EXPECT_TRUE(std::isinf(s.FocusDistance(0)));
    EXPECT_GT(s.FocusDistance(0), 0);
    EXPECT_FALSE(s.DrawsFocusMarker(0));
    GLCamera_cls c = LookingDownZ();
    s.ApplyEyeToCamera(c, 1, 0);
    EXPECT_TRUE(std::isfinite(c.frame.direction[0]));
    EXPECT_DOUBLE_EQ(c.frame.direction[2], -1.0);
}

TEST(StereoGram, EyeDistanceFollowsItsKeys) {
    StereoGram_cls s;
    // Keys (t=0, 0.1) and (t=1, 0.3) interpolate linearly: 0.2 at t=0.5.
    Parameter_cls& d = s.eyeParam->Component(0);
    d.keys.resize(2);
    d.keys[0].time = 0, d.keys[0].value = 0.1;
    d.keys[1].time = 1, d.keys[1].value = 0.3;
    EXPECT_NEAR(s.EyeDistance(0.5), 0.2, 1e-9);
    // EyeOffset gives the whole distance signed by eye: -d for the left eye, +d for the right (0.3
    // at t=1) and 0 for mono.
    EXPECT_NEAR(s.EyeOffset(1, 0.5), -0.2, 1e-9);
    EXPECT_NEAR(s.EyeOffset(2, 1.0), 0.3, 1e-9);
    EXPECT_EQ(s.EyeOffset(0, 1.0), 0.0);
}

TEST(StereoGram, AnaglyphMasksSplitTheChannels) {
    StereoGram_cls s;
    s.cameraSetting.value = STEREO_OFF_AXIS;
    bool m[4];
    s.outputType.value = STEREO_RED_CYAN;
    // The mask is indexed by pass and reads red, green, blue, alpha. Red-cyan gives pass 0 red
    // only and pass 1 green and blue, with alpha kept in both.
    s.EyeColorMask(0, m);
    EXPECT_TRUE(m[0] && !m[1] && !m[2] && m[3]);
    s.EyeColorMask(1, m);
    EXPECT_TRUE(!m[0] && m[1] && m[2] && m[3]);
    // Yellow-blue gives pass 0 red and green, and pass 1 blue alone.
    s.outputType.value = STEREO_YELLOW_BLUE;
    s.EyeColorMask(0, m);
    EXPECT_TRUE(m[0] && m[1] && !m[2]);
    s.EyeColorMask(1, m);
    EXPECT_TRUE(!m[0] && !m[1] && m[2]);
    // Side by side separates the eyes by place, not colour, so every channel stays on.
    s.outputType.value = STEREO_SIDE_BY_SIDE;
    s.EyeColorMask(1, m);
    EXPECT_TRUE(m[0] && m[1] && m[2] && m[3]);
}

TEST(StereoGram, SideBySideQuadsInTheWindow) {
    StereoGram_cls s;
    s.cameraSetting.value = STEREO_OFF_AXIS;
    s.outputType.value = STEREO_SIDE_BY_SIDE;
    struct Case {
        bool fisheye, distortion;
        int W, H;
        StereoQuad left, right;
    };
    // Quads are {x, y, width, height}. Plain, each 400-wide half holds an 800-tall quad centred at
    // y = -100, overflowing the window. With distortion the halves are exact, 400x600. With
    // fisheye each eye is D wide and 2D tall, with D = min(half width, H/2): D = 300 at x = 50 for
    // 800x600, and D = 200 at y = 100 for 400x600.
    const Case cases[] = {
        {false, false, 800, 600, {0, -100, 400, 800}, {400, -100, 400, 800}},
        {false, true, 800, 600, {0, 0, 400, 600}, {400, 0, 400, 600}},
        {true, false, 800, 600, {50, 0, 300, 600}, {450, 0, 300, 600}},
        // A narrow fisheye window: each eye is D wide and 2D tall, centred vertically.
        {true, false, 400, 600, {0, 100, 200, 400}, {200, 100, 200, 400}},
    };
    for (const Case& c : cases) {
        s.fisheye = c.fisheye;
        StereoQuad q[2];
        s.SideBySideQuads(c.distortion, c.W, c.H, q);
        EXPECT_EQ(q[0], c.left) << c.W << "x" << c.H << " fisheye " << c.fisheye;
        EXPECT_EQ(q[1], c.right) << c.W << "x" << c.H << " fisheye " << c.fisheye;
    }
    // FittedQuad 0 centres a square of the wider side (800, y = -100). FittedQuad 1 centres a
    // square of the narrower side (600, x = 100). FittedQuad 2 takes the whole window.
    EXPECT_EQ(StereoGram_cls::FittedQuad(0, 800, 600), (StereoQuad{0, -100, 800, 800}));
    EXPECT_EQ(StereoGram_cls::FittedQuad(1, 800, 600), (StereoQuad{100, 0, 600, 600}));
    EXPECT_EQ(StereoGram_cls::FittedQuad(2, 800, 600), (StereoQuad{0, 0, 800, 600}));
    // Odd rows of a 6-row window are stenciled: 1, 3, 5.
    EXPECT_EQ(StereoGram_cls::LineStencilRows(6), (std::vector<int>{1, 3, 5}));
}

TEST(StereoGram, APointerColumnFindsThePictureAndTheEyeThatDrewIt) {
    // Side by side, the right half of a 201-wide window starts at column 100; every other
    // composition shows one picture over the whole window.
    struct Case {
        unsigned setting, type;
        double x;
        int pass, eye;
    };
    // Fields: setting, type, column, expected pass and eye. A window 201 wide splits at column
    // 100, so 99.5 falls in pass 0 (left eye) and 100.5 in pass 1 (right eye), with either stereo
    // setting.
    const Case cases[] = {
        {1, 6, 10, 0, 1},    {1, 6, 99.5, 0, 1}, {1, 6, 100.5, 1, 2}, {2, 6, 190, 1, 2},
        {0, 6, 190, 0, 0},   // stereo off: one mono picture
        {1, 4, 190, 0, 0},   // anaglyph: both eyes overlaid, picked between them
        {1, 3, 190, 0, 0},   // line by line likewise
        {1, 1, 190, 0, 1},   // LEFT alone
        {1, 2, 10, 0, 2},    // RIGHT alone
        {1, 0, 190, 0, 0},   // no parallax
    };
    StereoGram_cls s;
    for (const Case& c : cases) {
        s.cameraSetting.value = c.setting;
        s.outputType.value = c.type;
        const int pass = s.PassAtColumn(c.x, 201);
        EXPECT_EQ(pass, c.pass) << c.setting << "/" << c.type << " at " << c.x;
        EXPECT_EQ(s.EyeOfShownPass(pass), c.eye) << c.setting << "/" << c.type << " at " << c.x;
    }
}

TEST(StereoGram, CapturePlanWritesPairsOnlySeparatelyAndNotForAxisViews) {
    StereoGram_cls s;
    // Each plan entry names the buffer to read and the eye tag for the written file.
    ASSERT_EQ(s.CapturePlan(0).size(), 1u);
    EXPECT_EQ(s.CapturePlan(0)[0].eye, 0) << "stereo off: one untagged image";
    s.cameraSetting.value = STEREO_OFF_AXIS;
    s.outputType.value = STEREO_RED_CYAN;
    s.fileOutput.value = 1;
    // Choices 0, 7 and 8 write a pair: buffer 0 tagged left and buffer 1 tagged right.
    for (int choice : {0, 7, 8}) {
        const auto plan = s.CapturePlan(choice);
        ASSERT_EQ(plan.size(), 2u) << choice;
        EXPECT_EQ(plan[0].buffer, 0);
        EXPECT_EQ(plan[0].eye, 1);
        EXPECT_EQ(plan[1].buffer, 1);
        EXPECT_EQ(plan[1].eye, 2);
    }
    EXPECT_EQ(s.CapturePlan(3).size(), 1u) << "an axis view writes one combined image";
    // With file output 0 a single image is written, tagged with the output type itself.
    s.fileOutput.value = 0;
    ASSERT_EQ(s.CapturePlan(0).size(), 1u);
    EXPECT_EQ(s.CapturePlan(0)[0].eye, int(STEREO_RED_CYAN));
    s.outputType.value = STEREO_LEFT;
    s.fileOutput.value = 1;
    ASSERT_EQ(s.CapturePlan(0).size(), 1u);
    EXPECT_EQ(s.CapturePlan(0)[0].eye, 1) << "LEFT is tagged L";
    // Line by line is refused with 0 and allowed with 1. Red-cyan is allowed with 0.
    EXPECT_TRUE(StereoGram_cls::IsRefusedCombination(STEREO_LINE_BY_LINE, 0));
    EXPECT_FALSE(StereoGram_cls::IsRefusedCombination(STEREO_LINE_BY_LINE, 1));
    EXPECT_FALSE(StereoGram_cls::IsRefusedCombination(STEREO_RED_CYAN, 0));
}

TEST(StereoGram, ProjectBlockRoundTripsSettingsAndEyeKeys) {
    StereoGram_cls a;
    a.cameraSetting.value = STEREO_TOE_IN;
    a.outputType.value = STEREO_SIDE_BY_SIDE;
    a.toeInAngle.value = 1.25;
    a.fileOutput.value = 0;
    Parameter_cls& d = a.eyeParam->Component(0);
    d.keys.resize(2);
    d.keys[1].time = 0.5, d.keys[1].value = 0.4;
    const std::string text = a.WriteConfig();
    // The block header and the group line end in "\n"; every settings line ends in "\r\n". The
    // keys are spelled exactly as the reader expects them.
    EXPECT_EQ(text.rfind("--StereoGram\nStereogramType=2\r\nStereogramEye=6\r\n"
                         "StereoGramToeInAngle=1.25\r\nSterogramDualOutput=0\r\n-ParamGroup=Stereogram\n",
                         0),
              0u)
        << text;

    StereoGram_cls b;
    // A stray StereogramType=1 comes before the block, and the block's own value of 2 read
    // afterwards wins. The After line following the block leaves the settings alone.
    ReadProject(b, "LightNumber=2\r\nStereogramType=1\r\n" + text + "After=1\r\n");
    EXPECT_EQ(b.cameraSetting.value, 2u);
    EXPECT_EQ(b.outputType.value, 6u);
    EXPECT_DOUBLE_EQ(b.toeInAngle.value, 1.25);
    EXPECT_EQ(b.fileOutput.value, 0u);
    EXPECT_NEAR(b.EyeDistance(0.5), 0.4, 1e-9);
    // Writing out what was read gives back the same text byte for byte, eye keys included.
    EXPECT_EQ(b.WriteConfig(), text);
}

TEST(StereoGram, OutOfRangeValuesAreClampedAndABlockWithoutGroupEndsAtTheEnd) {
    StereoGram_cls s;
    // Out-of-range values are clamped: type 9 to 2, eye 99 to 6, and angle -3 to 0. The block has
    // no group line, and reading still ends cleanly at the end of the text.
    ReadProject(s, "--StereoGram\nStereogramType=9\r\nStereogramEye=99\r\nStereoGramToeInAngle=-3\r\n");
    EXPECT_EQ(s.cameraSetting.value, 2u);
    EXPECT_EQ(s.outputType.value, 6u);
    EXPECT_DOUBLE_EQ(s.toeInAngle.value, 0.0);
    // Output type 6 survives as a two-pass type: pass 1 is the right eye.
    EXPECT_EQ(s.EyeOfPass(1), 2);
    // A settings line standing alone is taken like any settings group's; a key inside
    // another line is not.
    StereoGram_cls t;
    // The standalone "StereogramType=2" is read even outside a block. "XStereogramEye=4" does not
    // match the key, so the output type keeps its default of 0.
    ReadProject(t, "StereogramType=2\r\nXStereogramEye=4\r\n");
    EXPECT_EQ(t.cameraSetting.value, 2u);
    EXPECT_EQ(t.outputType.value, 0u);
    // "Set to Defalt" brings the settings back, not the eye distance.
    s.eyeParam->Component(0).keys[0].value = 0.7;
    // RegisterSettings puts the four settings back to their defaults but leaves the eye-distance
    // keys alone, so the 0.7 key still holds.
    s.RegisterSettings();
    EXPECT_EQ(s.cameraSetting.value, 0u);
    EXPECT_DOUBLE_EQ(s.toeInAngle.value, 0.5);
    EXPECT_NEAR(s.EyeDistance(0), 0.7, 1e-12);
}

}  // namespace
