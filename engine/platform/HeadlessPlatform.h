#pragma once
// The headless backend: no window, no sound card. Text is measured with the
// fonts and the layout the window draws it with, and the audio device only
// records what it was asked to do, so tests can check which sounds a scene played.
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace eng {

class RecordingAudioDevice : public AudioDevice {
public:
    struct Call {
        std::string what;  // "playMusic", "playEffect", "stopMusic", ...
        std::string path;  // the file, for the play calls
        float volume = 0;
        bool loop = false;
    };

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

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

private:
    void record(const char* what, const std::string& path = "", float volume = 0, bool loop = false);
    std::vector<Call> calls_;
    unsigned nextEffectId_ = 1;
};

class HeadlessPlatform : public Platform {
public:
    Size measureText(const std::string& text, const std::string& font, float fontSize,
                     const Size& dimensions) override;
    AudioDevice& audio() override { return audio_; }
    RecordingAudioDevice& recordingAudio() { return audio_; }

private:
    RecordingAudioDevice audio_;
};

}  // namespace eng
