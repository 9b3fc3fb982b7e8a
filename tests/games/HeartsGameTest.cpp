// A whole hand of Hearts played by touches from a built deal: the exchange
// with the left player, thirteen tricks each scored as the rules say, and the
// hand result leading to the next hand.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/Engine.h"
#include "record/gameData.h"
#include "tests/games/HeartsFixture.h"

namespace heartstest {
namespace {

// Drives one full hand through the running table and keeps its own score beside it. After the
// exchange, a loop advances the clock in small steps, touches a legal card when the human is to
// move, and stops at each complete trick to work out winner and points with the rule functions.
// Those results are compared with the seats' totals and labels after the table has cleared the
// trick. The result dialog then leads to the next hand, which must keep the totals.
class HeartsGameTest : public HeartsTest {
protected:
    bool humansTurn() const {
        return table->leaderChosen && table->currentPlayer == 0 && !table->humanPlayed && !table->trickComplete &&
               !table->bPopup;
    }
    // The human plays the first card of his hand the rules allow, by touching it.
    void playALegalCard() {
        // Both are copies taken before the tap, so hand[i] still names the touched card after it
        // has left the seat's list.
        const hearts::Hand hand = table->handOf(seat(0));
        const hearts::Trick trick = table->trickNow();
        for (std::size_t i = 0; i < hand.size(); ++i) {
            if (!hearts::mayPlay(hand, hand[i], trick, table->leadSuit, table->tricksPlayed)) continue;
            tapHumanCard(static_cast<int>(i));
            ASSERT_TRUE(table->humanPlayed) << "a legal card is played";
            ASSERT_EQ(table->trickNow().back().card, hand[i]);
            return;
        }
        FAIL() << "the human has no legal card";
    }
};

// All 52 cards are named, so none is filled in. Seat 0 keeps the Two of Clubs through the
// exchange, since it gives positions 10 to 12, and therefore leads the first trick.
const Deal deal = {{
    {"2C", "9C", "KC", "3D", "8D", "AD", "4S", "9S", "KS", "2H", "7H", "JH", "AH"},
    {"3C", "TC", "AC", "4D", "9D", "2S", "5S", "TS", "AS", "3H", "8H", "QH", "6D"},
    {"4C", "JC", "5C", "TD", "6S", "JS", "QS", "4H", "9H", "KH", "7D", "2D", "8C"},
    {"6C", "QC", "7C", "JD", "QD", "KD", "3S", "7S", "8S", "5H", "6H", "TH", "5D"},
}};

TEST_F(HeartsGameTest, AWholeHandIsPlayedByTouchesAndTheNextHandCarriesTheTotals) {
    startTable(deal);
    waitForDeal();
    for (int position : {12, 11, 10}) tapHumanCard(position);  // the three highest hearts go left
    // Three positions for each of the three computers, queued before the clock runs because they
    // are drawn during the advance. Seat 1 thus gives its positions 0 to 2.
    eng::random::queue({0, 1, 2, 0, 1, 2, 0, 1, 2});
    advance(1.0 + 1.0 + 0.55);
    EXPECT_EQ((std::vector<std::string>{handNames(0)[10], handNames(0)[11], handNames(0)[12]}),
              (std::vector<std::string>{"3C", "TC", "AC"}));
    EXPECT_EQ((std::vector<std::string>{handNames(1)[0], handNames(1)[1], handNames(1)[2]}),
              (std::vector<std::string>{"7H", "JH", "AH"})) << "given in hand order into the partner's positions";

    int tricks = 0;
    std::array<int, 4> totals{};
    // The bound ends a stalled game: 4000 steps of at least 0.05 s are 200 s of table time, after
    // which the check of handComplete fails.
    for (int step = 0; step < 4000 && !table->handComplete; ++step) {
        if (humansTurn()) playALegalCard();
        if (table->trickComplete) {
            const hearts::Trick trick = table->trickNow();
            ASSERT_EQ(trick.size(), 4u);
            for (std::size_t k = 1; k < trick.size(); ++k) {
                if (trick[k].seat == 0) continue;
                // The computers follow suit when they can.
                const hearts::Hand before = table->handOf(seat(trick[k].seat));
                // The hand is read after the card has left it, which changes nothing here: an
                // off-suit card was not one of the suit led.
                if (hearts::suitOf(trick[k].card) != hearts::suitOf(trick[0].card)) {
                    for (int c : before) EXPECT_NE(hearts::suitOf(c), hearts::suitOf(trick[0].card));
                }
            }
            const int winner = trick[hearts::trickWinner(trick)].seat;
            totals[static_cast<std::size_t>(winner)] += hearts::trickPoints(trick);
            // Just past the second a full trick lies, and before a computer winner's next lead, so
            // currentPlayer still names the winner.
            advance(1.05);
            ++tricks;
            EXPECT_EQ(table->tricksPlayed, tricks);
            EXPECT_EQ(table->currentPlayer, winner);
            for (int s = 0; s < 4; ++s) {
                EXPECT_EQ(seat(s)->total, totals[static_cast<std::size_t>(s)]) << "trick " << tricks;
                EXPECT_EQ(seat(s)->totalLabel->getString(), "(" + std::to_string(totals[static_cast<std::size_t>(s)]) + ")");
            }
            continue;
        }
        advance(0.05);
    }
    ASSERT_TRUE(table->handComplete);
    EXPECT_EQ(tricks, 13);
    EXPECT_EQ(std::accumulate(totals.begin(), totals.end(), 0), 26) << "every heart and the Queen";
    for (int s = 0; s < 4; ++s) EXPECT_TRUE(seat(s)->hand->empty());

    advance(0.35);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->popupType, ExitLayer::AUTO_COMPLETE_OFFER) << "nobody reached 40 in one hand";
    EXPECT_EQ(gameData::getData()->hand, 1);
    EXPECT_DOUBLE_EQ(gameData::getData()->games, 1);
    pressDialogButton("yes");
    // Cards are still landing at this moment, yet the hand lists are already full.
    advance(0.7);
    EXPECT_EQ(table->exchangeKind, 2) << "the next hand exchanges with the right player";
    for (int s = 0; s < 4; ++s) EXPECT_EQ(seat(s)->total, totals[static_cast<std::size_t>(s)]);
    EXPECT_EQ(handNames(0).size(), 13u);
}

}  // namespace
}  // namespace heartstest
