#pragma once
// What the solver knows of one-suit Spider.
//
// The whole search (SolverTraits) prunes only what cannot matter: the two
// decks' cards of a value are alike, completed runs have left, and once the
// stock is gone the columns are interchangeable (no rule looks at a column's
// place then), so a move into an empty column is tried into the first one
// only and a whole column is never shifted into an empty one. While cards are
// left in the stock every move is tried: a deal puts card i onto column i, so
// where a run lies decides which dealt card lands on it.
//
// First, a narrower search (LikelyMoveTraits) tries the moves a player would:
// whole runs only (a part of a run is moved off the card it continues only
// to complete a run), one empty column for all, no column shifted whole. It
// finds the winning line of nearly every deal quickly; when it runs dry the
// whole search follows, so a deal is called lost only by the whole search.
//
// Both try first the moves that complete a run, turn a card, lay a column
// bare or join runs, and a stock deal last.
#include "cards/solver/Solver.h"

namespace spider {

class LikelyMoveTraits : public solver::GameTraits {
public:
    void choices(const model::Rules& rules, const model::Table& table, std::vector<solver::Step>& out) const override;
    uint64_t hash(const model::Table& table) const override;
    bool isUseless(const model::Table& table, const solver::Step& step) const override;
    int priority(const model::Table& table, const solver::Step& step) const override;
};

class SolverTraits : public solver::GameTraits {
public:
    void choices(const model::Rules& rules, const model::Table& table, std::vector<solver::Step>& out) const override;
    uint64_t hash(const model::Table& table) const override;
    bool isUseless(const model::Table& table, const solver::Step& step) const override;
    int priority(const model::Table& table, const solver::Step& step) const override;
    const solver::GameTraits* firstPass() const override { return &likely_; }

private:
    LikelyMoveTraits likely_;
};

}  // namespace spider
