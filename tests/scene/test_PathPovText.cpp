// The camera path as POV-Ray text: the clock line, the camera's (and, looking at the
// anchor, the anchor's) declarations, then the template's lines; and the two templates
// parse in POV-Ray 3.7 and put the camera where the views do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "scene/AnchorPath.h"
#include "scene/CameraPath.h"
#include "scene/PathPovText.h"
#include "tests/support/ParamHistoryFixture.h"
#include "tests/support/PovRayProbe.h"
#include "tests/support/TestFiles.h"
#include "timeline/ParamGroup.h"
#include "timeline/Parameter.h"

namespace {

// Each test gets its own camera path and anchor path. Only the POV-Ray tests key them; the text
// test reads their defaults.
class PathPovText : public ParamHistoryFixture {
protected:
    // Turns time dependence on for all three components before setting the key. Two calls on one
    // group, at times 0 and 1, then give it keys at both ends, and UpdateTransform(0.4) reads a
    // pose between them.
    static void Key(ParamGroup_cls* g, double t, double x, double y, double z) {
        for (int k = 0; k < 3; ++k) g->Component(k).SetTimeDependentValue(true);
        g->SetKeyFrame({x, y, z}, true, t);
    }
    CameraPath_cls path;
    AnchorPath_cls anchor;
};

// Reads a template path relative to the source tree and joins its lines, each followed by "\n". An
// unreadable file fails the test, without stopping it, and shows the reader's error. Its text is
// then empty.
std::string Template(const std::string& name) {
    std::string error;
    const std::vector<std::string> lines = ReadCameraTemplate(std::string(PT_SOURCE_DIR) + "/" + name, error);
    EXPECT_FALSE(lines.empty()) << error;
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

/// POV-Ray's parse of `scene` at clock `clock`, its messages returned.
std::string RunAt(const std::string& scene, double clock, bool& ok) {
    // Writes the scene into a fresh temporary folder and has POV-Ray parse it for a 4 x 3 image
    // with no display, no pause and no output file. +K sets the clock, and std::to_string writes
    // 0.4 as 0.400000. Output and errors both go to out.txt, which is returned even on failure so
    // the assertions can print it.
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("probe.pov"), scene);
    const std::string cmd = "cd '" + dir.Path() + "' && " + povprobe::PovRayPath() +
                            " +Iprobe.pov +W4 +H3 -D -P -F +K" + std::to_string(clock) + " > out.txt 2>&1";
    ok = povprobe::RunPovRay(cmd, dir.File("out.txt"));
    return testsupport::ReadFile(dir.File("out.txt"));
}

// Reads whitespace-separated numbers until the first token that is not one. A line with fewer
// values gives a shorter vector, and the size checks below catch that.
std::vector<double> Numbers(const std::string& text) {
    std::istringstream in(text);
    std::vector<double> v;
    double x;
    while (in >> x) v.push_back(x);
    return v;
}

}  // namespace

// With lookAnchor off, the output is the clock line, the camera's translate and rotation
// declarations, the angle, then each template line with "\n". The anchor's name never appears.
TEST_F(PathPovText, CameraCodeThenTemplateAndTheAnchorOnlyWhenLookedAt) {
    const std::vector<std::string> lines = {"camera { location <0, 0, 0> }", "// end"};
    path.lookAnchor.value = false;
    EXPECT_EQ(CameraTemplateName(path), "Resource/cameratemplateNA.pov");
    const std::string na = CameraPathPovText(path, anchor, lines);
    // Built from the groups' own GetPovCode, so only the order of the pieces is checked here, not
    // how each is formatted.
    const std::string head = "#declare t0 = clock;\n" + path.translate->GetPovCode() + path.rotation->GetPovCode();
    const std::string angle = "#declare CameraVAngle = 35;\n";  // the path's default angle
    EXPECT_EQ(na, head + angle + "camera { location <0, 0, 0> }\n// end\n");
    // -1.5 and 45 are the path's unkeyed defaults.
    EXPECT_NE(na.find("#declare Camera_Translate_x = -1.5;\n"), std::string::npos);
    EXPECT_NE(na.find("#declare Camera_Rotation_y = 45;\n"), std::string::npos);
    EXPECT_EQ(na.find("Anchor_"), std::string::npos);

    // Looking at the anchor puts its translate declarations after the camera's and before the
    // angle.
    path.lookAnchor.value = true;
    EXPECT_EQ(CameraTemplateName(path), "Resource/cameratemplate.pov");
    EXPECT_EQ(CameraPathPovText(path, anchor, lines),
              head + anchor.translate->GetPovCode() + angle + "camera { location <0, 0, 0> }\n// end\n");
    // No template: the clock line and the declarations only.
    EXPECT_EQ(CameraPathPovText(path, anchor, {}), head + anchor.translate->GetPovCode() + angle);
}

