// The Pyramid table: the deal, the countdown with its penalty, the best score,
// and the pause, help and back-key controls.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/Label.h"
#include "record/gameData.h"
#include "tests/games/PyramidLayouts.h"
#include "tests/support/SceneQuery.h"
#include "ui/HelpScene.h"

namespace pyramidtest {
namespace {

// A label that is null counts as not visible, so the tests may ask about result labels before they
// exist.
bool visible(const eng::Label* label) { return label && label->isVisible(); }

// Order and repeats are kept, so comparing with a one-element list also proves that no second call
// was made. Tests first call takeCalls and drop the result, to leave out what came before.
std::vector<std::string> methodsCalled(host::ScriptedHost& host) {
    std::vector<std::string> methods;
    for (const host::RecordedCall& call : host.takeCalls()) methods.push_back(call.method);
    return methods;
}

TEST_F(PyramidTest, TheDealFliesTwentyEightCardsIntoPlaceThenTheCountdownStarts) {
    // The values must be queued before the scene is created, so that its shuffle draws them and
    // the deal comes out as TOUCH_LAYOUT.
    eng::random::queue(randomValuesFor(TOUCH_LAYOUT));
    table = PyramidScene::create();
    ASSERT_NE(table, nullptr);
    runScene(table);
    EXPECT_TRUE(table->bPopup);
    // 24 cards are left after the pyramid's 28, but the stock's own count is one higher. Compare
    // counts with 25 for a full stock, not with 24.
    EXPECT_EQ(stock()->count(), 25u);
    const eng::Vec2 stockAt = stock()->at<cardDetails>(0)->sprite->getPosition();
    for (int row = 0; row < 7; ++row) {
        ASSERT_EQ(table->rowAt(row)->count(), static_cast<std::size_t>(row + 1));
        for (int k = 0; k <= row; ++k) EXPECT_EQ(at(row, k)->sprite->getPosition(), stockAt);
    }
    EXPECT_EQ(rowOf(6), TOUCH_LAYOUT.rows[6]);
    for (const char* legend : {"A+Q", "2+j", "3+10", "4+9", "5+8", "6+7", "k"}) {
        std::vector<eng::Label*> labels;
        scenequery::collect(table, labels);
        const bool shown = std::any_of(labels.begin(), labels.end(),
                                       [&](const eng::Label* l) { return l->getString() == legend && l->isVisible(); });
        EXPECT_TRUE(shown) << legend;
    }
    for (const eng::Label* result : {table->cardScoreLabel, table->timeBonusLabel, table->bestScoreLabel,
                                     table->improvedLabel}) {
        EXPECT_FALSE(visible(result));
    }
    tapStock();
    EXPECT_EQ(stock()->count(), 25u) << "no touch during the deal";
    scriptedHost->takeCalls();

    advance(1.0);
    EXPECT_TRUE(table->dealing) << "0.7 s, then one card after the other";
    waitForDeal();
    EXPECT_FALSE(table->bPopup);
    // The three corners fix the whole grid: the apex is midway between the bottom corners, (209 +
    // 1061) / 2 = 635, and the seven rows are (648 - 228) / 6 = 70 apart.
    EXPECT_EQ(at(0, 0)->sprite->getPosition(), eng::Vec2(635, 648));
    EXPECT_EQ(at(6, 0)->sprite->getPosition(), eng::Vec2(209, 228));
    EXPECT_EQ(at(6, 6)->sprite->getPosition(), eng::Vec2(1061, 228));
    EXPECT_EQ(methodsCalled(*scriptedHost), std::vector<std::string>{"showFSAds"});
    // The clock still reads its full 600 although the deal took more than a second, so it starts
    // only when the last card has landed.
    EXPECT_EQ(table->timeLeft, 600);
    advance(1.0);
    EXPECT_EQ(table->timeLeft, 599);
    EXPECT_EQ(table->timeLabel->getString(), "599");
}

TEST_F(PyramidTest, EveryThirtySecondsCostTwoPointsButNeverBelowZero) {
    startTable(TOUCH_LAYOUT);
    // The total is noted before any points are made, because the checks at the end compare against
    // it and not against zero.
    const int runningTotal = gameData::getData()->score;
    advance(30);
    EXPECT_EQ(table->timeLeft, 570);
    EXPECT_EQ(table->score, 0) << "0 - 2 stays 0";

    // 100 points: four pairs and two Kings.
    drag(at(6, 0), at(6, 1));
    waitForCards();
    drag(at(6, 2), at(6, 3));
    waitForCards();
    tap(at(6, 4));
    waitForCards();
    drag(at(6, 5), at(6, 6));
    waitForCards();
    // These two are free only once the bottom row's first three cards have gone, and the King at
    // (4, 0) only once these two have. The order of the moves therefore matters, as does the wait
    // after each.
    drag(at(5, 0), at(5, 1));
    waitForCards();
    tap(at(4, 0));
    waitForCards();
    ASSERT_EQ(table->score, 100);
    while (table->timeLeft > 540) advance(0.5);
    EXPECT_EQ(table->score, 98);
    EXPECT_EQ(table->scoreLabel->getString(), "98");
    // The penalty touches only the score of this game: 100 falls to 98, while the total and its
    // stored copy keep all 100.
    EXPECT_EQ(gameData::getData()->score, runningTotal + 100) << "the running total keeps the points";
    EXPECT_EQ(storedScore(), runningTotal + 100);
}

TEST_F(PyramidTest, WhenTheTimeRunsOutThePauseDialogOpensAndAnAdIsAsked) {
    startTable(TOUCH_LAYOUT);
    drag(at(6, 0), at(6, 1));
    waitForCards();
    drag(at(6, 2), at(6, 3));
    waitForCards();
    // Drops the calls made up to now, the deal's own ad among them, so that the check below sees
    // only what the end of the clock asks for.
    scriptedHost->takeCalls();
    while (table->timeLeft > 1) advance(1);
    // The ticks from 570 down to 30 are nineteen, each costing two points: 40 - 38 = 2. This holds
    // only if both pairs were removed before 570.
    ASSERT_EQ(table->score, 2) << "nineteen penalties took 38 of the 40 points";
    EXPECT_EQ(dialog(), nullptr);
    advance(1);
    EXPECT_EQ(table->timeLeft, 0);
    EXPECT_EQ(table->score, 0) << "the penalty once more at 0";
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->popupType, ExitLayer::PAUSE_MENU);
    EXPECT_EQ(dialog()->gameCode, ExitLayer::PYRAMID);
    EXPECT_EQ(methodsCalled(*scriptedHost), std::vector<std::string>{"showFSAds"});
    advance(0.5);
    pressDialogButton("cancel");
    advance(5);
    EXPECT_EQ(table->timeLeft, 0) << "play goes on without a clock";
    tap(at(6, 4));
    EXPECT_EQ(table->score, 10);
}

TEST_F(PyramidTest, BeatingTheBestScoreShowsItAndStoresIt) {
    // The old best has to be stored before the table starts, as the table reads it while starting.
    eng::KeyValueStore::getInstance()->setIntegerForKey(PyramidScene::BEST_SCORE_KEY, 30);
    startTable(TOUCH_LAYOUT);
    EXPECT_EQ(table->bestScore, 30);
    drag(at(6, 0), at(6, 1));
    waitForCards();
    EXPECT_FALSE(visible(table->improvedLabel)) << "20 is not a best";
    EXPECT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey(PyramidScene::BEST_SCORE_KEY, 0), 30);
    drag(at(6, 2), at(6, 3));
    waitForCards();
    // The label and the stored value change as soon as 40 passes 30, in the middle of the game,
    // without waiting for its end.
    EXPECT_TRUE(visible(table->improvedLabel));
    EXPECT_EQ(table->bestScore, 40);
    EXPECT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey(PyramidScene::BEST_SCORE_KEY, 0), 40);
}

