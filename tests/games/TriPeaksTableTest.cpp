// The TriPeaks table: the deal with its cover links and stock count, the clock,
// and the pause, help and back-key controls.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/Label.h"
#include "record/gameData.h"
#include "tests/games/TriPeaksLayouts.h"
#include "ui/HelpScene.h"

namespace tripeakstest {
namespace {

TEST_F(TriPeaksTest, TheDealLinksThePeaksAndCountsTheStockDownTo23) {
    const ChainDeal deal = chainDeal({28});
    // The values are queued before the table is created, so the deal that follows comes out as
    // deal.layout, and the loop below can compare the rows with it card by card.
    eng::random::queue(randomValuesFor(deal.layout));
    table = TripeakScene::create();
    ASSERT_NE(table, nullptr);
    runScene(table);
    EXPECT_EQ(table->stockCountLabel->getString(), "52");
    EXPECT_TRUE(table->bPopup);
    // 3 + 6 + 9 + 10 = 28 cards lie in the rows, which leaves 52 - 28 = 24. One of those goes to
    // the waste, hence the final label of 23.
    const std::size_t sizes[] = {3, 6, 9, 10};
    for (int row = 0; row < 4; ++row) {
        ASSERT_EQ(table->rowAt(row)->count(), sizes[row]);
        for (std::size_t k = 0; k < sizes[row]; ++k) {
            const cardDetails* card = at(row, static_cast<int>(k));
            EXPECT_EQ(card->faceUp, row == 3);
            EXPECT_EQ(nameOf(card->deckIndex), deal.layout.rows[static_cast<std::size_t>(row)][k]);
            // The value repeats every 13 deck indexes: index 0 and index 13 both give 1, index 12
            // gives 13.
            EXPECT_EQ(card->value, card->deckIndex % 13 + 1);
        }
    }
    // Links both ways: a peak under two cards of row 2, a row 3 card under two of row 4.
    EXPECT_EQ(at(0, 1)->coveredByLeft, at(1, 2));
    // Card k of the top row lies under cards 2k and 2k + 1 of the next, so peak 1 has cards 2 and
    // 3. One row further down, card 3 lies under 3 + 3 / 2 = 4 and 5.
    EXPECT_EQ(at(0, 1)->coveredByRight, at(1, 3));
    EXPECT_EQ(at(1, 3)->coveredByLeft, at(2, 4));
    EXPECT_EQ(at(1, 3)->coveredByRight, at(2, 5));
    EXPECT_EQ(at(2, 4)->coversRight, at(1, 3));
    EXPECT_EQ(at(2, 4)->coversLeft, at(1, 2));
    EXPECT_EQ(at(2, 2)->coversLeft, at(1, 1));
    EXPECT_EQ(at(2, 2)->coversRight, nullptr) << "between two peaks";
    // The front row is unbroken: card k covers k - 1 on its left and k on its right. The two end
    // cards therefore have one link each.
    EXPECT_EQ(at(3, 0)->coversRight, at(2, 0));
    EXPECT_EQ(at(3, 0)->coversLeft, nullptr);
    EXPECT_EQ(at(3, 9)->coversLeft, at(2, 8));
    // The pile's count runs one above the cards left to draw: 25 here for 24 cards, and 24 once
    // the label says 23.
    EXPECT_EQ(stock()->count(), 25u);
    tapStock();
    EXPECT_EQ(stock()->count(), 25u) << "no touch during the deal";
    // The result is dropped on purpose: it empties the record, so the check after the deal sees
    // just the calls made from here on.
    methodsCalled();

    advance(1.0);
    const int shown = std::stoi(table->stockCountLabel->getString());
    EXPECT_LT(shown, 52);
    // Strictly between 24 and 52 means that the label counts down during the deal and doesn't jump
    // to its end value.
    EXPECT_GT(shown, 24);
    waitForDeal();
    EXPECT_EQ(table->stockCountLabel->getString(), "23");
    EXPECT_EQ(cardsOf(waste()), std::vector<std::string>{"2S"});
    EXPECT_FALSE(table->bPopup);
    EXPECT_EQ(methodsCalled(), std::vector<std::string>{"showFSAds"});
    EXPECT_EQ(at(0, 0)->sprite->getPosition(), eng::Vec2(267, 708));
    EXPECT_EQ(at(1, 5)->sprite->getPosition(), eng::Vec2(1080, 598));
    // Rows are 110 apart in height, and the cards of this row 125 apart from x = 132, so card 8 is
    // at 1132.
    EXPECT_EQ(at(2, 8)->sprite->getPosition(), eng::Vec2(132 + 125 * 8, 488));
    EXPECT_EQ(at(3, 0)->sprite->getPosition(), eng::Vec2(80, 378));
    EXPECT_EQ(table->cardTable.undoList->count(), 0u) << "the first waste card is not a move";
}

TEST_F(TriPeaksTest, TheClockStartsWithTheFirstTouchOnACardAndStopsShowingAt299) {
    startTable(chainDeal({28}).layout);
    tapAt(640, 760);  // empty table
    advance(3);
    EXPECT_FALSE(table->timerStarted);
    EXPECT_EQ(table->elapsed, 0);
    tap(at(3, 5));  // a card that does not fit still starts the clock
    EXPECT_TRUE(table->timerStarted);
    // The extra hundredth carries the time safely past the second tick.
    advance(2.01);
    EXPECT_EQ(table->elapsed, 2);
    EXPECT_EQ(table->timeLabel->getString(), "2");
    while (table->elapsed < 299) advance(1);
    EXPECT_EQ(table->timeLabel->getString(), "299");
    EXPECT_EQ(table->messageBubble, nullptr);
    advance(1);
    // The tick to 300 ends the game but isn't written to the label, which keeps 299.
    EXPECT_EQ(table->timeLabel->getString(), "299");
    ASSERT_NE(table->messageBubble, nullptr);
    EXPECT_EQ(table->messageBubble->getString(), "Game Over!");
    advance(5);
    EXPECT_EQ(table->elapsed, 300) << "the clock has stopped";
    play(at(3, 0));
    EXPECT_FALSE(cardsOf(waste()).empty());
    EXPECT_EQ(cardsOf(waste()).back(), "3S") << "play goes on after the game is over";
}

TEST_F(TriPeaksTest, PauseAndBackOpenThePauseMenuAndHelpCoversTheTable) {
    startTable(chainDeal({28}).layout);
    // Both ways in run against the same table, so the first round has to close its dialog again
    // before the second starts.
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back key" : "pause button");
        if (back) pressBack();
        else pressButton("pause");
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->popupType, ExitLayer::PAUSE_MENU);
        EXPECT_EQ(dialog()->gameCode, ExitLayer::TRIPEAKS);
        tapStock();
        EXPECT_EQ(stock()->count(), 24u) << "the dialog holds the table";
        advance(0.4);
        pressDialogButton("cancel");
        advance(0.4);
    }
    pressButton("help");
    advance(0.1);
    eng::Director* director = eng::Director::getInstance();
    // Help is pushed on top of the table's scene, so popping it brings back the same table for the
    // restart below.
    ASSERT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_NE(dynamic_cast<HelpScene*>(director->getRunningScene()->getChildren().front()), nullptr);
    director->popScene();
    advance(0.1);

    pressButton("pause");
    advance(0.4);
    pressDialogButton("restart");
    EXPECT_TRUE(table->dealing);
    tapStock();
    // The count is back at 25 because the first waste card hasn't left the stock yet.
    EXPECT_EQ(stock()->count(), 25u) << "the new deal takes no touch, though the dialog has closed";
    waitForDeal();
    EXPECT_EQ(table->stockCountLabel->getString(), "23");
    EXPECT_EQ(table->score, 0);
    EXPECT_EQ(table->cardBonus, 5);
}

}  // namespace
}  // namespace tripeakstest
