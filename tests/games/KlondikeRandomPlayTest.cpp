// Klondike under long random play: taps, drags, draws, undo, pause, back and
// restarts in the middle of flights, with the table's invariants checked
// after every action.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>

#include "engine/Engine.h"
#include "record/gameData.h"
#include "tests/games/KlondikeFixture.h"
#include "tests/support/table/RandomPlay.h"

namespace klondiketest {
namespace {

// The number after the label's colon ("Score: 15", "Points:-512").
bool labelShows(const eng::Label* label, int value) {
    // atoi skips the space in "Score: 15" and reads the sign in "Points:-512", so both label
    // styles work. A label without a colon never matches.
    const std::string& text = label->getString();
    const std::size_t colon = text.find(':');
    return colon != std::string::npos && std::atoi(text.c_str() + colon + 1) == value;
}

// Supplies the random player with its actions and its checks. A check returns an empty string when
// all is well, otherwise a text describing the first thing it found wrong.
class KlondikeRandomPlayTest : public KlondikeTest {
protected:
    std::vector<eng::Array*> allPiles() const {
        // The order gives the pile numbers in cardsConserved's message: 0 stock, 1 waste, 2 to 5
        // foundations, 6 to 12 columns.
        std::vector<eng::Array*> piles = {stock(), waste()};
        for (int k = 0; k < 4; ++k) piles.push_back(foundation(k));
        for (int i = 0; i < 7; ++i) piles.push_back(column(i));
        return piles;
    }

    // Every card a player can see and touch: the face-up cards and the stock's top.
    std::vector<cardDetails*> touchableCards() const {
        std::vector<cardDetails*> found;
        for (eng::Array* pile : allPiles()) {
            // Starts at 1 to step over the base record. An empty stock therefore adds nothing
            // here, though tapStock can still tap its base.
            for (std::size_t i = 1; i < pile->count(); ++i) {
                cardDetails* element = pile->at<cardDetails>(i);
                if (element->faceUp || (pile == stock() && i + 1 == pile->count())) found.push_back(element);
            }
        }
        return found;
    }

    // While a dialog is open, a touch on the table could land on its menu
    // button and leave the game: the table's touches wait for it to close.
    bool dialogOpen() const { return table->bPopup || dialog(); }

    // The actions keep a reference to play and draw their choices from it, so the same seed leads
    // to the same choices. It must outlive them and stay where it is.
    void addActions(randomplay::RandomPlay& play) {
        play.action("tap a card", 6, [this, &play] {
            if (dialogOpen()) return;
            const std::vector<cardDetails*> cards = touchableCards();
            // Needed before the draw below, which has to have at least one card to choose from.
            if (cards.empty()) return;
            cardDetails* chosen = cards[static_cast<std::size_t>(play.below(static_cast<int>(cards.size())))];
            play.note(nameOf(chosen->deckIndex));
            tap(chosen);
            // Waits 0, 1 or 2 frames, far less than the 0.35 seconds a card is given to land, so
            // the next action often meets a card in flight.
            advance(play.below(3) / 60.0);
        });
        play.action("drag a card", 6, [this, &play] {
            if (dialogOpen()) return;
            const std::vector<cardDetails*> cards = touchableCards();
            if (cards.empty()) return;
            cardDetails* from = cards[static_cast<std::size_t>(play.below(static_cast<int>(cards.size())))];
            const std::vector<eng::Array*> piles = allPiles();
            // Any pile may be the target, including the card's own, the stock and the waste, so
            // many drops are illegal and have to leave the table whole.
            eng::Array* onto = piles[static_cast<std::size_t>(play.below(static_cast<int>(piles.size())))];
            play.note(nameOf(from->deckIndex));
            drag(from, top(onto));
            advance(play.below(3) / 60.0);
        });
        play.action("tap the stock", 4, [this, &play] {
            if (dialogOpen()) return;
            tapStock();
            // Up to 24 frames, or 0.4 seconds: some draws have landed before the next action and
            // some have not.
            advance(play.below(25) / 60.0);
        });
        // Anywhere on the table, but not on a dialog: its menu button would leave the game.
        play.action("tap anywhere", 2, [this, &play] {
            if (dialogOpen()) return;
            tapAt(static_cast<float>(play.below(1280)), static_cast<float>(play.below(800)));
        });
        // Pressed without looking at the state, so undo also arrives with a dialog open, a card in
        // flight or nothing to take back.
        play.action("undo", 4, [this] { pressUndo(); });
        play.action("wait", 4, [this, &play] { advance(play.below(40) / 60.0); });
        play.action("pause", 2, [this, &play] {
            pressPause();
            advance(play.below(30) / 60.0);
            // The dialog is checked first because the pause button does not open one in every
            // state: after a finished game it deals anew. When the first draw is 1 the dialog
            // stays open for later actions to run into.
            if (dialog() && play.below(2) == 0) pressDialogButton(play.below(2) ? "cancel" : "restart");
        });
        play.action("back", 1, [this, &play] {
            pressBack();
            advance(play.below(30) / 60.0);
            // Answered with "no" so that the play stays at this table. If the dialog is not up
            // yet, a later back action can still answer it.
            if (dialog() && dialog()->popupType == ExitLayer::LEAVE_GAME) pressDialogButton("no");
        });
        play.action("restart mid-flight", 1, [this] {
            if (dialogOpen()) return;
            tapStock();
            // Two frames after the tap the drawn card is still on its way; the restart below then
            // has to cope with a flight begun on the old deal.
            advance(2 / 60.0);
            pressPause();
            advance(0.25);
            if (dialog() && dialog()->popupType == ExitLayer::PAUSE_MENU) pressDialogButton("restart");
        });
        play.action("answer the dialog", 3, [this, &play] {
            ExitLayer* open = dialog();
            // The leave dialog belongs to the back action. A scale below 1 means the dialog has
            // not reached full size, so its buttons are left alone until then.
            if (!open || open->popupType == ExitLayer::LEAVE_GAME || open->getScale() < 1.0f) return;
            // Of the values 0, 1 and 2 only 0 declines, so the auto-complete is accepted more
            // often than refused.
            if (open->popupType == ExitLayer::AUTO_COMPLETE_OFFER) pressDialogButton(play.below(3) ? "yes" : "no");
            else pressDialogButton(play.below(2) ? "cancel" : "restart");
            advance(play.below(30) / 60.0);
        });
    }

