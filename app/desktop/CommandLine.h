#pragma once
// The options of the solitaire program.
#include <string>

#include "tools/runner/RunOptions.h"

struct CommandLine {
    bool headless = false;  // --headless: play --script without a window
    bool help = false;      // --help
    runner::RunOptions run;
};

// Reads argv; false with a message for an unknown option, a missing or bad value.
bool parseCommandLine(int argc, const char* const* argv, CommandLine& commandLine, std::string& error);

// The usage text printed by --help and after a bad option.
std::string usageText();
