// Touches on the Pyramid table: the hit test with its free-card rule, a touch
// that removes a King, draws from the stock or turns the waste over, the drag
// of a free card or the waste's top onto a partner with its two highlights, and
// the pile moves that carry cards to the waste and the discard pile.
#include <algorithm>
#include <cstdlib>

#include "cards/table/HitBox.h"
#include "cards/table/DragFlow.h"
#include "cards/table/HeadUpDisplay.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "games/pyramid/PyramidRules.h"
#include "games/pyramid/PyramidScene.h"
#include "record/gameSound.h"

using namespace pyramid::layout;

namespace {

// A finger that travelled this far dragged its card rather than tapping it.
constexpr int DRAG_DISTANCE = 10;

// Where the card lies now, as an undo record.
undoData* recordOf(cardDetails* details) {
    undoData* record = undoData::create();
    if (details->sprite) {
        record->x = static_cast<int>(details->sprite->getPositionX());
        record->y = static_cast<int>(details->sprite->getPositionY());
    }
    record->faceUp = details->faceUp;
    record->card = details;
    record->pile = details->pile;
    return record;
}

}  // namespace

bool PyramidScene::isFree(int row, int column) const {
    if (row < 0 || row >= ROWS) return false;
    const eng::Array* cards = rowAt(row);
    if (column < 0 || static_cast<std::size_t>(column) >= cards->count()) return false;
    if (!cards->at<cardDetails>(static_cast<std::size_t>(column))->faceUp) return false;
    if (row == ROWS - 1) return true;
    const eng::Array* below = rowAt(row + 1);
    const auto gone = [below](int k) {
        return static_cast<std::size_t>(k) >= below->count() || !below->at<cardDetails>(static_cast<std::size_t>(k))->faceUp;
    };
    return gone(column) && gone(column + 1);
}

// The rows from the bottom up, each left to right: the first pyramid card under
// the point answers, and only when it is free. With `excludePicked` (a drop)
// the card being dragged is passed over and only pyramid cards answer;
// otherwise the stock's top element and then the waste's top card are tried.
cardDetails* PyramidScene::getHitGraphics(int x, int y, bool excludePicked) {
    for (int row = ROWS - 1; row >= 0; --row) {
        const eng::Array* cards = rowAt(row);
        for (std::size_t k = 0; k < cards->count(); ++k) {
            cardDetails* details = cards->at<cardDetails>(k);
            if (!details->faceUp || !hitsCard(details, x, y, HIT_REACH)) continue;
            const int column = static_cast<int>(k);
            if (!excludePicked) {
                pickedRow = row;
                pickedColumn = column;
            } else if (row == pickedRow && column == pickedColumn) {
                continue;
            }
            return isFree(row, column) ? details : nullptr;
        }
    }
    if (excludePicked) return nullptr;
    if (cardDetails* top = stockPile->last<cardDetails>(); hitsCard(top, x, y, HIT_REACH)) return top;
    if (wastePile->count() > 1) {
        if (cardDetails* top = wastePile->last<cardDetails>(); hitsCard(top, x, y, HIT_REACH)) return top;
    }
    return nullptr;
}

bool PyramidScene::canMove(eng::Array* stack, const cardDetails* target) const {
    if (!stack || stack->empty() || !target || rowOf(target) < 0) return false;
    return pyramid::isPair(valueOf(stack->at<cardDetails>(0)), valueOf(target));
}

// --- touches ---

void PyramidScene::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) {
    // Touches wait while a winnable deal is looked for.
    if (touches.empty() || !inputEnabled || blocked() || solverPlay.searching()) return;
    const eng::Vec2 point = DragFlow::pointIn(*this, touches);
    const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
    touchStartX = x;
    touchStartY = y;
    pickedRow = pickedColumn = -1;
    touchActive = true;
    highlightShown = false;
    emptymoveStack();
    emptyundoList();

    cardDetails* hit = getHitGraphics(x, y, false);
    if (!hit) return;  // the touch stays: a release on a card does nothing
    if (rowOf(hit) >= 0 && pyramid::isKing(hit->value)) {
        removeKing(hit);
        return;
    }
    if (hit->pile == stockPile.get()) {
        touchStock();
        emptymoveStack();
        touchActive = false;
        return;
    }
    cardTable.moveStack->addObject(hit);
    setUndoData(cardTable.moveStack);
    moves.bringToFront(hit);
}

void PyramidScene::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event*) {
    if (touches.empty() || !touchActive || blocked() || cardTable.moveStack->empty()) return;
    const eng::Vec2 point = DragFlow::pointIn(*this, touches);
    const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
    moveStack1(cardTable.moveStack, x, y);
    dropTarget = getHitGraphics(x, y, true);
    if (dropTarget && canMove(cardTable.moveStack, dropTarget)) showHighlights(dropTarget);
    else removelayer();
}

void PyramidScene::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event*) {
    if (touches.empty() || !touchActive || blocked()) return;
    const eng::Vec2 point = DragFlow::pointIn(*this, touches);
    const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
    removelayer();
    const bool holding = !cardTable.moveStack->empty();
    const bool dragged = std::abs(x - touchStartX) + std::abs(y - touchStartY) > DRAG_DISTANCE;
    cardDetails* target = getHitGraphics(x, y, true);
    dropTarget = nullptr;
    if (!target) {
        if (holding && dragged) gameSound::playEffect(gameSound::Effect::InvalidMove);
        undoOperation(cardTable.undoList);
        emptymoveStack();
        touchActive = false;
        return;
    }
    if (holding && canMove(cardTable.moveStack, target)) {
        makePair(target);
    } else {
        if (holding) gameSound::playEffect(gameSound::Effect::InvalidMove);
        undoOperation(cardTable.undoList);
    }
    emptymoveStack();
    touchActive = false;
    CheckGameWin();
}

