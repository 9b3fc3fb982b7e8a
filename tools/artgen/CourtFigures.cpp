// The court figures: King with crown, beard and sword; Queen with tiara, long
// hair and a rose; Jack with a feathered cap and a halberd. Each half is drawn
// in a 32 x 41 point box whose lower edge is the middle of the card.
#include <utility>

#include "CardFace.h"
#include "Draw.h"

namespace artgen {
namespace {

constexpr Colour SKIN = rgb(0xF3D2B3);
constexpr Colour SKIN_EDGE = rgb(0xC99576);
constexpr Colour GOLD = rgb(0xD9A92E);
constexpr Colour GOLD_LIGHT = rgb(0xF6DA7A);
constexpr Colour GOLD_DARK = rgb(0x94700F);
constexpr Colour INK = rgb(0x2A2320);
// Besides the King's collar this paints the medallion ground, the Queen's stomacher and pearls,
// and the Jack's ruff and suit symbol, so a change here reaches all three figures.
constexpr Colour ERMINE = rgb(0xFBFAF4);
constexpr Colour STEEL = rgb(0xC7CDD6);

struct Palette {
    // trim colours the jewel on the King's crown band, the Queen's pendant and the Jack's tunic
    // front; hair also fills the King's beard; robeDark ends the robe gradient and fills the
    // Jack's cap.
    Colour robe, robeDark, trim, hair;
};

// The robe carries the suit's colour, so red and black courts stay apart;
// trim and hair differ per suit so that no two courts look alike.
Palette paletteFor(Suit suit, int rank) {
    const bool red = isRed(suit);
    Palette p;
    p.robe = red ? rgb(0xC8102E) : rgb(0x232A45);
    p.robeDark = red ? rgb(0x8E0B20) : rgb(0x12172A);
    // The suit value less one indexes the three tables below, so suit must lie in 1 to 4; 0 or 5
    // would read outside them.
    const int s = static_cast<int>(suit) - 1;
    constexpr Colour TRIMS[4] = {rgb(0xB0263A), rgb(0x2F5DA8), rgb(0x2E8B57), rgb(0x6B3FA0)};
    constexpr Colour QUEEN_HAIR[4] = {rgb(0x2B1B12), rgb(0xD9A23E), rgb(0x9A3F1C), rgb(0x6A4326)};
    constexpr Colour JACK_HAIR[4] = {rgb(0x5A3A20), rgb(0x8A5A2B), rgb(0xC08A3E), rgb(0x3A2616)};
    p.trim = TRIMS[s];
    // Kings share one pale colour whatever the suit. Ranks other than 13 and 12 get the Jack's
    // hair, matching the default case in drawHalf.
    p.hair = rank == 13 ? rgb(0xECE6D8) : rank == 12 ? QUEEN_HAIR[s] : JACK_HAIR[s];
    return p;
}

// Paints the current path and leaves it empty, because cairo_stroke consumes it; the next shape
// can then start without cairo_new_path. Half the stroke's width lies outside the shape.
void fillStroke(cairo_t* cr, Colour fill, Colour edge, double width) {
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    setColour(cr, edge);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// y0 and y1 are heights in figure units that should enclose the shape, since the gradient is fixed
// to them and not to the path. The crown, for instance, spans 1.2 to 9.8 and is filled over 1 to
// 10.
void goldFill(cairo_t* cr, double y0, double y1) {
    linearSource(cr, 0, y0, 0, y1, {{0, GOLD_LIGHT}, {0.55, GOLD}, {1, GOLD_DARK}});
    cairo_fill_preserve(cr);
    setColour(cr, GOLD_DARK);
    cairo_set_line_width(cr, 0.3);
    cairo_stroke(cr);
}

void robe(cairo_t* cr, const Palette& p) {
    // The hem lies at 41.5, half a unit below the box, so the clip in drawCourt removes its
    // outline and no ink line runs along the seam.
    cairo_move_to(cr, 0.5, 41.5);
    cairo_curve_to(cr, 1.5, 31, 5, 26, 10, 24.3);
    cairo_line_to(cr, 22, 24.3);
    cairo_curve_to(cr, 27, 26, 30.5, 31, 31.5, 41.5);
    cairo_close_path(cr);
    linearSource(cr, 0, 24, 32, 41, {{0, p.robe}, {1, p.robeDark}});
    cairo_fill_preserve(cr);
    setColour(cr, INK);
    cairo_set_line_width(cr, 0.35);
    cairo_stroke(cr);
    // A fold line down each side.
    cairo_move_to(cr, 7, 41);
    cairo_curve_to(cr, 7.5, 35, 8.5, 30, 10.5, 26.5);
    cairo_move_to(cr, 25, 41);
    cairo_curve_to(cr, 24.5, 35, 23.5, 30, 21.5, 26.5);
    setColour(cr, withAlpha(GOLD_LIGHT, 0.7));
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
}

// The neck is painted first so that the face hides its upper end. It stops at faceY + 9.5, which
// for the King is 25, just past the robe's neckline at 24.3.
void neckAndFace(cairo_t* cr, double faceRx, double faceRy, double faceY) {
    cairo_rectangle(cr, 14, faceY + 3, 4, 6.5);
    setColour(cr, SKIN);
    cairo_fill(cr);
    // The ellipse is a unit circle under a scale. The path survives cairo_restore but the scale
    // does not, so the outline keeps an even width.
    cairo_save(cr);
    cairo_translate(cr, 16, faceY);
    cairo_scale(cr, faceRx, faceRy);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_restore(cr);
    fillStroke(cr, SKIN, SKIN_EDGE, 0.35);
}

void eyes(cairo_t* cr, double y) {
    setColour(cr, INK);
    for (double x : {14.1, 17.9}) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 0.7, 0.5);
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    // Nose.
    cairo_move_to(cr, 16.1, y + 0.6);
    cairo_line_to(cr, 15.5, y + 2.6);
    cairo_line_to(cr, 16.3, y + 2.8);
    setColour(cr, SKIN_EDGE);
    cairo_set_line_width(cr, 0.35);
    cairo_stroke(cr);
}

// A round gold medallion with the suit symbol, on the chest.
void emblem(cairo_t* cr, Suit suit, double cx, double cy, double r) {
    circle(cr, cx, cy, r);
    goldFill(cr, cy - r, cy + r);
    circle(cr, cx, cy, r * 0.78);
    setColour(cr, ERMINE);
    cairo_fill(cr);
    drawSuit(cr, suit, cx, cy, r * 1.15);
}

void king(cairo_t* cr, Suit suit, const Palette& p) {
    // Parts are painted back to front: the beard has to follow the face and collar it hangs over,
    // and the crown's band has to cover the top of the head.
    robe(cr, p);
    // Ermine collar.
    cairo_move_to(cr, 9, 24.3);
    cairo_line_to(cr, 16, 33.5);
    cairo_line_to(cr, 23, 24.3);
    cairo_close_path(cr);
    fillStroke(cr, ERMINE, rgb(0x9A9487), 0.3);
    setColour(cr, INK);
    // Naming std::pair on the first element fixes the type of the list, so the remaining points
    // can be bare braces.
    for (auto [x, y] : {std::pair{12.0, 26.0}, {16.0, 28.5}, {20.0, 26.0}, {14.0, 30.0}, {18.0, 30.0}}) {
        cairo_rectangle(cr, x - 0.4, y - 0.6, 0.8, 1.2);
        cairo_fill(cr);
    }
    emblem(cr, suit, 16, 37.3, 3.4);
    neckAndFace(cr, 5, 5.8, 15.5);
    // Full beard and moustache.
    cairo_move_to(cr, 10.8, 14.5);
    cairo_curve_to(cr, 10.5, 21, 13, 26, 16, 27);
    cairo_curve_to(cr, 19, 26, 21.5, 21, 21.2, 14.5);
    cairo_curve_to(cr, 20, 18.5, 18.5, 19.5, 16, 19.5);
    cairo_curve_to(cr, 13.5, 19.5, 12, 18.5, 10.8, 14.5);
    cairo_close_path(cr);
    fillStroke(cr, p.hair, rgb(0xA49C8B), 0.3);
    cairo_move_to(cr, 13, 19.2);
    cairo_curve_to(cr, 14.5, 18, 15.5, 18.2, 16, 18.8);
    cairo_curve_to(cr, 16.5, 18.2, 17.5, 18, 19, 19.2);
    setColour(cr, rgb(0xA49C8B));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    eyes(cr, 14.6);
    // Brows.
    cairo_move_to(cr, 13, 13.2);
    cairo_line_to(cr, 15, 12.9);
    cairo_move_to(cr, 17, 12.9);
    cairo_line_to(cr, 19, 13.2);
    setColour(cr, rgb(0x8C8475));
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    // Crown.
    cairo_move_to(cr, 10, 9.8);
    // The middle tip is at 1.2 and its jewel has a radius of 0.95, so it reaches 0.25, just inside
    // the box; a taller crown would be clipped.
    cairo_line_to(cr, 9.2, 2.4);
    cairo_line_to(cr, 12.8, 6);
    cairo_line_to(cr, 16, 1.2);
    cairo_line_to(cr, 19.2, 6);
    cairo_line_to(cr, 22.8, 2.4);
    cairo_line_to(cr, 22, 9.8);
    cairo_close_path(cr);
    goldFill(cr, 1, 10);
    cairo_rectangle(cr, 9.6, 8.2, 12.8, 2.6);
    goldFill(cr, 8, 11);
    for (auto [x, y] : {std::pair{9.2, 2.4}, {16.0, 1.2}, {22.8, 2.4}}) {
        circle(cr, x, y, 0.95);
        setColour(cr, rgb(0xD62839));
        cairo_fill(cr);
    }
    circle(cr, 16, 9.5, 1.05);
    setColour(cr, p.trim);
    cairo_fill(cr);
    // Sword held upright at his side.
    cairo_rectangle(cr, 26.3, 2.5, 1.3, 24);
    linearSource(cr, 26.3, 0, 27.6, 0, {{0, rgb(0xF4F6F8)}, {1, STEEL}});
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x6A717C));
    cairo_set_line_width(cr, 0.25);
    cairo_stroke(cr);
    cairo_move_to(cr, 26.3, 2.5);
    cairo_line_to(cr, 26.95, 0.6);
    cairo_line_to(cr, 27.6, 2.5);
    cairo_close_path(cr);
    setColour(cr, STEEL);
    cairo_fill(cr);
    // Guard, grip and hand are centred on x = 26.95, the middle of the blade. The hand comes last
    // so that it closes over the grip.
    cairo_rectangle(cr, 23.8, 26.2, 6.3, 1.4);
    goldFill(cr, 26, 28);
    cairo_rectangle(cr, 26.4, 27.6, 1.1, 4.2);
    setColour(cr, rgb(0x5A3A1E));
    cairo_fill(cr);
    circle(cr, 26.95, 29.6, 1.9);
    fillStroke(cr, SKIN, SKIN_EDGE, 0.3);
}

