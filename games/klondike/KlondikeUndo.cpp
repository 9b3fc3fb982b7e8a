// One level of undo: the cards of the last move go back where they were, the
// card the move turned over is turned face down again, and the points the move
// earned are taken back. Dropped cards that did not land go back the same way.
#include "engine/scene/Sprite.h"
#include "games/klondike/SolitairbasicGameScene.h"

void SolitairbasicGameScene::undoOperation(eng::Array* records) {
    if (!records) return;
    const eng::RefPtr<eng::Array> held = records;  // may be our own undo list
    for (std::size_t k = 0; k < records->count(); ++k) {
        const undoData* record = records->at<undoData>(k);
        const eng::RefPtr<cardDetails> moved = record->card;
        eng::Array* src = record->pile;
        if (!moved || !src) continue;
        eng::Array* cur = moved->pile;
        // Cards put back after a drop that did not land keep their marks: a tap
        // must not let a card earn its points again.
        const bool putBack = cur == src;
        if (!putBack) moved->scored = false;

        if (k == 0 && !putBack && src->count() > 1) {
            cardDetails* uncovered = src->last<cardDetails>();
            cardDetails* beneath = src->at<cardDetails>(src->count() - 2);
            beneath->scored = false;
            // Only the card the move itself turned over goes face down again: a
            // card that was already open (a King alone on its column, the waste's
            // next card) stays playable.
            if (uncovered == turnedUpByLastMove.get()) {
                uncovered->scored = false;
                setBackImage(uncovered);
            }
        }
        if (src == stockPile.get()) {
            setBackImage(moved);
            moved->scored = false;
        }

        if (klondike::undoIsScored(kindOf(cur), kindOf(src))) {
            klondike::UndoneCard undone;
            undone.cur = kindOf(cur);
            undone.src = kindOf(src);
            undone.samePile = cur == src;
            undone.wasteHasCards = wastePile->count() > 1;
            undone.srcTopOnFaceDown =
                src != cur && src->count() > 1 && !src->at<cardDetails>(src->count() - 2)->faceUp;
            const klondike::Deduction deduction = klondike::undoDeduction(scoring(), undone);
            movePoints = deduction.points;
            moves += deduction.moves;
            score += deduction.points;
            points += deduction.points;
            showCountLabels();
            scoreBubble(cur, deduction.points);
        }

        endFlight(moved);
        bringToFront(moved);
        if (moved->sprite) moved->sprite->setPosition(static_cast<float>(record->x), static_cast<float>(record->y));
        if (cur) cur->removeObject(moved);
        moved->pile = src;
        src->addObject(moved);
    }
    records->removeAllObjects();
    turnedUpByLastMove.reset();
}
