#pragma once
// What a backend (headless, SDL) provides to the engine: text measuring and the
// audio device. The headless platform is the default: silent, with text sized
// by the fonts it is drawn with.
#include <memory>
#include <string>

#include "engine/base/Geometry.h"

namespace eng {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void playMusic(const std::string& fullPath, bool loop, float volume) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual unsigned playEffect(const std::string& fullPath, float volume) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void shutdown() = 0;
};

class Platform {
public:
    virtual ~Platform() = default;
    // The size in points of a system-font text; with non-zero dimensions the
    // text wraps at their width and the result is the dimensions.
    virtual Size measureText(const std::string& text, const std::string& font, float fontSize,
                             const Size& dimensions) = 0;
    virtual AudioDevice& audio() = 0;

    static Platform& current();
    static void install(std::unique_ptr<Platform> platform);  // nullptr = headless
};

std::unique_ptr<Platform> createHeadlessPlatform();

}  // namespace eng
