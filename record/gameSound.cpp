#include "record/gameSound.h"

#include <cstdio>

#include "engine/audio/AudioEngine.h"

void gameSound::playMusic(int /*unused*/) {
    if (!bMusic || !bSound) return;
    char path[64];
    std::snprintf(path, sizeof path, "%s%s", pref, "soli.mp3");
    eng::AudioEngine::getInstance()->playBackgroundMusic(path, true);
}
