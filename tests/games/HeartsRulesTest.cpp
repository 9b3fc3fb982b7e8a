// The rules of Hearts without a table: tricks, the human's cards, the
// computer players' choices, the exchange, the end of a game and the ad rule.
#include "games/hearts/HeartsRules.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

using namespace hearts;

// Cards by rank and suit letter in Hearts' suit order: "QS", "TH", "2C", "AD".
int cardOf(const std::string& name) {
    // A card number is 13 times the suit's place plus the rank's place: "QS" is 0 * 13 + 10 = 10,
    // "2C" is 2 * 13 + 0 = 26 and "AD" is 3 * 13 + 12 = 51.
    const std::string ranks = "23456789TJQKA", suits = "SHCD";
    return static_cast<int>(suits.find(name.at(1)) * 13 + ranks.find(name.at(0)));
}

// Keeps the order given, which matters because the computers' choices depend on where a card lies
// in the hand.
Hand handOf(std::initializer_list<const char*> names) {
    Hand hand;
    for (const char* name : names) hand.push_back(cardOf(name));
    return hand;
}

// The seats 0, 1, 2, 3 play in turn from `leader`.
Trick trickOf(int leader, std::initializer_list<const char*> names) {
    Trick trick;
    int seat = leader;
    for (const char* name : names) {
        trick.push_back({seat, cardOf(name)});
        // Wraps round the table: with leader 3, three cards belong to seats 3, 0 and 1.
        seat = (seat + 1) % SEATS;
    }
    return trick;
}

// A random source that gives the listed values and counts what was taken.
struct Draws {
    explicit Draws(std::initializer_list<uint32_t> list) : values(list) {}
    // The returned function points back to this object, which must outlive it and stay in place.
    Draw source() {
        return [this] {
            ++taken;
            // An exhausted list goes on giving 0, and the draw is still counted, so a surplus draw
            // shows in `taken`. The value is written 0u so that both returns have the same type.
            if (values.empty()) return 0u;
            const uint32_t next = values.front();
            values.pop_front();
            return next;
        };
    }
    std::deque<uint32_t> values;
    int taken = 0;
};

// trickWinner gives a position in the trick, not a seat. In the first case seat 1 leads, the King
// of Hearts lies at position 2 and so belongs to seat 3; three hearts and the Queen make 3 + 13 =
// 16 points.
TEST(HeartsRulesTest, TheHighestCardOfTheSuitLedTakesTheTrickAndItsPoints) {
    const struct {
        const char* name;
        Trick trick;
        int winnerSeat;
        int points;
    } cases[] = {
        {"three hearts and the Queen", trickOf(1, {"TH", "QS", "KH", "2H"}), 3, 16},
        {"the Ace of Spades is off suit", trickOf(0, {"TH", "AS", "KH", "2H"}), 2, 3},
        {"no heart, no Queen", trickOf(2, {"2C", "9C", "AD", "KC"}), 1, 0},
        {"off-suit Aces never win", trickOf(3, {"3D", "AS", "AH", "AC"}), 3, 1},
        {"the Queen of Spades alone", trickOf(0, {"4S", "QS", "KS", "2D"}), 2, 13},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.trick[trickWinner(c.trick)].seat, c.winnerSeat) << c.name;
        EXPECT_EQ(trickPoints(c.trick), c.points) << c.name;
    }
}

TEST(HeartsRulesTest, AHeartIsAnnouncedOncePerHandAndTheQueenEveryTime) {
    // One flag runs through all the calls below, as it does through a hand. trickMessages reads it
    // and sets it at the first heart, so the order of the calls is part of the test.
    bool heartsShown = false;
    EXPECT_EQ(trickMessages(trickOf(0, {"2C", "3C", "4C", "5C"}), heartsShown), std::vector<std::string>{});
    EXPECT_FALSE(heartsShown);
    // In order of play: the Queen before the first heart.
    EXPECT_EQ(trickMessages(trickOf(0, {"4S", "QS", "3H", "7H"}), heartsShown),
              (std::vector<std::string>{"Queen Of Spade", "Heart Card"}));
    EXPECT_TRUE(heartsShown);
    // Three hearts, but the flag is already set, so nothing is announced.
    EXPECT_EQ(trickMessages(trickOf(0, {"TH", "AS", "KH", "2H"}), heartsShown), std::vector<std::string>{});
    EXPECT_EQ(trickMessages(trickOf(2, {"KS", "QS", "2S", "9H"}), heartsShown),
              std::vector<std::string>{"Queen Of Spade"});
}

