// The Spider table: the deal, the stock deal, the clock, the buttons and keys
// that open its dialogs, and restarting, also while cards are in flight.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/SceneCatalog.h"
#include "engine/Engine.h"
#include "record/gameData.h"
#include "tests/games/SpiderFixture.h"
#include "tests/support/SceneQuery.h"

namespace spidertest {
namespace {

// Engine position of a card placed with its top-left corner at (x, y).
eng::Vec2 cardCentre(float x, float y) { return {x + 35, 800 - (y + 49)}; }

// Counts the cards in the columns, the stock and the completed runs. A column array starts with a
// base element that is no card, hence the one taken off; the other piles have none. A fresh deal
// gives 54 in the columns and 50 in the stock, the 104 cards of two decks.
int cardsOnTable(SpiderGameScene* table) {
    int cards = 0;
    for (eng::Object* pile : *table->tableau) cards += static_cast<int>(static_cast<eng::Array*>(pile)->count()) - 1;
    for (eng::Array* group : {table->stockGroups.get(), table->completedPiles.get()}) {
        for (eng::Object* pile : *group) cards += static_cast<int>(static_cast<eng::Array*>(pile)->count());
    }
    return cards;
}

// Columns 0 to 4 end in 7, 6, 5, 4, 3 and column 9 holds 2 3 4 5 6, so its
// cards go one by one onto them and leave it empty.
const Layout EMPTIES_COLUMN_NINE = {{"7", "6", "5", "4", "3", "", "", "", "", "23456"}, {"A23456789T"}};

TEST_F(SpiderTest, NewTableDealsSixOrFiveCardsPerColumnAndFiveStockGroups) {
    startTable({{"K", "", "", "", "Q"}, {}});
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const std::string cards = cardsOfColumn(k);
        const std::size_t count = k < 4 ? 6 : 5;
        // One more than the cards dealt, for the base element at index 0.
        ASSERT_EQ(column(k)->count(), count + 1);
        EXPECT_EQ(std::count(cards.begin(), cards.end(), '-'), static_cast<long>(count - 1));
        EXPECT_TRUE(top(column(k))->faceUp);
        EXPECT_TRUE(column(k)->at<cardDetails>(0)->isBase());
        // The base and the first card share one place, so an empty column has a spot to build
        // from.
        EXPECT_EQ(column(k)->at<cardDetails>(0)->sprite->getPosition(), cardCentre(60 + 122.0f * k, 100));
        EXPECT_EQ(column(k)->at<cardDetails>(1)->sprite->getPosition(), cardCentre(60 + 122.0f * k, 100));
        // Face-down cards step down by 10. Column 0 has six cards, so its top one lies at y = 100
        // + 10 * 5 = 150; in column 4, with five, it is 140.
        EXPECT_EQ(top(column(k))->sprite->getPosition(), cardCentre(60 + 122.0f * k, 100 + 10.0f * (count - 1)));
        EXPECT_FLOAT_EQ(top(column(k))->sprite->getScale(), 1.65f);
    }
    EXPECT_EQ(cardsOfColumn(0).back(), 'K');
    EXPECT_EQ(cardsOfColumn(4).back(), 'Q');
    ASSERT_EQ(table->stockGroups->count(), 5u);
    for (std::size_t g = 0; g < 5; ++g) {
        eng::Array* group = table->stockGroups->at<eng::Array>(g);
        ASSERT_EQ(group->count(), 10u);
        for (eng::Object* element : *group) {
            EXPECT_FALSE(static_cast<cardDetails*>(element)->faceUp);
            // The ten cards of a group lie on one spot and each later group sits 30 further left,
            // so group 0 is the rightmost at 1020 and group 4 the leftmost at 900.
            EXPECT_EQ(static_cast<cardDetails*>(element)->sprite->getPosition(),
                      cardCentre(1020 - 30.0f * static_cast<float>(g), 600));
        }
    }
    EXPECT_EQ(cardsOnTable(table), 104);
    EXPECT_TRUE(table->completedPiles->empty());

