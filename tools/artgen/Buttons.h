#pragma once
// The button look shared by every screen: raised, rounded, with a gradient
// face, a darker lip below, a soft shadow and a gloss on the upper half.
#include <optional>
#include <string>

#include "Canvas.h"
#include "Icons.h"

namespace artgen {

enum class Tone { Green, Red, Blue, Gold, Grey, Light, Purple, Teal, Dark };

struct ToneColours {
    Colour top, bottom, lip, text;
};
ToneColours toneColours(Tone tone);

// The raised body in the box (x, y, w, h); `radius` 0 makes a pill.
void drawButtonBody(Canvas& canvas, double x, double y, double w, double h, double radius, Tone tone,
                    bool pressed = false);
// A body filling the canvas (less room for the shadow) with an optional icon
// left of a centred label.
void drawTextButton(Canvas& canvas, const std::string& text, Tone tone, std::optional<Icon> icon = std::nullopt,
                    bool pressed = false);
// A round button filling the canvas, with an icon unless none is given;
// `disabled` greys it out.
void drawRoundButton(Canvas& canvas, std::optional<Icon> icon, Tone tone, bool disabled = false,
                     double iconScale = 0.5);

}  // namespace artgen
