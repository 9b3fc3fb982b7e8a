#pragma once
// Reads the service configuration file: a JSON object
//   {"listen": "127.0.0.1:8080", "database": "PATH", "credential": "...",
//    "modulus": "...", "delement": "...", "outbox": "PATH", "resetlink": "URL",
//    "ratelimit": 20, "burst": 40, "workers": 0}
// of which "credential", "modulus", "delement" and "database" are required.
#include <string>

#include "server/ServiceConfig.h"

namespace svc {

bool loadServiceConfig(const std::string& path, ServiceConfig& config, std::string* error);
// The same from the text of such a file.
bool parseServiceConfig(const std::string& text, ServiceConfig& config, std::string* error);

}  // namespace svc