TEST_F(PyramidTest, PauseAndBackOpenOneDialogThatRestartsOrCancels) {
    startTable(TOUCH_LAYOUT);
    // Gives the game some points, so that the score of 0 after the restart shows a real reset.
    drag(at(6, 0), at(6, 1));
    waitForCards();
    pressButton("pause");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->popupType, ExitLayer::PAUSE_MENU);
    EXPECT_EQ(dialog()->getLocalZOrder(), static_cast<int>((table->cardTable.topZ - 1) * 3));
    const int timeLeft = table->timeLeft;
    advance(3);
    EXPECT_EQ(table->timeLeft, timeLeft) << "the dialog holds the countdown";
    // With the dialog open, neither the back key nor the help button may do anything: no second
    // scene is pushed, and counting the children shows that no second dialog was added.
    pressBack();
    pressButton("help");
    EXPECT_EQ(eng::Director::getInstance()->getSceneStackSize(), 1u);
    std::size_t dialogs = 0;
    for (eng::Node* child : table->getChildren()) dialogs += dynamic_cast<ExitLayer*>(child) ? 1 : 0;
    EXPECT_EQ(dialogs, 1u);
    pressDialogButton("cancel");
    EXPECT_FALSE(table->bPopup);
    advance(0.5);

    pressBack();
    ASSERT_NE(dialog(), nullptr);
    advance(0.5);
    pressDialogButton("restart");
    EXPECT_TRUE(table->dealing);
    EXPECT_EQ(table->score, 0);
    EXPECT_EQ(table->timeLeft, 600);
    EXPECT_EQ(stock()->count(), 25u);
    tapStock();
    EXPECT_EQ(stock()->count(), 25u) << "the new deal takes no touch, though the dialog has closed";
    // Pause works during a deal, unlike the stock. The deal runs on under the dialog, and all 28
    // cards still end face up.
    pressButton("pause");
    advance(0.1);
    EXPECT_EQ(dialog()->popupType, ExitLayer::PAUSE_MENU);
    waitForDeal();
    for (int row = 0; row < 7; ++row) {
        for (int k = 0; k <= row; ++k) EXPECT_TRUE(at(row, k)->faceUp);
    }
}

TEST_F(PyramidTest, HelpCoversTheTableUntilItsOkButton) {
    startTable(TOUCH_LAYOUT);
    pressButton("help");
    advance(0.1);
    eng::Director* director = eng::Director::getInstance();
    // Help is pushed on top of the table's scene and does not replace it. Only the running scene
    // is advanced, which is why the table's clock stands still meanwhile.
    ASSERT_EQ(director->getSceneStackSize(), 2u);
    const eng::Scene* running = director->getRunningScene();
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<HelpScene*>(running->getChildren().front()), nullptr);
    const int timeLeft = table->timeLeft;
    advance(5);
    EXPECT_EQ(table->timeLeft, timeLeft) << "the table waits below the help";
    const eng::Vec2 ok = scenequery::screenCentre(scenequery::findByName(director->getRunningScene(), "ok"));
    tapAt(ok.x, ok.y);
    advance(0.1);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    advance(1);
    // The clock goes on from where it stopped: one second costs one, and the five spent in the
    // help are not made up.
    EXPECT_EQ(table->timeLeft, timeLeft - 1);
}

}  // namespace
}  // namespace pyramidtest
