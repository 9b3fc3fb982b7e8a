// Moves on the Spider table: what a touch picks up, the rule check, carrying
// out a move with its point, and the score bubble.
#include <cmath>
#include <optional>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Label.h"
#include "cards/table/HeadUpDisplay.h"
#include "engine/scene/Sprite.h"
#include "games/spider/SpiderGameScene.h"
#include "games/spider/SpiderLayout.h"
#include "games/spider/SpiderRules.h"

using namespace spider::layout;

namespace {
const eng::Color3B BUBBLE_ORANGE{255, 165, 0};
}

// Fills the move stack with the touched card and those above it; they stay in their pile until
// moveOnStack shifts them. The stack is emptied first, so a refused touch leaves it empty.
void SpiderGameScene::getMoveStack(cardDetails* details) {
    eng::Array* moveStack = cardTable.moveStack;
    emptymoveStack();
    if (!details || !details->pile) return;
    eng::Array* pile = details->pile;
    const long from = pile->indexOfObject(details);
    // Index 0 holds the base card, which is never picked up.
    if (from < 1) return;
    // The whole group is checked before a card is added: touching the Nine in Nine, Eight, Six
    // picks up nothing, touching the Six picks up just that.
    for (std::size_t i = static_cast<std::size_t>(from) + 1; i < pile->count(); ++i) {
        if (!spider::continuesRun(valueOf(pile->at<cardDetails>(i - 1)), valueOf(pile->at<cardDetails>(i)))) return;
    }
    for (std::size_t i = static_cast<std::size_t>(from); i < pile->count(); ++i) {
        moveStack->addObject(pile->objectAtIndex(i));
    }
}

bool SpiderGameScene::canMove(eng::Array* stack, eng::Array* dest) const {
    if (!stack || stack->empty() || !dest || !isColumn(dest)) return false;
    // A count of 1 is the base card alone, so the column counts as empty and takes any card.
    const std::optional<int> top = dest->count() > 1 ? std::optional<int>(valueOf(dest->last<cardDetails>())) : std::nullopt;
    return spider::fitsColumn(valueOf(stack->at<cardDetails>(0)), top);
}

void SpiderGameScene::moveOnStack(eng::Array* stack, eng::Array* dest, bool) {
    if (!dest || dest->empty() || !stack || stack->empty()) return;
    const cardDetails* destTop = dest->last<cardDetails>();
    float x = 0, y = 0;
    if (destTop->sprite) {
        x = std::trunc(destTop->sprite->getPositionX());
        y = std::trunc(destTop->sprite->getPositionY());
    }
    const bool ontoColumn = isColumn(dest);
    for (eng::Object* object : *stack) {
        eng::RefPtr<cardDetails> moving = static_cast<cardDetails*>(object);
        // The count grows with each card added: onto a bare base the first card keeps the base's y
        // and the second sits one COLUMN_FAN lower.
        if (ontoColumn && dest->count() > 1) y -= COLUMN_FAN;  // fanned downward
        if (moving->sprite) moving->sprite->setPosition(x, y);
        if (moving->pile) moving->pile->removeObject(moving);
        bringToFront(moving);
        moving->pile = dest;
        dest->addObject(moving);
    }
    if (isStockGroup(dest)) return;

    movePoints = 0;
    // A completed run leaves on later timer ticks, so its 100 points come after this move's cost:
    // 99 in all.
    updateScore(dest);
    movePoints = -spider::MOVE_COST;
    score -= spider::MOVE_COST;
    ++moves;
    showCountLabels();
    scoreBubble(dest, movePoints);
}

void SpiderGameScene::scoreBubble(eng::Array* dest, int bubblePoints) {
    if (bubblePoints == 0 || !dest || dest->empty()) return;
    const cardDetails* anchor = dest->last<cardDetails>();
    if (anchor->isBase() || !anchor->sprite) return;
    // A negative number brings its own minus sign (" -1"); a gain needs the plus written out ("+
    // 100").
    const std::string text = bubblePoints < 0 ? HeadUpDisplay::format(" %d", bubblePoints)
                                              : HeadUpDisplay::format("+ %d", bubblePoints);
    eng::Label* bubble = addLabel(0, 0, text.c_str(), "Arial", BUBBLE_TEXT_SIZE, this);
    if (!bubble) return;
    bubble->setColor(BUBBLE_ORANGE);
    bubble->setPosition(anchor->sprite->getPosition());
    bubble->setLocalZOrder(cardTable.nextTopZ());
    animateScoreBubble(bubble);
}

// The sequence removes the bubble once it has risen, so no pointer to it is kept.
void SpiderGameScene::animateScoreBubble(eng::Node* bubble) {
    bubble->runAction(eng::Sequence::create(eng::MoveBy::create(BUBBLE_SECONDS, eng::Vec2(0, BUBBLE_RISE)),
                                            eng::RemoveSelf::create()));
}
