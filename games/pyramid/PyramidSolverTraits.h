#pragma once
// What the solver knows of Pyramid: the discard pile's order means nothing, a
// King goes alone and never hurts, and pairs that clear the pyramid come before
// pairs with the waste, which come before draws.
#include "cards/solver/Solver.h"

namespace pyramid {

class SolverTraits : public solver::GameTraits {
public:
    uint64_t hash(const model::Table& table) const override;
    bool isSafe(const model::Table& table, const solver::Step& step) const override;
    int priority(const model::Table& table, const solver::Step& step) const override;
};

}  // namespace pyramid
