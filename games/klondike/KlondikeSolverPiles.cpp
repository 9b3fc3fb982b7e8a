#include "games/klondike/KlondikeSolverPiles.h"

namespace klondike {

using model::Pile;
using model::PileRole;

SolverPiles::SolverPiles(const model::Table& table) {
    for (const Pile& pile : table.all()) {
        switch (pile.id.role) {
            case PileRole::Column:
                if (columnCount < MAX_COLUMNS) columns[static_cast<std::size_t>(columnCount++)] = &pile;
                break;
            case PileRole::Foundation:
                if (foundationCount >= SUITS) break;
                foundations[static_cast<std::size_t>(foundationCount++)] = &pile;
                if (const model::Card* top = pile.top()) {
                    const auto suit = static_cast<std::size_t>(top->suit & 3);
                    homeRank[suit] = homeRankOf(top->value);
                    foundationOfSuit[suit] = &pile;
                    foundationIndexOfSuit[suit] = foundationCount - 1;
                } else if (!firstEmptyFoundation) {
                    firstEmptyFoundation = &pile;
                }
                break;
            case PileRole::Stock: stock = &pile; break;
            case PileRole::Waste: waste = &pile; break;
            default: break;
        }
    }
}

const Pile* SolverPiles::homeFor(const model::Card& card) const {
    const int rank = homeRankOf(card.value);
    if (rank == 1) return firstEmptyFoundation;
    const auto suit = static_cast<std::size_t>(card.suit & 3);
    return homeRank[suit] == rank - 1 ? foundationOfSuit[suit] : nullptr;
}

bool fitsOnCard(const model::Card& moving, const model::Card& target) {
    return moving.black != target.black && homeRankOf(target.value) == homeRankOf(moving.value) + 1;
}

bool fitsOnColumn(const model::Card& moving, const Pile& column) {
    if (column.empty()) return moving.value == model::KING;
    return column.cards.back().faceUp && fitsOnCard(moving, column.cards.back());
}

}  // namespace klondike
