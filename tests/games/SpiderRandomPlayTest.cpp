// Spider under long random play: legal moves and stray drags, taps anywhere,
// stock deals, undo, pause, the back key and restarts, many of them while
// cards are still flying, with the table's invariants checked after every
// action: 104 cards in well-formed piles, labels that show the counts, and no
// points but those of games won.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/Engine.h"
#include "games/spider/SpiderModelRules.h"
#include "record/gameData.h"
#include "tests/games/SpiderFixture.h"
#include "tests/support/table/RandomPlay.h"

namespace spidertest {
namespace {

// Runs King ... Three wait on columns 0 to 3 for the Deuce and Ace on columns
// 4 to 7, so that runs leave early in the game.
const Layout EASY_GAME = {
    {"KQJT98", "KQJT98", "KQJT98", "KQJT98", "KQJT9", "KQJT9", "KQJT9", "KQJT9", "A2345", "A2345"},
    {"7777888855", "6666777744", "5555666633", "4444222222", "3333AAAAAA"},
};

// Plays whole games by random actions on a live table and checks the table after each one.
// addActions hands the actions to a RandomPlay, and the test adds the invariants, which return an
// empty string when all is well and otherwise the fault in words. Actions often advance the clock
// by only a few frames, so the next one starts while cards are still flying, and the invariants
// must allow for a busy table.
class SpiderRandomPlayTest : public SpiderTest {
protected:
    // While a dialog is open a touch could land on its buttons and leave the
    // game: the table's touches wait for it to close. A dialog that has
    // answered and zooms out takes no touches.
    bool dialogOpen() const { return table->bPopup; }

    // Starts at index 1 to pass over the column's base record. The cards are gathered afresh for
    // each action, since the one before may have moved or turned them.
    std::vector<const cardDetails*> openCards() const {
        std::vector<const cardDetails*> open;
        for (int k = 0; k < 10; ++k) {
            for (std::size_t i = 1; i < column(k)->count(); ++i) {
                if (column(k)->at<cardDetails>(i)->faceUp) open.push_back(column(k)->at<cardDetails>(i));
            }
        }
        return open;
    }

    // Every new deal of the easy game is the easy deal again: its random values
    // wait in the queue for the next restart, whichever action makes it.
    void addActions(randomplay::RandomPlay& play, bool easy) {
        // Wraps every action so that the queue is looked at just before it runs. A restart uses
        // the queued values up and the next action fills them in again; filling only an empty
        // queue keeps the values of two deals from piling up.
        const auto action = [&play, easy](const std::string& name, int weight, std::function<void()> run) {
            play.action(name, weight, [easy, run = std::move(run)] {
                if (easy && eng::random::queuedCount() == 0) eng::random::queue(randomValuesFor(EASY_GAME));
                run();
            });
        };
        addActions(action, play, easy);
    }

