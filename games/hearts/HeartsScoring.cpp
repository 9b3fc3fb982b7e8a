// A complete trick scored, the end of a hand and of a game with their
// statistics and dialogs, and the passage to the next hand.
#include <cstdio>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "games/hearts/gamescene.h"
#include "record/gameData.h"
#include "record/gameSound.h"
#include "ui/ExitLayer.h"

namespace {

constexpr float RESTART_DELAY = 0.6f;
constexpr float BUBBLE_RISE = 100;
constexpr float WIN_BONUS_POINTS = 2000;

}  // namespace

// Scores the trick on the table, hands the turn to its winner, closes the hand after the
// thirteenth trick and then clears the table. It runs from the timer that movecardcenter starts
// with the fourth card.
void gamescene::wincondition() {
    ++tricksPlayed;
    // Read before clearlist, which empties the seats' trick cards.
    const hearts::Trick played = trickNow();
    if (played.empty()) return;
    const int winnerSeat = played[hearts::trickWinner(played)].seat;
    const float width = static_cast<float>(screenWidth), height = static_cast<float>(screenHeight);
    for (const std::string& message : hearts::trickMessages(played, heartsShown)) {
        showMessageBubble(width / 2, height / 2, message.c_str(), textSize(0.8f), BUBBLE_RISE);
    }
    playerlist* winner = seatAt(winnerSeat);
    winner->total += hearts::trickPoints(played);
    showTotal(winner);
    // Must come before clearlist, which takes currentPlayer as the winner for the flight and for
    // the next lead.
    currentPlayer = winnerSeat;
    updateCurrentPlayer(winnerSeat);

    if (tricksPlayed == hearts::TRICKS_PER_HAND) {
        // Set before clearlist, so that it schedules no further lead.
        handComplete = true;
        exchangeKind = hearts::nextExchangeKind(exchangeKind);
        // Called once per hand, because it also raises the hand counter.
        const int result = CheckWincondition();
        gameData* data = gameData::getData();
        data->games += 1;
        if (result == static_cast<int>(hearts::GameResult::GoesOn)) {
            Showpopup(1);
        } else {
            data->gmHint = false;
            if (result == static_cast<int>(hearts::GameResult::Won)) {
                data->gameswin += 1;
                data->fpoints += WIN_BONUS_POINTS;
                gameSound::playEffect(gameSound::Effect::GameWon);
                Showpopup(2);
            } else {
                Showpopup(3);
            }
            // Written only when the game has ended, after the win and its bonus have been added.
            data->save();
        }
    }
    clearlist();
}

// Besides judging the totals it adds one to the recorded hands, so it is not a plain query. A
// missing seat counts as 0 points.
int gamescene::CheckWincondition() {
    gameData::getData()->hand += 1;
    std::array<int, hearts::SEATS> totals{};
    for (int seat = 0; seat < hearts::SEATS; ++seat) {
        if (const playerlist* player = seatAt(seat)) totals[static_cast<std::size_t>(seat)] = player->total;
    }
    return static_cast<int>(hearts::checkWinCondition(totals));
}

void gamescene::Showpopup(int type) {
    if (bPopup) {
        // Another dialog is open (the pause menu during the last trick): the
        // result waits for it to close, unless the next hand comes first.
        heldResult = type;
        // Checked again and again at interval 0 until the open dialog has gone; stopHand cancels
        // the wait.
        schedule([this](float) { showHeldResult(); }, 0, HELD_RESULT_KEY);
        return;
    }
    const int dialogType = type == 1 ? ExitLayer::AUTO_COMPLETE_OFFER
                           : type == 2 ? ExitLayer::HEARTS_WON
                                       : ExitLayer::HEARTS_LOST;
    // The ad is armed only if the dialog really opened.
    if (openDialog(dialogType)) bShowAd = true;
}

void gamescene::showHeldResult() {
    if (bPopup) return;
    unschedule(HELD_RESULT_KEY);
    const int type = heldResult;
    // Cleared before Showpopup, which may have to hold the result again; clearing afterwards would
    // lose it.
    heldResult = 0;
    if (type != 0) Showpopup(type);
}

// --- between hands ---

void gamescene::stopHand() {
    // Stops whatever could still act on this hand: the deal, its timers and the pointer's
    // movement. A result waiting for its dialog is dropped as well.
    deal.stop(*this);
    for (const char* key : {DEAL_START_KEY, CHOOSE_KEY, REARRANGE_KEY, LEADER_KEY, TRICK_KEY, LEAD_KEY, FOLLOW_KEY,
                            HELD_RESULT_KEY}) {
        unschedule(key);
    }
    heldResult = 0;
    if (hintHand) hintHand->stopAllActions();
}

// The old timers go first, so that no computer plays during the delay; restartPending keeps
// touches out until the new hand is set up.
void gamescene::ScheduleGameRestart() {
    stopHand();
    restartPending = true;
    scheduleOnce([this](float dt) { gameRestartEvent(dt); }, RESTART_DELAY, RESTART_KEY);
}

void gamescene::gameRestartEvent(float) {
    restartPending = false;
    // The old seats must be set aside and their pictures removed before getgamedata sets up the
    // next hand.
    passtotalscore();
    flights.reset();
    getgamedata();
}

void gamescene::passtotalscore() {
    previousPlayers->removeAllObjects();
    for (eng::Object* object : *players) {
        auto* player = static_cast<playerlist*>(object);
        // The seat is added to the previous list before `players` is emptied, so it stays alive
        // along with its total.
        previousPlayers->addObject(player);
        for (eng::Array* cards : {player->hand.get(), player->trickCards.get()}) {
            for (eng::Object* held : *cards) {
                auto* details = static_cast<cardDetails*>(held);
                if (details->sprite) details->sprite->removeFromParent();
            }
        }
        if (player->totalLabel) player->totalLabel->removeFromParent();
        if (player->nameLabel) player->nameLabel->removeFromParent();
        // The labels have left the table, so the seat must not keep pointing to them.
        player->totalLabel = player->nameLabel = nullptr;
    }
    players->removeAllObjects();
}

void gamescene::setHandZero() {
    // Both lists are reset, because passtotalscore moves the seats from one to the other between
    // hands.
    for (eng::Array* seats : {players.get(), previousPlayers.get()}) {
        for (eng::Object* object : *seats) {
            auto* player = static_cast<playerlist*>(object);
            player->total = 0;
            showTotal(player);
        }
    }
    exchangeKind = hearts::FIRST_EXCHANGE;
    trickComplete = false;
}
