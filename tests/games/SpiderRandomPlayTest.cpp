// A long seeded stream of what a restless player does at the Spider table:
// touches and drags anywhere, deals, undo, pause, the back key and restarts,
// many of them while cards are still flying. After every action the table must
// still hold its 104 cards in well-formed piles, show its counts, and hold no
// points but those of games won.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/Engine.h"
#include "games/spider/SpiderModelRules.h"
#include "record/gameData.h"
#include "tests/games/SpiderFixture.h"

namespace spidertest {
namespace {

class SpiderRandomPlayTest : public SpiderTest {
protected:
    // Every invariant of the table; `what` names the action just made.
    void checkTable(const std::string& what) {
        SCOPED_TRACE(what);
        std::set<int> deckIndices;
        int cards = 0;
        const auto holdsItsCards = [&](eng::Array* pile, bool hasBase) {
            for (std::size_t i = 0; i < pile->count(); ++i) {
                const cardDetails* element = pile->at<cardDetails>(i);
                ASSERT_EQ(element->pile, pile) << "element " << i;
                const bool base = hasBase && i == 0;
                ASSERT_EQ(element->isBase(), base) << "element " << i;
                if (base) continue;
                ++cards;
                deckIndices.insert(element->deckIndex);
            }
        };
        ASSERT_EQ(table->tableau->count(), 10u);
        for (eng::Object* object : *table->tableau) {
            auto* column = static_cast<eng::Array*>(object);
            ASSERT_GE(column->count(), 1u);
            holdsItsCards(column, true);
            // Face-down cards lie under the open ones.
            bool open = false;
            for (std::size_t i = 1; i < column->count(); ++i) {
                const bool faceUp = column->at<cardDetails>(i)->faceUp;
                ASSERT_TRUE(faceUp || !open) << "a face-down card on an open one";
                open = open || faceUp;
            }
            if (column->count() > 1 && !table->busy) ASSERT_TRUE(open) << "a column's top card is open";
        }
        ASSERT_LE(table->stockGroups->count(), 5u);
        for (eng::Object* object : *table->stockGroups) {
            auto* group = static_cast<eng::Array*>(object);
            holdsItsCards(group, false);
            for (eng::Object* element : *group) ASSERT_FALSE(static_cast<cardDetails*>(element)->faceUp);
            if (!table->busy) ASSERT_EQ(group->count(), 10u);
        }
        for (eng::Object* object : *table->completedPiles) {
            auto* run = static_cast<eng::Array*>(object);
            holdsItsCards(run, false);
            if (!table->busy) ASSERT_EQ(run->count(), 13u);
        }
        ASSERT_EQ(cards, 104);
        ASSERT_EQ(deckIndices.size(), 104u);
        ASSERT_EQ(table->runsCarriedOff() * 13 <= 104, true);

        EXPECT_EQ(table->scoreLabel->getString(), "Score: " + std::to_string(table->score));
        EXPECT_EQ(table->movesLabel->getString(), "Moves: " + std::to_string(table->moves));
        EXPECT_EQ(table->pointsLabel->getString(), "Points: " + std::to_string(table->points));
        const std::string time = table->timeLabel->getString();
        EXPECT_TRUE(time == GameClock::text(table->clock.elapsed) || (time == "Time: 00:00" && table->clock.elapsed == 0))
            << time;
        EXPECT_EQ(table->points, pointsWon);
        // The table never writes the stored score.
        EXPECT_EQ(gameData::getData()->score, storedScore);
        if (!table->drag.touchActive) EXPECT_TRUE(table->cardTable.moveStack->empty());
        int dialogs = 0;
        for (eng::Node* child : table->getChildren()) dialogs += dynamic_cast<ExitLayer*>(child) ? 1 : 0;
        if (table->bPopup) EXPECT_GE(dialogs, 1);
    }

    eng::Vec2 anywhere() {
        return {static_cast<float>(random() % 1280), static_cast<float>(random() % 800)};
    }
    // A card a player might grab: an open one in some column, or else any point.
    eng::Vec2 someCard() {
        const int k = static_cast<int>(random() % 10);
        eng::Array* pile = column(k);
        std::vector<const cardDetails*> open;
        for (std::size_t i = 1; i < pile->count(); ++i) {
            if (pile->at<cardDetails>(i)->faceUp) open.push_back(pile->at<cardDetails>(i));
        }
        if (open.empty()) return anywhere();
        return pointOf(open[random() % open.size()]);
    }
    eng::Vec2 someColumnTop() { return pointOf(top(column(static_cast<int>(random() % 10)))); }

    void dragBetween(eng::Vec2 from, eng::Vec2 to) {
        touchBegan(from.x, from.y);
        touchMoved((from.x + to.x) / 2, (from.y + to.y) / 2);
        touchEnded(to.x, to.y);
    }

