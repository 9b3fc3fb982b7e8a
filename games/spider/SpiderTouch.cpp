// Touches on the Spider table: the hit test and the hooks of the table kit's
// touch flow (picking up a run, dealing from the stock, dropping). Touch points
// are the scene's own points: the cards are pictures of the scene.
#include "cards/table/HitBox.h"
#include "engine/events/Touch.h"
#include "games/spider/SpiderGameScene.h"
#include "games/spider/SpiderLayout.h"
#include "record/gameSound.h"

using namespace spider::layout;

cardDetails* SpiderGameScene::getHitGraphics(int x, int y, bool forDrop) const {
    eng::Array* moveStack = cardTable.moveStack;
    if (forDrop && moveStack->empty()) return nullptr;
    const eng::Array* movingFrom = forDrop ? moveStack->at<cardDetails>(0)->pile : nullptr;

    for (eng::Object* object : *tableau) {
        auto* column = static_cast<eng::Array*>(object);
        if (column->count() > 1) {
            // Only the face-up cards answer; a drop on the column the cards came from is ignored.
            for (std::size_t i = column->count(); i-- > 0;) {
                cardDetails* element = column->at<cardDetails>(i);
                if (!element->faceUp) break;
                if (!hitsCard(element, x, y, HIT_REACH)) continue;
                if (!forDrop) return element;
                if (column != movingFrom) return column->last<cardDetails>();
            }
        } else if (forDrop) {
            cardDetails* base = column->at<cardDetails>(0);
            if (hitsCard(base, x, y, HIT_REACH)) return base;
        }
    }
    for (eng::Object* object : *stockGroups) {
        auto* group = static_cast<eng::Array*>(object);
        if (cardDetails* top = group->last<cardDetails>(); hitsCard(top, x, y, HIT_REACH)) return top;
    }
    return nullptr;
}

void SpiderGameScene::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) {
    drag.began(*this, touches);
}

void SpiderGameScene::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event*) {
    drag.moved(*this, touches);
}

void SpiderGameScene::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event*) {
    drag.ended(*this, touches);
}

void SpiderGameScene::onTouchesCancelled(const std::vector<eng::Touch*>&, eng::Event*) { drag.cancelled(); }

void SpiderGameScene::moveStack1(eng::Array*, int x, int y) { drag.follow(x, y); }

// --- the touch flow's hooks ---

// A deal or a run in flight keeps the table still; so does an open dialog,
// which would otherwise let cards be played underneath it.
bool SpiderGameScene::touchesBlocked() const { return busy || bPopup || solverPlay.searching(); }

void SpiderGameScene::forgetLastMove() {
    emptymoveStack();
    emptyundoList();
}

// Face-down column cards do not answer; the stock does.
bool SpiderGameScene::answersTouch(const cardDetails& hit) const { return hit.faceUp || isStockGroup(hit.pile); }

void SpiderGameScene::touchAccepted() {
    clock.start(*this, [this](int) { startTimer(0); });
}

bool SpiderGameScene::pickUp(cardDetails* hit) {
    if (isStockGroup(hit->pile)) {
        startStockDeal();
        return false;
    }
    getMoveStack(hit);
    return true;
}

void SpiderGameScene::dropRefused() { gameSound::playEffect(gameSound::Effect::InvalidMove); }

void SpiderGameScene::drop(eng::Array* dest) {
    eng::Array* src = cardTable.moveStack->at<cardDetails>(0)->pile;
    moveOnStack(cardTable.moveStack, dest, false);
    gameSound::playEffect(gameSound::Effect::CardPlaced);
    turnUpTopCard(src);
}

void SpiderGameScene::turnUpTopCard(eng::Array* pile) {
    if (!pile || pile->count() < 2) return;
    cardDetails* uncovered = pile->last<cardDetails>();
    if (uncovered->faceUp) return;
    setCardImage(uncovered);
    turnedUpByLastMove = uncovered;
    gameSound::playEffect(gameSound::Effect::CardTurned);
}
