#pragma once
// Starts desktop helper programs (the browser opener, clipboard tools) without
// a shell: each argument reaches the program as it is.
#include <string>
#include <vector>

namespace host {

// Starts argv[0], looked up on PATH, with `input` on its standard input, and
// returns at once; the program is waited for on a helper thread. False when
// it could not be started.
bool launchProgram(const std::vector<std::string>& argv, const std::string& input = {});
// Whether `name` is an executable file in one of the PATH directories.
bool isProgramOnPath(const std::string& name);

}  // namespace host
