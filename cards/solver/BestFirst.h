#pragma once
// The best-first search: the position the game's estimate rates nearest a won
// game is expanded next, whatever its depth, so one bad early choice does not
// hold the search in its subtree the way it holds a depth-first search. It
// visits each position once, like the depth-first search, so an exhausted
// search still proves the deal lost. A game's bold traits, when it has them,
// are searched by turns with its own (see GameTraits::boldTraits).
#include <atomic>

#include "cards/solver/Solver.h"

namespace solver {

Answer solveBestFirst(const model::Rules& rules, const GameTraits& traits, const model::Table& start,
                      const Limits& limits, const std::atomic<bool>* cancel = nullptr);

}  // namespace solver
