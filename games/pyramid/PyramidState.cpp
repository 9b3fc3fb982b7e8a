// The Pyramid table as the scripted runner dumps it, and as the card model sees it.
#include <algorithm>

#include "cards/model/CoverLayout.h"
#include "cards/table/TablePiles.h"
#include "cards/table/TableStateWriter.h"
#include "games/pyramid/PyramidModelRules.h"
#include "games/pyramid/PyramidScene.h"

// Hands the rows and piles to the writer as they stand, without the sorting out of removed cards
// that snapshot() does.
std::string PyramidScene::gameStateJson() const {
    return TableStateWriter(cardTable)
        .field("game", "pyramid")
        .groupWithoutBase("rows", rows)
        .pile("stock", stockPile)
        .pile("waste", wastePile)
        .pile("discard", discardPile)
        .field("score", score)
        .field("timeLeft", timeLeft)
        .field("flipsLeft", flipsLeft)
        .field("bestScore", bestScore)
        .field("resultShown", resultShown)
        .field("popup", bPopup)
        .field("undo", static_cast<uint64_t>(cardTable.undoList->count()))
        .finish();
}

// Builds the solver's view of the table from the live piles and leaves the scene unchanged. Each
// pile looked up here must exist in the empty table, since the result of find() is used unchecked.
model::Table PyramidScene::snapshot() const {
    model::Table table = pyramid::ModelRules::emptyTable();
    std::vector<model::Card> removed;
    for (int row = 0; row < pyramid::layout::ROWS; ++row) {
        const eng::Array* cards = rowAt(row);
        for (std::size_t k = 0; k < cards->count(); ++k) {
            const model::Card card = TablePiles::cardOf(cardTable, *cards->at<cardDetails>(k));
            const int place = model::CoverLayout::pyramidPlace(row, static_cast<int>(k));
            // A card taken from a row is turned face down, and isFree() counts such a slot as
            // gone; here it goes to the discard pile, while k still gives the place of the cards
            // after it.
            if (card.faceUp) table.find(model::CoverLayout::pileOf(place))->cards.push_back(card);
            else removed.push_back(card);
        }
    }
    const auto cardsOf = [this](const eng::Array* pile, std::vector<model::Card>& into) {
        // Element 0 is skipped because it is no card in play: touchStock() too draws only when
        // count() is above 1.
        for (std::size_t i = 1; i < pile->count(); ++i) into.push_back(TablePiles::cardOf(cardTable, *pile->at<cardDetails>(i)));
    };
    cardsOf(stockPile, table.find({model::PileRole::Stock, 0})->cards);
    cardsOf(wastePile, table.find({model::PileRole::Waste, 0})->cards);
    cardsOf(discardPile, removed);
    // Removed cards lie face up in deck order, wherever their pictures went.
    for (model::Card& card : removed) card.faceUp = true;
    // Sorting gives the same discard pile whatever order the cards left in: deck indexes 30, 4, 17
    // become 4, 17, 30.
    std::sort(removed.begin(), removed.end(),
              [](const model::Card& a, const model::Card& b) { return a.deckIndex < b.deckIndex; });
    table.find({model::PileRole::Discard, 0})->cards = removed;
    table.turnsLeft = flipsLeft;
    return table;
}
