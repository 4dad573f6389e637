// The launch splash's quad: cover, fit and stretch.
#include "platform/Platform_Splash.h"

#include <gtest/gtest.h>

TEST(Splash, QuadExtentsByFillMode)
{
    const struct {
        int32_t imageW, imageH, windowW, windowH, fill;
        float sx, sy;
    } cases[] = {
        {200, 100, 400, 300, 0, 1.5f, 1.0f},          // 2:1 on 4:3, cover: cut at the sides
        {200, 100, 400, 300, 1, 1.0f, 0.6666667f},    // fit: bands above and below
        {200, 100, 400, 300, 2, 1.0f, 1.0f},          // stretch
        {100, 200, 400, 300, 0, 1.0f, 2.6666667f},    // tall image, cover: cut top and bottom
        {100, 200, 400, 300, 1, 0.375f, 1.0f},        // fit: bands at the sides
        {400, 300, 400, 300, 7, 1.0f, 1.0f},          // same aspect, unknown fill covers
    };
    for (const auto& c : cases) {
        float sx = 0, sy = 0;
        Splash_QuadExtents(c.imageW, c.imageH, c.windowW, c.windowH, c.fill, &sx, &sy);
        EXPECT_FLOAT_EQ(sx, c.sx) << c.imageW << "x" << c.imageH << " fill " << c.fill;
        EXPECT_FLOAT_EQ(sy, c.sy) << c.imageW << "x" << c.imageH << " fill " << c.fill;
    }
}
