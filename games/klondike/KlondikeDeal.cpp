/*
 * Deals a shuffled deck into the card model. dealModel builds and shuffles the CardTable, then
 * draws from it until no card is left; modelCard turns each drawn card into a model card, and
 * emptyModel supplies the piles that receive them.
 */
#include "games/klondike/KlondikeDeal.h"

#include "cards/CardNames.h"

namespace klondike {
namespace {

model::Card modelCard(const CardTable& deck, const card& drawn, bool faceUp) {
    model::Card result;
    result.deckIndex = drawn.deckIndex;
    result.value = drawn.value;
    result.black = cards::isBlackSuit(drawn.suitName.get());
    const long suit = drawn.suitName ? deck.suitList->indexOfObject(drawn.suitName.get()) : -1;
    // A missing or unlisted suit name falls back to suit 0, so the index is never negative.
    result.suit = suit < 0 ? 0 : static_cast<int>(suit);
    result.faceUp = faceUp;
    return result;
}

}  // namespace

model::Table emptyModel() {
    model::Table table;
    for (int i = 0; i < 7; ++i) table.add({model::PileRole::Column, i});
    for (int k = 0; k < 4; ++k) table.add({model::PileRole::Foundation, k});
    table.add({model::PileRole::Stock, 0});
    table.add({model::PileRole::Waste, 0});
    return table;
}

model::Table dealModel(CardTable& deck) {
    deck.initDeck(cards::klondikeSuits);
    deck.suffelCards(SHUFFLE_PASSES, cards::deckSize);
    model::Table table = emptyModel();
    for (int i = 0; i < 7; ++i) {
        model::Pile& column = *table.find({model::PileRole::Column, i});
        for (int n = 0; n <= i; ++n) {
            // Column 2 gets cards n = 0, 1 and 2, and only the last is face up.
            if (const card* drawn = deck.drawCard()) column.cards.push_back(modelCard(deck, *drawn, n == i));
        }
    }
    // The columns take 1 + 2 + ... + 7 = 28 cards, so a 52-card deck leaves 24 here.
    model::Pile& stock = *table.find({model::PileRole::Stock, 0});
    while (const card* drawn = deck.drawCard()) stock.cards.push_back(modelCard(deck, *drawn, false));
    return table;
}

}  // namespace klondike
