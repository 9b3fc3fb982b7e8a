#pragma once
// The page's settings: the file "config.json" served beside the page, which
// the page copies to PAGE_SETTINGS_PATH before the game starts. One JSON object:
//
//   {"address": "https://games.example", "credential": "<the Basic credential>",
//    "storePage": "https://...{package}", "privacyPage": "https://...", "crossPromotionPage": "https://.../{index}"}
//
// Every member is optional. Without an address the online requests end with an
// empty reply, as without a connection. The credential is a setting of the
// deployment, never part of the code, and is never logged.
#include <string>

#include "online/ServiceSettings.h"

namespace web {

constexpr const char* PAGE_SETTINGS_PATH = "/config/solitaire.json";

// The service settings of the JSON `text`; a member that is missing or not a
// text is left empty, and `problem` (when given) says which, without any value.
online::ServiceSettings parseServiceSettings(const std::string& text, std::string* problem = nullptr);

// The service settings of the file at `path`: all empty when it is missing.
online::ServiceSettings loadServiceSettings(const std::string& path);

}  // namespace web
