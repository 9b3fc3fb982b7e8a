/*
 * Keeps one current search for its owner. solve() retires the previous job, a worker thread
 * searches, and the answer comes back through the scheduler's main-thread queue. The Job's flag
 * links these stages, and both closures share ownership of it, so it can still be read after this
 * object has let go of it.
 */
#include "cards/table/BackgroundSolver.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/WorkerThreads.h"

void BackgroundSolver::solve(std::shared_ptr<const model::Rules> rules,
                             std::shared_ptr<const solver::GameTraits> traits, model::Table position,
                             solver::Limits limits, Done done) {
    cancel();
    auto job = std::make_shared<Job>();
    job_ = job;
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    eng::startWorker([job, rules = std::move(rules), traits = std::move(traits), position = std::move(position), limits,
                 done = std::move(done), scheduler, this]() mutable {
        solver::Answer answer = solver::solve(*rules, *traits, position, limits, &job->cancelled);
        if (job->cancelled.load()) return;
        scheduler->performFunctionInMainThread([job, answer = std::move(answer), done = std::move(done), this]() {
            // On the main thread: the owner is alive exactly when the job was not cancelled.
            if (job->cancelled.load()) return;
            // Cleared before the callback, so busy() is already false while `done` runs.
            job_.reset();
            done(answer);
        });
    });
}

void BackgroundSolver::cancel() {
    if (!job_) return;
    job_->cancelled.store(true);
    job_.reset();
}
