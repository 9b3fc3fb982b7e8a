#pragma once
// Whole files in and out, for scripts, random values and dumps.
#include <optional>
#include <string>

namespace runner {

std::optional<std::string> readTextFile(const std::string& path);
// false when the file could not be written completely.
bool writeTextFile(const std::string& path, const std::string& text);

}  // namespace runner
