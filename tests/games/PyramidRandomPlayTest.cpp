// A long seeded random play of the Pyramid table: touches, drags, the stock,
// undo, pause, back, help and restarts while cards fly, with the table's
// invariants checked after every action.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/Engine.h"
#include "engine/scene/Label.h"
#include "games/pyramid/PyramidModelRules.h"
#include "record/gameData.h"
#include "tests/games/PyramidLayouts.h"
#include "tests/support/SceneQuery.h"

namespace pyramidtest {
namespace {

class PyramidRandomPlayTest : public PyramidTest {
protected:
    std::mt19937 random{20240611u};
    const pyramid::ModelRules rules;

    int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    eng::Vec2 randomPoint() { return {static_cast<float>(below(1280)), static_cast<float>(below(800))}; }

    // A card a player might aim at: any pyramid card, the stock or the waste.
    eng::Vec2 randomTarget() {
        const int pick = below(30);
        if (pick < 28) {
            int row = 0;
            while ((row + 1) * (row + 2) / 2 <= pick) ++row;
            return pointOf(at(row, pick - row * (row + 1) / 2));
        }
        return pointOf(top(pick == 28 ? stock() : waste()));
    }

    // A pair or a King the rules object finds, made by touch (or a draw when there is none).
    void playScoringMove() {
        const model::Table position = table->snapshot();
        std::vector<model::Move> scoring;
        for (const model::Move& move : rules.legalMoves(position)) {
            if (rules.scoreOf(position, move).points > 0) scoring.push_back(move);
        }
        if (scoring.empty()) {
            tapStock();
            return;
        }
        const model::Move move = scoring[static_cast<std::size_t>(below(static_cast<int>(scoring.size())))];
        const auto cardAt = [this](model::PileId pile) -> cardDetails* {
            if (pile.role == model::PileRole::Waste) return top(waste());
            if (pile.role == model::PileRole::Stock) return top(stock());
            int row = 0;
            while ((row + 1) * (row + 2) / 2 <= pile.index) ++row;
            return at(row, pile.index - row * (row + 1) / 2);
        };
        if (move.to.role == model::PileRole::Discard) tap(cardAt(move.from));
        else drag(cardAt(move.from), cardAt(move.to));
    }

    void dragBetween(eng::Vec2 from, eng::Vec2 to) {
        touchBegan(from.x, from.y);
        const int steps = 1 + below(4);
        for (int step = 1; step <= steps; ++step) {
            const eng::Vec2 point = from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps));
            touchMoved(point.x, point.y);
        }
        touchEnded(to.x, to.y);
    }

    void answerWhatIsOpen() {
        eng::Director* director = eng::Director::getInstance();
        if (director->getSceneStackSize() > 1) {
            advance(0.1);
            if (eng::Node* ok = scenequery::findByName(director->getRunningScene(), "ok")) {
                const eng::Vec2 at = scenequery::screenCentre(ok);
                tapAt(at.x, at.y);
            }
            advance(0.1);
            return;
        }
        if (table->bPopup && !table->dealing && dialog()) {
            advance(0.35);
            pressDialogButton(below(20) == 0 ? "restart" : "cancel");
        }
    }

    void act() {
        // An open dialog is answered first: a random tap on its menu button would leave the table.
        if (table->bPopup && !table->dealing) {
            answerWhatIsOpen();
            return;
        }
        if (table->dealing && below(3) != 0) {
            advance(below(50) / 100.0);
            return;
        }
        switch (below(60)) {
            case 0: case 1: case 2: case 3: case 4: case 5: {
                const eng::Vec2 at = randomTarget();
                tapAt(at.x, at.y);
                break;
            }
            case 6: case 7: case 8: case 9: case 10: case 11:
                dragBetween(randomTarget(), below(5) == 0 ? randomPoint() : randomTarget());
                break;
            case 12: case 13:
                dragBetween(randomPoint(), randomPoint());
                break;
            case 14: case 15: case 16:
                pressButton("undo");
                break;
            case 17:
                pressButton("pause");
                break;
            case 18:
                pressButton("help");
                break;
            case 19:
                pressBack();
                break;
            case 20:  // a restart while cards are flying
                if (below(10) != 0) break;
                playScoringMove();
                pressButton("pause");
                if (table->bPopup && dialog()) pressDialogButton("restart");
                break;
            case 21: case 22:
                advance(5 + below(40));
                break;
            default:
                if (below(4) != 0) playScoringMove();
                else advance(below(40) / 100.0);
                break;
        }
        if (below(4) == 0) answerWhatIsOpen();
        // Mostly the cards land before the next action; sometimes it comes while they fly.
        if (below(4) != 0) advance(0.35);
    }