void queen(cairo_t* cr, Suit suit, const Palette& p) {
    // Long hair behind the head and shoulders.
    cairo_move_to(cr, 9.2, 29);
    // The hair goes on before the robe and face, which hide its lower locks and its middle.
    // Painted later, it would cover them.
    cairo_curve_to(cr, 8, 20, 8.5, 7.5, 16, 7);
    cairo_curve_to(cr, 23.5, 7.5, 24, 20, 22.8, 29);
    cairo_curve_to(cr, 21, 27.5, 20.5, 24, 20.8, 20);
    cairo_line_to(cr, 11.2, 20);
    cairo_curve_to(cr, 11.5, 24, 11, 27.5, 9.2, 29);
    cairo_close_path(cr);
    fillStroke(cr, p.hair, darker(p.hair, 0.35), 0.35);
    robe(cr, p);
    // Neckline and necklace.
    cairo_move_to(cr, 11.5, 24.3);
    // This patch has no outline, so the neck added later by neckAndFace merges with it. That neck
    // ends at 25.3, short of the necklace, which passes at about 26.3 there.
    cairo_curve_to(cr, 12.5, 28.5, 19.5, 28.5, 20.5, 24.3);
    cairo_close_path(cr);
    setColour(cr, SKIN);
    cairo_fill(cr);
    cairo_move_to(cr, 12.6, 24.8);
    cairo_curve_to(cr, 13.6, 27.4, 18.4, 27.4, 19.4, 24.8);
    setColour(cr, GOLD);
    cairo_set_line_width(cr, 0.55);
    cairo_stroke(cr);
    circle(cr, 16, 27.4, 0.9);
    setColour(cr, p.trim);
    cairo_fill(cr);
    // Bodice lacing and the suit on the stomacher.
    cairo_move_to(cr, 13.2, 30);
    cairo_line_to(cr, 16, 41.5);
    cairo_line_to(cr, 18.8, 30);
    cairo_close_path(cr);
    fillStroke(cr, ERMINE, GOLD_DARK, 0.3);
    drawSuit(cr, suit, 16, 33.2, 3.6);
    neckAndFace(cr, 4.6, 5.5, 15.8);
    // Fringe over the forehead.
    cairo_move_to(cr, 11.5, 14);
    cairo_curve_to(cr, 12, 10, 14, 9.6, 16, 10.6);
    cairo_curve_to(cr, 18, 9.6, 20, 10, 20.5, 14);
    cairo_curve_to(cr, 19, 12, 17.5, 11.8, 16, 12.4);
    cairo_curve_to(cr, 14.5, 11.8, 13, 12, 11.5, 14);
    cairo_close_path(cr);
    setColour(cr, p.hair);
    cairo_fill(cr);
    eyes(cr, 15.3);
    cairo_save(cr);
    cairo_translate(cr, 16, 19.2);
    cairo_scale(cr, 1.3, 0.55);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_restore(cr);
    setColour(cr, rgb(0xC42A3A));
    cairo_fill(cr);
    // Tiara with pearls.
    cairo_move_to(cr, 11.2, 9.6);
    cairo_line_to(cr, 12, 6.4);
    cairo_line_to(cr, 13.8, 8);
    cairo_line_to(cr, 16, 4.2);
    cairo_line_to(cr, 18.2, 8);
    cairo_line_to(cr, 20, 6.4);
    cairo_line_to(cr, 20.8, 9.6);
    cairo_curve_to(cr, 18, 8.8, 14, 8.8, 11.2, 9.6);
    cairo_close_path(cr);
    goldFill(cr, 4, 10);
    for (auto [x, y] : {std::pair{12.0, 6.4}, {16.0, 4.2}, {20.0, 6.4}}) {
        circle(cr, x, y, 0.7);
        fillStroke(cr, ERMINE, rgb(0xA9A39A), 0.2);
    }
    // A rose held up at her shoulder.
    cairo_move_to(cr, 6.6, 38);
    cairo_curve_to(cr, 7, 34, 7.5, 30, 8.6, 26.5);
    setColour(cr, rgb(0x2F7D3A));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    cairo_move_to(cr, 7.4, 31);
    cairo_curve_to(cr, 5.2, 30.6, 4.6, 29.2, 4.8, 28.4);
    cairo_curve_to(cr, 6.2, 28.6, 7.2, 29.6, 7.4, 31);
    setColour(cr, rgb(0x3E9A4A));
    cairo_fill(cr);
    circle(cr, 8.8, 25.6, 2.5);
    fillStroke(cr, rgb(0xD9304A), rgb(0x8C1526), 0.3);
    // An open arc of 4.9 radians, about 281 degrees, marks a curled petal. No line joins it to the
    // bloom because fillStroke has emptied the path.
    cairo_arc(cr, 8.8, 25.6, 1.3, 0.3, 5.2);
    setColour(cr, rgb(0x8C1526));
    cairo_set_line_width(cr, 0.35);
    cairo_stroke(cr);
    circle(cr, 7.4, 34.2, 1.8);
    fillStroke(cr, SKIN, SKIN_EDGE, 0.3);
}

