#pragma once
// The Spider rules over card values, without a table. Values run Deuce = 1 ...
// King = 12, Ace = 13, and the Ace is low: it lies on a Deuce, and nothing lies
// on it. Suits and colours never count (one suit, two decks).
#include <optional>
#include <vector>

namespace spider {

constexpr int RUN_LENGTH = 13;   // King down to Ace
constexpr int MOVE_COST = 1;     // every move onto a column
constexpr int RUN_POINTS = 100;  // a completed run carried off
// What undoing a card costs on top of the last move's points, when its column
// shows a face-down card (or nothing) under its top card.
constexpr int UNCOVER_UNDO_COST = 5;

// `upper` may lie on `lower` in a group a touch picks up: one value lower, or an
// Ace on a Deuce. A King never lies on an Ace.
bool continuesRun(int lower, int upper);
// A column whose top card has the value `top` (none: the column is empty) takes
// a group whose first card has the value `moving`. An empty column takes anything.
bool fitsColumn(int moving, std::optional<int> top);
// The values of a column, bottom to top, end in a completed run: King, Queen ...
// Deuce, Ace, the Ace on top.
bool endsWithCompletedRun(const std::vector<int>& values);

}  // namespace spider
