#include "engine/platform/HeadlessPlatform.h"

#include <algorithm>

namespace eng {
namespace {

// Code points, not bytes: a "é" is one character wide.
std::vector<std::size_t> lineLengths(const std::string& text) {
    std::vector<std::size_t> lengths{0};
    for (unsigned char c : text) {
        if (c == '\n') {
            lengths.push_back(0);
        } else if ((c & 0xC0) != 0x80) {
            ++lengths.back();
        }
    }
    return lengths;
}

}  // namespace

Size estimateTextSize(const std::string& text, float fontSize, const Size& dimensions) {
    if (text.empty() || !(fontSize > 0)) return dimensions;
    const float charWidth = HEADLESS_CHAR_WIDTH * fontSize;
    const float lineHeight = HEADLESS_LINE_HEIGHT * fontSize;
    const std::vector<std::size_t> lengths = lineLengths(text);

    if (dimensions.width > 0) {
        // Wrapped at the given width; the height follows the text unless given.
        const auto perLine = std::max<std::size_t>(1, static_cast<std::size_t>(dimensions.width / charWidth));
        std::size_t lines = 0;
        for (std::size_t length : lengths) lines += std::max<std::size_t>(1, (length + perLine - 1) / perLine);
        float height = dimensions.height > 0 ? dimensions.height : static_cast<float>(lines) * lineHeight;
        return {dimensions.width, height};
    }
    const std::size_t longest = *std::max_element(lengths.begin(), lengths.end());
    Size size{static_cast<float>(longest) * charWidth, static_cast<float>(lengths.size()) * lineHeight};
    if (dimensions.height > 0) size.height = dimensions.height;
    return size;
}

Size HeadlessPlatform::measureText(const std::string& text, const std::string& /*font*/, float fontSize,
                                   const Size& dimensions) {
    return estimateTextSize(text, fontSize, dimensions);
}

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
    return nextEffectId_++;
}
void RecordingAudioDevice::pauseAllEffects() { record("pauseAllEffects"); }
void RecordingAudioDevice::resumeAllEffects() { record("resumeAllEffects"); }
void RecordingAudioDevice::stopAllEffects() { record("stopAllEffects"); }
void RecordingAudioDevice::setEffectsVolume(float volume) { record("setEffectsVolume", "", volume); }
void RecordingAudioDevice::shutdown() { record("shutdown"); }

std::unique_ptr<Platform> createHeadlessPlatform() { return std::make_unique<HeadlessPlatform>(); }

}  // namespace eng
