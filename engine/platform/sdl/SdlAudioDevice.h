#pragma once
// Music and sound effects through SDL2_mixer. The device opens on the first
// sound and closes on shutdown (a later sound opens it again). Without a sound
// card, or with the dummy driver, the game plays silently and says so once; the
// disk driver (SDL_AUDIODRIVER=disk) writes what is played to SDL_DISKAUDIOFILE.
#include <map>
#include <string>

#include "engine/platform/Platform.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;
struct SDL_Thread;

namespace eng {

class SdlAudioDevice : public AudioDevice {
public:
    ~SdlAudioDevice() override;
    void playMusic(const std::string& fullPath, bool loop, float volume) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    unsigned playEffect(const std::string& fullPath, float volume) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    void shutdown() override;

    bool isOpen() const { return open_; }
    bool isSilent() const { return silent_; }

private:
    bool ensureOpen();
    void reportSilence(const std::string& why);
    void quitAudioInBackground();
    Mix_Chunk* effect(const std::string& fullPath);

    bool open_ = false, silent_ = false, silenceReported_ = false;
    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> effects_;  // nullptr: unreadable, not tried again
    float effectsVolume_ = 1;
    unsigned nextEffectId_ = 1;
    SDL_Thread* quitting_ = nullptr;  // SDL_QuitSubSystem after a failed open
};

}  // namespace eng
