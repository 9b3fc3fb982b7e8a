// Touches on the TriPeaks table: plays onto the waste with the growing card
// bonus, cards turning up, taps that begin elsewhere, and undo.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/Label.h"
#include "record/gameData.h"
#include "tests/games/TriPeaksLayouts.h"
#include "tests/support/table/TableQuery.h"

namespace tripeakstest {
namespace {

TEST_F(TriPeaksTest, ACardTurnsUpWhenTheLastOfTheTwoCardsOnItLands) {
    startTable(chainDeal({28}).layout);
    cardDetails* first = at(2, 0);
    cardDetails* second = at(2, 1);
    play(at(3, 0));
    EXPECT_FALSE(first->faceUp) << "one of its two cards is left";
    tap(at(3, 0));  // the row's first card is now the Five
    EXPECT_FALSE(first->faceUp) << "not before the card has landed";
    waitForCards();
    EXPECT_TRUE(first->faceUp);
    EXPECT_FALSE(second->faceUp);
    play(at(3, 0));  // its left card went before: the one removed card uncovers it
    EXPECT_TRUE(second->faceUp);
    EXPECT_EQ(first->coveredByLeft, nullptr);
    EXPECT_EQ(first->coveredByRight, nullptr);
}

TEST_F(TriPeaksTest, ARunScoresFiveFifteenTwentyFiveAndADrawStartsItAgain) {
    startTable(chainDeal({3, 2, 23}).layout);
    const int runningTotal = gameData::getData()->score;
    tablequery::takeEffectsPlayed();
    for (const int expected : {5, 20, 45}) {
        play(at(3, 0));
        EXPECT_EQ(table->score, expected);
        EXPECT_EQ(table->scoreLabel->getString(), std::to_string(expected));
    }
    EXPECT_EQ(table->cardBonus, 35);
    tapStock();
    waitForCards();
    EXPECT_EQ(table->cardBonus, 5);
    EXPECT_EQ(table->stockCountLabel->getString(), "22");
    play(at(3, 0));
    EXPECT_EQ(table->score, 50) << "the next card scores 5 again";
    EXPECT_EQ(table->lastPoints, 5);
    EXPECT_EQ(gameData::getData()->score, runningTotal + 50);
    EXPECT_EQ(storedScore(), runningTotal + 50);
    // Placed, placed and a card turned up, placed and another turned, drawn, placed and turned.
    EXPECT_EQ(tablequery::takeEffectsPlayed(),
              (std::vector<std::string>{"cardplace.wav", "cardplace.wav", "cardflip.wav", "cardplace.wav",
                                        "cardflip.wav", "carddeal.wav", "cardplace.wav", "cardflip.wav"}));
}

TEST_F(TriPeaksTest, ATouchPlaysTheCardItEndsOnAndACardThatDoesNotFitStays) {
    startTable(chainDeal({28}).layout);
    tablequery::takeEffectsPlayed();
    const eng::Vec2 away(640, 760), three = pointOf(at(3, 0)), four = pointOf(at(3, 1));
    touchBegan(four.x, four.y);  // the Four does not fit on the Deuce
    touchEnded(four.x, four.y);
    EXPECT_EQ(cardsOf(waste()), std::vector<std::string>{"2S"});
    EXPECT_EQ(tablequery::takeEffectsPlayed(), std::vector<std::string>{"invalidmove.wav"});
    EXPECT_EQ(table->score, 0);
    touchBegan(away.x, away.y);
    touchEnded(three.x, three.y);
    waitForCards();
    EXPECT_EQ(cardsOf(waste()), (std::vector<std::string>{"2S", "3S"}));
    EXPECT_EQ(table->score, 5);
    // The waste is never played.
    tap(top(waste()));
    waitForCards();
    EXPECT_EQ(waste()->count(), 3u);
}

TEST_F(TriPeaksTest, UndoTakesBackADrawOrAPlayWithItsPoints) {
    startTable(chainDeal({3, 25}).layout);
    // A draw: the card goes back face down, the bonus stays at 5.
    tapStock();
    waitForCards();
    pressButton("undo");
    EXPECT_EQ(stock()->count(), 24u);
    EXPECT_EQ(cardsOf(stock()).back(), "-TS");
    EXPECT_EQ(table->stockCountLabel->getString(), "23");
    EXPECT_EQ(cardsOf(waste()), std::vector<std::string>{"2S"});
    EXPECT_EQ(table->cardBonus, 5);
    EXPECT_EQ(top(stock())->sprite->getPosition(), stock()->at<cardDetails>(0)->sprite->getPosition());

    // A play worth 25 that turned a card up.
    play(at(3, 0));
    play(at(3, 0));
    ASSERT_TRUE(dealt(2, 0)->faceUp);
    const int runningTotal = gameData::getData()->score;
    cardDetails* third = at(3, 0);
    const eng::Vec2 home = third->sprite->getPosition();
    play(third);
    ASSERT_EQ(table->score, 45);
    ASSERT_TRUE(dealt(2, 1)->faceUp);
    pressButton("undo");
    EXPECT_EQ(at(3, 0), third) << "back at its place in its row";
    EXPECT_EQ(third->sprite->getPosition(), home);
    EXPECT_EQ(third->pile, table->rowAt(3));
    EXPECT_FALSE(dealt(2, 1)->faceUp) << "the card it uncovered is turned down again";
    EXPECT_EQ(dealt(2, 1)->coveredByRight, third);
    EXPECT_TRUE(dealt(2, 0)->faceUp);
    EXPECT_EQ(table->score, 20);
    EXPECT_EQ(table->scoreLabel->getString(), "20");
    EXPECT_EQ(gameData::getData()->score, runningTotal);
    EXPECT_EQ(storedScore(), runningTotal);
    EXPECT_EQ(table->cardBonus, 25);
    pressButton("undo");
    EXPECT_EQ(table->score, 20) << "one level only";
    play(third);
    EXPECT_EQ(table->score, 45) << "it scores 25 again";
    EXPECT_TRUE(dealt(2, 1)->faceUp);
}

}  // namespace
}  // namespace tripeakstest
