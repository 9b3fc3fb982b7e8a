// Moves on the Spider table: what a touch picks up and where it may go, the
// point every move costs, what an undo takes back, and refused drops.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/Engine.h"
#include "games/spider/SpiderRules.h"
#include "tests/games/SpiderFixture.h"
#include "tests/support/SceneQuery.h"

namespace spidertest {
namespace {

std::vector<int> valuesOf(const std::string& ranks) {
    std::vector<int> values;
    for (char rank : ranks) values.push_back(valueOf(rank));
    return values;
}

// Values only: a card goes on the card one above it, an Ace on a Deuce, and
// nothing on an Ace; an empty column takes anything.
TEST(SpiderRulesTest, CardsFollowByValueWithTheAceLow) {
    const struct {
        char lower, upper;
        bool continues;
    } pairs[] = {{'9', '8', true}, {'2', 'A', true}, {'K', 'Q', true}, {'A', 'K', false},
                 {'8', '9', false}, {'8', '8', false}, {'3', 'A', false}, {'A', '2', false}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE((std::string{pair.lower, ' ', pair.upper}));
        EXPECT_EQ(spider::continuesRun(valueOf(pair.lower), valueOf(pair.upper)), pair.continues);
        EXPECT_EQ(spider::fitsColumn(valueOf(pair.upper), valueOf(pair.lower)), pair.continues);
    }
    EXPECT_TRUE(spider::fitsColumn(valueOf('K'), std::nullopt));
    EXPECT_TRUE(spider::fitsColumn(valueOf('5'), std::nullopt));

    const struct {
        const char* column;
        bool completed;
    } columns[] = {{"KQJT98765432A", true},    {"55KQJT98765432A", true}, {"KQJT98765432A5", false},
                   {"QJT98765432A", false},    {"KQJT9876543A", false},   {"KQJT98765432", false},
                   {"KQJT98765442A", false},   {"", false}};
    for (const auto& test : columns) {
        EXPECT_EQ(spider::endsWithCompletedRun(valuesOf(test.column)), test.completed) << test.column;
    }
}

TEST_F(SpiderTest, ATouchPicksUpTheCardAndWhatLiesOnItOnlyWhenTheyGoDownByOne) {
    // After two deals column 0 ends 9 8 6; the second deal leaves a Seven, a
    // Ten, an Ace, a King and a Deuce on top of columns 1 to 5.
    startTable({{"9"}, {"8", "67TAK2"}});
    dealStock();
    dealStock();
    ASSERT_EQ(cardsOfColumn(0).substr(cardsOfColumn(0).size() - 3), "986");
    const std::string before = cardsOfColumn(0);
    dragRun(0, 3, 2);  // 9 8 6 is no run: nothing follows the finger
    dragRun(0, 2, 1);
    EXPECT_EQ(cardsOfColumn(0), before);
    EXPECT_EQ(table->moves, 0);

    dragRun(0, 1, 1);  // the Six onto the Seven
    dragRun(0, 2, 2);  // now 9 8 goes onto the Ten as one
    EXPECT_EQ(cardsOfColumn(1).substr(cardsOfColumn(1).size() - 2), "76");
    EXPECT_EQ(cardsOfColumn(2).substr(cardsOfColumn(2).size() - 3), "T98");
    EXPECT_EQ(table->moves, 2);

    dragRun(4, 1, 3);  // a King never goes on an Ace
    EXPECT_EQ(cardsOfColumn(4).back(), 'K');
    dragRun(3, 1, 5);  // an Ace goes on a Deuce
    EXPECT_EQ(cardsOfColumn(5).substr(cardsOfColumn(5).size() - 2), "2A");
    EXPECT_EQ(table->moves, 3);
}

TEST_F(SpiderTest, EveryMoveCostsAPointAndARefusedDropCostsNothing) {
    // The Seven goes back and forth between the two Eights.
    startTable({{"8", "8", "7"}, {}});
    dragRun(2, 1, 0);
    for (int n = 1; n < 10; ++n) dragRun(n % 2 == 1 ? 0 : 1, 1, n % 2 == 1 ? 1 : 0);
    EXPECT_EQ(cardsOfColumn(1).back(), '7');
    EXPECT_EQ(table->score, -10);
    EXPECT_EQ(table->moves, 10);
    EXPECT_EQ(table->scoreLabel->getString(), "Score: -10");
    EXPECT_EQ(table->movesLabel->getString(), "Moves: 10");
    EXPECT_EQ(table->pointsLabel->getString(), "Points: 0");

    // An Eight on a Seven is refused; a drop on nothing, or back on its own
    // column, puts the cards back where they were without a sound.
    takeEffects();
    const cardDetails* eight = top(column(0));
    const eng::Vec2 start = eight->sprite->getPosition();
    dragRun(0, 1, 1);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"invalidmove.wav"});
    EXPECT_EQ(eight->sprite->getPosition(), start);
    drag(eight, eight);
    touchBegan(pointOf(eight).x, pointOf(eight).y);
    touchMoved(640, 650);
    touchEnded(640, 650);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{});
    EXPECT_EQ(eight->sprite->getPosition(), start);
    EXPECT_EQ(top(column(0)), eight);
    EXPECT_EQ(table->score, -10);
    EXPECT_EQ(table->moves, 10);
    pressUndo();
    EXPECT_EQ(table->score, -10) << "a put-back leaves nothing to undo";
}

