// The settings dialog: its board, close button, check box, volume slider,
// card-back frames and the privacy-options button.
#include "ArtSet.h"
#include "Buttons.h"
#include "Draw.h"
#include "Panels.h"
#include "Text.h"

namespace artgen {
namespace {

// The dialog is a 723 x 553 panel; this board's top-left sits at (74.5, -10.5)
// in it and reaches past the right-hand slider and the privacy button.
void drawSettingsBoard(Canvas& c) {
    PanelStyle style;
    style.inset = 14;
    style.bandHeight = 0;
    drawPanel(c, style);
    cairo_t* cr = c.cr();
    TextStyle title;
    title.font = Font::SerifBold;
    title.size = 40;
    title.fill = rgb(0xFFE08A);
    title.outline = 1.4;
    title.outlineColour = rgb(0x3A2600);
    title.shadowOffset = 2.5;
    drawTextCentred(cr, "Settings", c.width() / 2, 52, title);
    // Rules between the sound settings and the card backs.
    for (double y : {78.0, 284.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 60, y);
        cairo_line_to(cr, c.width() - 60, y);
        setColour(cr, rgb(0xFFE7A0, 0.35));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    TextStyle caption;
    caption.size = 22;
    caption.fill = rgb(0xFFF3C4);
    caption.shadowOffset = 1.2;
    drawTextCentred(cr, "Card Back", c.width() / 2, 306, caption);
}

void drawCheckBox(Canvas& c, bool ticked) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    drawButtonBody(c, 6, 6, w - 12, w - 12, 14, ticked ? Tone::Green : Tone::Light);
    if (ticked) {
        drawIcon(cr, Icon::Check, w / 2, w / 2 - 2, w * 0.62, rgb(0xFFFFFF));
    } else {
        cairo_new_path(cr);
        roundedRect(cr, 16, 15, w - 32, w - 36, 8);
        setColour(cr, rgb(0x000000, 0.08));
        cairo_fill_preserve(cr);
        strokeWith(cr, rgb(0x9AA6B0), 1.5);
    }
}

void drawSliderBar(Canvas& c, bool filled) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), barH = 12, y = (h - barH) / 2;
    cairo_new_path(cr);
    pill(cr, 2, y, w - 4, barH);
    if (filled) {
        fillVertical(cr, y, y + barH, {{0, rgb(0xFFE58A)}, {1, rgb(0xE09A1C)}});
        strokeWith(cr, rgb(0x9A5E0C), 1);
    } else {
        fillVertical(cr, y, y + barH, {{0, rgb(0x0A2A1B, 0.9)}, {1, rgb(0x1C4E36, 0.9)}});
        strokeWith(cr, rgb(0x000000, 0.5), 1);
    }
}

void drawSliderThumb(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    drawButtonBody(c, 3, 3, w - 6, w - 6, 0, Tone::Light);
    cairo_new_path(cr);
    circle(cr, w / 2, w / 2 - 1.5, 5);
    setColour(cr, rgb(0xE09A1C));
    cairo_fill(cr);
}

// A frame round one card back; the chosen one is lit and ticked in its top.
void drawCardFrame(Canvas& c, bool chosen) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_new_path(cr);
    roundedRect(cr, 3, 3, w - 6, h - 6, 10);
    if (chosen) {
        c.shadow([&](cairo_t* p) { roundedRect(p, 3, 3, w - 6, h - 6, 10); }, 0, 0, 4, rgb(0xFFD54A, 0.9));
        // Keep the glow outside the frame only.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        cairo_new_path(cr);
        roundedRect(cr, 3, 3, w - 6, h - 6, 10);
        setColour(cr, rgb(0x000000));
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_new_path(cr);
        roundedRect(cr, 3, 3, w - 6, h - 6, 10);
        setColour(cr, rgb(0xFFE08A, 0.25));
        cairo_fill_preserve(cr);
        strokeWith(cr, rgb(0xFFC928), 3);
        cairo_new_path(cr);
        circle(cr, w / 2, 22, 13);
        setColour(cr, rgb(0x2EAA4A));
        cairo_fill_preserve(cr);
        strokeWith(cr, rgb(0xFFFFFF), 2);
        drawIcon(cr, Icon::Check, w / 2, 22.5, 20, rgb(0xFFFFFF));
    } else {
        setColour(cr, rgb(0x000000, 0.18));
        cairo_fill_preserve(cr);
        strokeWith(cr, rgb(0xFFFFFF, 0.45), 1.5);
    }
}

}  // namespace

void addSettingsArt(ArtSet& set) {
    set.picture(GFX, "popupbg.png", 700, 660, drawSettingsBoard);
    // The close button shows "closepressed.png" at rest and "close.png" while pressed.
    set.picture(GFX, "closepressed.png", 60, 60, [](Canvas& c) { drawRoundButton(c, Icon::Cross, Tone::Red); });
    set.picture(GFX, "close.png", 60, 60, [](Canvas& c) {
        drawRoundButton(c, Icon::Cross, Tone::Red);
        cairo_new_path(c.cr());
        circle(c.cr(), 30, 29, 26);
        setColour(c.cr(), rgb(0x000000, 0.25));
        cairo_fill(c.cr());
    });
    // Unticked at rest; the selected state (sound on) shows the tick.
    set.picture(GFX, "gui/chekbox.png", 72, 72, [](Canvas& c) { drawCheckBox(c, false); });
    set.picture(GFX, "gui/chekboxnonfocus.png", 72, 72, [](Canvas& c) { drawCheckBox(c, true); });
    set.picture(GFX, "gui/Trackslider.png", 170, 30, [](Canvas& c) { drawSliderBar(c, false); });
    set.picture(GFX, "gui/Progressslider.png", 170, 30, [](Canvas& c) { drawSliderBar(c, true); });
    set.picture(GFX, "gui/Thumbslider.png", 40, 40, drawSliderThumb);
    set.picture(GFX, "cardblockoff.png", 82, 150, [](Canvas& c) { drawCardFrame(c, false); });
    set.picture(GFX, "cardblockon.png", 82, 150, [](Canvas& c) { drawCardFrame(c, true); });
    set.picture(GFX, "gui/consent.png", 140, 44, [](Canvas& c) { drawTextButton(c, "Privacy", Tone::Blue, Icon::Shield); });
}

}  // namespace artgen
