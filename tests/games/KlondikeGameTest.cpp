// Whole Klondike games played by touch to the last card, through the
// auto-complete offer.
#include <gtest/gtest.h>

#include "record/gameData.h"
#include "engine/Engine.h"
#include "tests/games/KlondikeFixture.h"

namespace klondiketest {
namespace {

// Clubs and the Hearts up to the Jack come from the stock; the columns hold
// their runs so that each top card goes home when tapped.
const Layout EASY_GAME = {
    {{{"KD"},
      {"KH", "QH"},
      {"QD", "JD", "TD"},
      {"9D", "8D", "7D", "6D"},
      {"5D", "4D", "3D", "2D", "AD"},
      {"KS", "QS", "JS", "TS", "9S", "8S"},
      {"7S", "6S", "5S", "4S", "3S", "2S", "AS"}}},
    {"AC", "2C", "3C", "4C", "5C", "6C", "7C", "8C", "9C", "TC", "JC", "QC", "KC",
     "AH", "2H", "3H", "4H", "5H", "6H", "7H", "8H", "9H", "TH", "JH"},
};

class KlondikeGameTest : public KlondikeTest {
protected:
    void tapTopOf(eng::Array* pile, int times) {
        for (int n = 0; n < times; ++n) {
            tap(top(pile));
            waitForCards();
        }
    }

    // Plays until the offer: every card home except the Queen and King of Diamonds.
    void playToTheOffer() {
        tapStock();
        waitForCards();
        drag(top(waste()), foundation(0)->at<cardDetails>(0));  // the first Ace by hand
        ASSERT_EQ(cardsOf(foundation(0)), std::vector<std::string>{"AC"});
        for (int n = 1; n < 24; ++n) {
            tapStock();
            waitForCards();
            tapTopOf(waste(), 1);
        }
        ASSERT_EQ(stock()->count() + waste()->count(), 2u);
        tapTopOf(column(6), 7);
        tapTopOf(column(5), 6);
        tapTopOf(column(4), 5);
        tapTopOf(column(3), 4);
        tapTopOf(column(2), 2);
        // The Queen of Hearts uncovers the King; the offer waits for the next counted move.
        tapTopOf(column(1), 1);
        ASSERT_EQ(table->gameState, 0);
        ASSERT_EQ(dialog(), nullptr);
        tapTopOf(column(1), 1);
    }

    int foundationCards() {
        std::size_t cards = 0;
        for (int k = 0; k < 4; ++k) cards += cardsOf(foundation(k)).size();
        return static_cast<int>(cards);
    }
};

TEST_F(KlondikeGameTest, AGameIsPlayedToTheLastCardInEitherScoring) {
    struct Case {
        int scoring;
        const char* answer;
        int pointsPerCard;
        bool bonus;
    } cases[] = {{1, "yes", 15, true}, {2, "yes", 75, false}, {1, "no", 15, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.scoring) + " " + test.answer);
        gameData::getData()->score = 500;
        startTable(test.scoring, EASY_GAME);
        playToTheOffer();
        ASSERT_EQ(table->gameState, 2);
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->popupType, ExitLayer::AUTO_COMPLETE_OFFER);
        EXPECT_EQ(foundationCards(), 50);
        pressUndo();  // the move that decided the game stays
        EXPECT_EQ(foundationCards(), 50);
        // The clock stopped with the offer.
        const int elapsed = table->clock.elapsed;
        EXPECT_GE(elapsed, 1);
        advance(5);
        EXPECT_EQ(table->clock.elapsed, elapsed);

        pressDialogButton(test.answer);
        advance(0.35);
        EXPECT_EQ(dialog(), nullptr);
        if (std::string(test.answer) == "yes") {
            advance(0.1);
            // The first step sends the Queen; the King has to wait for it.
            EXPECT_EQ(cardsOf(column(2)), std::vector<std::string>{});
            EXPECT_EQ(cardsOf(column(0)), std::vector<std::string>{"KD"});
            advance(0.8);
        } else {
            tapTopOf(column(2), 1);
            tapTopOf(column(0), 1);
        }
        EXPECT_EQ(foundationCards(), 52);
        EXPECT_EQ(table->moves, 52);
        const int bonus = test.bonus ? 500000 / elapsed : 0;
        EXPECT_EQ(table->score, 52 * test.pointsPerCard + bonus);
        EXPECT_EQ(table->points, 500 + table->score);
        EXPECT_EQ(storedScore(), table->points);
        EXPECT_EQ(table->scoreLabel->getString(), "Score: " + std::to_string(table->score));
        EXPECT_EQ(table->gameState, 2);
        EXPECT_EQ(table->clock.elapsed, elapsed);

