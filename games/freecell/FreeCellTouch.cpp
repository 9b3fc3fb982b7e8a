// Touches on the FreeCell table: the hit test and the hooks of the table kit's
// touch flow (picking up a proper run, dropping it), and the tap that sends a
// pile's top card to its foundation. Touches are taken while a dialog is open
// and while cards fly; only the auto-complete plays alone.
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "games/freecell/FreecelGameScene.h"
#include "record/gameSound.h"

namespace {

// The hit box is the card as drawn: its unscaled size times the card scale,
// around its centre.
bool hits(const cardDetails* element, int x, int y, float cardScale) {
    if (!element || !element->sprite) return false;
    const eng::Vec2& centre = element->sprite->getPosition();
    const eng::Size& size = element->sprite->getContentSize();
    const float halfWidth = size.width * cardScale * 0.5f, halfHeight = size.height * cardScale * 0.5f;
    const float px = static_cast<float>(x), py = static_cast<float>(y);
    return centre.x - halfWidth < px && px < centre.x + halfWidth && centre.y - halfHeight < py &&
           py < centre.y + halfHeight;
}

}  // namespace

cardDetails* FreecelGameScene::getHitGraphics(int x, int y, bool forDrop) const {
    eng::Array* moveStack = cardTable.moveStack;
    if (forDrop && moveStack->empty()) return nullptr;
    // A drop on the pile the cards came from is ignored: the dragged cards are
    // still its top and lie under the finger.
    const eng::Array* movingFrom = forDrop ? moveStack->at<cardDetails>(0)->pile : nullptr;

    for (eng::Object* object : *tableau) {
        auto* column = static_cast<eng::Array*>(object);
        if (column == movingFrom) continue;
        if (column->count() > 1) {
            for (std::size_t i = column->count(); i-- > 0;) {
                cardDetails* element = column->at<cardDetails>(i);
                if (!element->faceUp) break;
                if (hits(element, x, y, cardScale)) return forDrop ? column->last<cardDetails>() : element;
            }
        } else if (forDrop) {
            cardDetails* base = column->at<cardDetails>(0);
            if (hits(base, x, y, cardScale)) return base;
        }
    }
    for (eng::Array* group : {foundations.get(), freeCells.get()}) {
        for (eng::Object* object : *group) {
            auto* pile = static_cast<eng::Array*>(object);
            if (pile == movingFrom) continue;
            if (cardDetails* top = pile->last<cardDetails>(); hits(top, x, y, cardScale)) return top;
        }
    }
    return nullptr;
}

void FreecelGameScene::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) {
    drag.began(*cardLayer, touches);
}

void FreecelGameScene::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event*) {
    drag.moved(*cardLayer, touches);
}

void FreecelGameScene::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event*) {
    drag.ended(*cardLayer, touches);
}

void FreecelGameScene::onTouchesCancelled(const std::vector<eng::Touch*>&, eng::Event*) { drag.cancelled(); }

void FreecelGameScene::moveStack1(eng::Array*, int x, int y) { drag.follow(x, y); }

// --- the touch flow's hooks ---

void FreecelGameScene::forgetLastMove() {
    emptymoveStack();
    emptyundoList();
    refusedDrop = false;
}

// A decided game keeps its clock stopped until the next deal.
void FreecelGameScene::touchAccepted() {
    if (gameState == 0) clock.start(*this, [this](int) { startTimer(0); });
}

bool FreecelGameScene::pickUp(cardDetails* hit) {
    getMoveStack(hit);
    // A card still flying home is picked up from where it lands.
    for (eng::Object* object : *cardTable.moveStack) settle(static_cast<cardDetails*>(object));
    return true;
}

void FreecelGameScene::drop(eng::Array* dest) {
    moveOnStack(cardTable.moveStack, dest, false);
    placedSound();
}

// After the cards went back: a tap sends the pile's top card home, and a drop
// the pile under the finger refused is told when nothing went home instead.
void FreecelGameScene::tapMove() {
    const bool wentHome = autoTouchMove();
    if (refusedDrop && !wentHome) gameSound::playEffect(gameSound::Effect::InvalidMove);
    refusedDrop = false;
}

bool FreecelGameScene::autoTouchMove() {
    eng::Array* moveStack = cardTable.moveStack;
    if (moveStack->empty()) return false;
    eng::Array* pile = moveStack->at<cardDetails>(0)->pile;
    if (!pile || pile->count() < 2 || roleOf(pile) == model::PileRole::Foundation) return false;  // home already
    // The pile's top card, not necessarily the one touched.
    eng::RefPtr<cardDetails> top = pile->last<cardDetails>();
    eng::Array* dest = findDestStack(top);
    if (!dest) return false;
    emptymoveStack();
    moveStack->addObject(top);
    setUndoData(moveStack);
    bringToFront(top);
    if (!canMove(moveStack, dest)) return false;
    moveOnStack(moveStack, dest, true);
    placedSound();
    emptymoveStack();
    drag.touchActive = false;
    return true;
}

void FreecelGameScene::moveCardAnimation(cardDetails* details, eng::Array* dest) {
    const cardDetails* base = dest->at<cardDetails>(0);
    if (!details->sprite || !base || !base->sprite) return;
    bringToFront(details);
    flights.fly(details, base->sprite->getPosition(), freecell::layout::CARD_FLIGHT_SECONDS);
}

void FreecelGameScene::settle(cardDetails* details) {
    if (!details || !flights.land(details) || !details->pile || !details->sprite) return;
    const cardDetails* base = details->pile->at<cardDetails>(0);
    if (base && base->sprite) details->sprite->setPosition(base->sprite->getPosition());
}
