/*
 * Checks, for one 2560x800 window over a 1280x800 design space, the scale, visible size and
 * window-to-engine mapping that each listed policy gives.
 */
#include <gtest/gtest.h>

#include "engine/core/View.h"

namespace {

using eng::ResolutionPolicy;

// A window twice as wide as the design space, as tall as it.
TEST(View, EachPolicyScalesAndCentresTheDesignSpaceOverAWideWindow) {
    struct Case {
        ResolutionPolicy policy;
        float scaleX, scaleY;
        eng::Size visible;
        eng::Vec2 windowTopLeft;  // the engine point under the window's top-left pixel
    };
    // SHOW_ALL takes the smaller of the ratios 2 and 1, which leaves (2560 - 1280) / 2 = 640
    // pixels at the left, hence x -640. NO_BORDER takes the larger, so 800 / 2 = 400 points stay
    // visible, centred from y 200 to 600.
    const Case cases[] = {
        {ResolutionPolicy::EXACT_FIT, 2, 1, {1280, 800}, {0, 800}},
        {ResolutionPolicy::SHOW_ALL, 1, 1, {1280, 800}, {-640, 800}},
        {ResolutionPolicy::NO_BORDER, 2, 2, {1280, 400}, {0, 600}},
    };
    for (const Case& c : cases) {
        eng::View view;
        view.setFrameSize(2560, 800);
        view.setDesignResolutionSize(1280, 800, c.policy);
        const int policy = static_cast<int>(c.policy);
        EXPECT_FLOAT_EQ(view.getScaleX(), c.scaleX) << policy;
        EXPECT_FLOAT_EQ(view.getScaleY(), c.scaleY) << policy;
        EXPECT_FLOAT_EQ(view.getVisibleSize().width, c.visible.width) << policy;
        EXPECT_FLOAT_EQ(view.getVisibleSize().height, c.visible.height) << policy;
        const eng::Vec2 topLeft = view.windowToEngine({0, 0});
        EXPECT_FLOAT_EQ(topLeft.x, c.windowTopLeft.x) << policy;
        EXPECT_FLOAT_EQ(topLeft.y, c.windowTopLeft.y) << policy;
    }
}

}  // namespace
