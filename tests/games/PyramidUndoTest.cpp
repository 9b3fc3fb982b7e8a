// Undo on the Pyramid table: a pair comes back whole with its points, once; a
// King taken at a touch does not.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/Label.h"
#include "record/gameData.h"
#include "tests/games/PyramidLayouts.h"

namespace pyramidtest {
namespace {

// Plays a pair, presses undo while the cards are still in flight, and checks that cards, piles,
// table score, running total and stored score all return to what they were just before the drag.
// The pair is then played again, which works only if undo made both cards free once more. It runs
// once with two pyramid cards and once with the waste's card, which must also return to its pile.
// A second test shows that a King leaves nothing to undo.
TEST_F(PyramidTest, UndoPutsBothCardsOfAPairBackAndTakesItsPoints) {
    for (const bool fromWaste : {false, true}) {
        SCOPED_TRACE(fromWaste ? "the waste's Ace on a Queen" : "a Seven on a Six");
        startTable(TOUCH_LAYOUT);
        // This round starts from a score of 20, not 0, so an undo that merely cleared the score,
        // or took back the earlier pair too, would be caught.
        if (fromWaste) {
            // The Queen of Spades is freed by the pair beside it.
            drag(at(6, 0), at(6, 1));
            waitForCards();
            tapStock();
            waitForCards();
        }
        const int score = table->score, runningTotal = gameData::getData()->score;
        cardDetails* taken = fromWaste ? top(waste()) : at(6, 0);
        cardDetails* partner = fromWaste ? at(6, 2) : at(6, 1);
        // Home positions must be read before the drag, which moves the sprites.
        const eng::Vec2 takenAt = taken->sprite->getPosition(), partnerAt = partner->sprite->getPosition();
        drag(taken, partner);
        advance(0.1);  // still flying
        ASSERT_EQ(table->score, score + 20);
        pressButton("undo");
        // Undo must end the wait for the flight itself, since that flight will not finish
        // normally.
        EXPECT_TRUE(table->inputEnabled);
        // Time enough for a flight left running to carry a card off again, which the position
        // checks would then show.
        advance(0.5);
        for (const cardDetails* card : {taken, partner}) {
            EXPECT_TRUE(card->faceUp);
        }
        EXPECT_EQ(taken->sprite->getPosition(), takenAt);
        EXPECT_EQ(partner->sprite->getPosition(), partnerAt);
        if (fromWaste) {
            EXPECT_EQ(cardsOf(waste()), std::vector<std::string>{"AC"});
            // The card's own link to its pile has to agree with the pile's list, so both are
            // checked.
            EXPECT_EQ(taken->pile, waste());
        }
        EXPECT_TRUE(cardsOf(discard()).empty());
        EXPECT_EQ(table->score, score);
        EXPECT_EQ(table->scoreLabel->getString(), std::to_string(score));
        EXPECT_EQ(gameData::getData()->score, runningTotal);
        EXPECT_EQ(storedScore(), runningTotal);
        pressButton("undo");
        EXPECT_EQ(table->score, score) << "one level only";

        drag(taken, partner);
        waitForCards();
        EXPECT_EQ(table->score, score + 20) << "the pair earns its points again";
    }
}

TEST_F(PyramidTest, AKingTakenAtATouchIsNotTakenBack) {
    startTable(TOUCH_LAYOUT);
    tap(at(6, 4));
    waitForCards();
    pressButton("undo");
    // The King stays face down, which is how a taken card is kept in its row, and its 10 points
    // stay too.
    EXPECT_FALSE(at(6, 4)->faceUp);
    EXPECT_EQ(table->score, 10);
}

}  // namespace
}  // namespace pyramidtest