// The undo costs the last move's point again for every card, and five more
// for each card whose column shows a face-down card (or nothing) under its top.
TEST_F(SpiderTest, UndoTakesTheCardsBackAndChargesForEachCard) {
    // Column 2's Seven and column 3's Six go on column 0's Eight; column 0's
    // Six may go on column 4's Seven, its Eight Seven Six on column 5's Nine.
    const Layout layout = {{"8", "", "7", "6", "7", "9"}, {}};
    const struct {
        const char* name;
        std::function<void()> play;
        int scoreBeforeUndo, scoreAfterUndo, movesAfterUndo;
        std::vector<std::string> bubbles;
    } cases[] = {
        {"one card that uncovered a face-down card", [&] { dragRun(2, 1, 0); }, -1, -7, 0, {" -6"}},
        {"one card off open cards",
         [&] {
             dragRun(2, 1, 0);
             dragRun(3, 1, 0);
             dragRun(0, 1, 4);
         },
         -3, -4, 2, {" -1"}},
        {"three cards that uncovered a face-down card",
         [&] {
             dragRun(2, 1, 0);
             dragRun(3, 1, 0);
             dragRun(0, 3, 5);
         },
         -3, -31, 0, {" -6", " -11", " -11"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        startTable(layout);
        test.play();
        ASSERT_EQ(table->score, test.scoreBeforeUndo);
        std::vector<eng::Label*> labelsBefore;
        scenequery::collect(table, labelsBefore);

        pressUndo();
        EXPECT_EQ(table->score, test.scoreAfterUndo);
        EXPECT_EQ(table->moves, test.movesAfterUndo);
        EXPECT_EQ(table->scoreLabel->getString(), "Score: " + std::to_string(test.scoreAfterUndo));
        EXPECT_EQ(table->movesLabel->getString(), "Moves: " + std::to_string(test.movesAfterUndo));
        EXPECT_EQ(table->points, 0) << "points hold the games won only";
        std::vector<eng::Label*> labels;
        scenequery::collect(table, labels);
        std::vector<std::string> bubbles;
        for (eng::Label* label : labels) {
            if (std::find(labelsBefore.begin(), labelsBefore.end(), label) == labelsBefore.end()) {
                bubbles.push_back(label->getString());
            }
        }
        EXPECT_EQ(bubbles, test.bubbles);
        EXPECT_EQ(table->cardTable.undoList->count(), 0u);
        pressUndo();
        EXPECT_EQ(table->score, test.scoreAfterUndo) << "one level of undo";
    }
}

TEST_F(SpiderTest, UndoingAFirstMoveOfThreeCardsLeavesTheMoveCountAtZero) {
    // Two deals put 8 and 7 on column 0's Nine, and a Ten on column 5.
    startTable({{"9"}, {"8", "7KKKKT"}});
    dealStock();
    dealStock();
    dragRun(0, 3, 5);
    ASSERT_EQ(table->moves, 1);
    pressUndo();
    EXPECT_EQ(table->score, -1 - 6 - 11 - 11);
    EXPECT_EQ(table->moves, 0);
    EXPECT_EQ(table->movesLabel->getString(), "Moves: 0");
}

TEST_F(SpiderTest, UndoTurnsDownOnlyTheCardTheMoveTurnedOver) {
    startTable({{"8", "", "7", "", "8"}, {}});
    dragRun(2, 1, 0);  // turns over column 2's next card
    ASSERT_TRUE(top(column(2))->faceUp);
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{"cardplace.wav", "cardflip.wav"}));
    pressUndo();
    EXPECT_EQ(cardsOfColumn(2).back(), '7');
    EXPECT_FALSE(column(2)->at<cardDetails>(column(2)->count() - 2)->faceUp);
    EXPECT_EQ(cardsOfColumn(0).back(), '8');

    // The Eight was open before the Seven came and went: it stays open,
    // though a face-down card lies under it.
    dragRun(2, 1, 0);
    dragRun(0, 1, 4);
    pressUndo();
    EXPECT_EQ(cardsOfColumn(0).back(), '7');
    EXPECT_TRUE(column(0)->at<cardDetails>(column(0)->count() - 2)->faceUp);
    EXPECT_FALSE(column(0)->at<cardDetails>(column(0)->count() - 3)->faceUp);
    EXPECT_EQ(cardsOfColumn(4).back(), '8');
}

}  // namespace
}  // namespace spidertest
