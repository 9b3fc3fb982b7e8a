#pragma once
// Lines of a system-font text at one pixel size: explicit line breaks, and
// word wrapping at a width (a word longer than the width is broken between
// characters). Measuring and drawing use the same layout, so a label draws
// the lines it was measured with.
#include <string>
#include <vector>

#include "engine/scene/Label.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

struct TextLine {
    std::string text;
    int width = 0;  // pixels
};

struct TextLayout {
    std::vector<TextLine> lines;
    int width = 0, height = 0;  // pixels: the widest line, and every line's height
    int lineSkip = 0;
};

// `wrapWidth` <= 0: no wrapping.
TextLayout layoutText(TTF_Font* font, const std::string& text, int wrapWidth);

// Where a line of `lineWidth` starts in a block of `blockWidth`.
int alignedLineStart(int lineWidth, int blockWidth, TextHAlignment alignment);

}  // namespace eng
