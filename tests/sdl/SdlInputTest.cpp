// Window input becomes engine input: exact-fit point mapping and the keys.
#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlInput.h"

using namespace eng;

namespace {

// Checks the conversions from SDL's window points, finger positions, key codes and finger ids to
// the engine's own. The position tests share this design size, whose origin is at the bottom-left
// while SDL's is at the top-left, so y is flipped as well as scaled.
const Size DESIGN{1280, 800};

TEST(SdlInputTest, WindowPointsMapToDesignPointsWithEachAxisScaledOnItsOwn) {
    struct Case {
        Size window;
        Vec2 windowPoint, designPoint;
    };
    // For the point (100, 900) in a 1000 x 1000 window, x is 100 * 1280 / 1000 = 128 and y is 800
    // - 900 * 800 / 1000 = 80.
    const Case cases[] = {
        {{2560, 1600}, {0, 0}, {0, 800}},
        {{2560, 1600}, {2560, 1600}, {1280, 0}},
        {{2560, 1600}, {1280, 400}, {640, 600}},
        {{1000, 1000}, {500, 500}, {640, 400}},
        {{1000, 1000}, {100, 900}, {128, 80}},
        {{1000, 1000}, {1000, 0}, {1280, 800}},
        {{1280, 800}, {35, 49}, {35, 751}},
    };
    for (const Case& c : cases) {
        const Vec2 mapped = windowToDesign(c.windowPoint, c.window, DESIGN);
        EXPECT_FLOAT_EQ(mapped.x, c.designPoint.x) << c.window.width << "x" << c.window.height;
        EXPECT_FLOAT_EQ(mapped.y, c.designPoint.y) << c.window.width << "x" << c.window.height;
    }
    EXPECT_EQ(windowToDesign({10, 10}, Size(0, 0), DESIGN), Vec2::ZERO);  // a window being created
    // Finger positions are fractions of the window: 0.25 * 1280 = 320 and (1 - 0.75) * 800 = 200.
    EXPECT_EQ(fingerToDesign(0.25f, 0.75f, DESIGN), Vec2(320, 200));
}

TEST(SdlInputTest, EscapeBackspaceAndTheAndroidBackKeyAreTheBackKey) {
    EXPECT_EQ(static_cast<int>(engineKeyFor(SDLK_ESCAPE)), 6);
    EXPECT_EQ(engineKeyFor(SDLK_BACKSPACE), KeyCode::BACK);
    EXPECT_EQ(engineKeyFor(SDLK_AC_BACK), KeyCode::BACK);
    EXPECT_EQ(engineKeyFor(SDLK_RETURN), KeyCode::ENTER);
    EXPECT_EQ(engineKeyFor(SDLK_a), KeyCode::NONE);
    EXPECT_EQ(engineKeyFor(SDLK_DELETE), KeyCode::NONE);
}

TEST(SdlInputTest, FingersGetSmallIdsThatAreReusedOnceLifted) {
    FingerIds fingers;
    const int first = fingers.press(9001), second = fingers.press(42);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(fingers.press(9001), 1);  // a repeated press keeps its id
    EXPECT_EQ(fingers.lift(9001), 1);
    EXPECT_EQ(fingers.find(9001), -1);
    EXPECT_EQ(fingers.lift(9001), -1);
    // Id 1 is free again while finger 42 still holds 2, so the lowest free id is given out.
    EXPECT_EQ(fingers.press(7), 1);
    EXPECT_EQ(fingers.count(), 2u);
}

}  // namespace
