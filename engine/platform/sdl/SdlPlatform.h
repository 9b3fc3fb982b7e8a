#pragma once
// The desktop platform: text measured with the TrueType fonts the labels are
// drawn with, and sound through SDL2_mixer.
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

// The pixel size a text of `fontSize` points is laid out with when one point is
// `pixelsPerPoint` pixels (at least 1).
int fontPixelSize(float fontSize, float pixelsPerPoint);

}  // namespace eng
