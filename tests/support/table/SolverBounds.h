#pragma once
// What the tests of the solver at a table share: while one of these lives the
// table's searches are bounded by positions only, so a loaded machine or a
// sanitizer build gives the same answers; the table's time bounds come back
// when it goes.
#include "cards/solver/Solver.h"

class PositionBoundedSolving {
public:
    PositionBoundedSolving();
    ~PositionBoundedSolving();
    PositionBoundedSolving(const PositionBoundedSolving&) = delete;
    PositionBoundedSolving& operator=(const PositionBoundedSolving&) = delete;

private:
    solver::Limits verdict_, hint_;
    double winnableSearchSeconds_;
};
