// The screenshot: the running scene drawn by the software renderer into a PNG.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "engine/platform/sdl/FrameCapture.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDirectory.h"

using namespace eng;

namespace {

// Puts a one-colour band along the top of a running scene, captures it to PNG files and reads them
// back. SetUp hands the scene to the Director because writeScreenshot takes no scene, only a path,
// a scale and a place for the error text. The band's lower edge is what shows both the scale and
// the upright orientation of the picture.
class ScreenshotTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Scene* scene = Scene::create();
        LayerColor* band = LayerColor::create(Color4B{0, 0, 255, 255}, 1280, 100);
        band->setPosition(0, 700);  // the top 100 points
        scene->addChild(band);
        Director::getInstance()->runWithScene(scene);
    }
};

TEST_F(ScreenshotTest, WritesTheRunningSceneAtDesignSizeTimesTheScaleTheSameEveryTime) {
    TempDirectory files;
    std::string error;
    ASSERT_TRUE(writeScreenshot(files.file("a.png"), 1, &error)) << error;
    ASSERT_TRUE(writeScreenshot(files.file("b.png"), 1, &error)) << error;
    // Comparing whole files rather than pixels also rules out varying metadata, such as a time
    // written into the PNG.
    EXPECT_EQ(TempDirectory::read(files.file("a.png")), TempDirectory::read(files.file("b.png")));

    ASSERT_TRUE(writeScreenshot(files.file("large.png"), 2, &error)) << error;
    SDL_Surface* decoded = IMG_Load(files.file("large.png").c_str());
    ASSERT_NE(decoded, nullptr);
    SDL_Surface* large = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    EXPECT_EQ(large->w, 2560);
    EXPECT_EQ(large->h, 1600);
    // The 100-point band fills rows 0 to 199 at scale 2, so these two rows lie on either side of
    // its edge.
    EXPECT_EQ(sdltest::pixelAt(large, 1000, 199), (Color4B{0, 0, 255, 255}));
    EXPECT_TRUE(sdltest::isBlack(sdltest::pixelAt(large, 1000, 200)));
    SDL_FreeSurface(large);

    const std::optional<ImageInfo> info = readImageInfo(files.file("large.png"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pixelWidth, 2560);
}

TEST_F(ScreenshotTest, AnUnwritablePathIsAnErrorWithTheReason) {
    std::string error;
    EXPECT_FALSE(writeScreenshot("/nonexistent-dir/shot.png", 1, &error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
}

}  // namespace
