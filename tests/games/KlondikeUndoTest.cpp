// The undo button: the last move goes back, with what it had turned over and
// what it had earned.
#include <gtest/gtest.h>

#include <functional>

#include "record/gameData.h"
#include "engine/Engine.h"
#include "tests/games/KlondikeFixture.h"

namespace klondiketest {
namespace {

using Names = std::vector<std::string>;

// With the total set to 500 first, Standard (scoring 1) takes the points through 500, 515, 500 and
// 515 again, and Vegas (scoring 2) through 500, 575, 500 and 575. The draw itself counts no move:
// moves is 1 after a draw and a tap.
TEST_F(KlondikeTest, UndoingWasteToFoundationTakesBackItsPointsAndTheCardMayEarnThemAgain) {
    struct Case {
        int scoring, earned;
        const char* minusPicture;
    } cases[] = {{1, 15, "minus15.png"}, {2, 75, "minus75.png"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.scoring);
        gameData::getData()->score = 500;
        startTable(test.scoring, {{}, {"AS"}});
        tapStock();
        waitForCards();
        tap(top(waste()));
        waitForCards();
        ASSERT_EQ(cardsOf(foundation(0)), Names{"AS"});
        EXPECT_EQ(table->points, 500 + test.earned);
        EXPECT_EQ(table->moves, 1);

        pressUndo();
        EXPECT_EQ(cardsOf(waste()), Names{"AS"});
        EXPECT_EQ(top(waste())->sprite->getPosition(), waste()->at<cardDetails>(0)->sprite->getPosition());
        EXPECT_EQ(table->points, 500);
        EXPECT_EQ(table->score, 0);
        EXPECT_EQ(table->moves, 0);
        // The undo's own change is kept as a negative amount and matches the picture: -15 goes
        // with minus15.png.
        EXPECT_EQ(table->movePoints, -test.earned);
        EXPECT_EQ(table->pointsLabel->getString(), "Points: 500");
        bool bubble = false;
        // The bubble is looked for among the table's direct children by its texture name; children
        // that are not sprites cast to null and are passed over.
        for (eng::Node* child : table->getChildren()) {
            const auto* sprite = dynamic_cast<eng::Sprite*>(child);
            bubble = bubble || (sprite && sprite->getTextureName() == test.minusPicture);
        }
        EXPECT_TRUE(bubble);

        // The second tap shows that the undo also forgot that the Ace had scored; otherwise the
        // points would stay at 500.
        tap(top(waste()));
        waitForCards();
        EXPECT_EQ(table->points, 500 + test.earned);
    }
}

// The first half empties column 0 with a run of two cards, the second half with a single card.
// Nothing lies beneath in either, so the undo has no card to turn back down, only cards, points
// and one move to restore.
TEST_F(KlondikeTest, UndoingAMoveThatEmptiedItsColumnTakesBackTheFiveItEarned) {
    startTable(1, {{{{"QD"}, {"JS"}, {"KC"}}}, {}});
    drag(find("JS"), find("QD"));
    ASSERT_EQ(table->score, 5);
    drag(find("QD"), find("KC"));  // the Queen and the Jack leave column 0 empty
    ASSERT_EQ(cardsOf(column(0)), Names{});
    EXPECT_EQ(table->score, 10);
    EXPECT_EQ(table->moves, 2);

    pressUndo();
    EXPECT_EQ(cardsOf(column(0)), (Names{"QD", "JS"}));
    EXPECT_EQ(table->score, 5);
    EXPECT_EQ(table->moves, 1);

    startTable(1, {{{{"QD"}, {"KC"}}}, {}});
    drag(find("QD"), find("KC"));
    EXPECT_EQ(table->score, 5);
    pressUndo();
    EXPECT_EQ(cardsOf(column(0)), Names{"QD"});
    EXPECT_EQ(table->score, 0);
    EXPECT_EQ(table->moves, 0);
}

TEST_F(KlondikeTest, UndoingARunThatUncoveredACardTurnsItBackDown) {
    // The undo takes back the 5 the move earned and its one move, in either scoring.
    struct Case {
        // Standard pays 5 for each of the three drags, so 15 falls to 10. Vegas pays nothing
        // between columns, so the score stays 0 while moves still falls from 3 to 2.
        int scoring, scoreBefore, scoreAfter, movesAfter;
    } cases[] = {{1, 15, 10, 2}, {2, 0, 0, 2}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.scoring);
        gameData::getData()->score = 500;
        startTable(test.scoring, {{{{}, {"7H"}, {"8S"}, {}, {"9D"}, {"TC"}}}, {}});
        drag(find("7H"), find("8S"));
        drag(find("8S"), find("9D"));
        const std::vector<eng::Vec2> before = {find("9D")->sprite->getPosition(), find("8S")->sprite->getPosition(),
                                               find("7H")->sprite->getPosition()};
        // The listing marks face-down cards with a leading '-', so comparing it after the undo
        // also checks which way the uncovered card lies.
        const Names column4 = cardsOf(column(4));
        drag(find("9D"), find("TC"));
        ASSERT_EQ(cardsOf(column(5)).back(), "7H");
        EXPECT_NE(cardsOf(column(4)).back()[0], '-');
        EXPECT_EQ(table->score, test.scoreBefore);
        EXPECT_EQ(table->moves, 3);

        pressUndo();
        EXPECT_EQ(cardsOf(column(4)), column4);  // the card below the 9 is face down again
        EXPECT_EQ(cardsOf(column(5)).size(), 6u);
        EXPECT_EQ(find("9D")->sprite->getPosition(), before[0]);
        EXPECT_EQ(find("8S")->sprite->getPosition(), before[1]);
        EXPECT_EQ(find("7H")->sprite->getPosition(), before[2]);
        EXPECT_EQ(table->score, test.scoreAfter);
        EXPECT_EQ(table->points, 500 + test.scoreAfter);
        EXPECT_EQ(table->moves, test.movesAfter);
        // Three moves were made, yet one undo leaves the list empty, so the two earlier moves
        // can't be taken back.
        EXPECT_EQ(table->cardTable.undoList->count(), 0u);
    }
}

// The first drag only puts the Queen on a face-up King; the second takes her off again and is the
// one undone. The undo may turn down the card beneath only if the move itself had turned it up.
TEST_F(KlondikeTest, UndoingAMoveOffAnOpenCardLeavesThatCardFaceUp) {
    // The King lies alone on its column, face up, when the Queen leaves it.
    startTable(1, {{{{"KD"}, {"QS"}, {"KH"}}}, {}});
    drag(find("QS"), find("KD"));
    drag(find("QS"), find("KH"));
    ASSERT_EQ(cardsOf(column(0)), Names{"KD"});
    pressUndo();
    EXPECT_EQ(cardsOf(column(0)), (Names{"KD", "QS"}));  // not "-KD"
}

// The two draws leave the Four under the Seven and count no moves, so the drag alone makes moves
// 1.
TEST_F(KlondikeTest, UndoingAWasteCardPlayedToAColumnLeavesTheWasteFaceUp) {
    startTable(2, {{{{}, {}, {}, {}, {}, {}, {"8S"}}}, {"4C", "7H"}});
    tapStock();
    waitForCards();
    tapStock();
    waitForCards();
    drag(top(waste()), find("8S"));
    ASSERT_EQ(cardsOf(column(6)).back(), "7H");
    ASSERT_EQ(cardsOf(waste()), Names{"4C"});
    EXPECT_EQ(table->moves, 1);

    pressUndo();
    EXPECT_EQ(cardsOf(waste()), (Names{"4C", "7H"}));  // the 4 stays playable under it
    EXPECT_EQ(table->moves, 0);
    EXPECT_EQ(table->points, 500);
}

}  // namespace
}  // namespace klondiketest

