// The undo button: the last move goes back, with what it had turned over and
// what it had earned.
#include <gtest/gtest.h>

#include "record/gameData.h"
#include "engine/Engine.h"
#include "tests/games/KlondikeFixture.h"

namespace klondiketest {
namespace {

using Names = std::vector<std::string>;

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
        EXPECT_EQ(table->movePoints, -test.earned);
        EXPECT_EQ(table->pointsLabel->getString(), "Points: 500");
        bool bubble = false;
        for (eng::Node* child : table->getChildren()) {
            const auto* sprite = dynamic_cast<eng::Sprite*>(child);
            bubble = bubble || (sprite && sprite->getTextureName() == test.minusPicture);
        }
        EXPECT_TRUE(bubble);

        tap(top(waste()));
        waitForCards();
        EXPECT_EQ(table->points, 500 + test.earned);
    }
}

TEST_F(KlondikeTest, UndoingAMoveThatEmptiedItsColumnKeepsTheFiveItEarned) {
    // One card: nothing is below it to judge by. Two cards: the second finds the
    // first back on the empty column and takes 5.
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
    EXPECT_EQ(table->score, 5);
    EXPECT_EQ(table->moves, 1);
}

TEST_F(KlondikeTest, UndoingARunThatUncoveredACardTurnsItBackDown) {
    // Standard takes 5 for each of the first two cards and two moves; Vegas
    // takes a move per card and no points.
    struct Case {
        int scoring, scoreBefore, scoreAfter, movesAfter;
    } cases[] = {{1, 15, 5, 1}, {2, 0, 0, 0}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.scoring);
        gameData::getData()->score = 500;
        startTable(test.scoring, {{{{}, {"7H"}, {"8S"}, {}, {"9D"}, {"TC"}}}, {}});
        drag(find("7H"), find("8S"));
        drag(find("8S"), find("9D"));
        const std::vector<eng::Vec2> before = {find("9D")->sprite->getPosition(), find("8S")->sprite->getPosition(),
                                               find("7H")->sprite->getPosition()};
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
        EXPECT_EQ(table->cardTable.undoList->count(), 0u);
    }
}

TEST_F(KlondikeTest, UndoingAMoveOffAnOpenCardLeavesThatCardFaceUp) {
    // The King lies alone on its column, face up, when the Queen leaves it.
    startTable(1, {{{{"KD"}, {"QS"}, {"KH"}}}, {}});
    drag(find("QS"), find("KD"));
    drag(find("QS"), find("KH"));
    ASSERT_EQ(cardsOf(column(0)), Names{"KD"});
    pressUndo();
    EXPECT_EQ(cardsOf(column(0)), (Names{"KD", "QS"}));  // not "-KD"
}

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