    using AddAction = std::function<void(const std::string&, int, std::function<void()>)>;
    // The actions keep references to play and to the test, so both must outlive the playing.
    // Touches on the table give way to an open dialog by letting two frames pass; undo, wait,
    // pause and back run even then.
    void addActions(const AddAction& action, randomplay::RandomPlay& play, bool eagerDeals) {
        // A move the rules allow, by a drag or a touch on the stock. A run
        // that can be completed is, so that runs leave in the middle of it all.
        action("a legal move", 6, [this, &play, eagerDeals] {
            if (dialogOpen()) return advance(2 / 60.0);
            const model::Table position = table->snapshot();
            // The rules work on the snapshot, so they can name moves even while the cards are
            // still on their way on the screen.
            const std::vector<model::Move> legal = rules.legalMoves(position);
            if (legal.empty()) return;
            model::Move move = legal[static_cast<std::size_t>(play.below(static_cast<int>(legal.size())))];
            // The order of the two loops sets the rank: a move that completes a run replaces a
            // deal, and a deal, in the easy game, replaces the random choice.
            for (const model::Move& candidate : legal) {
                if (eagerDeals && candidate.from.role == model::PileRole::StockGroup) move = candidate;
            }
            for (const model::Move& candidate : legal) {
                if (spider::ModelRules::completesRun(position, candidate)) move = candidate;
            }
            if (move.from.role == model::PileRole::StockGroup) {
                play.note("deal");
                touchStock();
            } else {
                play.note(std::to_string(move.count) + " from " + std::to_string(move.from.index) + " to " +
                          std::to_string(move.to.index));
                // The count is compared around this one drag, so runsStarted holds only runs begun
                // here, not those a stray drag happens to complete.
                const std::size_t runsBefore = table->completedPiles->count();
                dragRun(move.from.index, move.count, move.to.index);
                runsStarted += table->completedPiles->count() > runsBefore ? 1 : 0;
            }
            // No frame, one or two: too short for the cards to land, so that the next action meets
            // them in flight.
            advance(play.below(3) / 60.0);
        });
        action("drag a card", 3, [this, &play] {
            if (dialogOpen()) return advance(2 / 60.0);
            const std::vector<const cardDetails*> open = openCards();
            if (open.empty()) return;
            const cardDetails* from = open[static_cast<std::size_t>(play.below(static_cast<int>(open.size())))];
            // The card may lie under others that do not follow it, and the target may be its own
            // column, so refusals and put-backs are played as well as moves.
            drag(from, top(column(play.below(10))));
            advance(play.below(3) / 60.0);
        });
        action("drag anywhere", 1, [this, &play] {
            if (dialogOpen()) return advance(2 / 60.0);
            const float x = static_cast<float>(play.below(1280)), y = static_cast<float>(play.below(800));
            touchBegan(x, y);
            // The finger first moves away from where it came down, then lifts at a place that has
            // nothing to do with either point.
            touchMoved(x + 40, y + 80);
            touchEnded(static_cast<float>(play.below(1280)), static_cast<float>(play.below(800)));
        });
        action("tap anywhere", 1, [this, &play] {
            if (dialogOpen()) return advance(2 / 60.0);
            tapAt(static_cast<float>(play.below(1280)), static_cast<float>(play.below(800)));
        });
        action("touch the stock's place", 2, [this, &play] {
            if (dialogOpen()) return advance(2 / 60.0);
            // A fixed place rather than a card, so the tap also comes when the stock is used up or
            // a deal is under way.
            tapAt(1000, 650);
            advance(play.below(20) / 60.0);
        });
        action("a drag the platform takes away", 1, [this, &play] {
            if (dialogOpen()) return advance(2 / 60.0);
            const std::vector<const cardDetails*> open = openCards();
            if (open.empty()) return;
            const eng::Vec2 from = pointOf(open[static_cast<std::size_t>(play.below(static_cast<int>(open.size())))]);
            touchBegan(from.x, from.y);
            touchMoved(from.x + 30, from.y + 90);
            // The touch ends as CANCELLED and touchEnded never comes. pilesWellFormed then expects
            // no cards left in the move stack once the touch is no longer active.
            eng::Director::getInstance()->getEventDispatcher()->dispatchTouches(eng::TouchPhase::CANCELLED,
                                                                                  {{0, eng::Vec2(from.x, 700)}});
        });
        action("undo", 3, [this] { pressUndo(); });
        action("wait", 4, [this, &play] { advance(play.below(40) / 60.0); });
        action("pause", 1, [this, &play] {
            pressPause();
            advance(play.below(30) / 60.0);
        });
        action("back", 1, [this, &play] {
            pressBack();
            advance(play.below(30) / 60.0);
        });
        // Weight 0 keeps this out of the easy game, where runs need an undisturbed stretch of play
        // to come about.
        action("restart mid-flight", eagerDeals ? 0 : 1, [this, &play] {
            if (dialogOpen()) return advance(2 / 60.0);
            // The deal is started first and cut off after 0 to 39 frames, so the restart can meet
            // it at any stage.
            tapAt(1000, 650);
            advance(play.below(40) / 60.0);
            pressPause();
            advance(0.35);
            // The dialog on show need not be the pause menu, so its type is looked at before the
            // button is pressed.
            if (dialog() && dialog()->popupType == ExitLayer::PAUSE_MENU) pressDialogButton("restart");
        });
        action("answer the dialog", 3, [this, &play] {
            ExitLayer* open = dialog();
            // A dialog that has answered may still be there, zooming out; bPopup tells it from one
            // that waits for an answer.
            if (!open || !table->bPopup) return;
            switch (open->popupType) {
                // below(4) is zero one time in four, which restarts; the other three times the
                // game goes on.
                case ExitLayer::PAUSE_MENU: pressDialogButton(play.below(4) ? "cancel" : "restart"); break;
                case ExitLayer::GAME_COMPLETED: pressDialogButton("yes"); break;
                default: pressDialogButton("no"); break;  // "yes" would leave the table
            }
            advance(play.below(30) / 60.0);
        });
    }

