// The table as the scripted runner dumps it: every pile bottom to top without
// its base record, the counters and the dialog state.
#include "cards/table/TableStateWriter.h"
#include "games/klondike/SolitairbasicGameScene.h"

std::string SolitairbasicGameScene::gameStateJson() const {
    return TableStateWriter(cardTable)
        .field("game", scoring() == klondike::Scoring::Vegas ? "vegas" : "klondike")
        .pile("stock", stockPile)
        .pile("waste", wastePile)
        .group("foundations", foundations)
        .group("tableau", tableau)
        .field("score", score)
        .field("moves", moves)
        .field("points", points)
        .field("elapsed", clock.elapsed)
        .field("gameState", gameState)
        .field("layerScale", static_cast<double>(layerScale))
        .field("popup", bPopup)
        .field("undo", static_cast<uint64_t>(cardTable.undoList->count()))
        .finish();
}
