#pragma once
// The talon (stock and waste) as the solver walks it: which card each choice
// of draws reaches, and the talon left once that card is played, without
// touching the position.
#include <array>

#include "cards/solver/Solver.h"
#include "games/klondike/KlondikeRules.h"
#include "games/klondike/KlondikeSolverPiles.h"

namespace klondike {

struct Talon {
    static constexpr int CAPACITY = 52;
    // Bottom to top, as the table keeps them.
    std::array<const model::Card*, CAPACITY> stock{};
    std::array<const model::Card*, CAPACITY> waste{};
    int stockSize = 0;
    int wasteSize = 0;

    static Talon of(const SolverPiles& piles);
    // Cards in drawing order: the stock from its top, then the waste from its bottom.
    int size() const { return stockSize + wasteSize; }
    const model::Card* inDrawingOrder(int i) const {
        return i < stockSize ? stock[static_cast<std::size_t>(stockSize - 1 - i)]
                             : waste[static_cast<std::size_t>(i - stockSize)];
    }
    // The talon after the card at `i` in drawing order, reached by forEachCard's
    // draws, has been played.
    Talon afterPlaying(int i) const;
};

// Calls visit(card, draws, i) for every talon card one step can play: the
// waste's top (no draws), each card the draws reach, and with unlimited passes
// the waste's other cards once the stock is drawn out and turned over. `draws`
// bring the card to the waste's top; `i` is its place in drawing order. Any
// play of the talon in a game is some draws followed by the play of the card
// they uncover: draws that nothing follows change only the split of the talon,
// which with one pass could as well be drawn later, and with unlimited passes
// is the same position.
template <class Visit>
void forEachTalonCard(const Talon& talon, Scoring scoring, Visit&& visit) {
    static const model::PileId stockId{model::PileRole::Stock, 0}, wasteId{model::PileRole::Waste, 0};
    solver::Step draws;
    if (talon.wasteSize > 0) visit(*talon.waste[static_cast<std::size_t>(talon.wasteSize - 1)], draws, talon.size() - 1);
    for (int d = 1; d <= talon.stockSize; ++d) {
        draws.assign(1, {stockId, wasteId, d});
        visit(*talon.inDrawingOrder(d - 1), draws, d - 1);
    }
    if (scoring != Scoring::Standard) return;
    for (int j = 0; j + 1 < talon.wasteSize; ++j) {
        draws.clear();
        if (talon.stockSize > 0) draws.push_back({stockId, wasteId, talon.stockSize});
        draws.push_back({wasteId, stockId, talon.size()});
        draws.push_back({stockId, wasteId, j + 1});
        visit(*talon.waste[static_cast<std::size_t>(j)], draws, talon.stockSize + j);
    }
}

}  // namespace klondike
