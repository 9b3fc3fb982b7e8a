/*
 * Moves cards while keeping the pile lists, each card's `pile` link and the pictures in step.
 * moveOnStack() changes all three, moveCardAnimation() only flies the picture, and restore() puts
 * a card back from its undo record, changing the lists only for a return to the stock.
 */
#include "cards/table/PileMoves.h"

#include <cmath>

#include "engine/scene/Sprite.h"

void PileMoves::bringToFront(cardDetails* card) {
    const int z = deck_.nextTopZ();
    if (card && card->sprite) card->sprite->setLocalZOrder(z);
}

void PileMoves::moveCardAnimation(cardDetails* card, eng::Array* pile, bool toTop, Landed landed) {
    if (!card || !pile || pile->empty()) return;
    const cardDetails* target = toTop ? pile->last<cardDetails>() : pile->at<cardDetails>(0);
    if (!card->sprite || !target->sprite) return;
    bringToFront(card);
    flights_.fly(card, target->sprite->getPosition(), seconds_, std::move(landed));
}

void PileMoves::moveOnStack(eng::Array* from, eng::Array* to, bool animate, const Fly& fly) {
    if (!from || !to || from->empty() || to->empty()) return;
    const cardDetails* top = to->last<cardDetails>();
    eng::Vec2 target;
    // Read before the loop, because each card added becomes the pile's new last card.
    if (top->sprite) target = eng::Vec2(std::trunc(top->sprite->getPositionX()), std::trunc(top->sprite->getPositionY()));
    // The list may be the table's move stack, which the caller empties afterwards.
    const eng::RefPtr<eng::Array> moving = from;
    for (std::size_t i = 0; i < moving->count(); ++i) {
        const eng::RefPtr<cardDetails> card = moving->at<cardDetails>(i);
        if (animate && fly) fly(card);
        else if (card->sprite) card->sprite->setPosition(target);
        if (card->pile) card->pile->removeObject(card);
        bringToFront(card);
        card->pile = to;
        to->addObject(card);
    }
}

bool PileMoves::restore(const undoData& record, eng::Array* stock, eng::Array* waste) {
    cardDetails* card = record.card;
    if (!card) return false;
    // Holds a reference while the card leaves one list and has not yet joined the next.
    const eng::RefPtr<cardDetails> held = card;
    // Saved before card->pile is overwritten below, since the removal needs the pile the card is
    // leaving.
    eng::Array* current = card->pile;
    // A flight still under way would go on moving the picture away from the recorded place.
    flights_.land(card);
    bringToFront(card);
    card->pile = record.pile;
    card->faceUp = record.faceUp;
    if (card->sprite) card->sprite->setPosition(static_cast<float>(record.x), static_cast<float>(record.y));
    // On false the lists have not been touched, so moving the card between them is left to the
    // caller.
    if (!stock || record.pile.get() != stock) return false;
    // The drawn card is the waste's top; it is taken from wherever it lies, so
    // that it is never in two piles.
    if (current != stock) {
        if (current) current->removeObject(card);
        else if (waste) waste->removeObject(card);
        stock->addObject(card);
    }
    deck_.setBackImage(card);
    return true;
}
