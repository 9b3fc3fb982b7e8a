#pragma once
// TriPeaks' rules on card values (Deuce 1 ... King 12, Ace 13), its cover links
// and its points, without a table.
#include <array>
#include <vector>

#include "cards/model/CoverLayout.h"

namespace tripeaks {

constexpr int FIRST_CARD_BONUS = 5;  // a draw starts the run of table cards again
constexpr int CARD_BONUS_STEP = 10;  // each table card in a run earns 10 more than the last
constexpr int CLOCK_LIMIT = 300;     // seconds

// A table card fits on the waste's top card when it is one rank above or below
// it; the Ace is next to both the King and the Deuce, the King and the Deuce are
// not next to each other. Nothing fits on the waste's base record (-1).
bool fits(int card, int wasteTop);

// The bonus for clearing the table after `elapsed` seconds with `score` points,
// in single precision, truncated: the share of the 300 s left of the score.
int timeBonus(int elapsed, int score);

// Card k of row r (both from 0, rows top first) covered by the two cards of the
// row below; the cards (row + 1, first) and (row + 1, second).
std::array<int, 2> coveredBy(int row, int k);
// The place numbers of the 28 cards, row by row from the peaks, left to right,
// and the places lying on each.
const model::CoverLayout& places();
int placeOf(int row, int k);

}  // namespace tripeaks