TEST(HeartsRulesTest, TheHumanLeadsAnythingButTheQueenOrAHeartInTheFirstTrick) {
    // The Queen of Diamonds and the King of Spades are there to show that neither the rank nor the
    // suit alone bars a lead.
    const struct {
        const char* card;
        int tricksPlayed;
        bool allowed;
    } cases[] = {{"QS", 0, false}, {"2H", 0, false}, {"AH", 0, false}, {"2C", 0, true}, {"KS", 0, true},
                 {"QD", 0, true},  {"QS", 1, true},  {"2H", 5, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(mayLead(cardOf(c.card), c.tricksPlayed), c.allowed) << c.card << " after " << c.tricksPlayed;
        // The hand contains each card the cases try, so a refusal comes from the rule for leads
        // and not from a card that is missing.
        EXPECT_EQ(mayPlay(handOf({"2C", "QS", "2H", "AH", "KS", "QD"}), cardOf(c.card), {}, NO_SUIT, c.tricksPlayed),
                  c.allowed)
            << "an empty trick is a lead";
    }
}

TEST(HeartsRulesTest, TheHumanFollowsSuitWhenHeCan) {
    const Hand withClubs = handOf({"3C", "9D", "QS", "AH"});
    const Hand withoutClubs = handOf({"9D", "QS", "AH"});
    const Trick clubLed = trickOf(3, {"8C"});
    EXPECT_TRUE(isValidCard(withClubs, cardOf("3C"), CLUBS));
    EXPECT_FALSE(isValidCard(withClubs, cardOf("9D"), CLUBS));
    EXPECT_FALSE(mayPlay(withClubs, cardOf("QS"), clubLed, CLUBS, 0));
    for (const char* card : {"9D", "QS", "AH"}) {
        EXPECT_TRUE(isValidCard(withoutClubs, cardOf(card), CLUBS)) << card;
        // The ban on the Queen and hearts in the first trick is for leads. A follower without the
        // suit may discard them although tricksPlayed is 0.
        EXPECT_TRUE(mayPlay(withoutClubs, cardOf(card), clubLed, CLUBS, 0)) << card << ": even in the first trick";
    }
}

// The expected positions fit a walk from the back of the hand through the first run of the suit
// led. It stops at a card lower in rank than some card on the table, or else at the front of the
// run. Rank is compared across suits: with the Two of Clubs and King of Hearts on the table, the
// Queen of Clubs counts as lower, so position 1 is chosen and not the Three.
TEST(HeartsRulesTest, AComputerFollowsByTheOrderOfItsHand) {
    const struct {
        const char* name;
        Hand hand;
        Trick trick;
        int position;
    } cases[] = {
        {"the Five of Clubs under a Nine", handOf({"KC", "5C", "3D"}), trickOf(0, {"9C"}), 1},
        {"the front of the first club run met", handOf({"5D", "KC", "AC", "2D"}), trickOf(0, {"9C"}), 1},
        {"a run down to the front of the hand", handOf({"KC", "JC", "AC"}), trickOf(0, {"2C"}), 0},
        {"lower than an off-suit card on the table", handOf({"3C", "QC"}), trickOf(0, {"2C", "KH"}), 1},
        {"without the suit: the last card", handOf({"AS", "QS", "2H"}), trickOf(0, {"5C"}), 2},
        {"without the suit even the Queen", handOf({"2H", "QS"}), trickOf(0, {"5C", "9C"}), 1},
        {"an empty trick: the last card", handOf({"2H", "QS", "7D"}), {}, 2},
    };
    for (const auto& c : cases) {
        const int led = c.trick.empty() ? NO_SUIT : suitOf(c.trick.front().card);
        EXPECT_EQ(computerFollow(c.hand, led, c.trick), c.position) << c.name;
    }
    // An empty hand has no position to give, so callers must check for -1 before indexing.
    EXPECT_EQ(computerFollow({}, CLUBS, trickOf(0, {"9C"})), -1);
}

// The first value goes to the position draw, the rest choose the suit modulo 4 in the order
// spades, hearts, clubs, diamonds. In the first case 1 and 5 both mean hearts and are drawn again,
// then 2 means clubs. From the back the Queen of Clubs is skipped and the Five led. When a suit
// offers just its Queen, the next draw is between clubs (0) and diamonds (1).
TEST(HeartsRulesTest, AComputerLeadsTheFirstTrickWithANonQueenOfADrawnSuitOtherThanHearts) {
    const Hand hand = handOf({"2C", "5C", "QC", "9D", "QS", "3H", "KD", "4H"});
    struct Case {
        const char* name;
        std::initializer_list<uint32_t> draws;  // the position draw, then the suit draws
        const char* led;
        int drawsTaken;
    };
    const Case cases[] = {
        {"hearts drawn twice, then clubs; the Queen is passed over", {7, 1, 5, 2}, "5C", 4},
        {"diamonds: the last diamond", {0, 3}, "KD", 2},
        // Spades: only the Queen. The suit is drawn again among clubs and diamonds.
        {"only the Queen of the suit drawn", {0, 0, 1}, "KD", 3},
        {"only the Queen, then clubs", {0, 4, 0}, "5C", 3},
    };
    for (const Case& c : cases) {
        Draws draws(c.draws);
        const Lead lead = computerLead(hand, true, draws.source());
        // Stops here on a negative position, which would become a huge index in the next line.
        ASSERT_GE(lead.position, 0) << c.name;
        EXPECT_EQ(hand[static_cast<std::size_t>(lead.position)], cardOf(c.led)) << c.name;
        EXPECT_EQ(lead.drawnSuit, suitOf(cardOf(c.led))) << c.name;
        // The number of draws is part of the behaviour: one more or one less would shift the
        // values for whatever draws from the same source next.
        EXPECT_EQ(draws.taken, c.drawsTaken) << c.name;
    }
}

// With five cards the draw is taken modulo 4, so 7 gives position 3 and 4 gives position 0.
// Position 4, the last card, cannot come up.
TEST(HeartsRulesTest, AComputerLeadsALaterTrickWithARandomCardButTheLast) {
    const Hand five = handOf({"2C", "5C", "QS", "9D", "3H"});
    for (uint32_t value : {0u, 3u, 7u, 4u}) {
        Draws draws({value});
        const Lead lead = computerLead(five, false, draws.source());
        EXPECT_EQ(lead.position, static_cast<int>(value % 4)) << value;
        EXPECT_EQ(lead.drawnSuit, NO_SUIT);
    }
    Draws none({9});
    // A single card needs its own case, as size minus one would make the modulo zero.
    EXPECT_EQ(computerLead(handOf({"QS"}), false, none.source()).position, 0);
    EXPECT_EQ(none.taken, 0) << "one card: nothing to draw";
}

// Returns the seat holding the card, wherever it lies in that hand, or -1 when nobody has it.
TEST(HeartsRulesTest, TheTwoOfClubsLeadsTheFirstTrick) {
    Hands hands{handOf({"3C"}), handOf({"QS"}), handOf({"AH", "2C"}), handOf({"4D"})};
    EXPECT_EQ(firstLeader(hands), 2);
    hands[2] = handOf({"AH"});
    EXPECT_EQ(firstLeader(hands), -1);
}

TEST(HeartsRulesTest, PartnersSwapThreeCardsIntoTheGivenPlaces) {
    // Hands 0..3 hold cards 0..12, 13..25, ...; seat 0 marks 0, 5 and 12, the others 10, 11 and 12.
    Hands start;
    std::array<std::vector<bool>, SEATS> marked;
    for (int seat = 0; seat < SEATS; ++seat) {
        // The number tells where a card started: 23 is seat 1, position 10, since 1 * 13 + 10 =
        // 23. That makes a swapped card easy to trace in the checks below.
        for (int i = 0; i < HAND_SIZE; ++i) start[static_cast<std::size_t>(seat)].push_back(seat * 13 + i);
        marked[static_cast<std::size_t>(seat)].assign(HAND_SIZE, false);
        for (int i : seat == 0 ? std::vector<int>{0, 5, 12} : std::vector<int>{10, 11, 12}) {
            marked[static_cast<std::size_t>(seat)][static_cast<std::size_t>(i)] = true;
        }
    }
    // The first three kinds pair the human with the left, right and opposite seat, and the
    // remaining two seats exchange with each other.
    const struct {
        int kind;
        int humanPartner;  // -1: no exchange
        int otherPair[2];
    } cases[] = {{1, 1, {2, 3}}, {2, 3, {1, 2}}, {3, 2, {1, 3}}, {4, -1, {0, 0}}};
    for (const auto& c : cases) {
        Hands hands = start;
        // The swaps are worked out from the marks, then applied to a fresh copy, so one kind does
        // not disturb the next.
        applySwaps(hands, exchangeSwaps(c.kind, marked));
        if (c.humanPartner < 0) {
            EXPECT_EQ(hands, start) << "the fourth hand keeps its cards";
            continue;
        }
        const Hand& human = hands[0];
        const Hand& partner = hands[static_cast<std::size_t>(c.humanPartner)];
        // The partner's first card number. For kind 2 the partner is seat 3, the base is 39, and
        // the human should receive 49, 50 and 51.
        const int base = c.humanPartner * 13;
        EXPECT_EQ((std::vector<int>{human[0], human[5], human[12]}), (std::vector<int>{base + 10, base + 11, base + 12}))
            << "kind " << c.kind << ": the received cards in the places of the given ones";
        EXPECT_EQ((std::vector<int>{partner[10], partner[11], partner[12]}), (std::vector<int>{0, 5, 12}))
            << "kind " << c.kind;
        const int a = c.otherPair[0], b = c.otherPair[1];
        // Both of these seats marked 10 to 12, so equal positions change places; one card is
        // checked in each direction.
        EXPECT_EQ(hands[static_cast<std::size_t>(a)][10], b * 13 + 10) << "kind " << c.kind;
        EXPECT_EQ(hands[static_cast<std::size_t>(b)][12], a * 13 + 12) << "kind " << c.kind;
    }
    EXPECT_EQ(nextExchangeKind(1), 2);
    EXPECT_EQ(nextExchangeKind(3), 4);
    EXPECT_EQ(nextExchangeKind(4), 1);
}

TEST(HeartsRulesTest, RandomChoicesAreDifferentPositionsAndNames) {
    Draws positions({3, 16, 5, 5, 25});
    // Values are taken modulo 13 and repeats are skipped: 3 is kept, 16 falls on 3 again, 5 is
    // kept once, and 25 gives 12.
    EXPECT_EQ(chooseExchangePositions(positions.source()), (std::vector<int>{3, 5, 12}));
    // 27 names: 26 and 52 fall on 0, so the last name is never drawn.
    Draws names({26, 0, 51, 52, 1});
    // The result keeps the order of drawing: 26 gives 0, the next 0 is a repeat, 51 gives 25, 52
    // is 0 again, and 1 completes the three.
    EXPECT_EQ(chooseNameIndices(27, names.source()), (std::array<int, 3>{0, 25, 1}));
}

TEST(HeartsRulesTest, AGameEndsAtFortyAndATieForTheLowestIsTheHumansWin) {
    const struct {
        // The human's total comes first. A total of 40 at any seat ends the game, and then he wins
        // unless somebody has fewer points. With 30, 40, 30 and 35, seat 1 ends it and the human's
        // 30 is not beaten.
        std::array<int, SEATS> totals;
        GameResult result;
    } cases[] = {
        {{38, 41, 20, 25}, GameResult::Lost},   // seat 2 has fewer points
        {{30, 40, 30, 35}, GameResult::Won},    // tied for the lowest
        {{39, 39, 12, 7}, GameResult::GoesOn},  // nobody at 40
        {{40, 45, 41, 42}, GameResult::Won},    // at 40 yet the lowest
        {{41, 30, 50, 20}, GameResult::Lost},
        {{0, 26, 0, 0}, GameResult::GoesOn},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkWinCondition(c.totals), c.result)
            << c.totals[0] << " " << c.totals[1] << " " << c.totals[2] << " " << c.totals[3];
    }
}

TEST(HeartsRulesTest, TheFirstDealShowsNoAdAndAnArmedLaterDealShowsOne) {
    // Both flags are changed by the calls, so the three calls form one sequence: the first uses up
    // `first` and leaves `armed` alone, the second uses up `armed`, and the third finds neither
    // set.
    bool first = true, armed = true;
    EXPECT_FALSE(adAfterDeal(first, armed));
    EXPECT_FALSE(first);
    EXPECT_TRUE(armed) << "the first deal leaves it armed";
    EXPECT_TRUE(adAfterDeal(first, armed));
    EXPECT_FALSE(armed);
    EXPECT_FALSE(adAfterDeal(first, armed)) << "until it is armed again";
}

}  // namespace
