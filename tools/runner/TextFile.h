#pragma once
// Whole text files written, for dumps. Reading is the engine's FileUtils::readFile.
#include <string>

namespace runner {

// false when the file could not be written completely.
bool writeTextFile(const std::string& path, const std::string& text);

}  // namespace runner
