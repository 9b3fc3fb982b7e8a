/*
 * Checks how the one game record is read from and written to the key-value store, and how its
 * switches and volumes reach gameSound and the audio engine. The first getData() loads the record,
 * and later calls return the same object until resetForTests() drops it, so a test stores its keys
 * first and asks for the record afterwards. Loading also changes the process-wide sound flags and
 * volumes. reload() imitates a restart within one process, while the last test kills a real child
 * process in the middle of its saves.
 */
#include "record/gameData.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "record/gameSound.h"
#include "engine/platform/HeadlessPlatform.h"
#include "tests/support/EngineTest.h"

namespace {

// Starts each test without a record in memory and with the data directory as the sole search path,
// where the music is found as sfx/soli.mp3.
class GameDataTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gameData::resetForTests();
        std::filesystem::create_directories(dataDirectory() + "/sfx");
        std::ofstream(dataDirectory() + "/sfx/soli.mp3") << "music";
        eng::FileUtils::getInstance()->setSearchPaths({dataDirectory()});
    }
    void TearDown() override {
        gameData::resetForTests();
        EngineTest::TearDown();
    }
    // As after a restart of the program: a new record read from the reopened store.
    gameData* reload() {
        // Both steps are needed. With the old record kept, getData() would hand back the same
        // object, and with the store left open the test would not show that the values had really
        // been written out.
        gameData::resetForTests();
        eng::KeyValueStore::close();
        return gameData::getData();
    }
    static eng::KeyValueStore* store() { return eng::KeyValueStore::getInstance(); }
    static eng::AudioEngine* audio() { return eng::AudioEngine::getInstance(); }
};

TEST_F(GameDataTest, FreshInstallationReadsTheDefaults) {
    gameData* data = gameData::getData();
    // The record is one shared object, and the static mydata points to the same one that getData()
    // returns.
    EXPECT_EQ(data, gameData::getData());
    EXPECT_EQ(data, gameData::mydata);

    EXPECT_EQ(data->score, 500);
    EXPECT_FLOAT_EQ(data->fpoints, 1000);
    EXPECT_FLOAT_EQ(data->musicvol, 0.5f);
    EXPECT_FLOAT_EQ(data->effectvol, 0.5f);
    for (bool on : {data->bonus, data->ranknoti, data->giftnoti, data->soundeffect, data->music, data->sound,
                    data->gmHint}) {
        EXPECT_TRUE(on);
    }
    EXPECT_EQ(data->games, 0);
    EXPECT_EQ(data->bonustime, 0);
    for (int count : {data->selectedcard, data->gameswin, data->gamesdraw, data->hand, data->handwin,
                      data->handdraw}) {
        EXPECT_EQ(count, 0);
    }
    for (const std::string* text : {&data->pid, &data->uid, &data->pwd, &data->pname, &data->devid, &data->name,
                                    &data->city, &data->country}) {
        EXPECT_EQ(*text, "");
    }
    EXPECT_FALSE(data->bAppOpenAd);
    // Reading the record also applies it: the three sound flags and both engine volumes follow
    // from getData() without a further call.
    EXPECT_TRUE(gameSound::bMusic && gameSound::bSound && gameSound::bEffect);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.5f);
}

