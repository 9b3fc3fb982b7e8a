#pragma once
// Proofs that a Pyramid position is lost, cheap enough for every position of
// the solver's search (see PyramidDeadEnd.cpp for why each is sound).
namespace pyramid {

struct SolverPosition;

// True only when no line from `position` clears the pyramid.
bool isLost(const SolverPosition& position);

}  // namespace pyramid
