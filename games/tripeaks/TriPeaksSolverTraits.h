#pragma once
// What the solver knows of TriPeaks. A position is decided by three things
// only: which table cards have gone, how far the stock has been drawn (it is
// only ever drawn from its top, so its size says which cards are left), and the
// value of the waste's top card (nothing else of the waste can ever be played
// on). The hash packs exactly these into one number, so two positions share a
// hash only when they have the same future. The bonus counter changes the
// points, not the outcome.
#include "cards/solver/Solver.h"

namespace tripeaks {

class SolverTraits : public solver::GameTraits {
public:
    // The rules' legal moves, read straight off the piles.
    void choices(const model::Rules& rules, const model::Table& table, std::vector<solver::Step>& out) const override;
    uint64_t hash(const model::Table& table) const override;
    int priority(const model::Table& table, const solver::Step& step) const override;
};

}  // namespace tripeaks