    EXPECT_EQ(table->timeLabel->getString(), "Time: 00:00");
    EXPECT_EQ(table->movesLabel->getString(), "Moves: 0");
    EXPECT_EQ(table->scoreLabel->getString(), "Score: 0");
    EXPECT_EQ(table->pointsLabel->getString(), "Points: 0");
    for (const char* name : {"pause", "undo"}) {
        const eng::Node* button = scenequery::findByName(table, name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FLOAT_EQ(button->getScale(), 0.85f);
    }
    EXPECT_EQ(hostCalls("logFirebaseEvent"), std::vector<std::string>{"\"type\" \"Spider\" "});
}

TEST_F(SpiderTest, TheStockDealsItsLastGroupOneCardPerColumnEachAfterTheLastHasLanded) {
    startTable({{}, {"A23456789T"}});
    // The rightmost group answers too; the deal comes from the last group made, the leftmost.
    eng::Array* dealtGroup = table->stockGroups->last<eng::Array>();
    // Group 0 is tapped while group 4 is expected to shrink: where the touch lands does not choose
    // the group that is dealt.
    tap(table->stockGroups->at<eng::Array>(0)->last<cardDetails>());
    EXPECT_TRUE(table->busy);
    EXPECT_EQ(table->dealColumn, 0);
    // The base, six cards and the one in flight: a card joins its column when it sets off, not
    // when it lands. Column 1 still has its base and six cards.
    EXPECT_EQ(column(0)->count(), 8u);  // the first card is on its way
    EXPECT_EQ(column(1)->count(), 7u);
    EXPECT_EQ(dealtGroup->count(), 9u);

    // Table touches wait for the deal; the stock does not deal twice.
    advance(0.35);
    // Both touches fall in the middle of the deal and must be dropped. A second deal would leave
    // fewer than four groups, and the drag would change the last cards of columns 9 and 0 checked
    // below.
    touchStock();
    dragRun(9, 1, 0);
    advance(0.8);
    EXPECT_FALSE(table->busy);
    ASSERT_EQ(table->stockGroups->count(), 4u);
    EXPECT_EQ(table->stockGroups->indexOfObject(dealtGroup), -1);
    const std::string dealt = "A23456789T";
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(cardsOfColumn(k).back(), dealt[static_cast<std::size_t>(k)]);
        EXPECT_TRUE(top(column(k))->faceUp);
        const cardDetails* under = column(k)->at<cardDetails>(column(k)->count() - 2);
        // Engine y grows upwards, so lying lower on the screen means a smaller y. The dealt card
        // lies 40 below the open card it covers, against the 10 used over face-down cards.
        EXPECT_EQ(top(column(k))->sprite->getPosition(), under->sprite->getPosition() - eng::Vec2(0, 40));
    }
    EXPECT_EQ(table->moves, 0);
    EXPECT_EQ(table->score, 0);
    EXPECT_EQ(table->cardTable.undoList->count(), 0u);
    // Exactly ten sounds, one for each card, also shows that the touches during the deal started
    // nothing.
    EXPECT_EQ(takeEffects(), std::vector<std::string>(10, "carddeal.wav"));
    pressUndo();
    // The base, five cards from the opening deal and the one from the stock.
    EXPECT_EQ(column(9)->count(), 7u) << "a deal cannot be undone";

    // Four more deals and the stock is gone; touching its place does nothing.
    for (int n = 0; n < 4; ++n) dealStock();
    EXPECT_TRUE(table->stockGroups->empty());
    // The base, six cards from the opening deal and one from each of the five stock deals.
    EXPECT_EQ(column(0)->count(), 12u);
    // This is the middle of where the rightmost group lay, 35 and about 50 in from its corner at
    // (1020, 600).
    tapAt(1055, 650);
    EXPECT_FALSE(table->busy);
    EXPECT_EQ(cardsOnTable(table), 104);
}

TEST_F(SpiderTest, AStockDealFillsEmptyColumnsFromTheirBasePlace) {
    startTable(EMPTIES_COLUMN_NINE);
    // Column 9 is taken from its top: the 6 goes onto the 7 of column 0, the 5 onto the 6 of
    // column 1, and so on until the 2 lands on the 3 of column 4.
    for (int to = 0; to < 5; ++to) dragRun(9, 1, to);
    ASSERT_EQ(cardsOfColumn(9), "");
    EXPECT_EQ(table->moves, 5);
    // An empty column takes any card, on its base place.
    dragRun(4, 1, 9);
    EXPECT_EQ(cardsOfColumn(9), "2");
    EXPECT_EQ(top(column(9))->sprite->getPosition(), cardCentre(60 + 122.0f * 9, 100));
    // The 2 returns to its 3, so that column 9 is empty again when the stock deals.
    dragRun(9, 1, 4);
    ASSERT_EQ(cardsOfColumn(9), "");
    dealStock();
    // The tenth card of the named group goes to column 9, and it lies on the base place since
    // there is no card under it to step down from.
    EXPECT_EQ(cardsOfColumn(9), "T");
    EXPECT_EQ(top(column(9))->sprite->getPosition(), cardCentre(60 + 122.0f * 9, 100));
}

TEST_F(SpiderTest, TheClockStartsWithTheFirstTouchOnAnOpenCardOrTheStock) {
    startTable();
    // Index 1 is the lowest real card of the column; index 0 is the base.
    tap(column(3)->at<cardDetails>(1));  // face down: nothing happens
    tapAt(640, 600);                     // the empty table
    advance(3);
    EXPECT_TRUE(table->clock.stopped());
    EXPECT_EQ(table->timeLabel->getString(), "Time: 00:00");

    touchStock();
    advance(65);
    EXPECT_EQ(table->clock.elapsed, 65);
    // 65 seconds are 1 minute and 5 seconds, and the running clock writes both without leading
    // zeros, unlike the label of a new table.
    EXPECT_EQ(table->timeLabel->getString(), "Time: 1:5");
}

TEST_F(SpiderTest, BackKeyAndPauseButtonOpenOneDialogAtATimeAndHoldTheTable) {
    startTable();
    pressBack();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->popupType, ExitLayer::LEAVE_GAME);
    EXPECT_EQ(dialog()->gameCode, ExitLayer::SPIDER);
    EXPECT_EQ(dialog()->getPosition(), eng::Vec2(640 - 361, 400 - 266));
    EXPECT_EQ(dialog()->getLocalZOrder(), static_cast<int>((table->cardTable.topZ - 1) * 3));
    // With a dialog already open, both the key and the button must do nothing. The children are
    // counted below because dialog() alone would not tell one dialog from two.
    pressBack();
    pressPause();
    advance(0.35);
    int dialogs = 0;
    for (eng::Node* child : table->getChildren()) dialogs += dynamic_cast<ExitLayer*>(child) ? 1 : 0;
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{}) << "a pause that does nothing makes no sound";

    // Cards under an open dialog stay where they are.
    touchStock();
    EXPECT_FALSE(table->busy);
    EXPECT_EQ(table->stockGroups->count(), 5u);

    pressDialogButton("no");
    advance(0.35);
    EXPECT_EQ(dialog(), nullptr);
    pressPause();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->popupType, ExitLayer::PAUSE_MENU);
    // Since the last check the stock was touched, the dialog answered and the pause button
    // pressed; only the pause button made a sound.
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"buttonclick.wav"});
    advance(0.35);
    pressDialogButton("cancel");
    advance(0.35);
    EXPECT_FALSE(table->bPopup);
}

