// Long seeded random play of the Hearts table: touches on cards and on the
// table, waits, the pause, help and back keys, the dialogs' buttons and
// restarts at any moment (mid-deal, mid-exchange, mid-trick). After every
// action the table must hold together.
#include <gtest/gtest.h>

#include <set>

#include "engine/Engine.h"
#include "record/gameData.h"
#include "tests/games/HeartsFixture.h"
#include "tests/support/SceneQuery.h"
#include "tests/support/table/RandomPlay.h"
#include "ui/SceneFlow.h"

namespace heartstest {
namespace {

// Runs a long, repeatable sequence of random actions against the table and checks its state
// against four invariants. Each check returns an empty string when the state agrees, or a short
// text naming the first disagreement. The actions go through taps and buttons as a player's would,
// while the checks read the table's own lists, labels and statistics. The two sides share the
// count of new games: the dialog action raises it and the statistics check derives the expected
// score from it.
std::string seatSays(int seat, const std::string& what) { return "seat " + std::to_string(seat) + ": " + what; }

class HeartsRandomPlayTest : public HeartsTest {
protected:
    void TearDown() override {
        // The registered function holds a reference to a local of the test body, which has ended
        // by now, so it is removed before the rest of the teardown runs.
        sceneflow::setHelpScene(sceneflow::Help::Hearts, nullptr);
        HeartsTest::TearDown();
    }

    // A tap anywhere but on an open dialog, whose menu button would leave the table.
    void tapOffDialog(const eng::Vec2& at) {
        // A tap that would hit the dialog is dropped, not moved elsewhere. Taps beside an open
        // dialog are still sent, so the table has to cope with them.
        if (const ExitLayer* open = table->bPopup ? dialog() : nullptr) {
            // Half the dialog's size off its centre gives the corner with the smallest x and y.
            // The comparison below counts the edges as part of the dialog.
            const eng::Vec2 corner = scenequery::screenCentre(open) - eng::Vec2(ExitLayer::WIDTH, ExitLayer::HEIGHT) * 0.5f;
            if (at.x >= corner.x && at.x <= corner.x + ExitLayer::WIDTH && at.y >= corner.y &&
                at.y <= corner.y + ExitLayer::HEIGHT) {
                return;
            }
        }
        tapAt(at.x, at.y);
    }
    // The human's card, wherever it lies (on the deck in the middle while it is dealt).
    void tapCard(int position) { tapOffDialog(pointOf(handCard(0, position))); }

    // The numbers given with the actions add up to 100 (15 + 15 + 5 + 35 + 2 + 1 + 1 + 26), so as
    // weights they read as percentages. The lambdas keep a reference to `play`, which must stay
    // where it is while they can run.
    void addActions(randomplay::RandomPlay& play) {
        play.action("touch a card", 15, [this, &play] {
            const int count = static_cast<int>(seat(0)->hand->count());
            // After the last trick of a hand there is no position to draw from.
            if (count == 0) return;
            const int position = play.below(count);
            play.note(nameOf(handCard(0, position)->deckIndex));
            tapCard(position);
        });
        // Takes the first allowed card in hand order so that tricks move on. Whose turn it is
        // isn't asked: during the exchange the same tap marks a card instead of playing it.
        play.action("play a card the rules allow", 15, [this, &play] {
            const hearts::Hand hand = table->handOf(seat(0));
            for (std::size_t i = 0; i < hand.size(); ++i) {
                if (!hearts::mayPlay(hand, hand[i], table->trickNow(), table->leadSuit, table->tricksPlayed)) continue;
                play.note(nameOf(hand[i]));
                tapCard(static_cast<int>(i));
                return;
            }
        });
        play.action("tap anywhere", 5, [this, &play] {
            tapOffDialog({static_cast<float>(play.below(1280)), static_cast<float>(play.below(800))});
        });
        // Between 0.05 s and 1.54 s: a wait may end inside the one-second pause of a full trick or
        // run beyond it.
        play.action("wait", 35, [this, &play] { advance(0.05 + play.below(150) / 100.0); });
        play.action("pause", 2, [this] { pressButton("pause"); });
        play.action("back", 1, [this] { pressBack(); });
        play.action("help", 1, [this] {
            pressButton("help");
            advance(0.05);
            // The press need not have opened the help. Popping is right only when another scene is
            // running, as otherwise the table's own scene would be taken away.
            if (eng::Director::getInstance()->getRunningScene() != table->getParent()) {
                eng::Director::getInstance()->popScene();
                advance(0.05);
            }
        });
        play.action("answer the dialog", 26, [this, &play] {
            ExitLayer* open = table->bPopup ? dialog() : nullptr;
            if (!open) return;
            advance(0.35);  // zoomed in
            // Repeated entries act as weights: a pause menu is restarted one time in four, and the
            // default dialogs are answered with yes two times in three.
            std::vector<std::string> buttons;
            switch (open->popupType) {
                case ExitLayer::PAUSE_MENU: buttons = {"restart", "cancel", "cancel", "cancel"}; break;
                case ExitLayer::LEAVE_GAME: buttons = {"no"}; break;  // yes would leave the table
                case ExitLayer::AUTO_COMPLETE_OFFER: buttons = {"yes"}; break;
                default: buttons = {"yes", "yes", "no"}; break;
            }
            const std::string button = buttons[static_cast<std::size_t>(play.below(static_cast<int>(buttons.size())))];
            play.note(button);
            // Yes to the offer after a hand goes on with the same game, so it doesn't count as a
            // new one. The counters rise before the press because the checks that follow the
            // action already expect the new score.
            if (button == "yes" && open->popupType != ExitLayer::AUTO_COMPLETE_OFFER) ++newGames;
            if (button == "restart") ++restarts;
            pressDialogButton(button);
        });
    }

