#pragma once
// Spider's rules over the card model: the same answers the table gives, for any
// position, without a scene. Piles: columns 0..9, stock groups 0..4 (group 4
// is dealt first; a dealt group stays as an empty pile) and one discard pile
// per completed run, in the order the runs left (each bottom to top Ace ...
// King, as they were carried off).
//
// A stock deal is the move of the last group that holds cards onto column 0,
// all its cards: its card i goes face up onto column i.
#include <optional>

#include "cards/model/Rules.h"

namespace spider {

class ModelRules : public model::Rules {
public:
    int pickUp(const model::Table& table, model::PileId pile, int cardIndex) const override;
    bool canMove(const model::Table& table, const model::Move& move) const override;
    model::MoveScore scoreOf(const model::Table& table, const model::Move& move) const override;
    void apply(model::Table& table, const model::Move& move) const override;
    std::vector<model::Move> legalMoves(const model::Table& table) const override;
    bool isWon(const model::Table& table) const override;

    // The stock deal of the position; none once the stock is gone.
    static std::optional<model::Move> stockDeal(const model::Table& table);
    // Whether the legal column move leaves a completed run on its column.
    static bool completesRun(const model::Table& table, const model::Move& move);
};

}  // namespace spider
