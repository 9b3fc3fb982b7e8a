#include "games/tripeaks/TriPeaksSolverTraits.h"

namespace tripeaks {

uint64_t SolverTraits::hash(const model::Table& table) const {
    uint64_t hash = 0;
    for (const model::Pile& pile : table.all()) {
        if (pile.id.role == model::PileRole::Waste) {
            hash = solver::mixHash(hash, pile.top() ? static_cast<uint64_t>(pile.top()->deckIndex) + 1 : 0);
        } else {
            hash = solver::mixHash(hash, solver::hashPile(pile));
        }
    }
    return hash;
}

// A card off the peaks before a draw: a draw spends the stock.
int SolverTraits::priority(const model::Table&, const solver::Step& step) const {
    return step.front().from.role == model::PileRole::Stock ? -10 : 0;
}

}  // namespace tripeaks