    // A move the rules allow, made by a drag (or a touch on the stock).
    void legalMove() {
        const model::Table position = table->snapshot();
        const std::vector<model::Move> legal = rules.legalMoves(position);
        if (legal.empty()) return;
        model::Move move = legal[random() % legal.size()];
        // A run that can be completed is, so that runs leave in the middle of it all.
        for (const model::Move& candidate : legal) {
            if (eagerDeals && candidate.from.role == model::PileRole::StockGroup) move = candidate;
        }
        for (const model::Move& candidate : legal) {
            if (spider::ModelRules::completesRun(position, candidate)) move = candidate;
        }
        if (move.from.role == model::PileRole::StockGroup) touchStock();
        else dragRun(move.from.index, move.count, move.to.index);
    }

    void act(int action) {
        switch (action) {
            case 0: case 1: case 2: case 3: case 4: legalMove(); break;
            case 5: case 6: dragBetween(someCard(), someColumnTop()); break;
            case 7: dragBetween(anywhere(), anywhere()); break;
            case 8: tapAt(anywhere().x, anywhere().y); break;
            case 9: tapAt(1000, 650); break;  // the stock's place
            case 10: case 11: pressUndo(); break;
            case 12: pressPause(); break;
            case 13: pressBack(); break;
            case 14:
                if (random() % 8 == 0) table->restartGame();
                break;
            case 15: {
                // A drag the platform takes away halfway.
                const eng::Vec2 from = someCard();
                touchBegan(from.x, from.y);
                touchMoved(from.x + 30, from.y + 90);
                eng::Director::getInstance()->getEventDispatcher()->dispatchTouches(eng::TouchPhase::CANCELLED,
                                                                                      {{0, eng::Vec2(from.x, 700)}});
                break;
            }
            default: advance(static_cast<double>(random() % 40) / 60); break;
        }
    }

    // An open dialog gets an answer now and then; "yes" on the leave dialog would end the table.
    void answerDialog() {
        ExitLayer* open = dialog();
        if (!open || !table->bPopup || random() % 2 != 0) return;
        advance(0.35);
        ASSERT_EQ(dialog(), open) << "the dialog went by itself";
        switch (open->popupType) {
            case ExitLayer::PAUSE_MENU: pressDialogButton(random() % 4 ? "cancel" : "restart"); break;
            case ExitLayer::GAME_COMPLETED: pressDialogButton("yes"); break;
            default: pressDialogButton("no"); break;
        }
    }

    const spider::ModelRules rules;
    bool eagerDeals = false;  // the stock is dealt before any other move
    std::mt19937 random{0};
    int pointsWon = 0;
    int storedScore = 0;
};

// Runs King ... Three wait on columns 0 to 3 for the Deuce and Ace on columns
// 4 to 7, so that runs leave early in the game.
const Layout EASY_GAME = {
    {"KQJT98", "KQJT98", "KQJT98", "KQJT98", "KQJT9", "KQJT9", "KQJT9", "KQJT9", "A2345", "A2345"},
    {"7777888855", "6666777744", "5555666633", "4444222222", "3333AAAAAA"},
};

TEST_F(SpiderRandomPlayTest, TheTableStaysWholeThroughALongRestlessGame) {
    const struct {
        unsigned seed;
        bool easyGame;
    } games[] = {{3, false}, {17, false}, {5, true}};
    int runs = 0;
    for (const auto& game : games) {
        SCOPED_TRACE(game.seed);
        random.seed(game.seed);
        gameData::getData()->score = 321;
        storedScore = 321;
        pointsWon = 0;
        eagerDeals = game.easyGame;
        if (game.easyGame) startTable(EASY_GAME);
        else {
            eng::random::seed(game.seed);
            table = SpiderGameScene::create();
            runScene(table);
        }
        checkTable("the deal");
        int moves = 0, deals = 0, undos = 0;
        for (int step = 0; step < 1000; ++step) {
            const int action = static_cast<int>(random() % 20);
            const int movesBefore = table->moves;
            const std::size_t groupsBefore = table->stockGroups->count();
            const std::size_t runsBefore = table->completedPiles->count();
            // Every new deal of the easy game is the easy deal again.
            if (game.easyGame && eng::random::queuedCount() == 0) eng::random::queue(randomValuesFor(EASY_GAME));
            act(action);
            moves += table->moves > movesBefore ? 1 : 0;
            undos += (action == 10 || action == 11) && table->moves < movesBefore ? 1 : 0;
            deals += table->stockGroups->count() < groupsBefore ? 1 : 0;
            runs += table->completedPiles->count() > runsBefore ? 1 : 0;
            if (dialog() && dialog()->popupType == ExitLayer::GAME_COMPLETED) pointsWon = table->points;
            checkTable("step " + std::to_string(step) + ", action " + std::to_string(action));
            if (HasFatalFailure()) return;
            answerDialog();
        }
        advance(3);
        checkTable("the end");
        if (game.easyGame) continue;
        EXPECT_GT(moves, 100);
        EXPECT_GT(deals, 20);
        EXPECT_GT(undos, 10);
    }
    EXPECT_GT(runs, 3);
}

}  // namespace
}  // namespace spidertest