    // Checks that no card is lost, doubled or filed under the wrong pile. It runs during flights
    // too, so a card must belong to exactly one pile even while it is still moving on screen.
    std::string cardsConserved() const {
        std::set<int> seen;
        const std::vector<eng::Array*> piles = allPiles();
        for (std::size_t p = 0; p < piles.size(); ++p) {
            eng::Array* pile = piles[p];
            // The empty test has to come first, as the base record is read from index 0.
            if (pile->empty() || !pile->at<cardDetails>(0)->isBase()) {
                return "pile " + std::to_string(p) + " (stock, waste, foundations, columns) has no base record";
            }
            for (std::size_t i = 1; i < pile->count(); ++i) {
                const cardDetails* element = pile->at<cardDetails>(i);
                if (element->isBase()) return "a base record above a card";
                // Each card points back to its pile. A move that changes the array but not this
                // pointer, or the reverse, shows up here.
                if (element->pile != pile) return nameOf(element->deckIndex) + " does not know its pile";
                // insert reports false in second when the index is already in the set, that is,
                // when the card was met earlier in this walk.
                if (!seen.insert(element->deckIndex).second) return nameOf(element->deckIndex) + " twice";
            }
        }
        // Duplicates have returned by now, so a size of 52 means 52 different cards, and a smaller
        // one means some are missing.
        return seen.size() == 52 ? "" : std::to_string(seen.size()) + " cards on the table";
    }

    std::string pilesWellFormed() const {
        for (std::size_t i = 1; i < stock()->count(); ++i) {
            if (stock()->at<cardDetails>(i)->faceUp) return "a face-up card in the stock";
        }
        for (std::size_t i = 1; i < waste()->count(); ++i) {
            if (!waste()->at<cardDetails>(i)->faceUp) return "a face-down card in the waste";
        }
        for (int k = 0; k < 4; ++k) {
            const std::vector<std::string> pile = cardsOf(foundation(k));
            for (std::size_t i = 0; i < pile.size(); ++i) {
                // Position i must hold the i-th rank, Ace first, in the suit of the bottom card:
                // index 2 of a Hearts pile must read "3H". A face-down card begins with '-' and
                // fails. So does a fourteenth card, as index 13 is the literal's closing null.
                if (pile[i][0] != "A23456789TJQK"[i] || pile[i][1] != pile[0][1]) {
                    return "foundation " + std::to_string(k) + " out of order at " + pile[i];
                }
            }
        }
        for (int c = 0; c < 7; ++c) {
            // Turns true at the first face-up card, and from there up no '-' may follow. "-7H",
            // "QS" passes; "-7H", "QS", "-3D" is reported.
            bool open = false;
            for (const std::string& name : cardsOf(column(c))) {
                if (name[0] != '-') open = true;
                else if (open) return "a face-down card above a face-up one in column " + std::to_string(c);
            }
        }
        return "";
    }

