// Completed runs: a move that leaves King down to Ace at the top of a column
// starts carrying those thirteen cards off, one every 0.1 s, to the row of
// completed runs near the bottom-left corner. The run earns 100 points once
// its last card has landed, and the game is won when every column is empty.
#include <vector>

#include "engine/scene/Sprite.h"
#include "games/spider/SpiderGameScene.h"
#include "games/spider/SpiderLayout.h"
#include "games/spider/SpiderRules.h"
#include "record/gameSound.h"
#include "ui/ExitLayer.h"

using namespace spider::layout;

void SpiderGameScene::updateScore(eng::Array* dest) {
    if (!dest || dest->count() < 2) return;
    std::vector<int> values;
    for (std::size_t i = 1; i < dest->count(); ++i) values.push_back(valueOf(dest->at<cardDetails>(i)));
    if (!spider::endsWithCompletedRun(values)) return;

    eng::Array* run = eng::Array::create();
    completedPiles->addObject(run);
    piles.linkWithoutBase(run, {model::PileRole::Discard, static_cast<int>(completedPiles->count()) - 1});
    clearingColumn = dest;
    clearedCount = 0;
    busy = true;
    // The move that completed a run stays: its cards are leaving the table.
    emptyundoList();
    schedule([this](float dt) { moveCardFinal(dt); }, RUN_STEP_SECONDS, RUN_STEP_KEY);
}

void SpiderGameScene::moveCardFinal(float) {
    eng::Array* column = clearingColumn;
    eng::Array* run = completedPiles->last<eng::Array>();
    if (!column || !run || column->count() < 2) {
        // Nothing left to carry: the run is over however it got here.
        unschedule(RUN_STEP_KEY);
        runCarriedOff();
        return;
    }
    eng::RefPtr<cardDetails> carried = column->last<cardDetails>();
    column->removeLastObject();
    carried->pile = run;
    run->addObject(carried);
    setCardImage(carried);  // the values made the run, face down or not: it leaves showing them
    const float n = static_cast<float>(completedPiles->count());
    bringToFront(carried);
    ++clearedCount;
    const bool last = clearedCount >= spider::RUN_LENGTH;
    if (last) unschedule(RUN_STEP_KEY);
    flights.fly(carried, eng::Vec2(RUN_PILE_X + RUN_PILE_STEP * n, RUN_PILE_Y), RUN_FLIGHT_SECONDS,
                [this, last]() {
                    if (last) runCarriedOff();
                });
}

void SpiderGameScene::runCarriedOff() {
    busy = false;
    if (clearingColumn && clearingColumn->count() > 1) {
        cardDetails* uncovered = clearingColumn->last<cardDetails>();
        if (!uncovered->faceUp) {
            setCardImage(uncovered);
            gameSound::playEffect(gameSound::Effect::CardTurned);
        }
    }
    clearingColumn.reset();
    movePoints = spider::RUN_POINTS;
    score += spider::RUN_POINTS;
    showCountLabels();
    scoreBubble(completedPiles->last<eng::Array>(), spider::RUN_POINTS);
    gameSound::playEffect(gameSound::Effect::CardPlaced);

    for (eng::Object* object : *tableau) {
        if (static_cast<eng::Array*>(object)->count() > 1) return;
    }
    endOfGame();
}

void SpiderGameScene::endOfGame() {
    StopTimer();
    points += score;
    showCountLabels();
    emptyundoList();
    emptymoveStack();
    gameSound::playEffect(gameSound::Effect::GameWon);
    showCompletedDialog();
}

void SpiderGameScene::showCompletedDialog() {
    if (bPopup) {
        // The pause or leave dialog is open: the result follows once it closes.
        if (!isScheduled(COMPLETED_DIALOG_KEY)) {
            schedule([this](float) { showCompletedDialog(); }, DIALOG_RETRY_SECONDS, COMPLETED_DIALOG_KEY);
        }
        return;
    }
    unschedule(COMPLETED_DIALOG_KEY);
    Showpopup(ExitLayer::GAME_COMPLETED);
}