        // Nothing more happens; the pause button deals a new game at once.
        advance(2);
        EXPECT_EQ(dialog(), nullptr);
        pressPause();
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(table->gameState, 0);
        EXPECT_EQ(foundationCards(), 0);
    }
}

// The bonus as the player sees it for a few clock readings; no bonus without one.
TEST_F(KlondikeGameTest, TimeBonusIsHalfAMillionOverTheSecondsPlayed) {
    for (const auto& [seconds, bonus] : {std::pair{100, 5000}, std::pair{7, 71428}, std::pair{0, 0}}) {
        SCOPED_TRACE(seconds);
        gameData::getData()->score = 500;
        startTable(1, EASY_GAME);
        playToTheOffer();
        table->clock.elapsed = seconds;
        pressDialogButton("yes");
        advance(1.5);
        ASSERT_EQ(foundationCards(), 52);
        EXPECT_EQ(table->score, 52 * 15 + bonus);
    }
}

// The auto-complete plays alone: a card held, tapped or undone between its
// steps is not pulled out from under the card it sent home.
TEST_F(KlondikeGameTest, TouchesAndUndoDuringTheAutoCompleteDoNothing) {
    for (bool hold : {true, false}) {
        SCOPED_TRACE(hold ? "press and hold" : "tap and undo");
        startTable(1, EASY_GAME);
        playToTheOffer();
        pressDialogButton("yes");
        advance(0.75);  // the Queen has landed; the King goes with the next step
        ASSERT_EQ(cardsOf(column(0)), std::vector<std::string>{"KD"});
        const eng::Vec2 king = pointOf(find("KD"));
        if (hold) {
            touchBegan(king.x, king.y);
            advance(0.1);
            touchEnded(king.x, king.y);
        } else {
            tap(find("KD"));
            advance(0.1);
            pressUndo();
        }
        advance(1.0);
        ASSERT_EQ(foundationCards(), 52);
        for (int k = 0; k < 4; ++k) {
            const std::vector<std::string> pile = cardsOf(foundation(k));
            for (std::size_t i = 0; i < pile.size(); ++i) {
                EXPECT_EQ(pile[i][0], "A23456789TJQK"[i]) << "foundation " << k << " card " << i;
            }
        }
    }
}

// The back key during the drag that decides the game: the leave dialog is in
// the way, and the offer comes as soon as it closes.
TEST_F(KlondikeGameTest, AnOfferHeldBackByAnotherDialogComesWhenItCloses) {
    startTable(2, EASY_GAME);
    playToTheOffer();
    pressDialogButton("no");
    advance(0.35);
    // A new table, played to the last card but one by hand: the offer's move is a drag.
    startTable(2, EASY_GAME);
    tapStock();
    waitForCards();
    drag(top(waste()), foundation(0)->at<cardDetails>(0));
    for (int n = 1; n < 24; ++n) {
        tapStock();
        waitForCards();
        tapTopOf(waste(), 1);
    }
    tapTopOf(column(6), 7);
    tapTopOf(column(5), 6);
    tapTopOf(column(4), 5);
    tapTopOf(column(3), 4);
    tapTopOf(column(2), 2);
    tapTopOf(column(1), 1);
    ASSERT_EQ(cardsOf(column(1)), std::vector<std::string>{"KH"});
    eng::Array* hearts = nullptr;
    for (int k = 0; k < 4; ++k) {
        if (!cardsOf(foundation(k)).empty() && cardsOf(foundation(k)).back() == "QH") hearts = foundation(k);
    }
    ASSERT_NE(hearts, nullptr);
    const eng::Vec2 from = pointOf(find("KH")), to = pointOf(top(hearts));
    touchBegan(from.x, from.y);
    pressBack();
    advance(0.3);
    touchMoved(to.x, to.y);
    touchEnded(to.x, to.y);
    ASSERT_EQ(cardsOf(hearts).back(), "KH");
    ASSERT_EQ(table->gameState, 2);
    ASSERT_EQ(dialog()->popupType, ExitLayer::LEAVE_GAME);
    pressDialogButton("no");
    advance(0.4);
    ASSERT_NE(dialog(), nullptr) << "the offer";
    EXPECT_EQ(dialog()->popupType, ExitLayer::AUTO_COMPLETE_OFFER);
}

}  // namespace
}  // namespace klondiketest
