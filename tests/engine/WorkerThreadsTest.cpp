// The engine's end waits for the worker threads still finishing their work.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/WorkerThreads.h"

namespace {

TEST(WorkerThreads, TheEndWaitsForWorkStillRunningAndGivesUpOnWorkThatNeverStops) {
    // Work that takes a while after it was told to stop, holding an object of its own.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    eng::startWorker([finished, held = std::move(held)] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        finished->store(true);
    });
    eng::Director::getInstance()->reset();
    EXPECT_TRUE(finished->load()) << "the end returned while a worker was running";
    EXPECT_TRUE(watch.expired()) << "what the work held is released before it counts as finished";

    // Work that does not stop within the wait: the wait says so and returns.
    auto release = std::make_shared<std::atomic<bool>>(false);
    eng::startWorker([release] {
        while (!release->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_FALSE(eng::waitForWorkers(0.05));
    release->store(true);
    EXPECT_TRUE(eng::waitForWorkers(5.0));
}

}  // namespace
