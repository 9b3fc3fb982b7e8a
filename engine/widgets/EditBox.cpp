/*
 * A text field built from labels and tied to the keyboard through two hooks. A touch that begins
 * and ends on the box opens the keyboard and makes it focused_, the one box being typed into.
 * insertText and deleteBackward then edit text_ and report to the delegate, and pressReturn ends
 * the editing. Changes of text, look or focus end in refresh, which derives the labels and the
 * caret from the fields. Delegate calls run under a local reference to the box, since the delegate
 * may drop the last other one.
 */
#include "engine/widgets/EditBox.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Utf8.h"

namespace eng {
namespace {

// Created on first use, so the hooks can be set at any point of startup. Either hook may be empty,
// and callers test it before the call.
EditBox::KeyboardHooks& keyboardHooks() {
    static EditBox::KeyboardHooks hooks;
    return hooks;
}

// Encodes one code point in one to four bytes: U+20AC becomes 0xE2 0x82 0xAC. The value is not
// checked here; insertText passes what nextCodePoint returned, which is a valid code point or
// U+FFFD.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Covers line breaks, tabs, delete and the Unicode line and paragraph separators, so typed text
// stays on one line.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029; }

std::size_t codePointCount(const std::string& text) { return decodeUtf8(text).size(); }

}  // namespace

void EditBox::setKeyboardHooks(KeyboardHooks hooks) { keyboardHooks() = std::move(hooks); }

EditBox* EditBox::create(const Size& size, const std::string& backgroundImage) {
    return createAutoreleased<EditBox>(size, backgroundImage);
}

bool EditBox::init(const Size& size, const std::string& backgroundImage) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(size);
    if (!backgroundImage.empty()) {
        background_ = Sprite::create(backgroundImage);
        const Size picture = background_->getContentSize();
        background_->setAnchorPoint(Vec2::ZERO);
        background_->setPosition(Vec2::ZERO);
        // The picture is stretched to the field's size. One without a size keeps its scale, which
        // avoids a division by zero.
        if (picture.width > 0 && picture.height > 0)
            background_->setScale(size.width / picture.width, size.height / picture.height);
        addChild(background_, 0);
    }
    textLabel_ = Label::createWithSystemFont("", fontName_, fontSize_);
    placeholderLabel_ = Label::createWithSystemFont("", placeholderFontName_, placeholderFontSize_);
    caret_ = Label::createWithSystemFont("|", fontName_, fontSize_);
    // A long text is cut at the edges of the field, inside the padding.
    textArea_ = Node::create();
    textArea_->setAnchorPoint(Vec2::ZERO);
    textArea_->setClippingToBounds(true);
    addChild(textArea_, 1);
    for (Label* label : {textLabel_, placeholderLabel_, caret_}) {
        // Anchored at the left edge and half the height, so the x positions set in refresh are
        // left edges.
        label->setAnchorPoint(Vec2(0, 0.5f));
        textArea_->addChild(label);
    }

    touchListener_ = EventListenerTouchAllAtOnce::create();
    // Keeps the listener alive until the destructor has unregistered it.
    touchListener_->retain();
    touchListener_->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event* event) {
        touchesBegan(touches, event);
    };
    touchListener_->onTouchesEnded = [this](const std::vector<Touch*>& touches, Event* event) {
        touchesEnded(touches, event);
    };
    // A cancelled press is dropped without opening the keyboard.
    touchListener_->onTouchesCancelled = [this](const std::vector<Touch*>&, Event*) {
        if (pressed_) pressed_->release();
        pressed_ = nullptr;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
    refresh();
    return true;
}

EditBox::~EditBox() {
    // Calls loseFocus and not closeKeyboard, which would take a new reference to a box already
    // being destroyed and pass it to the delegate.
    if (focused_ == this) loseFocus();
    if (touchListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
    }
    if (pressed_) pressed_->release();
}

void EditBox::onExit() {
    // A box that leaves the screen cannot be typed into.
    if (focused_ == this) closeKeyboard();
    Node::onExit();
}

