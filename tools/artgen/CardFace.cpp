/*
 * Draws a playing card's face in layers: body, corner indexes, then the centre for the rank.
 * drawCardFace runs drawCornerIndex twice, the second time with the context turned half round, and
 * then picks drawAce, drawCourtFrame or drawPips. The body comes first because it is opaque and
 * would cover the rest. Many positions are fixed points for a 70 x 98 card and would not follow a
 * change of CARD_W or CARD_H.
 */
#include "CardFace.h"

#include <string>
#include <utility>
#include <vector>

#include "Draw.h"
#include "Text.h"

namespace artgen {
namespace {

constexpr double CORNER = 5.5;
constexpr double INDEX_X = 11.5;      // centre of the corner index
constexpr double RANK_BASELINE = 19;  // large rank letters, about 15 points tall
constexpr double RANK_SIZE = 20.5;
constexpr double SMALL_SUIT_Y = 25.6;
constexpr double SMALL_SUIT = 8.6;
constexpr double CORNER_SUIT_X = 61.5, CORNER_SUIT_Y = 10.5, CORNER_SUIT = 12;
constexpr double PIP = 11.4;

std::string rankText(int rank) {
    switch (rank) {
        case 11: return "J";
        case 12: return "Q";
        case 13: return "K";
        case 14: return "A";
        default: return std::to_string(rank);
    }
}

// Rank and small suit in the top-left corner; the card is drawn again turned
// for the bottom-right corner.
void drawCornerIndex(cairo_t* cr, Suit suit, int rank) {
    const std::string text = rankText(rank);
    setFont(cr, Font::SansBold, RANK_SIZE, rank == 10 ? 0.66 : 0.86);
    cairo_new_path(cr);
    textPath(cr, text, INDEX_X + (rank == 10 ? 0.4 : 0), RANK_BASELINE, Align::Centre);
    setColour(cr, suitColour(suit));
    cairo_fill(cr);
    drawSuit(cr, suit, INDEX_X, SMALL_SUIT_Y, SMALL_SUIT);
    drawSuit(cr, suit, CORNER_SUIT_X, CORNER_SUIT_Y, CORNER_SUIT);
}

// Standard pip places for the number cards: (column, row) with columns
// 0 left, 1 centre, 2 right, rows in points from the top.
std::vector<std::pair<int, double>> pipLayout(int rank) {
    // R1 and R4, R2 and R3, 39.7 and 58.3, and 36.8 and 61.2 each add up to 98, so the layouts
    // mirror about MID, apart from the 7 with its extra upper pip.
    constexpr double R1 = 30.5, R2 = 43, R3 = 55, R4 = 67.5, MID = 49;
    switch (rank) {
        case 2: return {{1, R1}, {1, R4}};
        case 3: return {{1, R1}, {1, MID}, {1, R4}};
        case 4: return {{0, R1}, {2, R1}, {0, R4}, {2, R4}};
        case 5: return {{0, R1}, {2, R1}, {1, MID}, {0, R4}, {2, R4}};
        case 6: return {{0, R1}, {2, R1}, {0, MID}, {2, MID}, {0, R4}, {2, R4}};
        case 7: return {{0, R1}, {2, R1}, {1, 39.7}, {0, MID}, {2, MID}, {0, R4}, {2, R4}};
        case 8: return {{0, R1}, {2, R1}, {1, 39.7}, {0, MID}, {2, MID}, {1, 58.3}, {0, R4}, {2, R4}};
        case 9:
            return {{0, R1}, {2, R1}, {0, R2}, {2, R2}, {1, MID}, {0, R3}, {2, R3}, {0, R4}, {2, R4}};
        case 10:
            return {{0, R1}, {2, R1}, {1, 36.8}, {0, R2}, {2, R2}, {0, R3}, {2, R3}, {1, 61.2}, {0, R4}, {2, R4}};
        default: return {};
    }
}

void drawPips(cairo_t* cr, Suit suit, int rank) {
    constexpr double COLUMN_X[3] = {22.3, 35, 47.7};
    // The 0.5 margin in the test below leaves pips at MID = 49 upright: a 3 has its pips at 30.5
    // and 49 upright and the one at 67.5 turned.
    for (const auto& [column, y] : pipLayout(rank)) {
        // Pips below the middle are turned, as on a printed card.
        drawSuit(cr, suit, COLUMN_X[column], y, PIP, y > CARD_H / 2 + 0.5);
    }
}

void drawAce(cairo_t* cr, Suit suit) {
    const double cx = CARD_W / 2, cy = CARD_H / 2;
    if (suit == Suit::Spades) {
        // The ace of spades carries the deck's ornament: a ring round a large spade.
        cairo_new_path(cr);
        circle(cr, cx, cy, 19);
        strokeWith(cr, rgb(0xC9A227), 1.1);
        cairo_new_path(cr);
        circle(cr, cx, cy, 17.4);
        strokeWith(cr, withAlpha(CARD_BLACK, 0.5), 0.4);
        cairo_new_path(cr);
        drawSuit(cr, suit, cx, cy + 0.5, 26);
        // Without this return the plain, larger ace would be drawn on top.
        return;
    }
    drawSuit(cr, suit, cx, cy, 28);
}

void drawCourtFrame(cairo_t* cr, Suit suit, int rank) {
    // Equal margins centre the frame on the card: 19 + 32 + 19 = 70 and 8 + 82 + 8 = 98.
    constexpr double X = 19, Y = 8, W = 32, H = 82;
    cairo_save(cr);
    cairo_translate(cr, X, Y);
    cairo_new_path(cr);
    roundedRect(cr, 0, 0, W, H, 1.5);
    setColour(cr, rgb(0xFBF5E6));
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    drawCourt(cr, suit, rank, W, H);
    // The border has to be stroked unclipped, or its outer half would be cut off. This lifts a
    // clip set by the caller as well, until cairo_restore brings it back.
    cairo_reset_clip(cr);
    cairo_new_path(cr);
    roundedRect(cr, 0, 0, W, H, 1.5);
    strokeWith(cr, suitColour(suit), 0.7);
    cairo_new_path(cr);
    roundedRect(cr, 1.3, 1.3, W - 2.6, H - 2.6, 1);
    strokeWith(cr, rgb(0xC9A227, 0.8), 0.35);
    cairo_restore(cr);
}

}  // namespace

// The 0.4 inset keeps the edge line on the card, since its 0.7 wide stroke reaches 0.35 outwards.
void cardBodyPath(cairo_t* cr) { roundedRect(cr, 0.4, 0.4, CARD_W - 0.8, CARD_H - 0.8, CORNER); }

void drawCardBody(cairo_t* cr) {
    cairo_new_path(cr);
    cardBodyPath(cr);
    fillVertical(cr, 0, CARD_H, {{0, rgb(0xFFFFFF)}, {1, rgb(0xF3F1EA)}});
    strokeWith(cr, rgb(0x6E7380, 0.9), 0.7);
    cairo_new_path(cr);
}

void drawCardFace(cairo_t* cr, Suit suit, int rank) {
    drawCardBody(cr);
    for (int half = 0; half < 2; ++half) {
        cairo_save(cr);
        if (half == 1) {
            // Translating before rotating sends (x, y) to (70 - x, 98 - y), so the rank at (11.5,
            // 19) appears at (58.5, 79).
            cairo_translate(cr, CARD_W, CARD_H);
            cairo_rotate(cr, PI);
        }
        drawCornerIndex(cr, suit, rank);
        cairo_restore(cr);
    }
    // The ace has to be tested first, as 14 also satisfies rank >= 11.
    if (rank == 14)
        drawAce(cr, suit);
    else if (rank >= 11)
        drawCourtFrame(cr, suit, rank);
    else
        drawPips(cr, suit, rank);
}

}  // namespace artgen
