// Bitmap text and tag labels land at the pixels they are placed at.
#include <gtest/gtest.h>

#include <memory>

#include "tests/view/gui/GLTestCanvas.h"
#include "tests/view/gui/PixelProbe.h"
#include "common/GLCamera.h"
#include "common/GLProjection.h"
#include "view/TagList.h"
#include "view/gui/TagListGL.h"
#include "view/gui/BitmapText.h"
#include "view/gui/GLCameraGL.h"

namespace {

constexpr int kTextW = 128, kTextH = 96;

// Each test gets its own ShownGLCanvas, cleared to black, with depth testing off and white drawing
// colour. Without a context, ready stays false and the test skips.
class BitmapTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<ShownGLCanvas>(kTextW, kTextH);
        ready = window->ready;
        if (!ready) return;
        glViewport(0, 0, kTextW, kTextH);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glColor3f(1, 1, 1);
    }
    void TearDown() override { window.reset(); }
    std::unique_ptr<ShownGLCanvas> window;
    bool ready = false;
};

}  // namespace

TEST_F(BitmapTextTest, TextStartsAtItsRasterPositionAndNewlinesStepDown) {
    if (!ready) GTEST_SKIP() << "no GL context";
    ScreenSize_cls screen;
    screen.Set(kTextW, kTextH);
    // From the top, the baseline sits 12 pixels below the top edge: 96 - 12 = 84 here, and 468 for
    // a 640 x 480 screen.
    EXPECT_EQ(BitmapTextBaseline(screen, 0, true), kTextH - 12);
    ScreenSize_cls tall;
    tall.Set(640, 480);
    EXPECT_EQ(BitmapTextBaseline(tall, 0, true), 468);

    // Font index 1, placed from the bottom at (20, 30).
    DrawBitmapText(screen, BitmapFontForIndex(1), "HH", 20, 30, false);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    int x0, y0, x1, y1;
    {
        PixelProbe probe(kTextW, kTextH);
        ASSERT_TRUE(probe.Box(IsLit, x0, y0, x1, y1));
    }
    // Helvetica 12 capitals: from the baseline up about 9 pixels, from x = 20 on.
    EXPECT_GE(x0, 20);
    EXPECT_LE(x0, 22);
    EXPECT_GE(y0, 30);
    EXPECT_LE(y0, 31);
    EXPECT_LE(y1, 30 + 12);

    // From the top, two lines: the second 24 pixels below the first.
    glClear(GL_COLOR_BUFFER_BIT);
    // Placed from the top edge at y 10 this time, with a newline between two letters.
    DrawBitmapText(screen, BitmapFontForIndex(1), "H\nH", 40, 10, true);
    PixelProbe probe(kTextW, kTextH);
    int bx0, by0, bx1, by1;
    ASSERT_TRUE(probe.Box(IsLit, bx0, by0, bx1, by1));
    // by1 less the glyph height measured for "HH" gives the first line's lowest row, 96 - 10 - 12
    // = 74.
    EXPECT_EQ(by1 - (y1 - y0), kTextH - 10 - 12);  // first line's lowest row is its baseline
    // The second line's lowest row is 24 below, at 50, within a pixel.
    EXPECT_NEAR(by0, kTextH - 10 - 12 - 24, 1);
    // Index 5 has no font.
    EXPECT_EQ(BitmapFontForIndex(5), nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(BitmapTextTest, TagsAreWrittenWhereTheirPointsProject) {
    if (!ready) GTEST_SKIP() << "no GL context";
    InitTagSettings();
    GoTagConfig.fontIndex.value = 1;
    GLProjection_cls proj(kTextW, kTextH, 35, 0.03, 5000);
    const double pos[3] = {0, 0, 10}, second[3] = {0, 0, 0}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0},
                 right[3] = {1, 0, 0};
    // Camera 10 units up the z axis, looking down -z with y up and x to the right.
    GLCamera_cls cam(pos, second, dir, up, right);
    ApplyProjectionViewport(proj);
    ApplyProjection(proj, cam, 0);
    LoadCameraModelview(cam, GL_MODELVIEW);

    TagList_cls tags;
    tags.Add("H", -1.0f, 0.5f, 0.0f);
    ProjectTags(tags);
    ASSERT_EQ(tags.tags.size(), 1u);
    double expect[3];
    WindowOf(-1.0, 0.5, 0.0, expect);
    // ProjectTags must store the same window x as projecting the tag's point directly.
    EXPECT_NEAR(tags.tags[0].winX, expect[0], 1e-6);
    const int vp[4] = {0, 0, kTextW, kTextH};
    DrawTags(tags, vp);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    PixelProbe probe(kTextW, kTextH);
    int x0, y0, x1, y1;
    ASSERT_TRUE(probe.Box(IsLit, x0, y0, x1, y1));
    // The letter's lit box starts within 2 pixels of the projected x and within 1 of y, and one
    // letter is at most 12 pixels wide.
    EXPECT_NEAR(x0, int(expect[0]), 2);
    EXPECT_NEAR(y0, int(expect[1]), 1);
    EXPECT_LE(x1 - x0, 12);

    // An index outside the font table draws in the default font (Times Roman 24), the
    // same letters as index 4, not nothing.
    auto box = [&](unsigned index, int b[4]) {
        GoTagConfig.fontIndex.value = index;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawTags(tags, vp);
        PixelProbe p(kTextW, kTextH);
        return p.Box(IsLit, b[0], b[1], b[2], b[3]);
    };
    // Each call clears the picture, draws the tags with the given font index and returns the lit
    // box as x0, y0, x1, y1.
    int outside[4], byDefault[4];
    ASSERT_TRUE(box(9, outside));
    ASSERT_TRUE(box(4, byDefault));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(outside[k], byDefault[k]) << k;
    EXPECT_GT(byDefault[3] - byDefault[1], y1 - y0) << "the larger font";
    GoTagConfig.fontIndex.value = 4;
}
