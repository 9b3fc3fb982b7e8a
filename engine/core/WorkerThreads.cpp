#include "engine/core/WorkerThreads.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace eng {
namespace {

struct Workers {
    std::mutex mutex;
    std::condition_variable finished;
    int running = 0;
};

// Never destroyed: a thread may finish while the program's static objects go.
Workers& workers() {
    static Workers* all = new Workers;
    return *all;
}

}  // namespace

void startWorker(std::function<void()> work) {
    Workers& all = workers();
    {
        std::lock_guard<std::mutex> lock(all.mutex);
        ++all.running;
    }
    std::thread([work = std::move(work), &all]() mutable {
        work();
        work = nullptr;  // what it holds goes before it counts as finished
        std::lock_guard<std::mutex> lock(all.mutex);
        --all.running;
        all.finished.notify_all();
    }).detach();
}

bool waitForWorkers(double seconds) {
    Workers& all = workers();
    std::unique_lock<std::mutex> lock(all.mutex);
    return all.finished.wait_for(lock, std::chrono::duration<double>(seconds), [&all] { return all.running == 0; });
}

}  // namespace eng
