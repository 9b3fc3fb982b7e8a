/*
 * Changes the running total in the shared game data and writes it to the key-value store at once,
 * so the stored copy follows each change.
 */
#include "cards/table/RunningScore.h"

#include "engine/platform/KeyValueStore.h"
#include "record/gameData.h"

namespace {

void storeRunningTotal() {
    const gameData* data = gameData::getData();
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    store->setDoubleForKey("games", data->games);
    store->setIntegerForKey("score", data->score);
}

}  // namespace

bool RunningScore::add(int& score, int points, int& best) const {
    score += points;
    gameData::getData()->score += points;
    storeRunningTotal();
    // An equal score is no new best: with best 500, reaching 500 answers false and 510 answers
    // true.
    if (score <= best) return false;
    best = score;
    best_.offer(score);
    return true;
}

void RunningScore::takeBack(int points) const {
    gameData::getData()->score -= points;
    storeRunningTotal();
}