// --- settings ---

void EditBox::setText(const std::string& text) {
    // The same text needs no refresh. A new one is stored whole: maxLength_ limits only
    // insertText, and the delegate is not told.
    if (text == text_) return;
    text_ = text;
    refresh();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    fontName_ = fontName;
    fontSize_ = fontSize;
    textLabel_->setSystemFontName(fontName);
    textLabel_->setSystemFontSize(fontSize);
    // The caret is a "|" label in the text's font, so it follows the size of the letters.
    caret_->setSystemFontName(fontName);
    caret_->setSystemFontSize(fontSize);
    refresh();
}

void EditBox::setFontColor(const Color4B& color) {
    fontColor_ = color;
    refresh();
}

void EditBox::setPlaceholderFont(const std::string& fontName, float fontSize) {
    placeholderFontName_ = fontName;
    placeholderFontSize_ = fontSize;
    placeholderLabel_->setSystemFontName(fontName);
    placeholderLabel_->setSystemFontSize(fontSize);
    refresh();
}

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    placeholderColor_ = color;
    refresh();
}

// Counts code points, and 0 or less means no limit. Text already in the box is not shortened.
void EditBox::setMaxLength(int maxLength) { maxLength_ = maxLength; }

void EditBox::setInputFlag(InputFlag flag) {
    inputFlag_ = flag;
    refresh();
}

void EditBox::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled && focused_ == this) closeKeyboard();
}

void EditBox::setTextPadding(float padding) {
    padding_ = padding;
    refresh();
}

// --- focus ---

void EditBox::loseFocus() {
    // Focus is cleared before the hook runs, so a hook that calls closeKeyboard finds nothing left
    // to close.
    focused_ = nullptr;
    if (keyboardHooks().hide) keyboardHooks().hide();
}

void EditBox::openKeyboard() {
    if (focused_ == this || !enabled_) return;
    // The other box ends its editing first, so its hide hook and end report come before this box's
    // show hook and begin report.
    if (focused_) focused_->closeKeyboard();
    RefPtr<EditBox> keepAlive(this);
    // Set before refresh, which reads it to show the caret and hide the placeholder.
    focused_ = this;
    refresh();
    if (keyboardHooks().show) keyboardHooks().show(this);
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    // Makes a repeated call harmless: the hook and the delegate run once for each editing.
    if (focused_ != this) return;
    RefPtr<EditBox> keepAlive(this);
    loseFocus();
    refresh();
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

// Gives the focused box only while it can take text. Hiding a parent does not go through this
// box's setVisible, so the state is tested when the target is asked for.
EditBox* EditBox::typingTarget() {
    EditBox* box = focused_;
    if (!box) return nullptr;
    if (box->isRunning() && box->isVisibleInTree() && box->enabled_) return box;
    box->closeKeyboard();  // its screen was hidden or left meanwhile
    return nullptr;
}

void EditBox::setVisible(bool visible) {
    Node::setVisible(visible);
    if (!visible && focused_ == this) closeKeyboard();
}

// --- typing ---

void EditBox::insertText(const std::string& utf8) {
    std::string added;
    // Counted once, then kept up to date in the loop.
    std::size_t length = codePointCount(text_);
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = nextCodePoint(utf8, at);
        // Skipped before the limit is tested, so control characters use up no room. With a limit
        // of 5 and "abc" in the box, "d\nefg" adds "de".
        if (isControl(c)) continue;
        if (maxLength_ > 0 && length >= static_cast<std::size_t>(maxLength_)) break;
        appendUtf8(added, c);
        ++length;
    }
    // The whole insertion makes one refresh and one report, and none when nothing was added.
    if (!added.empty()) changeTextByPlayer(text_ + added);
}

void EditBox::deleteBackward() {
    // Without this check, size() - 1 would wrap around on an empty text.
    if (text_.empty()) return;
    // Removes one code point, not one byte: for "é", 0xC3 0xA9, end steps from 1 to 0 and both
    // bytes go. A combining accent is removed before its base letter.
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;  // back to the lead byte
    changeTextByPlayer(text_.substr(0, end));
}

