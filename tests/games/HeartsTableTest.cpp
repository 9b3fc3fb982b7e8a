// The Hearts table: the deal and its animation, the names, the labels and the
// exchange before a hand.
#include <gtest/gtest.h>

#include <set>

#include "engine/Engine.h"
#include "games/hearts/HeartsLayout.h"
#include "tests/games/HeartsFixture.h"

namespace heartstest {
namespace {

// Follows a hand from the stacked deck through the deal to the exchange. Card places are checked
// in engine points, with y counted from the bottom, while touches count y from the top of the
// 800-high screen.
class HeartsTableTest : public HeartsTest {
protected:
    // Marks the human's cards at `positions` for the exchange by touching them.
    void markHumanCards(const std::vector<int>& positions) {
        for (int position : positions) tapHumanCard(position);
    }
    // Walks the hand from position 0 upwards, so the result is sorted whatever order the cards
    // were marked in.
    std::vector<int> selectedPositions(int seatIndex) const {
        std::vector<int> positions;
        for (int i = 0; i < static_cast<int>(seat(seatIndex)->hand->count()); ++i) {
            if (handCard(seatIndex, i)->selected) positions.push_back(i);
        }
        return positions;
    }
    std::string totalText(int seatIndex) const { return seat(seatIndex)->totalLabel->getString(); }
};

// All 52 cards are named, so nothing in this deal is left to chance. The human holds the Two of
// Clubs and the Queen of Spades.
const Deal namedDeal = {{
    {"2C", "QS", "AH", "KH", "3D", "4D", "5D", "6D", "7D", "8D", "9D", "TD", "JD"},
    {"AS", "KS", "JS", "TS", "9S", "8S", "7S", "6S", "5S", "4S", "3S", "2S", "QD"},
    {"3C", "4C", "5C", "6C", "7C", "8C", "9C", "TC", "JC", "QC", "KC", "AC", "KD"},
    {"2H", "3H", "4H", "5H", "6H", "7H", "8H", "9H", "TH", "JH", "QH", "AD", "2D"},
}};

TEST_F(HeartsTableTest, TheDealFliesThirteenCardsToEachSeatInTurn) {
    startTable(namedDeal);
    // The hands are complete as soon as the table exists. The animation only moves sprites, so the
    // cards can be checked before it starts.
    for (int s = 0; s < 4; ++s) EXPECT_EQ(handNames(s), namedDeal[static_cast<std::size_t>(s)]) << "seat " << s;
    // Before the deal every card lies face down on the stepped deck in the middle.
    for (int s = 0; s < 4; ++s) {
        for (int i = 0; i < 13; ++i) {
            const cardDetails* c = handCard(s, i);
            ASSERT_NE(c->sprite, nullptr);
            EXPECT_EQ(c->sprite->getTextureName(), "cardback1.png");
            // The deck is drawn in steps, which spreads its cards a little around x 690, hence the
            // tolerance of 26.
            EXPECT_NEAR(c->sprite->getPositionX(), 690, 26) << "the deck";
            EXPECT_FLOAT_EQ(c->sprite->getScale(), 1.6f);
        }
    }
    EXPECT_FALSE(table->selectLabel->isVisible());
    takeEffects();

    advance(0.3 + 26 * 3.0 / 60);  // each card: a 0.03 s flight and a 0.03 s pause, three frames
    EXPECT_NE(table->dealPlayer, 0) << "half dealt";
    EXPECT_FALSE(table->selectLabel->isVisible());
    // The deal needs 0.3 s plus 52 x 3 / 60 = 2.6 s, 2.9 s in all. With the 1.6 s above this makes
    // 3.1 s, so every card has landed.
    advance(1.5);
    const float width = 1280, height = 800;
    for (int s = 0; s < 4; ++s) {
        for (int i = 0; i < 13; ++i) {
            const cardDetails* c = handCard(s, i);
            const eng::Vec2 place = hearts::layout::handPlace(s, i, width, height);
            EXPECT_FLOAT_EQ(c->sprite->getPositionX(), place.x) << s << " " << i;
            EXPECT_FLOAT_EQ(c->sprite->getPositionY(), place.y) << s << " " << i;
            EXPECT_EQ(c->sprite->getTextureName(), s == 0 ? c->imageName->str() : "cardback1.png");
            // Only the human's cards turn over on landing. The others keep the card back as their
            // texture.
            EXPECT_EQ(c->faceUp, s == 0);
        }
    }
    // Plain numbers as well as handPlace, so that a change to the layout function itself is
    // noticed: 225 + 12 x 70 = 1065.
    EXPECT_FLOAT_EQ(handCard(0, 0)->sprite->getPositionX(), 225);
    EXPECT_FLOAT_EQ(handCard(0, 12)->sprite->getPositionX(), 1065);
    EXPECT_FLOAT_EQ(handCard(0, 0)->sprite->getPositionY(), 110);
    EXPECT_TRUE(table->selectLabel->isVisible());
    EXPECT_EQ(table->selectLabel->getString(), "Select 3 Cards to swap");
    // One sound for each card dealt, and no other sound in between.
    EXPECT_EQ(takeEffects(), std::vector<std::string>(52, "carddeal.wav"));
    EXPECT_EQ(takeAdRequests(), 0) << "no ad after the first deal since start-up";
}

TEST_F(HeartsTableTest, SeatsAreNamedOnceForTheSceneAndShowTheirTotals) {
    startTable(namedDeal);
    waitForDeal();
    const std::vector<std::string> names = {seat(0)->name, seat(1)->name, seat(2)->name, seat(3)->name};
    EXPECT_EQ(names, (std::vector<std::string>{"You", "Ana", "Ben", "Cleo"}));
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(seat(s)->nameLabel->getString(), names[static_cast<std::size_t>(s)]);
        EXPECT_EQ(totalText(s), "(0)");
    }
    const eng::Vec2 humanName = seat(0)->nameLabel->getPosition(), topTotal = seat(2)->totalLabel->getPosition();
    // Written as 800 minus the distance from the top, so the name sits at y 210 in engine points.
    EXPECT_EQ(humanName, eng::Vec2(650, 800 - 590));
    EXPECT_EQ(topTotal, eng::Vec2(640 + 90, 800 - 50));

