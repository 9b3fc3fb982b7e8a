/*
 * Stands in for a real window and sound card. Text measuring is passed on to the shared text code,
 * while each audio request becomes one entry in a list, kept in call order until clearCalls().
 * Nothing is played and no file is opened, so a path is recorded even when no such file exists.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/text/TextMeasure.h"

namespace eng {

Size HeadlessPlatform::measureText(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions) {
    return measureSystemText(text, font, fontSize, dimensions);
}

// Calls without a path, volume or loop flag leave the defaults in the entry: an empty path, 0 and
// false.
void RecordingAudioDevice::record(const char* what, const std::string& path, float volume, bool loop) {
    calls_.push_back({what, path, volume, loop});
}

void RecordingAudioDevice::playMusic(const std::string& fullPath, bool loop, float volume) {
    record("playMusic", fullPath, volume, loop);
}
void RecordingAudioDevice::stopMusic() { record("stopMusic"); }
void RecordingAudioDevice::pauseMusic() { record("pauseMusic"); }
void RecordingAudioDevice::resumeMusic() { record("resumeMusic"); }
void RecordingAudioDevice::setMusicVolume(float volume) { record("setMusicVolume", "", volume); }
unsigned RecordingAudioDevice::playEffect(const std::string& fullPath, float volume) {
    record("playEffect", fullPath, volume);
    // Ids count up from 1, so each effect gets its own; clearCalls() does not restart them.
    return nextEffectId_++;
}
void RecordingAudioDevice::pauseAllEffects() { record("pauseAllEffects"); }
void RecordingAudioDevice::resumeAllEffects() { record("resumeAllEffects"); }
void RecordingAudioDevice::stopAllEffects() { record("stopAllEffects"); }
void RecordingAudioDevice::setEffectsVolume(float volume) { record("setEffectsVolume", "", volume); }
void RecordingAudioDevice::shutdown() { record("shutdown"); }

std::unique_ptr<Platform> createHeadlessPlatform() { return std::make_unique<HeadlessPlatform>(); }

}  // namespace eng
