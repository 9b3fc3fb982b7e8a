// Touches on the Klondike table: the hit test, drawing from the stock, dragging
// a card and the cards above it, dropping, and the tap that sends a pile's top
// card to a foundation.
#include <algorithm>
#include <cmath>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "games/klondike/KlondikeLayout.h"
#include "games/klondike/SolitairbasicGameScene.h"

namespace {

constexpr int FLIGHT_TAG = 0x4b4c;  // the move of a card flying to its pile

// The hit box is twice the picture's unscaled content size around its centre:
// a little larger than the card drawn at scale 1.75.
bool hits(const cardDetails* element, int x, int y) {
    if (!element || !element->sprite) return false;
    const eng::Vec2& centre = element->sprite->getPosition();
    const eng::Size& size = element->sprite->getContentSize();
    const float px = static_cast<float>(x), py = static_cast<float>(y);
    return centre.x - size.width < px && px < centre.x + size.width && centre.y - size.height < py &&
           py < centre.y + size.height;
}

}  // namespace

eng::Vec2 SolitairbasicGameScene::touchPoint(const std::vector<eng::Touch*>& touches) const {
    const eng::Vec2 inLayer = cardLayer->convertToNodeSpace(touches.front()->getLocation());
    return {std::trunc(inLayer.x), std::trunc(inLayer.y)};
}

cardDetails* SolitairbasicGameScene::getHitGraphics(int x, int y, bool forDrop) const {
    if (forDrop && moveStack->empty()) return nullptr;
    const eng::Array* movingFrom = forDrop ? moveStack->at<cardDetails>(0)->pile : nullptr;

    for (eng::Object* object : *tableau) {
        auto* column = static_cast<eng::Array*>(object);
        if (column->count() > 1) {
            // Only the face-up run answers; a drop on the column the cards came from is ignored.
            for (std::size_t i = column->count(); i-- > 0;) {
                cardDetails* element = column->at<cardDetails>(i);
                if (!element->faceUp) break;
                if (!hits(element, x, y)) continue;
                if (!forDrop) return element;
                if (column != movingFrom) return column->last<cardDetails>();
            }
        } else if (forDrop) {
            cardDetails* base = column->at<cardDetails>(0);
            if (hits(base, x, y)) return base;
        }
    }
    if (cardDetails* top = stockPile->last<cardDetails>(); hits(top, x, y)) return top;
    for (eng::Object* object : *foundations) {
        if (cardDetails* top = static_cast<eng::Array*>(object)->last<cardDetails>(); hits(top, x, y)) return top;
    }
    if (cardDetails* top = wastePile->last<cardDetails>(); hits(top, x, y)) return top;
    return nullptr;
}

void SolitairbasicGameScene::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) {
    if (touches.empty() || touchActive || !inputEnabled || bPopup) return;
    const eng::Vec2 point = touchPoint(touches);
    const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);

    // Any touch on the table ends the chance to undo the last move.
    emptymoveStack();
    emptyundoList();
    cardDetails* hit = getHitGraphics(x, y, false);
    if (!hit) return;
    if (!hit->faceUp && hit->pile != stockPile.get()) return;  // only the stock answers face down

    touchActive = true;
    touchStartX = x;
    touchStartY = y;
    // A decided game keeps its clock stopped until the next deal.
    if (gameState == 0) startTimerIfStopped();

    if (hit->pile == stockPile.get()) {
        if (stockPile->count() > 1) drawFromStock();
        else if (scoring() == klondike::Scoring::Standard) turnWasteOver();
        emptymoveStack();
        touchActive = false;
        return;
    }
    if (hit->pile == wastePile.get()) moveStack->addObject(hit);
    else takeCardAndAbove(hit);
    setUndoData(moveStack);
    for (eng::Object* object : *moveStack) bringToFront(static_cast<cardDetails*>(object));
}

void SolitairbasicGameScene::takeCardAndAbove(cardDetails* hit) {
    eng::Array* pile = hit->pile;
    const long from = pile->indexOfObject(hit);
    if (from < 0) return;
    for (std::size_t i = static_cast<std::size_t>(from); i < pile->count(); ++i) moveStack->addObject(pile->objectAtIndex(i));
}

void SolitairbasicGameScene::drawFromStock() {
    cardDetails* top = stockPile->last<cardDetails>();
    moveStack->addObject(top);
    setUndoData(moveStack);
    bringToFront(top);
    setCardImage(top);
    moveOnStack(moveStack, wastePile, true);
}

