#pragma once
// A one-line text input on a stretched background picture.
//
// A tap on the box gives it the keyboard focus (one box at a time); the
// platform then sends it the typed text, Backspace and the return key, and is
// told through the keyboard hooks when to start and stop text input. While a
// box has the focus, the keys it takes never reach the scene (Backspace is not
// the back key then). setText sets the text from code, on every backend, and
// tells no delegate; typing tells the delegate of each change.
//
// The text is kept whole; what is drawn is the text (or '*' per character for a
// password box), or the placeholder while the text is empty, cut to the box.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace eng {

class EditBox;
class Event;
class EventListenerTouchAllAtOnce;
class Label;
class Sprite;
class Touch;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) { (void)box; }
    virtual void editBoxEditingDidEnd(EditBox* box) { (void)box; }
    // The player changed the text (typing, deleting, pasting).
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) = 0;
    // The return key was pressed; editing has ended.
    virtual void editBoxReturn(EditBox* box) { (void)box; }
};

class EditBox : public Node {
public:
    // Kinds of text: hints for an on-screen keyboard.
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    // PASSWORD masks what is drawn. The capitalisation flags are hints for an
    // on-screen keyboard's shift state; a physical keyboard's shift key decides.
    enum class InputFlag { NONE, PASSWORD, SENSITIVE, INITIAL_CAPS_WORD, INITIAL_CAPS_SENTENCE, INITIAL_CAPS_ALL_CHARACTERS };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO };

    // What the platform needs to show and hide its text input.
    struct KeyboardHooks {
        std::function<void(EditBox* box)> show;  // a box took the focus
        std::function<void()> hide;              // no box has the focus any more
    };
    static void setKeyboardHooks(KeyboardHooks hooks);

    // Points kept free between the box's left and right edges and its text, by default.
    static constexpr float TEXT_PADDING = 12;
    static constexpr char MASK_CHARACTER = '*';

    // `backgroundImage` is stretched to `size`; an empty name draws no background.
    static EditBox* create(const Size& size, const std::string& backgroundImage);
    using Node::init;
    bool init(const Size& size, const std::string& backgroundImage);
    ~EditBox() override;
    void onExit() override;

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setFont(const std::string& fontName, float fontSize);
    void setFontColor(const Color4B& color);
    void setPlaceholderFont(const std::string& fontName, float fontSize);
    void setPlaceholderFontColor(const Color4B& color);
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }
    const Color4B& getFontColor() const { return fontColor_; }
    const Color4B& getPlaceholderFontColor() const { return placeholderColor_; }
    // The most characters (code points) the player can type; 0 or less: no limit.
    void setMaxLength(int maxLength);
    int getMaxLength() const { return maxLength_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return inputFlag_; }
    // Not retained: usually the layer that holds the box.
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // For a background picture whose field lies inside a margin of its own.
    void setTextPadding(float padding);
    float getTextPadding() const { return padding_; }

    // --- editing, as a player does it ---
    // Takes the keyboard focus from any other box.
    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return focused_ == this; }
    // Inserts typed or pasted text at the end; line breaks and other control
    // characters are dropped, and what passes the maximum length is cut off.
    void insertText(const std::string& utf8);
    // Removes the last character.
    void deleteBackward();
    // The return key: editing ends, then the delegate hears of it.
    void pressReturn();

    // The box that has the keyboard focus, or null.
    static EditBox* focused() { return focused_; }
    // The focused box when it can be typed into (on the screen, visible and
    // enabled); otherwise its focus ends and the result is null.
    static EditBox* typingTarget();
    void setVisible(bool visible) override;

    // What is drawn for the text: the text itself, or its mask.
    std::string displayedText() const;
    Label* getTextLabel() const { return textLabel_; }
    Label* getPlaceholderLabel() const { return placeholderLabel_; }

private:
    void touchesBegan(const std::vector<Touch*>& touches, Event* event);
    void touchesEnded(const std::vector<Touch*>& touches, Event* event);
    bool hits(const Touch* touch) const;
    void changeTextByPlayer(const std::string& text);
    void refresh();
    static void loseFocus();

    static inline EditBox* focused_ = nullptr;

    std::string text_, placeholder_;
    std::string fontName_ = "Arial", placeholderFontName_ = "Arial";
    float fontSize_ = 20, placeholderFontSize_ = 20;
    Color4B fontColor_{255, 255, 255, 255}, placeholderColor_{170, 170, 170, 255};
    int maxLength_ = 0;
    KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
    InputMode inputMode_ = InputMode::SINGLE_LINE;
    InputFlag inputFlag_ = InputFlag::NONE;
    EditBoxDelegate* delegate_ = nullptr;
    bool enabled_ = true;
    float padding_ = TEXT_PADDING;
    Sprite* background_ = nullptr;
    Node* textArea_ = nullptr;
    Label* textLabel_ = nullptr;
    Label* placeholderLabel_ = nullptr;
    Label* caret_ = nullptr;
    EventListenerTouchAllAtOnce* touchListener_ = nullptr;
    Touch* pressed_ = nullptr;  // retained while a touch that began on the box is down
};

}  // namespace eng
