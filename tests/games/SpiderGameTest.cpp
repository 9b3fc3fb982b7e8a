// Completed runs leaving the table, and whole Spider games played by touch
// from the deal to the completed dialog.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/games/SpiderFixture.h"

namespace spidertest {
namespace {

// Column 0 is built up to King ... Ace by moves and deals; the last deal puts
// a Five on its Ace, which goes to column 2's Six, and column 1's Deuce is
// where the Ace can go and come back from.
const Layout RUN_BY_A_DEAL = {
    {"KQJT98", "7"},
    {"695", "4993", "2", "A", "526"},
};

// Runs King ... Three in columns 0 to 3 wait for the Deuce and Ace on top of
// columns 4 to 7, which then hold King ... Six; columns 8 and 9 each hold Five
// ... Ace twice, the second time face down and upside down.
const Layout EASY_GAME = {
    {"KQJT98", "KQJT98", "KQJT98", "KQJT98", "KQJT9", "KQJT9", "KQJT9", "KQJT9", "A2345", "A2345"},
    {"7777888855", "6666777744", "5555666633", "4444222222", "3333AAAAAA"},
};

TEST_F(SpiderTest, ARunLeavesOnlyWhenAMoveLeavesKingToAceWithTheAceOnTop) {
    startTable(RUN_BY_A_DEAL);
    dragRun(1, 1, 0);
    dealStock();
    dragRun(2, 1, 0);
    dealStock();
    dragRun(3, 1, 0);
    dealStock();
    dealStock();  // the Ace: a run, but no move made it
    EXPECT_EQ(cardsOfColumn(0), "-K-Q-J-T-98765432A") << "face down or not, the values make the run";
    EXPECT_TRUE(table->completedPiles->empty());
    dealStock();  // a Five on the Ace
    EXPECT_EQ(cardsOfColumn(0).back(), '5');
    dragRun(0, 1, 2);  // a move off the column is not a move onto it
    dragRun(0, 1, 1);  // the Ace to the Deuce ...
    waitForRun();
    EXPECT_TRUE(table->completedPiles->empty());
    EXPECT_EQ(table->score, -5);

    takeEffects();
    dragRun(1, 1, 0);  // ... and back: the run leaves
    EXPECT_TRUE(table->busy);
    EXPECT_EQ(table->moves, 6);
    EXPECT_EQ(table->score, -6);
    EXPECT_EQ(table->cardTable.undoList->count(), 0u) << "the move that completed a run stays";
    ASSERT_EQ(table->completedPiles->count(), 1u);
    // One card every 0.1 s, the Ace first; the table holds still meanwhile.
    advance(0.15);
    EXPECT_EQ(cardsOf(table->completedPiles->at<eng::Array>(0)), "A");
    const eng::Vec2 open = pointOf(top(column(2)));
    touchBegan(open.x, open.y);
    EXPECT_FALSE(table->drag.touchActive) << "the table holds still";
    touchEnded(open.x, open.y);
    pressUndo();
    advance(0.4);
    EXPECT_EQ(cardsOf(table->completedPiles->at<eng::Array>(0)), "A2345");
    advance(0.7);
    EXPECT_EQ(table->completedPiles->at<eng::Array>(0)->count(), 12u);
    EXPECT_EQ(table->score, -6);
    advance(0.2);
    EXPECT_FALSE(table->busy);
    // Carried off face up, hidden cards too.
    EXPECT_EQ(cardsOf(table->completedPiles->at<eng::Array>(0)), "A23456789TJQK");
    EXPECT_EQ(cardsOfColumn(0), "");
    for (eng::Object* carried : *table->completedPiles->at<eng::Array>(0)) {
        EXPECT_EQ(static_cast<cardDetails*>(carried)->sprite->getPosition(), eng::Vec2(100, 150));
        EXPECT_EQ(static_cast<cardDetails*>(carried)->pile, table->completedPiles->at<eng::Array>(0));
    }
    EXPECT_EQ(table->moves, 6);
    EXPECT_EQ(table->score, 94);
    EXPECT_EQ(table->scoreLabel->getString(), "Score: 94");
    EXPECT_EQ(table->runsCarriedOff(), 1);
    const std::vector<std::string> effects = takeEffects();
    EXPECT_EQ(effects.front(), "cardplace.wav");
    EXPECT_EQ(effects.back(), "cardplace.wav") << "the run has landed";
}

TEST_F(SpiderTest, TheFirstRunCompletedAtMoveTwentyLeavesAScoreOfEighty) {
    // Column 0 gets King ... Eight and column 1 Seven ... Deuce from the deals;
    // column 2 ends with an Ace; the Eight on column 5 goes back and forth
    // between the Nines on columns 3 and 4.
    startTable({{"K", "7"}, {"Q6", "J5", "T4", "93", "82A998"}});
    for (int n = 0; n < 5; ++n) dealStock();
    dragRun(5, 1, 3);
    for (int n = 1; n < 18; ++n) dragRun(n % 2 == 1 ? 3 : 4, 1, n % 2 == 1 ? 4 : 3);
    ASSERT_EQ(table->moves, 18);
    dragRun(1, 6, 0);
    dragRun(2, 1, 0);
    EXPECT_EQ(table->moves, 20);
    EXPECT_EQ(table->score, -20);
    waitForRun();
    EXPECT_EQ(table->score, 80);
    EXPECT_EQ(table->points, 0) << "points count games won";
}

TEST_F(SpiderTest, AGameIsPlayedByTouchToTheCompletedDialogAndYesDealsAgain) {
    startTable(EASY_GAME);
    for (int n = 0; n < 5; ++n) dealStock();
    ASSERT_TRUE(table->stockGroups->empty());
    for (int k = 0; k < 4; ++k) {
        dragRun(4 + k, 2, k);  // the Deuce and Ace finish columns 0 to 3
        waitForRun();
        EXPECT_EQ(cardsOfColumn(k), "") << k;
    }
    dragRun(8, 5, 4);  // the dealt Five ... Ace finishes column 4
    waitForRun();
    for (int n = 0; n < 5; ++n) dragRun(8, 1, 5);  // column 8's own, one by one as they turn up
    waitForRun();
    dragRun(9, 5, 6);
    waitForRun();
    for (int n = 0; n < 4; ++n) dragRun(9, 1, 7);
    ASSERT_EQ(dialog(), nullptr);
    takeEffects();
    dragRun(9, 1, 7);
    waitForRun();
    const int elapsed = table->clock.elapsed;

    EXPECT_EQ(table->runsCarriedOff(), 8);
    for (std::size_t n = 0; n < 8; ++n) {
        EXPECT_EQ(table->completedPiles->at<eng::Array>(n)->last<cardDetails>()->sprite->getPosition(),
                  eng::Vec2(100 + 50.0f * static_cast<float>(n), 150));
    }
    EXPECT_EQ(table->moves, 16);
    EXPECT_EQ(table->score, 800 - 16);
    EXPECT_EQ(table->points, 784);
    EXPECT_EQ(table->pointsLabel->getString(), "Points: 784");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->popupType, ExitLayer::GAME_COMPLETED);
    EXPECT_EQ(dialog()->gameCode, ExitLayer::SPIDER);
    EXPECT_TRUE(table->bPopup);
    EXPECT_EQ(takeEffects().back(), "gamewon.wav");
    EXPECT_TRUE(table->clock.stopped());
    EXPECT_GE(elapsed, 10);
    advance(5);
    EXPECT_EQ(table->clock.elapsed, elapsed);

