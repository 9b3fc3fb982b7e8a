// A long seeded random play of the TriPeaks table: taps, touches that end
// elsewhere, the stock, undo, pause, back, help, hints, the rewarded card and
// restarts while cards fly, with the table's invariants checked after every action.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/Engine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "games/tripeaks/TriPeaksModelRules.h"
#include "host/Notifications.h"
#include "record/gameData.h"
#include "tests/games/TriPeaksLayouts.h"
#include "tests/support/SceneQuery.h"
#include "tests/support/table/RandomPlay.h"

namespace tripeakstest {
namespace {

// The actions drive the table through touches, keys and notifications, and the checks read its
// fields back. A check returns an empty string when its rule holds and otherwise names what is
// broken, so one string can report several faults at once. Choices among cards, moves and waits
// come from the RandomPlay object passed in, while the deals draw on the engine's own random
// source.
class TriPeaksRandomPlayTest : public TriPeaksTest {
protected:
    const tripeaks::ModelRules rules;

    // Collected into a new vector, so a move that takes a card out of its row does not disturb a
    // loop over the list.
    std::vector<cardDetails*> tableCards() const {
        std::vector<cardDetails*> cards;
        for (int row = 0; row < 4; ++row) {
            for (eng::Object* card : *table->rowAt(row)) cards.push_back(static_cast<cardDetails*>(card));
        }
        return cards;
    }

    // Any card still in the peaks, the stock or the waste.
    eng::Vec2 randomTarget(randomplay::RandomPlay& play) const {
        std::vector<cardDetails*> cards = tableCards();
        // The tops of the stock and the waste are added whatever is left in the peaks, so the pick
        // below has at least two entries to choose from even on a cleared table.
        cards.push_back(top(stock()));
        cards.push_back(top(waste()));
        return pointOf(cards[static_cast<std::size_t>(play.below(static_cast<int>(cards.size())))]);
    }
    // Whole points from 0 to 1279 across and 0 to 799 up, so a touch can begin on bare table or on
    // a button as well as on a card.
    static eng::Vec2 randomPoint(randomplay::RandomPlay& play) {
        return {static_cast<float>(play.below(1280)), static_cast<float>(play.below(800))};
    }

    // A card the rules object finds playable (mostly, when there is one), or a draw, made by touch.
    void playLegalMove(randomplay::RandomPlay& play) {
        std::vector<model::Move> legal = rules.legalMoves(table->snapshot());
        if (legal.empty()) return;
        // The rules list the draw last. With a card playable as well, the draw is dropped nine
        // times in ten: with two cards and the draw legal it is made about once in thirty, 1/10
        // times 1/3. A draw that stands alone stays in the list, or the game would stick there.
        if (legal.back().from.role == model::PileRole::Stock && legal.size() > 1 && play.below(10) != 0) {
            legal.pop_back();
        }
        const model::Move move = legal[static_cast<std::size_t>(play.below(static_cast<int>(legal.size())))];
        if (move.from.role == model::PileRole::Stock) {
            tapStock();
            return;
        }
        // A move names only a place, so the card lying there has to be looked up before it can be
        // tapped.
        for (cardDetails* card : tableCards()) {
            if (table->placeOf(card) != move.from.index) continue;
            play.note(nameOf(card->deckIndex));
            tap(card);
            return;
        }
    }

    // A dialog or the help screen is answered before anything else: a random
    // tap on the dialog's menu button would leave the table.
    bool answerWhatIsOpen(randomplay::RandomPlay& play) {
        eng::Director* director = eng::Director::getInstance();
        // A second scene on the stack lies over the table and is left through its ok button. If no
        // such button is found the action still counts as used, and a later one tries again.
        if (director->getSceneStackSize() > 1) {
            advance(0.1);
            if (eng::Node* ok = scenequery::findByName(director->getRunningScene(), "ok")) {
                const eng::Vec2 at = scenequery::screenCentre(ok);
                tapAt(at.x, at.y);
            }
            advance(0.1);
            return true;
        }
        // The popup flag can also be up during a deal, which is not a dialog to answer; touching()
        // has its own way with a deal.
        if (!table->bPopup || table->dealing) return false;
        if (dialog()) {
            advance(0.35);
            // One answer in fifteen restarts and the rest cancel, so most games go on after a
            // pause.
            pressDialogButton(play.below(15) == 0 ? "restart" : "cancel");
        }
        return true;
    }

