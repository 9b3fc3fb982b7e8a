// Pyramid's choices for the solver, and why leaving the others out never loses
// a winnable deal.
//
// (1) Draws wait for their pair. A pair of two pyramid cards and a pyramid
// King neither read nor change the talon; a draw, a turn of the waste and a
// King from the stock neither read nor change the pyramid. So on a winning line
// each run of draws, turns and stock Kings can be moved to just before the next
// pair with the waste's top (each move stays legal: what it reads is what it
// read before), and the run after the last such pair dropped (a won game looks
// at the pyramid only). Every winning line is then a row of pyramid moves and
// of "a talon run, then the waste's top paired".
//
// (2) A King in the stock counts for nothing. It leaves only from the stock's
// top to the discard pile, always allowed there, and while it lies in the stock
// it only stops the draws at it. A line from the position without it is played
// with it by discarding it whenever it comes to the top; a line with it is
// played without it by leaving out its discard. So the hash leaves stock Kings
// out, and a talon run discards each King it meets. (A King's discard is never
// a choice of its own: it would lead to a position of the same hash.)
//
// (3) The shortest talon run is enough. Whatever way a run brings talon card X
// to the waste's top, pairing X leaves the same cards (up to stock Kings, (2))
// and the split just after X (the talon's order never changes); only the turns
// left differ, and more turns left is never worse (they may go unused). The
// fewest turns: none for X in the stock (draw up to it) and for the waste's top,
// one for X under the waste's top (draw the rest, turn, draw up to X). So one
// choice per reachable talon card and free partner is enough.
//
// Every choice removes a card, so by induction on the cards left: from a
// winnable position, the first group of a winning line in the form of (1) has a
// choice leading to a position at least as good (3), which is winnable.
//
// (4) A free pyramid King goes at once. Every winning line removes it; moving
// its removal to the front keeps the line legal, since a King pairs with nothing
// and a card gone only frees the cards it lay on.
//
// (5) Two free cards that only have each other go at once: free A and B pair,
// and no other card left pairs with either. Every winning line pairs them (a
// pyramid card must go, and A or B is one); move that pair to the front. Each
// other move keeps working: pyramid moves only need their cards free, which
// removing cards never undoes; with B the waste's top, the talon without B
// serves every talon move of the line (a draw of B and a turn of a waste that
// holds only B are left out, which only saves a turn), and no move other than
// the pair ever used B or A.
//
// (6) A position proved lost (PyramidDeadEnd.cpp) gets no choice.
//
// (7) A position is not searched when the same cards with the split nearer the
// start or more turns left were (see dominating()).
#include "games/pyramid/PyramidSolverTraits.h"

#include <array>

#include "games/pyramid/PyramidDeadEnd.h"
#include "games/pyramid/PyramidRules.h"
#include "games/pyramid/PyramidSolverPosition.h"

