#pragma once
// What the scripted runner is asked to do: the options of "solitaire --headless".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

// A value written into the key-value store before start-up (--set KEY:TYPE=VALUE).
struct StoreSetting {
    std::string key;
    std::string type;  // bool, int, float, double or string
    std::string value;
};

struct RunOptions {
    std::string dataDirectory;        // --data-dir; empty = the user data directory
    std::optional<uint64_t> seed;     // --seed
    std::string randomFile;           // --random
    std::vector<StoreSetting> settings;
    std::string sceneName;            // --scene; empty = the default start
    std::string scriptFile;           // --script
    std::string hostAnswersFile;      // --host-answers: the scripted host's first answers
};

// Parses "KEY:TYPE=VALUE" (the key may hold ':', the value '=' and ':').
// nullopt with the reason when the type is unknown or the value is not of it.
std::optional<StoreSetting> parseStoreSetting(const std::string& text, std::string& error);

// Whitespace-separated unsigned 32-bit numbers; nullopt with the reason otherwise.
std::optional<std::vector<uint32_t>> parseRandomValues(const std::string& text, std::string& error);

}  // namespace runner
