// FreeCell under long random play: taps, drags, undo, pause, back, dialog
// answers, waits and restarts in the middle of flights and of the
// auto-complete, with the table's invariants checked after every action and
// every change of position checked against the rules object.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "engine/Engine.h"
#include "record/gameData.h"
#include "tests/games/FreeCellFixture.h"
#include "tests/support/table/RandomPlay.h"

namespace freecelltest {
namespace {

using model::PileRole;

// Aces on top of columns in order: the offer and the auto-complete come soon.
const Layout EASY_GAME = {
    Names{"KS", "QH", "JS", "TH", "9S", "8H", "7S"}, Names{"KC", "QD", "JC", "TD", "9C", "8D", "7C"},
    Names{"7H", "6S", "5H", "4S", "3H", "2S", "AD"}, Names{"7D", "6C", "5D", "4C", "3D", "2C", "AH"},
    Names{"KH", "QS", "JH", "TS", "9H", "8S"},       Names{"KD", "QC", "JD", "TC", "9D", "8C"},
    Names{"6H", "5S", "4H", "3S", "2H", "AC"},       Names{"6D", "5C", "4D", "3C", "2D", "AS"},
};

// Written to the game data before the first game and compared by stateHolds; a known nonzero value
// shows up a write that a default of zero could hide.
constexpr int STORED_SCORE = 321;

// Judges by pile sizes alone, not by which cards lie where: columns 0 to 3 hold seven cards,
// columns 4 to 7 six, and free cells and foundations none, so 4 * 7 + 4 * 6 = 52.
bool isFreshDeal(const model::Table& position) {
    for (const model::Pile& pile : position.all()) {
        const std::size_t wanted = pile.id.role != PileRole::Column ? 0 : pile.id.index < 4 ? 7 : 6;
        if (pile.cards.size() != wanted) return false;
    }
    return true;
}

// Counts the foundations' cards; changeIsTheRules takes a step from below 52 to 52 as a win.
std::size_t cardsHome(const model::Table& position) {
    std::size_t home = 0;
    for (const model::Pile* pile : position.piles(PileRole::Foundation)) home += pile->cards.size();
    return home;
}

// The change sends cards home only: every other pile lost cards off its top.
bool onlySendsCardsHome(const model::Table& before, const model::Table& after) {
    // A foundation's old cards must be the beginning of its new ones, and any other pile's new
    // cards the beginning of its old ones. A column going from 9S 8H 7S to 9S 8H passes; one going
    // to 9S 7S fails, because a card vanished from the middle. Both positions need the same piles,
    // since the result of find is used unchecked.
    for (const model::Pile& pile : before.all()) {
        const std::vector<model::Card>& now = after.find(pile.id)->cards;
        const bool home = pile.id.role == PileRole::Foundation;
        const std::vector<model::Card>& shorter = home ? pile.cards : now;
        const std::vector<model::Card>& longer = home ? now : pile.cards;
        // The size test has to come first: this form of std::equal reads as many cards from the
        // longer list as the shorter one has, and would run past its end if the two were swapped.
        if (shorter.size() > longer.size() || !std::equal(shorter.begin(), shorter.end(), longer.begin())) return false;
    }
    return true;
}

// The piles as a line of card names, for a fault's message.
std::string describe(const model::Table& position) {
    std::string text;
    for (const model::Pile& pile : position.all()) {
        // A pile comes out as role number, index and cards from the bottom, such as "0:3[7D 6C ]
        // ".
        text += std::to_string(static_cast<int>(pile.id.role)) + ":" + std::to_string(pile.id.index) + "[";
        for (const model::Card& card : pile.cards) text += nameOf(card.deckIndex) + " ";
        text += "] ";
    }
    return text;
}

// Drives the real table through touches and buttons while keeping, beside it, the position seen at
// the last check. The actions only stir the table; judging the result is left to the invariants,
// which compare the table with that remembered position and with the rules object.
class FreeCellRandomPlayTest : public FreeCellTest {
protected:
    // Gathers the piles afresh from the table on each call, so no list of them is kept across a
    // restart.
    std::vector<eng::Array*> allPiles() const {
        std::vector<eng::Array*> piles;
        for (eng::Array* group : {table->tableau.get(), table->freeCells.get(), table->foundations.get()}) {
            for (eng::Object* pile : *group) piles.push_back(static_cast<eng::Array*>(pile));
        }
        return piles;
    }