    void checkPile(const eng::Array* pile, bool faceUp, std::set<int>& seen, const char* name) {
        ASSERT_GE(pile->count(), 1u) << name;
        ASSERT_TRUE(pile->at<cardDetails>(0)->isBase()) << name;
        for (std::size_t i = 0; i < pile->count(); ++i) {
            const cardDetails* element = pile->at<cardDetails>(i);
            ASSERT_EQ(element->pile, pile) << name << " " << i;
            if (i == 0) continue;
            ASSERT_FALSE(element->isBase()) << name;
            ASSERT_EQ(element->faceUp, faceUp) << name << " " << nameOf(element->deckIndex);
            ASSERT_TRUE(seen.insert(element->deckIndex).second) << nameOf(element->deckIndex) << " twice";
        }
    }

    void checkInvariants() {
        std::set<int> seen;
        bool left = false;
        for (int row = 0; row < 7; ++row) {
            const eng::Array* cards = table->rowAt(row);
            ASSERT_EQ(cards->count(), static_cast<std::size_t>(row + 1));
            for (int k = 0; k <= row; ++k) {
                const cardDetails* card = at(row, k);
                ASSERT_EQ(card->pile, cards);
                ASSERT_TRUE(seen.insert(card->deckIndex).second);
                left = left || card->faceUp;
                // A card on the table rests on its place unless a finger or a flight holds it.
                if (card->faceUp && !table->dealing && !table->touchActive && table->inputEnabled) {
                    ASSERT_EQ(card->sprite->getPosition(),
                              eng::Vec2(static_cast<float>(card->layoutX + 65),
                                        static_cast<float>(800 - card->layoutY - 42)))
                        << nameOf(card->deckIndex);
                }
            }
        }
        checkPile(stock(), false, seen, "stock");
        checkPile(waste(), true, seen, "waste");
        checkPile(discard(), true, seen, "discard");
        ASSERT_EQ(seen.size(), 52u);
        if (!table->dealing) {
            ASSERT_EQ(table->resultShown, !left);
        }
        ASSERT_GE(table->score, 0);
        ASSERT_LE(table->score, table->bestScore);
        ASSERT_EQ(table->scoreLabel->getString(), std::to_string(table->score));
        ASSERT_EQ(table->timeLabel->getString(), std::to_string(table->timeLeft));
        ASSERT_EQ(table->flipLabel->getString(), "Flip left: " + std::to_string(table->flipsLeft));
        ASSERT_GE(table->timeLeft, 0);
        ASSERT_LE(table->timeLeft, 600);
        ASSERT_GE(table->flipsLeft, 0);
        ASSERT_LE(table->flipsLeft, 3);
        ASSERT_LE(table->cardTable.undoList->count(), 2u);
        // The running total is stored with every change (nothing is stored before the first).
        const int runningTotal = gameData::getData()->score;
        ASSERT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey("score", runningTotal), runningTotal);
        ASSERT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey(PyramidScene::BEST_SCORE_KEY, 0), table->bestScore);
    }
};

TEST_F(PyramidRandomPlayTest, InvariantsHoldOverALongRandomPlay) {
    eng::random::seed(77);
    // The first game can be won; the next ones are dealt at random.
    eng::random::queue(randomValuesFor(winningDeal().layout));
    table = PyramidScene::create();
    runScene(table);
    int games = 1, gains = 0, losses = 0, wins = 0;
    for (int action = 0; action < 3000; ++action) {
        const bool wasDealing = table->dealing, wasWon = table->resultShown;
        const int score = table->score;
        act();
        if (!wasDealing && table->dealing) ++games;
        else if (table->score > score) ++gains;
        else if (table->score < score) ++losses;
        wins += !wasWon && table->resultShown ? 1 : 0;
        ASSERT_NO_FATAL_FAILURE(checkInvariants()) << "after action " << action;
    }
    // The play went somewhere: new games, points won, points lost to undo or the clock, and won games.
    EXPECT_GT(games, 5);
    EXPECT_GT(gains, 100);
    EXPECT_GT(losses, 20);
    EXPECT_GT(wins, 1);

}

}  // namespace
}  // namespace pyramidtest
