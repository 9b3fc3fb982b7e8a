// The play of tricks: the first leader, the human's lead and follow, the
// computer players' leads and follows, the pauses, and the clearing of a trick.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "games/hearts/HeartsLayout.h"
#include "tests/games/HeartsFixture.h"

namespace heartstest {
namespace {

class HeartsPlayTest : public HeartsTest {
protected:
    // A hand without exchange dealing `deal`, one second before its first lead;
    // `leadDraws` are the numbers a computer leader then draws.
    void startHand(const Deal& deal, const std::vector<uint32_t>& leadDraws = {}) {
        startTable();
        waitForDeal();
        nextHand(deal, 4);
        EXPECT_FALSE(table->leaderChosen);
        eng::random::queue(leadDraws);
        advance(1.0);
        EXPECT_TRUE(table->leaderChosen);
        EXPECT_EQ(eng::random::queuedCount(), 0u);
    }
};

// Seat 2 holds the Two of Clubs and no spade but the Queen; the human has clubs and one diamond.
const Deal diamondsDeal = {{
    {"3C", "4C", "9D", "QH", "AH", "2H", "5S", "6S", "7S", "8S", "9S", "TS", "JS"},
    {"KS", "AS", "5C", "TD", "JD", "KD", "AD", "3H", "4H", "5H", "6H", "7H", "8H"},
    {"2C", "QS", "QD", "6C", "7C", "8C", "9H", "TH", "JH", "KH", "2D", "3D", "4D"},
    {"9C", "TC", "JC", "QC", "KC", "AC", "2S", "3S", "4S", "5D", "6D", "7D", "8D"},
}};

TEST_F(HeartsPlayTest, AComputerLeaderAndFollowersPlayByTheirRulesAndThePausesOfTheTable) {
    // The position draw, then hearts (drawn again) and spades, of which seat 2 holds only
    // the Queen: the suit is drawn again among clubs and diamonds, and diamonds come.
    startHand(diamondsDeal, {5, 1, 0, 1});
    EXPECT_EQ(table->currentPlayer, 0);
    EXPECT_EQ(trickNames(), (std::vector<std::string>{"2:4D", "3:5D"}))
        << "the last diamond that is not a Queen; then the run's front, none being lower than 4D";
    EXPECT_EQ(seat(2)->nameLabel->getColor(), eng::Color3B::GREEN) << "the leader's name";
    EXPECT_EQ(seat(0)->nameLabel->getColor(), eng::Color3B::WHITE);
    takeEffects();

    tapHumanCard("3C");
    EXPECT_EQ(bubbleText(), "Play a valid card") << "a club on a diamond lead, holding a diamond";
    EXPECT_EQ(trickNames().size(), 2u);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"invalidmove.wav"});
    tapHumanCard("9D");
    EXPECT_EQ(trickNames(), (std::vector<std::string>{"2:4D", "3:5D", "0:9D"}));
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"cardplace.wav"});
    EXPECT_TRUE(table->humanPlayed);
    tapHumanCard("3C");
    EXPECT_EQ(trickNames().size(), 3u) << "one card per trick";
    // The behind cards close the gap at once: the Queen of Hearts takes the Nine's place.
    EXPECT_EQ(handCard(0, 2)->sprite->getPosition(), hearts::layout::handPlace(0, 2, 1280, 800));

    advance(0.65);
    EXPECT_EQ(trickNames().size(), 3u);
    advance(0.1);
    EXPECT_EQ(trickNames(), (std::vector<std::string>{"2:4D", "3:5D", "0:9D", "1:TD"}))
        << "seat 1's lowest diamond above the others is the front of its run";
    EXPECT_TRUE(table->trickComplete);
    advance(0.9);
    EXPECT_EQ(table->tricksPlayed, 0) << "the trick stays a second";
    advance(0.15);
    EXPECT_EQ(table->tricksPlayed, 1);
    EXPECT_TRUE(table->trick->count() == 0);
    EXPECT_EQ(table->currentPlayer, 1);
    EXPECT_EQ(seat(1)->nameLabel->getColor(), eng::Color3B::GREEN) << "the winner's name";
    EXPECT_EQ(table->leadSuit, hearts::NO_SUIT);
    EXPECT_EQ(seat(1)->total, 0);

    // The winner, a computer, leads 0.7 s after the trick leaves the table (0.1 s ago).
    eng::random::queue({3});
    advance(0.55);
    EXPECT_TRUE(table->trick->count() == 0);
    advance(0.1);
    ASSERT_GE(table->trick->count(), 1u);
    EXPECT_EQ(trickNames().front(), "1:JD") << "position 3 of 11 drawn: 3 mod 10";
}

