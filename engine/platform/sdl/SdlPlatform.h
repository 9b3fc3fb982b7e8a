#pragma once
// The desktop platform: text measured as headless (with the TrueType fonts the
// labels are drawn with), and sound through SDL2_mixer.
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlAudioDevice.h"

namespace eng {

class SdlPlatform : public Platform {
public:
    Size measureText(const std::string& text, const std::string& font, float fontSize,
                     const Size& dimensions) override;
    AudioDevice& audio() override { return audio_; }

private:
    SdlAudioDevice audio_;
};

}  // namespace eng
