/*
 * Plays music and effects through the platform's audio device, and keeps the volumes and pause
 * states itself. File names are resolved to full paths first, and a missing sound leaves
 * everything as it was. After end() shuts the device down, ended_ keeps the stop and volume calls
 * away from it until a sound is played again.
 */
#include "engine/audio/AudioEngine.h"

#include <set>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Platform.h"

namespace eng {
namespace {

float clampedVolume(float volume) {
    if (!(volume > 0)) return 0;  // NaN too
    return volume > 1 ? 1 : volume;
}

// The full path of a sound, or "" after saying (once per name) that it is missing.
std::string findSound(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    static std::set<std::string> reported;
    if (path.empty() && reported.insert(file).second)
        log("AudioEngine", "no sound named \"%s\" in the search paths; nothing plays", file.c_str());
    return path;
}

AudioDevice& device() { return Platform::current().audio(); }

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    const std::string path = findSound(file);
    if (path.empty()) return;
    ended_ = false;
    device().playMusic(path, loop, musicVolume_);
    // Keeps the name as the caller gave it, not the resolved path.
    musicFile_ = file;
    musicPlaying_ = true;
    musicPaused_ = false;
}

void AudioEngine::stopBackgroundMusic() {
    if (!ended_) device().stopMusic();
    musicPlaying_ = false;
    musicPaused_ = false;
}

void AudioEngine::pauseBackgroundMusic() {
    // Without music, or when already paused, the device is not called, so repeated pauses need
    // just one resume.
    if (!musicPlaying_ || musicPaused_) return;
    device().pauseMusic();
    musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    if (!musicPlaying_ || !musicPaused_) return;
    device().resumeMusic();
    musicPaused_ = false;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Stored even after end(), so the next music starts at this volume.
    musicVolume_ = clampedVolume(volume);
    if (!ended_) device().setMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& file) {
    const std::string path = findSound(file);
    // 0 tells the caller that no effect was started.
    if (path.empty()) return 0;
    ended_ = false;
    return device().playEffect(path, effectsVolume_);
}

void AudioEngine::pauseAllEffects() {
    if (!ended_) device().pauseAllEffects();
    effectsPaused_ = true;
}

void AudioEngine::resumeAllEffects() {
    if (!ended_) device().resumeAllEffects();
    effectsPaused_ = false;
}

void AudioEngine::stopAllEffects() {
    if (!ended_) device().stopAllEffects();
    effectsPaused_ = false;
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampedVolume(volume);
    if (!ended_) device().setEffectsVolume(effectsVolume_);
}

void AudioEngine::end() {
    // A second call does nothing, so the device is not shut down twice.
    if (ended_) return;
    device().stopMusic();
    device().stopAllEffects();
    device().shutdown();
    musicPlaying_ = musicPaused_ = effectsPaused_ = false;
    ended_ = true;
}

void AudioEngine::reset() {
    if (!ended_) {
        device().stopMusic();
        device().stopAllEffects();
    }
    musicFile_.clear();
    musicPlaying_ = musicPaused_ = effectsPaused_ = ended_ = false;
    // Volumes go back to full here, whereas end() keeps them.
    musicVolume_ = effectsVolume_ = 1;
}

}  // namespace eng
