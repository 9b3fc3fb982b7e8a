#pragma once
// Small scenes of cards that stand for each game, shared by the menu cells
// and the promotion pictures: drawn in a 220 x 170 point box.
#include <cairo.h>

#include "Suits.h"

namespace artgen {

enum class Game { Klondike, Vegas, FreeCell, Spider, Pyramid, TriPeaks, Hearts };

void drawGameArt(cairo_t* cr, Game game);

// A card face or back drawn centred on (x, y), turned by `angle` and scaled.
void miniFace(cairo_t* cr, double x, double y, Suit suit, int rank, double angle = 0, double scale = 0.5);
void miniBack(cairo_t* cr, double x, double y, int design, double angle = 0, double scale = 0.5);

}  // namespace artgen
