#pragma once
// What the solver knows of Pyramid. A choice always removes cards: a pair of
// free pyramid cards, a free King, or the draws (and turns of the waste) that
// bring one talon card to the waste's top followed by that card's pair with a
// free pyramid card. Draws alone are never a choice: they touch nothing of the
// pyramid, so on any winning line they can wait until the pair that needs them.
// Kings go at once; two free cards that only have each other go at once; a
// position where a pyramid card has no partner left that it could ever meet
// is lost. PyramidSolverTraits.cpp proves each of these.
#include "cards/solver/Solver.h"

namespace pyramid {

struct SolverPosition;

class SolverTraits : public solver::GameTraits {
public:
    void choices(const model::Rules& rules, const model::Table& table, std::vector<solver::Step>& out) const override;
    uint64_t hash(const model::Table& table) const override;
    void dominating(const model::Table& table, std::vector<uint64_t>& hashes) const override;

private:
    static constexpr int MAX_TURNS = 63;  // the hash keeps six bits of them
    static uint64_t hashOf(const SolverPosition& position, int wasteSize, int turnsLeft);
    static int kingsIn(const SolverPosition& position, int from, int to);
    static bool addPairs(const SolverPosition& position, std::vector<solver::Step>& out);
    static void addTalonPairs(const SolverPosition& position, std::vector<solver::Step>& out);
};

}  // namespace pyramid
