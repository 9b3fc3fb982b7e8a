/*
 * Composes a small picture for each game out of miniature cards, with props such as chips or a web
 * drawn directly. drawGameArt picks the scene, and the scenes place cards through miniFace and
 * miniBack. Later cards cover earlier ones, so the order of the loops decides what stays visible.
 * Positions are fixed numbers in the caller's units, so fitting another size is left to the
 * caller's transform.
 */
#include "GameArt.h"

#include <cmath>

#include "CardFace.h"
#include "Draw.h"
#include "Text.h"

namespace artgen {

// x, y is the centre of the card. Transforms apply to the card in reverse order: it is first
// centred on the origin, then scaled and turned about that point, and finally moved into place.
void miniFace(cairo_t* cr, double x, double y, Suit suit, int rank, double angle, double scale) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -CARD_W / 2, -CARD_H / 2);
    drawCardFace(cr, suit, rank);
    cairo_restore(cr);
}

void miniBack(cairo_t* cr, double x, double y, int design, double angle, double scale) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -CARD_W / 2, -CARD_H / 2);
    drawCardBack(cr, design);
    cairo_restore(cr);
}

namespace {

void klondikeArt(cairo_t* cr) {
    const double xs[4] = {50, 90, 130, 170};
    const Suit suits[4] = {Suit::Hearts, Suit::Spades, Suit::Diamonds, Suit::Clubs};
    const int ranks[4] = {13, 12, 11, 14};
    for (int col = 0; col < 4; ++col) {
        // Column col has col backs under its face, 9 apart: the last one has backs at 62, 71 and
        // 80 and its face at 103.
        for (int k = 0; k < col; ++k) miniBack(cr, xs[col], 62 + k * 9, 1);
        miniFace(cr, xs[col], 62 + col * 9 + 14, suits[col], ranks[col]);
    }
}

void vegasArt(cairo_t* cr) {
    for (int i = 0; i < 3; ++i) miniFace(cr, 96 + i * 16, 86, i == 1 ? Suit::Hearts : Suit::Spades, 14 - i, (i - 1) * 0.25, 0.62);
    // Casino chips.
    const Colour chips[3] = {rgb(0xD32F2F), rgb(0x1E88E5), rgb(0x212121)};
    for (int i = 0; i < 3; ++i) {
        // The first two chips stack at 132 and 124; the third is shifted to 56, 112, as if sliding
        // off.
        const double cx = 46 + (i == 2 ? 10 : 0), cy = 132 - i * 8 - (i == 2 ? 4 : 0);
        cairo_new_path(cr);
        circle(cr, cx, cy, 17);
        setColour(cr, chips[i]);
        cairo_fill_preserve(cr);
        strokeWith(cr, rgb(0xFFFFFF), 1.2);
        // strokeWith keeps the circle in the path, so it is cleared here; otherwise the thick
        // stroke for the rim marks would trace the circle too.
        cairo_new_path(cr);
        for (int d = 0; d < 8; ++d) {
            const double a = d * PI / 4;
            cairo_move_to(cr, cx + std::cos(a) * 12, cy + std::sin(a) * 12);
            cairo_line_to(cr, cx + std::cos(a) * 16, cy + std::sin(a) * 16);
        }
        setColour(cr, rgb(0xFFFFFF));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    TextStyle s;
    s.font = Font::SerifBold;
    s.size = 18;
    s.fill = rgb(0xFFE08A);
    s.outline = 1;
    s.outlineColour = rgb(0x3A2600);
    drawTextCentred(cr, "$", 46, 132 - 8, s);
}

void freecellArt(cairo_t* cr) {
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr);
        roundedRect(cr, 28 + i * 42, 26, 36, 44, 4);
        setColour(cr, rgb(0x000000, 0.18));
        cairo_fill_preserve(cr);
        strokeWith(cr, rgb(0xFFFFFF, 0.6), 1);
    }
    // The centre of the second cell: 28 + 42 + 18 = 88 across and 26 + 22 = 48 down.
    miniFace(cr, 46 + 42, 48, Suit::Diamonds, 7, 0, 0.48);
    const Suit suits[3] = {Suit::Spades, Suit::Hearts, Suit::Clubs};
    // Ranks fall by one down a column and from one column to the next, and odd rows borrow the
    // next column's suit. The first column is King of Spades, Queen of Hearts, Jack of Spades.
    for (int col = 0; col < 3; ++col)
        for (int k = 0; k < 3; ++k) miniFace(cr, 60 + col * 50, 96 + k * 14, k % 2 ? suits[(col + 1) % 3] : suits[col], 13 - k - col);
}