    // Leads from a pile of the rules' model to the array on the table with the same role and
    // index. A role other than Column or FreeCell is taken for a foundation.
    eng::Array* pileOf(model::PileId id) const {
        switch (id.role) {
            case PileRole::Column: return column(id.index);
            case PileRole::FreeCell: return freeCell(id.index);
            default: return foundation(id.index);
        }
    }

    // Any card or empty place of the table.
    cardDetails* anyElement(randomplay::RandomPlay& play) const {
        // Picks the pile first and then an element of it, so a card in a short pile is likelier
        // than one in a long column. Element 0 is the base record: an empty pile yields its place,
        // and no pile may have a count of zero here.
        const std::vector<eng::Array*> piles = allPiles();
        eng::Array* pile = piles[static_cast<std::size_t>(play.below(static_cast<int>(piles.size())))];
        return pile->at<cardDetails>(static_cast<std::size_t>(play.below(static_cast<int>(pile->count()))));
    }

    // Touches keep off a dialog on the screen: its "yes" to leaving, or its way
    // to the menu, would take the table away. The box holds the dialog at its
    // largest, while it zooms in.
    bool clearOfDialog(const eng::Vec2& point) const {
        // With no dialog any point will do. The box's edges belong to the dialog, so x = 200 at y
        // = 400 is refused while x = 199 is let through.
        return !dialog() || point.x < 200 || point.x > 1080 || point.y < 75 || point.y > 725;
    }

    // While the table offers to finish or plays alone a player mostly answers
    // or waits, and now and then does something else.
    bool waitsForTheTable(randomplay::RandomPlay& play) {
        // Returns true when it has used up the action itself, and the caller must then do nothing
        // more. In two cases out of ten it returns false even though the table offers or plays
        // alone, which lets the caller's own action cut into the auto-complete.
        ExitLayer* open = dialog();
        const bool offered = open && table->bPopup && open->popupType == ExitLayer::AUTO_COMPLETE_OFFER;
        if ((!offered && !table->autoCompleting()) || play.below(10) < 2) return false;
        // Three answers in four are "yes", so that the auto-complete gets to run; the wait after
        // it is 0 to 19 frames of a sixtieth of a second.
        if (offered) pressDialogButton(play.below(4) ? "yes" : "no");
        advance(play.below(20) / 60.0);
        return true;
    }

    void touchAndDrag(randomplay::RandomPlay& play, const cardDetails* from, const cardDetails* onto) {
        // Just the starting point is kept off the dialog; the drop may land under it.
        if (!clearOfDialog(pointOf(from))) return;
        play.note(from->isBase() ? "a place" : nameOf(from->deckIndex));
        drag(from, onto);
    }

