// Without a sound card the game plays silently and says so once; SDL's disk
// driver is a device like any other, whose stream can be read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "tests/support/TempDirectory.h"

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

// The disk driver writes the mixed stream as it plays, in real time: the loop
// only waits for the effect to arrive, however slow the machine.
TEST(SdlAudioDeviceTest, TheDiskDriverWritesTheEffectsPlayedIntoItsFile) {
    TempDirectory directory;
    const std::string stream = directory.path() + "/stream.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", stream.c_str(), 1);
    {
        SdlAudioDevice device;
        EXPECT_NE(device.playEffect(SOLITAIRE_RESOURCE_DIR "/sfx/buttonclick.wav", 1), 0u);
        EXPECT_TRUE(device.isOpen());
        EXPECT_FALSE(device.isSilent());
        int loudest = 0;
        for (int attempt = 0; attempt < 100 && loudest < 1000; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream in(stream, std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {  // signed 16-bit samples
                const int sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                                        static_cast<uint8_t>(bytes[i + 1]) << 8);
                loudest = std::max(loudest, std::abs(sample));
            }
        }
        EXPECT_GE(loudest, 1000) << "the click is in the written stream";
        device.shutdown();
    }
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
