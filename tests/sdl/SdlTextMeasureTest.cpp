// Text is measured with the TrueType font it is drawn with.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/sdl/FrameCapture.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

class SdlTextMeasureTest : public EngineTest {
protected:
    Size measure(const std::string& text, const std::string& font = "Arial", float size = 20,
                 const Size& dimensions = Size::ZERO) {
        return platform_.measureText(text, font, size, dimensions);
    }
    SdlPlatform platform_;
};

TEST_F(SdlTextMeasureTest, WidthFollowsTheTextAndHeightTheLines) {
    const Size hello = measure("Hello");
    EXPECT_GT(hello.width, 40);
    EXPECT_LT(hello.width, 80);
    EXPECT_NEAR(hello.height, 20 * 1.17, 2);
    EXPECT_NEAR(measure("HelloHello").width, 2 * hello.width, 2);
    EXPECT_GT(measure("Hello", "Arial Bold").width, hello.width);
    const Size twoLines = measure("Hello\nHi");
    EXPECT_EQ(twoLines.width, hello.width);
    EXPECT_NEAR(twoLines.height, 2 * hello.height, 2);
    EXPECT_NEAR(measure("Hello", "Arial", 40).width, 2 * hello.width, 3);
    // Fractional sizes are not rounded to whole points.
    EXPECT_NEAR(measure("Hello", "Arial", 19.5f).width, hello.width * 19.5f / 20, 1.5);
}

TEST_F(SdlTextMeasureTest, ADimensionsBoxWrapsAtItsWidth) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    const Size oneLine = measure(text);
    const Size wrapped = measure(text, "Arial", 20, Size(100, 0));
    EXPECT_EQ(wrapped.width, 100);
    EXPECT_GE(wrapped.height, 4 * oneLine.height - 1);
    EXPECT_EQ(measure(text, "Arial", 20, Size(100, 30)), Size(100, 30));
    // A word wider than the box is broken, not left sticking out.
    EXPECT_GE(measure("Supercalifragilistic", "Arial", 20, Size(50, 0)).height, 3 * oneLine.height - 1);
    EXPECT_EQ(measure("", "Arial", 20, Size(70, 10)), Size(70, 10));
}

TEST_F(SdlTextMeasureTest, FontFilesAreFoundThroughTheSearchPaths) {
    std::filesystem::create_directories(dataDirectory() + "/fonts");
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                               dataDirectory() + "/fonts/mono.ttf");
    FileUtils::getInstance()->setSearchPaths({dataDirectory()});
    // A fixed-width font: thin and wide letters take the same room.
    EXPECT_EQ(measure("iiii", "fonts/mono.ttf").width, measure("MMMM", "fonts/mono.ttf").width);
    EXPECT_LT(measure("iiii").width, measure("MMMM").width);

    testing::internal::CaptureStderr();
    const Size fallback = measure("Hello", "fonts/missing.ttf");
    measure("Hello", "fonts/missing.ttf");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fallback, measure("Hello"));
    EXPECT_NE(said.find("fonts/missing.ttf"), std::string::npos);
    EXPECT_EQ(said.find("missing"), said.rfind("missing")) << said;
}

// What a headless run's dump says of a label's box is what a frame shows: the
// drawn text fills the measured box but for the letters' side bearings.
TEST_F(SdlTextMeasureTest, AHeadlessLabelsBoxIsWhereItsTextIsDrawn) {
    Platform::install(nullptr);
    struct Case {
        const char* text;
        const char* font;
        float size;
    };
    const Case cases[] = {{"[SUBMIT SCORE]", "Arial Bold", 40}, {"Points: -123456", "Arial", 28}, {"Get More Games", "Arial Bold", 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Node* root = Node::create();
        Label* label = Label::createWithSystemFont(c.text, c.font, c.size);
        label->setPosition(640, 400);
        root->addChild(label);
        const Rect box = label->getBoundingBox();
        SDL_Surface* frame = renderToSurface(root, Size(1280, 800), 1280, 800);
        ASSERT_NE(frame, nullptr);
        const SDL_Rect ink = sdltest::drawnArea(frame);
        SDL_FreeSurface(frame);
        const float left = box.getMinX(), right = box.getMaxX(), top = 800 - box.getMaxY(), bottom = 800 - box.getMinY();
        EXPECT_GE(ink.x, left - 1);
        EXPECT_LE(ink.x + ink.w, right + 1);
        EXPECT_GE(ink.y, top - 1);
        EXPECT_LE(ink.y + ink.h, bottom + 1);
        EXPECT_GE(ink.w, box.size.width - 8);  // a letter's side bearing is a few pixels
    }
}

}  // namespace
