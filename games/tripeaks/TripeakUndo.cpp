// One level of undo on the TriPeaks table: a draw goes back face down onto the
// stock; a table card goes back to its place in its row, lies on its cards
// again (turning them back down) and takes its points and its step of the
// card bonus back.
#include "cards/table/HeadUpDisplay.h"
#include "games/tripeaks/TriPeaksRules.h"
#include "games/tripeaks/TripeakScene.h"

void TripeakScene::undoOperation(eng::Array* list) {
    if (!list) return;
    const eng::RefPtr<eng::Array> held = list;  // may be our own undo list
    for (std::size_t i = 0; i < list->count(); ++i) {
        const undoData* record = list->at<undoData>(i);
        const eng::RefPtr<cardDetails> details = record->card;
        if (!details) continue;
        eng::Array* current = details->pile;
        if (moves.restore(*record, stockPile, wastePile)) {
            showStockCount();
            continue;
        }
        eng::Array* row = record->pile;
        if (rowOf(details) < 0 || current != wastePile.get()) continue;
        wastePile->removeObject(details);
        const std::size_t at = std::min(static_cast<std::size_t>(std::max(details->pileIndex, 0)), row->count());
        row->insertObject(details, at);
        for (cardDetails* below : {details->coversLeft, details->coversRight}) {
            if (!below) continue;
            if (below == details->coversLeft) below->coveredByRight = details;
            else below->coveredByLeft = details;
            if (below->faceUp) setBackImage(below);
        }
        score -= lastPoints;
        HeadUpDisplay::show(scoreLabel, "%d", score);
        points.takeBack(lastPoints);
        cardBonus -= tripeaks::CARD_BONUS_STEP;
    }
    list->removeAllObjects();
}
