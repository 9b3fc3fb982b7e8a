// Without a sound card the game plays silently and says so once.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/sdl/SdlAudioDevice.h"

using namespace eng;

namespace {

TEST(SdlAudioDeviceTest, TheDummyDriverMeansSilenceSaidOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioDevice device;
    testing::internal::CaptureStderr();
    device.playMusic("/nonexistent/soli.mp3", true, 0.5f);
    EXPECT_EQ(device.playEffect("/nonexistent/click.wav", 1), 0u);
    device.pauseMusic();
    device.resumeMusic();
    device.setMusicVolume(0.2f);
    device.setEffectsVolume(0.3f);
    device.stopAllEffects();
    device.shutdown();
    device.playMusic("/nonexistent/soli.mp3", true, 0.5f);  // after the end: still silent, not said again
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(device.isSilent());
    EXPECT_FALSE(device.isOpen());
    EXPECT_NE(said.find("silently"), std::string::npos) << said;
    EXPECT_EQ(said.find("silently"), said.rfind("silently")) << said;
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
