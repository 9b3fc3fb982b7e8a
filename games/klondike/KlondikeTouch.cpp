// Touches on the Klondike table: the hit test and the hooks of the table kit's
// touch flow (drawing from the stock, picking up a card and the cards above
// it, dropping), and the tap that sends a pile's top card to a foundation.
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "games/klondike/KlondikeLayout.h"
#include "games/klondike/SolitairbasicGameScene.h"
#include "record/gameSound.h"

namespace {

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

cardDetails* SolitairbasicGameScene::getHitGraphics(int x, int y, bool forDrop) const {
    eng::Array* moveStack = cardTable.moveStack;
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
    drag.began(*cardLayer, touches);
}

void SolitairbasicGameScene::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event*) {
    drag.moved(*cardLayer, touches);
}

void SolitairbasicGameScene::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event*) {
    drag.ended(*cardLayer, touches);
}

void SolitairbasicGameScene::onTouchesCancelled(const std::vector<eng::Touch*>&, eng::Event*) { drag.cancelled(); }

void SolitairbasicGameScene::moveStack1(eng::Array*, int x, int y) { drag.follow(x, y); }

// --- the touch flow's hooks ---

// The auto-complete plays alone: a touch between its steps would pull a card
// out from under the one it sent home.
bool SolitairbasicGameScene::touchesBlocked() const {
    return !inputEnabled || bPopup || autoCompleting() || solverPlay.searching();
}

void SolitairbasicGameScene::forgetLastMove() {
    emptymoveStack();
    emptyundoList();
}

// Only the stock answers face down.
bool SolitairbasicGameScene::answersTouch(const cardDetails& hit) const {
    return hit.faceUp || hit.pile == stockPile.get();
}

// A decided game keeps its clock stopped until the next deal.
void SolitairbasicGameScene::touchAccepted() {
    if (gameState == 0) startTimerIfStopped();
}

bool SolitairbasicGameScene::pickUp(cardDetails* hit) {
    eng::Array* moveStack = cardTable.moveStack;
    if (hit->pile == stockPile.get()) {
        if (stockPile->count() > 1) drawFromStock();
        else if (scoring() == klondike::Scoring::Standard) turnWasteOver();
        return false;
    }
    if (hit->pile == wastePile.get()) {
        moveStack->addObject(hit);
        return true;
    }
    // The card and the cards above it, bottom to top.
    eng::Array* pile = hit->pile;
    const long from = pile->indexOfObject(hit);
    if (from < 0) return true;
    for (std::size_t i = static_cast<std::size_t>(from); i < pile->count(); ++i) {
        moveStack->addObject(pile->objectAtIndex(i));
    }
    return true;
}

void SolitairbasicGameScene::dropRefused() { gameSound::playEffect(gameSound::Effect::InvalidMove); }

void SolitairbasicGameScene::drop(eng::Array* dest) {
    eng::Array* src = cardTable.moveStack->at<cardDetails>(0)->pile;
    moveOnStack(cardTable.moveStack, dest, false);
    turnUpTopCard(src);
}

void SolitairbasicGameScene::drawFromStock() {
    gameSound::playEffect(gameSound::Effect::CardDealt);
    cardDetails* top = stockPile->last<cardDetails>();
    cardTable.moveStack->addObject(top);
    setUndoData(cardTable.moveStack);
    bringToFront(top);
    setCardImage(top);
    moveOnStack(cardTable.moveStack, wastePile, true);
}

// The waste goes back face down, so that the stock again deals the first-drawn card first.
// Nothing is recorded for undo.
void SolitairbasicGameScene::turnWasteOver() {
    gameSound::playEffect(gameSound::Effect::CardTurned);
    for (std::size_t i = wastePile->count(); i-- > 1;) {
        cardDetails* element = wastePile->at<cardDetails>(i);
        cardTable.moveStack->addObject(element);
        setBackImage(element);
        bringToFront(element);
    }
    moveOnStack(cardTable.moveStack, stockPile, false);
}

void SolitairbasicGameScene::autoTouchMove() {
    eng::Array* moveStack = cardTable.moveStack;
    if (moveStack->empty()) return;
    eng::Array* pile = moveStack->at<cardDetails>(0)->pile;
    if (!pile || pile->count() < 2 || isFoundation(pile)) return;  // home already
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
    drag.touchActive = false;
}

void SolitairbasicGameScene::turnUpTopCard(eng::Array* pile) {
    if (!pile || pile->count() < 2) return;
    cardDetails* uncovered = pile->last<cardDetails>();
    if (uncovered->faceUp) return;
    gameSound::playEffect(gameSound::Effect::CardTurned);
    setCardImage(uncovered);
    turnedUpByLastMove = uncovered;
}

void SolitairbasicGameScene::moveCardAnimation(cardDetails* details, eng::Array* dest) {
    const cardDetails* base = dest->at<cardDetails>(0);
    if (!details->sprite || !base || !base->sprite) return;
    bringToFront(details);
    flights.fly(details, base->sprite->getPosition(), klondike::layout::CARD_FLIGHT_SECONDS,
                [this, sprite = details->sprite.get()]() { swapdone(sprite); });
}

// A card has landed; the flights give input back when it was the last.
void SolitairbasicGameScene::swapdone(eng::Node*) {}
