#pragma once
// The size of a system-font text, measured with the font file and the line
// layout it is drawn with (FontCache, layoutText): the window and the headless
// backend give a label the same size, so a state dump's boxes are what a
// screenshot shows. Only when no font can be opened is the size estimated.
#include <string>

#include "engine/base/Geometry.h"

namespace eng {

// Per character of a system-font text, as a fraction of the font size: the
// estimate for a text whose font cannot be opened.
constexpr float ESTIMATED_CHAR_WIDTH = 0.55f;
constexpr float ESTIMATED_LINE_HEIGHT = 1.2f;

// See Platform::measureText. Measured at one pixel per point, as the design
// space is drawn on a window of its own size.
Size measureSystemText(const std::string& text, const std::string& font, float fontSize, const Size& dimensions);

// Where the letters of a one-line text reach, in points down from the top of
// its line box (which holds the font's whole ascent and descent): false when
// the font cannot be opened.
bool systemTextInk(const std::string& text, const std::string& font, float fontSize, float& top, float& bottom);

// The size of `text` under the estimated metrics.
Size estimateTextSize(const std::string& text, float fontSize, const Size& dimensions);

// The pixel size a text of `fontSize` points is laid out with when one point is
// `pixelsPerPoint` pixels (at least 1).
int fontPixelSize(float fontSize, float pixelsPerPoint);

}  // namespace eng