    void addActions(randomplay::RandomPlay& play) {
        // The closure made here runs after addActions has returned. It therefore holds its own
        // copy of act, while play is held by reference and has to outlive the actions.
        const auto touching = [this, &play](std::function<void()> act) {
            return [this, &play, act] {
                if (answerWhatIsOpen(play)) return;
                // During a deal two actions in three only let up to 0.49 seconds pass. The third
                // goes ahead, so that input also reaches a table still being dealt.
                if (table->dealing && play.below(3) != 0) {
                    advance(play.below(50) / 100.0);
                    return;
                }
                act();
                // Mostly the cards land before the next action; sometimes it comes while they fly.
                if (play.below(4) != 0) advance(0.35);
            };
        };
        play.action("tap", 5, touching([this, &play] {
                        const eng::Vec2 at = randomTarget(play);
                        tapAt(at.x, at.y);
                    }));
        play.action("touch ending elsewhere", 2, touching([this, &play] {
                        // The touch starts on a card or anywhere at all, half the time each, but
                        // ends on a card, which tests that the end alone does not decide wrongly
                        // what was touched.
                        const eng::Vec2 from = play.below(2) == 0 ? randomPoint(play) : randomTarget(play);
                        const eng::Vec2 to = randomTarget(play);
                        touchBegan(from.x, from.y);
                        touchMoved(to.x, to.y);
                        touchEnded(to.x, to.y);
                    }));
        play.action("legal move", 26, touching([this, &play] { playLegalMove(play); }));
        play.action("undo", 3, touching([this] { pressButton("undo"); }));
        play.action("pause", 1, touching([this] { pressButton("pause"); }));
        play.action("help", 1, touching([this] { pressButton("help"); }));
        play.action("back", 1, touching([this] { pressBack(); }));
        // The hint's search runs beside the play, and restarts and deals drop it.
        play.action("hint", 2, touching([] {
                        eng::EventDispatcher* keys = eng::Director::getInstance()->getEventDispatcher();
                        keys->dispatchKey(eng::KeyCode::H, true);
                        keys->dispatchKey(eng::KeyCode::H, false);
                    }));
        play.action("extra card", 1, touching([this] {
                        if (table->addCardButton->isVisible()) pressButton("addcard");
                    }));
        // Posted without touching(), so the reward can arrive in the middle of a deal or under an
        // open dialog.
        play.action("video reward", 1, [] {
            eng::NotificationCenter::getInstance()->postNotification(notifications::assigninappads,
                                                                     eng::String::create("1"));
        });
        play.action("video notice", 1, [&play] {
            eng::NotificationCenter::getInstance()->postNotification(notifications::videoAdsAvailable,
                                                                     eng::String::create(play.below(2) ? "0" : "1"));
        });
        play.action("restart while cards fly", 1, touching([this, &play] {
                        if (play.below(4) != 0) return;
                        playLegalMove(play);
                        // No time is advanced between the move and the pause, so the restart comes
                        // before the played card has had time to land.
                        pressButton("pause");
                        if (table->bPopup && dialog()) pressDialogButton("restart");
                    }));
        // From 5 to 64 seconds in one step. It bypasses touching(), so time also passes while a
        // dialog is open.
        play.action("wait long", 1, [this, &play] { advance(5 + play.below(60)); });
        play.action("wait", 6, [this, &play] { advance(play.below(40) / 100.0); });
    }

    // Every card once: in the peaks, the stock, the waste, or flown home for its bonus.
    std::string cardsConserved() const {
        std::set<int> seen;
        bool twice = false;
        // The insert stands first so that it runs for each card. With twice in front, the first
        // duplicate would stop further inserts and the count of 52 would fail as well.
        const auto note = [&](const cardDetails* card) { twice = !seen.insert(card->deckIndex).second || twice; };
        for (const cardDetails* card : tableCards()) note(card);
        for (const eng::Array* pile : {stock(), waste()}) {
            // Entry 0 is the pile's base record, not a card, so counting starts at 1.
            for (std::size_t i = 1; i < pile->count(); ++i) note(pile->at<cardDetails>(i));
        }
        for (eng::Object* card : *table->bonusCards) note(static_cast<cardDetails*>(card));
        std::ostringstream fault;
        if (twice) fault << "a card twice ";
        if (seen.size() != 52u) fault << seen.size() << " cards";
        return fault.str();
    }

