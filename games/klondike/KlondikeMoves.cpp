// Moves on the Klondike table: the rule check, the foundation search, carrying
// out a move with its points, the score bubble and the auto-complete offer.
#include <cmath>
#include <cstdio>
#include <optional>

#include "record/gameData.h"
#include "record/gameSound.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "games/klondike/KlondikeLayout.h"
#include "games/klondike/SolitairbasicGameScene.h"

using namespace klondike::layout;

namespace {

// The bubble picture for a move's points; empty when there is none.
std::string bubblePicture(int points) {
    char name[32];
    if (points > 0) {
        std::snprintf(name, sizeof name, "plus%d.png", points);
        return name;
    }
    switch (points) {
        case -75: return "minus75.png";
        case -15: return "minus15.png";
        case -10: return "minus10.png";
        case -5: return "minus5.png";
        default: return "";
    }
}

}  // namespace

bool SolitairbasicGameScene::canMove(eng::Array* stack, eng::Array* dest) const {
    if (!stack || stack->empty() || !dest) return false;
    if (!isColumn(dest) && !isFoundation(dest)) return false;
    const eng::Array* src = stack->at<cardDetails>(0)->pile;
    return klondike::canMove(valueOf(stack->at<cardDetails>(0)), static_cast<int>(stack->count()), kindOf(src),
                             kindOf(dest), topCardOf(dest));
}

eng::Array* SolitairbasicGameScene::findDestStack(cardDetails* details) const {
    std::array<klondike::TopCard, FOUNDATION_COUNT> tops;
    for (std::size_t i = 0; i < tops.size(); ++i) tops[i] = topCardOf(foundations->at<eng::Array>(i));
    const int found = klondike::findDestStack(valueOf(details), tops);
    return found < 0 ? nullptr : foundations->at<eng::Array>(static_cast<std::size_t>(found));
}

void SolitairbasicGameScene::moveOnStack(eng::Array* stack, eng::Array* dest, bool animate) {
    if (!dest || dest->empty() || !stack || stack->empty()) return;
    eng::Array* src = stack->at<cardDetails>(0)->pile;
    // Dealing from the stock and turning the waste over are not moves.
    const bool counted = !((src == stockPile.get() && dest == wastePile.get()) ||
                           (src == wastePile.get() && dest == stockPile.get()));
    // What the move earns and what its undo restores, asked before the cards go.
    const std::optional<model::PileId> from = piles.idOf(src), to = piles.idOf(dest);
    lastMove = {};
    if (counted && from && to) {
        lastMove = rules.record(snapshot(), {*from, *to, static_cast<int>(stack->count())});
    }

    const cardDetails* destTop = dest->last<cardDetails>();
    float x = 0, y = 0;
    if (destTop->sprite) {
        x = std::trunc(destTop->sprite->getPositionX());
        y = std::trunc(destTop->sprite->getPositionY());
    }
    const bool ontoColumn = isColumn(dest);
    for (eng::Object* object : *stack) {
        eng::RefPtr<cardDetails> moving = static_cast<cardDetails*>(object);
        if (ontoColumn && dest->count() > 1) y -= COLUMN_FAN;  // fanned downward
        if (animate) moveCardAnimation(moving, dest);
        else if (moving->sprite) moving->sprite->setPosition(x, y);
        if (moving->pile) moving->pile->removeObject(moving);
        bringToFront(moving);
        moving->pile = dest;
        dest->addObject(moving);
    }
    if (!counted) return;
    gameSound::playEffect(gameSound::Effect::CardPlaced);

    stack->at<cardDetails>(0)->scored = true;
    movePoints = lastMove.earned.points;
    if (gameState == 0) checkAutoCompleteOffer();

    score += movePoints;
    points += movePoints;
    moves += lastMove.valid ? lastMove.earned.moves : 1;
    gameData* data = gameData::getData();
    data->score = points;
    data->save();
    showCountLabels();
    scoreBubble(dest, movePoints);
}

// The game is decided once the stock and the waste are empty and every column
// is open down to its lowest card.
void SolitairbasicGameScene::checkAutoCompleteOffer() {
    if (stockPile->count() > 1 || wastePile->count() > 1) return;
    bool cardsLeft = false;
    for (eng::Object* object : *tableau) {
        const auto* column = static_cast<eng::Array*>(object);
        if (column->count() < 2) continue;
        if (!column->at<cardDetails>(1)->faceUp) return;
        cardsLeft = true;
    }
    StopTimer();
    if (!cardsLeft) return;
    // The game is decided: the move that decided it is not taken back.
    emptyundoList();
    gameState = 2;
    showOfferWhenFree();
}

// A dialog in the way (the back key during the deciding drag) holds the offer
// back until it closes; the offer is never lost.
void SolitairbasicGameScene::showOfferWhenFree() {
    if (!bPopup) {
        unschedule(OFFER_KEY);
        Showpopup(2);
        return;
    }
    if (!isScheduled(OFFER_KEY)) schedule([this](float) { showOfferWhenFree(); }, 0, OFFER_KEY);
}

void SolitairbasicGameScene::scoreBubble(eng::Array* dest, int bubblePoints) {
    if (bubblePoints == 0 || !dest || dest->count() < 2) return;
    const std::string picture = bubblePicture(bubblePoints);
    if (picture.empty()) return;
    // A card flying to a foundation is not there yet: the bubble starts at the foundation's place.
    const cardDetails* anchor = isFoundation(dest) ? dest->at<cardDetails>(0) : dest->last<cardDetails>();
    if (!anchor->sprite) return;
    const eng::Vec2 at = convertToNodeSpace(cardLayer->convertToWorldSpace(anchor->sprite->getPosition()));

    eng::Sprite* bubble = eng::Sprite::create(picture);
    if (!bubble) return;
    bubble->setPosition(at);
    bubble->setScale(BUBBLE_SCALE);
    addChild(bubble, cardTable.nextTopZ());
    bubble->runAction(eng::Sequence::create(eng::MoveTo::create(BUBBLE_SECONDS, at + eng::Vec2(0, BUBBLE_RISE)),
                                            eng::RemoveSelf::create()));
}
