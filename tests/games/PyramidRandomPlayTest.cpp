// A long seeded random play of the Pyramid table: touches, drags, the stock,
// undo, pause, back, help and restarts while cards fly, with the table's
// invariants checked after every action.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/Engine.h"
#include "engine/scene/Label.h"
#include "games/pyramid/PyramidModelRules.h"
#include "record/gameData.h"
#include "tests/games/PyramidLayouts.h"
#include "tests/support/SceneQuery.h"
#include "tests/support/table/RandomPlay.h"

namespace pyramidtest {
namespace {

class PyramidRandomPlayTest : public PyramidTest {
protected:
    const pyramid::ModelRules rules;

    cardDetails* placeCard(int place) const {
        int row = 0;
        while ((row + 1) * (row + 2) / 2 <= place) ++row;
        return at(row, place - row * (row + 1) / 2);
    }

    // A card a player might aim at: any pyramid card, the stock or the waste.
    eng::Vec2 randomTarget(randomplay::RandomPlay& play) const {
        const int pick = play.below(30);
        if (pick < 28) return pointOf(placeCard(pick));
        return pointOf(top(pick == 28 ? stock() : waste()));
    }
    static eng::Vec2 randomPoint(randomplay::RandomPlay& play) {
        return {static_cast<float>(play.below(1280)), static_cast<float>(play.below(800))};
    }

    void dragBetween(randomplay::RandomPlay& play, eng::Vec2 from, eng::Vec2 to) {
        touchBegan(from.x, from.y);
        const int steps = 1 + play.below(4);
        for (int step = 1; step <= steps; ++step) {
            const eng::Vec2 point = from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps));
            touchMoved(point.x, point.y);
        }
        touchEnded(to.x, to.y);
    }

    // A pair or a King the rules object finds, made by touch (or a draw when there is none).
    void playScoringMove(randomplay::RandomPlay& play) {
        const model::Table position = table->snapshot();
        std::vector<model::Move> scoring;
        for (const model::Move& move : rules.legalMoves(position)) {
            if (rules.scoreOf(position, move).points > 0) scoring.push_back(move);
        }
        if (scoring.empty()) {
            tapStock();
            return;
        }
        const model::Move move = scoring[static_cast<std::size_t>(play.below(static_cast<int>(scoring.size())))];
        cardDetails* from = move.from.role == model::PileRole::Waste ? top(waste()) : placeCard(move.from.index);
        play.note(nameOf(from->deckIndex));
        if (move.to.role == model::PileRole::Discard) tap(from);
        else drag(from, placeCard(move.to.index));
    }

    // A dialog or the help screen is answered before anything else: a random
    // tap on the dialog's menu button would leave the table.
    bool answerWhatIsOpen(randomplay::RandomPlay& play) {
        eng::Director* director = eng::Director::getInstance();
        if (director->getSceneStackSize() > 1) {
            advance(0.1);
            if (eng::Node* ok = scenequery::findByName(director->getRunningScene(), "ok")) {
                const eng::Vec2 at = scenequery::screenCentre(ok);
                tapAt(at.x, at.y);
            }
            advance(0.1);
            return true;
        }
        if (!table->bPopup || table->dealing) return false;
        if (dialog()) {
            advance(0.35);
            pressDialogButton(play.below(20) == 0 ? "restart" : "cancel");
        }
        return true;
    }

    // Mostly the cards land before the next action; sometimes it comes while they fly.
    void settle(randomplay::RandomPlay& play) {
        if (play.below(4) != 0) advance(0.35);
    }

    void addActions(randomplay::RandomPlay& play) {
        const auto touching = [this, &play](std::function<void()> act) {
            return [this, &play, act] {
                if (answerWhatIsOpen(play)) return;
                if (table->dealing && play.below(3) != 0) {
                    advance(play.below(50) / 100.0);
                    return;
                }
                act();
                settle(play);
            };
        };
        play.action("tap", 6, touching([this, &play] {
                        const eng::Vec2 at = randomTarget(play);
                        tapAt(at.x, at.y);
                    }));
        play.action("drag a card", 6, touching([this, &play] {
                        dragBetween(play, randomTarget(play), play.below(5) == 0 ? randomPoint(play) : randomTarget(play));
                    }));
        play.action("drag anywhere", 2, touching([this, &play] { dragBetween(play, randomPoint(play), randomPoint(play)); }));
        play.action("pair or King", 28, touching([this, &play] { playScoringMove(play); }));
        play.action("undo", 3, touching([this] { pressButton("undo"); }));
        play.action("pause", 1, touching([this] { pressButton("pause"); }));
        play.action("help", 1, touching([this] { pressButton("help"); }));
        play.action("back", 1, touching([this] { pressBack(); }));
        play.action("restart while cards fly", 1, touching([this, &play] {
                        if (play.below(10) != 0) return;
                        playScoringMove(play);
                        pressButton("pause");
                        if (table->bPopup && dialog()) pressDialogButton("restart");
                    }));
        play.action("wait long", 2, [this, &play] { advance(5 + play.below(40)); });
        play.action("wait", 9, [this, &play] { advance(play.below(40) / 100.0); });
    }

