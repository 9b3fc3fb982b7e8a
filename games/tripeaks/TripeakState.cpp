// The TriPeaks table as the scripted runner dumps it, and as the card model sees it.
#include "cards/model/CoverLayout.h"
#include "cards/table/TablePiles.h"
#include "cards/table/TableStateWriter.h"
#include "games/tripeaks/TriPeaksModelRules.h"
#include "games/tripeaks/TriPeaksRules.h"
#include "games/tripeaks/TripeakScene.h"

using namespace tripeaks::layout;

std::string TripeakScene::gameStateJson() const {
    return TableStateWriter(cardTable)
        .field("game", "tripeaks")
        .groupWithoutBase("rows", rows)
        .pile("stock", stockPile)
        .pile("waste", wastePile)
        .field("score", score)
        .field("elapsed", elapsed)
        .field("cardBonus", cardBonus)
        .field("bestScore", bestScore)
        .field("timerStarted", timerStarted)
        .field("popup", bPopup)
        .field("undo", static_cast<uint64_t>(cardTable.undoList->count()))
        .finish();
}

int TripeakScene::placeOf(const cardDetails* details) const {
    if (!details) return -1;
    for (int row = 0; row < ROWS; ++row) {
        // The layout functions number rows from 1, the loop from 0. A card matches only if its
        // height equals the row's exactly.
        if (details->layoutY != rowY(row + 1)) continue;
        for (int k = 0; k < ROW_SIZES[static_cast<std::size_t>(row)]; ++k) {
            // The computed x is cut to a whole number before comparing, so 412.5 matches a card at
            // 412. It depends on screenWidth, which must be the same as when the card was dealt.
            if (static_cast<int>(cardX(screenWidth, row + 1, k)) == details->layoutX) return tripeaks::placeOf(row, k);
        }
    }
    return -1;
}

model::Table TripeakScene::snapshot() const {
    // The pile lookups below are used without a null check, so this empty table must already
    // contain every place, the stock and the waste.
    model::Table table = tripeaks::ModelRules::emptyTable();
    for (eng::Object* row : *rows) {
        for (eng::Object* element : *static_cast<eng::Array*>(row)) {
            const auto* details = static_cast<cardDetails*>(element);
            const int place = placeOf(details);
            if (place < 0) continue;
            // Each place is a pile of its own; one whose card has been played stays empty.
            table.find(model::CoverLayout::pileOf(place))->cards.push_back(TablePiles::cardOf(cardTable, *details));
        }
    }
    const auto cardsOf = [this](const eng::Array* pile, std::vector<model::Card>& into) {
        // Starts at 1 to leave out the empty place and keeps the order, so the last card pushed is
        // the top one. Cards in bonusCards lie in no pile and are left out.
        for (std::size_t i = 1; i < pile->count(); ++i) into.push_back(TablePiles::cardOf(cardTable, *pile->at<cardDetails>(i)));
    };
    cardsOf(stockPile, table.find({model::PileRole::Stock, 0})->cards);
    cardsOf(wastePile, table.find({model::PileRole::Waste, 0})->cards);
    table.cardBonus = cardBonus;
    return table;
}
