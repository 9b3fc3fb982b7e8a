// Long seeded random play of the Hearts table: touches on cards and on the
// table, waits, the pause, help and back keys, the dialogs' buttons and
// restarts at any moment (mid-deal, mid-exchange, mid-trick). After every
// action the table must hold together.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/Engine.h"
#include "record/gameData.h"
#include "tests/games/HeartsFixture.h"
#include "tests/support/SceneQuery.h"
#include "ui/SceneFlow.h"

namespace heartstest {
namespace {

class HeartsRandomPlayTest : public HeartsTest {
protected:
    void TearDown() override {
        sceneflow::setHelpScene(sceneflow::Help::Hearts, nullptr);
        HeartsTest::TearDown();
    }

    // Every card of the hand is in one hand or in the trick, or was taken in a trick.
    void checkCards() const {
        std::set<int> seen;
        std::size_t held = 0;
        for (int s = 0; s < 4; ++s) {
            const playerlist* player = seat(s);
            ASSERT_NE(player, nullptr);
            ASSERT_EQ(player->seat, s);
            const bool inTrick = table->trick->containsObject(player);
            ASSERT_EQ(player->trickCards->count(), inTrick ? 1u : 0u) << "seat " << s;
            ASSERT_EQ(player->hand->count() + player->trickCards->count(), 13u - table->tricksPlayed) << "seat " << s;
            for (const eng::Array* cards : {player->hand.get(), player->trickCards.get()}) {
                for (eng::Object* object : *cards) {
                    const auto* details = static_cast<const cardDetails*>(object);
                    ASSERT_TRUE(seen.insert(details->deckIndex).second) << "card " << details->deckIndex << " twice";
                    ASSERT_EQ(details->pile, cards) << "a card's pile is the list holding it";
                    ASSERT_NE(details->sprite, nullptr);
                    ASSERT_EQ(details->sprite->getParent(), table) << "on the table";
                    ASSERT_EQ(details->value, hearts::valueOf(details->deckIndex));
                    ++held;
                }
            }
        }
        ASSERT_EQ(held + 4 * static_cast<std::size_t>(table->tricksPlayed), 52u);
        ASSERT_LE(table->trick->count(), 4u);
        ASSERT_EQ(table->trickComplete, table->trick->count() == 4);
    }

    // The points still in play and those taken add up to the 26 of a hand.
    void checkTotals() const {
        int before = 0, now = 0, inPlay = 0;
        for (eng::Object* object : *table->previousPlayers) before += static_cast<playerlist*>(object)->total;
        for (int s = 0; s < 4; ++s) {
            const playerlist* player = seat(s);
            now += player->total;
            ASSERT_EQ(player->totalLabel->getString(), "(" + std::to_string(player->total) + ")") << "seat " << s;
            ASSERT_EQ(player->nameLabel->getString(), player->name);
            for (const eng::Array* cards : {player->hand.get(), player->trickCards.get()}) {
                for (eng::Object* object : *cards) {
                    const int card = static_cast<const cardDetails*>(object)->deckIndex;
                    inPlay += hearts::isHeart(card) ? 1 : card == hearts::QUEEN_OF_SPADES ? 13 : 0;
                }
            }
        }
        if (!table->restartPending) ASSERT_EQ(now - before, 26 - inPlay);
    }

    void checkRecord(int newGames) const {
        const gameData* data = gameData::getData();
        ASSERT_DOUBLE_EQ(data->games, data->hand) << "one of each per finished hand";
        ASSERT_FLOAT_EQ(data->fpoints, 1000.0f + 2000.0f * static_cast<float>(data->gameswin));
        ASSERT_EQ(data->score, 500 - 100 * newGames);
        if (newGames > 0) ASSERT_EQ(storedInt("score"), data->score);
        if (data->gameswin > 0) ASSERT_EQ(storedInt("gameswin"), data->gameswin);
    }

    // A tap anywhere but on an open dialog, whose menu button would leave the table.
    void tapOffDialog(const eng::Vec2& at, const ExitLayer* open) {
        if (open) {
            const eng::Vec2 corner = scenequery::screenCentre(open) - eng::Vec2(ExitLayer::WIDTH, ExitLayer::HEIGHT) * 0.5f;
            if (at.x >= corner.x && at.x <= corner.x + ExitLayer::WIDTH && at.y >= corner.y &&
                at.y <= corner.y + ExitLayer::HEIGHT) {
                return;
            }
        }
        tapAt(at.x, at.y);
    }
    // The human's card, wherever it lies (still on the deck in the middle while it is dealt).
    void tapCard(int position, const ExitLayer* open) { tapOffDialog(pointOf(handCard(0, position)), open); }

