/*
 * Turns sound requests into file paths below the sound folder and passes them to the audio engine,
 * after checking the static switches that gameData sets; a request made while its switch is off is
 * dropped, not kept for later.
 */
#include "record/gameSound.h"

#include <cstdio>
#include <string>

#include "engine/audio/AudioEngine.h"

void gameSound::playMusic(int /*unused*/) {
    if (!bMusic || !bSound) return;
    char path[64];
    std::snprintf(path, sizeof path, "%s%s", pref, "soli.mp3");
    eng::AudioEngine::getInstance()->playBackgroundMusic(path, true);
}

const char* gameSound::effectFile(Effect effect) {
    switch (effect) {
        case Effect::CardPlaced: return "cardplace.wav";
        case Effect::CardTurned: return "cardflip.wav";
        case Effect::CardDealt: return "carddeal.wav";
        case Effect::InvalidMove: return "invalidmove.wav";
        case Effect::GameWon: return "gamewon.wav";
        case Effect::ButtonPressed: return "buttonclick.wav";
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return "buttonclick.wav";
}

void gameSound::playEffect(Effect effect) {
    if (!bSound || !bEffect) return;
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    // With the effects slider at its left end nothing is heard: the device is not woken for it.
    if (!(audio->getEffectsVolume() > 0)) return;
    audio->playEffect(std::string(pref) + effectFile(effect));
}
