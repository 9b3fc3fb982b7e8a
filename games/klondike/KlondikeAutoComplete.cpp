// The end of a decided game: once accepted, the table flies one card from each
// column to its foundation every 0.4 s; Standard scoring adds a time bonus.
#include "record/gameData.h"
#include "record/gameSound.h"
#include "games/klondike/KlondikeLayout.h"
#include "games/klondike/SolitairbasicGameScene.h"

using namespace klondike::layout;

void SolitairbasicGameScene::autoComplete1() {
    // The table finishes the game now; the last move by hand can no longer be taken back.
    emptyundoList();
    schedule([this](float dt) { autoComplete(dt); }, AUTO_COMPLETE_INTERVAL, AUTO_COMPLETE_KEY);
}

void SolitairbasicGameScene::autoComplete(float) {
    for (eng::Object* object : *tableau) {
        auto* column = static_cast<eng::Array*>(object);
        if (column->count() < 2) continue;
        emptymoveStack();
        cardDetails* top = column->last<cardDetails>();
        cardTable.moveStack->addObject(top);
        eng::Array* dest = findDestStack(top);
        if (dest && canMove(cardTable.moveStack, dest)) {
            bringToFront(top);
            moveOnStack(cardTable.moveStack, dest, true);
            emptymoveStack();
        }
    }
    emptymoveStack();
    for (eng::Object* object : *tableau) {
        if (static_cast<eng::Array*>(object)->count() > 1) return;
    }

    unschedule(AUTO_COMPLETE_KEY);
    gameSound::playEffect(gameSound::Effect::GameWon);
    if (clock.elapsed < 1 || scoring() != klondike::Scoring::Standard) return;
    const int bonus = TIME_BONUS / clock.elapsed;
    movePoints = bonus;
    score += bonus;
    points += bonus;
    showCountLabels();
    gameData* data = gameData::getData();
    data->score = points;
    data->save();
}