    // Each card in its pile; the links both ways, only between cards still in the peaks; a card
    // face up exactly when nothing lies on it, once it rests; the stock face down until a win.
    std::string pilesAndLinks() const {
        std::ostringstream fault;
        // Turning a card up and moving it to its place may still be under way during play, so
        // those two checks wait until the table takes input again.
        const bool resting = table->inputEnabled && !table->dealing;
        for (int row = 0; row < 4; ++row) {
            for (eng::Object* object : *table->rowAt(row)) {
                const auto* card = static_cast<cardDetails*>(object);
                const std::string name = nameOf(card->deckIndex);
                if (card->pile != table->rowAt(row)) fault << name << " misfiled ";
                for (const cardDetails* over : {card->coveredByLeft, card->coveredByRight}) {
                    // Rows count down from the peaks, so a card in row 1 may be covered only by
                    // cards of row 2. A link left pointing at a played card shows up here.
                    if (over && table->rowOf(over) != row + 1) fault << name << " covered from off the peaks ";
                }
                // The links mirror each other: the card over this one's left side has this one on
                // its right.
                if (card->coveredByLeft && card->coveredByLeft->coversRight != card) fault << name << " left link ";
                if (card->coveredByRight && card->coveredByRight->coversLeft != card) fault << name << " right link ";
                const bool covered = card->coveredByLeft || card->coveredByRight;
                if (card->faceUp && covered) fault << name << " face up under a card ";
                if (resting && !card->faceUp && !covered) fault << name << " left face down ";
                // The layout measures y downward from the top of an 800 point table and the engine
                // upward from the bottom. A card laid out at (30, 336) belongs at (80, 422).
                const eng::Vec2 place(static_cast<float>(card->layoutX + 50), static_cast<float>(800 - card->layoutY - 42));
                if (resting && card->faceUp && card->sprite->getPosition() != place) fault << name << " off its place ";
            }
        }
        for (const eng::Array* pile : {stock(), waste()}) {
            if (!pile->at<cardDetails>(0)->isBase()) fault << "no base record ";
            for (std::size_t i = 0; i < pile->count(); ++i) {
                const cardDetails* card = pile->at<cardDetails>(i);
                if (card->pile != pile) fault << "misfiled in stock or waste ";
                if (i == 0) continue;
                if (pile == waste() && !card->faceUp) fault << nameOf(card->deckIndex) << " face down on the waste ";
                // After a win the stock's cards may be turned up, so the rule ends once the table
                // is cleared.
                if (pile == stock() && card->faceUp && !table->tableCleared()) fault << "face up in the stock ";
            }
        }
        // Only the last move can be taken back.
        if (table->cardTable.undoList->count() > 1) fault << "undo holds " << table->cardTable.undoList->count();
        return fault.str();
    }

    std::string labelsShowTheFields() const {
        std::ostringstream fault;
        if (table->scoreLabel->getString() != std::to_string(table->score)) fault << "score label ";
        // The label stops at 299 even if the elapsed time runs on: 310 seconds still reads 299.
        if (table->timeLabel->getString() != std::to_string(std::min(table->elapsed, 299))) fault << "time label ";
        if (!table->dealing && table->stockCountLabel->getString() != std::to_string(table->stockCount())) {
            fault << "stock count label ";
        }
        // The bonus runs 5, 15, 25 and so on. The lower bound is needed too, since -5 would pass
        // the remainder test: -10 % 10 is 0.
        if (table->cardBonus < 5 || (table->cardBonus - 5) % 10 != 0) fault << "card bonus " << table->cardBonus;
        if (table->score < 0) fault << "score below 0";
        return fault.str();
    }

    std::string scoresStored() const {
        std::ostringstream fault;
        const int runningTotal = gameData::getData()->score;
        eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
        // The running total is its own default, so a score never stored counts as a match; a
        // missing best score has to mean 0.
        if (store->getIntegerForKey("score", runningTotal) != runningTotal) fault << "stored score ";
        if (store->getIntegerForKey(TripeakScene::BEST_SCORE_KEY, 0) != table->bestScore) fault << "stored best ";
        if (table->score > table->bestScore) fault << "score above the best ";
        return fault.str();
    }
};

TEST_F(TriPeaksRandomPlayTest, InvariantsHoldOverALongRandomPlay) {
    scriptedHost->setAnswer("isVideoAd", host::Value(true));
    eng::random::seed(31);
    // The first game can be won; the next ones are dealt at random.
    eng::random::queue(randomValuesFor(chainDeal({9, 9, 7, 3}).layout));
    table = TripeakScene::create();
    runScene(table);
    randomplay::RandomPlay play(4711u);
    addActions(play);
    play.invariant("cards conserved", [this] { return cardsConserved(); });
    play.invariant("piles and links", [this] { return pilesAndLinks(); });
    play.invariant("labels show the fields", [this] { return labelsShowTheFields(); });
    play.invariant("scores stored", [this] { return scoresStored(); });
    int games = 1, gains = 0, losses = 0, wins = 0;
    bool dealing = true, cleared = false;
    int score = 0;
    // Always returns an empty string: it uses the call after each action to compare the table with
    // what it saw last time.
    play.invariant("counting", [&] {
        // A new deal is tested first, so a score set back by a restart does not count as a loss.
        if (!dealing && table->dealing) ++games;
        else if (table->score > score) ++gains;
        else if (table->score < score) ++losses;
        const bool nowCleared = !table->dealing && table->tableCleared();
        // Counts the step from not cleared to cleared, so a table that stays cleared over several
        // actions is one win.
        wins += !cleared && nowCleared ? 1 : 0;
        dealing = table->dealing;
        cleared = nowCleared;
        score = table->score;
        return std::string();
    });
    ASSERT_TRUE(play.play(3000));
    // These floors show that the play reached restarts, gains, losses and a win; without them the
    // invariants could hold over a play that did next to nothing.
    EXPECT_GT(games, 5);
    EXPECT_GT(gains, 100);
    EXPECT_GT(losses, 10);
    EXPECT_GE(wins, 1);
}

}  // namespace
}  // namespace tripeakstest
