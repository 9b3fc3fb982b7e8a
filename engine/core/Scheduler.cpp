/*
 * Keeps timed callbacks and per-frame updates in two lists, plus a queue of functions handed over
 * from other threads, and runs them all from update(). Only the queue and its wake-up function are
 * guarded by the mutex, so everything else has to be called on the thread that runs update(). A
 * removal first marks the entry; the lists shrink only when no update() is running, which keeps
 * the iterators and positions of a frame under way valid.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace eng {
namespace {

// Frame steps are floats; a deadline within a microsecond of a frame is due in it.
constexpr double kDueTolerance = 1e-6;

template <class Entry>
void purgeRemoved(std::list<Entry>& entries) {
    entries.remove_if([](const Entry& entry) { return entry.removed; });
}

}  // namespace

void Scheduler::schedule(const Callback& callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback) return;
    unschedule(key, target);  // a second schedule under the same key replaces the first
    Timer timer;
    timer.callback = callback;
    timer.target = target;
    timer.key = key;
    // A negative interval counts as 0, every frame. It is clamped first because the next line may
    // copy it as the delay.
    timer.interval = std::max(0.0, static_cast<double>(interval));
    timer.delay = delay < 0 ? timer.interval : static_cast<double>(delay);
    timer.repeat = repeat;
    timer.paused = paused;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (Timer& timer : timers_)
        if (timer.target == target && timer.key == key) timer.removed = true;
    if (!updating_) purgeRemoved(timers_);
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (Timer& timer : timers_)
        if (timer.target == target) timer.removed = true;
    unscheduleUpdate(target);
    if (!updating_) purgeRemoved(timers_);
}

// Paused timers count as scheduled; a timer on its last run does not, even from inside its own
// callback. Per-frame updates are not looked at.
bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& timer) {
        return !timer.removed && timer.target == target && timer.key == key;
    });
}

void Scheduler::scheduleUpdate(const void* target, const Callback& update, bool paused) {
    if (!update) return;
    unscheduleUpdate(target);
    updates_.push_back(Update{update, target, paused});
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (Update& entry : updates_)
        if (entry.target == target) entry.removed = true;
    if (!updating_) purgeRemoved(updates_);
}

// Pausing freezes elapsed rather than resetting it, so a timer paused 1.5 s into a 2 s interval is
// due 0.5 s after it resumes. Entries scheduled later for the target follow their own paused
// argument.
void Scheduler::pauseTarget(const void* target) {
    for (Timer& timer : timers_)
        if (timer.target == target) timer.paused = true;
    for (Update& entry : updates_)
        if (entry.target == target) entry.paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    for (Timer& timer : timers_)
        if (timer.target == target) timer.paused = false;
    for (Update& entry : updates_)
        if (entry.target == target) entry.paused = false;
}

// Functions queued for the main thread are left alone and still run.
void Scheduler::unscheduleAll() {
    for (Timer& timer : timers_) timer.removed = true;
    for (Update& entry : updates_) entry.removed = true;
    if (!updating_) {
        timers_.clear();
        updates_.clear();
    }
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    if (!function) return;
    std::function<void()> wakeUp;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        mainThreadQueue_.push_back(std::move(function));
        // Copied under the lock but called after it is let go: the mutex is not recursive, so a
        // wake-up that asked hasPendingMainThreadWork() would otherwise lock itself out.
        wakeUp = wakeUp_;
    }
    if (wakeUp) wakeUp();
}

void Scheduler::setMainThreadWakeUp(std::function<void()> wakeUp) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    wakeUp_ = std::move(wakeUp);
}

bool Scheduler::hasPendingMainThreadWork() const {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return !mainThreadQueue_.empty();
}

void Scheduler::update(float dt) {
    // What is scheduled during this frame first runs in the next one.
    const std::size_t updateCount = updates_.size(), timerCount = timers_.size();
    // A callback may call update() again; only the outermost call clears the flag and purges, as
    // the outer loops still hold iterators into the lists.
    const bool nested = updating_;
    updating_ = true;

    std::deque<std::function<void()>> queued;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Swapping the queue out lets its functions run unlocked, so they can queue more work,
        // which then waits for the next frame.
        queued.swap(mainThreadQueue_);
    }
    for (auto& function : queued) function();

    auto perFrame = updates_.begin();
    for (std::size_t i = 0; i < updateCount && perFrame != updates_.end(); ++i, ++perFrame)
        if (!perFrame->removed && !perFrame->paused) perFrame->callback(dt);

    auto timer = timers_.begin();
    for (std::size_t i = 0; i < timerCount && timer != timers_.end(); ++i, ++timer) {
        if (timer->removed || timer->paused) continue;
        timer->elapsed += static_cast<double>(dt);
        const double due = timer->delayDone ? timer->interval : timer->delay;
        // With a due time of 2, an elapsed 1.9999995 passes; the subtraction below would then give
        // a tiny negative, which max() turns into 0.
        if (timer->elapsed + kDueTolerance < due) continue;
        const double sinceLast = timer->elapsed;
        // At most one call per frame; a long frame does not replay missed calls.
        timer->elapsed = std::max(0.0, timer->elapsed - due);
        // For example, interval 0.5 and elapsed 1.7 leave 1.2 after the subtraction and 0.2 after
        // fmod: one call is made now, and the next is due 0.3 s later.
        if (timer->interval > 0 && timer->elapsed >= timer->interval)
            timer->elapsed = std::fmod(timer->elapsed, timer->interval);
        else if (timer->interval == 0)
            timer->elapsed = 0;  // a per-frame callback is given the time of its own frame
        timer->delayDone = true;
        // This call is counted too: with repeat 2, runs reaches 3 on the third call, which is over
        // the limit and makes it the last.
        ++timer->runs;
        // Marked before the call, so the callback sees itself as no longer scheduled
        // and may schedule the same key again.
        if (timer->repeat != REPEAT_FOREVER && timer->runs > timer->repeat) timer->removed = true;
        timer->callback(static_cast<float>(sinceLast));
    }

    updating_ = nested;
    if (!updating_) {
        purgeRemoved(updates_);
        purgeRemoved(timers_);
    }
}

double Scheduler::secondsUntilNextDeadline() const {
    if (hasPendingMainThreadWork()) return 0;
    for (const Update& entry : updates_)
        if (!entry.removed && !entry.paused) return 0;
    // -1 stands for no deadline found, also when every timer is paused. Time left is clamped to 0
    // so that an overdue timer cannot be mistaken for it.
    double soonest = -1;
    for (const Timer& timer : timers_) {
        if (timer.removed || timer.paused) continue;
        const double due = timer.delayDone ? timer.interval : timer.delay;
        const double left = std::max(0.0, due - timer.elapsed);
        if (soonest < 0 || left < soonest) soonest = left;
    }
    return soonest;
}

std::size_t Scheduler::activeCount() const {
    std::size_t count = 0;
    for (const Timer& timer : timers_)
        if (!timer.removed && !timer.paused) ++count;
    for (const Update& entry : updates_)
        if (!entry.removed && !entry.paused) ++count;
    return count;
}

}  // namespace eng
