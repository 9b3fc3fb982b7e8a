/*
 * Counts the cards in the air and drives the input lock from that count: fly() locks on the step
 * from 0 to 1, and finished() unlocks on the step back to 0. An arrival and an early land() both
 * go through finished().
 */
#include "cards/table/CardFlights.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr int FLIGHT_TAG = 0x4b4c;  // the move of a card flying to its pile
}

void CardFlights::fly(cardDetails* details, const eng::Vec2& target, float seconds, std::function<void()> landed) {
    if (!details || !details->sprite) return;
    land(details);  // a card flies to one place at a time
    if (inFlight_++ == 0 && lock_) lock_(true);
    eng::Action* flight = eng::Sequence::create(eng::MoveTo::create(seconds, target),
                                                eng::CallFunc::create([this, landed = std::move(landed)]() {
                                                    // Counted down before `landed` runs, so after the
                                                    // last flight the lock is already released when the
                                                    // table hears of the arrival.
                                                    finished();
                                                    if (landed) landed();
                                                }));
    flight->setTag(FLIGHT_TAG);
    details->sprite->runAction(flight);
}

bool CardFlights::land(cardDetails* details) {
    if (!details || !details->sprite || !details->sprite->getActionByTag(FLIGHT_TAG)) return false;
    details->sprite->stopActionByTag(FLIGHT_TAG);
    finished();
    return true;
}

void CardFlights::reset() {
    const bool wasLocked = inFlight_ > 0;
    inFlight_ = 0;
    if (wasLocked && lock_) lock_(false);
}

void CardFlights::finished() {
    // A landing reported when nothing is counted, as after reset(), must not take the count below
    // 0.
    if (inFlight_ == 0) return;
    if (--inFlight_ == 0 && lock_) lock_(false);
}
