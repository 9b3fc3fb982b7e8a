// Pyramid's score, its countdown and the end of a game.
#include "cards/table/HeadUpDisplay.h"
#include "engine/scene/Label.h"
#include "games/pyramid/PyramidRules.h"
#include "games/pyramid/PyramidScene.h"
#include "host/javaInvoke.h"
#include "record/gameSound.h"

using namespace pyramid::layout;

// With 0 gained it still refreshes the score label, which startTimer uses after a penalty.
void PyramidScene::gamescore(int gained) {
    const bool improved = points.add(score, gained, bestScore);
    HeadUpDisplay::show(scoreLabel, "%d", score);
    if (improved && improvedLabel) improvedLabel->setVisible(true);
}

// Every second of play; a dialog holds the countdown.
void PyramidScene::startTimer(float) {
    if (bPopup) return;
    // At 0 nothing more happens, so the ending below runs once per countdown.
    if (timeLeft < 1) return;
    --timeLeft;
    HeadUpDisplay::show(timeLabel, "%d", timeLeft);
    // From 600 the first penalty falls at 570 and the last at 0, 20 in all, so a game loses at
    // most 40 points.
    if (pyramid::isPenaltyTick(timeLeft)) {
        score = pyramid::afterPenalty(score);
        gamescore(0);
    }
    if (timeLeft > 0) return;
    clock.stop(*this);
    openPauseDialog();
    javaInvoke::showAd(1);
}

// True once the pyramid is cleared. Later calls still say so, but resultShown keeps the bonus from
// being paid twice.
bool PyramidScene::CheckGameWin() {
    if (pyramidLeft()) return false;
    if (resultShown) return true;
    resultShown = true;
    // Must come before the bonus is added: with 240 points and 275 seconds left this shows 240,
    // and the bonus of 400 then makes 640.
    HeadUpDisplay::show(cardScoreLabel, "Card score: %d", score);
    const int bonus = pyramid::timeBonus(timeLeft);
    gamescore(bonus);
    HeadUpDisplay::show(timeBonusLabel, "Time bonus: %d", bonus);
    // Read after gamescore, so that a best score set by the bonus is the one shown.
    HeadUpDisplay::show(bestScoreLabel, "Best score: %d", bestScore);
    for (eng::Label* result : {cardScoreLabel, timeBonusLabel, bestScoreLabel}) {
        if (result) result->setVisible(true);
    }
    // A won game is not taken back: its bonus is paid.
    emptyundoList();
    showMessage("You win the game!");
    clock.stop(*this);
    gameSound::playEffect(gameSound::Effect::GameWon);
    return true;
}
