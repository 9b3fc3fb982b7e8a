/*
 * Builds the suit symbols from curves in a unit box and places them on a card by moving, turning
 * and scaling the context. suitPath only adds an outline to the current path, so callers may fill
 * or stroke it themselves. drawSuit starts a fresh path, calls suitPath and fills the result,
 * taking the suit's card colour when none is given.
 */
#include "Suits.h"

#include "Draw.h"

namespace artgen {
namespace {

// Each shape is drawn in a unit box (-0.5..0.5, y down), clockwise so that
// overlapping parts join under the nonzero fill rule.
void heart(cairo_t* cr) {
    cairo_move_to(cr, 0, -0.25);
    cairo_curve_to(cr, 0.07, -0.45, 0.2, -0.5, 0.29, -0.5);
    cairo_curve_to(cr, 0.42, -0.5, 0.52, -0.39, 0.52, -0.22);
    cairo_curve_to(cr, 0.52, 0.03, 0.22, 0.23, 0, 0.5);
    cairo_curve_to(cr, -0.22, 0.23, -0.52, 0.03, -0.52, -0.22);
    cairo_curve_to(cr, -0.52, -0.39, -0.42, -0.5, -0.29, -0.5);
    cairo_curve_to(cr, -0.2, -0.5, -0.07, -0.45, 0, -0.25);
    cairo_close_path(cr);
}

void diamond(cairo_t* cr) {
    cairo_move_to(cr, 0, -0.5);
    cairo_curve_to(cr, 0.11, -0.32, 0.24, -0.16, 0.4, 0);
    cairo_curve_to(cr, 0.24, 0.16, 0.11, 0.32, 0, 0.5);
    cairo_curve_to(cr, -0.11, 0.32, -0.24, 0.16, -0.4, 0);
    cairo_curve_to(cr, -0.24, -0.16, -0.11, -0.32, 0, -0.5);
    cairo_close_path(cr);
}

// The flared foot shared by spades and clubs.
void stem(cairo_t* cr, double top) {
    // `top` must lie inside the body above it, or a gap shows. The spade passes 0.15, above its
    // notch at 0.24.
    cairo_move_to(cr, 0.035, top);
    cairo_curve_to(cr, 0.05, 0.3, 0.1, 0.44, 0.22, 0.5);
    cairo_line_to(cr, -0.22, 0.5);
    cairo_curve_to(cr, -0.1, 0.44, -0.05, 0.3, -0.035, top);
    cairo_close_path(cr);
}

void spade(cairo_t* cr) {
    cairo_move_to(cr, 0, -0.5);
    cairo_curve_to(cr, 0.16, -0.3, 0.5, -0.12, 0.5, 0.1);
    cairo_curve_to(cr, 0.5, 0.27, 0.38, 0.37, 0.25, 0.37);
    cairo_curve_to(cr, 0.14, 0.37, 0.06, 0.31, 0.02, 0.24);
    cairo_line_to(cr, -0.02, 0.24);
    cairo_curve_to(cr, -0.06, 0.31, -0.14, 0.37, -0.25, 0.37);
    cairo_curve_to(cr, -0.38, 0.37, -0.5, 0.27, -0.5, 0.1);
    cairo_curve_to(cr, -0.5, -0.12, -0.16, -0.3, 0, -0.5);
    cairo_close_path(cr);
    stem(cr, 0.15);
}

void club(cairo_t* cr) {
    circle(cr, 0, -0.265, 0.235);
    circle(cr, -0.255, 0.1, 0.235);
    circle(cr, 0.255, 0.1, 0.235);
    // Fills the gap that the three leaves leave around the middle, and gives the stem something to
    // join.
    circle(cr, 0, 0.02, 0.13);
    stem(cr, 0.05);
}

}  // namespace

void suitPath(cairo_t* cr, Suit suit, double cx, double cy, double height, bool upsideDown) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Turning after the move keeps (cx, cy) as the centre of rotation.
    if (upsideDown) cairo_rotate(cr, PI);
    // Diamonds are narrower, so they are drawn a little taller to weigh the same.
    const double scale = suit == Suit::Diamonds ? height * 1.06 : height;
    // A diamond asked for at height 20 is drawn 21.2 tall and about 17 wide.
    cairo_scale(cr, scale, scale);
    switch (suit) {
        case Suit::Spades: spade(cr); break;
        case Suit::Hearts: heart(cr); break;
        case Suit::Clubs: club(cr); break;
        case Suit::Diamonds: diamond(cr); break;
    }
    // Restoring resets the transform but keeps the path, whose points were already converted when
    // added. A later stroke therefore has an unscaled pen.
    cairo_restore(cr);
}

void drawSuit(cairo_t* cr, Suit suit, double cx, double cy, double height, bool upsideDown) {
    drawSuit(cr, suit, cx, cy, height, suitColour(suit), upsideDown);
}

void drawSuit(cairo_t* cr, Suit suit, double cx, double cy, double height, Colour colour, bool upsideDown) {
    cairo_new_path(cr);
    suitPath(cr, suit, cx, cy, height, upsideDown);
    setColour(cr, colour);
    // The winding rule keeps overlapping parts solid; even-odd would punch holes in the club. The
    // rule and the colour stay set on `cr` afterwards.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

}  // namespace artgen