TEST_F(SpiderTest, RestartFromThePauseMenuDealsAgainKeepsThePointsAndShowsAnAdvertisementASecondLater) {
    // Started by name, as the program does.
    eng::Director::getInstance()->runWithScene(createSceneByName("spider"));
    // One frame lets the scene start before its table is looked up as the scene's first child.
    advance(1.0 / 60);
    table = dynamic_cast<SpiderGameScene*>(eng::Director::getInstance()->getRunningScene()->getChildren().front());
    ASSERT_NE(table, nullptr);
    // Restarts through the menu and checks the new game. It runs twice, once on a resting table
    // and once during a stock deal, and must give the same result. The points are the one figure
    // that survives; score, moves and clock go back to zero.
    const auto restartFromPauseMenu = [&]() {
        // Drops the host calls recorded so far, so that an advertisement seen below belongs to
        // this restart.
        scriptedHost->takeCalls();
        pressPause();
        advance(0.35);
        pressDialogButton("restart");
        EXPECT_FALSE(table->bPopup);
        EXPECT_FALSE(table->busy);
        EXPECT_EQ(table->timeLabel->getString(), "Time: 0:0");
        EXPECT_EQ(table->scoreLabel->getString(), "Score: 0");
        EXPECT_EQ(table->movesLabel->getString(), "Moves: 0");
        EXPECT_EQ(table->points, 250);
        EXPECT_EQ(table->clock.elapsed, 0);
        EXPECT_TRUE(table->clock.stopped());
        EXPECT_EQ(table->stockGroups->count(), 5u);
        EXPECT_EQ(cardsOnTable(table), 104);
        // The two waits bracket the delay: nothing after 0.9 s, exactly one call after 1.1 s.
        advance(0.9);
        EXPECT_TRUE(hostCalls("showFSAds").empty());
        advance(0.2);
        EXPECT_EQ(hostCalls("showFSAds"), std::vector<std::string>{"1 "});
        // Nothing of the last game is still moving.
        advance(1);
        // A flight left over from the old game would show up here as a wrong total or a column of
        // the wrong height.
        EXPECT_EQ(cardsOnTable(table), 104);
        for (int k = 0; k < 10; ++k) EXPECT_EQ(column(k)->count(), k < 4 ? 7u : 6u) << k;
        EXPECT_FALSE(table->busy);
    };

    // Set by hand, so that keeping the points can be told apart from resetting them to zero.
    table->points = 250;
    dealStock();
    ASSERT_EQ(table->stockGroups->count(), 4u);
    // Gives the clock, started by the touch on the stock, some time to lose at the restart.
    advance(3);
    restartFromPauseMenu();

    // In the middle of a stock deal: the pause button still answers.
    touchStock();
    advance(0.35);
    ASSERT_TRUE(table->busy);
    restartFromPauseMenu();
}

}  // namespace
}  // namespace spidertest