    // Every card of the hand is in one hand or in the trick, or was taken in a trick.
    std::string cardsConserved() const {
        std::set<int> seen;
        std::size_t held = 0;
        for (int s = 0; s < 4; ++s) {
            const playerlist* player = seat(s);
            if (!player || player->seat != s) return seatSays(s, "missing");
            // The trick is a list of the seats that have played, and the card itself lies in that
            // seat's trickCards. The two must agree: one card for a seat in the trick, none for
            // the others.
            const bool inTrick = table->trick->containsObject(player);
            if (player->trickCards->count() != (inTrick ? 1u : 0u)) return seatSays(s, "trick cards and trick disagree");
            // A card in the trick still counts for its seat until the trick is cleared and
            // tricksPlayed rises. After 4 tricks a seat that has played to the fifth has 8 cards
            // in hand and 1 in the trick, 9 = 13 - 4.
            if (player->hand->count() + player->trickCards->count() != 13u - static_cast<unsigned>(table->tricksPlayed)) {
                return seatSays(s, std::to_string(player->hand->count()) + " cards in hand after " +
                                       std::to_string(table->tricksPlayed) + " tricks");
            }
            for (const eng::Array* cards : {player->hand.get(), player->trickCards.get()}) {
                for (eng::Object* object : *cards) {
                    const auto* details = static_cast<const cardDetails*>(object);
                    const std::string name = nameOf(details->deckIndex);
                    if (!seen.insert(details->deckIndex).second) return name + " twice";
                    // The card's back reference has to follow it whenever it moves from the hand
                    // to the trick.
                    if (details->pile != cards) return name + " does not know the list holding it";
                    if (!details->sprite || details->sprite->getParent() != table) return name + " is not on the table";
                    if (details->value != hearts::valueOf(details->deckIndex)) return name + " has the wrong value";
                    ++held;
                }
            }
        }
        if (held + 4 * static_cast<std::size_t>(table->tricksPlayed) != 52) return std::to_string(held) + " cards held";
        if (table->trick->count() > 4) return "a fifth card in the trick";
        if (table->trickComplete != (table->trick->count() == 4)) return "trickComplete and the trick disagree";
        return "";
    }

