#pragma once
// What the leaderboard and the account panels build their screens from: the
// message colours, boxed labels, edit boxes and observing the service replies.
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Label.h"

namespace eng {
class EditBox;
class EditBoxDelegate;
class Node;
class Object;
}  // namespace eng
class GraphicsBase;

namespace online {

inline constexpr eng::Color4B kRed{220, 20, 20, 255};
inline constexpr eng::Color4B kGreen{0, 140, 40, 255};
inline constexpr eng::Color4B kBlack{0, 0, 0, 255};
inline constexpr eng::Color4B kWhite{255, 255, 255, 255};

// trunc(units x U): the integer size the base layer's labels take.
int textSize(float units);

// A label of `layer` centred at (x, y) (top-left coordinates), its text laid
// out in a box of `box` with the given alignment; added by the base layer's rule.
eng::Label* addBoxLabel(GraphicsBase& layer, float x, float y, const std::string& text, float units,
                        const eng::Size& box, eng::TextHAlignment hAlign, eng::TextVAlignment vAlign,
                        const eng::Color4B& colour, eng::Node* parent = nullptr);

// A message shown in a colour; a null label is skipped.
void showMessage(eng::Label* label, const std::string& text, const eng::Color4B& colour);

struct EditBoxStyle {
    eng::Size size;
    std::string background;
    std::string font;
    float fontSize = 20;
    eng::Color4B textColour = kBlack;
    eng::Color4B placeholderColour = kBlack;
};

// An edit box of the style with the done return key and sentence
// capitalisation, centred at `centre` (engine coordinates).
eng::EditBox* makeEditBox(const EditBoxStyle& style, const eng::Vec2& centre, const std::string& placeholder,
                          int maxLength, eng::EditBoxDelegate* delegate);

// A text of at most `maxLength` characters (code points): outside input cut to
// what the box for it takes.
std::string clipToLength(const std::string& text, int maxLength);

// Observes `name` for `layer` and lists it for the base layer's clean-up.
void observe(GraphicsBase& layer, const char* name, std::function<void(eng::Object*)> handler);
void stopObserving(GraphicsBase& layer, const char* name);

// The text of a notification's string object, else empty.
std::string notificationText(const eng::Object* object);

// Posts `name` with a string object.
void postText(const char* name, const std::string& text);

}  // namespace online
