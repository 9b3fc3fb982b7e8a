// Touches on the TriPeaks table: no dragging. A touch on the stock draws; a
// touch that ends on a face-up table card plays it onto the waste when it fits
// (wherever it began); cards turn up when the last card lying on them lands on
// the waste.
#include "cards/table/HitBox.h"
#include "cards/table/DragFlow.h"
#include "engine/events/Touch.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "games/tripeaks/TriPeaksRules.h"
#include "games/tripeaks/TripeakScene.h"
#include "host/javaInvoke.h"
#include "record/gameData.h"
#include "record/gameSound.h"

using namespace tripeaks::layout;

// The rows from the lowest up, each left to right; a face-up table card always
// lies uncovered, so the first one under the point answers.
cardDetails* TripeakScene::getHitGraphics(int x, int y, bool tableOnly) {
    for (int row = ROWS - 1; row >= 0; --row) {
        eng::Array* cards = rowAt(row);
        for (std::size_t k = 0; k < cards->count(); ++k) {
            cardDetails* details = cards->at<cardDetails>(k);
            if (!details->faceUp || !hitsCard(details, x, y, HIT_REACH)) continue;
            details->pileIndex = static_cast<int>(k);
            return details;
        }
    }
    if (tableOnly) return nullptr;
    cardDetails* top = stockPile->last<cardDetails>();
    return hitsCard(top, x, y, HIT_REACH) ? top : nullptr;
}

bool TripeakScene::fitsOnWaste(const cardDetails* details) const {
    const cardDetails* top = wastePile->last<cardDetails>();
    if (!details || !top->faceUp) return false;
    return tripeaks::fits(details->value, top->value);
}

bool TripeakScene::isPossibleMove() const {
    for (eng::Object* row : *rows) {
        for (eng::Object* element : *static_cast<eng::Array*>(row)) {
            const auto* details = static_cast<cardDetails*>(element);
            if (details->faceUp && fitsOnWaste(details)) return true;
        }
    }
    return false;
}

void TripeakScene::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) {
    // Touches wait while a winnable deal is looked for.
    if (touches.empty() || !inputEnabled || blocked() || solverPlay.searching()) return;
    const eng::Vec2 point = DragFlow::pointIn(*this, touches);
    touchStartX = static_cast<int>(point.x);
    touchStartY = static_cast<int>(point.y);
    touchActive = true;
    emptymoveStack();
    emptyundoList();

    cardDetails* hit = getHitGraphics(touchStartX, touchStartY, false);
    if (!hit) return;  // the touch stays: a release on a table card still plays it
    if (!timerStarted) {
        timerStarted = true;
        clock.start(*this, [this](int) { startTimer(CLOCK_INTERVAL); });
    }
    if (hit->pile != stockPile.get()) return;  // a table card plays when the touch ends

    if (stockCount() > 0) drawFromStock();
    emptymoveStack();
    touchActive = false;
    if (stockCount() == 0) endOfStockTouch();
}

void TripeakScene::drawFromStock() {
    cardBonus = tripeaks::FIRST_CARD_BONUS;
    cardDetails* top = stockPile->last<cardDetails>();
    cardTable.moveStack->addObject(top);
    setUndoData(cardTable.moveStack);
    moves.bringToFront(top);
    setCardImage(top);
    moveOnStack(cardTable.moveStack, wastePile, true);
    showStockCount();
    gameSound::playEffect(gameSound::Effect::CardDealt);
}

// The stock has just run out (or was empty).
void TripeakScene::endOfStockTouch() {
    if (tableCleared()) {
        emptyundoList();
        showMessage("You win the game!", 1, 100);
        clock.stop(*this);
        return;
    }
    if (!isPossibleMove()) noMoreMoves();
}

void TripeakScene::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event*) {
    if (touches.empty() || !touchActive || blocked()) return;
    const eng::Vec2 point = DragFlow::pointIn(*this, touches);
    cardDetails* hit = getHitGraphics(static_cast<int>(point.x), static_cast<int>(point.y), true);
    if (!hit) {
        emptymoveStack();
        touchActive = false;
        return;
    }
    if (fitsOnWaste(hit)) {
        emptymoveStack();
        cardTable.moveStack->addObject(hit);
        setUndoData(cardTable.moveStack);
        moveOnStack(cardTable.moveStack, wastePile, true);
        gamescore(cardBonus);
        cardBonus += tripeaks::CARD_BONUS_STEP;
        gameSound::playEffect(gameSound::Effect::CardPlaced);
    } else {
        gameSound::playEffect(gameSound::Effect::InvalidMove);
    }
    emptymoveStack();
    touchActive = false;
    if (tableCleared()) showResult();
    else if (stockCount() == 0 && !isPossibleMove()) noMoreMoves();
}

// Stuck: a rewarded video may give a card back.
void TripeakScene::noMoreMoves() {
    if (gameData::bAdSupported && addCardButton) addCardButton->setVisible(javaInvoke::isVideoAdAvailable());
    showMessage("No more moves!", 1, 100);
}

// --- pile moves ---

void TripeakScene::moveCardAnimation(cardDetails* details, eng::Array* pile) {
    moves.moveCardAnimation(details, pile, true, [this, sprite = details->sprite.get()]() { swapdone(sprite); });
}

// A card has landed: every face-down table card that nothing lies on any more turns up.
void TripeakScene::swapdone(eng::Node*) {
    bool turned = false;
    for (eng::Object* row : *rows) {
        for (eng::Object* element : *static_cast<eng::Array*>(row)) {
            auto* details = static_cast<cardDetails*>(element);
            if (details->faceUp || details->coveredByLeft || details->coveredByRight) continue;
            setCardImage(details);
            turned = true;
        }
    }
    if (turned) gameSound::playEffect(gameSound::Effect::CardTurned);
}

// A card leaving the peaks no longer lies on the cards of the row above.
void TripeakScene::moveOnStack(eng::Array* from, eng::Array* to, bool animate) {
    for (eng::Object* element : *from) {
        auto* details = static_cast<cardDetails*>(element);
        if (details->coversLeft) details->coversLeft->coveredByRight = nullptr;
        if (details->coversRight) details->coversRight->coveredByLeft = nullptr;
    }
    moves.moveOnStack(from, to, animate, [this, to](cardDetails* details) { moveCardAnimation(details, to); });
}
