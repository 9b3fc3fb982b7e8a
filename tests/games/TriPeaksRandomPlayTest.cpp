// A long seeded random play of the TriPeaks table: taps, touches that end
// elsewhere, the stock, undo, pause, back, help, the rewarded card and
// restarts while cards fly, with the table's invariants checked after every action.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/Engine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "games/tripeaks/TriPeaksModelRules.h"
#include "host/Notifications.h"
#include "record/gameData.h"
#include "tests/games/TriPeaksLayouts.h"
#include "tests/support/SceneQuery.h"

namespace tripeakstest {
namespace {

class TriPeaksRandomPlayTest : public TriPeaksTest {
protected:
    std::mt19937 random{4711u};
    const tripeaks::ModelRules rules;

    int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
    eng::Vec2 randomPoint() { return {static_cast<float>(below(1280)), static_cast<float>(below(800))}; }

    // Any card still in the peaks, the stock or the waste.
    eng::Vec2 randomTarget() {
        std::vector<cardDetails*> cards;
        for (int row = 0; row < 4; ++row) {
            for (eng::Object* card : *table->rowAt(row)) cards.push_back(static_cast<cardDetails*>(card));
        }
        cards.push_back(top(stock()));
        cards.push_back(top(waste()));
        return pointOf(cards[static_cast<std::size_t>(below(static_cast<int>(cards.size())))]);
    }

    // A card the rules object finds playable, or a draw, made by touch.
    void playLegalMove() {
        const model::Table position = table->snapshot();
        std::vector<model::Move> legal = rules.legalMoves(position);
        if (legal.empty()) return;
        // A table card when there is one, mostly: the draw is the last move listed.
        if (legal.size() > 1 && below(10) != 0) legal.pop_back();
        const model::Move move = legal[static_cast<std::size_t>(below(static_cast<int>(legal.size())))];
        if (move.from.role == model::PileRole::Stock) {
            tapStock();
            return;
        }
        for (int row = 0; row < 4; ++row) {
            for (eng::Object* object : *table->rowAt(row)) {
                auto* card = static_cast<cardDetails*>(object);
                if (table->placeOf(card) == move.from.index) tap(card);
            }
        }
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
            pressDialogButton(below(15) == 0 ? "restart" : "cancel");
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
        switch (below(50)) {
            case 0: case 1: case 2: case 3: case 4: {
                const eng::Vec2 at = randomTarget();
                tapAt(at.x, at.y);
                break;
            }
            case 5: case 6: {
                const eng::Vec2 from = below(2) == 0 ? randomPoint() : randomTarget(), to = randomTarget();
                touchBegan(from.x, from.y);
                touchMoved(to.x, to.y);
                touchEnded(to.x, to.y);
                break;
            }
            case 7: case 8: case 9:
                pressButton("undo");
                break;
            case 10:
                pressButton("pause");
                break;
            case 11:
                pressButton("help");
                break;
            case 12:
                pressBack();
                break;
            case 13:
                if (table->addCardButton->isVisible()) pressButton("addcard");
                break;
            case 14:
                eng::NotificationCenter::getInstance()->postNotification(notifications::assigninappads,
                                                                         eng::String::create("1"));
                break;
            case 15:
                eng::NotificationCenter::getInstance()->postNotification(notifications::videoAdsAvailable,
                                                                         eng::String::create(below(2) ? "0" : "1"));
                break;
            case 16:  // a restart while cards are flying
                if (below(4) != 0) break;
                playLegalMove();
                pressButton("pause");
                if (table->bPopup && dialog()) pressDialogButton("restart");
                break;
            case 17:
                advance(5 + below(60));
                break;
            default:
                if (below(5) != 0) playLegalMove();
                else advance(below(40) / 100.0);
                break;
        }
        if (below(4) == 0) answerWhatIsOpen();
        // Mostly the cards land before the next action; sometimes it comes while they fly.
        if (below(4) != 0) advance(0.35);
    }

