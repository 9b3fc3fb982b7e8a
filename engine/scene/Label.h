#pragma once
// Text labels. A system-font label draws with a named system font or a .ttf file
// found through the search paths; a bitmap-font label with a BMFont text file.
#include <memory>
#include <string>

#include "engine/scene/Node.h"

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    // `font` is a family name ("Arial", "Arial Bold") or a font file ("fonts/x.ttf").
    // With zero dimensions the label is as large as its text.
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    using Node::init;
    bool init(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
              TextHAlignment hAlign, TextVAlignment vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }
    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return font_; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment a) { hAlign_ = a; markDirty(); }
    void setVerticalAlignment(TextVAlignment a) { vAlign_ = a; markDirty(); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    // A one-line text wider than `width` points is shown at the largest whole
    // font size at which it fits (0: never shrunk), so a score of any length
    // stays in its frame. Labels with dimensions wrap instead.
    void setShrinkToFitWidth(float width);
    float getShrinkToFitWidth() const { return fitWidth_; }
    // The font size the text is drawn at: the system font size, or less when shrunk.
    float getShownFontSize() const { return shownFontSize_; }
    // The content size this label would take showing `text`, shrinking
    // included, and the font size it would show it at.
    Size sizeFor(const std::string& text, float* shownFontSize = nullptr) const;

private:
    void updateContentSize();
    // The size of `text` and the font size it is shown at.
    Size fit(const std::string& text, float& shownSize) const;

    std::string text_, font_;
    float fontSize_ = 12, shownFontSize_ = 12, fitWidth_ = 0;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_;
};

struct BMFont;

class BMFontLabel : public Node {
public:
    // A missing or unreadable font file gives an empty label and one line on stderr.
    static BMFontLabel* create(const std::string& text, const std::string& fntFile, float maxLineWidth = 0,
                               TextHAlignment hAlign = TextHAlignment::LEFT, const Vec2& imageOffset = Vec2::ZERO);
    using Node::init;
    bool init(const std::string& text, const std::string& fntFile, float maxLineWidth, TextHAlignment hAlign,
              const Vec2& imageOffset);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontFile() const { return fntFile_; }
    const BMFont* getFont() const { return font_.get(); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }

private:
    std::string text_, fntFile_;
    std::shared_ptr<const BMFont> font_;
    float maxLineWidth_ = 0;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
};

}  // namespace eng
