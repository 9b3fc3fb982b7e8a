// The in-place blend: straight alpha over an opaque surface, the same for a
// pixel whether it is blended four at a time or alone.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/sdl/PixelBlend.h"

namespace {

uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

TEST(PixelBlendTest, StraightAlphaOverAnOpaqueSurface) {
    struct Case {
        uint32_t source, under, expected;
    };
    const Case cases[] = {
        {argb(255, 10, 20, 30), argb(255, 200, 200, 200), argb(255, 10, 20, 30)},    // opaque: a copy
        {argb(0, 10, 20, 30), argb(0, 200, 100, 50), argb(255, 200, 100, 50)},       // clear: the table shows
        {argb(128, 255, 0, 0), argb(255, 0, 0, 255), argb(255, 128, 0, 127)},        // half red over blue
        {argb(64, 255, 255, 255), argb(255, 0, 0, 0), argb(255, 64, 64, 64)},        // a quarter white over black
        {argb(191, 40, 80, 120), argb(255, 240, 160, 80), argb(255, 90, 100, 110)},  // rounded to the nearest
    };
    // Eleven pixels a row: the four-at-a-time blend and the single one at its end meet every case.
    for (const Case& c : cases) {
        std::vector<uint32_t> source(11, c.source), target(11, c.under);
        eng::blendOver(source.data(), 11, target.data(), 11, 11, 1);
        for (std::size_t x = 0; x < target.size(); ++x) EXPECT_EQ(target[x], c.expected) << std::hex << c.source << " at " << x;
    }
}

TEST(PixelBlendTest, OnlyTheGivenRectangleOfTheTargetChanges) {
    std::vector<uint32_t> source(4 * 3, argb(255, 1, 2, 3)), target(10 * 5, argb(255, 9, 9, 9));
    eng::blendOver(source.data(), 4, target.data() + 1 * 10 + 2, 10, 4, 3);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
            EXPECT_EQ(target[static_cast<std::size_t>(y * 10 + x)], inside ? argb(255, 1, 2, 3) : argb(255, 9, 9, 9))
                << x << ", " << y;
        }
}

}  // namespace
