/*
 * Counts time through a scheduled tick: start() registers it and stop() removes it, while clearing
 * `counting` only freezes the count. `elapsed` survives a stop and a new start until reset().
 */
#include "cards/table/GameClock.h"

#include <cstdio>

#include "engine/scene/Node.h"

bool GameClock::start(eng::Node& node, Tick tick) {
    if (!stopped_) return false;
    stopped_ = false;
    counting = true;
    tick_ = std::move(tick);
    node.schedule([this](float) { this->tick(); }, interval_, key_);
    return true;
}

void GameClock::stop(eng::Node& node) {
    if (stopped_) return;
    stopped_ = true;
    node.unschedule(key_);
}

void GameClock::tick() {
    if (!counting) return;
    ++elapsed;
    if (tick_) tick_(elapsed);
}

std::string GameClock::text(int elapsed) {
    char line[48];
    // No padding: 125 seconds read "Time: 2:5".
    std::snprintf(line, sizeof line, "Time: %d:%d", elapsed / 60, elapsed % 60);
    return line;
}