    // The points still in play and those taken add up to the 26 of a hand.
    std::string totalsAndLabels() const {
        int before = 0, now = 0, inPlay = 0;
        // previousPlayers holds the totals from before this hand, so the difference is what the
        // hand has brought so far. With the Queen and two hearts taken, the totals have grown by
        // 15 and 11 points remain in play.
        for (eng::Object* object : *table->previousPlayers) before += static_cast<playerlist*>(object)->total;
        for (int s = 0; s < 4; ++s) {
            const playerlist* player = seat(s);
            now += player->total;
            const std::string shown = "(" + std::to_string(player->total) + ")";
            if (player->totalLabel->getString() != shown) return seatSays(s, player->totalLabel->getString() + " shown");
            if (player->nameLabel->getString() != player->name) return seatSays(s, "name label");
            for (const eng::Array* cards : {player->hand.get(), player->trickCards.get()}) {
                for (eng::Object* object : *cards) {
                    const int card = static_cast<const cardDetails*>(object)->deckIndex;
                    // Cards of a full trick still on the table count as in play, since their
                    // points reach the winner when the trick is cleared.
                    inPlay += hearts::isHeart(card) ? 1 : card == hearts::QUEEN_OF_SPADES ? 13 : 0;
                }
            }
        }
        // A new game zeroes the totals a moment before its deal.
        if (table->restartPending || now - before == 26 - inPlay) return "";
        return "the hand's totals grew by " + std::to_string(now - before) + " with " + std::to_string(inPlay) +
               " points still in play";
    }

    std::string statisticsConsistent() const {
        const gameData* data = gameData::getData();
        if (data->games != data->hand) return "hands counted twice or not at all";
        // Exact comparison works here because a float holds whole numbers of this size without
        // rounding.
        if (data->fpoints != 1000.0f + 2000.0f * static_cast<float>(data->gameswin)) return "bonus points off";
        // Each new game costs 100 of the initial 500, with no lower limit: three leave 200, six
        // leave -100. Restarts from the pause menu cost nothing.
        if (data->score != 500 - 100 * newGames) return "score " + std::to_string(data->score);
        // The stored value is compared once a new game has been started, and the games won below
        // once there is a win.
        if (newGames > 0 && storedInt("score") != data->score) return "score not stored";
        if (data->gameswin > 0 && storedInt("gameswin") != data->gameswin) return "games won not stored";
        return "";
    }

    std::string tableState() const {
        int marked = 0;
        for (eng::Object* object : *seat(0)->hand) marked += static_cast<cardDetails*>(object)->selected ? 1 : 0;
        if (marked > 3) return "more than three cards marked";
        if (table->playPhase && marked > 0) return "cards marked during play";
        // The flag without a dialog would leave the player nothing to answer.
        if (table->bPopup && !dialog()) return "waiting for a dialog that is not there";
        if (table->zCounter >= gamescene::DIALOG_Z_ORDER) return "cards would be drawn above the dialogs";
        if (table->exchangeKind < 1 || table->exchangeKind > 4) return "exchange kind " + std::to_string(table->exchangeKind);
        return "";
    }

    int newGames = 0;
    // Used just to show that the run reached restarts; no invariant depends on it.
    int restarts = 0;
};

TEST_F(HeartsRandomPlayTest, TheTableHoldsTogetherThroughLongRandomPlay) {
    int helpScenes = 0;
    sceneflow::setHelpScene(sceneflow::Help::Hearts, [&helpScenes] {
        ++helpScenes;
        return eng::Scene::create();
    });
    // The table's numbers and the choice of actions come from separate fixed seeds, so a failure
    // can be repeated. Changing either seed gives another game, and the minimum counts at the end
    // must still be met.
    eng::random::seed(20);
    startTable({}, true);  // with the tutorial pointer, which draws numbers too
    randomplay::RandomPlay play(5);
    addActions(play);
    play.invariant("52 cards", [this] { return cardsConserved(); });
    play.invariant("totals and labels", [this] { return totalsAndLabels(); });
    play.invariant("statistics", [this] { return statisticsConsistent(); });
    play.invariant("table state", [this] { return tableState(); });
    int handsEnded = 0;
    double lastHand = 0;
    // Counts the hands that ended, never stopping early.
    const bool held = play.play(8000, [&] {
        // The hand count is compared with the last one seen because this callback also runs after
        // actions that end no hand.
        if (gameData::getData()->hand > lastHand) {
            lastHand = gameData::getData()->hand;
            ++handsEnded;
        }
        return false;
    });
    ASSERT_TRUE(held);
    // The invariants would also hold on a table where nothing happens, so these minimum counts
    // prove that hands, games, restarts and the help were really reached.
    EXPECT_GT(handsEnded, 5) << "the play must go somewhere";
    EXPECT_GT(newGames, 0) << "and finish games";
    EXPECT_GT(restarts, 3);
    EXPECT_GT(helpScenes, 0);
}

}  // namespace
}  // namespace heartstest
