// Five card backs: each a white-edged card with a patterned panel and a
// centre medallion, in clearly different colours and patterns.
#include <cmath>

#include "CardFace.h"
#include "Draw.h"

namespace artgen {
namespace {

constexpr double INSET = 3.6;
constexpr double PX = INSET, PY = INSET, PW = CARD_W - 2 * INSET, PH = CARD_H - 2 * INSET;

// The panel gradient runs from light at the centre to dark at the rim. line draws the pattern and
// carries its own alpha; accent draws the frame, the suits and the medallion's edge.
struct BackStyle {
    Colour light, dark, line, accent;
};

void panelPath(cairo_t* cr) { roundedRect(cr, PX, PY, PW, PH, 3.4); }

void diagonalLattice(cairo_t* cr, Colour line, double step, double width) {
    cairo_new_path(cr);
    // The lines lean 45 degrees and move a full CARD_H sideways, so they have to start at -CARD_H
    // to fill the left side. The overrun is cut off by the caller's clip.
    for (double d = -CARD_H; d < CARD_W + CARD_H; d += step) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + CARD_H, CARD_H);
        cairo_move_to(cr, d, CARD_H);
        cairo_line_to(cr, d + CARD_H, 0);
    }
    setColour(cr, line);
    cairo_set_line_width(cr, width);
    // One stroke for the whole path keeps the crossings of the translucent lines from turning
    // denser than the lines themselves.
    cairo_stroke(cr);
}

void rosettes(cairo_t* cr, Colour line, double step) {
    cairo_new_path(cr);
    for (int row = 0; row * step < CARD_H + step; ++row)
        for (int col = 0; col * step < CARD_W + step; ++col) {
            // Odd rows shift by half a step and rows lie 0.866 of a step apart, which puts the
            // centres on a grid of equal triangles.
            const double x = col * step + (row % 2 ? step / 2 : 0), y = row * step * 0.866;
            for (int petal = 0; petal < 6; ++petal) {
                const double a = petal * PI / 3;
                // Distance and radius are equal, so the six circles all pass through the rosette's
                // centre. At step 9 both are 2.25 and the rosette reaches 4.5 sideways, where it
                // meets its neighbour.
                circle(cr, x + std::cos(a) * step * 0.25, y + std::sin(a) * step * 0.25, step * 0.25);
            }
        }
    setColour(cr, line);
    cairo_set_line_width(cr, 0.35);
    cairo_stroke(cr);
}

void chevrons(cairo_t* cr, Colour line, double step) {
    cairo_new_path(cr);
    // At step 8 the rows are 4 points apart and each V dips by 2.67, so neighbouring rows do not
    // touch at their tips.
    for (double y = -step; y < CARD_H + step; y += step / 2) {
        for (double x = 0; x < CARD_W + step; x += step) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + step / 2, y + step / 3);
            cairo_line_to(cr, x + step, y);
        }
    }
    setColour(cr, line);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
}

void starField(cairo_t* cr, Colour line, double step) {
    cairo_new_path(cr);
    for (int row = 0; row * step < CARD_H + step; ++row)
        for (int col = 0; col * step < CARD_W + step; ++col) {
            const double x = col * step + (row % 2 ? step / 2 : 0), y = row * step;
            star(cr, x, y, step * 0.28, step * 0.12, 5);
        }
    setColour(cr, line);
    cairo_fill(cr);
}

void sunburst(cairo_t* cr, Colour line) {
    cairo_new_path(cr);
    const double cx = CARD_W / 2, cy = CARD_H / 2;
    for (int i = 0; i < 48; ++i) {
        // Each ray fills a quarter of its 7.5 degree share, 1.875 degrees. The length of 90 passes
        // the card's corners, about 60 from the centre, and the clip trims it.
        const double a0 = i * 2 * PI / 48, a1 = a0 + PI / 96;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a0) * 90, cy + std::sin(a0) * 90);
        cairo_line_to(cr, cx + std::cos(a1) * 90, cy + std::sin(a1) * 90);
        cairo_close_path(cr);
    }
    setColour(cr, line);
    cairo_fill(cr);
    // Concentric art-deco steps.
    for (double r = 14; r < 60; r += 7) {
        cairo_new_path(cr);
        roundedRect(cr, cx - r * 0.72, cy - r, r * 1.44, r * 2, r * 0.3);
        // withAlpha does not clamp, so line.a * 1.4 has to stay within 1; the 0.22 of this design
        // gives 0.308.
        setColour(cr, withAlpha(line, line.a * 1.4));
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
    }
}