    advance(0.3);
    pressDialogButton("yes");
    advance(0.35);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(table->bPopup);
    EXPECT_EQ(table->score, 0);
    EXPECT_EQ(table->moves, 0);
    EXPECT_EQ(table->points, 784);
    EXPECT_EQ(table->stockGroups->count(), 5u);
    EXPECT_TRUE(table->completedPiles->empty());
    EXPECT_EQ(column(0)->count(), 7u);
}

TEST_F(SpiderTest, TheCompletedDialogWaitsForAnOpenPauseMenuAndARestartDropsARunInFlight) {
    for (const char* answer : {"cancel", "restart"}) {
        SCOPED_TRACE(answer);
        startTable(EASY_GAME);
        for (int n = 0; n < 5; ++n) dealStock();
        dragRun(4, 2, 0);
        waitForRun();
        dragRun(5, 2, 1);
        advance(0.35);
        ASSERT_TRUE(table->busy);
        pressPause();
        advance(0.35);
        if (std::string(answer) == "restart") {
            pressDialogButton("restart");
            advance(2);
            EXPECT_EQ(table->score, 0);
            EXPECT_TRUE(table->completedPiles->empty());
            EXPECT_EQ(column(1)->count(), 7u);
            continue;
        }
        // The pause menu stays over the table while the run lands.
        waitForRun();
        EXPECT_EQ(table->runsCarriedOff(), 2);
        EXPECT_EQ(dialog()->popupType, ExitLayer::PAUSE_MENU);
        pressDialogButton(answer);
        advance(0.35);
        EXPECT_EQ(dialog(), nullptr);
    }

    // A game won while the pause menu is open shows its result when the menu closes.
    startTable(EASY_GAME);
    for (int n = 0; n < 5; ++n) dealStock();
    for (int k = 0; k < 4; ++k) {
        dragRun(4 + k, 2, k);
        waitForRun();
    }
    dragRun(8, 5, 4);
    waitForRun();
    for (int n = 0; n < 5; ++n) dragRun(8, 1, 5);
    waitForRun();
    dragRun(9, 5, 6);
    waitForRun();
    for (int n = 0; n < 5; ++n) dragRun(9, 1, 7);
    pressPause();
    waitForRun();
    ASSERT_EQ(table->points, 784);
    EXPECT_EQ(dialog()->popupType, ExitLayer::PAUSE_MENU);
    advance(0.35);
    pressDialogButton("cancel");
    advance(0.4);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->popupType, ExitLayer::GAME_COMPLETED);
}

}  // namespace
}  // namespace spidertest
