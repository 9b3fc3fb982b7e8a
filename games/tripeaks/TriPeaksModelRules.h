#pragma once
// TriPeaks' rules over the card model: the answers the table gives, for any
// position, without a scene.
//
// Piles: the 28 places of the peaks (role Row, numbered row by row from the
// peaks, left to right), each holding its card until it is played; the stock and
// the waste. The table's cardBonus is what the next table card earns.
//
// Moves: a face-up table card that fits goes onto the waste and turns up every
// card it was the last to cover; a draw takes the stock's top onto the waste,
// face up, and starts the card bonus again.
#include "cards/model/Rules.h"

namespace tripeaks {

class ModelRules : public model::Rules {
public:
    // An empty position: the places, the stock and the waste.
    static model::Table emptyTable();

    // 1 for a face-up table card that fits on the waste (a touch plays it), else 0.
    int pickUp(const model::Table& table, model::PileId pile, int cardIndex) const override;
    bool canMove(const model::Table& table, const model::Move& move) const override;
    model::MoveScore scoreOf(const model::Table& table, const model::Move& move) const override;
    void apply(model::Table& table, const model::Move& move) const override;
    std::vector<model::Move> legalMoves(const model::Table& table) const override;
    bool isWon(const model::Table& table) const override;
};

// The pile `id` of a TriPeaks position, or null. A position made from
// emptyTable() keeps each pile where that put it (place p at p, then the stock
// and the waste), so it is read there without a search; any other falls back
// to Table::find. The solver asks this for every position it visits.
const model::Pile* pileOf(const model::Table& table, model::PileId id);
model::Pile* pileOf(model::Table& table, model::PileId id);

}  // namespace tripeaks
