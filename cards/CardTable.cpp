/*
 * Builds a deck, shuffles it and deals it onto piles. A build fills the name lists first and then
 * the cards, which share those strings. A shuffle refills the deal deck from the master deck, and
 * each deal takes one random card out of it and makes a new table record that points back by deck
 * index. The master deck keeps every card, so the deal deck can be emptied and refilled freely.
 * The order is therefore build, shuffle, deal.
 */
#include "cards/CardTable.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/String.h"
#include "engine/scene/Sprite.h"

namespace {

eng::String* stringAt(const eng::Array* list, std::size_t index) { return list->at<eng::String>(index); }

// Takes the element at `from` out and puts it back at `to`, holding it meanwhile.
void moveElement(eng::Array* list, std::size_t from, std::size_t to) {
    // The local reference keeps the element alive while the list does not hold it. The target
    // index counts in the list as it is after the removal.
    eng::RefPtr<eng::Object> element = list->objectAtIndex(from);
    list->removeObjectAtIndex(from);
    list->insertObject(element.get(), to);
}

// Exchanges two different elements, holding them meanwhile.
void exchangeElements(eng::Array* list, std::size_t first, std::size_t second) {
    // Each removal is followed at once by an insertion at the same index, so no other element
    // shifts. Exchanging 1 and 3 in A B C D gives A D C D halfway, then A D C B.
    eng::RefPtr<eng::Object> a = list->objectAtIndex(first), b = list->objectAtIndex(second);
    list->removeObjectAtIndex(first);
    list->insertObject(b.get(), first);
    list->removeObjectAtIndex(second);
    list->insertObject(a.get(), second);
}

}  // namespace

CardTable::CardTable()
    : masterDeck(eng::Array::create()),
      dealDeck(eng::Array::create()),
      moveStack(eng::Array::create()),
      undoList(eng::Array::create()),
      rankList(eng::Array::create()),
      suitList(eng::Array::create()),
      imageList(eng::Array::create()) {}

// The deal deck is emptied as well, because its cards belong to the deck being replaced. The move
// stack and undo list are left as they are.
void CardTable::resetDeck() {
    dealDeck->removeAllObjects();
    masterDeck->removeAllObjects();
    imageList->removeAllObjects();
}

void CardTable::makeNameLists(const cards::SuitList& suits) {
    rankList->removeAllObjects();
    suitList->removeAllObjects();
    for (const char* rank : cards::rankNames) rankList->addObject(eng::String::create(rank));
    for (const char* suit : suits) suitList->addObject(eng::String::create(suit));
}

void CardTable::initDeck(const cards::SuitList& suits) {
    resetDeck();
    makeNameLists(suits);
    // Pictures are made in the same suit-by-suit order as the cards below, so one index serves
    // both lists.
    for (int suit = 1; suit <= cards::suitsPerDeck; ++suit) {
        for (int value = 1; value <= cards::ranksPerSuit; ++value) {
            imageList->addObject(eng::String::create(cards::faceImageName(suit, value)));
        }
    }
    for (int i = 0; i < cards::deckSize; ++i) {
        card* c = card::create();
        // Index 27 gives value 27 % 13 + 1 = 2, the Three, and suit 27 / 13 = 2, the third in the
        // list, with picture "c33.png".
        c->value = i % cards::ranksPerSuit + 1;
        c->rankName = stringAt(rankList, i % cards::ranksPerSuit);
        c->suitName = stringAt(suitList, i / cards::ranksPerSuit);
        c->imageName = stringAt(imageList, i);
        c->deckIndex = i;
        masterDeck->addObject(c);
    }
}

void CardTable::initOneSuitDeck(const cards::SuitList& suits, int runs) {
    resetDeck();
    makeNameLists(suits);
    for (int run = 0; run < runs; ++run) {
        for (int value = 1; value <= cards::ranksPerSuit; ++value) {
            // Every run repeats the pictures of suit position 1, which keeps the picture list as
            // long as the deck.
            imageList->addObject(eng::String::create(cards::faceImageName(1, value)));
        }
    }
    const int count = runs * cards::ranksPerSuit;
    for (int i = 0; i < count; ++i) {
        card* c = card::create();
        c->value = i % cards::ranksPerSuit + 1;
        c->rankName = stringAt(rankList, i % cards::ranksPerSuit);
        c->suitName = stringAt(suitList, 0);
        c->imageName = stringAt(imageList, i);
        // Cards of equal value in different runs differ only by this index: with 8 runs, the
        // Deuces are 0, 13, 26 and so on up to 91.
        c->deckIndex = i;
        masterDeck->addObject(c);
    }
}

void CardTable::shuffleFirstPass() {
    dealDeck->removeAllObjects();
    for (eng::Object* c : *masterDeck) dealDeck->addObject(c);
    const std::size_t count = dealDeck->count();
    // The remainder is below i, so each card moves towards the front and the cards after i keep
    // their places until their turn. A deck of two cards or fewer stays in order.
    for (std::size_t i = 2; i < count; ++i) {
        moveElement(dealDeck, i, eng::arc4random() % i);
    }
}

