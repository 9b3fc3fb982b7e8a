// Headless text takes the room it takes in the window: the same font files and
// line layout, and "Arial" with Arial's metrics.
#include <gtest/gtest.h>

#include "engine/base/Object.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/Label.h"
#include "engine/text/TextMeasure.h"

namespace {

TEST(HeadlessTextTest, ArialTextTakesArialsWidth) {
    struct Case {
        const char* text;
        const char* font;
        int units;  // the sum of Arial's advance widths, in 1/2048 of the font size
    };
    const Case cases[] = {
        {"Score: 110", "Arial", 1366 + 1024 + 1139 + 682 + 1139 + 569 + 569 + 3 * 1139},
        {"Points: -123456", "Arial", 1366 + 1139 + 455 + 1139 + 569 + 1024 + 569 + 569 + 682 + 6 * 1139},
        {"Get More Games", "Arial Bold",
         1593 + 1139 + 682 + 569 + 1706 + 1251 + 797 + 1139 + 569 + 1593 + 1139 + 1821 + 1139 + 1139},
    };
    const auto platform = eng::createHeadlessPlatform();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const float expected = static_cast<float>(c.units) / 2048 * 40;
        const eng::Size measured = platform->measureText(c.text, c.font, 40, eng::Size::ZERO);
        // Whole-pixel advances move it a little; a wider face (DejaVu Sans is 18% wider) is far off.
        EXPECT_NEAR(measured.width, expected, expected * 0.03f);
        EXPECT_NEAR(measured.height, 40 * 1.15f, 3);
    }
}

TEST(HeadlessTextTest, ABoxKeepsItsSizeAndWrapsAtItsWidth) {
    const auto platform = eng::createHeadlessPlatform();
    const eng::Size line = platform->measureText("the quick brown fox", "Arial", 20, eng::Size::ZERO);
    EXPECT_EQ(platform->measureText("the quick brown fox", "Arial", 20, eng::Size(300, 100)), eng::Size(300, 100));
    const eng::Size wrapped = platform->measureText("the quick brown fox", "Arial", 20, eng::Size(60, 0));
    EXPECT_EQ(wrapped.width, 60);
    EXPECT_NEAR(wrapped.height, 4 * line.height, 4 * 2.0f);
}

TEST(HeadlessTextTest, ALabelShrinksToFitItsWidthAndGrowsBackToItsSize) {
    eng::Platform::install(nullptr);
    eng::Label* label = eng::Label::createWithSystemFont("Score: 0", "Arial", 33.6f);
    const eng::Size natural = label->getContentSize();
    label->setShrinkToFitWidth(200);
    EXPECT_EQ(label->getContentSize(), natural);  // fits: untouched
    EXPECT_FLOAT_EQ(label->getShownFontSize(), 33.6f);

    label->setString("Score: 999999");
    EXPECT_LE(label->getContentSize().width, 200);
    EXPECT_GT(label->getContentSize().width, 180);  // the largest size that fits, not any smaller one
    EXPECT_LT(label->getShownFontSize(), 33.6f);
    EXPECT_EQ(label->sizeFor("Score: 999999"), label->getContentSize());

    label->setString("Score: 1");
    EXPECT_FLOAT_EQ(label->getShownFontSize(), 33.6f);
    // A label with dimensions wraps: it keeps its box and its size.
    eng::Label* boxed = eng::Label::createWithSystemFont("Score: 999999", "Arial", 33.6f, eng::Size(100, 0));
    boxed->setShrinkToFitWidth(50);
    EXPECT_FLOAT_EQ(boxed->getShownFontSize(), 33.6f);
    EXPECT_EQ(boxed->getContentSize().width, 100);
    eng::AutoreleasePool::current().drain();
}

// Only for a text whose font cannot be opened at all.
TEST(HeadlessTextTest, TheEstimateFollowsTheFontSize) {
    EXPECT_EQ(eng::estimateTextSize("abcd", 20, eng::Size::ZERO), eng::Size(44, 24));
    EXPECT_EQ(eng::estimateTextSize("ab\nabcd\u00e9", 10, eng::Size::ZERO), eng::Size(27.5f, 24));
    EXPECT_EQ(eng::estimateTextSize("abcd", 20, eng::Size(300, 100)), eng::Size(300, 100));
    // Wrapped at the width when only the width is given: ten characters of 11 points fit in 120.
    EXPECT_EQ(eng::estimateTextSize("abcdefghijklmnopqrstuvwxy", 20, eng::Size(120, 0)), eng::Size(120, 3 * 24));
}

}  // namespace
