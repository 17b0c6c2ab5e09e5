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
