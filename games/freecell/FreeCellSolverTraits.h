#pragma once
// What the solver knows of FreeCell: columns and free cells are
// interchangeable (foundations follow from the rest), a low card goes home
// safely once the cards that could sit on it are home, a run moved off the card
// it continues only changes its place, and a card moves between two empty
// places to no end. Cards home first, then builds, then the cells.
#include "cards/solver/Solver.h"

namespace freecell {

class SolverTraits : public solver::GameTraits {
public:
    uint64_t hash(const model::Table& table) const override;
    bool isSafe(const model::Table& table, const solver::Step& step) const override;
    bool isUseless(const model::Table& table, const solver::Step& step) const override;
    int priority(const model::Table& table, const solver::Step& step) const override;
};

}  // namespace freecell