void CardTable::suffleCards1(int passes, uint32_t modulus) {
    // A remainder by zero is undefined, so a zero modulus means no pass at all.
    if (modulus == 0) return;
    for (int i = 0; i < passes && static_cast<std::size_t>(i) < dealDeck->count(); ++i) {
        // The pass goes by position, not by card: when the card at i moves further back, the next
        // one slides into i and is passed over.
        moveElement(dealDeck, static_cast<std::size_t>(i), eng::arc4random() % modulus);
    }
}

void CardTable::suffelCards(int passes, uint32_t modulus) {
    shuffleFirstPass();
    suffleCards1(passes, modulus);
}

void CardTable::exchangePass(int passes, uint32_t modulus) {
    if (modulus == 0) return;
    const std::size_t count = dealDeck->count();
    for (int i = 0; i < passes && static_cast<std::size_t>(i) < count; ++i) {
        const std::size_t other = eng::arc4random() % modulus;
        // The exchange needs two different positions, and the modulus may exceed the deck: with 40
        // cards and modulus 52, a draw of 45 is skipped.
        if (other == static_cast<std::size_t>(i) || other >= count) continue;
        exchangeElements(dealDeck, static_cast<std::size_t>(i), other);
    }
}

card* CardTable::drawCard() {
    if (dealDeck->empty()) return nullptr;
    const std::size_t index = eng::arc4random() % dealDeck->count();
    card* drawn = dealDeck->at<card>(index);  // the master deck keeps it alive
    dealDeck->removeObjectAtIndex(index);
    return drawn;
}

cardDetails* CardTable::addCardGraphics(cards::PicturePlacer& layer, eng::Array* pile, float x, float y, float scale,
                                        bool faceUp, eng::Node* parent) {
    // A missing pile is refused before the draw, which would otherwise take a card out of the deal
    // deck for nothing.
    if (!pile) return nullptr;
    card* drawn = drawCard();
    if (!drawn) {
        eng::log("cards", "no card left to deal");
        return nullptr;
    }
    cardDetails* details = cardDetails::create();
    details->imageName = drawn->imageName;
    // The record's own value stays at -1 here; this index leads back to value and suit through
    // cardAt().
    details->deckIndex = drawn->deckIndex;
    details->pile = pile;
    details->faceUp = faceUp;
    const std::string& picture = faceUp ? drawn->imageName->str() : backImage;
    details->sprite = layer.addGraphics(x, y, picture.c_str(), parent);
    if (details->sprite) details->sprite->setScale(scale);
    // The record joins the pile even when no picture could be made, which is why the other methods
    // test the sprite first.
    pile->addObject(details);
    return details;
}

cardDetails* CardTable::addCardSpace(cards::PicturePlacer& layer, eng::Array* pile, float x, float y, const char* imageName,
                                     float scale, eng::Node* parent) {
    if (!pile) return nullptr;
    // The imageName of this record stays null, which is what makes isBase() true; the picture name
    // goes to the sprite alone.
    cardDetails* base = cardDetails::create();
    base->pile = pile;
    base->sprite = layer.addGraphics(x, y, imageName, parent);
    if (base->sprite) base->sprite->setScale(scale);
    pile->addObject(base);
    return base;
}

eng::Array* CardTable::addCardSpace1(cards::PicturePlacer& layer, eng::Array* group, float x, float y, float scale,
                                     eng::Node* parent) {
    if (!group) return nullptr;
    eng::Array* pile = eng::Array::create();
    // The base record goes in first, so the pile already has its element 0 when it joins the
    // group.
    addCardSpace(layer, pile, x, y, cards::cardPlaceImage, scale, parent);
    group->addObject(pile);
    return pile;
}

void CardTable::setCardImage(cardDetails* details) const {
    if (!details || details->isBase()) return;
    if (details->sprite) details->sprite->setTexture(details->imageName->str());
    // The flag changes even for a card without a picture.
    details->faceUp = true;
}

void CardTable::setBackImage(cardDetails* details) const {
    if (!details || details->isBase()) return;
    if (details->sprite) details->sprite->setTexture(backImage);
    details->faceUp = false;
}

void CardTable::setUndoData(eng::Array* stack) {
    // Clearing comes before the null test, so a null stack leaves nothing to undo.
    undoList->removeAllObjects();
    if (!stack) return;
    for (eng::Object* object : *stack) {
        auto* details = static_cast<cardDetails*>(object);
        undoData* record = undoData::create();
        if (details->sprite) {
            // The cast drops the fraction, so 120.75 is kept as 120.
            record->x = static_cast<int>(details->sprite->getPositionX());
            record->y = static_cast<int>(details->sprite->getPositionY());
        }
        record->faceUp = details->faceUp;
        record->card = details;
        // This is read from the card itself, so the call has to come before the move changes the
        // card's pile.
        record->pile = details->pile;
        undoList->addObject(record);
    }
}

void CardTable::EmptyList(eng::Array* pile) {
    if (!pile) return;
    // Stopping at one element spares the base record, and a list with no elements is left alone
    // too.
    while (pile->count() > 1) {
        auto* top = pile->last<cardDetails>();
        // The picture is detached while the record is still in the pile, since removing the record
        // may free it.
        if (top->sprite) top->sprite->removeFromParent();
        pile->removeLastObject();
    }
}

card* CardTable::cardAt(int deckIndex) const {
    // Cast to an unsigned type, -1 would become a huge index.
    if (deckIndex < 0) return nullptr;
    return masterDeck->at<card>(static_cast<std::size_t>(deckIndex));
}