// Each field that should survive gets a value other than its default, such as a score of -120
// against 500 or bonus false against true. A field that save() or the load left out would
// therefore come back as its default and fail.
TEST_F(GameDataTest, SavedFieldsSurviveARestartButPasswordSwitchesAndVolumesAreNotSaved) {
    gameData* data = gameData::getData();
    data->games = 7;
    data->score = -120;
    data->bonus = false;
    data->bonustime = 2.5;
    data->ranknoti = false;
    data->giftnoti = false;
    data->selectedcard = 3;
    data->gameswin = 2;
    data->gamesdraw = 4;
    data->hand = 9;
    data->handwin = 5;
    data->handdraw = 1;
    data->pid = "p-1";
    data->uid = "u-1";
    data->pwd = "secret";
    data->pname = "Pat";
    data->devid = "dev-42";
    data->name = "Pat Smith";
    data->city = "Lyon";
    data->country = "France";
    data->fpoints = 3000;
    data->gmHint = false;
    // These two are changed but not saved, so after the reload they are back at true and 0.5.
    data->music = false;
    data->musicvol = 0.9f;
    data->save();

    // The keys must be missing altogether, not merely hold a default. The password stays out of
    // the store, and the sound switch is written by setSound() instead, as a later test shows.
    EXPECT_FALSE(store()->hasKey("pwd"));
    for (const char* key : {"soundeffect", "music", "sound", "musicvol", "effectvol"}) {
        EXPECT_FALSE(store()->hasKey(key)) << key;
    }

    gameData* again = reload();
    EXPECT_EQ(again->games, 7);
    EXPECT_EQ(again->score, -120);
    EXPECT_FALSE(again->bonus);
    EXPECT_EQ(again->bonustime, 2.5);
    EXPECT_FALSE(again->ranknoti);
    EXPECT_FALSE(again->giftnoti);
    EXPECT_EQ(again->selectedcard, 3);
    EXPECT_EQ(again->gameswin, 2);
    EXPECT_EQ(again->gamesdraw, 4);
    EXPECT_EQ(again->hand, 9);
    EXPECT_EQ(again->handwin, 5);
    EXPECT_EQ(again->handdraw, 1);
    EXPECT_EQ(again->pid, "p-1");
    EXPECT_EQ(again->uid, "u-1");
    EXPECT_EQ(again->pwd, "");
    EXPECT_EQ(again->pname, "Pat");
    EXPECT_EQ(again->devid, "dev-42");
    EXPECT_EQ(again->name, "Pat Smith");
    EXPECT_EQ(again->city, "Lyon");
    EXPECT_EQ(again->country, "France");
    EXPECT_FLOAT_EQ(again->fpoints, 3000);
    EXPECT_FALSE(again->gmHint);
    EXPECT_TRUE(again->music);
    EXPECT_FLOAT_EQ(again->musicvol, 0.5f);
}

// The counterpart of the test above: save() writes none of these keys, yet a load uses them when
// they are in the store.
TEST_F(GameDataTest, LoadTakesStoredSwitchesVolumesAndPassword) {
    store()->setBoolForKey("music", false);
    store()->setBoolForKey("soundeffect", false);
    store()->setFloatForKey("musicvol", 0.2f);
    store()->setFloatForKey("effectvol", 0.8f);
    store()->setStringForKey("pwd", "kept");
    gameData* data = gameData::getData();
    EXPECT_FALSE(gameSound::bMusic);
    // No "sound" key was stored, so this switch keeps its default of true while its neighbours
    // change. A missing key affects its own field alone.
    EXPECT_TRUE(gameSound::bSound);
    EXPECT_FALSE(gameSound::bEffect);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.8f);
    EXPECT_EQ(data->pwd, "kept");
}

// A value out of range is replaced by the default, not moved to the nearest limit: a volume of 7
// becomes 0.5 and not 1, and card back 9 becomes 0 and not 4.
TEST_F(GameDataTest, ValuesNoScreenCouldHaveStoredFallBackToDefaults) {
    store()->setIntegerForKey("selectedcard", 9);
    store()->setFloatForKey("musicvol", 7);
    store()->setFloatForKey("effectvol", -1);
    gameData* data = gameData::getData();
    EXPECT_EQ(data->selectedcard, 0);
    EXPECT_FLOAT_EQ(data->musicvol, 0.5f);
    EXPECT_FLOAT_EQ(data->effectvol, 0.5f);

    store()->setIntegerForKey("selectedcard", 4);
    EXPECT_EQ(reload()->selectedcard, 4) << "the last card back is a valid choice";
}

TEST_F(GameDataTest, SoundSwitchStopsAllAudioAndRestartsMusicOnlyWhenMusicIsOn) {
    gameData* data = gameData::getData();
    gameSound::playMusic(0);
    ASSERT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->getBackgroundMusicFile(), "sfx/soli.mp3");

    // One call changes the field, the gameSound flag, the stored key and the audio engine
    // together. The engine is ended here and not just paused, so switching the sound on again has
    // to start the music afresh.
    data->setSound(false);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio()->isEnded());
    EXPECT_FALSE(gameSound::bSound);
    EXPECT_FALSE(data->sound);
    // The fallback passed here is the opposite of the expected value, so a key that was never
    // written would fail the check.
    EXPECT_FALSE(store()->getBoolForKey("sound", true));

    data->setSound(true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(store()->getBoolForKey("sound", false));

    data->setSound(false);
    // Music is switched off in the record and in gameSound alike while the sound is off, which
    // leaves setSound(true) with nothing to restart.
    data->music = false;
    gameSound::bMusic = false;
    data->setSound(true);
    EXPECT_TRUE(gameSound::bSound);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying()) << "music switched off stays off";
}

TEST_F(GameDataTest, PlayMusicNeedsBothMusicAndSound) {
    struct Case {
        bool music, sound, plays;
    };
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false},
                          Case{false, false, false}}) {
        // Without the reset, the music started by the first case would still be playing in the
        // later ones, where silence is expected.
        audio()->reset();
        gameSound::bMusic = c.music;
        gameSound::bSound = c.sound;
        gameSound::playMusic(0);
        EXPECT_EQ(audio()->isBackgroundMusicPlaying(), c.plays) << "music " << c.music << " sound " << c.sound;
    }
}