namespace klondiketest {
namespace {

// Every kind of move the undo list can hold: the undo gives back exactly what
// the move earned, in points and moves, and the move then earns it again.
TEST_F(KlondikeTest, AMoveAndItsUndoLeaveScoreAndMovesAsTheyWere) {
    // `before` runs once per start, `move` twice, so `move` must work again from the position the
    // undo restores. Both look up their cards when they run, because no table has been started
    // when the cases are built.
    struct Case {
        const char* name;
        Layout layout;
        std::function<void()> before;  // brings the table to the move
        std::function<void()> move;
        int standard, vegas;  // what the move earns
    };
    // The returned function runs after this call has ended, so it holds its own copy of `n`.
    const auto draws = [this](int n) {
        return [this, n]() {
            for (int i = 0; i < n; ++i) {
                tapStock();
                waitForCards();
            }
        };
    };
    // An empty std::function would throw when called, so cases without preparation get one that
    // does nothing.
    const auto nothing = []() {};
    const Case cases[] = {
        {"waste to foundation", {{}, {"AS"}}, draws(1), [this]() { tap(top(waste())); }, 15, 75},
        {"column to foundation, turning a card", {{{{}, {"AS"}}}, {}}, nothing,
         [this]() { tap(find("AS")); }, 15, 75},
        {"waste to column, the waste left with cards", {{{{}, {}, {"8S"}}}, {"4C", "7H"}}, draws(2),
         [this]() { drag(top(waste()), find("8S")); }, 5, 0},
        {"waste to column, emptying the waste", {{{{}, {}, {"8S"}}}, {"7H"}}, draws(1),
         [this]() { drag(top(waste()), find("8S")); }, 5, 0},
        {"column to column, turning a card", {{{{}, {"7H"}, {"8S"}}}, {}}, nothing,
         [this]() { drag(find("7H"), find("8S")); }, 5, 0},
        {"column to column, emptying the column", {{{{"QD"}, {"KC"}}}, {}}, nothing,
         [this]() { drag(find("QD"), find("KC")); }, 5, 0},
        // The Deuce earned its points on the column: home it earns nothing, and
        // its undo costs nothing.
        {"a card that scored already, sent home", {{{{"AS"}, {}, {"3H"}}}, {"2S"}},
         [this]() {
             // The Ace goes home first so that the Two can follow it. Dragging the Two onto the
             // Three earns its points before the baseline is read.
             tap(find("AS"));
             waitForCards();
             tapStock();
             waitForCards();
             drag(top(waste()), find("3H"));
         },
         [this]() { tap(find("2S")); }, 0, 0},
        {"a draw", {{}, {"5H"}}, nothing, [this]() { tapStock(); }, 0, 0},
    };
    for (const Case& test : cases) {
        for (int scoring : {1, 2}) {
            SCOPED_TRACE(std::string(test.name) + (scoring == 1 ? " (Standard)" : " (Vegas)"));
            gameData::getData()->score = 500;
            gameData::getData()->save();
            startTable(scoring, test.layout);
            test.before();
            // Read after `before`, whose moves may have earned points, so that only the tested
            // move is measured.
            const int score = table->score, points = table->points, moves = table->moves;
            const int earned = scoring == 1 ? test.standard : test.vegas;
            // The second round catches an undo that restores the numbers but not the right to earn
            // them: Vegas waste to foundation must go 500, 575, 500, 575, 500.
            for (int round = 0; round < 2; ++round) {
                test.move();
                waitForCards();
                ASSERT_EQ(table->points - points, earned) << "round " << round;
                pressUndo();
                EXPECT_EQ(table->score, score);
                EXPECT_EQ(table->points, points);
                EXPECT_EQ(table->moves, moves);
                EXPECT_EQ(storedScore(), points) << "the stored score follows the undo";
            }
        }
    }
}

}  // namespace
}  // namespace klondiketest
