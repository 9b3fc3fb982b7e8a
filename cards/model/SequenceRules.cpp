/*
 * Judges sequences by card value, with isOneAbove() as the one place that knows how the Ace
 * counts. The fit and run tests build on it and add their own checks of suit, colour and facing.
 */
#include "cards/model/SequenceRules.h"

namespace model {

bool isOneAbove(int next, int previous, AceRank ace) {
    switch (ace) {
        case AceRank::Low:
            if (previous == ACE) return next == DEUCE;
            // The Ace has value 13, so without the first test it would follow the King.
            return next != ACE && next == previous + 1;
        case AceRank::High:
        case AceRank::ValuesOnly:
            return next == previous + 1 && previous != ACE;
        case AceRank::BothSides:
            return next == previous + 1 || (previous == ACE && next == DEUCE);
    }
    return false;
}

bool isOneApart(int a, int b, AceRank ace) { return isOneAbove(a, b, ace) || isOneAbove(b, a, ace); }

bool differentColours(const Card& a, const Card& b) { return a.black != b.black; }

bool fitsFoundationUpInSuit(const Card& moving, const Card* top, AceRank ace) {
    if (!top) return moving.value == lowestValue(ace);
    return moving.suit == top->suit && isOneAbove(moving.value, top->value, ace);
}

bool fitsDownAlternating(const Card& moving, const Card& top, AceRank ace) {
    // The top card is passed as the higher one: a red Five (4) fits on a black Six (5).
    return differentColours(moving, top) && isOneAbove(top.value, moving.value, ace);
}

bool isDescendingRun(const std::vector<Card>& cards, std::size_t from, const RunRule& rule) {
    if (from >= cards.size()) return false;
    if (!cards[from].faceUp) return false;
    for (std::size_t i = from + 1; i < cards.size(); ++i) {
        const Card& lower = cards[i - 1];
        const Card& upper = cards[i];
        // The card nearer the bottom has the higher value, so it takes the role of next.
        if (!upper.faceUp || !isOneAbove(lower.value, upper.value, rule.ace)) return false;
        if (rule.alternating && !differentColours(lower, upper)) return false;
        if (rule.sameSuit && lower.suit != upper.suit) return false;
    }
    return true;
}

std::size_t topRunLength(const std::vector<Card>& cards, const RunRule& rule) {
    std::size_t length = 0;
    for (std::size_t from = cards.size(); from-- > 0;) {
        // A longer run contains every shorter one above it, so the first failure ends the search.
        if (!isDescendingRun(cards, from, rule)) break;
        length = cards.size() - from;
    }
    return length;
}

}  // namespace model
