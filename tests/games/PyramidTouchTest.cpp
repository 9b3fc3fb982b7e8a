// Touches on the Pyramid table: pairs dragged onto their partners, Kings taken
// at a touch, the free-card rule, refused drops, and the stock.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/Label.h"
#include "record/gameData.h"
#include "tests/games/PyramidLayouts.h"
#include "tests/support/table/TableQuery.h"

namespace pyramidtest {
namespace {

// Each test deals TOUCH_LAYOUT or a small layout of its own, acts through simulated touches, then
// checks rows, piles, score and sounds. A card at row r, place k is held down by the cards at
// places k and k + 1 of row r + 1, so the order of moves decides what is free. State changes at
// the release of the finger and the flight follows, so many checks come before waitForCards, which
// must run before the next touch. A pyramid card that is taken stays in its row, turned face down,
// while cards from the stock or waste really change piles.
TEST_F(PyramidTest, PairsAndKingsGoToTheDiscardPileAndUncoverTheCardsAbove) {
    startTable(TOUCH_LAYOUT);
    tablequery::takeEffectsPlayed();
    // The running total in gameData is checked as a difference, since it is kept apart from the
    // table's own score, which starts at 0.
    const int runningTotal = gameData::getData()->score;
    const struct Step {
        const char* what;
        int fromRow, fromK, ontoRow, ontoK;  // onto -1: a tap
        int score;
    } steps[] = {
        {"a Seven on a Six", 6, 0, 6, 1, 20},
        {"a Queen on an Ace", 6, 2, 6, 3, 40},
        {"a King at a touch", 6, 4, -1, -1, 50},
        {"a Nine on a Four, both freed", 5, 0, 5, 1, 70},
        {"the freed King", 4, 0, -1, -1, 80},
    };
    // The order matters: the Nine at (5, 0) lies under places 0 and 1 of row 6, the Four at (5, 1)
    // under places 1 and 2, so both need the first two steps. A pair earns 20 and a King 10: three
    // pairs and two Kings make 80.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        cardDetails* from = at(step.fromRow, step.fromK);
        if (step.ontoRow < 0) tap(from);
        else drag(from, at(step.ontoRow, step.ontoK));
        // Checked before the flight ends: a card counts as taken from the moment of release.
        EXPECT_FALSE(from->faceUp);
        if (step.ontoRow >= 0) {
            EXPECT_FALSE(at(step.ontoRow, step.ontoK)->faceUp);
        }
        waitForCards();
        // The discard pile lists no cards here, so top() gives its base record, whose sprite marks
        // where the pile lies.
        EXPECT_EQ(from->sprite->getPosition(), top(discard())->sprite->getPosition()) << "on the discard pile";
        EXPECT_EQ(table->score, step.score);
        EXPECT_EQ(table->scoreLabel->getString(), std::to_string(step.score));
    }
    EXPECT_EQ(rowOf(6), (std::vector<std::string>{".", ".", ".", ".", ".", "5D", "8C"}));
    EXPECT_EQ(gameData::getData()->score, runningTotal + 80);
    EXPECT_EQ(storedScore(), runningTotal + 80);
    // Reading the effects also clears them, so the call before the loop dropped the sounds of the
    // deal and these five are one per step, a pair sounding once.
    EXPECT_EQ(tablequery::takeEffectsPlayed(), std::vector<std::string>(5, "cardplace.wav"));
    EXPECT_TRUE(cardsOf(discard()).empty()) << "pyramid cards stay in their rows";
}

TEST_F(PyramidTest, ACardWithOneCardLeftBelowItIsNotFree) {
    startTable(TOUCH_LAYOUT);
    const auto pair = [this](int row, int k) {
        drag(at(row, k), at(row, k + 1));
        waitForCards();
    };
    const auto king = [this](int row, int k) {
        tap(at(row, k));
        waitForCards();
    };
    // These five moves open the left edge: (6, 0) to (6, 3) free the Nine and the Four of row 5,
    // and those two free the King at (4, 0). The steps depend on each other and can't be reordered
    // freely.
    pair(6, 0);
    pair(6, 2);
    king(6, 4);
    pair(5, 0);
    king(4, 0);
    // Row 3's Queen has lost the King on its left; the King of Clubs is still on its right.
    ASSERT_FALSE(at(4, 0)->faceUp);
    EXPECT_FALSE(table->isFree(3, 0));
    tapStock();
    waitForCards();
    ASSERT_EQ(cardsOf(waste()), std::vector<std::string>{"AC"});
    const eng::Vec2 wasteAt = top(waste())->sprite->getPosition();
    // Ace and Queen make 1 + 12 = 13, so the values would pair and only the cover at (4, 1)
    // refuses the drop.
    drag(top(waste()), at(3, 0));
    EXPECT_EQ(cardsOf(waste()), std::vector<std::string>{"AC"});
    EXPECT_EQ(top(waste())->sprite->getPosition(), wasteAt) << "back on the waste";
    EXPECT_TRUE(at(3, 0)->faceUp);

    // (5, 2) lost its cover with the pair at (6, 2) and (6, 3). The King at (4, 1) lay under (5,
    // 1), already gone, and (5, 2), so this is the last card holding it.
    king(5, 2);  // the King of Diamonds frees the King of Clubs
    king(4, 1);
    EXPECT_TRUE(table->isFree(3, 0));
    const int score = table->score;
    drag(top(waste()), at(3, 0));
    EXPECT_FALSE(at(3, 0)->faceUp);
    EXPECT_TRUE(cardsOf(waste()).empty());
    // Unlike a pyramid card, the Ace leaves its pile and is listed on the discard pile; the Queen
    // it paired with is only turned face down in row 3.
    EXPECT_EQ(cardsOf(discard()), std::vector<std::string>{"AC"});
    EXPECT_EQ(table->score, score + 20);
}

TEST_F(PyramidTest, ADropAnywhereButOnAFreePartnerPutsTheCardBack) {
    startTable(TOUCH_LAYOUT);
    tapStock();
    waitForCards();
    // Drops the sound of the draw, so that each round below finds just its own.
    tablequery::takeEffectsPlayed();
    // The Five is in the bottom row and free, so every refusal below is due to the target.
    cardDetails* five = at(6, 5);
    const eng::Vec2 home = five->sprite->getPosition();
    // The targets fail for different reasons. The Eight makes 5 + 8 = 13 but is covered, partly by
    // the Five itself; the Seven gives 5 + 7 = 12; the Ace on the waste gives 6; the last drop
    // hits no card. The waste needs the draw above, or there would be no Ace to aim at.
    const struct {
        const char* what;
        const cardDetails* onto;  // null: empty table
    } drops[] = {
        {"a covered Eight", at(5, 4)},
        {"a free card that does not pair", at(6, 0)},
        {"the waste", top(waste())},
        {"empty table", nullptr},
    };
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.what);
        if (drop.onto) drag(five, drop.onto);
        else dragTo(five, eng::Vec2(640, 750));
        EXPECT_TRUE(five->faceUp);
        // No waitForCards comes before this: a refused card is home again without a flight to wait
        // for.
        EXPECT_EQ(five->sprite->getPosition(), home);
        EXPECT_EQ(table->score, 0);
        EXPECT_EQ(tablequery::takeEffectsPlayed(), std::vector<std::string>{"invalidmove.wav"});
    }
    // A covered card does not follow the finger at all.
    const eng::Vec2 coveredAt = at(5, 4)->sprite->getPosition();
    // The same pair as in the first drop, dragged the other way round: being covered bars a card
    // as the one dragged as well as the target.
    drag(at(5, 4), at(6, 5));
    EXPECT_EQ(at(5, 4)->sprite->getPosition(), coveredAt);
    EXPECT_TRUE(at(6, 5)->faceUp);
}

