#pragma once
// A test that a TriPeaks position can no longer be won, cheap enough to ask of
// every position the solver visits.
//
// Every table card, when it is played, lands on the waste's top card, which it
// fits: call that card its predecessor. It is the waste's top card now, a card
// still in the stock (drawn just before), or a table card played before it.
// No card is the predecessor of two: the card played onto it covers it on the
// waste for good (nothing ever leaves the waste). So any winning line pairs
// each table card still there with a predecessor of its own, of a value it
// fits on, among the table cards, the stock cards and the waste's top card,
// each used once. When not even a pairing by values alone exists (the order
// the cards must go in left aside, which only allows more pairings), no line
// wins, and the search loses nothing by giving up the position.
#include "cards/model/Table.h"

namespace tripeaks {

// False when the table cards cannot all be given predecessors: the position is lost.
bool everyCardCanHaveAPredecessor(const model::Table& table);

}  // namespace tripeaks
