#pragma once
// A Klondike deal as the card model sees it, made with the table's own
// shuffle and draws: the same random values give the same deal as a new
// table, so a seed names a deal for the solver and its command.
#include "cards/CardTable.h"
#include "cards/model/Table.h"

namespace klondike {

constexpr int SHUFFLE_PASSES = 26;

// Builds the deck, shuffles it and deals it: seven columns of 1 to 7 cards,
// each top card face up, the rest to the stock (the last dealt on top).
model::Table dealModel(CardTable& deck);
// The piles of an empty table, in the order the scene links them.
model::Table emptyModel();

}  // namespace klondike
