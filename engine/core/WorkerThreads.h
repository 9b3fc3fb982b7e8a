#pragma once
// Work that runs beside the frame loop on threads of its own (the solver's
// searches). The engine counts them so that its end can wait for them: a
// thread still running while the program ends would meet objects already
// destroyed. Their owners stop them first (a cancel flag the work reads); the
// wait only covers the last steps they take after that.
#include <functional>

namespace eng {

// Runs `work` on a new thread, counted until it returns.
void startWorker(std::function<void()> work);
// Blocks until every counted thread has returned, or `seconds` have passed;
// false when some are still running then.
bool waitForWorkers(double seconds);

}  // namespace eng