TEST_F(HeartsPlayTest, TheHumanLeadsTheFirstTrickWithoutTheQueenOrAHeartAndTheComputersAnswerTogether) {
    const Deal deal = {{
        {"2C", "QS", "AH", "3C", "4D"},
        {"5C", "6C"},
        {"7C", "8C"},
        {"9C", "TC"},
    }};
    startHand(deal);
    EXPECT_EQ(table->currentPlayer, 0);
    EXPECT_TRUE(table->trick->count() == 0);
    tapHumanCard("QS");
    EXPECT_EQ(bubbleText(), "Play a valid card");
    table->messageBubble->removeFromParent();
    table->messageBubble.reset();
    tapHumanCard("AH");
    EXPECT_EQ(bubbleText(), "Play a valid card");
    EXPECT_TRUE(table->trick->count() == 0);

    // The finger on the Two and on the Queen lying over it: the Queen is passed over.
    const eng::Vec2 two = pointOf(handCard(0, 0));
    tapAt(two.x + 30, two.y);
    EXPECT_EQ(trickNames(), std::vector<std::string>{"0:2C"});
    EXPECT_EQ(handCard(0, 0)->sprite->getPosition(), hearts::layout::handPlace(0, 0, 1280, 800))
        << "the Queen moved into the Two's place";
    advance(0.65);
    EXPECT_EQ(trickNames().size(), 1u);
    advance(0.1);
    EXPECT_EQ(trickNames().size(), 4u) << "the three computer cards come together";
}

TEST_F(HeartsPlayTest, AHumanWithoutTheSuitLedMayPlayTheQueen) {
    // Seat 1 leads with its Two of Clubs (clubs drawn); the human holds no club.
    const Deal deal = {{
        {"QS", "AH", "3D", "4D", "5D", "6D", "7D", "8D", "9D", "TD", "JD", "QD", "KD"},
        {"2C", "3C"},
    }};
    startHand(deal, {0, 2});
    ASSERT_FALSE(trickNames().empty());
    EXPECT_EQ(trickNames().front(), "1:3C") << "the last club that is not a Queen";
    ASSERT_EQ(table->currentPlayer, 0);
    tapHumanCard("QS");
    EXPECT_EQ(trickNames().back(), "0:QS");
}

TEST_F(HeartsPlayTest, AHumanWinnerIsWaitedForAndTheTrickLeavesTowardsHim) {
    const Deal deal = {{
        {"2C", "3C", "4C", "5C", "6C", "7C", "8C", "9C", "TC", "JC", "QC", "KC", "AC"},
        {"2S", "3S", "4S", "5S", "6S", "7S", "8S", "9S", "TS", "JS", "KS", "AS", "QS"},
        {"2H", "3H", "4H", "5H", "6H", "7H", "8H", "9H", "TH", "JH", "QH", "KH", "AH"},
    }};
    startHand(deal);
    tapHumanCard("2C");
    advance(0.75);
    EXPECT_EQ(trickNames(), (std::vector<std::string>{"0:2C", "1:QS", "2:AH", "3:AD"}))
        << "without clubs each computer discards its last card";
    const cardDetails* queen = seat(1)->trickCards->last<cardDetails>();
    eng::RefPtr<eng::Sprite> queenPicture = queen->sprite;
    advance(1.05);
    EXPECT_EQ(seat(0)->total, 14);
    EXPECT_EQ(seat(0)->totalLabel->getString(), "(14)");
    EXPECT_EQ(bubbleText(), "Heart Card") << "in order of play the Queen, then the first heart";
    advance(0.15);
    EXPECT_FLOAT_EQ(queenPicture->getPositionX(), 500) << "towards the human: straight down";
    EXPECT_LT(queenPicture->getPositionY(), 400);
    advance(0.2);
    EXPECT_EQ(queenPicture->getParent(), nullptr) << "gone at the end of its move";

    advance(3.0);
    EXPECT_TRUE(table->trick->count() == 0) << "nothing happens until the human plays";
    EXPECT_EQ(table->currentPlayer, 0);
    tapHumanCard("AC");
    EXPECT_EQ(trickNames(), std::vector<std::string>{"0:AC"}) << "hearts or clubs, any card leads now";
}

TEST_F(HeartsPlayTest, TouchesBeforeTheFirstLeadDoNothing) {
    startTable();
    waitForDeal();
    const Deal deal = {{{"2C", "3C"}}};
    nextHand(deal, 4);
    tapHumanCard("2C");
    EXPECT_TRUE(table->trick->count() == 0);
    EXPECT_EQ(bubbleText(), "");
    advance(1.0);
    tapHumanCard("2C");
    EXPECT_EQ(trickNames(), std::vector<std::string>{"0:2C"});
}

}  // namespace
}  // namespace heartstest
