// The FreeCell table: the deal, the time display, restarting, the column zoom,
// and the buttons and keys that open its dialogs.
#include <gtest/gtest.h>

#include "app/SceneCatalog.h"
#include "engine/Engine.h"
#include "tests/games/FreeCellFixture.h"
#include "tests/support/SceneQuery.h"

namespace freecelltest {
namespace {

// Engine position of a card or place whose picture has its top-left corner at (x, y).
eng::Vec2 placeCentre(float x, float y) { return {x + 35, 800 - (y + 49)}; }

// The named cards end up last in their column, in the order given, so KD is the top card of column
// 7. The unnamed cards fill the places before them.
TEST_F(FreeCellTest, NewTableDealsEveryCardFaceUpIntoTheEightColumns) {
    startTable({Names{"9S"}, {}, {}, {}, {}, {}, {}, Names{"4H", "KD"}});
    for (int i = 0; i < 8; ++i) {
        const std::size_t cards = i < 4 ? 7 : 6;
        // Entry 0 of a pile is the picture of its empty place, so the count is one more than the
        // cards dealt and the cards start at index 1.
        ASSERT_EQ(column(i)->count(), cards + 1) << "column " << i;
        EXPECT_EQ(column(i)->at<cardDetails>(0)->sprite->getPosition(), placeCentre(80 + 150.0f * i, 270));
        for (std::size_t n = 1; n <= cards; ++n) {
            const cardDetails* dealt = column(i)->at<cardDetails>(n);
            EXPECT_TRUE(dealt->faceUp);
            EXPECT_FLOAT_EQ(dealt->sprite->getScale(), 1.6f);
            // The first card lies exactly on the place and each later one 40 points lower. Card 3
            // of column 2 has its corner at (380, 350), which placeCentre turns into (415, 401),
            // since engine heights grow upwards.
            EXPECT_EQ(dealt->sprite->getPosition(), placeCentre(80 + 150.0f * i, 270 + 40.0f * (n - 1)));
        }
    }
    EXPECT_EQ(cardsOf(column(0)).back(), "9S");
    const Names last = cardsOf(column(7));
    EXPECT_EQ(Names(last.end() - 2, last.end()), (Names{"4H", "KD"}));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(freeCell(k)->count(), 1u);
        EXPECT_EQ(foundation(k)->count(), 1u);
        EXPECT_EQ(freeCell(k)->at<cardDetails>(0)->sprite->getPosition(), placeCentre(70 + 135.0f * k, 110));
        EXPECT_EQ(foundation(k)->at<cardDetails>(0)->sprite->getPosition(), placeCentre(720 + 135.0f * k, 110));
        EXPECT_FLOAT_EQ(foundation(k)->at<cardDetails>(0)->sprite->getScale(), 1.8f);
    }

    EXPECT_EQ(table->timeLabel->getString(), "Time: 00:00");
    EXPECT_EQ(effectsPlayed(), Names{"carddeal.wav"});
    // The buttons by name, in the bottom corners.
    const eng::Vec2 undo = scenequery::screenCentre(scenequery::findByName(table, "undo"));
    const eng::Vec2 pause = scenequery::screenCentre(scenequery::findByName(table, "pause"));
    EXPECT_LT(undo.x, 200);
    EXPECT_GT(pause.x, 1080);
    // Screen positions are measured from the top, so a large y means near the bottom edge.
    EXPECT_GT(undo.y, 650);
    EXPECT_FLOAT_EQ(undo.y, pause.y);
}

TEST_F(FreeCellTest, TheClockStartsWithTheFirstTouchOnACard) {
    startTable();
    tap(freeCell(0)->at<cardDetails>(0));  // an empty place: nothing starts
    advance(3);
    EXPECT_EQ(table->clock.elapsed, 0);
    EXPECT_TRUE(table->clock.stopped());

    tap(top(column(3)));
    advance(65);
    EXPECT_EQ(table->clock.elapsed, 65);
    // 65 seconds are one minute and five seconds, and the running display pads neither number with
    // a zero.
    EXPECT_EQ(table->timeLabel->getString(), "Time: 1:5");
}

TEST_F(FreeCellTest, RestartDealsAgainTenPointsHigherAndShowsAnAdvertisement) {
    eng::Director::getInstance()->runWithScene(createSceneByName("freecell"));
    advance(1.0);
    // The scene comes from the catalog here and not from startTable, so the fixture's table
    // pointer has to be set by hand before any helper that uses it. The cast gives null if the
    // first child is another type, which the next line catches.
    table = dynamic_cast<FreecelGameScene*>(eng::Director::getInstance()->getRunningScene()->getChildren().front());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(hostCalls("logFirebaseEvent"), Names{"\"type\" \"freecell\" "});
    // This move leaves a card in a free cell, an undo entry and a running clock, so that the
    // restart has something to clear.
    drag(top(column(0)), freeCell(1)->at<cardDetails>(0));
    ASSERT_EQ(freeCell(1)->count(), 2u);
    advance(2.5);
    // Reading the effects also empties their list; without this call the sounds of the first deal
    // and the drag would come before the button click checked below.
    effectsPlayed();

    pressPause();
    advance(0.35);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->popupType, ExitLayer::PAUSE_MENU);
    EXPECT_EQ(dialog()->gameCode, ExitLayer::FREECELL);
    pressDialogButton("restart");
    EXPECT_FALSE(table->bPopup);
    EXPECT_EQ(freeCell(1)->count(), 1u);
    EXPECT_EQ(table->timeLabel->getString(), "Time: 0:0");
    EXPECT_EQ(table->clock.elapsed, 0);
    EXPECT_TRUE(table->clock.stopped());
    EXPECT_EQ(table->cardTable.undoList->count(), 0u);
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(column(i)->count(), i < 4 ? 8u : 7u);
        // A restarted deal begins at 260 where the first one began at 270. The top card is then at
        // 260 + 6 * 40 = 500 in the columns of seven and at 260 + 5 * 40 = 460 in those of six.
        EXPECT_EQ(column(i)->at<cardDetails>(1)->sprite->getPosition(), placeCentre(80 + 150.0f * i, 260));
        EXPECT_EQ(top(column(i))->sprite->getPosition(), placeCentre(80 + 150.0f * i, 260 + 40.0f * (i < 4 ? 6 : 5)));
    }
    // The pause button's click first, the new deal last.
    const Names effects = effectsPlayed();
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.front(), "buttonclick.wav");
    EXPECT_EQ(effects.back(), "carddeal.wav");
    // The advertisement one second later.
    scriptedHost->takeCalls();
    // The recorded calls were emptied just before, so anything found now is new. The two waits end
    // at 0.9 and 1.1 seconds, on either side of the one second mark.
    advance(0.9);
    EXPECT_TRUE(hostCalls("showFSAds").empty());
    advance(0.2);
    EXPECT_EQ(hostCalls("showFSAds"), Names{"1 "});
}

