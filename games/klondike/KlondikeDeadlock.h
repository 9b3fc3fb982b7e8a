#pragma once
// An early proof that a Klondike position is lost, found without searching.
//
// Every card must leave its column to go home. A face-down card, or the lowest
// card of a column's face-up run, leaves its column only by itself (nothing
// under it can carry it): home, which needs the lower cards of its suit home
// first; a King into an empty column; any other card onto one of the two cards
// one higher of the other colour, which must then be open on a column: either
// uncovered where it lies, or brought from the talon or a foundation onto one
// of its own parents (a King into an empty column). A card lying under it in
// the same column can do none of this until it has gone. When no order of
// departures meets these needs, the position cannot be won.
#include "games/klondike/KlondikeSolverPiles.h"

namespace klondike {

// True only when the position is certainly lost. Each need is relaxed where
// it is hard to follow (a card carried in a run counts as open, a card gone
// from its column as home or open, a talon card as reachable, a column whose
// cards have all gone as empty), so a false answer proves nothing; a true one
// is a proof.
bool provedLost(const SolverPiles& piles);

}  // namespace klondike
