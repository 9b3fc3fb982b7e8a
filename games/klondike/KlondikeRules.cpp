/*
 * Judges placements and points from card values alone, keeping no state and changing no pile. Both
 * canMove forms end in fitsColumn or fitsFoundation; the one that knows the source first refuses
 * foundation to foundation. findDestStack only proposes an index, so its answer still needs
 * canMove before cards go there.
 */
#include "games/klondike/KlondikeRules.h"

#include "cards/CardNames.h"

namespace klondike {
namespace {

constexpr int DEUCE = 1;
constexpr int RANKS_BETWEEN_ACE_AND_DEUCE = ACE - DEUCE;

// `next` comes right after `previous` in an ascending run where the Ace is low.
bool follows(int next, int previous) {
    return next == previous + 1 || (previous == ACE && next == DEUCE);
}

}  // namespace

bool fitsColumn(const CardValue& moving, const TopCard& top) {
    if (!top) return moving.value == KING;
    if (moving.value == KING) return false;  // t = c + 1 would let a King onto an Ace
    // The second test is the Ace on a Deuce: 13 == 1 + 12, and no other pair within 1..13 is 12
    // apart.
    const bool oneLower = top->value == moving.value + 1 || moving.value == top->value + RANKS_BETWEEN_ACE_AND_DEUCE;
    return oneLower && cards::isBlackSuit(top->suit) != cards::isBlackSuit(moving.suit);
}

bool fitsFoundation(const CardValue& moving, const TopCard& top) {
    if (!top) return moving.value == ACE;
    return follows(moving.value, top->value) && moving.suit == top->suit;
}

bool canMove(const CardValue& moving, int groupSize, PileKind dest, const TopCard& destTop) {
    switch (dest) {
        case PileKind::Column:
            // The group's size is not checked here: the lowest card alone decides, so the caller
            // must pass a proper run.
            return fitsColumn(moving, destTop);
        case PileKind::Foundation:
            return groupSize == 1 && fitsFoundation(moving, destTop);
        case PileKind::Waste:
        case PileKind::Stock:
            return false;
    }
    return false;
}

bool canMove(const CardValue& moving, int groupSize, PileKind src, PileKind dest, const TopCard& destTop) {
    if (src == PileKind::Foundation && dest == PileKind::Foundation) return false;
    return canMove(moving, groupSize, dest, destTop);
}

int findDestStack(const CardValue& card, const std::array<TopCard, 4>& foundationTops) {
    for (std::size_t i = 0; i < foundationTops.size(); ++i) {
        const TopCard& top = foundationTops[i];
        if (top && follows(card.value, top->value) && card.suit == top->suit) return static_cast<int>(i);
    }
    // Rank plays no part in this fallback: an unmatched Five still gets the first empty index, and
    // fitsFoundation then turns it down.
    for (std::size_t i = 0; i < foundationTops.size(); ++i) {
        if (!foundationTops[i]) return static_cast<int>(i);
    }
    return -1;
}

int movePoints(Scoring scoring, PileKind src, PileKind dest, bool uncovers) {
    if (scoring == Scoring::Vegas) return dest == PileKind::Foundation ? 75 : 0;
    int points = 0;
    // Standard points add up: a column card going to a foundation and uncovering earns 10 + 5 =
    // 15, while foundation to column earns 0.
    if (dest == PileKind::Foundation) points = src == PileKind::Waste ? 15 : 10;
    if (src == PileKind::Waste && dest == PileKind::Column) points += 5;
    if (src == PileKind::Column && uncovers) points += 5;
    return points;
}

}  // namespace klondike
