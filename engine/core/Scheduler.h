#pragma once
// Timed callbacks on the main thread, and a thread-safe queue of work for it.
//
// Per frame, in this order: functions queued from other threads, the per-frame
// updates (in the order they were scheduled), the timed callbacks (in the order
// they were scheduled), then the actions. A callback scheduled during a frame
// first runs in the next one. Time is counted in double precision so that
// 120 frames of 1/60 s reach an interval of 2.0 s exactly.
#include <climits>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <string>

namespace eng {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX;

    // interval 0 = every frame; repeat = extra runs after the first; delay < 0 = interval.
    void schedule(const Callback& callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    void scheduleUpdate(const void* target, const Callback& update, bool paused);
    void unscheduleUpdate(const void* target);
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    void unscheduleAll();

    // Thread-safe: runs `function` on the main thread at the start of the next frame.
    void performFunctionInMainThread(std::function<void()> function);
    bool hasPendingMainThreadWork() const;
    // Called on the queuing thread after each queued function, so that a main
    // loop sleeping until its next deadline wakes up for it (the window backend).
    void setMainThreadWakeUp(std::function<void()> wakeUp);

    void update(float dt);
    // Seconds until the next timed callback is due (0 with per-frame work or
    // queued functions; a negative value when nothing is scheduled at all).
    double secondsUntilNextDeadline() const;
    std::size_t activeCount() const;  // unpaused callbacks and updates

private:
    struct Timer {
        Callback callback;
        const void* target;
        std::string key;
        double interval, delay, elapsed = 0;
        unsigned repeat, runs = 0;
        bool paused, removed = false, delayDone = false;
    };
    struct Update {
        Callback callback;
        const void* target;
        bool paused, removed = false;
    };
    std::list<Timer> timers_;
    std::list<Update> updates_;
    bool updating_ = false;  // removals during update() are marked, then purged
    mutable std::mutex queueMutex_;
    std::deque<std::function<void()>> mainThreadQueue_;
    std::function<void()> wakeUp_;  // guarded by queueMutex_
};

}  // namespace eng
