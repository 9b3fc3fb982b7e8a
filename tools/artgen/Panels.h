#pragma once
// The dialog panel look: a gold-framed green board with a soft shadow,
// optionally with a title ribbon at the top.
#include <string>

#include "Canvas.h"

namespace artgen {

struct PanelStyle {
    double inset = 20;       // room left round the panel for its shadow
    double radius = 30;
    std::string title;       // drawn in the header band when not empty
    double titleSize = 44;
    double bandHeight = 78;  // 0: no header band
    bool light = false;      // a cream board (for black text) instead of green
};

void drawPanel(Canvas& canvas, const PanelStyle& style);
// Draws centred lines of white body text from `top`, `lineGap` apart.
void drawBodyLines(Canvas& canvas, const std::string& text, double top, double size, double lineGap);

}  // namespace artgen
