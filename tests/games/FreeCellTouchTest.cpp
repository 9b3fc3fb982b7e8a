// Playing the FreeCell table with one finger: dragging runs, the free cells,
// refused drops, taps that send a card home, the card flight and undo.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/games/FreeCellFixture.h"

namespace freecelltest {
namespace {

const cardDetails* place(eng::Array* pile) { return pile->at<cardDetails>(0); }

TEST_F(FreeCellTest, ARunOfAnyLengthIsDraggedWhateverTheFreeCellsHold) {
    startTable({Names{"KC"}, Names{"8S", "7H", "6C", "5D", "4S"}, Names{"9H"}, Names{"QD"}, Names{"2S"}, Names{"2H"},
                Names{"3D"}});
    // Every free cell taken.
    for (int i = 0; i < 4; ++i) drag(top(column(i + 3)), place(freeCell(i)));
    ASSERT_EQ(cardsOf(freeCell(3)), Names{"3D"});
    effectsPlayed();

    const eng::Vec2 nine = find("9H")->sprite->getPosition();
    drag(find("8S"), find("9H"));
    const Names moved = cardsOf(column(2));
    EXPECT_EQ(Names(moved.end() - 6, moved.end()), (Names{"9H", "8S", "7H", "6C", "5D", "4S"}));
    for (int n = 1; n <= 5; ++n) {
        const cardDetails* card = column(2)->at<cardDetails>(column(2)->count() - 6 + static_cast<std::size_t>(n));
        EXPECT_EQ(card->sprite->getPosition(), nine - eng::Vec2(0, 40.0f * static_cast<float>(n)));
    }
    EXPECT_EQ(table->cardTable.undoList->count(), 5u);
    EXPECT_EQ(effectsPlayed(), Names{"cardplace.wav"});
}

TEST_F(FreeCellTest, ATouchOnAnImproperRunPicksUpNothingAndATapOnAProperOneSendsTheTopHome) {
    startTable({Names{"5D", "4D", "AD"}, Names{"6S"}, Names{"3S", "2H", "AC"}});
    const eng::Vec2 start = find("5D")->sprite->getPosition();
    // The Five has a Four of its own colour on it: nothing follows the finger, nothing goes home.
    touchBegan(pointOf(find("5D")).x, pointOf(find("5D")).y);
    touchMoved(pointOf(find("6S")).x, pointOf(find("6S")).y);
    EXPECT_EQ(find("5D")->sprite->getPosition(), start);
    touchEnded(pointOf(find("6S")).x, pointOf(find("6S")).y);
    tap(find("5D"));
    waitForCards();
    EXPECT_EQ(cardsOf(column(0)).back(), "AD");
    EXPECT_EQ(foundationCards(), 0);
    EXPECT_EQ(table->cardTable.undoList->count(), 0u);
    EXPECT_EQ(effectsPlayed(), Names{"carddeal.wav"});

    // A tap on the bottom of a proper run (an Ace on a Deuce counts) tries the column's top card.
    tap(find("3S"));
    EXPECT_EQ(cardsOf(foundation(0)), Names{"AC"});
    EXPECT_NE(find("AC")->sprite->getPosition(), place(foundation(0))->sprite->getPosition()) << "still flying";
    // Touches are taken while it flies.
    tap(find("AD"));
    advance(0.1);
    EXPECT_EQ(cardsOf(foundation(1)), Names{"AD"});
    advance(0.15);
    EXPECT_EQ(find("AC")->sprite->getPosition(), place(foundation(0))->sprite->getPosition());
    EXPECT_EQ(find("AD")->sprite->getPosition(), place(foundation(1))->sprite->getPosition());
    EXPECT_EQ(effectsPlayed(), (Names{"cardplace.wav", "cardplace.wav"}));
}

TEST_F(FreeCellTest, FreeCellsTakeOneCardEachAndGiveItBackByTheColumnRule) {
    startTable({Names{"KC"}, Names{"6D", "5H"}, Names{"6S"}, Names{"9C", "8H"}});
    effectsPlayed();
    struct Drop {
        const char* what;
        const char* card;
        eng::Array* onto;
        const char* landsOn;  // the card it lies on afterwards, "" for the pile's place; null when it goes back
        Names sounds;
    } drops[] = {
        {"one card to an empty cell", "5H", freeCell(0), "", {"cardplace.wav"}},
        {"a second card to a taken cell", "6D", freeCell(0), nullptr, {"invalidmove.wav"}},
        {"two cards to an empty cell", "9C", freeCell(1), nullptr, {"invalidmove.wav"}},
        {"back onto its own cell", "5H", freeCell(0), nullptr, {}},
        {"from a cell onto a card of its colour", "5H", column(1), nullptr, {"invalidmove.wav"}},
        {"from one cell to another", "5H", freeCell(3), "", {"cardplace.wav"}},
        {"from a cell onto a card of the other colour", "5H", column(2), "6S", {"cardplace.wav"}},
    };
    for (const Drop& drop : drops) {
        SCOPED_TRACE(drop.what);
        cardDetails* moving = find(drop.card);
        eng::Array* from = moving->pile;
        const eng::Vec2 start = moving->sprite->getPosition();
        drag(moving, top(drop.onto));
        if (drop.landsOn) {
            EXPECT_EQ(moving->pile, drop.onto);
            if (*drop.landsOn) EXPECT_EQ(cardsOf(drop.onto).end()[-2], drop.landsOn);
            else EXPECT_EQ(moving->sprite->getPosition(), place(drop.onto)->sprite->getPosition());
        } else {
            EXPECT_EQ(moving->pile, from);
            EXPECT_EQ(moving->sprite->getPosition(), start);
        }
        EXPECT_EQ(effectsPlayed(), drop.sounds);
    }
}

TEST_F(FreeCellTest, AnEmptyColumnTakesOnlyARunHeadedByAKing) {
    startTable({Names{"KS", "QH"}, Names{"QC", "JD"}, {}, {}, Names{"3D", "2D", "AD", "3C", "2C", "AC"}});
    for (int n = 0; n < 6; ++n) {
        tap(top(column(4)));
        waitForCards();
    }
    ASSERT_EQ(column(4)->count(), 1u);
    ASSERT_EQ(foundationCards(), 6);

    drag(find("QC"), place(column(4)));
    EXPECT_EQ(cardsOf(column(1)).back(), "JD");
    drag(find("KS"), place(column(4)));
    EXPECT_EQ(cardsOf(column(4)), (Names{"KS", "QH"}));
    EXPECT_EQ(find("KS")->sprite->getPosition(), place(column(4))->sprite->getPosition());
    EXPECT_EQ(find("QH")->sprite->getPosition(), place(column(4))->sprite->getPosition() - eng::Vec2(0, 40));
}

TEST_F(FreeCellTest, UndoPutsTheLastMoveBackOnceAndATouchForgetsIt) {
    startTable({Names{"9C", "8H"}, Names{"AS"}, Names{"9S"}});
    const eng::Vec2 eight = find("8H")->sprite->getPosition();
    drag(find("8H"), find("9S"));
    ASSERT_EQ(cardsOf(column(2)).back(), "8H");
    pressUndo();
    EXPECT_EQ(cardsOf(column(0)).back(), "8H");
    EXPECT_EQ(find("8H")->sprite->getPosition(), eight);
    pressUndo();  // nothing left to undo
    EXPECT_EQ(cardsOf(column(0)).back(), "8H");
    EXPECT_EQ(cardsOf(column(2)).back(), "9S");

    // A card sent home is taken back even in flight, and lands where it was.
    const eng::Vec2 ace = find("AS")->sprite->getPosition();
    tap(find("AS"));
    advance(0.1);
    pressUndo();
    advance(0.2);
    EXPECT_EQ(cardsOf(column(1)).back(), "AS");
    EXPECT_EQ(find("AS")->sprite->getPosition(), ace);

    // Any touch on the table ends the chance to undo.
    drag(find("8H"), place(freeCell(2)));
    tap(place(foundation(3)));
    pressUndo();
    EXPECT_EQ(cardsOf(freeCell(2)), Names{"8H"});
}

TEST_F(FreeCellTest, ACardOnItsWayHomeCanBeTakenOffTheFoundation) {
    startTable({Names{}, Names{"2S"}, Names{}, Names{}, Names{"AH"}});
    tap(find("AH"));
    advance(0.17);  // nearly home, clear of the columns
    ASSERT_NE(find("AH")->sprite->getPosition(), place(foundation(0))->sprite->getPosition());
    // Dragged off in flight onto the black Deuce: it lies there, not at home.
    drag(find("AH"), find("2S"));
    advance(0.3);
    EXPECT_EQ(cardsOf(column(1)).back(), "AH");
    EXPECT_EQ(find("AH")->sprite->getPosition(), find("2S")->sprite->getPosition() - eng::Vec2(0, 40));
    // A foundation's card may go to a free cell, not to another foundation.
    tap(find("AH"));
    waitForCards();
    drag(find("AH"), place(foundation(2)));
    EXPECT_EQ(cardsOf(foundation(0)), Names{"AH"});
    drag(find("AH"), place(freeCell(1)));
    EXPECT_EQ(cardsOf(freeCell(1)), Names{"AH"});
}

TEST_F(FreeCellTest, ACardDroppedOnAFoundationWhoseTopIsStillFlyingLiesOnItsPlace) {
    startTable({Names{}, Names{"2H"}, Names{}, Names{}, Names{"AH"}});
    tap(find("AH"));
    advance(0.17);  // nearly home, clear of the columns
    drag(find("2H"), find("AH"));
    EXPECT_EQ(cardsOf(foundation(0)), (Names{"AH", "2H"}));
    EXPECT_EQ(find("2H")->sprite->getPosition(), place(foundation(0))->sprite->getPosition());
    advance(0.3);
    EXPECT_EQ(find("AH")->sprite->getPosition(), place(foundation(0))->sprite->getPosition());
}

}  // namespace
}  // namespace freecelltest
