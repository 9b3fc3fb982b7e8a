#pragma once
// What the solver knows of one-suit Spider.
//
// The whole search (SolverTraits) prunes only what cannot matter: the eight
// cards of a value are alike, completed runs have left, and once the
// stock is gone the columns are interchangeable (no rule looks at a column's
// place then), so a move into an empty column is tried into the first one
// only and a whole column is never shifted into an empty one. While cards are
// left in the stock every move is tried: a deal puts card i onto column i, so
// where a run lies decides which dealt card lands on it.
//
// First, narrower searches (LikelyMoveTraits) try the moves a player would:
// whole runs only (a part of a run is moved off the card it continues only to
// complete a run), one empty column for all, no column shifted whole. They
// run in a few orders, each within a share of the bounds: one depth-first
// order wins nearly every deal within a few hundred positions but gets lost
// in a big subtree now and then, where another order does not. Only a line
// found counts; the whole search follows in what is left of the bounds, so a
// deal is called lost only by the whole search.
//
// Both try first the moves that complete a run, turn a card, lay a column
// bare or join runs, and a stock deal last.
#include "cards/solver/Solver.h"

namespace spider {

// The order the likely moves are tried in.
struct MoveOrder {
    int joinWeight = 1;       // how much the length of the run a join makes counts
    bool turnsAlone = false;  // a join that turns a card is taken alone
    uint64_t shuffle = 0;     // other than 0: moves of close priorities change places
};

class LikelyMoveTraits : public solver::GameTraits {
public:
    explicit LikelyMoveTraits(MoveOrder order = {}) : order_(order) {}
    void choices(const model::Rules& rules, const model::Table& table, std::vector<solver::Step>& out) const override;
    uint64_t hash(const model::Table& table) const override;
    bool isUseless(const model::Table& table, const solver::Step& step) const override;
    bool isSafe(const model::Table& table, const solver::Step& step) const override;
    int priority(const model::Table& table, const solver::Step& step) const override;

private:
    MoveOrder order_;
};

class SolverTraits : public solver::GameTraits {
public:
    SolverTraits();
    void choices(const model::Rules& rules, const model::Table& table, std::vector<solver::Step>& out) const override;
    uint64_t hash(const model::Table& table) const override;
    bool isUseless(const model::Table& table, const solver::Step& step) const override;
    int priority(const model::Table& table, const solver::Step& step) const override;
    std::vector<solver::FirstPass> firstPasses() const override;

private:
    std::vector<LikelyMoveTraits> likely_;
};

}  // namespace spider
