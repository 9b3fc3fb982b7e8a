// One level of undo on the Pyramid table: a draw goes back onto the stock, a
// card whose drop failed goes back to its place, and a pair comes back whole
// (a waste card onto the waste) with its points taken off the score and the
// running total. A removed King and a turn of the waste are not taken back.
#include "cards/table/HeadUpDisplay.h"
#include "games/pyramid/PyramidRules.h"
#include "games/pyramid/PyramidScene.h"

void PyramidScene::setUndoData(eng::Array* stack) {
    cardTable.setUndoData(stack);
    pairOnRecord = false;
}

void PyramidScene::emptyundoList() {
    cardTable.emptyundoList();
    pairOnRecord = false;
}

void PyramidScene::undoOperation(eng::Array* list) {
    if (!list) return;
    const eng::RefPtr<eng::Array> held = list;  // may be our own undo list
    for (std::size_t i = 0; i < list->count(); ++i) {
        const undoData* record = list->at<undoData>(i);
        const eng::RefPtr<cardDetails> details = record->card;
        if (!details) continue;
        eng::Array* current = details->pile;
        if (moves.restore(*record, stockPile, wastePile)) continue;
        // A waste card of a pair comes back from the discard pile.
        if (record->pile.get() == wastePile.get() && current != wastePile.get()) {
            if (current) current->removeObject(details);
            wastePile->addObject(details);
        }
    }
    if (pairOnRecord) {
        // The penalty may have taken some of the pair's points already; the
        // score does not go below 0, and the running total gets back exactly what it gained.
        score = score > pyramid::PAIR_POINTS ? score - pyramid::PAIR_POINTS : 0;
        points.takeBack(pyramid::PAIR_POINTS);
        HeadUpDisplay::show(scoreLabel, "%d", score);
    }
    list->removeAllObjects();
    pairOnRecord = false;
}
