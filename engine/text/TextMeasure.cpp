/*
 * Works out the room a label's text takes, in points. measureSystemText rounds the font size to
 * whole pixels, lays the text out with a cached font and scales the result back; without a font it
 * turns to estimateTextSize, which counts characters. systemTextInk rounds and scales the same way
 * but reads the extents of single glyphs. In both sizing functions a positive dimension from the
 * caller is kept, and empty text returns the dimensions unchanged.
 */
#include "engine/text/TextMeasure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/text/FontFiles.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

#include <SDL_ttf.h>

namespace eng {
namespace {

// Code points, not bytes: a "é" is one character wide.
std::vector<std::size_t> lineLengths(const std::string& text) {
    std::vector<std::size_t> lengths{0};
    // Bytes of the form 10xxxxxx continue a character and are not counted: "é" is 0xC3 0xA9, and
    // only 0xC3 adds one.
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

// Halves round away from zero, so 12.5 gives 13. A size that rounds to 0, such as 0.3, is raised
// to 1.
int fontPixelSize(float fontSize, float pixelsPerPoint) {
    return std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerPoint)));
}

Size measureSystemText(const std::string& text, const std::string& font, float fontSize, const Size& dimensions) {
    // Written as a negation so that a NaN size is turned away too.
    if (text.empty() || !(fontSize > 0)) return dimensions;
    const int pixelSize = fontPixelSize(fontSize, 1);
    TTF_Font* ttf = FontCache::shared().fontFor(font, pixelSize);
    if (!ttf) return estimateTextSize(text, fontSize, dimensions);

    // Points per pixel of the font: font sizes are whole pixels, label sizes are not.
    const float pointsPerPixel = fontSize / static_cast<float>(pixelSize);
    // The width goes to font pixels, rounded down: at size 12.4 the font has 12 pixels, a pixel is
    // about 1.033 points, and 100 points become 96 pixels.
    const int wrapWidth = dimensions.width > 0 ? static_cast<int>(dimensions.width / pointsPerPixel) : 0;
    const TextLayout layout = layoutText(ttf, text, wrapWidth);
    return {dimensions.width > 0 ? dimensions.width : static_cast<float>(layout.width) * pointsPerPixel,
            dimensions.height > 0 ? dimensions.height : static_cast<float>(layout.height) * pointsPerPixel};
}

bool systemTextInk(const std::string& text, const std::string& font, float fontSize, float& top, float& bottom) {
    if (text.empty() || !(fontSize > 0)) return false;
    const int pixelSize = fontPixelSize(fontSize, 1);
    TTF_Font* ttf = FontCache::shared().fontFor(font, pixelSize);
    if (!ttf) return false;
    int highest = 0, lowest = 0;
    bool any = false;
    for (char32_t codePoint : decodeUtf8(text)) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (codePoint == U' ' || TTF_GlyphMetrics32(ttf, static_cast<Uint32>(codePoint), &minX, &maxX, &minY, &maxY, &advance) != 0)
            continue;
        // The first glyph sets both limits. Starting from 0 would stretch the range to the
        // baseline for a text such as "-", which lies wholly above it.
        highest = any ? std::max(highest, maxY) : maxY;
        lowest = any ? std::min(lowest, minY) : minY;
        any = true;
    }
    if (!any) return false;
    const float pointsPerPixel = fontSize / static_cast<float>(pixelSize);
    const int ascent = TTF_FontAscent(ttf);
    // Glyph extents count up from the baseline, the results down from the top: with an ascent of
    // 15, a highest of 11 and a lowest of -3 give 4 and 18 pixels.
    top = static_cast<float>(ascent - highest) * pointsPerPixel;
    bottom = static_cast<float>(ascent - lowest) * pointsPerPixel;
    return true;
}

Size estimateTextSize(const std::string& text, float fontSize, const Size& dimensions) {
    if (text.empty() || !(fontSize > 0)) return dimensions;
    const float charWidth = ESTIMATED_CHAR_WIDTH * fontSize;
    const float lineHeight = ESTIMATED_LINE_HEIGHT * fontSize;
    const std::vector<std::size_t> lengths = lineLengths(text);

    if (dimensions.width > 0) {
        // Wrapped at the given width; the height follows the text unless given.
        const auto perLine = std::max<std::size_t>(1, static_cast<std::size_t>(dimensions.width / charWidth));
        std::size_t lines = 0;
        // Division rounds up, so 25 characters at 10 per line take (25 + 9) / 10 = 3 lines. An
        // empty line still counts as one.
        for (std::size_t length : lengths) lines += std::max<std::size_t>(1, (length + perLine - 1) / perLine);
        float height = dimensions.height > 0 ? dimensions.height : static_cast<float>(lines) * lineHeight;
        return {dimensions.width, height};
    }
    const std::size_t longest = *std::max_element(lengths.begin(), lengths.end());
    Size size{static_cast<float>(longest) * charWidth, static_cast<float>(lengths.size()) * lineHeight};
    if (dimensions.height > 0) size.height = dimensions.height;
    return size;
}

}  // namespace eng
