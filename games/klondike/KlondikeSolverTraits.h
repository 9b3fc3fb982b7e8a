#pragma once
// What the solver knows of Klondike. The stock and the waste make one talon:
// any card of it is one choice (the draws that reach it, then its play), and
// with unlimited passes every way of splitting the talon between stock and
// waste is the same position. Columns are interchangeable and foundations
// follow from the rest. Moves home that can never hurt are taken alone, moves
// that can never be needed are not offered, and a deal whose cards block each
// other for good is known lost without a search (KlondikeDeadlock.h).
// Why each restriction keeps every deal's answer is said where it is made.
#include "cards/solver/Solver.h"
#include "games/klondike/KlondikeRules.h"
#include "games/klondike/KlondikeSolverPiles.h"
#include "games/klondike/KlondikeSolverTalon.h"

namespace klondike {

class SolverTraits : public solver::GameTraits {
public:
    explicit SolverTraits(Scoring scoring) : scoring_(scoring) {}

    void choices(const model::Rules& rules, const model::Table& table, std::vector<solver::Step>& out) const override;
    uint64_t hash(const model::Table& table) const override;
    bool isSafe(const model::Table& table, const solver::Step& step) const override;
    bool isUseless(const model::Table& table, const solver::Step& step) const override;
    int priority(const model::Table& table, const solver::Step& step) const override;
    bool lostFromTheStart(const model::Table& table) const override;

    // Ace 1, Deuce 2 ... King 13: the order cards go home in.
    static int homeRank(int value) { return homeRankOf(value); }

    // Where a card going home comes from, for the safety of the move.
    enum class Source { OnFaceUpCard, OnFaceDownCard, ColumnBottom, WasteTop, DeepInTalon };
    // A move home of `card` from `source` that can never make a won game lost.
    bool isSafeHome(const SolverPiles& piles, const model::Card& card, Source source) const;

private:
    bool addSafeStep(const SolverPiles& piles, const Talon& talon, std::vector<solver::Step>& out) const;
    void addColumnSteps(const SolverPiles& piles, const Talon& talon, std::vector<solver::Step>& out) const;
    void addKingSteps(const SolverPiles& piles, const Talon& talon, const solver::Step& before, int emptied, int grown, int moved,
                      std::vector<solver::Step>& out) const;
    // A step under way: what it has moved, the talon it leaves, the cards it
    // has taken off each foundation, the columns it has put cards on.
    struct Chain {
        solver::Step step;
        const Talon* talon = nullptr;  // the talon before the step, less the card at `played` when not -1
        int played = -1;
        std::array<int, SolverPiles::SUITS> downs{};
        uint32_t touched = 0;
    };
    void addUses(const SolverPiles& piles, const Chain& chain, int onto, const model::Card& card, int foundation,
                 std::vector<solver::Step>& out) const;
    void addTalonSteps(const SolverPiles& piles, const Talon& talon, std::vector<solver::Step>& out) const;
    void addFoundationSteps(const SolverPiles& piles, const Talon& talon, std::vector<solver::Step>& out) const;

    Scoring scoring_;
};

}  // namespace klondike