    // The lambdas capture this and play by reference and look up the table, its piles and its
    // dialog when they run, so they see the state that earlier actions left behind.
    void addActions(randomplay::RandomPlay& play) {
        play.action("play a hint", 10, [this, &play] {
            if (waitsForTheTable(play)) return;
            // The moves are worked out from the table as it stands now, even if cards are still
            // flying. With no legal move the action does nothing.
            const std::vector<model::Move> legal = rules.legalMoves(table->snapshot());
            if (legal.empty()) return;
            // Home first half the time.
            const model::Move move = play.below(2) ? legal.front() : legal[static_cast<std::size_t>(
                                                                          play.below(static_cast<int>(legal.size())))];
            // The count includes the base record, so subtracting the length of the run gives its
            // lowest card: a column of seven cards counts 8, and for a run of two the touch goes
            // to element 6, with element 7 above it.
            eng::Array* from = pileOf(move.from);
            touchAndDrag(play, from->at<cardDetails>(from->count() - static_cast<std::size_t>(move.count)),
                         top(pileOf(move.to)));
        });
        // Source and target are drawn independently, so they may be the same pile or a pair the
        // rules refuse; a refused drop must leave the position as it was.
        play.action("drag onto a pile", 3, [this, &play] {
            if (waitsForTheTable(play)) return;
            const std::vector<eng::Array*> piles = allPiles();
            touchAndDrag(play, anyElement(play),
                         top(piles[static_cast<std::size_t>(play.below(static_cast<int>(piles.size())))]));
        });
        play.action("tap a card", 3, [this, &play] {
            if (waitsForTheTable(play)) return;
            const cardDetails* tapped = anyElement(play);
            if (!clearOfDialog(pointOf(tapped))) return;
            tap(tapped);
            // Waits two frames at most, so the next action can arrive while the tapped card is
            // still on its way.
            advance(play.below(3) / 60.0);
        });
        play.action("drag, wait, drop anywhere", 2, [this, &play] {
            if (waitsForTheTable(play)) return;
            // The touch point is fixed before the wait. The table may change under the held touch,
            // and the drag goes on from the old point regardless.
            const eng::Vec2 start = pointOf(anyElement(play));
            const eng::Vec2 end(static_cast<float>(play.below(1280)), static_cast<float>(play.below(800)));
            if (!clearOfDialog(start)) return;
            touchBegan(start.x, start.y);
            advance(play.below(20) / 60.0);
            // Passes through the halfway point and then lets go at the end point. Each touch begun
            // must also end within its action, because stateHolds rejects one left active.
            touchMoved((start.x + end.x) / 2, (start.y + end.y) / 2);
            touchEnded(end.x, end.y);
        });
        play.action("tap anywhere", 2, [this, &play] {
            if (waitsForTheTable(play)) return;
            const eng::Vec2 at(static_cast<float>(play.below(1280)), static_cast<float>(play.below(800)));
            if (clearOfDialog(at)) tapAt(at.x, at.y);
        });
        play.action("undo", 3, [this, &play] {
            if (!waitsForTheTable(play)) pressUndo();
        });
        play.action("pause", 2, [this, &play] {
            if (waitsForTheTable(play)) return;
            pressPause();
            // Anything from no wait to 29 frames, so the next action may meet the dialog while it
            // is still zooming in.
            advance(play.below(30) / 60.0);
        });
        play.action("back", 1, [this, &play] {
            if (waitsForTheTable(play)) return;
            pressBack();
            advance(play.below(30) / 60.0);
        });
        play.action("answer the dialog", 3, [this, &play] {
            ExitLayer* open = dialog();
            // The dialog must exist and the table must still count it as open before a button is
            // pressed.
            if (!open || !table->bPopup) return;
            if (open->popupType == ExitLayer::AUTO_COMPLETE_OFFER) pressDialogButton(play.below(4) ? "yes" : "no");
            else if (open->popupType == ExitLayer::PAUSE_MENU) pressDialogButton(play.below(3) ? "cancel" : "restart");
            else pressDialogButton("no");  // not leaving the table
        });
        play.action("restart, now and then into an easy deal", 1, [this, &play] {
            // Three restarts in four queue the easy game; the fourth deals from the seeded
            // generator. The values must be queued before restartGame deals, and the queue is
            // emptied afterwards so that none is left for later draws.
            if (play.below(4)) eng::random::queue(randomValuesFor(EASY_GAME));
            table->restartGame();
            eng::random::clearQueue();
        });
        play.action("wait", 3, [this, &play] {
            advance(play.below(25) / 60.0);
            // Asks for the check of resting places on about a third of the waits, and not while
            // the table plays alone, since new flights would keep starting. The flag is set after
            // the random wait, and the extra quarter second then lets the flights finish.
            settled = !table->autoCompleting() && play.below(3) == 0;
            if (settled) advance(0.25);  // every flight has landed
        });
    }

    // --- invariants ---

    std::string cardsConserved() const {
        // Returns an empty string when all is well and otherwise names the first fault, as the
        // other invariants do. The set holds the deck indices met so far, so a failed insert is a
        // duplicate, and with duplicates ruled out a size of 52 means that no card is missing.
        std::set<int> seen;
        for (eng::Array* pile : allPiles()) {
            // The empty test guards the reading of element 0, here and in the next line.
            if (pile->empty() || !pile->at<cardDetails>(0)->isBase()) return "a pile without its base record";
            if (pile->at<cardDetails>(0)->pile != pile) return "a base record does not know its pile";
            for (std::size_t i = 1; i < pile->count(); ++i) {
                const cardDetails* element = pile->at<cardDetails>(i);
                const std::string name = nameOf(element->deckIndex);
                if (element->isBase()) return "a base record above a card";
                if (element->pile != pile) return name + " does not know its pile";
                if (!element->faceUp) return name + " face down";
                if (!element->sprite || element->sprite->getParent() != table->cardLayer) return name + " off the table";
                if (!seen.insert(element->deckIndex).second) return name + " twice";
            }
        }
        return seen.size() == 52 ? "" : std::to_string(seen.size()) + " cards on the table";
    }