    // The fields are the truth and the labels have to follow them, so code that changes score,
    // moves or points must refresh the label before the action ends.
    std::string labelsShowTheCounts() const {
        if (!labelShows(table->scoreLabel, table->score)) return "score label " + table->scoreLabel->getString();
        if (!labelShows(table->movesLabel, table->moves)) return "moves label " + table->movesLabel->getString();
        if (!labelShows(table->pointsLabel, table->points)) return "points label " + table->pointsLabel->getString();
        if (table->moves < 0) return "moves below zero";
        return "";
    }
};

TEST_F(KlondikeRandomPlayTest, GamesOfRandomActionsKeepTheTableWhole) {
    // The environment variable replaces the default of 200 games, for longer or shorter runs.
    const int games = std::getenv("SOLITAIRE_LONG_PLAY_GAMES") ? std::atoi(std::getenv("SOLITAIRE_LONG_PLAY_GAMES")) : 200;
    int played = 0;
    for (int game = 0; game < games; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        // Each game starts from the same stored score, so a result does not depend on the games
        // before it.
        gameData::getData()->score = 500;
        gameData::getData()->save();
        // The deal depends on the game number alone, and odd and even games alternate the two
        // scorings. A failing game can be repeated from the number in the trace.
        eng::random::seed(static_cast<uint32_t>(1000 + game));
        startTable(game % 2 + 1, {});
        eng::random::seed(static_cast<uint32_t>(5000 + game));  // the restarts' deals

        randomplay::RandomPlay play(static_cast<uint32_t>(game));
        addActions(play);
        play.invariant("52 distinct cards", [this] { return cardsConserved(); });
        play.invariant("piles well formed", [this] { return pilesWellFormed(); });
        play.invariant("labels equal the fields", [this] { return labelsShowTheCounts(); });
        // The stored score follows every counted move, and every undo.
        int lastPoints = table->points, lastMoves = table->moves;
        play.invariant("stored score equals the points", [this, &lastPoints, &lastMoves] {
            // Compares only when points or moves differ from the last check, so a fresh table is
            // not held to the stored score before anything has counted. The last values are
            // updated on every call, changed or not.
            const bool changed = table->points != lastPoints || table->moves != lastMoves;
            lastPoints = table->points;
            lastMoves = table->moves;
            return changed && storedScore() != table->points
                       ? "stored " + std::to_string(storedScore()) + ", points " + std::to_string(table->points)
                       : "";
        });
        if (!play.play(150)) return;
        played += play.actionsPlayed();
    }
    // Catches games that end early: with the default count, 200 x 150 = 30000 actions have to be
    // played.
    EXPECT_GE(played, games * 150);
}

// A move followed by its undo: score and moves exactly as before the move,
// however the move was made.
TEST_F(KlondikeRandomPlayTest, NoMoveAndItsUndoChangeScoreOrMoves) {
    for (int game = 0; game < 40; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        eng::random::seed(static_cast<uint32_t>(2000 + game));
        startTable(game % 2 + 1, {});
        randomplay::RandomPlay play(static_cast<uint32_t>(game));
        int undone = 0;
        play.action("a move, then undo", 1, [this, &play, &undone] {
            const std::vector<cardDetails*> cards = touchableCards();
            if (cards.empty()) return;
            // Taken before the gesture, since these are the values the undo has to bring back.
            const int score = table->score, moves = table->moves, points = table->points;
            cardDetails* chosen = cards[static_cast<std::size_t>(play.below(static_cast<int>(cards.size())))];
            play.note(nameOf(chosen->deckIndex));
            if (play.below(2)) {
                tap(chosen);
            } else {
                const std::vector<eng::Array*> piles = allPiles();
                drag(chosen, top(piles[static_cast<std::size_t>(play.below(static_cast<int>(piles.size())))]));
            }
            waitForCards();
            if (table->bPopup) return;  // the move decided the game: it is not taken back
            // The gesture may have been no legal move. With nothing to take back the turn ends
            // here and undone is not raised.
            if (table->cardTable.undoList->empty()) return;
            pressUndo();
            ++undone;
            EXPECT_EQ(table->score, score);
            EXPECT_EQ(table->moves, moves);
            EXPECT_EQ(table->points, points);
            // Then the move stays, for the next one to build on.
            tap(chosen);
            waitForCards();
        });
        play.invariant("52 distinct cards", [this] { return cardsConserved(); });
        if (!play.play(60, [this] { return table->bPopup; })) return;
        // Without this a game in which no undo was ever pressed would pass with nothing compared.
        EXPECT_GT(undone, 0);
    }
}

}  // namespace
}  // namespace klondiketest
