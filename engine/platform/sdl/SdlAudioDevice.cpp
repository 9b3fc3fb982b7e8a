#include "engine/platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"

namespace eng {
namespace {

int mixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

SdlAudioDevice::~SdlAudioDevice() { shutdown(); }

// SDL's ALSA back end ends its device-watching thread, which sleeps in steps of
// 100 ms, when the subsystem quits: on a machine without a sound card that wait
// would fall on the first frame. It is taken on a thread of its own, joined at
// shutdown; nothing else starts or stops SDL audio meanwhile, as the device
// stays silent.
void SdlAudioDevice::quitAudioInBackground() {
    const auto quit = [](void*) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    };
    quitting_ = SDL_CreateThread(quit, "audio quit", nullptr);
    if (!quitting_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::reportSilence(const std::string& why) {
    silent_ = true;
    if (silenceReported_) return;
    silenceReported_ = true;
    log("Audio", "no audio device (%s): the game runs silently", why.c_str());
}

bool SdlAudioDevice::ensureOpen() {
    if (open_) return true;
    if (silent_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reportSilence(SDL_GetError());
        return false;
    }
    // The dummy driver opens, but nobody hears it. The disk driver (asked for by
    // name) writes the mixed stream to a file, so what the game played can be
    // checked on a machine without a sound card: it is a device like any other.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0) {
        quitAudioInBackground();
        reportSilence(std::string("driver ") + (driver ? driver : "none"));
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        reportSilence(Mix_GetError());
        quitAudioInBackground();
        return false;
    }
    Mix_AllocateChannels(16);
    Mix_Volume(-1, mixerVolume(effectsVolume_));
    open_ = true;
    return true;
}

void SdlAudioDevice::playMusic(const std::string& fullPath, bool loop, float volume) {
    if (!ensureOpen()) return;
    stopMusic();
    // Loaded from the bytes, so the format is what the content is, whatever the name says.
    SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb");
    if (!file) {
        log("Audio", "cannot open the music \"%s\": %s", fullPath.c_str(), SDL_GetError());
        return;
    }
    music_ = Mix_LoadMUS_RW(file, 1);
    if (!music_) {
        log("Audio", "cannot play the music \"%s\": %s", fullPath.c_str(), Mix_GetError());
        return;
    }
    Mix_VolumeMusic(mixerVolume(volume));
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) log("Audio", "the music does not start: %s", Mix_GetError());
}

void SdlAudioDevice::stopMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlAudioDevice::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlAudioDevice::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

void SdlAudioDevice::setMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(mixerVolume(volume));
}

Mix_Chunk* SdlAudioDevice::effect(const std::string& fullPath) {
    if (auto known = effects_.find(fullPath); known != effects_.end()) return known->second;
    Mix_Chunk* chunk = nullptr;
    if (SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb")) chunk = Mix_LoadWAV_RW(file, 1);
    if (!chunk) log("Audio", "cannot play the sound \"%s\": %s", fullPath.c_str(), Mix_GetError());
    effects_[fullPath] = chunk;
    return chunk;
}

unsigned SdlAudioDevice::playEffect(const std::string& fullPath, float volume) {
    if (!ensureOpen()) return 0;
    Mix_Chunk* chunk = effect(fullPath);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) return 0;  // every channel busy
    Mix_Volume(channel, mixerVolume(volume));
    return nextEffectId_++;
}

void SdlAudioDevice::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void SdlAudioDevice::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void SdlAudioDevice::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void SdlAudioDevice::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    if (open_) Mix_Volume(-1, mixerVolume(volume));
}

void SdlAudioDevice::shutdown() {
    if (quitting_) SDL_WaitThread(quitting_, nullptr);
    quitting_ = nullptr;
    if (!open_) return;
    stopMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : effects_)
        if (chunk) Mix_FreeChunk(chunk);
    effects_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

}  // namespace eng
