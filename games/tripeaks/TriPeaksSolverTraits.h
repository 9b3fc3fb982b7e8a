#pragma once
// What the solver knows of TriPeaks: of the waste only its top card can ever
// matter, and the bonus counter changes the points, not the outcome.
#include "cards/solver/Solver.h"

namespace tripeaks {

class SolverTraits : public solver::GameTraits {
public:
    uint64_t hash(const model::Table& table) const override;
    int priority(const model::Table& table, const solver::Step& step) const override;
};

}  // namespace tripeaks