void EditBox::pressReturn() {
    // Spans both calls, because the reference inside closeKeyboard is gone when it returns. The
    // delegate hears of the end of editing first, then of the return.
    RefPtr<EditBox> keepAlive(this);
    closeKeyboard();
    if (delegate_) delegate_->editBoxReturn(this);
}

void EditBox::changeTextByPlayer(const std::string& text) {
    RefPtr<EditBox> keepAlive(this);
    text_ = text;
    refresh();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

// --- drawing ---

std::string EditBox::displayedText() const {
    if (inputFlag_ != InputFlag::PASSWORD) return text_;
    // One mask per code point, so the length shown matches the characters and not the bytes.
    return std::string(codePointCount(text_), MASK_CHARACTER);
}

void EditBox::refresh() {
    // Before init has made the labels there is nothing to update.
    if (!textLabel_) return;
    const Size size = getContentSize();
    const bool editing = focused_ == this;
    const bool empty = text_.empty();
    textLabel_->setString(displayedText());
    textLabel_->setTextColor(fontColor_);
    textLabel_->setVisible(!empty);
    placeholderLabel_->setString(placeholder_);
    placeholderLabel_->setTextColor(placeholderColor_);
    placeholderLabel_->setVisible(empty && !editing);
    caret_->setTextColor(fontColor_);
    caret_->setVisible(editing);

    // Padding wider than the field leaves no room instead of a negative width.
    const float room = std::max(0.0f, size.width - 2 * padding_);
    textArea_->setPosition(Vec2(padding_, 0));
    textArea_->setContentSize(Size(room, size.height));
    placeholderLabel_->setPosition(Vec2(0, size.height / 2));
    // While typing, the end of a long text stays in view; otherwise its start.
    const float caretWidth = caret_->getContentSize().width;
    const float width = empty ? 0 : textLabel_->getContentSize().width;
    // With a room of 100, a caret of 4 and a text of 120, the shift is -24: the text ends at 96
    // and the caret fills the last 4.
    const float shift = editing && width + caretWidth > room ? room - caretWidth - width : 0;
    textLabel_->setPosition(Vec2(shift, size.height / 2));
    caret_->setPosition(Vec2(shift + width, size.height / 2));
}

// --- touches ---

bool EditBox::hits(const Touch* touch) const {
    // Compared in world space, where the touch is given. Parts of the field cut off by a clipping
    // parent do not count.
    const Size& size = getContentSize();
    const Vec2 point = touch->getLocation();
    return getNodeToWorldTransform().apply(Rect(0, 0, size.width, size.height)).containsPoint(point) &&
           isWorldPointInsideClipping(point);
}

void EditBox::touchesBegan(const std::vector<Touch*>& touches, Event* event) {
    // One press is followed at a time; other touches are ignored until it ends or is cancelled.
    if (pressed_) return;
    const bool takesTouches = enabled_ && isVisibleInTree();
    for (Touch* touch : touches) {
        if (takesTouches && hits(touch)) {
            pressed_ = touch;
            pressed_->retain();
            event->stopPropagation();  // what lies under the box does not get it too
            return;
        }
    }
    // A touch elsewhere ends the editing, as a tap beside an input does.
    if (focused_ == this) closeKeyboard();
}

void EditBox::touchesEnded(const std::vector<Touch*>& touches, Event* event) {
    // Lifts of other touches leave the press as it is.
    if (!pressed_ || std::find(touches.begin(), touches.end(), pressed_) == touches.end()) return;
    // Takes a reference before pressed_ gives up its own, because hits still reads the touch
    // below.
    RefPtr<Touch> touch(pressed_);
    pressed_->release();
    pressed_ = nullptr;
    event->stopPropagation();
    // Tested again, since the box may have been disabled, hidden or moved between press and lift.
    // pressed_ is already null here, so hooks and delegate find no press in progress.
    if (enabled_ && isVisibleInTree() && hits(touch)) openKeyboard();
}

}  // namespace eng
