#pragma once
// The desktop's online settings file: the service address, the Basic
// credential and the two key parts, kept in the user's configuration
// directory with owner-only permissions. The values are secrets: they are
// never logged, and no error message quotes them.
//
// File format, one JSON object:
//   {"address": "https://games.example", "credential": "<16 base64 characters>",
//    "modulus": "<88 base64 characters>", "delement": "<88 base64 characters>"}
// An empty or missing "address" means: run the game service inside the app.
#include <optional>
#include <string>

#include "online/ServiceSettings.h"

namespace online {

// $XDG_CONFIG_HOME/solitaire/online.json, or ~/.config/solitaire/online.json.
std::string onlineSettingsPath();

struct SettingsFileResult {
    enum class State { Loaded, Missing, Invalid } state = State::Missing;
    ServiceSettings settings;  // when Loaded
    std::string problem;       // when Invalid: what is wrong, without any value
    std::string warning;       // when Loaded: something to fix (the file is open to other users)
};

SettingsFileResult loadOnlineSettings(const std::string& path);

// Fresh random secrets: a credential of 12 random bytes (16 base64
// characters) and key parts of 64 random bytes (88 characters) each; no address.
ServiceSettings makeRandomOnlineSettings();

// Writes `settings` to a new file at `path` (mode 0600, its directory 0700
// when made here) without ever replacing an existing file: when another
// process wrote one first, false. On failure `problem` says why.
bool writeNewOnlineSettings(const std::string& path, const ServiceSettings& settings, std::string* problem);

}  // namespace online
