#pragma once
// FreeCell's rules over the card model, for any position and without a scene:
// eight columns building down in alternating colours, four free cells of one
// card each and four foundations building up by suit from the Ace. The table
// asks the same functions card by card, so the table and this object cannot
// disagree. Piles: columns 0..7, free cells 0..3, foundations 0..3.
#include <vector>

#include "cards/model/Rules.h"
#include "cards/model/SequenceRules.h"

namespace freecell {

constexpr int COLUMNS = 8;
constexpr int FREE_CELLS = 4;
constexpr int FOUNDATIONS = 4;
constexpr int DECK = 52;

// What a touch may carry: a run going down by one in alternating colours, the
// Ace low (an Ace may lie on a Deuce, a King never on an Ace).
constexpr model::RunRule RUN{model::AceRank::Low, true, false};

// How many cards a touch on card `index` of a pile of `role` picks up: the
// run from it to the top, of any length, in a column; the top card alone in a
// free cell or on a foundation; 0 for anything else.
int pickUpCount(model::PileRole role, const std::vector<model::Card>& cards, int index);

// Whether `count` cards whose lowest is `moving`, taken from a pile of role
// `from`, may go onto a pile of role `to` whose top card is `top` (null when
// empty). Only the lowest card is looked at; the caller picked up a proper run.
bool fits(const model::Card& moving, int count, model::PileRole from, model::PileRole to, const model::Card* top);

// A column counts as in order for the auto-complete offer when, from its lowest
// card up, each card is one below the card beneath it in plain values and of
// the other colour, and its lowest card is not an Ace: an Ace lying on a Deuce
// is not in order, and an Ace under a King would hold up its whole suit.
bool columnInOrder(const std::vector<model::Card>& cards);

class FreeCellRules : public model::Rules {
public:
    int pickUp(const model::Table& table, model::PileId pile, int cardIndex) const override;
    bool canMove(const model::Table& table, const model::Move& move) const override;
    // FreeCell keeps no score and counts no moves.
    model::MoveScore scoreOf(const model::Table&, const model::Move&) const override { return {}; }
    std::vector<model::Move> legalMoves(const model::Table& table) const override;
    // Every free cell is empty, some column holds two or more cards, and every
    // such column is in order.
    bool offersAutoComplete(const model::Table& table) const override;
    bool isWon(const model::Table& table) const override;

    // The foundation an automatic move of `card` tries: the first whose top card
    // it follows in suit, else the first empty one, else -1.
    static int foundationFor(const model::Table& table, const model::Card& card);
};

}  // namespace freecell
