#pragma once
// What the solver knows of FreeCell, searched best-first. Every pruning here
// keeps the search complete, so an exhausted search proves the deal lost:
// - columns and free cells are interchangeable (hashed as sets; foundations
//   follow from the cards left on the table);
// - a card goes home at once, alone, when every card of a lower rank is home;
// - a move between interchangeable empty places, or to an empty place other
//   than the first of its kind, is never tried;
// - a card never comes back from home while no card of a lower rank is left on
//   the table (nothing could ever be built on it).
// The reasons are given with each function.
#include "cards/solver/Solver.h"

namespace freecell {

class SolverTraits : public solver::GameTraits {
public:
    // Bold traits (searched by turns with these; only a winning line counts
    // from them) also send a card home once the cards of the other colour that
    // could lie on it are home, never take a card back from home, and never
    // move a run off the card it continues unless that card goes home next.
    explicit SolverTraits(bool bold = false) : bold_(bold) {}

    uint64_t hash(const model::Table& table) const override;
    bool isSafe(const model::Table& table, const solver::Step& step) const override;
    bool isUseless(const model::Table& table, const solver::Step& step) const override;
    int priority(const model::Table& table, const solver::Step& step) const override;
    solver::Strategy strategy() const override { return solver::Strategy::BestFirst; }
    int estimate(const model::Table& table) const override;
    int stepCost() const override;
    const solver::GameTraits* boldTraits() const override;

private:
    bool bold_;
};

}  // namespace freecell
