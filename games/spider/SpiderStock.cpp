// The stock deal: a touch on the stock deals the last group, one card onto
// every column from left to right, each card taking off when the one before it
// has landed. A deal is not a move: it costs nothing and cannot be undone.
#include "engine/scene/Sprite.h"
#include "games/spider/SpiderGameScene.h"
#include "games/spider/SpiderLayout.h"
#include "record/gameSound.h"

using namespace spider::layout;

void SpiderGameScene::startStockDeal() {
    if (stockGroups->empty()) return;
    dealLeft = COLUMN_COUNT - 1;
    dealColumn = 0;
    SetCards(stockGroups->last<eng::Array>());
}

void SpiderGameScene::SetCards(eng::Array* group) {
    if (!group || group->empty() || dealColumn < 0 || dealColumn >= COLUMN_COUNT) {
        busy = false;  // nothing left to deal (a group is never short of cards)
        return;
    }
    busy = true;
    eng::RefPtr<cardDetails> dealt = group->at<cardDetails>(0);
    setCardImage(dealt);
    eng::Array* column = tableau->at<eng::Array>(static_cast<std::size_t>(dealColumn));
    const cardDetails* top = column->last<cardDetails>();
    eng::Vec2 target = top->sprite ? top->sprite->getPosition() : eng::Vec2();
    if (column->count() > 1) target.y -= COLUMN_FAN;
    bringToFront(dealt);
    group->removeObjectAtIndex(0);
    dealt->pile = column;
    column->addObject(dealt);
    gameSound::playEffect(gameSound::Effect::CardDealt);
    flights.fly(dealt, target, STOCK_FLIGHT_SECONDS, [this, sprite = dealt->sprite.get()]() { Swapdone(sprite); });
}

void SpiderGameScene::Swapdone(eng::Node*) {
    const bool more = dealLeft > 0;
    --dealLeft;
    ++dealColumn;
    if (more) {
        SetCards(stockGroups->last<eng::Array>());
        return;
    }
    if (!stockGroups->empty()) stockGroups->removeLastObject();
    busy = false;
}
