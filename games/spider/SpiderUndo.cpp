// One level of undo: the cards of the last move go back where they were, the
// card the move turned over is turned face down again, and each card brought
// back costs the points of the last move again, five more when its column
// shows a face-down card (or nothing) under its top card. Dropped cards that
// did not land go back the same way, at no cost.
#include "engine/scene/Sprite.h"
#include "games/spider/SpiderGameScene.h"
#include "games/spider/SpiderRules.h"

void SpiderGameScene::undoOperation(eng::Array* records) {
    if (!records) return;
    const eng::RefPtr<eng::Array> held = records;  // may be our own undo list
    for (std::size_t k = 0; k < records->count(); ++k) {
        const undoData* record = records->at<undoData>(k);
        const eng::RefPtr<cardDetails> moved = record->card;
        eng::Array* src = record->pile;
        if (!moved || !src) continue;
        eng::Array* cur = moved->pile;

        // Only the card the move itself turned over goes face down again.
        if (k == 0 && cur != src && src->count() > 1 && src->last<cardDetails>() == turnedUpByLastMove.get()) {
            setBackImage(src->last<cardDetails>());
        }
        if (cur != src && isColumn(src) && isColumn(cur)) {
            // The points are the last move's, and they add up over the cards of one undo.
            if (src->count() > 1 && !src->at<cardDetails>(src->count() - 2)->faceUp) {
                movePoints -= spider::UNCOVER_UNDO_COST;
            }
            score += movePoints;
            // Each card counts as a move taken back, but the count never goes
            // below zero: a first move of several cards undone shows no moves.
            if (moves > 0) --moves;
            showCountLabels();
            scoreBubble(cur, movePoints);
        }

        bringToFront(moved);
        if (moved->sprite) moved->sprite->setPosition(static_cast<float>(record->x), static_cast<float>(record->y));
        if (cur) cur->removeObject(moved);
        moved->pile = src;
        src->addObject(moved);
    }
    movePoints = 0;
    records->removeAllObjects();
    turnedUpByLastMove.reset();
}
