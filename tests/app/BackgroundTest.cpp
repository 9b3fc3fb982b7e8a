// The application leaving for the background and coming back.
#include "app/AppDelegate.h"

#include <fstream>

#include "record/gameSound.h"
#include "engine/platform/HeadlessPlatform.h"
#include "tests/app/HostedScreenTest.h"

namespace {

// Adds a recording audio device and two sound files to the hosted engine. TearDown sets
// gameSound::bMusic back to true because that static outlives a test, and the last round of the
// loop below leaves it false.
class BackgroundTest : public HostedScreenTest {
protected:
    void SetUp() override {
        HostedScreenTest::SetUp();
        eng::Platform::install(nullptr);  // a fresh recording audio device
        eng::FileUtils::createDirectories(dataDirectory() + "/sfx");
        std::ofstream(dataDirectory() + "/sfx/soli.mp3") << "music";
        std::ofstream(dataDirectory() + "/sfx/buttonclick.wav") << "click";
    }
    void TearDown() override {
        HostedScreenTest::TearDown();
        gameSound::bMusic = true;
    }
    static std::vector<std::string> deviceCalls() {
        std::vector<std::string> names;
        for (const auto& call : device().calls()) names.push_back(call.what);
        return names;
    }
    static eng::RecordingAudioDevice& device() {
        return static_cast<eng::HeadlessPlatform&>(eng::Platform::current()).recordingAudio();
    }
};

TEST_F(BackgroundTest, TheBackgroundStopsFramesMusicAndEffectsAndReturningResumesFramesAndMusicOnly) {
    eng::Director* director = eng::Director::getInstance();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    for (const bool musicOn : {true, false}) {
        SCOPED_TRACE(musicOn ? "music on" : "music switched off");
        director->reset();
        gameSound::bMusic = musicOn;
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        // Added after the launch, since launching sets up a search path list of its own.
        eng::FileUtils::getInstance()->addSearchPath(dataDirectory());
        advance(1.0 / 60);
        gameSound::playMusic();
        ASSERT_EQ(audio->isBackgroundMusicPlaying(), musicOn);
        ASSERT_NE(audio->playEffect("sfx/buttonclick.wav"), 0u);
        // Drops what the launch and the first sounds recorded, so that the list compared at the
        // end holds just the calls of leaving and returning.
        device().clearCalls();

        app.applicationDidEnterBackground();
        const unsigned long frames = director->getFrameCount();
        advance(1.0);
        EXPECT_EQ(director->getFrameCount(), frames);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        EXPECT_TRUE(audio->areEffectsPaused());

        app.applicationWillEnterForeground();
        advance(1.0);
        // One second at 60 frames a second gives 60 frames. The second spent in the background is
        // not caught up, or the count would be 120 higher.
        EXPECT_EQ(director->getFrameCount(), frames + 60);
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), musicOn);
        EXPECT_TRUE(audio->areEffectsPaused());
        // With the music off nothing is playing, so neither a pause nor a resume of it reaches the
        // device. In both rounds the effects are paused once and not resumed.
        const std::vector<std::string> expected =
            musicOn ? std::vector<std::string>{"pauseMusic", "pauseAllEffects", "resumeMusic"}
                    : std::vector<std::string>{"pauseAllEffects"};
        EXPECT_EQ(deviceCalls(), expected);
    }
}

}  // namespace