    // Looks for cards lost, doubled or filed wrongly. It goes through the columns, the stock
    // groups and the completed runs, and not the move stack, and returns the first fault it finds.
    std::string cardsConserved() const {
        std::set<int> seen;
        const auto holds = [&](eng::Array* pile, bool hasBase, const std::string& name) -> std::string {
            for (std::size_t i = 0; i < pile->count(); ++i) {
                const cardDetails* element = pile->at<cardDetails>(i);
                // Each element names the pile it lies in. A move that changes the array and not
                // this field would leave the two at odds.
                if (element->pile != pile) return "an element of " + name + " does not know its pile";
                const bool base = hasBase && i == 0;
                // Checks both ways: a column must have its base record at index 0 and nowhere
                // else, and the other piles must have none.
                if (element->isBase() != base) return name + (base ? " has no base record" : " holds a base record");
                // insert reports false for a deck index already seen, so a double is caught here,
                // by pile, and a loss by the total at the end.
                if (!base && !seen.insert(element->deckIndex).second) return "a card twice, in " + name;
            }
            return "";
        };
        for (int k = 0; k < 10; ++k) {
            if (column(k)->empty()) return "column " + std::to_string(k) + " has no base record";
            if (std::string fault = holds(column(k), true, "column " + std::to_string(k)); !fault.empty()) return fault;
        }
        for (eng::Object* group : *table->stockGroups) {
            if (std::string fault = holds(static_cast<eng::Array*>(group), false, "a stock group"); !fault.empty()) {
                return fault;
            }
        }
        for (eng::Object* run : *table->completedPiles) {
            if (std::string fault = holds(static_cast<eng::Array*>(run), false, "a completed run"); !fault.empty()) {
                return fault;
            }
        }
        // Doubles are out by now, so a smaller number means missing cards: one lost card gives
        // 103.
        return seen.size() == 104 ? "" : std::to_string(seen.size()) + " cards on the table";
    }

    // Checks the order and size of the piles. What a flight may disturb for a while, such as the
    // size of a group or run, is asked only when the table is not busy; the order of the cards
    // must hold at all times.
    std::string pilesWellFormed() const {
        for (int k = 0; k < 10; ++k) {
            bool open = false;
            for (std::size_t i = 1; i < column(k)->count(); ++i) {
                const bool faceUp = column(k)->at<cardDetails>(i)->faceUp;
                // Once an open card is met, all above it must be open: down, down, up, up passes,
                // and down, up, down fails.
                if (!faceUp && open) return "a face-down card on an open one in column " + std::to_string(k);
                open = open || faceUp;
            }
            // A count above 1 means there are cards on the base record. While the table is busy,
            // the card just uncovered may still be waiting to turn over.
            if (column(k)->count() > 1 && !open && !table->busy) return "column " + std::to_string(k) + " shows no card";
        }
        if (table->stockGroups->count() > 5) return "more than five stock groups";
        for (eng::Object* object : *table->stockGroups) {
            auto* group = static_cast<eng::Array*>(object);
            for (eng::Object* element : *group) {
                if (static_cast<cardDetails*>(element)->faceUp) return "a face-up card in the stock";
            }
            if (!table->busy && group->count() != 10) return "a stock group of " + std::to_string(group->count());
        }
        for (eng::Object* object : *table->completedPiles) {
            auto* run = static_cast<eng::Array*>(object);
            if (!table->busy && run->count() != 13) return "a completed run of " + std::to_string(run->count());
            for (std::size_t i = 0; i < run->count(); ++i) {
                // The Ace lies first and has a value of its own; after it the value equals the
                // index, from 1 for the Deuce to 12 for the King. This also holds for a run that
                // is only partly gathered.
                if (table->valueOf(run->at<cardDetails>(i)) != (i == 0 ? model::ACE : static_cast<int>(i))) {
                    return "a completed run out of order";
                }
            }
        }
        // Cards are in the move stack only while a finger holds them. Any left there after the
        // touch would be missing from their columns.
        if (!table->drag.touchActive && !table->cardTable.moveStack->empty()) return "cards moving between touches";
        return "";
    }

