// Moves on the FreeCell table: what a touch picks up, the rule check, the
// foundation search, carrying out a move, the auto-complete offer, undo and
// the auto-complete. The rules are FreeCellRules', asked card by card.
#include <cmath>

#include "engine/scene/Sprite.h"
#include "games/freecell/FreecelGameScene.h"
#include "record/gameSound.h"

using namespace freecell::layout;

namespace {

// The cards of a pile, bottom to top, as the card model sees them.
std::vector<model::Card> modelCards(const CardTable& deck, const eng::Array* pile) {
    std::vector<model::Card> cards;
    for (std::size_t i = 1; i < pile->count(); ++i) cards.push_back(TablePiles::cardOf(deck, *pile->at<cardDetails>(i)));
    return cards;
}

}  // namespace

void FreecelGameScene::getMoveStack(cardDetails* details) {
    cardTable.emptymoveStack();
    if (!details || !details->pile) return;
    eng::Array* pile = details->pile;
    const std::optional<model::PileRole> role = roleOf(pile);
    const long index = pile->indexOfObject(details);
    if (!role || index < 1) return;
    const int count = freecell::pickUpCount(*role, modelCards(cardTable, pile), static_cast<int>(index) - 1);
    for (std::size_t i = static_cast<std::size_t>(index); count > 0 && i < pile->count(); ++i) {
        cardTable.moveStack->addObject(pile->objectAtIndex(i));
    }
}

bool FreecelGameScene::canMove(eng::Array* stack, eng::Array* dest) const {
    if (!stack || stack->empty() || !dest || dest->empty()) return false;
    const cardDetails* first = stack->at<cardDetails>(0);
    const std::optional<model::PileRole> from = roleOf(first->pile), to = roleOf(dest);
    if (!from || !to || first->pile == dest) return false;
    const model::Card moving = modelCard(first);
    std::optional<model::Card> top;
    if (dest->count() > 1) top = modelCard(dest->last<cardDetails>());
    return freecell::fits(moving, static_cast<int>(stack->count()), *from, *to, top ? &*top : nullptr);
}

eng::Array* FreecelGameScene::findDestStack(cardDetails* details) const {
    if (!details) return nullptr;
    const int found = freecell::FreeCellRules::foundationFor(snapshot(), modelCard(details));
    return found < 0 ? nullptr : foundations->at<eng::Array>(static_cast<std::size_t>(found));
}

void FreecelGameScene::moveOnStack(eng::Array* stack, eng::Array* dest, bool animate) {
    if (!dest || dest->empty() || !stack || stack->empty()) return;
    // A card still flying home lands first: the cards go where it lies at rest.
    settle(dest->last<cardDetails>());
    const cardDetails* destTop = dest->last<cardDetails>();
    float x = 0, y = 0;
    if (destTop->sprite) {
        x = std::trunc(destTop->sprite->getPositionX());
        y = std::trunc(destTop->sprite->getPositionY());
    }
    const bool ontoColumn = roleOf(dest) == model::PileRole::Column;
    // The stack may be the move stack itself: hold its cards while they change piles.
    const eng::RefPtr<eng::Array> moving = stack;
    for (eng::Object* object : *moving) {
        eng::RefPtr<cardDetails> card = static_cast<cardDetails*>(object);
        if (ontoColumn && dest->count() > 1) y -= COLUMN_FAN;  // fanned downward
        if (animate) {
            moveCardAnimation(card, dest);
        } else {
            flights.land(card);
            if (card->sprite) card->sprite->setPosition(x, y);
        }
        if (card->pile) card->pile->removeObject(card);
        bringToFront(card);
        card->pile = dest;
        dest->addObject(card);
    }
    if (gameState == 0 && isGameOver()) offerAutoComplete();
}

bool FreecelGameScene::isGameOver() {
    if (!rules.offersAutoComplete(snapshot())) return false;
    StopTimer();
    return true;
}

// The game is decided: the move that decided it is not taken back, and the
// offer waits for a dialog already open (the pause menu the drag was made under).
void FreecelGameScene::offerAutoComplete() {
    emptyundoList();
    gameState = 2;
    offer.open(*this, [this]() { return bPopup; }, [this]() { openDialog(2); });
}

void FreecelGameScene::placedSound() const {
    const bool won = rules.isWon(snapshot());
    gameSound::playEffect(won ? gameSound::Effect::GameWon : gameSound::Effect::CardPlaced);
}

// One level of undo; the same puts dragged cards back after a drop that did not land.
void FreecelGameScene::undoOperation(eng::Array* records) {
    if (!records) return;
    const eng::RefPtr<eng::Array> held = records;  // may be our own undo list
    for (eng::Object* object : *records) {
        const auto* record = static_cast<const undoData*>(object);
        const eng::RefPtr<cardDetails> card = record->card;
        eng::Array* src = record->pile;
        if (!card || !src) continue;
        flights.land(card);
        bringToFront(card);
        if (card->sprite) card->sprite->setPosition(static_cast<float>(record->x), static_cast<float>(record->y));
        if (card->pile) card->pile->removeObject(card);
        card->pile = src;
        src->addObject(card);
    }
    records->removeAllObjects();
}

void FreecelGameScene::autoComplete1() {
    // Only for the game that was offered: an offer left open over a new deal does nothing.
    if (gameState != 2 || autoCompleting()) return;
    emptyundoList();
    schedule([this](float dt) { autoComplete(dt); }, AUTO_COMPLETE_INTERVAL, AUTO_COMPLETE_KEY);
}

// One step: each column's top card, then each free cell's card, goes to its
// foundation when it fits. The steps end when the columns and free cells are
// empty, or when a step finds nothing to send home (the player moved cards
// under the offer): the rest is then the player's.
void FreecelGameScene::autoComplete(float) {
    bool sent = false;
    for (eng::Array* group : {tableau.get(), freeCells.get()}) {
        for (eng::Object* object : *group) {
            auto* pile = static_cast<eng::Array*>(object);
            if (pile->count() < 2) continue;
            cardTable.emptymoveStack();
            cardDetails* top = pile->last<cardDetails>();
            cardTable.moveStack->addObject(top);
            eng::Array* dest = findDestStack(top);
            if (dest && canMove(cardTable.moveStack, dest)) {
                bringToFront(top);
                moveOnStack(cardTable.moveStack, dest, true);
                sent = true;
            }
        }
    }
    emptymoveStack();
    if (sent) placedSound();
    bool cardsLeft = false;
    for (eng::Array* group : {tableau.get(), freeCells.get()}) {
        for (eng::Object* object : *group) cardsLeft = cardsLeft || static_cast<eng::Array*>(object)->count() > 1;
    }
    if (!cardsLeft || !sent) unschedule(AUTO_COMPLETE_KEY);
}
