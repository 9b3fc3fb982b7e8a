// The table as the runner dumps it: the columns and the stock groups bottom to
// top, the runs carried off, the counters and the dialog state.
#include "cards/table/TableStateWriter.h"
#include "games/spider/SpiderGameScene.h"

std::string SpiderGameScene::gameStateJson() const {
    return TableStateWriter(cardTable)
        .field("game", "spider")
        .group("tableau", tableau)
        .groupWithoutBase("stock", stockGroups)
        .field("completed", runsCarriedOff())
        .field("score", score)
        .field("moves", moves)
        .field("points", points)
        .field("elapsed", clock.elapsed)
        .field("busy", busy)
        .field("popup", bPopup)
        .field("undo", static_cast<uint64_t>(cardTable.undoList->count()))
        .finish();
}
