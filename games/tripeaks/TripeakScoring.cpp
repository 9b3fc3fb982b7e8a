// TriPeaks' score, its clock and the end of a won game with its bonuses.
#include "cards/table/HeadUpDisplay.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "games/tripeaks/TriPeaksRules.h"
#include "games/tripeaks/TripeakScene.h"
#include "record/gameSound.h"

using namespace tripeaks::layout;

void TripeakScene::gamescore(int gained) {
    const bool improved = points.add(score, gained, bestScore);
    lastPoints = gained;
    HeadUpDisplay::show(scoreLabel, "%d", score);
    if (improved && improvedLabel) improvedLabel->setVisible(true);
}

// Every second once the first touch hit a card or the stock; a dialog holds it.
void TripeakScene::startTimer(float) {
    if (bPopup) return;
    const int previous = elapsed++;
    if (previous <= tripeaks::CLOCK_LIMIT - 2) HeadUpDisplay::show(timeLabel, "%d", elapsed);
    if (previous != tripeaks::CLOCK_LIMIT - 1) return;
    if (tableCleared()) {
        showResult();
    } else if (stockCount() > 0) {
        showMessage("Game Over!", 1, 100);
        clock.stop(*this);
    } else if (!isPossibleMove()) {
        showMessage("No more moves!", 1, 100);
    }
}

void TripeakScene::showResult() {
    HeadUpDisplay::show(gameScoreLabel, "Game score: %d", score);
    if (gameScoreLabel) gameScoreLabel->setVisible(true);
    if (elapsed < tripeaks::CLOCK_LIMIT) {
        int bonus = tripeaks::timeBonus(elapsed, score);
        for (std::size_t i = 1; i < stockPile->count(); ++i) {
            setCardImage(stockPile->at<cardDetails>(i));
            bonus += cardBonus;
        }
        schedule([this](float dt) { showBonusCardAnim(dt); }, BONUS_CARD_INTERVAL, BONUS_KEY);
        gamescore(bonus);
        HeadUpDisplay::show(timeBonusLabel, "Time bonus: %d", bonus);
        HeadUpDisplay::show(bestScoreLabel, "Best score: %d", bestScore);
        for (eng::Label* result : {timeBonusLabel, bestScoreLabel}) {
            if (result) result->setVisible(true);
        }
    }
    // A won game is not taken back.
    emptyundoList();
    showMessage("You win the game!", 1, 200);
    clock.stop(*this);
    gameSound::playEffect(gameSound::Effect::GameWon);
}

// The stock's cards fly onto the waste one by one, each showing the bonus it earned.
void TripeakScene::showBonusCardAnim(float) {
    if (stockCount() == 0) {
        unschedule(BONUS_KEY);
        return;
    }
    const eng::RefPtr<cardDetails> flying = stockPile->last<cardDetails>();
    moves.moveCardAnimation(flying, wastePile, true, {});
    stockPile->removeLastObject();
    flying->pile = nullptr;
    bonusCards->addObject(flying);
    showStockCount();
    showMessage(HeadUpDisplay::format("Card Bonus: +%d", cardBonus).c_str(), 1, 100);
    if (stockCount() == 0) unschedule(BONUS_KEY);
}
