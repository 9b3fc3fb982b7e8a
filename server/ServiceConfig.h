#pragma once
// The settings of the game service. The credential and the key parts are secrets: they
// come from the configuration only and are never logged.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace svc {

struct ServiceConfig {
    std::string listen = "127.0.0.1:8080";  // "host:port"; port 0 takes any free port
    std::string database;  // the SQLite file (created when missing), or "postgresql://user@host:port/name"
    std::string ranks;     // "redis://host:port" (with a PostgreSQL database); empty: in memory
    std::string credential;                 // 16 base64 characters, sent as "MorvaAuth: Basic <credential>"
    std::string modulus;                    // key part, 88 base64 characters
    std::string delement;                   // key part, 88 base64 characters
    std::string outbox;     // folder for password reset mails; empty: "outbox" beside the database
    std::string resetLink;  // the reset token is appended; empty: this service's reset path
    // The origin of the web page that may call the service from a browser
    // ("https://play.example", as browsers send it in "Origin"); empty: none.
    std::string corsOrigin;

    double rateLimit = 20;  // requests per second per client address; 0: no limit
    double rateBurst = 40;  // requests a client may send at once
    unsigned workers = 0;   // network threads (which answer most requests); 0: half the processors, 2 to 8
    std::size_t maxBodyBytes = 64 * 1024;
    // The games that have boards: the app's own name and its seven games. Scores,
    // device keys and backups for any other game are refused.
    std::vector<std::string> games{"Solitaire", "Klondike", "Vegas", "FreeCell", "Spider",
                                   "Pyramid",   "TriPeaks", "Hearts"};
    std::size_t maxConnections = 4096;
    // One address may hold no more than this many connections at once.
    std::size_t maxConnectionsPerClient = 128;
    std::chrono::milliseconds idleTimeout{30000};
    std::chrono::milliseconds requestTimeout{10000};

    // One line per request (command, HTTP status, outcome, time); empty: standard error.
    std::function<void(const std::string& line)> log;
    // Microseconds since the epoch, UTC; empty: the system clock. Tests move time with it.
    std::function<int64_t()> clock;
};

// Empty when the configuration can start a service, else why not.
std::string checkServiceConfig(const ServiceConfig& config);

}  // namespace svc
