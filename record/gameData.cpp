/*
 * Moves the player's record between the key-value store and one object created on first use.
 * Loading also pushes the sound switches and volumes out to gameSound and the audio engine, so
 * playback follows the stored settings from then on. Saving writes most fields back in one batch,
 * while the master sound switch is stored the moment it changes.
 */
#include "record/gameData.h"

#include <cmath>

#include "record/gameSound.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/KeyValueStore.h"

namespace {

constexpr int defaultScore = 500;
constexpr float defaultVolume = 0.5f;
constexpr float defaultBonusPoints = 1000;

// A stored volume is used as given when it is a number in 0..1; anything else
// (a value damaged outside the game) falls back to the default.
float checkedVolume(const char* key, float stored) {
    // Both ends are valid, so 0 stays silent and 1 stays full, while 1.2, -0.1 or NaN comes back
    // as 0.5. The key serves only the log line.
    if (std::isfinite(stored) && stored >= 0 && stored <= 1) return stored;
    eng::log("gameData", "stored \"%s\" is out of range; using %.1f", key, defaultVolume);
    return defaultVolume;
}

}  // namespace

gameData* gameData::getData() {
    if (!mydata) {
        mydata = new gameData();  // its first reference is kept for the life of the process
        // The pointer is already set here, so a getData() call made during loading gets this same
        // object, still partly filled, instead of creating a second one.
        mydata->load();
        mydata->bAppOpenAd = false;
    }
    return mydata;
}

void gameData::resetForTests() {
    if (mydata) {
        mydata->release();
        mydata = nullptr;
    }
    // These switches live outside the object and would keep the last test's values after it is
    // dropped; true is what they start as.
    gameSound::bMusic = true;
    gameSound::bSound = true;
    gameSound::bEffect = true;
}

// A missing key gives the default named here, not the member's initialiser: a new install starts
// with score 500, fpoints 1000 and its switches on, although the header sets those fields to 0 and
// false.
void gameData::load() {
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    games = store->getDoubleForKey("games", 0);
    score = store->getIntegerForKey("score", defaultScore);
    bonustime = store->getDoubleForKey("bonustime", 0);
    gameswin = store->getIntegerForKey("gameswin", 0);
    gamesdraw = store->getIntegerForKey("gamesdraw", 0);
    hand = store->getIntegerForKey("hand", 0);
    handwin = store->getIntegerForKey("handwin", 0);
    handdraw = store->getIntegerForKey("handdraw", 0);
    fpoints = store->getFloatForKey("fpoints", defaultBonusPoints);
    gmHint = store->getBoolForKey("gmHint", true);
    soundeffect = store->getBoolForKey("soundeffect", true);
    music = store->getBoolForKey("music", true);
    sound = store->getBoolForKey("sound", true);
    giftnoti = store->getBoolForKey("giftnoti", true);
    musicvol = checkedVolume("musicvol", store->getFloatForKey("musicvol", defaultVolume));
    effectvol = checkedVolume("effectvol", store->getFloatForKey("effectvol", defaultVolume));
    bonus = store->getBoolForKey("bonus", true);
    ranknoti = store->getBoolForKey("ranknoti", true);
    pid = store->getStringForKey("pid", "");
    uid = store->getStringForKey("uid", "");
    pwd = store->getStringForKey("pwd", "");
    selectedcard = store->getIntegerForKey("selectedcard", 0);
    if (selectedcard < 0 || selectedcard >= cardBackCount) {
        // Every screen indexes the card backs by this value; a foreign value would
        // leave the backs blank, so the first back is used instead.
        eng::log("gameData", "stored \"selectedcard\" %d is not a card back; using 0", selectedcard);
        // Only the field is corrected; the store keeps the foreign value until the next save().
        selectedcard = 0;
    }
    pname = store->getStringForKey("pname", "");
    devid = store->getStringForKey("devid", "");
    name = store->getStringForKey("name", "");
    city = store->getStringForKey("city", "");
    country = store->getStringForKey("country", "");

    // gameSound consults its own copies, so they must be handed over after each load or it would
    // go on with the old ones.
    gameSound::bMusic = music;
    gameSound::bSound = sound;
    gameSound::bEffect = soundeffect;
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(musicvol);
    audio->setEffectsVolume(effectvol);
}

void gameData::save() {
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    // One transaction: a kill mid-save must not leave this save's values mixed with the last.
    eng::KeyValueStore::Batch together(store);
    // The batch object lives until the function returns, so every write below belongs to it.
    store->setDoubleForKey("games", games);
    store->setIntegerForKey("score", score);
    store->setStringForKey("pid", pid);
    store->setStringForKey("uid", uid);
    store->setStringForKey("devid", devid);
    store->setStringForKey("name", name);
    store->setStringForKey("city", city);
    store->setStringForKey("country", country);
    store->setIntegerForKey("gameswin", gameswin);
    store->setIntegerForKey("gamesdraw", gamesdraw);
    store->setIntegerForKey("hand", hand);
    store->setIntegerForKey("handwin", handwin);
    store->setIntegerForKey("handdraw", handdraw);
    store->setFloatForKey("fpoints", fpoints);
    store->setBoolForKey("gmHint", gmHint);
    store->setStringForKey("pname", pname);
    store->setBoolForKey("bonus", bonus);
    store->setDoubleForKey("bonustime", bonustime);
    store->setBoolForKey("ranknoti", ranknoti);
    store->setBoolForKey("giftnoti", giftnoti);
    store->setIntegerForKey("selectedcard", selectedcard);
}

void gameData::setSound(bool on) {
    sound = on;
    // Must come before playMusic() below, which returns at once while this switch is off.
    gameSound::bSound = on;
    eng::KeyValueStore::getInstance()->setBoolForKey("sound", on);
    if (!on) {
        eng::AudioEngine::getInstance()->end();
    } else if (music) {
        // Music has its own switch: with music false, turning the sound on starts nothing.
        gameSound::playMusic(0);
    }
}
