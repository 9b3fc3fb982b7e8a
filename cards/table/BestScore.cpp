/*
 * Reads and raises a stored best score; a score equal to the best is refused, so 0 is never
 * stored.
 */
#include "cards/table/BestScore.h"

#include "engine/platform/KeyValueStore.h"

int BestScore::best() const {
    const int stored = eng::KeyValueStore::getInstance()->getIntegerForKey(key_, 0);
    return stored < 0 ? 0 : stored;
}

bool BestScore::offer(int score) const {
    if (score <= best()) return false;
    eng::KeyValueStore::getInstance()->setIntegerForKey(key_, score);
    return true;
}
