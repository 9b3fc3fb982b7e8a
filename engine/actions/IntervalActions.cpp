/*
 * Implements actions that take time, and those that combine others. The simple ones read the
 * target's state in startWithTarget() and set an absolute value from it in update(), with t as the
 * finished fraction. Sequence, Spawn, Repeat and RepeatForever override step() instead and drive
 * inner actions through start, step, isDone and stop. They retain what they hold, and check
 * target_ again after inner steps because an inner action may stop the whole. Time left over when
 * one action or round ends is passed on to the next, so frame boundaries add no delay.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/actions/ActionEndTolerance.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {

// The copies are not retained here; the Sequence or Spawn built from them does that in init().
template <class T>
std::vector<FiniteTimeAction*> clonedAll(const std::vector<T*>& actions) {
    std::vector<FiniteTimeAction*> copies;
    for (const T* action : actions) copies.push_back(action->clone());
    return copies;
}

void retainAll(const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) action->retain();
}

// Balances retainAll(). The list is emptied so that no released pointer stays in it.
void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) action->release();
    actions.clear();
}

// The reverse of each action from `first` to `last`; none when one of them has none.
template <class It>
std::optional<std::vector<FiniteTimeAction*>> reversedEach(It first, It last) {
    std::vector<FiniteTimeAction*> reversed;
    for (; first != last; ++first) {
        FiniteTimeAction* back = (*first)->reverse();
        if (!back) return std::nullopt;
        reversed.push_back(back);
    }
    return reversed;
}

// Dropping null entries once, in init(), lets every later loop use the actions without a check.
std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> kept;
    for (FiniteTimeAction* action : actions)
        if (action) kept.push_back(action);
    return kept;
}

}  // namespace

// --- MoveTo / MoveBy ---

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createAutoreleased<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not at creation, so a move that follows another in a sequence begins
    // where that one left the node.
    if (target) start_ = target->getPosition();
}

void MoveTo::update(float t) {
    // The end is set exactly at t = 1, since start + (end - start) may miss it by a rounding
    // error.
    if (target_) target_->setPosition(t >= 1 ? end_ : start_ + (end_ - start_) * t);
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createAutoreleased<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Computed from the start and not added to the current position, so rounding does not build up
    // over the frames. It also means that a position set by other code during the move is
    // overwritten at the next update.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

// The opposite offset, applied from wherever the node stands when the reverse starts.
MoveBy* MoveBy::reverse() const { return create(duration_, delta_ * -1.0f); }

// --- ScaleTo / ScaleBy ---

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return createAutoreleased<ScaleTo>(duration, sx, sy); }

bool ScaleTo::init(float duration, float sx, float sy) {
    endX_ = sx;
    endY_ = sy;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    if (t >= 1)
        target_->setScale(endX_, endY_);
    else
        target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy) { return createAutoreleased<ScaleBy>(duration, sx, sy); }

bool ScaleBy::init(float duration, float sx, float sy) {
    byX_ = sx;
    byY_ = sy;
    return initWithDuration(duration);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleBy::update(float t) {
    if (!target_) return;
    // The factor applies to the scale found at the start: from 2 with a factor of 1.5 the end is
    // 3, and t = 0.5 gives 2.5.
    const float endX = startX_ * byX_, endY = startY_ * byY_;
    target_->setScale(startX_ + (endX - startX_) * t, startY_ + (endY - startY_) * t);
}

ScaleBy* ScaleBy::clone() const { return create(duration_, byX_, byY_); }

ScaleBy* ScaleBy::reverse() const {
    if (byX_ == 0 || byY_ == 0) return nullptr;  // a scale to nothing cannot be undone
    // Inverse factors undo the change: scaling by 4 and then by 0.25 returns to the first scale.
    return create(duration_, 1 / byX_, 1 / byY_);
}

// --- RotateBy / RotateTo ---

RotateBy* RotateBy::create(float duration, float degrees) { return createAutoreleased<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
    by_ = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + by_ * t);
}

RotateBy* RotateBy::clone() const { return create(duration_, by_); }

RotateBy* RotateBy::reverse() const { return create(duration_, -by_); }

RotateTo* RotateTo::create(float duration, float degrees) { return createAutoreleased<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getRotation();
}

void RotateTo::update(float t) {
    if (!target_) return;
    // The short way round.
    float turn = std::fmod(end_ - start_, 360.0f);
    // The remainder lies between -360 and 360, so one correction is enough. From 350 to 10 it is
    // -340, which becomes 20, and the node ends at 370, the same direction as 10. A turn of
    // exactly 180 either way is left as it is.
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    target_->setRotation(start_ + turn * t);
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

// --- FadeTo ---

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createAutoreleased<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // Worked out in float because the difference may be negative: from 200 to 100, t = 0.25 gives
    // 175.
    const float value = static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * t;
    // Clamped before the cast, so a t outside 0 to 1 cannot wrap the 8-bit opacity around. lround
    // takes the nearest step instead of cutting off the fraction.
    target_->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f))));
}

FadeTo* FadeTo::clone() const { return create(duration_, end_); }

// --- DelayTime ---

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }

DelayTime* DelayTime::clone() const { return create(duration_); }

DelayTime* DelayTime::reverse() const { return create(duration_); }

// --- Sequence ---

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    actions_ = withoutNulls(actions);
    retainAll(actions_);
    // Summed in double, so a long list of short actions loses less to rounding before the final
    // cast.
    double total = 0;
    for (const FiniteTimeAction* action : actions_) total += action->getDuration();
    return initWithDuration(static_cast<float>(total));
}

Sequence::~Sequence() { releaseAll(actions_); }

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Nothing inside is started yet; step() starts each action when its turn comes, so it reads
    // the target as the earlier ones left it.
    current_ = 0;
    started_ = false;
}

// Runs as many actions as fit into the frame. With durations 0.5 and 1.0, 0.4 elapsed and a dt of
// 0.2, the first action ends at 0.5 and the second starts at once with a step of 0.1. An instant
// action has no duration, so what is left of the frame goes on unchanged to the one after it.
void Sequence::step(float dt) {
    firstTick_ = false;
    elapsed_ += std::max(dt, 0.0f);
    double startOfCurrent = 0;
    // The time at which the current action was due to start, measured from the start of the
    // sequence.
    for (std::size_t i = 0; i < current_; ++i) startOfCurrent += actions_[i]->getDuration();
    while (current_ < actions_.size()) {
        if (!target_) return;  // stopped by one of its own actions
        FiniteTimeAction* action = actions_[current_];
        float stepTime = dt;
        if (!started_) {
            // An action that starts mid-frame gets what is left of the frame.
            action->startWithTarget(target_);
            started_ = true;
            const double leftover = elapsed_ - startOfCurrent;
            // A leftover within the tolerance counts as rounding noise. The action still gets a
            // step, of length zero, so an instant action at the very end of the frame runs now.
            stepTime = leftover <= kActionEndTolerance ? 0.0f : static_cast<float>(leftover);
        }
        action->step(stepTime);
        // The target is checked first: if the step stopped this sequence, stop() has already dealt
        // with the inner action.
        if (!target_ || !action->isDone()) return;
        action->stop();
        startOfCurrent += action->getDuration();
        ++current_;
        started_ = false;
    }
}

bool Sequence::isDone() const { return current_ >= actions_.size(); }

void Sequence::stop() {
    // Stops just the action in progress. Earlier ones were stopped in step() as they ended, and
    // later ones never started.
    if (started_ && current_ < actions_.size()) actions_[current_]->stop();
    started_ = false;
    ActionInterval::stop();
}

Sequence* Sequence::clone() const { return createWithVector(clonedAll(actions_)); }

Sequence* Sequence::reverse() const {
    // Both the order and each action are turned round: A, B becomes reverse B, reverse A. If one
    // has no reverse, the whole has none and the result is null.
    const auto reversed = reversedEach(actions_.rbegin(), actions_.rend());
    return reversed ? createWithVector(*reversed) : nullptr;
}

// --- Spawn ---

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    actions_ = withoutNulls(actions);
    retainAll(actions_);
    float longest = 0;
    // The longest action sets the duration; 1, 3 and 2 give 3, and an empty list gives 0.
    for (const FiniteTimeAction* action : actions_) longest = std::max(longest, action->getDuration());
    return initWithDuration(longest);
}

Spawn::~Spawn() { releaseAll(actions_); }

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (FiniteTimeAction* action : actions_) action->startWithTarget(target);
}

void Spawn::step(float dt) {
    // Every action gets its first step, even one that lasts no time at all.
    const bool first = firstTick_;
    // Cleared before the loop, since isDone() answers false for a list with actions while it is
    // set.
    firstTick_ = false;
    elapsed_ += std::max(dt, 0.0f);
    for (FiniteTimeAction* action : actions_) {
        // Checked before each action, because the one before it may have stopped this Spawn; the
        // rest must then not run.
        if (!target_) return;
        if (first || !action->isDone()) action->step(dt);
    }
}

bool Spawn::isDone() const {
    // Before the first step a Spawn of instant actions must not count as done, or they would never
    // run. An empty one has nothing to wait for and is done at once.
    if (firstTick_ && !actions_.empty()) return false;
    for (const FiniteTimeAction* action : actions_)
        if (!action->isDone()) return false;
    return true;
}

void Spawn::stop() {
    for (FiniteTimeAction* action : actions_) action->stop();
    ActionInterval::stop();
}

Spawn* Spawn::clone() const { return createWithVector(clonedAll(actions_)); }

Spawn* Spawn::reverse() const {
    // The order is kept here, unlike in Sequence, because all the actions start together.
    const auto reversed = reversedEach(actions_.begin(), actions_.end());
    return reversed ? createWithVector(*reversed) : nullptr;
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return createAutoreleased<Repeat>(action, times); }

// Refuses a missing action. Zero times is accepted: the duration is 0 and isDone() is true from
// the start.
bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    times_ = times;
    done_ = 0;
    return initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    inner_->startWithTarget(target);
}

// Steps the inner action and, when a round ends, begins the next within the same frame. With an
// inner duration of 0.5, 0.4 elapsed and a dt of 0.2, the first round ends, the leftover is 0.6 -
// 1 * 0.5 = 0.1, and the second round gets a step of 0.1. One long frame may finish several
// rounds.
void Repeat::step(float dt) {
    firstTick_ = false;
    elapsed_ += std::max(dt, 0.0f);
    const double innerDuration = inner_->getDuration();
    float budget = dt;
    while (done_ < times_) {
        inner_->step(budget);
        if (!target_ || !inner_->isDone()) return;
        inner_->stop();
        // Counted before the restart, so the inner action is left stopped after the last round.
        // stop() relies on this when it compares the two counters.
        if (++done_ >= times_) return;
        inner_->startWithTarget(target_);
        // Taken from the total elapsed time and not from the previous leftover, so errors do not
        // add up over many rounds.
        const double leftover = elapsed_ - done_ * innerDuration;
        // Unless the round lasts no time, a leftover this small waits for the next frame. Rounds
        // without duration go on here, so all of them can run in a single step.
        if (innerDuration > 0 && leftover <= kActionEndTolerance) return;
        budget = static_cast<float>(std::max(0.0, leftover));
    }
}

bool Repeat::isDone() const { return done_ >= times_; }

void Repeat::stop() {
    if (done_ < times_) inner_->stop();
    ActionInterval::stop();
}

// The inner action is cloned too, since it holds the progress of its run and cannot serve two
// repeats at once.
Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(back, times_) : nullptr;
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action) { return createAutoreleased<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    return true;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    inner_->step(dt);
    // A loop, because one frame may cover several rounds: with a duration of 1 and an elapsed time
    // of 2.25, the leftovers are 1.25 and then 0.25, and the third round goes on from there.
    while (target_ && inner_->isDone()) {
        // Read before the inner action is stopped and restarted, while its elapsed time still
        // belongs to the round that ended.
        const double leftover = static_cast<double>(inner_->getElapsed()) - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A round that lasts no time runs once per frame, not endlessly.
        if (inner_->getDuration() <= 0 || leftover <= kActionEndTolerance) return;
        inner_->step(static_cast<float>(leftover));
    }
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    // Gives null both when the inner action has no reverse and when that reverse is not an
    // interval action, which this class needs for its elapsed time.
    auto* back = dynamic_cast<ActionInterval*>(inner_->reverse());
    return back ? create(back) : nullptr;
}

}  // namespace eng
