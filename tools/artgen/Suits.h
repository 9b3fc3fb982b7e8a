#pragma once
// The four suit symbols as paths, and the card colours.
#include <cairo.h>

#include "Colour.h"

namespace artgen {

// Suit numbers of the face picture names: 1 Spades, 2 Hearts, 3 Clubs, 4 Diamonds.
enum class Suit { Spades = 1, Hearts = 2, Clubs = 3, Diamonds = 4 };

constexpr Colour CARD_RED = rgb(0xC8102E);
constexpr Colour CARD_BLACK = rgb(0x1B1E2B);

inline bool isRed(Suit suit) { return suit == Suit::Hearts || suit == Suit::Diamonds; }
inline Colour suitColour(Suit suit) { return isRed(suit) ? CARD_RED : CARD_BLACK; }

// Adds the suit's outline to the path, centred on (cx, cy) and `height` tall;
// `upsideDown` turns it for the lower half of a card.
void suitPath(cairo_t* cr, Suit suit, double cx, double cy, double height, bool upsideDown = false);
// Fills the suit in its card colour (or `colour` when given).
void drawSuit(cairo_t* cr, Suit suit, double cx, double cy, double height, bool upsideDown = false);
void drawSuit(cairo_t* cr, Suit suit, double cx, double cy, double height, Colour colour, bool upsideDown = false);

}  // namespace artgen