// The waste goes back face down, so that the stock again deals the first-drawn card first.
// Nothing is recorded for undo.
void SolitairbasicGameScene::turnWasteOver() {
    for (std::size_t i = wastePile->count(); i-- > 1;) {
        cardDetails* element = wastePile->at<cardDetails>(i);
        moveStack->addObject(element);
        setBackImage(element);
        bringToFront(element);
    }
    moveOnStack(moveStack, stockPile, false);
}

void SolitairbasicGameScene::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event*) {
    if (touches.empty() || !touchActive || moveStack->empty()) return;
    const eng::Vec2 point = touchPoint(touches);
    moveStack1(moveStack, static_cast<int>(point.x), static_cast<int>(point.y));
}

void SolitairbasicGameScene::moveStack1(eng::Array* stack, int x, int y) {
    const std::size_t count = std::min(stack->count(), undoList->count());
    for (std::size_t i = 0; i < count; ++i) {
        const undoData* start = undoList->at<undoData>(i);
        cardDetails* moving = stack->at<cardDetails>(i);
        if (!moving->sprite) continue;
        moving->sprite->setPosition(static_cast<float>(start->x + x - touchStartX),
                                    static_cast<float>(start->y + y - touchStartY));
        bringToFront(moving);
    }
}

void SolitairbasicGameScene::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event*) {
    if (touches.empty() || !touchActive) return;
    const eng::Vec2 point = touchPoint(touches);
    cardDetails* hit = getHitGraphics(static_cast<int>(point.x), static_cast<int>(point.y), true);
    if (hit && canMove(moveStack, hit->pile)) {
        eng::Array* src = moveStack->at<cardDetails>(0)->pile;
        moveOnStack(moveStack, hit->pile, false);
        turnUpTopCard(src);
    } else {
        undoOperation(undoList);
        autoTouchMove();
    }
    emptymoveStack();
    touchActive = false;
}

void SolitairbasicGameScene::onTouchesCancelled(const std::vector<eng::Touch*>&, eng::Event*) {
    if (!touchActive) return;
    undoOperation(undoList);
    emptymoveStack();
    touchActive = false;
}

void SolitairbasicGameScene::autoTouchMove() {
    if (moveStack->empty()) return;
    eng::Array* pile = moveStack->at<cardDetails>(0)->pile;
    if (!pile || pile->count() < 2) return;
    // The pile's top card, not necessarily the one tapped.
    eng::RefPtr<cardDetails> top = pile->last<cardDetails>();
    eng::Array* dest = findDestStack(top);
    if (!dest) return;
    emptymoveStack();
    moveStack->addObject(top);
    setUndoData(moveStack);
    bringToFront(top);
    if (!canMove(moveStack, dest)) return;
    eng::Array* src = top->pile;
    moveOnStack(moveStack, dest, true);
    turnUpTopCard(src);
    emptymoveStack();
    touchActive = false;
}

void SolitairbasicGameScene::bringToFront(cardDetails* details) {
    const int z = table.nextTopZ();
    if (details && details->sprite) details->sprite->setLocalZOrder(z);
}

void SolitairbasicGameScene::turnUpTopCard(eng::Array* pile) {
    if (!pile || pile->count() < 2) return;
    cardDetails* uncovered = pile->last<cardDetails>();
    if (uncovered->faceUp) return;
    setCardImage(uncovered);
    turnedUpByLastMove = uncovered;
}

void SolitairbasicGameScene::moveCardAnimation(cardDetails* details, eng::Array* dest) {
    const cardDetails* base = dest->at<cardDetails>(0);
    if (!details->sprite || !base || !base->sprite) return;
    inputEnabled = false;
    ++cardsInFlight;
    bringToFront(details);
    const eng::Vec2 target = base->sprite->getPosition();
    eng::Action* flight = eng::Sequence::create(eng::MoveTo::create(klondike::layout::CARD_FLIGHT_SECONDS, target),
                                                eng::CallFuncN::create([this](eng::Node* node) { swapdone(node); }));
    flight->setTag(FLIGHT_TAG);
    details->sprite->runAction(flight);
}

void SolitairbasicGameScene::swapdone(eng::Node*) {
    if (cardsInFlight > 0) --cardsInFlight;
    if (cardsInFlight == 0) inputEnabled = true;
}

void SolitairbasicGameScene::endFlight(cardDetails* details) {
    if (!details->sprite || !details->sprite->getActionByTag(FLIGHT_TAG)) return;
    details->sprite->stopActionByTag(FLIGHT_TAG);
    swapdone(details->sprite);
}
