// The off-screen buffer side for a view: rounded up to 64, grown only, capped.
#include <gtest/gtest.h>

#include "view/BufferSide.h"

TEST(BufferSide, FollowsTheViewGrowsOnlyAndStaysWithinTheLimit) {
    struct Case {
        int viewSide, current, limit, side;
    };
    const Case cases[] = {
        {640, 0, 2048, 640},    // a whole number of steps
        {641, 0, 2048, 704},    // one pixel more takes the next step
        {1, 0, 2048, 64},      // the smallest view still gets a step
        {1100, 0, 2048, 1152},  //
        {1100, 0, 1024, 1024},  // never above "FBOBufferSize="
        {3000, 0, 4096, 3008},  // the wide geometries' 4096 limit
        {5000, 0, 4096, 4096},  //
        {300, 1152, 2048, 1152},  // a larger buffer already made for another view is kept
        {300, 1152, 512, 512},    // ... unless the limit has come down
        {1300, 1152, 2048, 1344},  // and it grows with a larger view
        {0, 0, 2048, 2048},     // no size yet: the full buffer
        {-5, 256, 512, 512},    //
    };
    for (const Case& c : cases)
        EXPECT_EQ(BufferSideForView(c.viewSide, c.current, c.limit), c.side)
            << c.viewSide << " " << c.current << " " << c.limit;
}

// One rule per set of buffers, each shown going and staying. The side made is 2048 for the
// capture and wide sets, 256 for what a 240-pixel view needs.
TEST(BufferSide, EachSetGoesOnlyWhenNothingNeedsIt) {
    struct Row {
        const char* what;
        BufferUse_cls use;
        BufferSides_cls made;
        unsigned goes;
    };
    const auto use = [](bool drawsWide, bool wideShown, bool viewCaptures, bool anyCaptures, bool planarCaptured,
                        int need) {
        BufferUse_cls u;
        u.drawsWide = drawsWide, u.wideShown = wideShown, u.viewCaptures = viewCaptures;
        u.anyCaptures = anyCaptures, u.planarCaptured = planarCaptured, u.planarNeed = need;
        return u;
    };
    const auto made = [](int distortion, int wide, int overlay, int captureEyes, int planar, int viewEyes) {
        BufferSides_cls m;
        m.distortion = distortion, m.wide = wide, m.overlay = overlay;
        m.captureEyes = captureEyes, m.planar = planar, m.viewEyes = viewEyes;
        return m;
    };
    const Row rows[] = {
        {"nothing made, nothing goes", use(false, false, false, false, true, 256), made(0, 0, 0, 0, 0, 0), 0},
        {"a view's fisheye composition goes when it draws planar", use(false, true, false, false, false, 256),
         made(2048, 2048, 0, 0, 256, 256), BUFFER_SET_DISTORTION},
        {"... and stays while it draws a fisheye", use(true, true, false, false, false, 256),
         made(2048, 2048, 0, 0, 256, 256), 0},
        {"the wide set goes once no view shown is wide", use(false, false, false, false, false, 256),
         made(0, 4096, 0, 0, 256, 256), BUFFER_SET_WIDE},
        {"... not while the painting view is wide, even unshown", use(true, false, false, false, false, 256),
         made(0, 4096, 0, 0, 256, 256), 0},
        {"the overlay goes once the view's capture ended", use(false, false, false, true, false, 256),
         made(0, 0, 1024, 2048, 2048, 256), BUFFER_SET_OVERLAY},
        {"... and stays during it", use(false, false, true, true, false, 256), made(0, 0, 1024, 2048, 2048, 256),
         0},
        {"the capture's eyes go once no view captures", use(false, false, false, false, false, 256),
         made(0, 0, 0, 2048, 256, 256), BUFFER_SET_CAPTURE_EYES},
        {"the planar set goes after a planar capture, though not twice the side",
         use(false, false, false, false, true, 1024), made(0, 0, 0, 0, 2048, 1024), BUFFER_SET_PLANAR},
        {"... with the views' eyes when they are larger than the need", use(false, false, false, false, true, 640),
         made(0, 0, 0, 0, 832, 1024), BUFFER_SET_PLANAR | BUFFER_SET_VIEW_EYES},
        {"... and with no planar view shown", use(false, false, false, false, true, 0), made(0, 0, 0, 0, 832, 832),
         BUFFER_SET_PLANAR | BUFFER_SET_VIEW_EYES},
        {"... not while another view captures", use(false, false, false, true, true, 1024),
         made(0, 0, 0, 0, 2048, 1024), 0},
        {"the planar set goes when more than twice the views' need", use(false, false, false, false, false, 256),
         made(0, 0, 0, 0, 2048, 256), BUFFER_SET_PLANAR},
        {"... twice is kept", use(false, false, false, false, false, 1024), made(0, 0, 0, 0, 2048, 1024), 0},
        {"... no view to need it keeps it", use(false, false, false, false, false, 0), made(0, 0, 0, 0, 2048, 0),
         0},
        {"the views' eyes go when more than twice the need", use(false, false, false, true, false, 256),
         made(0, 0, 0, 0, 256, 2048), BUFFER_SET_VIEW_EYES},
        {"... twice is kept", use(false, false, false, false, false, 1024), made(0, 0, 0, 0, 1024, 2048), 0},
        {"a capture ended in a small view frees all of its buffers at once",
         use(false, false, false, false, true, 256), made(0, 0, 1024, 2048, 2048, 256),
         BUFFER_SET_OVERLAY | BUFFER_SET_CAPTURE_EYES | BUFFER_SET_PLANAR},
    };
    for (const Row& r : rows) EXPECT_EQ(BufferSetsToRelease(r.use, r.made), r.goes) << r.what;
}

// A sequence frame is drawn with as many buffer pixels to one of its pixels as the view has to
// one of its picture's.
TEST(BufferSide, ACaptureIsDrawnAtTheScaleOfTheView) {
    struct Case {
        int outputSide, viewSide, viewBufferSide, limit, side;
    };
    const Case cases[] = {
        {640, 640, 640, 2048, 640},     // a view of the frame's size: the same buffer
        {816, 816, 832, 2048, 832},     // the view's rounding up is kept
        {640, 640, 1024, 2048, 1024},   // a view drawn larger than it needs, shrunk onto it
        {1920, 640, 640, 2048, 1920},   // a larger frame from a small view, pixel for pixel
        {4096, 1024, 1024, 2048, 2048}, // never above "FBOBufferSize="
        {320, 640, 640, 512, 320},      //
        {160, 300, 320, 512, 172},      // 170.7: even, for the halves of a side-by-side pair
        {1, 640, 640, 2048, 2},         //
        {640, 0, 0, 2048, 640},         // no planar picture drawn yet: a view of the frame's size
        {700, 0, 640, 2048, 704},       //
        {0, 640, 640, 2048, 2048},      // no output size: the full buffer
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptureBufferSide(c.outputSide, c.viewSide, c.viewBufferSide, c.limit), c.side)
            << c.outputSide << " " << c.viewSide << " " << c.viewBufferSide << " " << c.limit;
}