void jack(cairo_t* cr, Suit suit, const Palette& p) {
    // Halberd behind him.
    cairo_rectangle(cr, 4.6, 3, 1.1, 39);
    setColour(cr, rgb(0x6B4A2B));
    cairo_fill(cr);
    cairo_move_to(cr, 5.7, 4.2);
    cairo_curve_to(cr, 8, 4.2, 10, 5, 10.6, 5.8);
    cairo_curve_to(cr, 10, 7.5, 10, 9, 10.6, 10.6);
    cairo_curve_to(cr, 9, 10, 7.5, 9.6, 5.7, 9.6);
    cairo_close_path(cr);
    linearSource(cr, 5.7, 0, 10.6, 0, {{0, STEEL}, {1, rgb(0xF4F6F8)}});
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x6A717C));
    cairo_set_line_width(cr, 0.3);
    cairo_stroke(cr);
    cairo_move_to(cr, 4.4, 3.2);
    cairo_line_to(cr, 5.15, 0.2);
    cairo_line_to(cr, 5.9, 3.2);
    cairo_close_path(cr);
    setColour(cr, STEEL);
    cairo_fill(cr);
    // Painting the robe now hides the lower shaft, which runs on to 42, and so puts the halberd
    // behind the figure. The hand that holds it is drawn at the very end, on top of both.
    robe(cr, p);
    // Tunic front with gold buttons and the suit.
    cairo_rectangle(cr, 14.6, 27, 2.8, 14.5);
    setColour(cr, p.trim);
    cairo_fill(cr);
    for (double y : {29.0, 32.5, 36.0, 39.5}) {
        circle(cr, 16, y, 0.75);
        setColour(cr, GOLD);
        cairo_fill(cr);
    }
    drawSuit(cr, suit, 24, 33.5, 4.4, ERMINE);
    neckAndFace(cr, 4.8, 5.6, 16);
    // Ruff collar.
    for (int i = 0; i < 7; ++i) {
        // Centres run from 10.6 to 21.4, evenly about x = 16. The step of 1.8 is less than the
        // diameter of 2.4, so neighbouring pleats overlap.
        circle(cr, 10.6 + i * 1.8, 24.2, 1.2);
        fillStroke(cr, ERMINE, rgb(0xA9A39A), 0.25);
    }
    // Short hair curling under the cap.
    cairo_move_to(cr, 10.8, 17.5);
    cairo_curve_to(cr, 10, 13, 11, 9.5, 16, 9.3);
    cairo_curve_to(cr, 21, 9.5, 22, 13, 21.2, 17.5);
    cairo_curve_to(cr, 20.3, 15.5, 20.2, 13.5, 19.5, 12.6);
    cairo_curve_to(cr, 17, 13.4, 15, 13.4, 12.5, 12.6);
    cairo_curve_to(cr, 11.8, 13.5, 11.7, 15.5, 10.8, 17.5);
    cairo_close_path(cr);
    fillStroke(cr, p.hair, darker(p.hair, 0.4), 0.3);
    eyes(cr, 15.6);
    cairo_move_to(cr, 14.8, 19.6);
    cairo_curve_to(cr, 15.5, 20.2, 16.5, 20.2, 17.2, 19.6);
    setColour(cr, rgb(0xA8584A));
    cairo_set_line_width(cr, 0.45);
    cairo_stroke(cr);
    // Cap with a gold band and a feather.
    cairo_move_to(cr, 19.5, 7.5);
    cairo_curve_to(cr, 23, 2, 27, 0.5, 30.5, 1);
    cairo_curve_to(cr, 28, 3, 25, 6.5, 20.5, 9);
    cairo_close_path(cr);
    fillStroke(cr, rgb(0xF7EED2), GOLD_DARK, 0.3);
    cairo_save(cr);
    cairo_translate(cr, 16, 8);
    cairo_scale(cr, 7.4, 3.3);
    // With y pointing down, PI to 2 * PI is the upper half of the ellipse. Closing the path then
    // gives the flat lower edge at y = 8, where the band starts.
    cairo_arc(cr, 0, 0, 1, PI, 2 * PI);
    cairo_restore(cr);
    cairo_close_path(cr);
    fillStroke(cr, p.robeDark, INK, 0.3);
    cairo_rectangle(cr, 9.2, 8, 13.6, 2);
    goldFill(cr, 8, 10);
    circle(cr, 16, 9, 0.8);
    setColour(cr, rgb(0xD62839));
    cairo_fill(cr);
    circle(cr, 5.15, 30, 1.8);
    fillStroke(cr, SKIN, SKIN_EDGE, 0.3);
}