TEST_F(FreeCellTest, BackKeyAndPauseButtonOpenOneDialogAndCardsStillAnswerUnderIt) {
    startTable({Names{"5H"}, Names{"6S"}});
    pressBack();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->popupType, ExitLayer::LEAVE_GAME);
    EXPECT_EQ(dialog()->getLocalZOrder(), static_cast<int>((table->cardTable.topZ - 1) * 3));
    // With a dialog already open, neither the button nor the key may add another. The whole tree
    // is searched afterwards, as dialog() gives back a single layer and could not show a second
    // one.
    pressPause();
    pressBack();
    advance(0.35);
    std::vector<ExitLayer*> dialogs;
    scenequery::collect(table, dialogs);
    EXPECT_EQ(dialogs.size(), 1u);

    // The cards outside the dialog still play, and the dialog stays.
    drag(find("5H"), find("6S"));
    EXPECT_EQ(cardsOf(column(1)).back(), "5H");
    EXPECT_TRUE(table->bPopup);
    // Undo works under the dialog as well, and it puts the Five back so that the columns are as
    // dealt before the dialog is closed.
    pressUndo();
    EXPECT_EQ(cardsOf(column(0)).back(), "5H");

    pressDialogButton("no");
    advance(0.35);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(table->bPopup);
}

TEST_F(FreeCellTest, ALongColumnZoomsTheCardsOutAndDropsLandOnThePileUnderTheFinger) {
    // Column 0 is dealt seven cards, so one unnamed card lies above the King of Spades. The run
    // from the Seven of Clubs has six cards and brings the column to thirteen, the most that fits
    // at full size.
    startTable({Names{"KS", "QH", "JS", "TH", "9S", "8H"}, Names{"7C", "6H", "5C", "4H", "3C", "2H"}, Names{"AS"},
                {}, {}, {}, Names{"QD"}, Names{"KC"}});
    drag(find("7C"), find("8H"));
    ASSERT_EQ(column(0)->count(), 14u);
    EXPECT_FLOAT_EQ(table->layerScale, 1.0f);  // thirteen cards still fit
    drag(find("AS"), find("2H"));
    ASSERT_EQ(cardsOf(column(0)).back(), "AS");
    // Fourteen cards have to fit in the space of thirteen, so the scale is 13 / 14, about 0.93.
    // layerScale holds this target right after the drop, while the layer itself is read only after
    // time to zoom.
    EXPECT_FLOAT_EQ(table->layerScale, 13.0f / 14);
    advance(0.65);
    const float scale = table->cardLayer->getScale();
    EXPECT_FLOAT_EQ(scale, 13.0f / 14);

    // The right-hand edge of the King as the player sees it: the same point
    // without the zoom would lie beside the King.
    const eng::Vec2 edge = pointOf(find("KC")) + eng::Vec2(45 * scale, 0);
    // At this zoom the 45 points from the King's centre shrink to about 41.8 on the screen, so the
    // drop hits only if the touch is converted through the layer's scale.
    dragTo(find("QD"), edge);
    EXPECT_EQ(cardsOf(column(7)).back(), "QD");
    // Sprite positions are in the layer's own coordinates, so the step between cards stays 40
    // whatever the zoom.
    EXPECT_EQ(find("QD")->sprite->getPosition(), find("KC")->sprite->getPosition() - eng::Vec2(0, 40));

    // Thirteen cards again: the cards zoom back in.
    drag(find("AS"), freeCell(0)->at<cardDetails>(0));
    EXPECT_EQ(cardsOf(freeCell(0)), Names{"AS"});
    EXPECT_FLOAT_EQ(table->layerScale, 1.0f);
}

}  // namespace
}  // namespace freecelltest
