// The demo's project, read back by the owners of its sections as Open offers them its lines:
// the sequence beside it, four types in four colours as small points, the periodic box, and
// a camera that has the whole box in view with room around it.
#include <gtest/gtest.h>

#include "tools/DemoProject.h"

#include <cmath>
#include <memory>

#include "app/ProjectFile.h"
#include "common/CommandHistory.h"
#include "common/ConfItemGroup.h"
#include "data/DataLoader.h"
#include "data/DataSequenceSet.h"
#include "data/InterpolationJob.h"
#include "tools/DemoSequence.h"
#include "common/Vec3.h"
#include "data/PeriodicBoundary.h"
#include "filters/ColorCurve.h"
#include "scene/CameraPath.h"
#include "tests/support/TestFiles.h"
#include "timeline/ParamTextStream.h"
#include "timeline/Parameter.h"
#include "timeline/TimeCtrl.h"
#include "view/OverlaySettings.h"
#include "view/ParticleAttrib.h"
#include "view/ViewSettings.h"

using testsupport::TempDir;

namespace {

// One owner for each section a project holds. Each owner is given every line as Open would offer
// it, so the project is read back the way the application's own readers see it.
struct ReadBack {
    ConfItemGroup_cls frame;
    ConfItemSTR_cls lastPTP;
    DataSequenceSet_cls sequences{nullptr, false};
    std::unique_ptr<ParticleAttrib_cls> attribs[4];
    PeriodicBoundary_cls periodic;
    CameraPath_cls camera;
    // Starts in CAMERA_FREE, so the CAMERA_PATH check below passes only when a line of the project
    // set the mode.
    ViewSettings_cls view{0, CAMERA_FREE};
    OverlaySettings_cls overlay;
    TimeCtrl_cls time;
    DataLoader_cls loader;

