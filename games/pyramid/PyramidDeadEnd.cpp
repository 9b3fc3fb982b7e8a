// A position is lost when the pyramid cards of some two partner ranks (Five and
// Eight, say) cannot all find partners at once.
//
// Every pyramid card must go, and (Kings aside) only in a pair with a card of
// the partner rank; each card goes once, so the pairs that clear the pyramid
// match its cards of the two ranks with distinct partners. A pair always has a
// pyramid card in it (the waste's top pairs only with a pyramid card), and two
// pyramid cards of which one lies over the other, directly or through others,
// never pair: the lower one is not free until the upper one has gone. Nor can
// the pairs come in any order: a pair whose card lies over a card of another
// pair must go first. So if no matching covers the pyramid cards of two partner
// ranks using only pairs that could happen, in an order without a cycle, the
// position is lost. (The winning line would give one: its pairs of those ranks,
// in the order it makes them.)
//
// Talon cards that can never be played are left out first. With no turn of
// the waste left, a waste card leaves only from the waste's top, paired with a
// pyramid card: a waste card with no pyramid card of its partner rank left
// never leaves, and the cards under it never come to the top again.
#include "games/pyramid/PyramidDeadEnd.h"

#include <array>

#include "games/pyramid/PyramidRules.h"
#include "games/pyramid/PyramidSolverPosition.h"

namespace pyramid {
namespace {

constexpr int VALUES = 14;
constexpr int MAX_OF_VALUE = 8;  // a deck has four; a built table may have more

// The cards of one value that may still pair: a pyramid place, or the talon (-1).
struct Candidates {
    std::array<int, MAX_OF_VALUE> place{};
    int count = 0;
    bool tooMany = false;
    void add(int where) {
        if (count == MAX_OF_VALUE) tooMany = true;
        else place[static_cast<std::size_t>(count++)] = where;
    }
};

constexpr int TALON = -1;

bool canMeet(int a, int b) {
    if (a == TALON && b == TALON) return false;
    if (a == TALON || b == TALON) return true;
    return !((SolverPosition::over(a) | SolverPosition::under(a)) >> b & 1u);
}

// The pairs of a matching: each a pyramid place or TALON on either side.
struct Pairs {
    std::array<std::array<int, 2>, MAX_OF_VALUE> cards{};
    int count = 0;
};

uint32_t placesOf(const std::array<int, 2>& pair) {
    uint32_t mask = 0;
    for (const int card : pair) {
        if (card != TALON) mask |= 1u << card;
    }
    return mask;
}

uint32_t overOf(const std::array<int, 2>& pair) {
    uint32_t mask = 0;
    for (const int card : pair) {
        if (card != TALON) mask |= SolverPosition::over(card);
    }
    return mask;
}

// Whether the pairs can be made one after the other, each after every pair
// with a card lying over one of its cards.
bool canBeOrdered(const Pairs& pairs) {
    std::array<uint32_t, MAX_OF_VALUE> places{}, over{};
    for (int i = 0; i < pairs.count; ++i) {
        places[static_cast<std::size_t>(i)] = placesOf(pairs.cards[static_cast<std::size_t>(i)]);
        over[static_cast<std::size_t>(i)] = overOf(pairs.cards[static_cast<std::size_t>(i)]);
    }
    unsigned left = (1u << pairs.count) - 1;
    while (left) {
        uint32_t waiting = 0;  // the places of the pairs still to make
        for (int i = 0; i < pairs.count; ++i) {
            if (left >> i & 1u) waiting |= places[static_cast<std::size_t>(i)];
        }
        bool made = false;
        for (int i = 0; i < pairs.count; ++i) {
            if (!(left >> i & 1u) || (over[static_cast<std::size_t>(i)] & waiting)) continue;
            left &= ~(1u << i);
            made = true;
        }
        if (!made) return false;
    }
    return true;
}

// Whether the cards of `low` from `index` on can be matched with unused cards
// of `high` (in `used`) so that every pyramid card of both values is in a pair
// and the pairs can be ordered.
bool matchFrom(const Candidates& low, const Candidates& high, int index, unsigned used, Pairs& pairs) {
    if (index == low.count) {
        for (int j = 0; j < high.count; ++j) {
            if (high.place[static_cast<std::size_t>(j)] != TALON && !(used >> j & 1u)) return false;
        }
        return canBeOrdered(pairs);
    }
    const int card = low.place[static_cast<std::size_t>(index)];
    if (card == TALON && matchFrom(low, high, index + 1, used, pairs)) return true;  // a talon card may stay
    for (int j = 0; j < high.count; ++j) {
        const int partner = high.place[static_cast<std::size_t>(j)];
        if (used >> j & 1u || !canMeet(card, partner)) continue;
        pairs.cards[static_cast<std::size_t>(pairs.count++)] = {card, partner};
        const bool found = matchFrom(low, high, index + 1, used | 1u << j, pairs);
        --pairs.count;
        if (found) return true;
    }
    return false;
}

// A card with a partner left in the pyramid (the waste's top pairs only there).
bool pairsInPyramid(int value, const std::array<bool, VALUES>& inPyramid) {
    for (int partner = 1; partner < VALUES; ++partner) {
        if (inPyramid[static_cast<std::size_t>(partner)] && isPair(value, partner)) return true;
    }
    return false;
}

// The first talon card that can still be played: with no turn left, the cards
// under a waste card that no pyramid card pairs with are out of play.
int firstLiveTalonCard(const SolverPosition& position, const std::array<bool, VALUES>& inPyramid) {
    if (position.turnsLeft > 0) return 0;
    for (int index = position.wasteSize - 1; index >= 0; --index) {
        if (!pairsInPyramid(position.talon[static_cast<std::size_t>(index)].value, inPyramid)) return index + 1;
    }
    return 0;
}

}  // namespace

bool isLost(const SolverPosition& position) {
    std::array<Candidates, VALUES> byValue{};
    std::array<bool, VALUES> inPyramid{};
    for (int place = 0; place < SolverPosition::PLACES; ++place) {
        if (!(position.present >> place & 1u)) continue;
        const int value = position.places[static_cast<std::size_t>(place)].value;
        if (value <= 0 || value >= VALUES) return false;  // not a card this proof knows
        byValue[static_cast<std::size_t>(value)].add(place);
        inPyramid[static_cast<std::size_t>(value)] = true;
    }
    for (int index = firstLiveTalonCard(position, inPyramid); index < position.talonSize; ++index) {
        const int value = position.talon[static_cast<std::size_t>(index)].value;
        if (value > 0 && value < VALUES) byValue[static_cast<std::size_t>(value)].add(TALON);
    }
    for (int low = 1; low < VALUES; ++low) {
        for (int high = low + 1; high < VALUES; ++high) {
            if (!isPair(low, high)) continue;
            const Candidates& lows = byValue[static_cast<std::size_t>(low)];
            const Candidates& highs = byValue[static_cast<std::size_t>(high)];
            if (lows.tooMany || highs.tooMany) continue;
            if (!inPyramid[static_cast<std::size_t>(low)] && !inPyramid[static_cast<std::size_t>(high)]) continue;
            Pairs pairs;
            if (!matchFrom(lows, highs, 0, 0, pairs)) return true;
        }
    }
    return false;
}

}  // namespace pyramid
