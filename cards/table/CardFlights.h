#pragma once
// Cards flying to their place. A table whose flights lock input is told when
// the first card takes off and when the last one lands; a flight can be ended
// at once when an undo or a restart takes its card elsewhere.
#include <functional>

#include "cards/CardRecords.h"
#include "engine/base/Geometry.h"

class CardFlights {
public:
    // locked(true) when the first flight starts, locked(false) when the last ends.
    using InputLock = std::function<void(bool locked)>;
    explicit CardFlights(InputLock lock = {}) : lock_(std::move(lock)) {}

    // Flies the card's picture to `target` (its parent's coordinates) over
    // `seconds`; `landed` runs when it arrives, not when the flight is ended early.
    void fly(cardDetails* details, const eng::Vec2& target, float seconds, std::function<void()> landed = {});
    // Ends the card's flight where the picture is now; false when it was not flying.
    bool land(cardDetails* details);
    // Forgets every flight: their pictures left the table with a restart.
    void reset();
    int inFlight() const { return inFlight_; }

private:
    void finished();
    InputLock lock_;
    int inFlight_ = 0;
};
