// The card pictures: 52 faces, five backs, the empty pile spots and the pair highlight.
#include <string>

#include "ArtSet.h"
#include "CardFace.h"
#include "Draw.h"
#include "Icons.h"

namespace artgen {
namespace {

void emptySpot(cairo_t* cr) {
    cairo_new_path(cr);
    roundedRect(cr, 1.5, 1.5, CARD_W - 3, CARD_H - 3, 5.5);
    setColour(cr, rgb(0x000000, 0.16));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0xFFFFFF, 0.5));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_new_path(cr);
    roundedRect(cr, 4.5, 4.5, CARD_W - 9, CARD_H - 9, 3.5);
    setColour(cr, rgb(0xFFFFFF, 0.14));
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
}

}  // namespace

void addCardArt(ArtSet& set) {
    for (int s = 1; s <= 4; ++s)
        for (int r = 2; r <= 14; ++r)
            set.picture(GFX, "c" + std::to_string(s) + std::to_string(r) + ".png", CARD_W, CARD_H,
                        [s, r](Canvas& c) { drawCardFace(c.cr(), static_cast<Suit>(s), r); });
    for (int design = 1; design <= 5; ++design)
        set.picture(GFX, "cardback" + std::to_string(design) + ".png", CARD_W, CARD_H,
                    [design](Canvas& c) { drawCardBack(c.cr(), design); });

    set.picture(GFX, "cardplace.png", CARD_W, CARD_H, [](Canvas& c) { emptySpot(c.cr()); });
    // The empty stock: tapping it turns the waste over, so it shows the turn-over arrow.
    set.picture(GFX, "nocard1.png", CARD_W, CARD_H, [](Canvas& c) {
        emptySpot(c.cr());
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        circle(cr, CARD_W / 2, CARD_H / 2, 17);
        setColour(cr, rgb(0xFFFFFF, 0.12));
        cairo_fill(cr);
        drawIcon(cr, Icon::Refresh, CARD_W / 2, CARD_H / 2, 34, rgb(0xFFFFFF, 0.7));
    });
    // Laid over a card to mark a valid pair: a golden glow that leaves the card readable.
    set.picture(GFX, "cardlayer.png", CARD_W, CARD_H, [](Canvas& c) {
        cairo_t* cr = c.cr();
        c.shadow([](cairo_t* p) { roundedRect(p, 2.5, 2.5, CARD_W - 5, CARD_H - 5, 5); }, 0, 0, 2.2,
                 rgb(0xFFD54A, 0.9));
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        cairo_new_path(cr);
        roundedRect(cr, 3.5, 3.5, CARD_W - 7, CARD_H - 7, 4.5);
        setColour(cr, rgb(0x000000, 0.75));
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_new_path(cr);
        roundedRect(cr, 1.6, 1.6, CARD_W - 3.2, CARD_H - 3.2, 5.3);
        setColour(cr, rgb(0xFFC400));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        cairo_new_path(cr);
        roundedRect(cr, 3.5, 3.5, CARD_W - 7, CARD_H - 7, 4.5);
        setColour(cr, rgb(0xFFE27A, 0.18));
        cairo_fill(cr);
    });
}

}  // namespace artgen
