/*
 * Drives the process-wide audio engine against a recording device and checks both the engine's own
 * state and the ordered list of calls that reached the device. The fixture installs a headless
 * platform, points file lookup at a temporary directory holding two small files, then resets the
 * engine and empties the record, so a test can compare the whole call list from its start.
 * Platform, file lookup and engine are shared between tests, which is why setup and teardown both
 * reset them.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HeadlessPlatform.h"
#include "tests/support/TempDirectory.h"

namespace {

using eng::AudioEngine;

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Platform::install(nullptr);  // a fresh headless platform with an empty record
        eng::FileUtils::getInstance()->setResourceRoots({dir.path()});
        dir.write("sfx/music.ogg", "music");
        dir.write("sfx/click.wav", "click");
        // The reset goes before the clearing, so that whatever it sends to the device stays out of
        // the list a test compares.
        audio().reset();
        device().clearCalls();
    }
    void TearDown() override {
        audio().reset();
        eng::FileUtils::getInstance()->reset();
    }
    AudioEngine& audio() { return *AudioEngine::getInstance(); }
    // The cast is not checked at run time: it relies on the headless platform that SetUp has
    // installed.
    eng::RecordingAudioDevice& device() {
        return static_cast<eng::HeadlessPlatform&>(eng::Platform::current()).recordingAudio();
    }
    std::vector<std::string> callNames() {
        std::vector<std::string> names;
        for (const auto& call : device().calls()) names.push_back(call.what);
        return names;
    }
    // A member lives until after TearDown, so the files are still there while the engine is being
    // reset.
    TempDirectory dir;
};

TEST_F(AudioEngineTest, MusicPlaysThroughTheDeviceWithItsVolume) {
    // Volumes are kept within 0 to 1, so 1.7 is stored as 1.0.
    audio().setBackgroundMusicVolume(1.7f);
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
    audio().setBackgroundMusicVolume(0.25f);
    audio().playBackgroundMusic("sfx/music.ogg", true);
    ASSERT_TRUE(audio().isBackgroundMusicPlaying());
    const auto& play = device().calls().back();
    EXPECT_EQ(play.what, "playMusic");
    EXPECT_EQ(play.path, dir.file("sfx/music.ogg"));
    EXPECT_TRUE(play.loop);
    EXPECT_FLOAT_EQ(play.volume, 0.25f);

    audio().pauseBackgroundMusic();
    audio().pauseBackgroundMusic();  // already paused: nothing more to do
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // Both volume changes reach the device, the clamped one too, but the second pause leaves no
    // entry: the engine stops it before the device.
    EXPECT_EQ(callNames(), (std::vector<std::string>{"setMusicVolume", "setMusicVolume", "playMusic", "pauseMusic",
                                                    "resumeMusic", "stopMusic"}));
}

TEST_F(AudioEngineTest, AMissingFileIsReportedAndPlaysNothing) {
    testing::internal::CaptureStderr();
    audio().playBackgroundMusic("sfx/none.ogg");
    const unsigned effect = audio().playEffect("sfx/none.wav");
    const std::string messages = testing::internal::GetCapturedStderr();

    EXPECT_EQ(effect, 0u);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // The engine gives up before it touches the device, so not even a failed play is recorded.
    EXPECT_TRUE(device().calls().empty());
    EXPECT_NE(messages.find("sfx/none.ogg"), std::string::npos) << messages;
    EXPECT_NE(messages.find("sfx/none.wav"), std::string::npos) << messages;
}

TEST_F(AudioEngineTest, EffectsPlayWithTheEffectsVolumeAndEndReleasesTheDevice) {
    // The lower end of the range: -2 becomes 0.
    audio().setEffectsVolume(-2);
    EXPECT_EQ(audio().getEffectsVolume(), 0.0f);
    audio().setEffectsVolume(0.5f);
    EXPECT_NE(audio().playEffect("sfx/click.wav"), 0u);
    EXPECT_FLOAT_EQ(device().calls().back().volume, 0.5f);

    audio().pauseAllEffects();
    EXPECT_TRUE(audio().areEffectsPaused());
    audio().end();
    EXPECT_TRUE(audio().isEnded());
    EXPECT_EQ(device().calls().back().what, "shutdown");
    EXPECT_NE(audio().playEffect("sfx/click.wav"), 0u);  // a later play opens it again
    EXPECT_FALSE(audio().isEnded());
}

}  // namespace