// The platform took the touch away: the card goes back.
void PyramidScene::onTouchesCancelled(const std::vector<eng::Touch*>&, eng::Event*) {
    if (!touchActive) return;
    removelayer();
    undoOperation(cardTable.undoList);
    emptymoveStack();
    touchActive = false;
}

// The taken cards follow the finger from where they were picked up.
void PyramidScene::moveStack1(eng::Array* stack, int x, int y) {
    const std::size_t count = std::min(stack->count(), cardTable.undoList->count());
    for (std::size_t i = 0; i < count; ++i) {
        const undoData* start = cardTable.undoList->at<undoData>(i);
        cardDetails* moving = stack->at<cardDetails>(i);
        if (moving->sprite) {
            moving->sprite->setPosition(static_cast<float>(start->x + x - touchStartX),
                                        static_cast<float>(start->y + y - touchStartY));
        }
        moves.bringToFront(moving);
    }
    if (highlights->count() < 2 || stack->empty()) return;
    auto* onDragged = highlights->at<eng::Sprite>(1);
    if (const cardDetails* first = stack->at<cardDetails>(0); first->sprite) {
        onDragged->setPosition(first->sprite->getPosition());
    }
    onDragged->setLocalZOrder(cardTable.nextTopZ());
}

// One highlight on the partner under the finger, one on the dragged card.
void PyramidScene::showHighlights(cardDetails* target) {
    if (highlightShown) return;
    const cardDetails* dragged = cardTable.moveStack->at<cardDetails>(0);
    for (const cardDetails* over : {static_cast<const cardDetails*>(target), dragged}) {
        eng::Sprite* highlight = eng::Sprite::create("cardlayer.png");
        if (!highlight || !over->sprite) continue;
        highlight->setPosition(over->sprite->getPosition());
        highlight->setScale(cardScale);
        addChild(highlight, static_cast<int>(cardTable.topZ + 1));
        ++cardTable.topZ;
        highlights->addObject(highlight);
    }
    highlightShown = true;
}

void PyramidScene::removelayer() {
    for (eng::Object* object : *highlights) static_cast<eng::Sprite*>(object)->removeFromParent();
    highlights->removeAllObjects();
    highlightShown = false;
}

// --- what a touch does ---

// A free King goes at a touch; nothing is recorded for undo.
void PyramidScene::removeKing(cardDetails* king) {
    king->faceUp = false;
    moveCardAnimation(king, discardPile);
    gameSound::playEffect(gameSound::Effect::CardPlaced);
    gamescore(pyramid::KING_POINTS);
    CheckGameWin();
}

void PyramidScene::makePair(cardDetails* target) {
    cardDetails* taken = cardTable.moveStack->at<cardDetails>(0);
    // The partner's place joins the taken card's record, so that an undo puts both back.
    cardTable.undoList->addObject(recordOf(target));

    if (taken->pile == wastePile.get()) {
        moveOnStack(cardTable.moveStack, discardPile, true);
        target->faceUp = false;
        moveCardAnimation(target, discardPile);
    } else {
        taken->faceUp = false;
        target->faceUp = false;
        moveCardAnimation(target, discardPile);
        moveCardAnimation(taken, discardPile);
    }
    gameSound::playEffect(gameSound::Effect::CardPlaced);
    gamescore(pyramid::PAIR_POINTS);
    pairOnRecord = true;
}

void PyramidScene::touchStock() {
    if (stockPile->count() > 1) {
        drawFromStock();
        return;
    }
    if (flipsLeft >= 1) {
        turnWasteOver();
        return;
    }
    if (CheckGameWin()) return;
    clock.stop(*this);
    showMessage("No more flips left, re-start new game!");
    gameSound::playEffect(gameSound::Effect::InvalidMove);
}

// The stock's top card turns over onto the waste; a King goes to the discard
// pile for its points and cannot be taken back.
void PyramidScene::drawFromStock() {
    cardDetails* top = stockPile->last<cardDetails>();
    cardTable.moveStack->addObject(top);
    setUndoData(cardTable.moveStack);
    moves.bringToFront(top);
    setCardImage(top);
    gameSound::playEffect(gameSound::Effect::CardDealt);
    if (pyramid::isKing(valueOf(top))) {
        moveOnStack(cardTable.moveStack, discardPile, true);
        gamescore(pyramid::KING_POINTS);
        emptyundoList();
        return;
    }
    setUndoData(cardTable.moveStack);
    moveOnStack(cardTable.moveStack, wastePile, true);
}

// The waste goes back face down, so that the card drawn first is the stock's
// top again. Nothing is recorded for undo.
void PyramidScene::turnWasteOver() {
    --flipsLeft;
    HeadUpDisplay::show(flipLabel, "Flip left: %d", flipsLeft);
    for (std::size_t i = wastePile->count(); i-- > 1;) {
        cardDetails* element = wastePile->at<cardDetails>(i);
        cardTable.moveStack->addObject(element);
        setBackImage(element);
        moves.bringToFront(element);
    }
    moveOnStack(cardTable.moveStack, stockPile, false);
    gameSound::playEffect(gameSound::Effect::CardTurned);
}

// --- pile moves ---

void PyramidScene::moveCardAnimation(cardDetails* details, eng::Array* pile) {
    moves.moveCardAnimation(details, pile, false, [this, sprite = details->sprite.get()]() { swapdone(sprite); });
}

// A card has landed; the flights give input back when it was the last.
void PyramidScene::swapdone(eng::Node*) {}

void PyramidScene::moveOnStack(eng::Array* from, eng::Array* to, bool animate) {
    moves.moveOnStack(from, to, animate, [this, to](cardDetails* details) { moveCardAnimation(details, to); });
}