TEST_F(PyramidTest, DraggingOverAPartnerShowsTwoHighlights) {
    startTable(TOUCH_LAYOUT);
    // The points are taken before the touch begins, because the dragged card's sprite moves with
    // the finger afterwards.
    const eng::Vec2 from = pointOf(at(6, 0)), partner = pointOf(at(6, 1)), stranger = pointOf(at(6, 2));
    touchBegan(from.x, from.y);
    touchMoved(partner.x, partner.y);
    ASSERT_EQ(table->highlights->count(), 2u);
    // The partner's highlight comes first, the dragged card's second. The latter is compared with
    // the sprite where it is in mid-drag, not with its home.
    EXPECT_EQ(table->highlights->at<eng::Sprite>(0)->getPosition(), at(6, 1)->sprite->getPosition());
    EXPECT_EQ(table->highlights->at<eng::Sprite>(1)->getPosition(), at(6, 0)->sprite->getPosition());
    // Seven and Queen make 19, so both highlights must go, and going back to the partner must
    // still allow the drop.
    touchMoved(stranger.x, stranger.y);
    EXPECT_EQ(table->highlights->count(), 0u);
    touchMoved(partner.x, partner.y);
    touchEnded(partner.x, partner.y);
    EXPECT_EQ(table->highlights->count(), 0u);
    EXPECT_FALSE(at(6, 1)->faceUp);
}

