/*
 * Checks the rules that decide whether one card may follow another. The comparison of two values
 * under an ace rule comes first, since the foundation and run checks take the same ace rule and
 * add suit, colour and face-up conditions. The cards are plain values built by one helper, so no
 * engine or deck is needed.
 */
#include <gtest/gtest.h>

#include "cards/model/SequenceRules.h"

namespace {

using model::AceRank;
using model::Card;

// A value is one less than the number on the card, so the bare 9 and 10 further down are a Ten and
// a Jack.
constexpr int TWO = model::DEUCE, THREE = 2, QUEEN = 11, KING = model::KING, ACE = model::ACE;

// Suits 0 and 2 are black, 1 and 3 red, so two cards may share a colour without sharing a suit.
Card card(int value, int suit, bool faceUp = true) { return {0, value, suit, suit == 0 || suit == 2, faceUp}; }

TEST(SequenceRules, OneAboveByHowTheAceCounts) {
    struct Case {
        int next, previous;
        AceRank ace;
        bool above;
    } cases[] = {
        {THREE, TWO, AceRank::Low, true},      {TWO, ACE, AceRank::Low, true},
        {ACE, KING, AceRank::Low, false},      {KING, QUEEN, AceRank::Low, true},
        {ACE, KING, AceRank::High, true},      {TWO, ACE, AceRank::High, false},
        {ACE, KING, AceRank::BothSides, true}, {TWO, ACE, AceRank::BothSides, true},
        {TWO, KING, AceRank::BothSides, false}, {ACE, KING, AceRank::ValuesOnly, true},
        {TWO, ACE, AceRank::ValuesOnly, false}, {THREE, ACE, AceRank::Low, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model::isOneAbove(c.next, c.previous, c.ace), c.above)
            << c.next << " after " << c.previous << " with ace rule " << static_cast<int>(c.ace);
    }
    // Order does not matter here: the Ace touches both the King and the Two, but those two do not
    // touch each other.
    EXPECT_TRUE(model::isOneApart(KING, ACE, AceRank::BothSides));
    EXPECT_TRUE(model::isOneApart(ACE, TWO, AceRank::BothSides));
    EXPECT_FALSE(model::isOneApart(KING, TWO, AceRank::BothSides));
}

TEST(SequenceRules, FoundationsBuildUpInSuitFromTheirLowestCard) {
    const Card aceOfClubs = card(ACE, 0), twoOfClubs = card(TWO, 0), twoOfHearts = card(TWO, 1);
    // A null top card stands for an empty foundation, which opens with the lowest card: the Ace
    // when it counts low, the Two when it counts high.
    EXPECT_TRUE(model::fitsFoundationUpInSuit(aceOfClubs, nullptr, AceRank::Low));
    EXPECT_FALSE(model::fitsFoundationUpInSuit(twoOfClubs, nullptr, AceRank::Low));
    EXPECT_TRUE(model::fitsFoundationUpInSuit(twoOfClubs, &aceOfClubs, AceRank::Low));
    EXPECT_FALSE(model::fitsFoundationUpInSuit(twoOfHearts, &aceOfClubs, AceRank::Low));
    EXPECT_TRUE(model::fitsFoundationUpInSuit(twoOfClubs, nullptr, AceRank::High));
}

TEST(SequenceRules, RunsDownByColourSuitOrValue) {
    // Black King, red Queen, black Jack: alternating; then a red Ten of the Jack's colour breaks it.
    const std::vector<Card> alternating = {card(KING, 0), card(QUEEN, 1), card(10, 2)};
    // After the ace rule come the flags for alternating colours and for one suit.
    const model::RunRule colours{AceRank::Low, true, false};
    EXPECT_TRUE(model::isDescendingRun(alternating, 0, colours));
    EXPECT_EQ(model::topRunLength(alternating, colours), 3u);
    std::vector<Card> broken = alternating;
    broken.push_back(card(9, 0));
    EXPECT_FALSE(model::isDescendingRun(broken, 0, colours));
    // Counted from the end of the list: the Ten and the Jack are both black, so the run is the Ten
    // alone, though the three cards under it still alternate.
    EXPECT_EQ(model::topRunLength(broken, colours), 1u);
    EXPECT_TRUE(model::isDescendingRun(broken, 0, model::RunRule{}));  // values only

    const std::vector<Card> sameSuit = {card(KING, 1), card(QUEEN, 1), card(10, 3)};
    EXPECT_EQ(model::topRunLength(sameSuit, model::RunRule{AceRank::Low, false, true}), 1u);
    const std::vector<Card> faceDown = {card(KING, 1, false), card(QUEEN, 0)};
    EXPECT_FALSE(model::isDescendingRun(faceDown, 0, colours));
    // The face-down King cannot join a run, so only the Queen counts.
    EXPECT_EQ(model::topRunLength(faceDown, colours), 1u);
    // A run down to the Ace: the Ace is the lowest card where it counts low.
    EXPECT_TRUE(model::isDescendingRun({card(THREE, 0), card(TWO, 1), card(ACE, 0)}, 0, colours));
}

}  // namespace
