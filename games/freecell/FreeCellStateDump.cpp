// The table as the scripted runner dumps it: every pile bottom to top without
// its base record, the clock and the dialog state.
#include "cards/table/TableStateWriter.h"
#include "games/freecell/FreecelGameScene.h"

std::string FreecelGameScene::gameStateJson() const {
    return TableStateWriter(cardTable)
        .field("game", "freecell")
        .group("freeCells", freeCells)
        .group("foundations", foundations)
        .group("tableau", tableau)
        .field("elapsed", clock.elapsed)
        .field("gameState", gameState)
        .field("layerScale", static_cast<double>(layerScale))
        .field("popup", bPopup)
        .field("undo", static_cast<uint64_t>(cardTable.undoList->count()))
        .finish();
}