    // Each pile drawn bottom to top, free cells of one card, foundations by suit from the Ace.
    std::string pilesWellFormed() const {
        for (eng::Array* pile : allPiles()) {
            for (std::size_t i = 1; i < pile->count(); ++i) {
                // The order must rise strictly, starting from the base record at element 0; two
                // equal orders fail too, as they would not settle which card covers the other.
                if (pile->at<cardDetails>(i)->sprite->getLocalZOrder() <=
                    pile->at<cardDetails>(i - 1)->sprite->getLocalZOrder()) {
                    return nameOf(pile->at<cardDetails>(i)->deckIndex) + " drawn under the card it lies on";
                }
            }
        }
        const model::Table position = table->snapshot();
        for (const model::Pile* cell : position.piles(PileRole::FreeCell)) {
            if (cell->cards.size() > 1) return "a free cell holds two cards";
        }
        for (const model::Pile* home : position.piles(PileRole::Foundation)) {
            for (std::size_t i = 0; i < home->cards.size(); ++i) {
                const model::Card& card = home->cards[i];
                // The Ace has a constant of its own; above it a card's value equals its place in
                // the pile, so the third card, at index 2, must be the Three with value 2. An
                // empty foundation skips the loop, which keeps front() from being called on it.
                if (card.suit != home->cards.front().suit || card.value != (i == 0 ? model::ACE : static_cast<int>(i))) {
                    return "foundation out of order at " + nameOf(card.deckIndex);
                }
            }
        }
        return "";
    }

    std::string labelShowsTheClock() const {
        const std::string label = table->timeLabel->getString();
        // Once time has passed, the label must match the clock's own text exactly. At zero either
        // of two spellings is accepted.
        if (table->clock.elapsed > 0) {
            return label == GameClock::text(table->clock.elapsed) ? "" : "time label " + label;
        }
        return label == "Time: 00:00" || label == "Time: 0:0" ? "" : "time label " + label;
    }

    std::string stateHolds() const {
        // Only the states 0 and 2 may be seen between actions. State 2 counts as a decided game,
        // in which the clock must stand still; changeIsTheRules counts each entry into it in
        // offers.
        if (table->gameState != 0 && table->gameState != 2) return "game state " + std::to_string(table->gameState);
        if (table->gameState == 2 && !table->clock.stopped()) return "the clock runs in a decided game";
        if (table->drag.touchActive) return "a touch left active";
        if (gameData::getData()->score != STORED_SCORE) return "FreeCell changed the stored score";
        if (eng::Director::getInstance()->getRunningScene() != tableScene) return "the table left the screen";
        return "";
    }

    // With nothing flying: every card lies on its place, a column's cards 40 points apart.
    std::string cardsRestOnTheirPlaces() {
        // Runs only after a wait that let the flights land, and uses the flag up, so that the next
        // action has to earn a new check.
        if (!settled) return "";
        settled = false;
        for (eng::Array* pile : allPiles()) {
            const eng::Vec2 base = pile->at<cardDetails>(0)->sprite->getPosition();
            const bool isColumn = table->piles.is(pile, PileRole::Column);
            for (std::size_t i = 1; i < pile->count(); ++i) {
                const eng::Vec2 at = pile->at<cardDetails>(i)->sprite->getPosition();
                const std::string name = nameOf(pile->at<cardDetails>(i)->deckIndex);
                // The first card is measured from the base and later ones from the card beneath
                // them. With the base at y = 600 the first card may lie at 600 or 610, and the
                // second then at 560 or 570: the ten points allowed to the first card carry
                // through the fan. Positions are compared exactly.
                const float below = i == 1 ? base.y : pile->at<cardDetails>(i - 1)->sprite->getPosition().y - 40;
                if (!isColumn && at != base) return name + " beside its place";
                if (isColumn && (at.x != base.x || (at.y != below && !(i == 1 && at.y == base.y + 10)))) {
                    return name + " out of its column's fan";
                }
            }
        }
        return "";
    }