TEST_F(PyramidTest, DrawingTurnsTheStockCardOntoTheWasteAndUndoPutsItBack) {
    startTable(TOUCH_LAYOUT);
    tablequery::takeEffectsPlayed();
    tapStock();
    EXPECT_FALSE(table->inputEnabled) << "touches wait for the card";
    waitForCards();
    EXPECT_TRUE(table->inputEnabled);
    EXPECT_EQ(cardsOf(waste()), std::vector<std::string>{"AC"});
    // The stock array holds a base record at index 0 besides its cards: 24 cards and the base make
    // 25 at the deal, 24 entries after one draw.
    EXPECT_EQ(stock()->count(), 24u);
    EXPECT_EQ(tablequery::takeEffectsPlayed(), std::vector<std::string>{"carddeal.wav"});
    pressButton("undo");
    EXPECT_TRUE(cardsOf(waste()).empty());
    EXPECT_EQ(cardsOf(stock()).back(), "-AC");
    // The card is back over the base at once, with no flight to wait for, and face down again, as
    // the leading '-' shows.
    EXPECT_EQ(top(stock())->sprite->getPosition(), stock()->at<cardDetails>(0)->sprite->getPosition());
    pressButton("undo");
    // The count would hardly change by itself, so the draw that follows also shows that the second
    // undo left the order of the stock alone.
    EXPECT_EQ(stock()->count(), 25u) << "one level only";
    tapStock();
    waitForCards();
    EXPECT_EQ(cardsOf(waste()), std::vector<std::string>{"AC"}) << "the same card again";
}

TEST_F(PyramidTest, AKingDrawnFromTheStockIsDiscardedForTenPointsForGood) {
    // Stock cards are named in the order they are drawn, so the King comes first and the Deuce
    // second.
    startTable({{}, {"KH", "2S"}});
    tapStock();
    waitForCards();
    EXPECT_EQ(cardsOf(discard()), std::vector<std::string>{"KH"});
    EXPECT_TRUE(cardsOf(waste()).empty());
    EXPECT_EQ(table->score, 10);
    pressButton("undo");
    // The King never rests on the waste, and undo neither returns it nor takes its points. The
    // next draw gives the Deuce, so the stock did not step back either.
    EXPECT_EQ(cardsOf(discard()), std::vector<std::string>{"KH"});
    EXPECT_EQ(table->score, 10);
    tapStock();
    waitForCards();
    EXPECT_EQ(cardsOf(waste()), std::vector<std::string>{"2S"});
}

TEST_F(PyramidTest, TheWasteTurnsOverThreeTimesThenTheClockStops) {
    // No King in the stock: every draw reaches the waste.
    startTable({{{{"KS"}, {"KH", "KC"}, {"KD", "2S", "3S"}}}, {"AC", "2C"}});
    const auto drawAll = [this] {
        // The base record never leaves the stock, so a count of 1 means that no cards are left.
        while (stock()->count() > 1) {
            tapStock();
            waitForCards();
        }
    };
    for (int turn = 1; turn <= 3; ++turn) {
        SCOPED_TRACE(turn);
        drawAll();
        ASSERT_EQ(waste()->count(), 25u);
        // A touch on the empty stock turns the waste over. This reverses the pile, so the Ace at
        // the bottom of the waste becomes the top of the stock, face down.
        tapStock();
        EXPECT_EQ(stock()->count(), 25u) << "at once, without a flight";
        EXPECT_TRUE(table->inputEnabled);
        // The label counts down 2, 1, 0 over the three turns.
        EXPECT_EQ(table->flipLabel->getString(), "Flip left: " + std::to_string(3 - turn));
        EXPECT_EQ(cardsOf(stock()).back(), "-AC") << "the first card drawn is on top again";
        EXPECT_EQ(table->cardTable.undoList->count(), 0u) << "a turn is not taken back";
    }
    // The stock is run through a fourth time, so the next touch asks for a turn when none is left.
    drawAll();
    // Read before the refused touch, so that five more seconds of play would show up as a
    // difference.
    const int timeLeft = table->timeLeft;
    tapStock();
    ASSERT_NE(table->messageBubble, nullptr);
    EXPECT_EQ(table->messageBubble->getString(), "No more flips left, re-start new game!");
    advance(5);
    EXPECT_EQ(table->timeLeft, timeLeft) << "the clock has stopped";
}

}  // namespace
}  // namespace pyramidtest
