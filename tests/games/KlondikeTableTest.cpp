// The Klondike table: the deal, the head-up display, restarting, the timer,
// the column zoom, and the buttons and keys that open its dialogs.
#include <gtest/gtest.h>

#include "app/SceneCatalog.h"
#include "record/gameData.h"
#include "engine/Engine.h"
#include "tests/games/KlondikeFixture.h"

namespace klondiketest {
namespace {

// Engine position of a card placed with its top-left corner at (x, y).
eng::Vec2 cardCentre(float x, float y) { return {x + 35, 800 - (y + 49)}; }

// Gives one string per recorded call of that method, in the order made, with a space after each
// argument, so a call with the single argument 1 reads "1 ". Reading leaves the record as it is; a
// test that wants a fresh start has to call takeCalls().
std::vector<std::string> hostCalls(host::ScriptedHost& scripted, const std::string& method) {
    std::vector<std::string> found;
    for (const host::RecordedCall& call : scripted.calls()) {
        if (call.method != method) continue;
        std::string arguments;
        for (const host::Value& value : call.arguments) arguments += host::describe(value) + " ";
        found.push_back(arguments);
    }
    return found;
}

// Index 0 of a pile's array holds a placeholder for the empty place, so cards begin at index 1 and
// count() is one more than the number of cards. cardsOf() leaves the placeholder out and puts '-'
// before the name of a face-down card.
TEST_F(KlondikeTest, NewTableDealsOneToSevenCardsPerColumnAndTheRestToTheStock) {
    startTable(1, {{{{"9S"}, {"4H"}}}, {}});
    for (int i = 0; i < 7; ++i) {
        const std::vector<std::string> cards = cardsOf(column(i));
        ASSERT_EQ(cards.size(), static_cast<std::size_t>(i + 1));
        for (int n = 0; n < i; ++n) EXPECT_EQ(cards[static_cast<std::size_t>(n)][0], '-') << "column " << i;
        EXPECT_NE(cards.back()[0], '-') << "column " << i;
        // The first card at 313 and the face-down ones 10 points apart.
        EXPECT_EQ(column(i)->at<cardDetails>(1)->sprite->getPosition(), cardCentre(105 + 170.0f * i, 313));
        // Column i has i face-down cards under its top one: in column 6 the top card lies at 313 +
        // 60 = 373.
        EXPECT_EQ(top(column(i))->sprite->getPosition(), cardCentre(105 + 170.0f * i, 313 + 10.0f * i));
    }
    EXPECT_EQ(cardsOf(column(0)), std::vector<std::string>{"9S"});
    EXPECT_EQ(cardsOf(column(1)).back(), "4H");
    // 24 cards and the placeholder.
    EXPECT_EQ(stock()->count(), 25u);
    for (const std::string& name : cardsOf(stock())) EXPECT_EQ(name[0], '-');
    EXPECT_EQ(top(stock())->sprite->getPosition(), cardCentre(1100, 120));
    EXPECT_TRUE(cardsOf(waste()).empty());
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(cardsOf(foundation(k)).empty());

    EXPECT_EQ(table->timeLabel->getString(), "Time: 00:00");
    EXPECT_EQ(table->movesLabel->getString(), "Moves: 0");
    EXPECT_EQ(table->scoreLabel->getString(), "Score: 0");
    EXPECT_EQ(table->pointsLabel->getString(), "Points: 500");  // the stored score
    EXPECT_EQ(hostCalls(*scriptedHost, "logFirebaseEvent"), std::vector<std::string>{"\"type\" \"Kondike\" "});
}

TEST_F(KlondikeTest, RestartDealsAgainAndOnlyVegasChargesForIt) {
    struct Case {
        int scoring;
        const char* event;
        int pointsAfterRestart;
        const char* pointsLabel;
    } cases[] = {
        {1, "\"type\" \"Kondike\" ", 100, "Points: 100"},
        {2, "\"type\" \"Vegas\" ", 100 - 512, "Points:-412"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.scoring);
        // Set before the table is made, because the table takes its points from this record.
        gameData::getData()->score = 100;
        startTable(test.scoring);
        EXPECT_EQ(hostCalls(*scriptedHost, "logFirebaseEvent").back(), test.event);
        EXPECT_EQ(table->points, 100);  // the first deal is free
        tapStock();
        waitForCards();
        // Lets the clock the draw started run past zero, so that the checks for zero below prove a
        // reset.
        advance(2.0);

        table->restartGame();
        EXPECT_EQ(table->points, test.pointsAfterRestart);
        EXPECT_EQ(gameData::getData()->score, test.pointsAfterRestart);
        EXPECT_EQ(table->pointsLabel->getString(), test.pointsLabel);
        // A restart writes the time without padding, unlike the "00:00" of a first deal.
        EXPECT_EQ(table->timeLabel->getString(), "Time: 0:0");
        EXPECT_EQ(table->clock.elapsed, 0);
        EXPECT_TRUE(cardsOf(waste()).empty());
        EXPECT_EQ(stock()->count(), 25u);
        for (int i = 0; i < 7; ++i) {
            ASSERT_EQ(column(i)->count(), static_cast<std::size_t>(i + 2));
            // After a restart the first card lies at 315, not at the 313 of a first deal.
            EXPECT_EQ(column(i)->at<cardDetails>(1)->sprite->getPosition(), cardCentre(105 + 170.0f * i, 315));
            EXPECT_TRUE(top(column(i))->faceUp);
        }
        // The advertisement one second later.
        advance(0.9);
        // The checks at 0.9 and 1.1 seconds close in on the delay from both sides.
        EXPECT_TRUE(hostCalls(*scriptedHost, "showFSAds").empty());
        advance(0.2);
        EXPECT_EQ(hostCalls(*scriptedHost, "showFSAds"), std::vector<std::string>{"1 "});
        // Empties the record, or the next case would find this advertisement before its own is
        // due.
        scriptedHost->takeCalls();
    }
    // A second Vegas restart goes further below zero, in the store too.
    table->restartGame();
    // The table is still the Vegas one of the last case: 100 - 512 - 512 = -924.
    EXPECT_EQ(table->points, 100 - 1024);
    EXPECT_EQ(storedScore(), 100 - 1024);
}

TEST_F(KlondikeTest, TheClockStartsWithTheFirstTouchThatPicksSomethingUp) {
    startTable(1);
    tap(column(6)->at<cardDetails>(1));  // face down: nothing happens
    advance(3);
    EXPECT_EQ(table->clock.elapsed, 0);
    EXPECT_TRUE(table->clock.stopped());

    tapStock();
    // 65 seconds read as "1:5": minutes and seconds, neither padded.
    advance(65);
    EXPECT_EQ(table->clock.elapsed, 65);
    EXPECT_EQ(table->timeLabel->getString(), "Time: 1:5");
}

// The scale is ten divided by the length of the face-up run, so twelve cards give 10/12, about
// 0.83. It is worked out when cards are stacked and then kept, so the steps below depend on the
// scale the earlier ones left.
TEST_F(KlondikeTest, LongFaceUpRunsZoomTheCardsOutAndTheZoomStaysUntilTheRunIsTen) {
    startTable(1, {{{{}, {}, {}, {}, {}, {}, {"AH"}}}, {}});
    // Stack eleven face-up stock cards onto column 5: twelve face-up cards.
    const auto stackFromStock = [&](int count) {
        for (int n = 0; n < count; ++n) {
            // Gathering does not take cards off the stock, so the index steps down from the top by
            // n; moveOnStack() then moves them together.
            cardDetails* next = stock()->at<cardDetails>(stock()->count() - 1 - static_cast<std::size_t>(n));
            table->setCardImage(next);
            table->cardTable.moveStack->addObject(next);
        }
        table->moveOnStack(table->cardTable.moveStack, column(5), false);
        // Without this the next call would stack the same cards again.
        table->emptymoveStack();
    };
    stackFromStock(11);
    EXPECT_FLOAT_EQ(table->layerScale, 10.0f / 12);
    // layerScale changes at once, but the layer itself needs time to reach it.
    advance(0.6);
    EXPECT_FLOAT_EQ(table->cardLayer->getScale(), 10.0f / 12);

    // Touches land on the zoomed cards: a tap sends the Ace home.
    tap(find("AH"));
    waitForCards();
    EXPECT_EQ(cardsOf(foundation(0)), std::vector<std::string>{"AH"});

    // Shorter runs keep the scale; a run of exactly ten brings it back to 1.
    for (int n = 0; n < 4; ++n) column(5)->removeLastObject();
    table->emptymoveStack();
    EXPECT_FLOAT_EQ(table->layerScale, 10.0f / 12);
    stackFromStock(2);
    EXPECT_FLOAT_EQ(table->layerScale, 1.0f);
    stackFromStock(4);  // fourteen: beyond the smallest zoom, the scale stays
    EXPECT_FLOAT_EQ(table->layerScale, 1.0f);
}

TEST_F(KlondikeTest, BackKeyAndPauseButtonOpenOneDialogAtATime) {
    startTable(1);
    pressBack();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->popupType, ExitLayer::LEAVE_GAME);
    EXPECT_EQ(dialog()->gameCode, ExitLayer::KLONDIKE);
    EXPECT_EQ(dialog()->getPosition(), eng::Vec2(640 - 361, 400 - 266));
    EXPECT_EQ(dialog()->getLocalZOrder(), static_cast<int>((table->cardTable.topZ - 1) * 3));
    EXPECT_TRUE(table->bPopup);
    pressBack();
    pressPause();
    // Time for a second dialog to appear, had either press opened one.
    advance(0.35);
    int dialogs = 0;
    for (eng::Node* child : table->getChildren()) dialogs += dynamic_cast<ExitLayer*>(child) ? 1 : 0;
    EXPECT_EQ(dialogs, 1);

