// The render runner: one renderer call at a time on its own thread, the calls of an
// animation run one after the other, and failures reported rather than fatal.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include <wx/init.h>

#include "scene/PovOutputSettings.h"
#include "scene/PovRayCtrl.h"
#include "scene/PovRayHost.h"
#include "scene/PovRegionSettings.h"
#include "scene/PovSceneSources.h"
#include "scene/PovSceneWriter.h"
#include "tests/support/PovRayProbe.h"
#include "tests/support/TestFiles.h"

namespace {

struct CountingHost : PovRayHost_cls {
    std::atomic<int> done{0};
    void ReadControls() override {}
    void UpdateBusyState() override {}
    void EnableFrame(bool) override {}
    void RenderDone() override { ++done; }
};

bool WaitIdle(PovRayCtrl_cls& c, int ms = 20000) {
    for (int i = 0; i < ms / 5; ++i) {
        if (c.IsRenderIdle()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The render thread marks itself idle before it tells the host the render is done, so the
// host's count may trail the idle flag for a moment.
bool WaitDone(const CountingHost& host, int count, int ms = 20000) {
    for (int i = 0; i < ms / 5; ++i) {
        if (host.done.load() >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

/// A stand-in renderer that logs its arguments and working folder, then exits with `code`.
std::string FakeRenderer(const testsupport::TempDir& dir, int code) {
    const std::string path = dir.File("fake-povray");
    testsupport::WriteFile(path, "#!/bin/sh\necho \"$(pwd) $*\" >> " + dir.File("calls.txt") +
                                     "\nexit " + std::to_string(code) + "\n");
    chmod(path.c_str(), 0755);
    return path;
}

/// The render thread is a toolkit thread: the toolkit's base library is set up around each test.
class PovRenderRunner : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(wxInitialize()); }
    void TearDown() override { wxUninitialize(); }
};

// A 32 x 24 render without a display window, into the folder "work" of `dir`, reported to `host`.
void SmallRenderInto(testsupport::TempDir& dir, PovRayCtrl_cls& ctrl, CountingHost& host) {
    ctrl.SetHost(&host);
    ctrl.pathPovWork.text = dir.File("work");
    ctrl.output->width.value = 32;
    ctrl.output->height.value = 24;
    ctrl.output->display.value = false;
}

}  // namespace

TEST_F(PovRenderRunner, SnapshotRenderWritesTheImage) {
    if (!povprobe::Available()) GTEST_SKIP() << "POV-Ray is not installed";
    testsupport::TempDir dir;
    PovRayCtrl_cls ctrl;
    CountingHost host;
    SmallRenderInto(dir, ctrl, host);
    PovSceneSources_cls nothing;  // a scene of the controller's own parts: background only
    PovSceneWriter_cls writer(&ctrl, &nothing);
    ASSERT_TRUE(writer.ExportPovSnapshot(true));
    ASSERT_TRUE(ctrl.RenderSnap());
    EXPECT_FALSE(ctrl.RenderSnap());  // one render at a time (it runs for about a second)
    ASSERT_TRUE(WaitIdle(ctrl));
    EXPECT_EQ(ctrl.TakeRenderFailure(), "");
    EXPECT_TRUE(WaitDone(host, 1)) << "renders the host was told of: " << host.done.load();
    EXPECT_EQ(host.done.load(), 1);
    const std::string png = testsupport::ReadFile(dir.File("work/povsnap0000.png"));
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(PovRenderRunner, MissingOrFailingRendererIsReported) {
    testsupport::TempDir dir;
    PovRayCtrl_cls ctrl;
    CountingHost host;
    ctrl.SetHost(&host);
    ctrl.pathPovWork.text = dir.File("work");
    ctrl.pathPovRay.text = dir.File("no/such/povray");
    ASSERT_TRUE(ctrl.RenderSnap());
    ASSERT_TRUE(WaitIdle(ctrl));
    const std::string missing = ctrl.TakeRenderFailure().utf8_string();
    EXPECT_NE(missing.find("could not be started"), std::string::npos) << missing;
    EXPECT_NE(missing.find("No such file"), std::string::npos) << missing;
    EXPECT_EQ(ctrl.TakeRenderFailure(), "");  // reported once

    ctrl.pathPovRay.text = FakeRenderer(dir, 1);
    ASSERT_TRUE(ctrl.RenderSnap());
    ASSERT_TRUE(WaitIdle(ctrl));
    const std::string failed = ctrl.TakeRenderFailure().utf8_string();
    EXPECT_NE(failed.find("status 1"), std::string::npos) << failed;
    EXPECT_TRUE(WaitDone(host, 2)) << "renders the host was told of: " << host.done.load();
    EXPECT_EQ(host.done.load(), 2);
}

// A scene that includes a file POV-Ray cannot find: the message names the call and carries
// POV-Ray's own lines, which name the missing file, not only how the render ended.
TEST_F(PovRenderRunner, FailedRenderCarriesPovRaysErrorLines) {
    if (!povprobe::Available()) GTEST_SKIP() << "POV-Ray is not installed";
    testsupport::TempDir dir;
    PovRayCtrl_cls ctrl;
    CountingHost host;
    SmallRenderInto(dir, ctrl, host);
    PovSceneSources_cls nothing;
    PovSceneWriter_cls writer(&ctrl, &nothing);
    ASSERT_TRUE(writer.ExportPovSnapshot(true));
    const std::string pov = dir.File("work/povsnap0000.pov");
    testsupport::WriteFile(pov, testsupport::ReadFile(pov) + "#include \"does_not_exist.inc\"\n");
    ASSERT_TRUE(ctrl.RenderSnap());
    ASSERT_TRUE(WaitIdle(ctrl, 60000));
    const std::string failed = ctrl.TakeRenderFailure().utf8_string();
    EXPECT_NE(failed.find("POV-Ray ended with status"), std::string::npos) << failed;
    EXPECT_NE(failed.find("povsnap0000.ini"), std::string::npos) << failed;
    EXPECT_NE(failed.find("line"), std::string::npos) << failed;
    EXPECT_NE(failed.find("Parse Error"), std::string::npos) << failed;
    EXPECT_NE(failed.find("does_not_exist.inc"), std::string::npos) << failed;
    EXPECT_EQ(ctrl.TakeRenderFailure(), "");  // told once
}

TEST(PovRenderErrorLines, TakesTheLinesFromTheFirstErrorOn) {
    struct Case {
        const char* output;
        const char* lines;
    };
    const Case cases[] = {
        {"Parser Options\n  Input file: a.pov\n==== [Parsing...] ====\nFile 'a.pov' line 4: Parse Error: Cannot "
         "open include file x.inc.\nFatal error in parser: Cannot parse input.\nRender failed\n",
         "File 'a.pov' line 4: Parse Error: Cannot open include file x.inc.\nFatal error in parser: Cannot parse "
         "input.\nRender failed"},
        {"Rendering 1 of 10\rRendering 2 of 10\r\n\nsomething went wrong\n\n", "something went wrong"},
        {"", ""},
        {"\n\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PovRayCtrl_cls::RenderErrorLines(c.output), c.lines) << c.output;
    // A long tail keeps its last twelve lines.
    std::string many = "Parse Error here\n";
    for (int i = 0; i < 20; ++i) many += "line " + std::to_string(i) + "\n";
    const std::string kept = PovRayCtrl_cls::RenderErrorLines(many);
    EXPECT_EQ(kept.substr(0, 7), "line 8\n") << kept;
    EXPECT_EQ(kept.substr(kept.size() - 7), "line 19") << kept;
}

// An animation's render queue: a renderer that cannot be started is refused before the
// run, and stops a queue it is met in with one message; frames that fail one after the
// other are told once per queue.
TEST_F(PovRenderRunner, QueueFailuresAreToldOnceAndAMissingRendererStopsIt) {
    testsupport::TempDir dir;
    PovRayCtrl_cls ctrl;
    CountingHost host;
    ctrl.SetHost(&host);
    ctrl.pathPovWork.text = dir.File("w");
    ctrl.pathPovRay.text = dir.File("no/such/povray");
    const std::string refusal = ctrl.RendererRefusal().utf8_string();
    EXPECT_NE(refusal.find(dir.File("no/such/povray")), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("No such file"), std::string::npos) << refusal;
    ctrl.pathPovRay.text = "sh";  // a bare name is looked up on PATH
    EXPECT_EQ(ctrl.RendererRefusal(), "");

    // Drives a queue of ten frames as the idle handler and the completion event do;
    // returns the messages told and the renders started.
    auto runQueue = [&](const std::string& renderer, int& started) {
        ctrl.pathPovRay.text = wxString::FromUTF8(renderer);
        EXPECT_TRUE(ctrl.ToggleExportAnim(true));
        for (int i = 0; i < 10; ++i) ctrl.NextAnimFrame();
        ctrl.OnExportRunEnd();
        std::vector<std::string> told;
        started = 0;
        for (int step = 0; step < 8000 && (ctrl.renderAfter || !ctrl.IsRenderIdle()); ++step) {
            const int before = ctrl.animCounter;
            ctrl.RenderNextAnimFrame();
            started += ctrl.animCounter != before;
            // As the completion event does, after each render.
            if (const wxString m = ctrl.TakeRenderFailure(); !m.empty()) told.push_back(m.utf8_string());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(WaitIdle(ctrl));
        if (const wxString m = ctrl.TakeRenderFailure(); !m.empty()) told.push_back(m.utf8_string());
        EXPECT_FALSE(ctrl.renderAfter);
        return told;
    };
    int started = 0;
    std::vector<std::string> told = runQueue(FakeRenderer(dir, 1), started);
    EXPECT_EQ(started, 10) << "a frame that fails does not stop the others";
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("status 1"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("\nLater renders of this animation that fail are not told again."), std::string::npos)
        << told[0];

    // The renderer goes missing after the run was let start.
    told = runQueue(dir.File("gone/povray"), started);
    EXPECT_EQ(started, 1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("could not be started"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("\nThe renders of the animation were stopped after 0 of its 10 frames (0 rendered, 0 "
                           "failed); the other 10 were not rendered."),
              std::string::npos)
        << told[0];
    EXPECT_TRUE(ctrl.renderQueue.empty());

    // A renderer that fails every frame and is removed after its third: the first failure
    // is told, and so is the stop, with how far the run came.
    const std::string vanishing = dir.File("vanishing-povray");
    testsupport::WriteFile(vanishing, "#!/bin/sh\necho x >> " + dir.File("runs.txt") + "\n[ $(wc -l < " +
                                          dir.File("runs.txt") + ") -ge 3 ] && rm -f \"$0\"\nexit 1\n");
    chmod(vanishing.c_str(), 0755);
    told = runQueue(vanishing, started);
    EXPECT_EQ(started, 4);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[0].find("status 1"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("not told again"), std::string::npos) << told[0];
    EXPECT_NE(told[1].find("could not be started"), std::string::npos) << told[1];
    EXPECT_NE(told[1].find("\nThe renders of the animation were stopped after 3 of its 10 frames (0 rendered, 3 "
                           "failed); the other 7 were not rendered."),
              std::string::npos)
        << told[1];
    EXPECT_TRUE(ctrl.renderQueue.empty());
    EXPECT_FALSE(ctrl.renderAfter);
}

TEST_F(PovRenderRunner, QueueRendersEachFrameInTurnInTheWorkFolder) {
    testsupport::TempDir dir;
    PovRayCtrl_cls ctrl;
    CountingHost host;
    ctrl.SetHost(&host);
    const std::string work = dir.File("w");
    ctrl.pathPovWork.text = work;
    ctrl.pathPovRay.text = FakeRenderer(dir, 0);
    ctrl.region->initial.value = 5;
    ASSERT_TRUE(ctrl.ToggleExportAnim(true));
    for (int i = 0; i < 3; ++i) ctrl.NextAnimFrame();
    ctrl.OnExportRunEnd();
    ASSERT_EQ(ctrl.renderQueue.size(), 3u);
    // The idle driver's steps: each starts the next call only once the last has returned.
    int started = 0;
    for (int step = 0; step < 4000 && (ctrl.renderAfter || !ctrl.IsRenderIdle()); ++step) {
        const bool idle = ctrl.IsRenderIdle();
        const int before = ctrl.animCounter;
        ctrl.RenderNextAnimFrame();
        if (ctrl.animCounter != before) {
            EXPECT_TRUE(idle);
            ++started;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(WaitIdle(ctrl));
    EXPECT_EQ(started, 3);
    EXPECT_FALSE(ctrl.renderAfter);
    EXPECT_TRUE(WaitDone(host, 3)) << "renders the host was told of: " << host.done.load();
    EXPECT_EQ(host.done.load(), 3);
    EXPECT_EQ(testsupport::ReadFile(dir.File("calls.txt")),
              work + " povanim0005.ini -P\n" + work + " povanim0006.ini -P\n" + work + " povanim0007.ini -P\n");
}

TEST_F(PovRenderRunner, StopEndsARunningRenderer) {
    testsupport::TempDir dir;
    PovRayCtrl_cls ctrl;
    ctrl.pathPovWork.text = dir.Path();
    // A renderer that ends when asked, at once (it may not be started yet) and once it runs;
    // one that ignores the request: it is ended outright after the grace time, not waited
    // for; and one that closes its output and runs on, which is still held to be stopped.
    struct Case {
        const char* body;
        int delayMs;
    };
    const Case cases[] = {{"exec sleep 30", 0},
                          {"exec sleep 30", 200},
                          {"trap '' TERM\nexec sleep 30", 200},
                          {"exec >/dev/null 2>&1\ntouch closed\nexec sleep 30", 200},
                          {"trap '' TERM\nexec >/dev/null 2>&1\ntouch closed\nexec sleep 30", 200}};
    for (const Case& c : cases) {
        const std::string slow = dir.File("slow");
        testsupport::WriteFile(slow, std::string("#!/bin/sh\n") + c.body + "\n");
        chmod(slow.c_str(), 0755);
        std::remove(dir.File("closed").c_str());
        ctrl.pathPovRay.text = slow;
        ASSERT_TRUE(ctrl.RenderSnap());
        if (std::string(c.body).find("closed") != std::string::npos) {
            // Stopped only once its output is closed (and the runner has read the end of it).
            for (int i = 0; i < 4000 && !testsupport::FileExists(dir.File("closed")); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ASSERT_TRUE(testsupport::FileExists(dir.File("closed"))) << "the renderer's start";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
        const auto start = std::chrono::steady_clock::now();
        ctrl.StopRender();
        EXPECT_TRUE(ctrl.IsRenderIdle());
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_LT(ms.count(), 10000) << "ms the stop took: " << c.body << " " << c.delayMs;
    }
}