void drawHalf(cairo_t* cr, Suit suit, int rank) {
    const Palette p = paletteFor(suit, rank);
    // These settings are made inside the cairo_save of drawCourt, so they do not leak to its
    // caller.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (rank) {
        case 13: king(cr, suit, p); break;
        case 12: queen(cr, suit, p); break;
        default: jack(cr, suit, p); break;
    }
}

}  // namespace

// Draws the same half figure twice, the second time turned by 180 degrees, so the card reads alike
// either way up. With w = 64 and h = 164 both scales are 2: the centre of the King's hand at
// 26.95, 29.6 lands at 53.9, 59.2 and again at 10.1, 104.8.
void drawCourt(cairo_t* cr, Suit suit, int rank, double w, double h) {
    for (int half = 0; half < 2; ++half) {
        cairo_save(cr);
        if (half == 1) {
            // Moving the origin to the far corner before turning maps x, y to w - x, h - y, so the
            // clip below, written for the upper half, falls on the lower one.
            cairo_translate(cr, w, h);
            cairo_rotate(cr, PI);
        }
        // Robe hem, tunic and halberd shaft run past the middle of the card; without the clip they
        // would spill into the other half.
        cairo_rectangle(cr, 0, 0, w, h / 2);
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_scale(cr, w / 32.0, (h / 2) / 41.0);
        drawHalf(cr, suit, rank);
        cairo_restore(cr);
    }
    // The line between the halves.
    cairo_new_path(cr);
    // Comes after both halves and outside their clips, so it covers the seam at full width. The
    // 0.5 is in the caller's units, not in figure units.
    cairo_move_to(cr, 0, h / 2);
    cairo_line_to(cr, w, h / 2);
    setColour(cr, GOLD_DARK);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
}

}  // namespace artgen
