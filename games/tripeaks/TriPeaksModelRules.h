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
#include "games/tripeaks/TriPeaksLayout.h"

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
// to Table::find. The solver asks this many times for every position it visits.
inline const model::Pile* pileOf(const model::Table& table, model::PileId id) {
    int usual = -1;
    if (id.role == model::PileRole::Row && id.index >= 0 && id.index < layout::TABLE_CARDS) usual = id.index;
    else if (id.role == model::PileRole::Stock && id.index == 0) usual = layout::TABLE_CARDS;
    else if (id.role == model::PileRole::Waste && id.index == 0) usual = layout::TABLE_CARDS + 1;
    const std::vector<model::Pile>& piles = table.all();
    if (usual >= 0 && static_cast<std::size_t>(usual) < piles.size() && piles[static_cast<std::size_t>(usual)].id == id) {
        return &piles[static_cast<std::size_t>(usual)];
    }
    return table.find(id);
}
inline model::Pile* pileOf(model::Table& table, model::PileId id) {
    return const_cast<model::Pile*>(pileOf(static_cast<const model::Table&>(table), id));
}

}  // namespace tripeaks