void medallion(cairo_t* cr, const BackStyle& s, int design) {
    const double cx = CARD_W / 2, cy = CARD_H / 2;
    cairo_new_path(cr);
    if (design == 3 || design == 5) {
        // A diamond-shaped cartouche.
        cairo_move_to(cr, cx, cy - 15);
        cairo_line_to(cr, cx + 11, cy);
        cairo_line_to(cr, cx, cy + 15);
        cairo_line_to(cr, cx - 11, cy);
        cairo_close_path(cr);
    } else {
        circle(cr, cx, cy, 11.5);
    }
    linearSource(cr, 0, cy - 15, 0, cy + 15, {{0, lighter(s.dark, 0.15)}, {1, darker(s.dark, 0.2)}});
    cairo_fill_preserve(cr);
    setColour(cr, s.accent);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    // The four suits round a small centre star.
    const Suit suits[4] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
    const double d = 5.2;
    // Paired with suits by index: spades above, hearts right, clubs below, diamonds left.
    const double offsets[4][2] = {{0, -d}, {d, 0}, {0, d}, {-d, 0}};
    for (int i = 0; i < 4; ++i) drawSuit(cr, suits[i], cx + offsets[i][0], cy + offsets[i][1], 4.6, s.accent);
    cairo_new_path(cr);
    star(cr, cx, cy, 1.6, 0.7, 4);
    setColour(cr, s.accent);
    cairo_fill(cr);
}

BackStyle styleFor(int design) {
    switch (design) {
        case 1: return {rgb(0x2F6FD0), rgb(0x16408C), rgb(0xFFFFFF, 0.22), rgb(0xF4D27A)};
        case 2: return {rgb(0xD8343F), rgb(0x8E1420), rgb(0xFFFFFF, 0.25), rgb(0xFBE3A0)};
        case 3: return {rgb(0x23905C), rgb(0x0F5434), rgb(0xFFFFFF, 0.2), rgb(0xF1E1A6)};
        case 4: return {rgb(0x5B3FA8), rgb(0x2A1B5C), rgb(0xFFE9A8, 0.55), rgb(0xFFE9A8)};
        // Design 5 and every number outside 1..4 end up here, in line with the default in
        // drawCardBack, though medallion gives the diamond only to 3 and 5.
        default: return {rgb(0x2C2F38), rgb(0x121318), rgb(0xD8B25A, 0.22), rgb(0xE2BE68)};
    }
}

}  // namespace

// Paints from the bottom up: white body with its edge, shaded panel, pattern, frame line,
// medallion. The design number picks colours, pattern and medallion shape in three separate
// places, which have to stay in step.
void drawCardBack(cairo_t* cr, int design) {
    const BackStyle s = styleFor(design);
    cairo_new_path(cr);
    cardBodyPath(cr);
    setColour(cr, rgb(0xFDFDFB));
    cairo_fill_preserve(cr);
    strokeWith(cr, rgb(0x6E7380, 0.9), 0.7);

    // The clip set below keeps the pattern inside the panel; the matching restore lifts it before
    // frame and medallion are drawn.
    cairo_save(cr);
    cairo_new_path(cr);
    panelPath(cr);
    radialSource(cr, CARD_W / 2, CARD_H / 2, 60, {{0, s.light}, {1, s.dark}});
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    switch (design) {
        case 1: diagonalLattice(cr, s.line, 7, 0.55); break;
        case 2: rosettes(cr, s.line, 9); break;
        case 3: chevrons(cr, s.line, 8); break;
        case 4: starField(cr, s.line, 9); break;
        default: sunburst(cr, s.line); break;
    }
    cairo_restore(cr);

    // Inner frame line.
    cairo_new_path(cr);
    roundedRect(cr, PX + 2.2, PY + 2.2, PW - 4.4, PH - 4.4, 2);
    setColour(cr, withAlpha(s.accent, 0.85));
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    medallion(cr, s, design);
}

}  // namespace artgen