    // While it is open, table touches do nothing.
    tapStock();
    EXPECT_EQ(stock()->count(), 25u);

    pressDialogButton("no");
    // The answer frees the table at once, while the dialog stays a child until it has zoomed out,
    // hence the wait before it is looked for again.
    EXPECT_FALSE(table->bPopup);
    advance(0.35);
    EXPECT_EQ(dialog(), nullptr);

    pressPause();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->popupType, ExitLayer::PAUSE_MENU);
    advance(0.35);
    pressDialogButton("cancel");
    advance(0.35);

    // Once the game is decided the pause button deals again without asking.
    table->gameState = 2;
    pressPause();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(table->gameState, 0);
}

TEST_F(KlondikeTest, PauseMenuRestartsTheTableOrLeavesForTheMenu) {
    // Started by name, as the program does.
    eng::Director::getInstance()->runWithScene(createSceneByName("vegas"));
    // One frame has to run before the new scene and its table are looked up.
    advance(1.0 / 60);
    // The scene was not started through startTable(), so the fixture's pointer is set here; the
    // tap and button helpers work on it.
    table = dynamic_cast<SolitairbasicGameScene*>(eng::Director::getInstance()->getRunningScene()->getChildren().front());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(SolitairbasicGameScene::scoringType, 2);
    tapStock();
    waitForCards();
    pressPause();
    advance(0.35);
    pressDialogButton("restart");
    EXPECT_TRUE(cardsOf(waste()).empty());
    EXPECT_EQ(table->timeLabel->getString(), "Time: 0:0");
    // The stored 500 less the Vegas charge for a new deal: -12.
    EXPECT_EQ(table->points, 500 - 512);
    EXPECT_FALSE(table->bPopup);

    pressPause();
    advance(0.35);
    // Kept to compare with later: while the change lasts, the running scene is the transition,
    // which holds this one as its outgoing scene.
    eng::Scene* before = eng::Director::getInstance()->getRunningScene();
    pressDialogButton("menu");
    auto* transition = dynamic_cast<eng::TransitionMoveInR*>(eng::Director::getInstance()->getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.5f);
    EXPECT_EQ(transition->getOutScene(), before);
    // Longer than the transition's 0.5 seconds, so the menu has taken over by the next check.
    advance(0.6);
    EXPECT_NE(eng::Director::getInstance()->getRunningScene(), before);
    // The table went with the scene just left, so the fixture must not keep pointing at it.
    table = nullptr;
}

}  // namespace
}  // namespace klondiketest