// CRLF endings lose the carriage return while tabs stay. A missing file gives no lines and an
// error that names it.
TEST_F(PathPovText, TemplateLinesLoseTheirCarriageReturnsAndAMissingFileGivesNone) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("t.pov"), "camera {\r\n\tlocation <1, 2, 3>\r\n}\r\n");
    std::string error;
    const std::vector<std::string> lines = ReadCameraTemplate(dir.File("t.pov"), error);
    EXPECT_EQ(lines, (std::vector<std::string>{"camera {", "\tlocation <1, 2, 3>", "}"}));
    EXPECT_TRUE(ReadCameraTemplate(dir.File("missing.pov"), error).empty());
    EXPECT_NE(error.find("missing.pov"), std::string::npos);
}

// Keys at times 0 and 1 with the clock at 0.4 make both sides interpolate. UpdateTransform gives
// the pose the views use, and POV-Ray's values, printed with six decimals, must match it to 1e-4.
TEST_F(PathPovText, BothTemplatesParseAndPlaceTheCameraAsTheViewsDo) {
    if (!povprobe::Available()) GTEST_SKIP() << "no POV-Ray";
    Key(path.translate, 0, -1.5, 0, 1.5);
    Key(path.translate, 1, 1, 2, 0.5);
    Key(path.rotation, 0, 0, 45, 0);
    Key(path.rotation, 1, 20, 10, 120);
    Key(anchor.translate, 0, 0, 0, 0);
    Key(anchor.translate, 1, 1, -1, 0.5);
    const double clock = 0.4;
    path.UpdateTransform(clock);
    anchor.UpdateTransform(clock);
    const std::string probe =
        "#debug concat(\"LOC \", vstr(3, CameraLocation, \" \", 0, 6), \"\\n\")\n"
        "sphere { <0, 0, 0>, 0.5 pigment { rgb 1 } }\n";
    // The declarations are written without a template, and the template file's text is appended
    // afterwards. That way the file on disk is what POV-Ray parses.
    for (bool look : {false, true}) {
        path.lookAnchor.value = look;
        const std::string tmpl = Template(CameraTemplateName(path));
        std::string scene = CameraPathPovText(path, anchor, {}) + tmpl + probe;
        if (look)
            scene += "#debug concat(\"AT \", vstr(3, AnchorLocation, \" \", 0, 6), \"\\n\")\n";
        else
            scene += "#debug concat(\"DIR \", vstr(3, CameraDirection, \" \", 0, 6), \"\\n\")\n"
                     "#debug concat(\"SKY \", vstr(3, CameraSky, \" \", 0, 6), \"\\n\")\n";
        bool ok = false;
        const std::string out = RunAt(scene, clock, ok);
        ASSERT_TRUE(ok) << out;
        const std::vector<double> loc = Numbers(povprobe::Line(out, "LOC"));
        ASSERT_EQ(loc.size(), 3u) << out;
        // The camera location is compared component by component, with the component index in the
        // message.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(loc[size_t(k)], path.transform.pose.position[k], 1e-4) << k;
        if (look) {
            const std::vector<double> at = Numbers(povprobe::Line(out, "AT"));
            ASSERT_EQ(at.size(), 3u) << out;
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(at[size_t(k)], anchor.transform.pose.position[k], 1e-4) << k;
        } else {
            // The views' frame: pi is 3.14159 there, so the directions agree to 1e-5.
            const std::vector<double> dir = Numbers(povprobe::Line(out, "DIR"));
            const std::vector<double> sky = Numbers(povprobe::Line(out, "SKY"));
            ASSERT_EQ(dir.size(), 3u) << out;
            ASSERT_EQ(sky.size(), 3u) << out;
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(dir[size_t(k)], path.transform.frame.direction[k], 1e-4) << k;
                EXPECT_NEAR(sky[size_t(k)], path.transform.frame.up[k], 1e-4) << k;
            }
        }
    }
}

