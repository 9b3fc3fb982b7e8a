/*
 * Creates boxed labels and edit boxes, cuts texts to length and carries texts through the
 * notification centre. postText wraps a text in a string object, and notificationText unwraps it
 * on the receiving side. observe and stopObserving use the layer itself as the observer, so a
 * layer and a name together identify what is removed.
 */
#include "online/OnlineControls.h"

#include "engine/base/String.h"
#include "engine/core/NotificationCenter.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/EditBox.h"
#include "ui/GraphicsBase.h"

namespace online {
namespace {

// The visible field of the edit box picture starts this far in from each side.
constexpr float kEditBoxMarginShare = 0.09f;

}  // namespace

// With a text unit of 1.5, a size of 15 gives 22.5 and so 22.
int textSize(float units) { return static_cast<int>(units * GraphicsBase::textUnit()); }

eng::Label* addBoxLabel(GraphicsBase& layer, float x, float y, const std::string& text, float units,
                        const eng::Size& box, eng::TextHAlignment hAlign, eng::TextVAlignment vAlign,
                        const eng::Color4B& colour, eng::Node* parent) {
    eng::Label* label = layer.addLabel(x, y, text.c_str(), GraphicsBase::fontName, textSize(units), parent);
    if (!label) return nullptr;
    label->setDimensions(box.width, box.height);
    label->setHorizontalAlignment(hAlign);
    label->setVerticalAlignment(vAlign);
    label->setTextColor(colour);
    return label;
}

void showMessage(eng::Label* label, const std::string& text, const eng::Color4B& colour) {
    if (!label) return;
    label->setString(text);
    label->setTextColor(colour);
}

eng::EditBox* makeEditBox(const EditBoxStyle& style, const eng::Vec2& centre, const std::string& placeholder,
                          int maxLength, eng::EditBoxDelegate* delegate) {
    eng::EditBox* box = eng::EditBox::create(style.size, style.background);
    if (!box) return nullptr;
    // A box 300 wide gets a padding of 27 + 10 = 37.
    box->setTextPadding(style.size.width * kEditBoxMarginShare + 10);
    box->setFont(style.font, style.fontSize);
    box->setPlaceholderFont(style.font, style.fontSize);
    box->setFontColor(style.textColour);
    box->setPlaceholderFontColor(style.placeholderColour);
    box->setPlaceHolder(placeholder);
    box->setMaxLength(maxLength);
    box->setReturnType(eng::EditBox::KeyboardReturnType::DONE);
    box->setInputFlag(eng::EditBox::InputFlag::INITIAL_CAPS_SENTENCE);
    box->setDelegate(delegate);
    box->setPosition(centre);
    return box;
}

std::string clipToLength(const std::string& text, int maxLength) {
    // A limit of zero or less means no limit.
    if (maxLength <= 0) return text;
    std::size_t at = 0;
    // Steps over whole code points while at counts bytes, so the cut never splits a character:
    // "éa" cut to one character keeps the two bytes of "é".
    for (int count = 0; at < text.size() && count < maxLength; ++count) eng::nextCodePoint(text, at);
    return text.substr(0, at);
}

void observe(GraphicsBase& layer, const char* name, std::function<void(eng::Object*)> handler) {
    layer.observer = &layer;
    eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();
    // Asked before addObserver, since afterwards the name would count as observed and never be
    // listed. Observing a name again while it is active adds no second entry.
    if (!centre->isObserving(&layer, name)) layer.observedNames->addObject(eng::String::create(name));
    centre->addObserver(&layer, std::move(handler), name);
}

void stopObserving(GraphicsBase& layer, const char* name) {
    eng::NotificationCenter::getInstance()->removeObserver(&layer, name);
}

std::string notificationText(const eng::Object* object) {
    // A null object fails the cast like one of another kind, so both read as empty.
    const auto* text = dynamic_cast<const eng::String*>(object);
    return text ? text->str() : std::string();
}

void postText(const char* name, const std::string& text) {
    eng::NotificationCenter::getInstance()->postNotification(name, eng::String::create(text));
}

}  // namespace online
