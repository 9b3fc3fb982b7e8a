/*
 * Turns touches into a card drag, with the hooks making the game's decisions. began() finds a card
 * and has the move stack filled and the starting places recorded; moved() places the pictures from
 * those records; ended() drops the cards or sends them back. touchActive ties the calls together:
 * moved(), ended() and cancelled() do nothing unless began() accepted the touch.
 */
#include "cards/table/DragFlow.h"

#include <algorithm>
#include <cmath>

#include "cards/CardTable.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

eng::Vec2 DragFlow::pointIn(const eng::Node& layer, const std::vector<eng::Touch*>& touches) {
    const eng::Vec2 inLayer = layer.convertToNodeSpace(touches.front()->getLocation());
    // Truncation goes towards zero, so 12.9 becomes 12 and -3.7 becomes -3; the casts to int in
    // the callers then lose nothing more.
    return {std::trunc(inLayer.x), std::trunc(inLayer.y)};
}

void DragFlow::began(const eng::Node& layer, const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    const eng::Vec2 point = pointIn(layer, touches);
    began(static_cast<int>(point.x), static_cast<int>(point.y));
}

void DragFlow::moved(const eng::Node& layer, const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    const eng::Vec2 point = pointIn(layer, touches);
    moved(static_cast<int>(point.x), static_cast<int>(point.y));
}

void DragFlow::ended(const eng::Node& layer, const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    const eng::Vec2 point = pointIn(layer, touches);
    ended(static_cast<int>(point.x), static_cast<int>(point.y));
}

void DragFlow::began(int x, int y) {
    if (touchActive || hooks_.touchesBlocked()) return;
    // Comes before the hit test, so a touch that lands on no card counts as well.
    hooks_.forgetLastMove();
    cardDetails* hit = hooks_.hitCard(x, y, false);
    if (!hit || !hooks_.answersTouch(*hit)) return;

    touchActive = true;
    touchStartX = x;
    touchStartY = y;
    hooks_.touchAccepted();
    if (!hooks_.pickUp(hit)) {
        // The touch is closed here, so the move and release events that follow find touchActive
        // false. dragging(false) is not needed, because dragging(true) was not sent.
        hooks_.touchFinished();
        touchActive = false;
        return;
    }
    hooks_.recordPickUp();
    for (eng::Object* object : *deck_.moveStack) bringToFront(static_cast<cardDetails*>(object));
    if (!deck_.moveStack->empty()) hooks_.dragging(true);
}

void DragFlow::moved(int x, int y) {
    if (!touchActive || deck_.moveStack->empty()) return;
    follow(x, y);
}

void DragFlow::follow(int x, int y) {
    eng::Array* stack = deck_.moveStack;
    // Cards and records are paired by index, so the shorter list sets the limit.
    const std::size_t count = std::min(stack->count(), deck_.undoList->count());
    for (std::size_t i = 0; i < count; ++i) {
        const undoData* start = deck_.undoList->at<undoData>(i);
        cardDetails* moving = stack->at<cardDetails>(i);
        if (!moving->sprite) continue;
        // Measured from the recorded place rather than the current one, so moves do not add up: a
        // card from x 200, touched at 50 with the finger now at 80, stands at 230.
        moving->sprite->setPosition(static_cast<float>(start->x + x - touchStartX),
                                    static_cast<float>(start->y + y - touchStartY));
        bringToFront(moving);
    }
}

void DragFlow::ended(int x, int y) {
    if (!touchActive) return;
    cardDetails* hit = hooks_.hitCard(x, y, true);
    if (hit && hooks_.canDrop(hit->pile)) {
        hooks_.drop(hit->pile);
    } else {
        if (hit) hooks_.dropRefused();
        // The cards return before the tap move is tried, so that it starts from the piles as they
        // were before the touch. A release over no pile takes this path too.
        hooks_.putBack();
        hooks_.tapMove();
    }
    finish();
}

void DragFlow::cancelled() {
    if (!touchActive) return;
    hooks_.putBack();
    finish();
}

void DragFlow::finish() {
    hooks_.touchFinished();
    touchActive = false;
    hooks_.dragging(false);
}

void DragFlow::bringToFront(cardDetails* details) {
    const int z = deck_.nextTopZ();
    if (details && details->sprite) details->sprite->setLocalZOrder(z);
}
