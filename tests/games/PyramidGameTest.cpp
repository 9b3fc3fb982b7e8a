// Whole Pyramid games played by touch until the pyramid is cleared.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/Label.h"
#include "record/gameData.h"
#include "tests/games/PyramidLayouts.h"
#include "tests/support/table/TableQuery.h"

namespace pyramidtest {
namespace {

class PyramidGameTest : public PyramidTest {
protected:
    // Removes the cards in order, up to but not including the last one.
    void playAllButTheLast(const WinningDeal& deal) {
        // Comparing i + 1 with the size avoids subtracting from an unsigned zero if the order is
        // empty.
        for (std::size_t i = 0; i + 1 < deal.removalOrder.size(); ++i) remove(deal.removalOrder[i]);
    }
    // A King (value 12) goes by a tap and uses no draw; any other card needs the partner that the
    // stock gives next. Places must therefore be removed in the deal's order, or the drawn card
    // would not match. A failed ASSERT here ends only this call, not the test.
    void remove(std::pair<int, int> place) {
        cardDetails* card = at(place.first, place.second);
        if (card->value == 12) {
            tap(card);
        } else {
            tapStock();
            waitForCards();
            drag(top(waste()), card);
        }
        waitForCards();
        ASSERT_FALSE(card->faceUp) << "row " << place.first << " card " << place.second;
    }
};

// The 28 places are 24 pairs at 20 points and four Kings at 10, the last King being the apex.
// Without it the score is 510; the penalties take 20, the apex adds 10, and the bonus of 436 makes
// 936.
TEST_F(PyramidGameTest, ClearingThePyramidWithThreeHundredSecondsLeftAddsABonusOf436) {
    const WinningDeal deal = winningDeal();
    startTable(deal.layout);
    const int runningTotal = gameData::getData()->score;
    playAllButTheLast(deal);
    EXPECT_EQ(table->score, 24 * 20 + 3 * 10) << "no penalty yet";
    EXPECT_FALSE(table->resultShown);
    while (table->timeLeft > 300) advance(0.25);
    ASSERT_EQ(table->score, 510 - 10 * 2) << "ten penalties on the way to 300 s";
    // Empties the list of sounds, so that the later check sees only those of the last move.
    tablequery::takeEffectsPlayed();

    remove(deal.removalOrder.back());
    EXPECT_TRUE(table->resultShown);
    EXPECT_EQ(table->cardScoreLabel->getString(), "Card score: 500");
    EXPECT_EQ(table->timeBonusLabel->getString(), "Time bonus: 436");
    EXPECT_EQ(table->score, 500 + 436);
    EXPECT_EQ(table->bestScoreLabel->getString(), "Best score: 936");
    for (const eng::Label* label : {table->cardScoreLabel, table->timeBonusLabel, table->bestScoreLabel}) {
        EXPECT_TRUE(label->isVisible());
    }
    ASSERT_NE(table->messageBubble, nullptr);
    EXPECT_EQ(table->messageBubble->getString(), "You win the game!");
    EXPECT_EQ(tablequery::takeEffectsPlayed(), (std::vector<std::string>{"cardplace.wav", "gamewon.wav"}));
    // The running total grows by 480 + 40 + 436 = 956, which is 20 more than the game's score: the
    // time penalties are not taken from it.
    EXPECT_EQ(gameData::getData()->score, runningTotal + 24 * 20 + 4 * 10 + 436);
    EXPECT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey(PyramidScene::BEST_SCORE_KEY, 0), 936);
    EXPECT_EQ(dialog(), nullptr) << "the result stays on the table";
    advance(5);
    EXPECT_EQ(table->timeLeft, 300) << "the countdown has stopped";
    pressButton("undo");
    EXPECT_EQ(table->score, 936) << "a won game is not taken back";

    // The pause button deals the next game at once.
    pressButton("pause");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(table->dealing);
    EXPECT_FALSE(table->resultShown);
    EXPECT_FALSE(table->cardScoreLabel->isVisible());
    waitForDeal();
    EXPECT_EQ(table->score, 0);
    EXPECT_EQ(table->timeLeft, 600);
    // The 24 stock cards and the pile's base record.
    EXPECT_EQ(stock()->count(), 25u);
    EXPECT_TRUE(cardsOf(discard()).empty());
    pressButton("pause");
    EXPECT_NE(dialog(), nullptr) << "during play the pause menu opens";
}

}  // namespace
}  // namespace pyramidtest