// A path angle of 50 must reach POV-Ray as 50. An angle of 0 declares nothing, so the template's
// own 35 stays.
TEST_F(PathPovText, PastedCameraUsesThePathsViewAngle) {
    if (!povprobe::Available()) GTEST_SKIP() << "no POV-Ray";
    struct Case {
        double pathAngle;
        double shownAngle;  ///< the vertical angle POV-Ray's camera gets
    };
    // 0 is no usable angle: nothing is declared and the template's 35 degrees stay.
    for (const Case c : {Case{50, 50}, Case{0, 35}}) {
        path.vAngle.value = c.pathAngle;
        for (bool look : {false, true}) {
            path.lookAnchor.value = look;
            const std::string scene = CameraPathPovText(path, anchor, {}) + Template(CameraTemplateName(path)) +
                                      "sphere { <0, 0, 0>, 0.5 pigment { rgb 1 } }\n"
                                      "#debug concat(\"ANGLE \", str(CameraAngle, 0, 6), \"\\n\")\n";
            bool ok = false;
            // The clock does not matter here, because no keys are set.
            const std::string out = RunAt(scene, 0, ok);
            ASSERT_TRUE(ok) << out;
            const std::vector<double> a = Numbers(povprobe::Line(out, "ANGLE"));
            ASSERT_EQ(a.size(), 1u) << out;
            // The templates widen the vertical angle to the 4:3 image's horizontal one.
            const double expected = 2 * std::atan(std::tan(c.shownAngle * M_PI / 360) * 4 / 3) * 180 / M_PI;
            // The expected value is the horizontal angle for a 4:3 image: 2·atan(tan(v/2)·4/3).
            // For v = 35 that is 2·atan(0.3153·1.3333) = 2·22.80 ≈ 45.6. For v = 50 it is
            // 2·atan(0.6218) ≈ 63.7.
            EXPECT_NEAR(a[0], expected, 1e-3) << "path angle " << c.pathAngle << (look ? " looking at the anchor" : "");
        }
    }
}

// POV-Ray's own start giving up (its worker thread came up too late on a busy machine) is
// run again; any other failure is the scene's and is not.
TEST(PovRayProbe, RunsAgainOnlyWhenPovRaysStartTimedOut) {
    // Each case sets the message a failing run prints, how many runs fail first, and the result
    // and run count RunPovRay must give.
    struct Case {
        const char* what;
        const char* message;
        int failures;  ///< runs that fail before one that succeeds
        bool ok;
        int runs;
    };
    // Start timeouts are retried, up to three runs in all. Two timeouts then a success make 3 runs
    // and succeed, while endless timeouts stop after 3 runs and fail. A parse error is not retried
    // (1 run), and a clean run is also 1.
    const Case cases[] = {
        {"start timed out twice", "Timed out waiting for worker thread startup", 2, true, 3},
        {"start timed out every time", "Timed out waiting for worker thread startup", 9, false, 3},
        {"a parse error", "Parse Error: No matching } in 'sphere'", 9, false, 1},
        {"no failure", "", 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The command appends a line to runs.txt and counts it. While the count is at most
        // `failures`, it writes the message and exits with 2. For failures = 2, runs 1 and 2 fail
        // and run 3 writes "done".
        testsupport::TempDir dir;
        // Each run counts itself in runs.txt and fails while fewer than `failures` came before.
        const std::string cmd = "cd '" + dir.Path() + "' && echo x >> runs.txt && if [ $(wc -l < runs.txt) -le " +
                                std::to_string(c.failures) + " ]; then echo \"" + c.message +
                                "\" > out.txt; exit 2; fi; echo done > out.txt";
        EXPECT_EQ(povprobe::RunPovRay(cmd, dir.File("out.txt")), c.ok);
        const std::string runs = testsupport::ReadFile(dir.File("runs.txt"));
        // Every run adds exactly one newline to runs.txt, so the newline count is the number of
        // runs made.
        EXPECT_EQ(int(std::count(runs.begin(), runs.end(), '\n')), c.runs);
    }
}
