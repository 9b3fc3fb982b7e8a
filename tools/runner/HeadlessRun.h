#pragma once
// Plays a script against the headless program: "solitaire --headless".
#include "tools/runner/RunOptions.h"

namespace runner {

// Exit statuses of a run.
constexpr int RUN_OK = 0;
constexpr int RUN_STEP_FAILED = 1;  // a dump or screenshot could not be written, or a check failed
constexpr int RUN_BAD_INPUT = 2;    // a bad script line, option, scene name or random file

// Checks the whole script and every option before it touches the data
// directory, so a bad script changes nothing there; then applies the start
// options, starts the scene and plays the steps. Messages go to stderr.
int runHeadless(const RunOptions& options);

}  // namespace runner
