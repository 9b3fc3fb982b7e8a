// One level of undo: the cards of the last move go back where they were, the
// card the move turned over is turned face down again, and exactly what the
// move earned (points and moves) is taken back, with the cards' marks as they
// were before it: no sequence of moves and undos changes the score. Dropped
// cards that did not land go back the same way, changing nothing.
#include "engine/scene/Sprite.h"
#include "games/klondike/SolitairbasicGameScene.h"
#include "record/gameData.h"

void SolitairbasicGameScene::undoOperation(eng::Array* records) {
    if (!records) return;
    const eng::RefPtr<eng::Array> held = records;  // may be our own undo list
    // A card that left its pile takes the move back (the bubble rises where the
    // cards are now); cards that never left change nothing.
    for (std::size_t k = 0; k < records->count(); ++k) {
        const undoData* record = records->at<undoData>(k);
        if (record->card && record->pile && record->card->pile != record->pile) {
            takeBackLastMove(records, record->card->pile);
            break;
        }
    }
    for (std::size_t k = 0; k < records->count(); ++k) {
        const undoData* record = records->at<undoData>(k);
        const eng::RefPtr<cardDetails> moved = record->card;
        eng::Array* src = record->pile;
        if (!moved || !src) continue;
        eng::Array* cur = moved->pile;

        // Only the card the move itself turned over goes face down again: a
        // card that was already open (a King alone on its column, the waste's
        // next card) stays playable.
        if (k == 0 && cur != src && src->count() > 1 && src->last<cardDetails>() == turnedUpByLastMove.get()) {
            setBackImage(src->last<cardDetails>());
        }
        if (src == stockPile.get()) setBackImage(moved);

        endFlight(moved);
        bringToFront(moved);
        if (moved->sprite) moved->sprite->setPosition(static_cast<float>(record->x), static_cast<float>(record->y));
        if (cur) cur->removeObject(moved);
        moved->pile = src;
        src->addObject(moved);
    }
    records->removeAllObjects();
    turnedUpByLastMove.reset();
    lastMove = {};
}

void SolitairbasicGameScene::takeBackLastMove(eng::Array* records, eng::Array* from) {
    if (!lastMove.valid) return;  // a draw earns and costs nothing
    for (std::size_t k = 0; k < records->count() && k < lastMove.scoredBefore.size(); ++k) {
        if (cardDetails* moved = records->at<undoData>(k)->card) moved->scored = lastMove.scoredBefore[k];
    }
    movePoints = -lastMove.earned.points;
    moves -= lastMove.earned.moves;
    score += movePoints;
    points += movePoints;
    showCountLabels();
    // The stored score follows, so that a move and its undo never leave points behind.
    gameData* data = gameData::getData();
    data->score = points;
    data->save();
    scoreBubble(from, movePoints);
}
