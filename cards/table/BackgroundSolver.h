#pragma once
// Solving a position on a worker thread: the search runs on its own copy of
// the position and hands its answer back through the main thread's queue, so
// the frame loop never waits. A new search, a cancel or the end of its owner
// drops the answer of the search under way (which then stops at its next step).
#include <atomic>
#include <functional>
#include <memory>

#include "cards/solver/Solver.h"

class BackgroundSolver {
public:
    using Done = std::function<void(const solver::Answer&)>;

    BackgroundSolver() = default;
    BackgroundSolver(const BackgroundSolver&) = delete;
    BackgroundSolver& operator=(const BackgroundSolver&) = delete;
    ~BackgroundSolver() { cancel(); }

    // `done` runs on the main thread with the answer, unless the search was cancelled first.
    void solve(std::shared_ptr<const model::Rules> rules, std::shared_ptr<const solver::GameTraits> traits,
               model::Table position, solver::Limits limits, Done done);
    void cancel();
    bool busy() const { return job_ != nullptr; }

private:
    struct Job {
        std::atomic<bool> cancelled{false};
    };
    std::shared_ptr<Job> job_;
};
