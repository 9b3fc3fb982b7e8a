/*
 * Draws raised buttons onto a Canvas. drawTextButton and drawRoundButton each work out a box that
 * leaves room for the shadow, hand it to drawButtonBody, then place text or icon on the finished
 * face. Both compute the lip height again with the body's formula to find the middle of the face,
 * because the body does not return it, so a change to that formula has to be made in all three
 * functions.
 */
#include "Buttons.h"

#include <algorithm>

#include "Draw.h"
#include "Text.h"

namespace artgen {

ToneColours toneColours(Tone tone) {
    switch (tone) {
        case Tone::Green: return {rgb(0x5BD06F), rgb(0x24913A), rgb(0x16602A), rgb(0xFFFFFF)};
        case Tone::Red: return {rgb(0xF2665A), rgb(0xC0302A), rgb(0x7F1A16), rgb(0xFFFFFF)};
        case Tone::Blue: return {rgb(0x5AA8F0), rgb(0x2467C4), rgb(0x163F7E), rgb(0xFFFFFF)};
        case Tone::Gold: return {rgb(0xFFD866), rgb(0xE09A1C), rgb(0x9A5E0C), rgb(0x4A2C00)};
        case Tone::Grey: return {rgb(0xB9C0C8), rgb(0x7C8794), rgb(0x4D5560), rgb(0xFFFFFF)};
        case Tone::Light: return {rgb(0xFFFFFF), rgb(0xDCE3E8), rgb(0x9AA6B0), rgb(0x1E5E3C)};
        case Tone::Purple: return {rgb(0xA57BE8), rgb(0x6A3DBA), rgb(0x41247A), rgb(0xFFFFFF)};
        case Tone::Teal: return {rgb(0x4FD1C5), rgb(0x1C8C85), rgb(0x105955), rgb(0xFFFFFF)};
        case Tone::Dark: return {rgb(0x3B4654), rgb(0x1C232C), rgb(0x0C1015), rgb(0xFFFFFF)};
    }
    // Reached only by a value outside the enum; the result is four opaque blacks, since Colour
    // defaults to alpha 1.
    return {};
}

void drawButtonBody(Canvas& canvas, double x, double y, double w, double h, double radius, Tone tone, bool pressed) {
    cairo_t* cr = canvas.cr();
    const ToneColours c = toneColours(tone);
    const double lip = std::max(1.5, h * 0.07);
    const double r = radius > 0 ? radius : std::min(w, h) / 2;
    const double faceH = h - lip;
    // A pressed face sinks by 0.6 of the lip while the lip stays put, so 0.4 of it still shows.
    // With h = 100 the lip is 7, the face is 93 high and pressing moves it down by 4.2.
    const double faceY = pressed ? y + lip * 0.6 : y;
    auto shape = [&](double sy, double sh) {
        // The inner lambda copies its values, so the builder stays valid after shape has returned.
        // The radius is capped at half the height to keep a pill's ends round.
        return [=](cairo_t* p) { roundedRect(p, x, sy, w, sh, std::min(r, sh / 2)); };
    };
    canvas.shadow(shape(y + lip, faceH), 0, h * 0.03, std::max(1.0, h * 0.06), rgb(0x000000, 0.4));
    // Lip: the darker side of the button seen below its face.
    cairo_new_path(cr);
    shape(y + lip, faceH)(cr);
    setColour(cr, c.lip);
    cairo_fill(cr);
    // Face.
    cairo_new_path(cr);
    shape(faceY, faceH)(cr);
    const Colour top = pressed ? darker(c.top, 0.12) : c.top;
    const Colour bottom = pressed ? darker(c.bottom, 0.12) : c.bottom;
    fillVertical(cr, faceY, faceY + faceH, {{0, top}, {1, bottom}});
    // The stroke outlines the face path once more, so fillVertical has to leave that path in
    // place.
    setColour(cr, withAlpha(c.lip, 0.8));
    cairo_set_line_width(cr, std::max(0.6, h * 0.018));
    cairo_stroke(cr);
    // Gloss over the upper half.
    cairo_save(cr);
    cairo_new_path(cr);
    shape(faceY, faceH)(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    const double inset = std::max(1.0, h * 0.05);
    roundedRect(cr, x + inset, faceY + inset * 0.6, w - 2 * inset, faceH * 0.48, std::min(r, faceH / 2) - inset);
    linearSource(cr, 0, faceY, 0, faceY + faceH * 0.5, {{0, rgb(0xFFFFFF, 0.45)}, {1, rgb(0xFFFFFF, 0.05)}});
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawTextButton(Canvas& canvas, const std::string& text, Tone tone, std::optional<Icon> icon, bool pressed) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const double margin = std::max(1.5, h * 0.06);
    const double bx = margin, by = margin * 0.5, bw = w - 2 * margin, bh = h - 2 * margin;
    drawButtonBody(canvas, bx, by, bw, bh, bh * 0.32, tone, pressed);
    const ToneColours c = toneColours(tone);
    const double lip = std::max(1.5, bh * 0.07);
    const double faceCy = by + (bh - lip) / 2 + (pressed ? lip * 0.6 : 0);
    const double iconSize = bh * 0.5;
    // Gold and Light have dark text, with channel sums near 0.46 and 0.72 against 3 for white.
    // Dark text gets no shadow.
    const bool darkText = c.text.r + c.text.g + c.text.b < 1.5;
    TextStyle style;
    style.size = bh * 0.4;
    style.fill = c.text;
    style.shadowOffset = darkText ? 0 : bh * 0.025;
    style.shadowColour = withAlpha(c.lip, 0.9);
    double textCx = bx + bw / 2;
    double room = bw * 0.82;
    if (icon) {
        setFont(cr, style.font, style.size);
        const double textW = std::min(room - iconSize * 1.2, inkExtents(cr, text).width);
        // Icon, gap and text are centred as one group. For bw = 300 and bh = 100 the icon is 50,
        // and a text 100 wide gives a total of 157.5, so the group starts 71.25 in from bx.
        const double total = iconSize * 1.15 + textW;
        const double left = bx + (bw - total) / 2;
        if (!darkText) drawIcon(cr, *icon, left + iconSize / 2, faceCy + bh * 0.025, iconSize, withAlpha(c.lip, 0.9));
        drawIcon(cr, *icon, left + iconSize / 2, faceCy, iconSize, c.text);
        textCx = left + iconSize * 1.15 + textW / 2;
        room = textW;
    }
    drawTextCentred(cr, text, textCx, faceCy, style, room);
}

void drawRoundButton(Canvas& canvas, std::optional<Icon> icon, Tone tone, bool disabled, double iconScale) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const double d = std::min(w, h) * 0.9;
    // Centred, then raised by 2% of d, which leaves more room below for the shadow: a 100 x 100
    // canvas gives d = 90, x = 5 and y = 3.2.
    const double x = (w - d) / 2, y = (h - d) / 2 - d * 0.02;
    const Tone face = disabled ? Tone::Grey : tone;
    drawButtonBody(canvas, x, y, d, d, d / 2, face);
    const ToneColours c = toneColours(face);
    const double lip = std::max(1.5, d * 0.07);
    const double cy = y + (d - lip) / 2;
    // A ring inside the rim, as on a coin.
    cairo_new_path(cr);
    circle(cr, w / 2, cy, (d - lip) / 2 - d * 0.06);
    setColour(cr, withAlpha(c.lip, 0.35));
    cairo_set_line_width(cr, d * 0.02);
    cairo_stroke(cr);
    if (icon) drawIcon(cr, *icon, w / 2, cy, d * iconScale, disabled ? rgb(0xEEF1F4) : c.text);
}

}  // namespace artgen
