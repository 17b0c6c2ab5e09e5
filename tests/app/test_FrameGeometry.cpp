#include <gtest/gtest.h>

#include "app/FrameGeometry.h"

TEST(FrameGeometry, SizeFollowsDisplayAndUsableArea) {
    struct Case {
        int displayHeight;
        FrameRect client;
        FrameRect expected;
    };
    const Case cases[] = {
        {1050, {0, 0, 1920, 1050}, {10, 10, 1200, 900}},
        {1051, {0, 0, 1920, 1051}, {10, 10, 1200, 1000}},
        {1200, {0, 0, 1920, 1160}, {10, 10, 1200, 1000}},
        // usable area ends left of x = 1210: the frame takes its left and width
        {1024, {0, 0, 1209, 1024}, {0, 10, 1209, 900}},
        {1024, {5, 0, 1204, 1024}, {5, 10, 1204, 900}},
        {1024, {0, 0, 1210, 1024}, {10, 10, 1200, 900}},
        // frame height + 10 beyond the usable bottom: it takes the area's top and height
        {1024, {0, 0, 1280, 909}, {10, 0, 1200, 909}},
        {1024, {0, 30, 1280, 879}, {10, 30, 1200, 879}},
        {1024, {0, 30, 1280, 880}, {10, 10, 1200, 900}},
        {1024, {0, 0, 1280, 910}, {10, 10, 1200, 900}},
    };
    for (const Case& c : cases) {
        const FrameRect r = MainFrameGeometry(c.displayHeight, c.client);
        EXPECT_EQ(r.x, c.expected.x) << c.displayHeight << " " << c.client.width;
        EXPECT_EQ(r.y, c.expected.y) << c.displayHeight << " " << c.client.height;
        EXPECT_EQ(r.width, c.expected.width) << c.displayHeight << " " << c.client.width;
        EXPECT_EQ(r.height, c.expected.height) << c.displayHeight << " " << c.client.height;
    }
}

// The frame fits its minimum size to the framing it reads from the toolkit: only readings
// that make one count, the one seen in passing (2147483448 pixels high) among them.
TEST(FrameGeometry, FramingOnlyFromSizesThatMakeOne) {
    struct Case {
        const char* what;
        FrameRect outer, client, screen;
        bool made;
        int width, height;  // the framing when made
    };
    const int kMax = 2147483647;
    const Case cases[] = {
        {"menus, status line and window manager", {0, 0, 1024, 743}, {0, 0, 1022, 602}, {0, 0, 1024, 768}, true, 2, 141},
        {"no framing yet", {0, 0, 800, 600}, {0, 0, 800, 600}, {0, 0, 1024, 768}, true, 0, 0},
        {"screen not known", {0, 0, 1200, 900}, {0, 0, 1200, 800}, {}, true, 0, 100},
        {"as tall as the screen", {0, 0, 1024, 768}, {0, 0, 1024, 0}, {0, 0, 1024, 768}, true, 0, 768},
        {"seen in passing", {0, 0, 1024, kMax}, {0, 0, 1024, 199}, {0, 0, 1024, 768}, false, 0, 0},
        {"seen in passing, screen not known", {0, 0, 1024, kMax}, {0, 0, 1024, 199}, {}, false, 0, 0},
        {"client far below zero", {0, 0, 1024, 768}, {0, 0, 1024, 768 - 2147483448}, {0, 0, 1024, 768}, false, 0, 0},
        {"client larger than the frame", {0, 0, 1024, 700}, {0, 0, 1024, 743}, {0, 0, 1024, 768}, false, 0, 0},
        {"outer size below zero", {0, 0, -1, 700}, {0, 0, 0, 600}, {0, 0, 1024, 768}, false, 0, 0},
        {"wider framing than the screen", {0, 0, 3000, 743}, {0, 0, 1000, 600}, {0, 0, 1024, 768}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<FrameRect> f = FramingOf(c.outer, c.client, c.screen);
        ASSERT_EQ(f.has_value(), c.made);
        if (!f) continue;
        EXPECT_EQ(f->width, c.width);
        EXPECT_EQ(f->height, c.height);
    }
}
