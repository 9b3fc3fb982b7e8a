/*
 * Saves the table's search limits, lifts their time bounds for the object's lifetime, and restores
 * them on destruction. The limits are shared static state, so overlapping objects must be
 * destroyed in reverse order of construction.
 */
#include "tests/support/table/SolverBounds.h"

#include "cards/table/SolverPlay.h"

namespace {
constexpr double UNBOUNDED_SECONDS = 1e9;
}

PositionBoundedSolving::PositionBoundedSolving()
    : verdict_(SolverPlay::verdictLimits),
      hint_(SolverPlay::hintLimits),
      winnableSearchSeconds_(SolverPlay::winnableSearchSeconds) {
    SolverPlay::verdictLimits.maxSeconds = UNBOUNDED_SECONDS;
    SolverPlay::hintLimits.maxSeconds = UNBOUNDED_SECONDS;
    SolverPlay::winnableSearchSeconds = UNBOUNDED_SECONDS;
}

PositionBoundedSolving::~PositionBoundedSolving() {
    SolverPlay::verdictLimits = verdict_;
    SolverPlay::hintLimits = hint_;
    SolverPlay::winnableSearchSeconds = winnableSearchSeconds_;
}