    // What the action did to the position is nothing, one legal move, the undo
    // of the last move, a new deal (no move makes the shape of one), or (while
    // the table plays alone) cards home.
    std::string changeIsTheRules() {
        const model::Table after = table->snapshot();
        // Looks at both ends of the action, because the auto-complete may have started or finished
        // within it.
        const bool alone = wasAutoCompleting || table->autoCompleting();
        const model::Table before = position;
        // The remembered state moves on before any of the returns below, so each check compares
        // with the one just before it. The counters go up on the change into a state, not for each
        // check spent in it.
        position = after;
        wasAutoCompleting = table->autoCompleting();
        if (!wasDecided && table->gameState == 2) ++offers;
        wasDecided = table->gameState == 2;
        if (cardsHome(before) < 52 && cardsHome(after) == 52) ++wins;
        // Nothing moved, as after a refused drop. The position kept for undo stays, since the last
        // move can still be taken back.
        if (after == before) return "";
        if (isFreshDeal(after)) {
            ++deals;
            // An undo does not reach back across a deal, so the position before the last move is
            // forgotten.
            lastMoveFrom.reset();
            return "";
        }
        // Tries each legal move on a copy of the old position until one gives the new one. An undo
        // that is itself a legal move is recognised here, ahead of the undo test below.
        for (const model::Move& move : rules.legalMoves(before)) {
            model::Table moved = before;
            rules.apply(moved, move);
            if (moved == after) {
                lastMoveFrom = before;
                return "";
            }
        }
        if (lastMoveFrom && after == *lastMoveFrom) {
            lastMoveFrom.reset();  // an undo; a second one does nothing
            return "";
        }
        // What remains is several cards gone home within one action, which no single legal move
        // explains. It is accepted only if the table was playing alone, and leaves no single move
        // to undo.
        lastMoveFrom.reset();
        if (alone && onlySendsCardsHome(before, after)) return "";
        return "a change the rules do not make:\n" + describe(before) + "\n" + describe(after);
    }

    void addInvariants(randomplay::RandomPlay& play) {
        // Takes the position of the table just dealt as the starting point; otherwise the first
        // check would compare it with the end of the previous game. The counters are not reset, as
        // they add up over all games.
        position = table->snapshot();
        wasAutoCompleting = wasDecided = false;
        lastMoveFrom.reset();
        play.invariant("52 distinct cards", [this] { return cardsConserved(); });
        play.invariant("piles well formed", [this] { return pilesWellFormed(); });
        play.invariant("the label shows the clock", [this] { return labelShowsTheClock(); });
        play.invariant("the table's state", [this] { return stateHolds(); });
        play.invariant("cards at rest on their places", [this] { return cardsRestOnTheirPlaces(); });
        play.invariant("every change by the rules", [this] { return changeIsTheRules(); });
    }

    const freecell::FreeCellRules rules;
    // The scene this game's table runs in; stateHolds demands that it is still the running one, so
    // a restart has to stay within it.
    eng::Scene* tableScene = nullptr;
    model::Table position;                  // at the last check
    std::optional<model::Table> lastMoveFrom;  // the position before the last move, for its undo
    bool wasAutoCompleting = false, wasDecided = false, settled = false;
    // Totals over the whole test. A game's opening deal is not in deals, because addInvariants has
    // already taken it as the known position.
    int deals = 0, offers = 0, wins = 0;
};

// Plays 30 games of 200 actions. Both seeds come from the game's number, which the trace prints on
// a failure, so a failing run repeats itself.
TEST_F(FreeCellRandomPlayTest, GamesOfRandomActionsKeepTheTableWhole) {
    gameData::getData()->score = STORED_SCORE;
    int played = 0;
    for (int game = 0; game < 30; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        eng::random::seed(static_cast<uint32_t>(3000 + game));
        // Every other table is dealt the easy game, so that offers and wins come often.
        if (game % 2 == 0) eng::random::queue(randomValuesFor(EASY_GAME));
        // The easy game's values are queued before this, so that they are waiting when the table
        // deals.
        table = FreecelGameScene::create();
        ASSERT_NE(table, nullptr);
        tableScene = runScene(table);
        randomplay::RandomPlay play(static_cast<uint32_t>(game));
        addActions(play);
        addInvariants(play);
        // Stops the whole test at the first broken game, before the totals at the end could add
        // failures of their own.
        if (!play.play(200)) return;
        played += play.actionsPlayed();
    }
    EXPECT_EQ(played, 30 * 200);
    // The play went everywhere it should.
    EXPECT_GT(deals, 20);
    // Without offers and wins the invariants would pass without having met an auto-complete or a
    // finished game. A change to the seeds, the actions or the draws of random numbers shifts
    // these totals.
    EXPECT_GT(offers, 3);
    EXPECT_GT(wins, 1);
}

}  // namespace
}  // namespace freecelltest
