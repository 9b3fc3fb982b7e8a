/*
 * Gives timed and instant actions their progress: step moves the time on or marks the action done,
 * then hands the fraction reached to update.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/actions/ActionEndTolerance.h"

namespace eng {

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(duration, 0.0f);
    elapsed_ = 0;
    firstTick_ = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    // The frame in which an action starts counts: a 0.3 s move ends after 18 frames of 1/60 s.
    firstTick_ = false;
    elapsed_ += std::max(dt, 0.0f);
    // Asking isDone first makes the last update exactly 1 and avoids dividing by a zero duration:
    // with duration 0, an elapsed 0 already counts as done.
    update(isDone() ? 1.0f : static_cast<float>(elapsed_ / duration_));
}

bool ActionInterval::isDone() const { return elapsed_ >= static_cast<double>(duration_) - kActionEndTolerance; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Cleared so that the same action can run again.
    done_ = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    done_ = true;
    update(1);
}

}  // namespace eng
