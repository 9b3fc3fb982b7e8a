#include "games/pyramid/PyramidSolverTraits.h"

namespace pyramid {

using model::PileRole;

uint64_t SolverTraits::hash(const model::Table& table) const {
    uint64_t hash = static_cast<uint64_t>(table.turnsLeft) + 1;
    for (const model::Pile& pile : table.all()) {
        if (pile.id.role != PileRole::Discard) hash = solver::mixHash(hash, solver::hashPile(pile));
    }
    return hash;
}

// A King of the pyramid taken off alone: it pairs with nothing, and only frees.
bool SolverTraits::isSafe(const model::Table& table, const solver::Step& step) const {
    const model::Move& move = step.front();
    if (step.size() != 1 || move.from.role != PileRole::Row || move.to.role != PileRole::Discard) return false;
    const model::Pile* from = table.find(move.from);
    return from && from->top() && from->top()->value == model::KING;
}

int SolverTraits::priority(const model::Table&, const solver::Step& step) const {
    const model::Move& move = step.front();
    if (move.from.role == PileRole::Row && move.to.role == PileRole::Row) return 30;  // two pyramid cards
    if (move.to.role == PileRole::Row || move.from.role == PileRole::Row) return 20;
    if (move.to.role == PileRole::Discard) return 10;  // the stock's King
    if (move.to.role == PileRole::Stock) return -20;   // a turn of the waste
    return 0;                                           // a draw
}

}  // namespace pyramid
