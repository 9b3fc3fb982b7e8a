#pragma once
// Whether a touch is on a card: the point lies strictly inside a box twice the
// card picture's unscaled size around its centre, a little larger than a card
// drawn at the scales the tables use (1.5 to 1.8).
#include "cards/CardRecords.h"

bool inCardHitBox(const cardDetails* card, int x, int y);
