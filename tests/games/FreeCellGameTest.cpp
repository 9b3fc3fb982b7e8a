// Whole FreeCell games played by touch to the last card, through the
// auto-complete offer.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "tests/games/FreeCellFixture.h"
#include "tests/support/SceneQuery.h"

namespace freecelltest {
namespace {

// Every column runs down in alternating colours but for the four Aces on top.
const Layout EASY_GAME = {
    Names{"KS", "QH", "JS", "TH", "9S", "8H", "7S"}, Names{"KC", "QD", "JC", "TD", "9C", "8D", "7C"},
    Names{"7H", "6S", "5H", "4S", "3H", "2S", "AD"}, Names{"7D", "6C", "5D", "4C", "3D", "2C", "AH"},
    Names{"KH", "QS", "JH", "TS", "9H", "8S"},       Names{"KD", "QC", "JD", "TC", "9D", "8C"},
    Names{"6H", "5S", "4H", "3S", "2H", "AC"},       Names{"6D", "5C", "4D", "3C", "2D", "AS"},
};

class FreeCellGameTest : public FreeCellTest {
protected:
    const cardDetails* place(eng::Array* pile) const { return pile->at<cardDetails>(0); }

    // Plays until one move is left to decide the game: the Ace of Diamonds in a free cell.
    void playToTheDecidingMove() {
        drag(find("AD"), place(freeCell(0)));
        for (const char* ace : {"AH", "AC", "AS"}) tap(find(ace));
        waitForCards();
        ASSERT_EQ(foundationCards(), 3);
        drag(find("6D"), find("7S"));  // the whole run of five
        ASSERT_EQ(column(7)->count(), 1u);
        ASSERT_EQ(column(0)->count(), 13u);
        ASSERT_EQ(table->gameState, 0) << "a free cell still holds a card";
        ASSERT_EQ(dialog(), nullptr);
        advance(3);
    }
};

TEST_F(FreeCellGameTest, AGameIsWonByTouchesAndTheAutoComplete) {
    startTable(EASY_GAME);
    playToTheDecidingMove();
    effectsPlayed();
    drag(find("AD"), place(foundation(3)));
    ASSERT_EQ(table->gameState, 2);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->popupType, ExitLayer::AUTO_COMPLETE_OFFER);
    EXPECT_EQ(dialog()->gameCode, ExitLayer::FREECELL);

    // The move that decided the game stays, the clock stopped, the back key opens nothing.
    pressUndo();
    EXPECT_EQ(cardsOf(foundation(3)), Names{"AD"});
    const int elapsed = table->clock.elapsed;
    EXPECT_GE(elapsed, 3);
    advance(5);
    EXPECT_EQ(table->clock.elapsed, elapsed);
    tap(top(column(5)));
    advance(2);
    EXPECT_EQ(table->clock.elapsed, elapsed) << "a decided game's clock stays stopped";
    pressBack();
    std::vector<ExitLayer*> dialogs;
    scenequery::collect(table, dialogs);
    EXPECT_EQ(dialogs.size(), 1u);

    pressDialogButton("yes");
    advance(0.35);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(table->autoCompleting());
    // The table plays alone: a drag now does nothing.
    drag(top(column(4)), place(freeCell(2)));
    EXPECT_EQ(cardsOf(freeCell(2)), Names{});
    advance(6);
    EXPECT_EQ(foundationCards(), 52);
    EXPECT_FALSE(table->autoCompleting());
    for (int k = 0; k < 4; ++k) {
        const Names home = cardsOf(foundation(k));
        ASSERT_EQ(home.size(), 13u);
        EXPECT_EQ(home.front()[0], 'A');
        EXPECT_EQ(home.back()[0], 'K');
    }
    const Names effects = effectsPlayed();
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.back(), "gamewon.wav");
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "gamewon.wav"), 1);

    // Nothing more happens; the pause button deals a new game at once.
    advance(2);
    EXPECT_EQ(dialog(), nullptr);
    pressPause();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(table->gameState, 0);
    EXPECT_EQ(foundationCards(), 0);
}

TEST_F(FreeCellGameTest, AGameDecidedUnderThePauseMenuIsOfferedOnceTheMenuCloses) {
    startTable(EASY_GAME);
    playToTheDecidingMove();
    pressPause();
    advance(0.35);
    ASSERT_EQ(dialog()->popupType, ExitLayer::PAUSE_MENU);
    drag(find("AD"), place(foundation(3)));
    EXPECT_EQ(table->gameState, 2);
    EXPECT_EQ(dialog()->popupType, ExitLayer::PAUSE_MENU);

    pressDialogButton("cancel");
    advance(0.05);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->popupType, ExitLayer::AUTO_COMPLETE_OFFER);
    advance(0.35);
    pressDialogButton("yes");
    advance(6);
    EXPECT_EQ(foundationCards(), 52);
}

TEST_F(FreeCellGameTest, AnOfferLeftOpenOverANewDealDoesNothing) {
    startTable(EASY_GAME);
    playToTheDecidingMove();
    drag(find("AD"), place(foundation(3)));
    ASSERT_EQ(dialog()->popupType, ExitLayer::AUTO_COMPLETE_OFFER);
    advance(0.35);
    // The pause button lies outside the offer and deals again at once: a new
    // deal with its Aces on top, which an auto-complete would send home.
    eng::random::queue(randomValuesFor(EASY_GAME));
    pressPause();
    ASSERT_EQ(table->gameState, 0);
    pressDialogButton("yes");
    advance(2);
    EXPECT_FALSE(table->autoCompleting());
    EXPECT_EQ(foundationCards(), 0);
}

}  // namespace
}  // namespace freecelltest
