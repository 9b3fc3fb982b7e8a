#pragma once
// What the solver knows of one-suit Spider: a run moved off the card it
// already continues only changes its place (unless that lays a column bare),
// a whole column moved onto an empty one goes nowhere; moves that lengthen a
// run or turn a card come first, a stock deal last. Completed runs leave
// without changing what can still be won, so the hash leaves them out.
#include "cards/solver/Solver.h"

namespace spider {

class SolverTraits : public solver::GameTraits {
public:
    uint64_t hash(const model::Table& table) const override;
    bool isUseless(const model::Table& table, const solver::Step& step) const override;
    int priority(const model::Table& table, const solver::Step& step) const override;
};

}  // namespace spider