    std::string labelsShowTheCounts() const {
        if (table->scoreLabel->getString() != "Score: " + std::to_string(table->score)) {
            return "score label " + table->scoreLabel->getString();
        }
        if (table->movesLabel->getString() != "Moves: " + std::to_string(table->moves)) {
            return "moves label " + table->movesLabel->getString();
        }
        if (table->pointsLabel->getString() != "Points: " + std::to_string(table->points)) {
            return "points label " + table->pointsLabel->getString();
        }
        const std::string& time = table->timeLabel->getString();
        // At zero elapsed time the label may still show its starting text, so that text is
        // accepted too, but only then.
        if (time != GameClock::text(table->clock.elapsed) && !(time == "Time: 00:00" && table->clock.elapsed == 0)) {
            return "time label " + time;
        }
        // The score may well fall below zero, since moves and undo cost points, but the number of
        // moves may not.
        if (table->moves < 0) return "moves below zero";
        return "";
    }

    const spider::ModelRules rules;
    // Adds up over all the games of the test, not one game at a time.
    int runsStarted = 0;
};

TEST_F(SpiderRandomPlayTest, GamesOfRandomActionsKeepTheTableWhole) {
    // The variable sets the number of games for a longer run, with 24 as the default. Text that is
    // not a number counts as 0: no game is played and the last expectation fails.
    const int games = std::getenv("SOLITAIRE_LONG_PLAY_GAMES") ? std::atoi(std::getenv("SOLITAIRE_LONG_PLAY_GAMES")) : 24;
    int played = 0;
    for (int game = 0; game < games; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        // A value to recognize, set anew for each game, so that any action that writes the stored
        // score shows up.
        gameData::getData()->score = 321;
        // Every third game is the easy deal, dealt again by each restart.
        const bool easy = game % 3 == 2;
        if (easy) {
            startTable(EASY_GAME);
        } else {
            // The seeds come from the game's number, so a game that fails can be played again with
            // the same deals and actions.
            eng::random::seed(static_cast<uint32_t>(3000 + game));
            table = SpiderGameScene::create();
            runScene(table);
            eng::random::seed(static_cast<uint32_t>(7000 + game));  // the restarts' deals
        }

        randomplay::RandomPlay play(static_cast<uint32_t>(game));
        addActions(play, easy);
        play.invariant("104 distinct cards", [this] { return cardsConserved(); });
        play.invariant("piles well formed", [this] { return pilesWellFormed(); });
        play.invariant("labels equal the fields", [this] { return labelsShowTheCounts(); });
        // Points grow by the score of a game won, and only then.
        int pointsWon = 0;
        play.invariant("points are the scores of games won", [this, &pointsWon] {
            // While the dialog of a won game is there, the table's points are taken as the new
            // mark. At any other time they must equal the last mark, so a change without a win is
            // a fault.
            if (dialog() && dialog()->popupType == ExitLayer::GAME_COMPLETED) pointsWon = table->points;
            return table->points == pointsWon ? "" : "points " + std::to_string(table->points);
        });
        play.invariant("the stored score untouched", [] {
            return gameData::getData()->score == 321 ? "" : "stored " + std::to_string(gameData::getData()->score);
        });
        // Stops at the first broken game, as later ones would only add noise. The easy game gets
        // more actions, to give its runs time to form.
        if (!play.play(easy ? 400 : 150)) return;
        played += play.actionsPlayed();
    }
    // With 24 games this asks for 3600 actions; a full run makes 16 times 150 and 8 times 400,
    // 5600 in all.
    EXPECT_GE(played, games * 150);
    // A third of the games are easy deals, so 24 games must begin at least 9 runs, more than one
    // for each easy game on average.
    EXPECT_GT(runsStarted, games / 3) << "runs must leave in the middle of it all";
}

}  // namespace
}  // namespace spidertest
