#pragma once
// What the solver knows of Klondike. The stock and the waste make one talon:
// any card of it is one choice (the draws that reach it, then its play), and
// with unlimited passes every way of splitting the talon between stock and
// waste is the same position. Columns (and foundations) are interchangeable;
// a low card goes home safely once the cards that could sit on it are home;
// a run moved off a face-up card achieves nothing unless that card goes home.
#include "cards/solver/Solver.h"
#include "games/klondike/KlondikeRules.h"

namespace klondike {

class SolverTraits : public solver::GameTraits {
public:
    explicit SolverTraits(Scoring scoring) : scoring_(scoring) {}

    void choices(const model::Rules& rules, const model::Table& table, std::vector<solver::Step>& out) const override;
    uint64_t hash(const model::Table& table) const override;
    bool isSafe(const model::Table& table, const solver::Step& step) const override;
    bool isUseless(const model::Table& table, const solver::Step& step) const override;
    int priority(const model::Table& table, const solver::Step& step) const override;

    // Ace 1, Deuce 2 ... King 13: the order cards go home in.
    static int homeRank(int value);

private:
    Scoring scoring_;
};

}  // namespace klondike
