#pragma once
// The faces, backs and table spots of the 70 x 98 point cards.
#include <cairo.h>

#include "Suits.h"

namespace artgen {

constexpr double CARD_W = 70, CARD_H = 98;

// Rank numbers of the face picture names: 2..10, 11 Jack, 12 Queen, 13 King, 14 Ace.
void drawCardFace(cairo_t* cr, Suit suit, int rank);
// Back designs 1..5.
void drawCardBack(cairo_t* cr, int design);
// The white rounded card body with its edge, shared by faces and backs.
void cardBodyPath(cairo_t* cr);
void drawCardBody(cairo_t* cr);

// A court figure (rank 11..13) filling the box (0, 0)..(w, h), drawn twice:
// the upper half upright and the lower half turned, as on a real card.
void drawCourt(cairo_t* cr, Suit suit, int rank, double w, double h);

}  // namespace artgen
