// The solitaire program's headless runner writes screenshots through the SDL
// software renderer, without any display.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <fstream>

#include "engine/render/Texture.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/support/TempDirectory.h"

#ifdef SOLITAIRE_PROGRAM

namespace {

// Runs the built program as a child process on a one-step script and inspects the PNG it leaves
// behind. The helper writes the script, starts the program with SDL's dummy drivers and sends its
// stderr to a file, which the test quotes when the exit status is not 0. Script, data, picture and
// messages share one temporary directory per case, so neither case can read the other's output.
int runProgram(const std::string& environment, const TempDirectory& files) {
    std::ofstream(files.file("script.jsonl")) << "{\"screenshot\": \"" << files.file("shot.png") << "\"}\n";
    const std::string command = environment + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " SOLITAIRE_PROGRAM
                                " --headless --data-dir " + files.path() + " --script " + files.file("script.jsonl") +
                                " 2>" + files.file("stderr.txt");
    return std::system(command.c_str());
}

TEST(ProgramScreenshotTest, TheScreenshotStepWritesTheFrameAtDesignSizeOrScaled) {
    struct Case {
        const char* environment;
        int width, height;
        float density;
    };
    for (const Case& c : {Case{"", 1280, 800, 1}, Case{"SOLITAIRE_SCREENSHOT_SCALE=2", 2560, 1600, 2}}) {
        SCOPED_TRACE(c.environment);
        TempDirectory files;
        ASSERT_EQ(runProgram(c.environment, files), 0) << TempDirectory::read(files.file("stderr.txt"));
        const std::optional<eng::ImageInfo> info = eng::readImageInfo(files.file("shot.png"));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->pixelWidth, c.width);
        EXPECT_EQ(info->pixelHeight, c.height);
        EXPECT_NEAR(info->density, c.density, 0.01);

        SDL_Surface* shot = IMG_Load(files.file("shot.png").c_str());
        ASSERT_NE(shot, nullptr);
        // The loaded surface has whatever pixel format the PNG led to, so it is brought to one
        // fixed byte order before its pixels are examined.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(shot);
        const SDL_Rect drawn = sdltest::drawnArea(rgba);
        // At scale 1 the drawn rectangle must exceed 512000 of the 1024000 pixels.
        EXPECT_GT(drawn.w * drawn.h, c.width * c.height / 2) << "a scene covers the frame";
        SDL_FreeSurface(rgba);
    }
}

}  // namespace

#endif
