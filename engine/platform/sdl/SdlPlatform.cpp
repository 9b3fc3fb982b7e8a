#include "engine/platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlFonts.h"
#include "engine/platform/sdl/TextLayout.h"

namespace eng {

int fontPixelSize(float fontSize, float pixelsPerPoint) {
    return std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerPoint)));
}

Size SdlPlatform::measureText(const std::string& text, const std::string& font, float fontSize,
                              const Size& dimensions) {
    if (text.empty() || !(fontSize > 0)) return dimensions;
    const int pixelSize = fontPixelSize(fontSize, 1);
    TTF_Font* ttf = FontCache::shared().fontFor(font, pixelSize);
    if (!ttf) return estimateTextSize(text, fontSize, dimensions);

    // Points per pixel of the font: font sizes are whole pixels, label sizes are not.
    const float pointsPerPixel = fontSize / static_cast<float>(pixelSize);
    const int wrapWidth = dimensions.width > 0 ? static_cast<int>(dimensions.width / pointsPerPixel) : 0;
    const TextLayout layout = layoutText(ttf, text, wrapWidth);
    return {dimensions.width > 0 ? dimensions.width : static_cast<float>(layout.width) * pointsPerPixel,
            dimensions.height > 0 ? dimensions.height : static_cast<float>(layout.height) * pointsPerPixel};
}

}  // namespace eng