namespace pyramid {
namespace {

using model::PileId;
using model::PileRole;

constexpr PileId STOCK{PileRole::Stock, 0};
constexpr PileId WASTE{PileRole::Waste, 0};
constexpr PileId DISCARD{PileRole::Discard, 0};
constexpr int VALUES = 14;

PileId placePile(int place) { return {PileRole::Row, place}; }

bool isSet(uint32_t mask, int bit) { return (mask >> bit & 1u) != 0; }

// The cards left of each value, in the pyramid and the talon (stock Kings aside).
std::array<int, VALUES> valueCounts(const SolverPosition& position) {
    std::array<int, VALUES> counts{};
    for (int place = 0; place < SolverPosition::PLACES; ++place) {
        if (isSet(position.present, place)) ++counts[static_cast<std::size_t>(position.places[place].value)];
    }
    for (int i = 0; i < position.talonSize; ++i) {
        const int value = position.talon[static_cast<std::size_t>(i)].value;
        if (value >= 0 && value < VALUES) ++counts[static_cast<std::size_t>(value)];
    }
    return counts;
}

// The talon card at `index` taken from the stock's top: discarded if a King
// (2), else drawn, with the draws just before it as one move.
void passStockCard(const SolverPosition& position, int index, solver::Step& step) {
    if (isKing(position.talon[static_cast<std::size_t>(index)].value)) {
        step.push_back({STOCK, DISCARD, 1});
    } else if (!step.empty() && step.back().from == STOCK && step.back().to == WASTE) {
        ++step.back().count;
    } else {
        step.push_back({STOCK, WASTE, 1});
    }
}

int valueAt(const SolverPosition& position, int place) { return position.places[static_cast<std::size_t>(place)].value; }

}  // namespace

void SolverTraits::choices(const model::Rules& rules, const model::Table& table, std::vector<solver::Step>& out) const {
    SolverPosition position;
    if (!position.read(table)) {
        GameTraits::choices(rules, table, out);
        return;
    }
    if (isLost(position)) return;  // (6)
    for (int place = 0; place < SolverPosition::PLACES; ++place) {
        if (isSet(position.free, place) && isKing(valueAt(position, place))) {
            out.push_back({{placePile(place), DISCARD, 1}});  // (4)
            return;
        }
    }
    if (addPairs(position, out)) return;  // the pair of (5), alone
    addTalonPairs(position, out);
}

// The pairs of two free pyramid cards and of the waste's top with one. When one
// of them is a pair of (5), it is the only choice given, and the answer is true.
bool SolverTraits::addPairs(const SolverPosition& position, std::vector<solver::Step>& out) {
    const std::array<int, VALUES> counts = valueCounts(position);
    const auto onlyEachOther = [&counts](int a, int b) {
        return counts[static_cast<std::size_t>(a)] == 1 && counts[static_cast<std::size_t>(b)] == 1;
    };
    const std::size_t first = out.size();
    for (int a = 0; a < SolverPosition::PLACES; ++a) {
        if (!isSet(position.free, a)) continue;
        for (int b = a + 1; b < SolverPosition::PLACES; ++b) {
            if (!isSet(position.free, b) || !isPair(valueAt(position, a), valueAt(position, b))) continue;
            if (onlyEachOther(valueAt(position, a), valueAt(position, b))) {
                out.resize(first);
                out.push_back({{placePile(a), placePile(b), 1}});
                return true;
            }
            out.push_back({{placePile(a), placePile(b), 1}});
        }
    }
    if (position.wasteSize == 0) return false;
    const int top = position.talon[static_cast<std::size_t>(position.wasteSize - 1)].value;
    for (int place = 0; place < SolverPosition::PLACES; ++place) {
        if (!isSet(position.free, place) || !isPair(top, valueAt(position, place))) continue;
        if (onlyEachOther(top, valueAt(position, place))) {
            out.resize(first);
            out.push_back({{WASTE, placePile(place), 1}});
            return true;
        }
        out.push_back({{WASTE, placePile(place), 1}});
    }
    return false;
}

// Each talon card below the waste's top brought up by its shortest run (3) and
// paired with each free partner: first the stock's cards, nearest first, then
// (with a turn left) the waste's.
void SolverTraits::addTalonPairs(const SolverPosition& position, std::vector<solver::Step>& out) {
    const auto pairUp = [&](int index, const solver::Step& run) {
        const int value = position.talon[static_cast<std::size_t>(index)].value;
        for (int place = 0; place < SolverPosition::PLACES; ++place) {
            if (!isSet(position.free, place) || !isPair(value, valueAt(position, place))) continue;
            out.push_back(run);
            out.back().push_back({WASTE, placePile(place), 1});
        }
    };
    solver::Step run;
    int wasteAfterRun = position.wasteSize;
    for (int index = position.wasteSize; index < position.talonSize; ++index) {
        passStockCard(position, index, run);
        if (isKing(position.talon[static_cast<std::size_t>(index)].value)) continue;
        ++wasteAfterRun;
        pairUp(index, run);
    }
    if (position.turnsLeft < 1 || wasteAfterRun == 0) return;
    run.push_back({WASTE, STOCK, wasteAfterRun});
    for (int index = 0; index + 1 < position.wasteSize; ++index) {
        passStockCard(position, index, run);
        if (!isKing(position.talon[static_cast<std::size_t>(index)].value)) pairUp(index, run);
    }
}

// Exact within one deal: the cards left (stock Kings aside, (2)), the waste's
// size and the turns left name the position, mixed by a bijection of 64 bits.
uint64_t SolverTraits::hash(const model::Table& table) const {
    SolverPosition position;
    if (!position.read(table)) return GameTraits::hash(table);
    return hashOf(position, position.wasteSize, position.turnsLeft);
}

// (7) The same cards left, with the split nearer the start or more turns left:
// never worse, and never leading here, since every choice removes a card. From
// such a position draws bring the split on to here (stock Kings aside, (2)), or
// drawing to the end and turning the waste gives the split at the start with one
// turn less.
void SolverTraits::dominating(const model::Table& table, std::vector<uint64_t>& hashes) const {
    SolverPosition position;
    // A King on the waste (only a built table has one) would stay there: no such split is the same cards.
    if (!position.read(table) || kingsIn(position, 0, position.wasteSize) > 0) return;
    for (int waste = 0; waste < position.wasteSize; ++waste) hashes.push_back(hashOf(position, waste, position.turnsLeft));
    if (position.turnsLeft < 0) return;
    const int wasteSizes = position.talonSize - kingsIn(position, position.wasteSize, position.talonSize);
    for (int turns = position.turnsLeft + 1; turns <= pyramid::TURNS; ++turns) {
        for (int waste = 0; waste <= wasteSizes; ++waste) hashes.push_back(hashOf(position, waste, turns));
    }
}

int SolverTraits::kingsIn(const SolverPosition& position, int from, int to) {
    int kings = 0;
    for (int index = from; index < to; ++index) kings += isKing(position.talon[static_cast<std::size_t>(index)].value);
    return kings;
}

uint64_t SolverTraits::hashOf(const SolverPosition& position, int wasteSize, int turnsLeft) {
    const uint64_t turns = static_cast<uint64_t>(turnsLeft < 0 ? 0 : turnsLeft > MAX_TURNS ? MAX_TURNS : turnsLeft);
    uint64_t code = position.cards & ~position.talonKings;
    code ^= static_cast<uint64_t>(wasteSize) << 52 ^ turns << 58;
    // splitmix64's finaliser: one to one, so distinct positions never share a hash.
    code = (code ^ (code >> 30)) * 0xbf58476d1ce4e5b9ULL;
    code = (code ^ (code >> 27)) * 0x94d049bb133111ebULL;
    return code ^ (code >> 31);
}

}  // namespace pyramid