    // Every card once: 28 in their rows, 24 in the stock, the waste and the discard pile.
    std::string cardsConserved() const {
        std::set<int> seen;
        std::ostringstream fault;
        for (int row = 0; row < 7; ++row) {
            const eng::Array* cards = table->rowAt(row);
            if (cards->count() != static_cast<std::size_t>(row + 1)) fault << "row " << row << " has " << cards->count();
            for (eng::Object* card : *cards) {
                if (!seen.insert(static_cast<cardDetails*>(card)->deckIndex).second) fault << "a card twice ";
            }
        }
        for (const eng::Array* pile : {stock(), waste(), discard()}) {
            for (std::size_t i = 1; i < pile->count(); ++i) {
                if (!seen.insert(pile->at<cardDetails>(i)->deckIndex).second) fault << "a card twice ";
            }
        }
        if (seen.size() != 52u) fault << seen.size() << " cards";
        return fault.str();
    }

    // Base records first, each card's pile the array holding it, faces as the pile shows them,
    // and every card on the pyramid resting on its place unless a finger or a flight holds it.
    std::string pilesWellFormed() const {
        std::ostringstream fault;
        const bool resting = !table->dealing && !table->touchActive && table->inputEnabled;
        for (int row = 0; row < 7; ++row) {
            for (eng::Object* object : *table->rowAt(row)) {
                const auto* card = static_cast<cardDetails*>(object);
                if (card->pile != table->rowAt(row) || card->isBase()) fault << nameOf(card->deckIndex) << " misfiled ";
                const eng::Vec2 place(static_cast<float>(card->layoutX + 65), static_cast<float>(800 - card->layoutY - 42));
                if (resting && card->faceUp && card->sprite->getPosition() != place) {
                    fault << nameOf(card->deckIndex) << " off its place ";
                }
            }
        }
        const struct {
            const eng::Array* pile;
            bool faceUp;
            const char* name;
        } piles[] = {{stock(), false, "stock"}, {waste(), true, "waste"}, {discard(), true, "discard"}};
        for (const auto& expected : piles) {
            if (expected.pile->empty() || !expected.pile->at<cardDetails>(0)->isBase()) fault << expected.name << " base ";
            for (std::size_t i = 0; i < expected.pile->count(); ++i) {
                const cardDetails* card = expected.pile->at<cardDetails>(i);
                if (card->pile != expected.pile) fault << expected.name << " card " << i << " misfiled ";
                if (i > 0 && card->faceUp != expected.faceUp) fault << expected.name << " " << nameOf(card->deckIndex) << " face ";
            }
        }
        if (table->cardTable.undoList->count() > 2) fault << "undo holds " << table->cardTable.undoList->count();
        return fault.str();
    }

    std::string labelsShowTheFields() const {
        std::ostringstream fault;
        if (table->scoreLabel->getString() != std::to_string(table->score)) fault << "score label ";
        if (table->timeLabel->getString() != std::to_string(table->timeLeft)) fault << "time label ";
        if (table->flipLabel->getString() != "Flip left: " + std::to_string(table->flipsLeft)) fault << "flip label ";
        if (table->score < 0 || table->timeLeft < 0 || table->timeLeft > 600 || table->flipsLeft < 0 || table->flipsLeft > 3) {
            fault << "a count out of range ";
        }
        if (!table->dealing && table->resultShown == table->pyramidLeft()) fault << "result shown " << table->resultShown;
        return fault.str();
    }

    // The running total is stored with every change (nothing is stored before the first), and the best with it.
    std::string scoresStored() const {
        std::ostringstream fault;
        const int runningTotal = gameData::getData()->score;
        eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
        if (store->getIntegerForKey("score", runningTotal) != runningTotal) fault << "stored score ";
        if (store->getIntegerForKey(PyramidScene::BEST_SCORE_KEY, 0) != table->bestScore) fault << "stored best ";
        if (table->score > table->bestScore) fault << "score above the best ";
        return fault.str();
    }
};

TEST_F(PyramidRandomPlayTest, InvariantsHoldOverALongRandomPlay) {
    eng::random::seed(77);
    // The first game can be won; the next ones are dealt at random.
    eng::random::queue(randomValuesFor(winningDeal().layout));
    table = PyramidScene::create();
    runScene(table);
    randomplay::RandomPlay play(20240611u);
    addActions(play);
    play.invariant("cards conserved", [this] { return cardsConserved(); });
    play.invariant("piles well formed", [this] { return pilesWellFormed(); });
    play.invariant("labels show the fields", [this] { return labelsShowTheFields(); });
    play.invariant("scores stored", [this] { return scoresStored(); });
    int games = 1, gains = 0, losses = 0, wins = 0;
    bool dealing = true, won = false;
    int score = 0;
    play.invariant("counting", [&] {
        if (!dealing && table->dealing) ++games;
        else if (table->score > score) ++gains;
        else if (table->score < score) ++losses;
        wins += !won && table->resultShown ? 1 : 0;
        dealing = table->dealing;
        won = table->resultShown;
        score = table->score;
        return std::string();
    });
    ASSERT_TRUE(play.play(3000));
    // The play went somewhere: new games, points won, points lost to undo or the clock, and won games.
    EXPECT_GT(games, 5);
    EXPECT_GT(gains, 100);
    EXPECT_GT(losses, 20);
    EXPECT_GT(wins, 1);
}

}  // namespace
}  // namespace pyramidtest
