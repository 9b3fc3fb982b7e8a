// Playing the Klondike table with one finger: drawing, turning the waste over,
// dragging runs, refused drops, taps that send a card home, and the card flight.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "record/gameData.h"
#include "record/gameSound.h"
#include "engine/platform/HeadlessPlatform.h"
#include "tests/games/KlondikeFixture.h"

namespace klondiketest {
namespace {

using Names = std::vector<std::string>;

bool hasBubble(eng::Node* layer, const std::string& picture) {
    for (eng::Node* child : layer->getChildren()) {
        const auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (sprite && sprite->getTextureName() == picture) return true;
    }
    return false;
}

TEST_F(KlondikeTest, DrawingFliesTheStockCardFaceUpToTheWasteAndTouchesWaitForIt) {
    startTable(1, {{}, {"5H", "9C"}});
    const eng::Vec2 stockPlace = top(stock())->sprite->getPosition();
    tapStock();
    EXPECT_FALSE(table->inputEnabled);
    tapStock();  // while the card flies
    advance(0.2);
    tapStock();
    waitForCards();
    EXPECT_TRUE(table->inputEnabled);
    EXPECT_EQ(cardsOf(waste()), Names{"5H"});
    EXPECT_EQ(top(waste())->sprite->getPosition(), waste()->at<cardDetails>(0)->sprite->getPosition());
    EXPECT_EQ(stock()->count(), 24u);
    EXPECT_EQ(table->moves, 0);
    EXPECT_EQ(table->points, 500);
    EXPECT_EQ(table->cardTable.undoList->count(), 1u);

    // The undo button puts it back on the stock, face down, where it was.
    pressUndo();
    EXPECT_EQ(cardsOf(waste()), Names{});
    EXPECT_EQ(cardsOf(stock()).back(), "-5H");
    EXPECT_EQ(top(stock())->sprite->getPosition(), stockPlace);
    EXPECT_EQ(table->moves, 0);
    EXPECT_EQ(table->points, 500);
    pressUndo();  // nothing left to undo
    EXPECT_EQ(cardsOf(stock()).back(), "-5H");
}

TEST_F(KlondikeTest, EmptyStockTurnsTheWasteOverInStandardAndDoesNothingInVegas) {
    for (int scoring : {1, 2}) {
        SCOPED_TRACE(scoring);
        startTable(scoring, {{}, {"5H", "9C"}});
        for (int n = 0; n < 24; ++n) {
            tapStock();
            waitForCards();
        }
        ASSERT_EQ(waste()->count(), 25u);
        tapStock();  // the empty stock's place
        if (scoring == 1) {
            EXPECT_EQ(cardsOf(waste()), Names{});
            ASSERT_EQ(stock()->count(), 25u);
            EXPECT_EQ(cardsOf(stock()).back(), "-5H");  // the first-drawn card is drawn first again
            EXPECT_EQ(cardsOf(stock()).at(22), "-9C");
            EXPECT_EQ(table->cardTable.undoList->count(), 0u);
            tapStock();
            waitForCards();
            EXPECT_EQ(cardsOf(waste()), Names{"5H"});
        } else {
            EXPECT_EQ(waste()->count(), 25u);
            EXPECT_EQ(stock()->count(), 1u);
        }
        EXPECT_EQ(table->moves, 0);
        EXPECT_EQ(table->points, 500);
    }
}

TEST_F(KlondikeTest, DraggingARunOntoAnotherColumnTurnsUpWhatItUncovers) {
    startTable(1, {{{{}, {"7H"}, {"8S"}, {}, {"9D"}}}, {}});
    drag(find("7H"), find("8S"));
    EXPECT_EQ(cardsOf(column(2)).back(), "7H");
    EXPECT_NE(cardsOf(column(1)).back()[0], '-');  // the card below turned up
    EXPECT_EQ(table->score, 5);
    EXPECT_EQ(table->moves, 1);
    EXPECT_EQ(storedScore(), 505);
    EXPECT_TRUE(hasBubble(table, "plus5.png"));

    // The 8 takes the 7 with it; each lies 50 points below the card it is put on.
    drag(find("8S"), find("9D"));
    const Names run = cardsOf(column(4));
    EXPECT_EQ(Names(run.end() - 3, run.end()), (Names{"9D", "8S", "7H"}));
    EXPECT_EQ(cardsOf(column(2)).size(), 2u);
    EXPECT_NE(cardsOf(column(2)).back()[0], '-');
    const eng::Vec2 nine = find("9D")->sprite->getPosition();
    EXPECT_EQ(find("8S")->sprite->getPosition(), nine - eng::Vec2(0, 50));
    EXPECT_EQ(find("7H")->sprite->getPosition(), nine - eng::Vec2(0, 100));
    EXPECT_EQ(table->score, 10);
    EXPECT_EQ(table->moves, 2);
    EXPECT_EQ(table->cardTable.undoList->count(), 2u);
}

TEST_F(KlondikeTest, RefusedDropPutsTheCardsBackWhereTheyWere) {
    startTable(1, {{{{}, {"7H"}, {"8D"}, {}, {"9D"}}}, {}});
    const eng::Vec2 start = find("7H")->sprite->getPosition();
    // Onto a red 8, the stock, the waste's place and its own column.
    for (const cardDetails* target : {find("8D"), top(stock()), waste()->at<cardDetails>(0), find("7H")}) {
        drag(find("7H"), target);
        EXPECT_EQ(find("7H")->pile, column(1));
        EXPECT_EQ(find("7H")->sprite->getPosition(), start);
    }
    EXPECT_EQ(table->moves, 0);
    EXPECT_EQ(table->score, 0);
}

TEST_F(KlondikeTest, TapThatGoesNowhereLeavesTheCardBeneathMarkedAsScored) {
    startTable(1, {{{{}, {"7H"}, {"8S"}, {"6C"}}}, {}});
    drag(find("7H"), find("8S"));
    drag(find("6C"), find("7H"));
    ASSERT_EQ(cardsOf(column(2)).back(), "6C");
    ASSERT_TRUE(find("7H")->scored);

    tap(find("6C"));  // fits no foundation: put back
    EXPECT_EQ(cardsOf(column(2)).back(), "6C");
    // Otherwise the Heart could earn its points a second time.
    EXPECT_TRUE(find("7H")->scored);
    EXPECT_EQ(table->score, 10);
    EXPECT_EQ(table->moves, 2);
}

TEST_F(KlondikeTest, TapInAColumnSendsItsTopCardToAFoundationWhenItFits) {
    startTable(1, {{{{}, {"AH"}, {"2C"}}}, {}});
    drag(find("AH"), find("2C"));  // an Ace may go on a Deuce of the other colour
    ASSERT_EQ(cardsOf(column(2)).back(), "AH");
    EXPECT_EQ(table->score, 5);

    tap(find("2C"));  // the card under the Ace: the Ace flies home
    EXPECT_FALSE(table->inputEnabled);
    waitForCards();
    EXPECT_EQ(cardsOf(foundation(0)), Names{"AH"});
    EXPECT_EQ(find("AH")->sprite->getPosition(), foundation(0)->at<cardDetails>(0)->sprite->getPosition());
    EXPECT_EQ(table->moves, 2);
    EXPECT_EQ(table->score, 5);  // the Ace already scored its move between columns

    // The Deuce of Clubs fits no foundation: nothing changes.
    tap(find("2C"));
    waitForCards();
    EXPECT_EQ(cardsOf(column(2)).back(), "2C");
    EXPECT_EQ(table->moves, 2);
    EXPECT_EQ(table->score, 5);
}

}  // namespace
}  // namespace klondiketest