    void checkTable() const {
        int marked = 0;
        for (eng::Object* object : *seat(0)->hand) marked += static_cast<cardDetails*>(object)->selected ? 1 : 0;
        ASSERT_LE(marked, 3);
        if (table->playPhase) ASSERT_EQ(marked, 0) << "nothing marked once play has begun";
        if (table->bPopup) ASSERT_NE(dialog(), nullptr) << "the table waits for a dialog on screen";
        ASSERT_LT(table->zCounter, gamescene::DIALOG_Z_ORDER) << "cards stay below the dialogs";
        ASSERT_GE(table->exchangeKind, 1);
        ASSERT_LE(table->exchangeKind, 4);
    }
};

TEST_F(HeartsRandomPlayTest, TheTableHoldsTogetherThroughLongRandomPlay) {
    int helpScenes = 0;
    sceneflow::setHelpScene(sceneflow::Help::Hearts, [&helpScenes] {
        ++helpScenes;
        return eng::Scene::create();
    });
    eng::random::seed(20);
    startTable({}, true);
    std::mt19937 choose(5);
    const auto chance = [&choose](int percent) { return static_cast<int>(choose() % 100) < percent; };
    int newGames = 0, handsEnded = 0, restarts = 0;
    double lastHand = 0;

    for (int step = 0; step < 8000; ++step) {
        SCOPED_TRACE(step);
        ExitLayer* open = table->bPopup ? dialog() : nullptr;
        const int roll = static_cast<int>(choose() % 100);
        if (open && roll < 30) {
            advance(0.35);  // zoomed in
            const int type = open->popupType;
            std::vector<std::string> buttons;
            if (type == ExitLayer::PAUSE_MENU) buttons = {"restart", "cancel", "cancel", "cancel"};
            else if (type == ExitLayer::LEAVE_GAME) buttons = {"no"};
            else if (type == ExitLayer::AUTO_COMPLETE_OFFER) buttons = {"yes"};
            else buttons = {"yes", "yes", "no"};
            const std::string button = buttons[choose() % buttons.size()];
            if (button == "yes" && (type == ExitLayer::HEARTS_WON || type == ExitLayer::HEARTS_LOST)) ++newGames;
            if (button == "restart") ++restarts;
            pressDialogButton(button);
        } else if (roll < 45) {
            const int count = static_cast<int>(seat(0)->hand->count());
            if (count > 0) tapCard(static_cast<int>(choose() % static_cast<unsigned>(count)), open);
        } else if (roll < 60) {
            // A card the rules allow, when it is the human's turn.
            const hearts::Hand hand = table->handOf(seat(0));
            for (std::size_t i = 0; i < hand.size(); ++i) {
                if (hearts::mayPlay(hand, hand[i], table->trickNow(), table->leadSuit, table->tricksPlayed)) {
                    tapCard(static_cast<int>(i), open);
                    break;
                }
            }
        } else if (roll < 65) {
            tapOffDialog({static_cast<float>(choose() % 1280), static_cast<float>(choose() % 800)}, open);
        } else if (roll < 95) {
            advance(0.05 + static_cast<double>(choose() % 150) / 100.0);
        } else if (roll < 97) {
            pressButton("pause");
        } else if (roll < 98) {
            pressBack();
        } else {
            pressButton("help");
            advance(0.05);
            if (eng::Director::getInstance()->getRunningScene() != table->getParent()) {
                eng::Director::getInstance()->popScene();
                advance(0.05);
            }
        }
        if (chance(2)) advance(0.35);
        if (gameData::getData()->hand > lastHand) {
            lastHand = gameData::getData()->hand;
            ++handsEnded;
        }
        ASSERT_NO_FATAL_FAILURE(checkCards());
        ASSERT_NO_FATAL_FAILURE(checkTotals());
        ASSERT_NO_FATAL_FAILURE(checkRecord(newGames));
        ASSERT_NO_FATAL_FAILURE(checkTable());
    }
    std::printf("hands ended %d, games won %d, new games %d, restarts %d, help %d\n", handsEnded,
                gameData::getData()->gameswin, newGames, restarts, helpScenes);
    EXPECT_GT(handsEnded, 5) << "the play must go somewhere";
    EXPECT_GT(newGames, 0) << "and finish games";
    EXPECT_GT(restarts, 3);
    EXPECT_GT(helpScenes, 0);
}

}  // namespace
}  // namespace heartstest