void spiderArt(cairo_t* cr) {
    // A web behind the cards.
    cairo_new_path(cr);
    const double cx = 110, cy = 60;
    for (int i = 0; i < 8; ++i) {
        const double a = PI / 8 + i * PI / 4;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * 90, cy + std::sin(a) * 90);
    }
    // Rings lie at radii 18, 34, 50, 66 and 82, inside the spokes' length of 90. The inner loop
    // runs to 8 inclusive so that it returns to its first corner and closes the ring.
    for (double r = 18; r < 90; r += 16) {
        for (int i = 0; i <= 8; ++i) {
            const double a = PI / 8 + i * PI / 4;
            const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
    }
    setColour(cr, rgb(0xFFFFFF, 0.3));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) miniFace(cr, 62 + i * 32, 100 + (i % 2) * 10, Suit::Spades, 13 - i);
    // The spider itself.
    cairo_new_path(cr);
    for (int side = -1; side <= 1; side += 2)
        for (int leg = 0; leg < 4; ++leg) {
            const double a = (leg - 1.5) * 0.45;
            cairo_move_to(cr, cx, 40);
            cairo_curve_to(cr, cx + side * 10, 40 + a * 12 - 6, cx + side * 16, 40 + a * 16, cx + side * 20, 40 + a * 26 + 4);
        }
    setColour(cr, rgb(0x111111));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // Both circles go into one path and take the near-black still set from the legs.
    circle(cr, cx, 44, 6);
    circle(cr, cx, 35, 4);
    cairo_fill(cr);
}

void pyramidArt(cairo_t* cr) {
    // n counts across all rows. Since 5 and 13 share no factor, (n * 5) % 13 gives the ten cards
    // ten different ranks, starting 2, 7, 12, 4.
    int n = 0;
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k <= row; ++k, ++n) {
            const double x = 110 + (k - row / 2.0) * 36, y = 40 + row * 24;
            const Suit suit = static_cast<Suit>(1 + n % 4);
            miniFace(cr, x, y, suit, 2 + (n * 5) % 13);
        }
}

void tripeaksArt(cairo_t* cr) {
    for (int peak = 0; peak < 3; ++peak) {
        const double px = 44 + peak * 66;
        // The peak is drawn before the two cards below it, so they overlap it as in the game's
        // layout.
        miniBack(cr, px, 46, 3, 0, 0.42);
        miniBack(cr, px - 14, 66, 3, 0, 0.42);
        miniBack(cr, px + 14, 66, 3, 0, 0.42);
    }
    for (int k = 0; k < 6; ++k) miniFace(cr, 30 + k * 32, 104, static_cast<Suit>(1 + k % 4), 5 + k, 0, 0.42);
    miniFace(cr, 110, 142, Suit::Hearts, 14, 0, 0.42);
}

void heartsArt(cairo_t* cr) {
    const int ranks[4] = {14, 13, 10, 7};
    // The angles run evenly from -0.33 to 0.33 radians, which fans the hearts about an upright
    // middle.
    for (int i = 0; i < 4; ++i) miniFace(cr, 70 + i * 20, 96, Suit::Hearts, ranks[i], (i - 1.5) * 0.22, 0.6);
    miniFace(cr, 160, 100, Suit::Spades, 12, 0.45, 0.6);
}

}  // namespace

void drawGameArt(cairo_t* cr, Game game) {
    // There is no default case, so a value outside the listed games draws nothing.
    switch (game) {
        case Game::Klondike: klondikeArt(cr); break;
        case Game::Vegas: vegasArt(cr); break;
        case Game::FreeCell: freecellArt(cr); break;
        case Game::Spider: spiderArt(cr); break;
        case Game::Pyramid: pyramidArt(cr); break;
        case Game::TriPeaks: tripeaksArt(cr); break;
        case Game::Hearts: heartsArt(cr); break;
    }
}

}  // namespace artgen