namespace klondiketest {
namespace {

// An Ace on a foundation tapped, over and over, with undo between: it stays
// home and earns nothing (it used to go round the empty foundations, 10 a time).
TEST_F(KlondikeTest, ACardOnAFoundationIsNeverSentToAnotherFoundation) {
    gameData::getData()->score = 500;
    startTable(1, {{{{"AS"}}}, {}});
    tap(find("AS"));
    waitForCards();
    ASSERT_EQ(cardsOf(foundation(0)), Names{"AS"});
    const int points = table->points, moves = table->moves;
    for (int cycle = 0; cycle < 5; ++cycle) {
        tap(find("AS"));
        waitForCards();
        pressUndo();
    }
    EXPECT_EQ(cardsOf(foundation(0)), Names{"AS"});
    for (int k = 1; k < 4; ++k) EXPECT_EQ(cardsOf(foundation(k)), Names{});
    EXPECT_EQ(table->points, points);
    EXPECT_EQ(table->moves, moves);
    EXPECT_EQ(storedScore(), points);
    // Nor by a drag.
    drag(find("AS"), foundation(1)->at<cardDetails>(0));
    EXPECT_EQ(cardsOf(foundation(0)), Names{"AS"});
}

// A dialog zooming out after its answer lets the touch through to the table.
TEST_F(KlondikeTest, ADialogThatAnsweredTakesNoTouchWhileItZoomsOut) {
    startTable(1, {});
    pressPause();
    advance(0.3);
    // The Queen lies under the dialog's middle button.
    const Layout next = {{{{}, {}, {}, {"QD"}, {"KC"}}}, {}};
    eng::random::queue(randomValuesFor(next));
    pressDialogButton("restart");
    advance(0.05);
    ASSERT_NE(dialog(), nullptr) << "still zooming out";
    drag(find("QD"), find("KC"));
    EXPECT_EQ(cardsOf(column(4)).back(), "QD");
    EXPECT_EQ(table->moves, 1);
}

}  // namespace
}  // namespace klondiketest

namespace klondiketest {
namespace {

// The effects played since the device's calls were last cleared, by file name.
std::vector<std::string> effectsPlayed() {
    std::vector<std::string> played;
    auto& device = static_cast<eng::HeadlessPlatform&>(eng::Platform::current()).recordingAudio();
    for (const auto& call : device.calls()) {
        if (call.what == "playEffect") played.push_back(call.path.substr(call.path.find_last_of('/') + 1));
    }
    device.clearCalls();
    return played;
}

TEST_F(KlondikeTest, EffectsSoundWhenCardsAreDealtPlacedTurnedAndRefused) {
    startTable(1, {{{{}, {"7H"}, {"8S"}, {"9S"}}}, {"5H"}});
    effectsPlayed();
    tapStock();
    waitForCards();
    EXPECT_EQ(effectsPlayed(), Names{"carddeal.wav"});
    drag(find("7H"), find("8S"));
    EXPECT_EQ(effectsPlayed(), (Names{"cardplace.wav", "cardflip.wav"})) << "placed, and the card below turned";
    drag(find("9S"), find("5H"));
    EXPECT_EQ(effectsPlayed(), Names{"invalidmove.wav"});
    pressUndo();
    EXPECT_EQ(effectsPlayed(), Names{"buttonclick.wav"});
    gameSound::bEffect = false;
    tapStock();
    EXPECT_EQ(effectsPlayed(), Names{}) << "the effects switched off";
    gameSound::bEffect = true;
}

}  // namespace
}  // namespace klondiketest