TEST_F(GameDataTest, AnEffectPlaysAtTheEffectsVolumeOnlyWhileSoundAndEffectsAreOnAndAudible) {
    std::ofstream(dataDirectory() + "/sfx/cardplace.wav") << "effect";
    struct Case {
        bool sound, soundeffect;
        float volume;
        bool plays;
    };
    // The first case has everything on, and each of the others turns off one condition. A volume
    // of 0 must lead to no device call at all, not to a silent one.
    const Case cases[] = {
        {true, true, 0.7f, true}, {false, true, 0.7f, false}, {true, false, 0.7f, false}, {true, true, 0, false},
    };
    auto& device = static_cast<eng::HeadlessPlatform&>(eng::Platform::current()).recordingAudio();
    for (const Case& c : cases) {
        SCOPED_TRACE("sound " + std::to_string(c.sound) + " effects " + std::to_string(c.soundeffect) + " volume " +
                     std::to_string(c.volume));
        store()->setBoolForKey("sound", c.sound);
        store()->setBoolForKey("soundeffect", c.soundeffect);
        store()->setFloatForKey("effectvol", c.volume);
        // The switches and the volume take effect when the record is loaded, so each case writes
        // the store and then reads the record anew.
        reload();
        // Cleared after the reload so that calls made by the load itself do not count.
        device.clearCalls();
        gameSound::playEffect(gameSound::Effect::CardPlaced);
        std::vector<eng::RecordingAudioDevice::Call> played;
        for (const auto& call : device.calls())
            if (call.what == "playEffect") played.push_back(call);
        ASSERT_EQ(played.size(), c.plays ? 1u : 0u);
        if (!c.plays) continue;
        // The device receives the full path, found through the search path, and not the short
        // name.
        EXPECT_EQ(played[0].path, dataDirectory() + "/sfx/cardplace.wav");
        EXPECT_FLOAT_EQ(played[0].volume, c.volume);
    }
}

// A save is one transaction: a kill at any moment leaves the last whole save, never
// this save's first keys beside the last save's others.
TEST_F(GameDataTest, AKillDuringSavesLeavesOneWholeSave) {
    eng::KeyValueStore::close();  // a connection must not cross fork()
    // The kill comes 3, 8, 13 and so on up to 38 milliseconds after the first save, so the rounds
    // stop the child at different moments. Each child counts from 1 again, over the numbers the
    // round before left.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int saving[2];
        ASSERT_EQ(pipe(saving), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child opens a store connection of its own and never leaves this loop. It ends by the
        // kill alone, so it never returns into the test framework or runs the fixture's teardown.
        if (child == 0) {
            gameData* data = gameData::getData();
            for (int n = 1;; ++n) {
                data->games = n;
                // Every number and both names carry the same n, so a mixture of two saves shows up
                // as values that differ.
                data->score = data->gameswin = data->gamesdraw = data->hand = data->handwin = data->handdraw = n;
                data->uid = data->pid = std::to_string(n);
                data->save();
                // One byte tells the parent that a first save is complete. The odd cast discards
                // the result of write() without a compiler warning.
                if (n == 1) (void)!write(saving[1], "s", 1);
            }
        }
        char started = 0;
        // The read blocks until that byte arrives. Without it an early kill could leave an empty
        // store, and the check for one whole save would have nothing to compare.
        ASSERT_EQ(read(saving[0], &started, 1), 1);  // the first save is in
        close(saving[0]);
        close(saving[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + 5 * round));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that it no longer writes or holds the store
        // when the parent opens it.
        ASSERT_EQ(waitpid(child, &status, 0), child);

        gameData* saved = reload();
        // The score serves as the reference. Had nothing been saved, it would be the default 500
        // while games would be 0, so the next check would still fail.
        const int n = saved->score;
        EXPECT_GT(n, 0);
        EXPECT_EQ(saved->games, n);
        for (int value : {saved->gameswin, saved->gamesdraw, saved->hand, saved->handwin, saved->handdraw})
            EXPECT_EQ(value, n);
        EXPECT_EQ(saved->uid, std::to_string(n));
        EXPECT_EQ(saved->pid, std::to_string(n)) << "a login's user and player are stored together";
        // The record is dropped and the store closed so that the next round forks without an open
        // connection.
        gameData::resetForTests();
        eng::KeyValueStore::close();
    }
}

}  // namespace
