#pragma once
// The game clock of a table: once started it ticks every second on its node,
// counting the seconds played while it counts, and tells the table each tick.
#include <functional>
#include <string>

namespace eng {
class Node;
}

class GameClock {
public:
    using Tick = std::function<void(int elapsed)>;
    GameClock(const char* key, float interval = 1.0f) : key_(key), interval_(interval) {}

    // Starts ticking on `node` unless it already does; false when it already ran.
    bool start(eng::Node& node, Tick tick);
    void stop(eng::Node& node);
    // One tick: the count grows while the clock counts.
    void tick();

    bool stopped() const { return stopped_; }
    // While false the clock runs but the seconds do not grow (a paused game).
    bool counting = true;
    int elapsed = 0;
    int minutes() const { return elapsed / 60; }
    int seconds() const { return elapsed % 60; }
    void reset() { elapsed = 0; }

    // "Time: m:s" without leading zeros.
    static std::string text(int elapsed);

private:
    const char* key_;
    float interval_;
    bool stopped_ = true;
    Tick tick_;
};