    void checkInvariants() {
        std::set<int> seen;
        const auto note = [&seen](const cardDetails* card) {
            ASSERT_TRUE(seen.insert(card->deckIndex).second) << nameOf(card->deckIndex) << " twice";
        };
        const bool resting = table->inputEnabled && !table->dealing;
        for (int row = 0; row < 4; ++row) {
            eng::Array* cards = table->rowAt(row);
            for (eng::Object* object : *cards) {
                const auto* card = static_cast<cardDetails*>(object);
                ASSERT_EQ(card->pile, cards);
                ASSERT_NO_FATAL_FAILURE(note(card));
                ASSERT_EQ(table->rowOf(card), row);
                for (const cardDetails* over : {card->coveredByLeft, card->coveredByRight}) {
                    if (over) {
                        ASSERT_EQ(table->rowOf(over), row + 1) << "a card on the waste covers nothing";
                    }
                }
                if (card->coveredByLeft) {
                    ASSERT_EQ(card->coveredByLeft->coversRight, card);
                }
                if (card->coveredByRight) {
                    ASSERT_EQ(card->coveredByRight->coversLeft, card);
                }
                const bool covered = card->coveredByLeft || card->coveredByRight;
                if (card->faceUp) {
                    ASSERT_FALSE(covered) << nameOf(card->deckIndex);
                }
                if (resting) {
                    ASSERT_EQ(card->faceUp, !covered) << nameOf(card->deckIndex);
                    if (card->faceUp) {
                        ASSERT_EQ(card->sprite->getPosition(),
                                  eng::Vec2(static_cast<float>(card->layoutX + 50),
                                            static_cast<float>(800 - card->layoutY - 42)));
                    }
                }
            }
        }
        for (const eng::Array* pile : {stock(), waste()}) {
            ASSERT_TRUE(pile->at<cardDetails>(0)->isBase());
            for (std::size_t i = 0; i < pile->count(); ++i) {
                const cardDetails* card = pile->at<cardDetails>(i);
                ASSERT_EQ(card->pile, pile);
                if (i == 0) continue;
                ASSERT_NO_FATAL_FAILURE(note(card));
                // The stock lies face down until a win turns it over for its bonus.
                if (pile == waste() || !table->tableCleared()) {
                    ASSERT_EQ(card->faceUp, pile == waste()) << nameOf(card->deckIndex);
                }
            }
        }
        for (eng::Object* object : *table->bonusCards) ASSERT_NO_FATAL_FAILURE(note(static_cast<cardDetails*>(object)));
        ASSERT_EQ(seen.size(), 52u);
        ASSERT_EQ(table->scoreLabel->getString(), std::to_string(table->score));
        ASSERT_EQ(table->timeLabel->getString(), std::to_string(std::min(table->elapsed, 299)));
        if (!table->dealing) {
            ASSERT_EQ(table->stockCountLabel->getString(), std::to_string(table->stockCount()));
        }
        ASSERT_GE(table->cardBonus, 5);
        ASSERT_EQ((table->cardBonus - 5) % 10, 0);
        ASSERT_GE(table->score, 0);
        ASSERT_LE(table->score, table->bestScore);
        ASSERT_LE(table->cardTable.undoList->count(), 1u);
        const int runningTotal = gameData::getData()->score;
        ASSERT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey("score", runningTotal), runningTotal);
        ASSERT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey(TripeakScene::BEST_SCORE_KEY, 0), table->bestScore);
    }
};

TEST_F(TriPeaksRandomPlayTest, InvariantsHoldOverALongRandomPlay) {
    scriptedHost->setAnswer("isVideoAd", host::Value(true));
    eng::random::seed(31);
    // The first game can be won; the next ones are dealt at random.
    eng::random::queue(randomValuesFor(chainDeal({9, 9, 7, 3}).layout));
    table = TripeakScene::create();
    runScene(table);
    int games = 1, gains = 0, losses = 0, wins = 0;
    for (int action = 0; action < 3000; ++action) {
        const bool wasDealing = table->dealing, wasCleared = table->tableCleared();
        const int score = table->score;
        act();
        if (!wasDealing && table->dealing) ++games;
        else if (table->score > score) ++gains;
        else if (table->score < score) ++losses;
        wins += !wasCleared && !table->dealing && table->tableCleared() ? 1 : 0;
        ASSERT_NO_FATAL_FAILURE(checkInvariants()) << "after action " << action;
    }
    EXPECT_GT(games, 5);
    EXPECT_GT(gains, 100);
    EXPECT_GT(losses, 10);
    EXPECT_GE(wins, 1);
}

}  // namespace
}  // namespace tripeakstest
