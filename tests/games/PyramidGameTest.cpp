// Whole Pyramid games played by touch until the pyramid is cleared.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/Label.h"
#include "record/gameData.h"
#include "tests/games/PyramidFixture.h"
#include "tests/support/table/TableQuery.h"

namespace pyramidtest {
namespace {

// A deal cleared bottom row first: every pyramid card but the four Kings pairs
// with the card the stock gives next. The Aces to Sixes lie in the pyramid, the
// Sevens to Queens in the stock; the apex is a King.
struct WinningDeal {
    Layout layout;
    std::vector<std::pair<int, int>> removalOrder;  // (row, k), bottom row first
};

WinningDeal winningDeal() {
    const std::string complement = "QJT987";  // of "A23456"
    const std::string low = "A23456", suits = "SHCD";
    const std::vector<std::pair<int, int>> kings = {{6, 3}, {4, 1}, {2, 2}, {0, 0}};
    const char* kingNames[] = {"KS", "KH", "KC", "KD"};
    WinningDeal deal;
    std::size_t next = 0, king = 0;
    for (int row = 6; row >= 0; --row) deal.layout.rows[static_cast<std::size_t>(row)].resize(static_cast<std::size_t>(row + 1));
    for (int row = 6; row >= 0; --row) {
        for (int k = 0; k <= row; ++k) {
            deal.removalOrder.emplace_back(row, k);
            std::string& name = deal.layout.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(k)];
            if (std::find(kings.begin(), kings.end(), std::pair{row, k}) != kings.end()) {
                name = kingNames[king++];
                continue;
            }
            const char suit = suits[next % 4];
            const std::size_t rank = next / 4;
            name = {low[rank], suit};
            deal.layout.stockDraws.push_back({complement[rank], suit});
            ++next;
        }
    }
    return deal;
}

class PyramidGameTest : public PyramidTest {
protected:
    // Removes the cards in order, up to but not including the last one.
    void playAllButTheLast(const WinningDeal& deal) {
        for (std::size_t i = 0; i + 1 < deal.removalOrder.size(); ++i) remove(deal.removalOrder[i]);
    }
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

TEST_F(PyramidGameTest, ClearingThePyramidWithThreeHundredSecondsLeftAddsABonusOf436) {
    const WinningDeal deal = winningDeal();
    startTable(deal.layout);
    const int runningTotal = gameData::getData()->score;
    playAllButTheLast(deal);
    EXPECT_EQ(table->score, 24 * 20 + 3 * 10) << "no penalty yet";
    EXPECT_FALSE(table->resultShown);
    while (table->timeLeft > 300) advance(0.25);
    ASSERT_EQ(table->score, 510 - 10 * 2) << "ten penalties on the way to 300 s";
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
    EXPECT_EQ(stock()->count(), 25u);
    EXPECT_TRUE(cardsOf(discard()).empty());
    pressButton("pause");
    EXPECT_NE(dialog(), nullptr) << "during play the pause menu opens";
}

}  // namespace
}  // namespace pyramidtest
