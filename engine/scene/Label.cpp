/*
 * Keeps a label's content size in step with its text and font, for system fonts through the
 * platform's text measuring and for bitmap fonts through the loaded BMFont. In Label, setters that
 * affect the layout store their value and then call updateContentSize, which runs fit() and
 * records both the size and the font size actually shown. sizeFor() runs the same fit() for
 * another text without changing the label, so its answer agrees with what setString would lead to.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Platform.h"
#include "engine/text/BMFont.h"

namespace eng {

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createAutoreleased<Label>(text, font, fontSize, dimensions, hAlign, vAlign);
}

bool Label::init(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                 TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    font_ = font;
    fontSize_ = shownFontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    // Comes after the fields are set, since the measuring reads the text, font, size and
    // dimensions.
    updateContentSize();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateContentSize();
    markDirty();
}

void Label::setSystemFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    updateContentSize();
}

void Label::setSystemFontName(const std::string& font) {
    if (font == font_) return;
    font_ = font;
    updateContentSize();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width, height);
    updateContentSize();
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    markDirty();
}

void Label::setShrinkToFitWidth(float width) {
    // Negative widths and NaN become 0, which turns shrinking off. NaN must not be stored: it
    // equals nothing, so the test below would never see an unchanged width.
    width = width > 0 ? width : 0;
    if (width == fitWidth_) return;
    fitWidth_ = width;
    updateContentSize();
    markDirty();
}

// Measures at the full font size first and returns that if no fit width is set, the label has a
// width of its own, or the text already fits. Otherwise it estimates a smaller size and steps down
// by one until the text fits. For size 40, fit width 100 and a measured width of 250 the estimate
// is 40 * 100 / 250 = 16; if 16 still measures 104, then 15 is tried.
Size Label::fit(const std::string& text, float& shownSize) const {
    Platform& platform = Platform::current();
    shownSize = fontSize_;
    Size size = platform.measureText(text, font_, fontSize_, dimensions_);
    if (!(fitWidth_ > 0) || dimensions_.width > 0 || size.width <= fitWidth_) return size;
    // Text widths grow about in proportion to the font size; whole sizes are
    // the font's pixel sizes, so the first guess is close and a step or two ends it.
    float candidate = std::floor(fontSize_ * fitWidth_ / size.width);
    // Stops above 1, so the loop ends even for a text that fits at no size. An estimate of 0, as
    // for size 12, fit width 10 and a measured width of 300, skips it altogether.
    for (; candidate > 1; candidate -= 1) {
        size = platform.measureText(text, font_, candidate, dimensions_);
        if (size.width <= fitWidth_) break;
    }
    shownSize = std::max(1.0f, candidate);
    // When no candidate fitted, size still belongs to a larger font, so the text is measured again
    // at size 1. That result may be wider than the fit width.
    return candidate > 1 ? size : platform.measureText(text, font_, shownSize, dimensions_);
}

// The shown size goes to a local first, which leaves shownFontSize_ alone and lets the caller pass
// null.
Size Label::sizeFor(const std::string& text, float* shownFontSize) const {
    float shown = 0;
    const Size size = fit(text, shown);
    if (shownFontSize) *shownFontSize = shown;
    return size;
}

void Label::updateContentSize() {
    // fit() writes shownFontSize_ through its reference parameter, so the drawn font size and the
    // content size change together.
    const Size size = fit(text_, shownFontSize_);
    setContentSize(size);
}

BMFontLabel* BMFontLabel::create(const std::string& text, const std::string& fntFile, float maxLineWidth,
                                 TextHAlignment hAlign, const Vec2& imageOffset) {
    return createAutoreleased<BMFontLabel>(text, fntFile, maxLineWidth, hAlign, imageOffset);
}

bool BMFontLabel::init(const std::string& text, const std::string& fntFile, float maxLineWidth,
                       TextHAlignment hAlign, const Vec2& imageOffset) {
    (void)imageOffset;
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    fntFile_ = fntFile;
    maxLineWidth_ = maxLineWidth;
    hAlign_ = hAlign;
    font_ = BMFont::load(fntFile);
    // A damaged file is reported by the font loader; a missing one here.
    if (!font_ && !FileUtils::getInstance()->isFileExist(fntFile))
        log("BMFontLabel", "no font named \"%s\" in the search paths", fntFile.c_str());
    text_ = text;
    // Without a font the label has zero size but init still succeeds, so callers get a usable node
    // and setString keeps working on it.
    setContentSize(font_ ? font_->measure(text_) : Size::ZERO);
    return true;
}

void BMFontLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    setContentSize(font_ ? font_->measure(text_) : Size::ZERO);
    markDirty();
}

}  // namespace eng