    ReadBack() {
        // Registering the key lets the frame group take the project's last-opened line; if no such
        // line comes, the value stays "None".
        frame.Register(&lastPTP, "LastOpenedFilePTP=", "None");
        for (int t = 0; t < 4; ++t) attribs[t] = std::make_unique<ParticleAttrib_cls>(nullptr, 0, t);
    }
    // Owners that take single lines get each line as a wxString. The sequence set reads from the
    // loop's own stream, so the loop skips any section lines it consumes. Every other section
    // reader gets a fresh stream starting just after the current line, so what it reads does not
    // move the loop on. The four particle attributes share one such stream, so lines one of them
    // consumes are not seen by the next.
    void Read(const std::vector<std::string>& lines) {
        ParamTextStream_cls stream(lines);
        std::string line;
        while (stream.ReadLine(line)) {
            const wxString w = wxString::FromUTF8(line);
            frame.OfferLine(w);
            view.ReadLine(w);
            overlay.group.OfferLine(w);
            loader.ReadConfig(w);
            const size_t at = stream.Position();
            sequences.ReadConfig(stream, line);
            ParamTextStream_cls again(lines, at);
            for (auto& a : attribs) a->ReadConfig(again, line);
            periodic.ReadConfig(w);
            ParamTextStream_cls forTime(lines, at);
            time.ReadText(forTime, line);
            ParamTextStream_cls forCamera(lines, at);
            camera.ReadSection(forCamera, line);
        }
    }
};

// Straight-line distance of two RGB triples; pure red against pure green gives sqrt(2), about
// 1.41, well above the 0.4 required below.
double Distance(const float* a, const float* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace

TEST(DemoProject, OpensTheSequenceInFourColoursWithTheWholeBoxInView) {
    // GbParamUndoEnabled stays 0 while the projects are read. At the end GoCommandHistory is
    // cleared and the flag is set back to 1.
    GbParamUndoEnabled = 0;
    struct Case {
        float box;  // 0: no periodic box, the cluster alone
    };
    // A small box, no box, and a box much wider than the fallback half size of 4 used for the
    // cluster alone.
    for (const Case& c : {Case{4.0f}, Case{0.0f}, Case{25.0f}}) {
        SCOPED_TRACE(c.box);
        TempDir dir;
        DemoSequenceOptions o;
        o.frames = 3;
        o.particles = 400;
        o.box = c.box;
        std::string error;
        ASSERT_TRUE(DemoSequence_cls(o).WriteAll(dir.File("seq"), error)) << error;
        // The project is written into the frames' own folder, so its path is seq/ followed by
        // DemoProjectName(o).
        ASSERT_TRUE(WriteDemoProject(dir.File("seq"), o, error)) << error;

        const std::string project = dir.File("seq/" + DemoProjectName(o));
        std::vector<std::string> lines;
        ASSERT_TRUE(ProjectFile_cls::LoadAndCheck(project, nullptr, lines, error)) << error;
        ReadBack r;
        r.Read(lines);

        // The project records its own path as the last opened one.
        EXPECT_EQ(r.lastPTP.Value().utf8_string(), project);
        EXPECT_EQ(r.sequences.GetFrameCount(), 3);
        // Frames count from 0, so 3 frames end at frame 2.
        EXPECT_EQ(r.time.MaxFrame(), 2) << "the timeline as long as the sequence";
        EXPECT_EQ(r.sequences.GetCurrent()->GetFileName(0).utf8_string(), dir.File("seq/" + o.FileName(0)));
        EXPECT_EQ(r.view.displayMode.value, CAMERA_PATH);
        EXPECT_TRUE(r.overlay.ShowsTime());

        // four colours far apart, each type drawn as small points
        for (int t = 0; t < 4; ++t) {
            EXPECT_EQ(r.attribs[t]->drawType.value, 0u);
            EXPECT_LE(r.attribs[t]->pointSize.value, 3);
            // Each pair of types is compared once, six pairs for four types.
            for (int u = 0; u < t; ++u)
                EXPECT_GT(Distance(r.attribs[t]->col->constantColor.values, r.attribs[u]->col->constantColor.values),
                          0.4)
                    << "types " << u << " and " << t;
        }

        // Half edge of the cube whose eight corners must be in view: 12.5 for a box of 25, and 4
        // when there is no box.
        const double half = c.box > 0 ? 0.5 * c.box : 4.0;
        if (c.box > 0) {
            // For each axis the image offset is the box edge along that axis and 0 on the others;
            // with a box of 4, axis 1 gives (0, 4, 0).
            EXPECT_EQ(r.periodic.periodicType.value, unsigned(PERIODIC_XYZ));
            for (int axis = 0; axis < 3; ++axis) {
                Vec3f image;
                r.periodic.GetImageOffset(image, axis);
                const float got[3] = {image.x, image.y, image.z};
                for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(got[k], axis == k ? c.box : 0.0f);
            }
        } else {
            EXPECT_EQ(r.periodic.periodicType.value, unsigned(PERIODIC_NONE));
        }

        // every corner of the box well inside the camera's cone (the view is wider than high)
        r.camera.UpdateTransform(0.0);
        // The camera transform at time 0 applied to the origin gives the eye's position in the
        // world.
        double eye[3] = {0, 0, 0};
        r.camera.TransformPoint(eye);
        // the camera looks along its placement's first axis
        double m[16];
        r.camera.PlacementMatrix(m);
        // d need not have unit length; the cosine below divides by its length.
        const double d[3] = {m[0], m[1], m[2]};
        // Half the vertical angle, in radians. The vertical angle is the narrower one, so a cone
        // of this half angle stays inside the picture; a vAngle of 35 would give about 0.305.
        const double halfAngle = 0.5 * r.camera.vAngle.value * 3.14159265358979 / 180.0;
        for (int corner = 0; corner < 8; ++corner) {
            // Bits 0, 1 and 2 of the corner number pick the sign of x, y and z; corner 5 (binary
            // 101) is (+half, -half, +half).
            const double p[3] = {corner & 1 ? half : -half, corner & 2 ? half : -half, corner & 4 ? half : -half};
            const double v[3] = {p[0] - eye[0], p[1] - eye[1], p[2] - eye[2]};
            const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            // Cosine of the angle between the eye-to-corner vector and the view direction.
            const double along = (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / len / std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            // The angle must stay below 90 percent of the half angle, which leaves room around the
            // box.
            EXPECT_LT(std::acos(along), 0.9 * halfAngle) << "corner " << corner;
        }
    }
    GoCommandHistory.Clear();
    GbParamUndoEnabled = 1;
}

TEST(DemoProject, ItsTimelineAndAreasCoverTheWholeSequence) {
    GbParamUndoEnabled = 0;
    // Short and long sequences, with 100, 101 and 102 side by side.
    for (const int frames : {3, 100, 101, 102, 150, 250}) {
        SCOPED_TRACE(frames);
        DemoSequenceOptions o;
        o.frames = frames;
        TempDir dir;
        std::string error;
        // Only the project is written, with no frame files, so the timeline comes from the
        // project's lines alone.
        ASSERT_TRUE(WriteDemoProject(dir.Path(), o, error)) << error;
        std::vector<std::string> lines;
        ASSERT_TRUE(ProjectFile_cls::LoadAndCheck(dir.File(DemoProjectName(o)), nullptr, lines, error)) << error;
        ReadBack r;
        r.Read(lines);
        // For n frames the last frame and both area ends are n - 1, and the work area starts at 0.
        EXPECT_EQ(r.time.MaxFrame(), frames - 1);
        EXPECT_EQ(int(r.time.workAreaMax.value), frames - 1) << "playback and exports reach the last frame";
        EXPECT_EQ(int(r.time.activeAreaMax.value), frames - 1) << "the ruler shows the whole sequence";
        EXPECT_EQ(r.time.workAreaMin.value, 0u);
    }
    GoCommandHistory.Clear();
    GbParamUndoEnabled = 1;
}

// Records written in a new order in every file are matched by their IDs: the project says
// so, whatever the loader held from the last session; files in one order by their place.
TEST(DemoProject, AShuffledDemoOpensMatchedByID) {
    GbParamUndoEnabled = 0;
    for (const bool shuffle : {true, false}) {
        SCOPED_TRACE(shuffle ? "shuffled" : "in order");
        TempDir dir;
        DemoSequenceOptions o;
        o.frames = 2;
        o.particles = 100;
        o.shuffle = shuffle;
        std::string error;
        ASSERT_TRUE(DemoSequence_cls(o).WriteAll(dir.File("seq"), error)) << error;
        ASSERT_TRUE(WriteDemoProject(dir.File("seq"), o, error)) << error;
        std::vector<std::string> lines;
        ASSERT_TRUE(ProjectFile_cls::LoadAndCheck(dir.File("seq/" + DemoProjectName(o)), nullptr, lines, error)) << error;
        ReadBack r;
        // The loader starts on the opposite of what the project should set, so the check below
        // passes only when the project's line replaced the last session's choice.
        r.loader.variableNumber.value = shuffle ? NUMBER_BY_INDEX : NUMBER_BY_ID;  // the last session's choice
        r.Read(lines);
        EXPECT_EQ(r.loader.variableNumber.value, unsigned(shuffle ? NUMBER_BY_ID : NUMBER_BY_INDEX));
    }
    GoCommandHistory.Clear();
    GbParamUndoEnabled = 1;
}
