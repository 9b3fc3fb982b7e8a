#pragma once
// Background music and sound effects, with volumes 0..1. The engine keeps the
// state (what plays, the volumes); the platform's audio device makes the sound.
#include <string>

namespace eng {

class AudioEngine {
public:
    static AudioEngine* getInstance();

    void playBackgroundMusic(const std::string& file, bool loop = true);  // found through the search paths
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return musicPlaying_ && !musicPaused_; }
    const std::string& getBackgroundMusicFile() const { return musicFile_; }
    void setBackgroundMusicVolume(float volume);  // clamped to 0..1
    float getBackgroundMusicVolume() const { return musicVolume_; }

    unsigned playEffect(const std::string& file);  // 0 when it could not play
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    bool areEffectsPaused() const { return effectsPaused_; }

    // Stops all music and effects and releases the device; a later play opens it again.
    void end();
    bool isEnded() const { return ended_; }
    void reset();  // tests: everything stopped, volumes 1

private:
    AudioEngine() = default;
    std::string musicFile_;
    bool musicPlaying_ = false, musicPaused_ = false, effectsPaused_ = false, ended_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

}  // namespace eng
