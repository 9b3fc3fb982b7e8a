/*
 * Breaks a text into measured lines and derives the size of the whole block from them. layoutText
 * splits at line breaks first, then takes each paragraph whole or hands it to a Wrapper, which
 * appends to the same line list. Width and height are computed last, once that list is complete.
 */
#include "engine/text/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace eng {
namespace {

// A failed measurement counts as width 0, so such a text is treated as fitting.
int widthOf(TTF_Font* font, const std::string& text) {
    if (text.empty()) return 0;
    int width = 0, height = 0;
    return TTF_SizeUTF8(font, text.c_str(), &width, &height) == 0 ? width : 0;
}

// Byte length of the UTF-8 sequence that starts with `lead`.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The result has at least one part: "" gives one empty part and "a\n\nb" gives "a", "" and "b".
// layoutText relies on this when it subtracts 1 from the unsigned line count.
std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> parts{""};
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

class Wrapper {
public:
    Wrapper(TTF_Font* font, int wrapWidth, std::vector<TextLine>& lines)
        : font_(font), wrapWidth_(wrapWidth), lines_(lines) {}

    void paragraph(const std::string& text) {
        std::string line;
        for (const std::string& word : splitAt(text, ' ')) {
            // Repeated, leading and trailing spaces give empty words, so wrapped text loses them.
            // Unwrapped text keeps them.
            if (word.empty()) continue;
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (widthOf(font_, candidate) <= wrapWidth_) {
                line = candidate;
                continue;
            }
            if (!line.empty()) push(line);
            // The rest of a broken word becomes the current line, so the next word can still join
            // it.
            line = fits(word) ? word : breakLongWord(word);
        }
        // This also runs for an empty paragraph, which keeps a blank line in the text as a line of
        // its own.
        push(line);
    }

private:
    bool fits(const std::string& text) const { return widthOf(font_, text) <= wrapWidth_; }

    // Pushes all full pieces of the word and returns the last, partial one.
    std::string breakLongWord(const std::string& word) {
        std::string piece;
        for (std::size_t i = 0; i < word.size();) {
            const std::size_t length = std::min(sequenceLength(static_cast<unsigned char>(word[i])), word.size() - i);
            const std::string character = word.substr(i, length);
            i += length;
            // A character wider than the line is still accepted into an empty piece, so no empty
            // line is pushed.
            if (!piece.empty() && !fits(piece + character)) {
                push(piece);
                piece.clear();
            }
            piece += character;
        }
        return piece;
    }

    void push(const std::string& text) { lines_.push_back({text, widthOf(font_, text)}); }

    TTF_Font* font_;
    int wrapWidth_;
    std::vector<TextLine>& lines_;
};

}  // namespace

TextLayout layoutText(TTF_Font* font, const std::string& text, int wrapWidth) {
    TextLayout layout;
    if (!font) return layout;
    for (const std::string& paragraph : splitAt(text, '\n')) {
        if (wrapWidth > 0)
            Wrapper(font, wrapWidth, layout.lines).paragraph(paragraph);
        else
            layout.lines.push_back({paragraph, widthOf(font, paragraph)});
    }
    layout.lineSkip = std::max(TTF_FontLineSkip(font), TTF_FontHeight(font));
    for (const TextLine& line : layout.lines) layout.width = std::max(layout.width, line.width);
    // The last line adds only the font height: 3 lines with a skip of 20 and a height of 18 give 2
    // * 20 + 18 = 58.
    layout.height = static_cast<int>(layout.lines.size() - 1) * layout.lineSkip + TTF_FontHeight(font);
    return layout;
}

// The start is negative for a line wider than its block, unless it is left-aligned.
int alignedLineStart(int lineWidth, int blockWidth, TextHAlignment alignment) {
    switch (alignment) {
        case TextHAlignment::CENTER: return (blockWidth - lineWidth) / 2;
        case TextHAlignment::RIGHT: return blockWidth - lineWidth;
        case TextHAlignment::LEFT: break;
    }
    return 0;
}

}  // namespace eng
