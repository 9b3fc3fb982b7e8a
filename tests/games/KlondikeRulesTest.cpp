/*
 * Holds the Klondike rule functions to lists of cases, without an engine, a scene or a dealt
 * table. They cover which moves are legal, which foundation a card is sent to, and what a move
 * earns in both scorings. Cases name their cards as short strings, which c turns into card values
 * and top into optional pile tops, with null standing for an empty pile. The rules are called
 * directly with those values and share no state, so rows can be added or reordered freely. Ranks
 * are numbered from the Deuce as 1 to the Ace as 13 although the Ace plays low, so the rows around
 * Ace, Deuce and King matter most.
 */
#include "games/klondike/KlondikeRules.h"

#include <gtest/gtest.h>

namespace {

using klondike::CardValue;
using klondike::PileKind;
using klondike::Scoring;
using klondike::TopCard;

// "7H" -> value 6 of Hearts (Deuce = 1 ... Ace = 13).
CardValue c(const char* name) {
    // The position in this string plus one is the value: 'T' is at 8, so a Ten is 9, and the King
    // is 12.
    static const std::string ranks = "23456789TJQKA";
    const char suit = name[1];
    // Any letter other than C, H or S ends up as Diamonds, so a mistyped suit in a case is not
    // noticed here.
    const char* suitName = suit == 'C' ? "Clubs" : suit == 'H' ? "Hearts" : suit == 'S' ? "Spades" : "Diamonds";
    return {static_cast<int>(ranks.find(name[0])) + 1, suitName};
}

// The explicit TopCard gives both branches of the conditional a common type.
TopCard top(const char* name) { return name ? TopCard(c(name)) : std::nullopt; }

// One question to canMove. The moving card is the one that would land on destTop, and groupSize
// counts it together with the cards it carries.
struct MoveCase {
    const char* moving;
    int groupSize;
    PileKind dest;
    const char* destTop;  // null: the pile is empty
    bool allowed;
};

// Plain arithmetic on the values would get the Ace wrong. A King (12) is one below an Ace (13),
// yet may not go on it, while an Ace (13) does go on a black Deuce (1), and a Deuce follows its
// Ace on a foundation.
TEST(KlondikeRulesTest, CanMoveFollowsColumnAndFoundationRules) {
    const MoveCase cases[] = {
        {"KS", 1, PileKind::Column, nullptr, true},       // a King opens an empty column
        {"KH", 3, PileKind::Column, nullptr, true},
        {"QH", 1, PileKind::Column, nullptr, false},
        {"AH", 1, PileKind::Column, nullptr, false},
        {"7H", 1, PileKind::Column, "8S", true},          // one lower, other colour
        {"7D", 2, PileKind::Column, "8C", true},
        {"7H", 1, PileKind::Column, "8D", false},         // same colour
        {"7H", 1, PileKind::Column, "9S", false},
        {"8H", 1, PileKind::Column, "7S", false},
        {"AH", 1, PileKind::Column, "2C", true},          // the Ace is low
        {"AH", 1, PileKind::Column, "2D", false},
        {"KH", 1, PileKind::Column, "AS", false},         // never a King on an Ace
        {"QS", 1, PileKind::Column, "KH", true},
        {"AD", 1, PileKind::Foundation, nullptr, true},
        {"KD", 1, PileKind::Foundation, nullptr, false},
        {"2D", 1, PileKind::Foundation, nullptr, false},
        {"2D", 1, PileKind::Foundation, "AD", true},      // a Deuce on its Ace
        {"2H", 1, PileKind::Foundation, "AD", false},
        {"3D", 1, PileKind::Foundation, "2D", true},
        {"4D", 1, PileKind::Foundation, "2D", false},
        {"KC", 1, PileKind::Foundation, "QC", true},
        {"3D", 2, PileKind::Foundation, "2D", false},     // only single cards to a foundation
        {"AC", 2, PileKind::Foundation, nullptr, false},
        {"KS", 1, PileKind::Waste, nullptr, false},
        {"7H", 1, PileKind::Waste, "8S", false},
        {"AD", 1, PileKind::Stock, nullptr, false},
    };
    for (const MoveCase& m : cases) {
        // The message spells out the row, because a failure inside the loop would otherwise not
        // tell which case it was.
        EXPECT_EQ(klondike::canMove(c(m.moving), m.groupSize, m.dest, top(m.destTop)), m.allowed)
            << m.moving << " x" << m.groupSize << " onto " << (m.destTop ? m.destTop : "empty") << " pile "
            << static_cast<int>(m.dest);
    }
}

// This overload also takes the source pile. The first two moves would be legal by rank and suit,
// and are refused only because the card already lies on a foundation; from the waste the same Ace
// is accepted, and a card may come back down to a column.
TEST(KlondikeRulesTest, ACardOnAFoundationNeverGoesToAFoundation) {
    EXPECT_FALSE(klondike::canMove(c("AS"), 1, PileKind::Foundation, PileKind::Foundation, std::nullopt));
    EXPECT_FALSE(klondike::canMove(c("2S"), 1, PileKind::Foundation, PileKind::Foundation, top("AS")));
    EXPECT_TRUE(klondike::canMove(c("AS"), 1, PileKind::Waste, PileKind::Foundation, std::nullopt));
    EXPECT_TRUE(klondike::canMove(c("QH"), 1, PileKind::Foundation, PileKind::Column, top("KS")));
}

// The result is an index from 0 to 3, or -1 when no foundation fits and none is empty. An index
// does not mean that the move is legal: the King of Diamonds gets 0 with all four empty, though
// canMove refuses a King there.
TEST(KlondikeRulesTest, FindDestStackPrefersTheSuitsFoundationThenTheFirstEmptyOne) {
    struct Case {
        const char* card;
        std::array<const char*, 4> tops;
        int expected;
    } cases[] = {
        {"3H", {nullptr, "2C", "2H", nullptr}, 2},  // its suit's foundation, past an empty one
        {"2S", {"4C", nullptr, "AS", nullptr}, 2},  // a Deuce on its Ace
        {"9H", {"2C", nullptr, "2H", nullptr}, 1},  // no fit: the first empty foundation
        {"KD", {nullptr, nullptr, nullptr, nullptr}, 0},
        {"9H", {"2C", "3S", "2H", "QD"}, -1},
    };
    for (const Case& test : cases) {
        std::array<TopCard, 4> tops;
        for (std::size_t i = 0; i < 4; ++i) tops[i] = top(test.tops[i]);
        EXPECT_EQ(klondike::findDestStack(c(test.card), tops), test.expected) << test.card;
    }
}

// In Standard a column card going home earns 10, and 5 more if it uncovers a card, which makes 15;
// a waste card earns 15 at once. Vegas pays 75 for each move to a foundation and nothing for a
// move to a column, and uncovering a card makes no difference.
TEST(KlondikeRulesTest, PointsOfAMoveInBothScorings) {
    struct Case {
        PileKind src, dest;
        bool uncovers;
        int standard, vegas;
    } cases[] = {
        {PileKind::Waste, PileKind::Foundation, false, 15, 75},
        {PileKind::Column, PileKind::Foundation, false, 10, 75},
        {PileKind::Column, PileKind::Foundation, true, 15, 75},
        {PileKind::Foundation, PileKind::Foundation, false, 10, 75},
        {PileKind::Waste, PileKind::Column, false, 5, 0},
        {PileKind::Column, PileKind::Column, false, 0, 0},
        {PileKind::Column, PileKind::Column, true, 5, 0},
        {PileKind::Foundation, PileKind::Column, false, 0, 0},
    };
    // Each row is asked twice, so a change to one scoring cannot slip into the other unseen.
    for (const Case& test : cases) {
        EXPECT_EQ(klondike::movePoints(Scoring::Standard, test.src, test.dest, test.uncovers), test.standard)
            << static_cast<int>(test.src) << " -> " << static_cast<int>(test.dest) << " uncovers " << test.uncovers;
        EXPECT_EQ(klondike::movePoints(Scoring::Vegas, test.src, test.dest, test.uncovers), test.vegas)
            << static_cast<int>(test.src) << " -> " << static_cast<int>(test.dest);
    }
}

}  // namespace