    // Set directly on the seats, without touching the labels. The next hand has to bring the new
    // numbers into the text.
    seat(1)->total = 7;
    seat(3)->total = 12;
    nextHand({}, 1);
    EXPECT_EQ((std::vector<std::string>{seat(0)->name, seat(1)->name, seat(2)->name, seat(3)->name}), names);
    EXPECT_EQ(totalText(1), "(7)") << "the totals carry over to the next hand";
    EXPECT_EQ(totalText(3), "(12)");
    EXPECT_EQ(seat(3)->total, 12);
}

TEST_F(HeartsTableTest, EachHandExchangesWithTheNextPartnerAndTheFourthWithNobody) {
    startTable(namedDeal);
    // Each row gives the exchange kind, the seat that trades with the human, and the two seats
    // left to trade with each other. In the fourth row -1 and the zeros are placeholders, as that
    // hand leaves the loop body early.
    const struct {
        int kind;
        int humanPartner;
        int otherPair[2];
    } hands[] = {{1, 1, {2, 3}}, {2, 3, {1, 2}}, {3, 2, {1, 3}}, {4, -1, {0, 0}}};
    for (const auto& hand : hands) {
        SCOPED_TRACE(hand.kind);
        // The first hand is the one startTable already dealt, so it is only waited for. The others
        // need a deal of their own.
        if (hand.kind != 1) nextHand({}, hand.kind);
        else waitForDeal();
        EXPECT_EQ(table->exchangeKind, hand.kind);
        // Taken after the deal and before any card is marked, so the swap can be checked position
        // by position.
        std::array<std::vector<std::string>, 4> before;
        for (int s = 0; s < 4; ++s) before[static_cast<std::size_t>(s)] = handNames(s);

        if (hand.kind == 4) {
            EXPECT_FALSE(table->selectLabel->isVisible()) << "no exchange in the fourth hand";
            EXPECT_TRUE(table->playPhase);
            tapHumanCard(3);
            EXPECT_TRUE(selectedPositions(0).empty());
            EXPECT_FALSE(table->leaderChosen);
            eng::random::queue({0, 0});  // should a computer lead, the lead draws
            advance(1.0);
            EXPECT_TRUE(table->leaderChosen) << "play starts one second after the deal";
            std::size_t cards = table->trick->count();
            for (int s = 0; s < 4; ++s) cards += handNames(s).size();
            // Two cards have moved from the hands to the trick, so 50 held and 2 played must still
            // make the full deck.
            EXPECT_EQ(cards, 52u);
            EXPECT_EQ(table->trick->count(), 2u) << "seat 2 holds the Two of Clubs: seats 2 and 3 play, then the human";
            continue;
        }

        // The human marks three cards: touching one twice puts it back.
        const float restingY = handCard(0, 4)->sprite->getPositionY();
        takeEffects();
        tapHumanCard(4);
        EXPECT_EQ(takeEffects(), std::vector<std::string>{"cardplace.wav"});
        // A marked card rises by 30, and the second touch must bring it back to exactly where it
        // lay.
        EXPECT_FLOAT_EQ(handCard(0, 4)->sprite->getPositionY(), restingY + 30);
        tapHumanCard(4);
        EXPECT_FLOAT_EQ(handCard(0, 4)->sprite->getPositionY(), restingY);
        markHumanCards({0, 6});
        EXPECT_FALSE(table->exchangeChosen) << "only the third card starts the exchange";
        markHumanCards({12});
        EXPECT_TRUE(table->exchangeChosen);
        EXPECT_EQ(selectedPositions(0), (std::vector<int>{0, 6, 12}));
        // A fourth card cannot join once three are chosen, nor can this touch take one back.
        tapHumanCard(3);
        EXPECT_EQ(selectedPositions(0), (std::vector<int>{0, 6, 12})) << "touches wait for the exchange";

        // The computers draw their cards a second later, positions 10, 11 and 12 each.
        eng::random::queue({10, 11, 11, 12, 10, 11, 12, 10, 11, 12});
        advance(1.0);
        // Ten values serve nine cards because of one repeat. Seat 1 draws 10, 11, then 11 again,
        // which is already marked and so drawn anew as 12. Seats 2 and 3 take 10, 11, 12 each. An
        // empty queue shows that the repeat cost exactly one extra draw.
        EXPECT_EQ(eng::random::queuedCount(), 0u);
        for (int s = 1; s < 4; ++s) EXPECT_EQ(selectedPositions(s), (std::vector<int>{10, 11, 12}));
        EXPECT_FLOAT_EQ(handCard(1, 10)->sprite->getPositionX(), 110 + 30) << "the left player's cards move right";
        EXPECT_FLOAT_EQ(handCard(2, 11)->sprite->getPositionY(), 660 - 30) << "the top player's cards move down";
        EXPECT_FLOAT_EQ(handCard(3, 12)->sprite->getPositionX(), 1180 - 30) << "the right player's cards move left";

        // A second later the cards change hands; play starts one second after that.
        eng::random::queue({0, 0});  // should a computer lead, the lead draws
        takeEffects();
        // One second until the swap, plus 0.55 s that is still short of the second before play.
        // That is why no leader has been chosen at the end of this step.
        advance(1.0 + 0.55);
        EXPECT_EQ(takeEffects(), std::vector<std::string>{"cardflip.wav"}) << "the cards change hands";
        EXPECT_TRUE(table->playPhase);
        EXPECT_FALSE(table->selectLabel->isVisible());
        const int partner = hand.humanPartner;
        const std::vector<std::string> human = handNames(0), received = handNames(partner);
        const auto& given = before[static_cast<std::size_t>(partner)];
        // Cards trade places in order of position. The human's 0, 6 and 12 receive the partner's
        // 10, 11 and 12, and the partner's places receive the human's three in the same order.
        EXPECT_EQ((std::vector<std::string>{human[0], human[6], human[12]}),
                  (std::vector<std::string>{given[10], given[11], given[12]}));
        EXPECT_EQ((std::vector<std::string>{received[10], received[11], received[12]}),
                  (std::vector<std::string>{before[0][0], before[0][6], before[0][12]}));
        for (int i : {0, 6, 12}) {
            EXPECT_EQ(handCard(0, i)->sprite->getTextureName(), handCard(0, i)->imageName->str()) << "face up";
            // Back at the resting place, so the 30 points of lift given by marking are gone too.
            EXPECT_EQ(handCard(0, i)->sprite->getPosition(), hearts::layout::handPlace(0, i, 1280, 800));
        }
        for (int i : {10, 11, 12}) {
            EXPECT_EQ(handCard(partner, i)->sprite->getTextureName(), "cardback1.png") << "face down";
            EXPECT_FALSE(handCard(partner, i)->selected);
        }
        const int a = hand.otherPair[0], b = hand.otherPair[1];
        // One card is checked in each direction: a's tenth position came from b, and b's twelfth
        // came from a.
        EXPECT_EQ(handNames(a)[10], before[static_cast<std::size_t>(b)][10]);
        EXPECT_EQ(handNames(b)[12], before[static_cast<std::size_t>(a)][12]);
        EXPECT_FALSE(table->leaderChosen);
        // Completes the second after the swap, 0.55 + 0.5 = 1.05 s, so the leader must now be
        // known.
        advance(0.5);
        EXPECT_TRUE(table->leaderChosen);
    }
    nextHand({}, hearts::nextExchangeKind(4));
    EXPECT_EQ(table->exchangeKind, 1) << "the cycle starts again";
    EXPECT_TRUE(table->selectLabel->isVisible());
}

TEST_F(HeartsTableTest, TouchesDuringTheDealOrOnOtherSeatsMarkNothing) {
    startTable(namedDeal);
    // The deal takes about 2.9 s, so cards are still in flight at this point.
    advance(1.0);
    const eng::Vec2 deck(690, 800 - 343);
    tapAt(deck.x, deck.y);
    // The place where the human's first card comes to rest. A touch there during the deal must not
    // be remembered and applied after the landing.
    tapAt(225, 800 - 110);
    advance(3.0);
    for (int s = 0; s < 4; ++s) EXPECT_TRUE(selectedPositions(s).empty()) << "seat " << s;
    tapAt(110, 800 - 660);   // the left player's first card
    tapAt(600, 800 - 660);   // the top player's card
    tapAt(640, 400);         // the middle
    for (int s = 0; s < 4; ++s) EXPECT_TRUE(selectedPositions(s).empty()) << "seat " << s;
}

}  // namespace
}  // namespace heartstest
