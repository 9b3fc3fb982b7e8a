// A mixed load on one or more game service instances over loopback HTTP, then a count of
// the posted scores that were lost.
//
//   solitaire_service_load [--seconds S] [--players N] [--connections C]
//                          [--targets HOST:PORT,...] [--database DB] [--credential C]
//                          [--modulus M] [--delement D] [--no-load | --load-only]
//
// Without --targets it starts one service of its own on an SQLite file and loads it.
// With --targets it drives running instances (several share one database); --database
// names that database so that the players can be loaded and the posted scores checked.
// Each client thread posts scores for devices of its own, so it knows the last score the
// service acknowledged for each; a request that fails (an instance killed, the database
// restarted) is retried, on the next instance, until it is acknowledged. At the end every
// device's stored score must be the last one acknowledged (or a later attempt whose answer
// was lost): anything else is a lost score.
//
// Figures per command: requests, requests per second, p50 and p99, failed attempts.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <rapidjson/document.h>

#include "server/Service.h"
#include "server/crypto/Base64.h"
#include "server/crypto/KeyPartCipher.h"
#include "server/rank/ScoreRanking.h"
#include "server/store/OpenStore.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kGame = "Solitaire";
// A day in microseconds, the unit of the posted times.
constexpr int64_t kDay = 86'400'000'000;
// main creates the accounts load0 to load19 and clientThread logs in only as one of these, so both
// must use this count.
constexpr int kAccounts = 20;

// No targets means that the program starts a service of its own. load matters only when there is a
// database to load into.
struct Options {
    double seconds = 60;
    std::size_t players = 100'000;
    unsigned connections = 32;
    std::vector<std::string> targets;  // host:port
    std::string database;
    std::string credential, modulus, delement;
    bool load = true;
    bool loadOnly = false;
};

// The same number gives the same key, so the loader, the client threads and the final rank check
// agree on the devices without sharing a list.
std::string deviceKey(uint64_t number) {
    auto mix = [](uint64_t z) {
        z += 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    };
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(mix(number)),
                  static_cast<unsigned long long>(mix(number ^ 0x5eedull)));
    return text;
}

// Wall time, because posted times are counted from the epoch; the steady clock used for the
// latencies has no such meaning.
int64_t wallMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// One keep-alive connection that reconnects (to the next target) when it breaks.
class Client {
public:
    // Nothing is connected yet: the first exchange does that. Different values of first spread the
    // clients over the instances.
    Client(const std::vector<std::string>& targets, std::size_t first) : targets_(targets), next_(first) {}
    ~Client() { drop(); }

    // The reply's status and body; status 0 when no reply came.
    int exchange(const std::string& request, std::string& body) {
        if (fd_ < 0 && !connect()) return 0;
        // After a partial send the service holds half a request, so the connection cannot be used
        // for another one.
        if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
            drop();
            return 0;
        }
        std::string buffer;
        char chunk[16384];
        for (;;) {
            const std::size_t headEnd = buffer.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                const std::size_t field = buffer.find("Content-Length: ");
                // A reply without the field counts as one with an empty body.
                const std::size_t length =
                    field == std::string::npos ? 0 : std::strtoul(buffer.c_str() + field + 16, nullptr, 10);
                if (buffer.size() >= headEnd + 4 + length) {
                    body = buffer.substr(headEnd + 4, length);
                    // In "HTTP/1.1 503" the status starts at offset 9; atoi stops at the blank
                    // behind it.
                    const int status = std::atoi(buffer.c_str() + 9);
                    // The service has said that it will close, so the next exchange reconnects
                    // instead of failing on a dead socket.
                    if (buffer.find("Connection: close") != std::string::npos) drop();
                    return status;
                }
            }
            pollfd waiting{fd_, POLLIN, 0};
            // Waits at most 10 seconds for each piece, so an instance that hangs costs a failed
            // attempt and does not block the thread for good.
            if (::poll(&waiting, 1, 10'000) <= 0) break;
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
        // A reply that came late would otherwise be read as the answer to the next request.
        drop();
        return 0;
    }

    // After a failure: the next attempt goes to the next instance.
    void moveOn() {
        drop();
        ++next_;
    }

private:
    bool connect() {
        // next_ just keeps counting and the modulo wraps it: with 3 targets, 4 means index 1.
        const std::string& target = targets_[next_ % targets_.size()];
        const std::size_t colon = target.rfind(':');
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(std::atoi(target.c_str() + colon + 1)));
        if (::inet_pton(AF_INET, target.substr(0, colon).c_str(), &address.sin_addr) != 1) return false;
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int on = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            moveOn();
            return false;
        }
        return true;
    }
    // May be called twice: the -1 stops a second close, which could hit a descriptor that another
    // thread has been given since. It also tells exchange to reconnect.
    void drop() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    // Only a reference, so the list must outlive the client and stay unchanged. main adds its own
    // service to the list before it makes the first client.
    const std::vector<std::string>& targets_;
    std::size_t next_;
    int fd_ = -1;
};

// The values index kNames and the arrays in Figures, so the order here and in kNames must be the
// same. kCommands is the count, not a command, and stays last.
enum Command { kPostscore, kMyrank, kTopscores, kLogin, kCommands };
const char* const kNames[] = {"postscore", "myrank", "topscores", "login"};

// Each thread fills one of these without a lock, and main merges them after the join. microseconds
// holds accepted requests only; failed attempts are just counted.
struct Figures {
    std::vector<float> microseconds[kCommands];
    std::size_t failedAttempts[kCommands] = {};
    std::size_t wrongAnswers = 0;
};

// Set up by main before the threads start and only read by them afterwards; stop is the one member
// that changes while they run, hence atomic.
struct Shared {
    Options options;
    std::string header;  // request head lines up to the body's length
    std::unique_ptr<keycrypt::KeyPartCipher> cipher;
    std::atomic<bool> stop{false};
};

// shared.header ends in "Content-Length: ", so the size of the body completes that line: a body of
// 42 bytes gives "Content-Length: 42".
std::string request(const Shared& shared, const char* path, const std::string& body) {
    return std::string("POST ") + path + " HTTP/1.1\r\n" + shared.header + std::to_string(body.size()) + "\r\n\r\n" +
           body;
}

// A reply that is the right answer's shape; "status" error counts as a failed attempt.
bool acceptable(Command command, int status, const std::string& body, bool& wrong) {
    // There are three outcomes: true for a good answer, false with wrong set for an answer that
    // contradicts what is known, and false alone for no answer or a refusal. clientThread counts
    // and retries them differently.
    wrong = false;
    if (status != 200) return false;
    rapidjson::Document reply;
    reply.Parse(body.c_str(), body.size());
    // A 200 whose body is not an object with a text "status" is a wrong answer, not a refusal.
    if (!reply.IsObject() || !reply.HasMember("status") || !reply["status"].IsString()) {
        wrong = true;
        return false;
    }
    if (std::strcmp(reply["status"].GetString(), "success") != 0) return false;
    if (command == kTopscores) {
        // Rows in order, high scores first: a list out of order is a wrong answer.
        const rapidjson::Value& list = reply["list"];
        // Starts above any score this program loads or posts, so the first row passes. Equal
        // neighbours pass too: 90, 90, 70 is in order, 70, 90 is not.
        double previous = 1e300;
        for (const auto& row : list.GetArray()) {
            const double score = std::strtod(row["scr"].GetString(), nullptr);
            if (score > previous) wrong = true;
            previous = score;
        }
    } else if (command == kLogin) {
        // The threads log in only with accounts and passwords that main has registered, so
        // anything but "yes" is wrong.
        wrong = std::strcmp(reply["valid"].GetString(), "yes") != 0;
    }
    return !wrong;
}

// What the final check knows about one device. -1 means that nothing was acknowledged, which works
// because the posted scores are never negative.
struct Posted {
    double acknowledged = -1;       // the last score the service confirmed
    std::vector<double> unanswered;  // later attempts whose answers never came
};

// One client: picks a command at random, sends it, and repeats it until it is settled before
// picking the next. figures and posted belong to this thread alone, so neither needs a lock.
void clientThread(Shared& shared, unsigned index, Figures& figures, std::unordered_map<std::string, Posted>& posted) {
    const Options& options = shared.options;
    std::mt19937_64 random(7000 + index);
    Client client(options.targets, index);
    // Devices of this thread only, so that it alone posts for them.
    std::vector<std::string> mine;
    // Thread 1 of 32 owns players 1, 33, 65 and so on. If two threads posted for one device,
    // neither could know which score came last. parseArguments asks for at least as many players
    // as connections, so mine is never empty and the modulo below never divides by zero.
    for (std::size_t i = index; i < options.players; i += options.connections) mine.push_back(deviceKey(i));
    static const char* reports[] = {"daily", "weekly", "all"};
    while (!shared.stop.load()) {
        const unsigned roll = static_cast<unsigned>(random() % 1000);
        // Of the 1000 values, 0 to 299 post a score (30%), 300 to 639 ask for a rank (34%), 640 to
        // 994 for the top list (35.5%) and the last 5 log in (0.5%).
        const Command command = roll < 300 ? kPostscore : roll < 640 ? kMyrank : roll < 995 ? kTopscores : kLogin;
        const std::string& device = mine[random() % mine.size()];
        const std::string report = reports[random() % 3];
        std::string text;
        double score = 0;
        switch (command) {
            case kPostscore: {
                // Hundredths from 0 to 999,999.99.
                score = static_cast<double>(random() % 100'000'000) / 100;
                char number[40];
                // 17 significant digits bring back exactly the same double when parsed; the final
                // check compares scores with ==, so fewer digits could make a kept score look
                // lost.
                std::snprintf(number, sizeof number, "%.17g", score);
                text = request(shared, "/Score.svc/Rest/score",
                               std::string(R"({"game":"Solitaire","did":")") + device + R"(","scr":)" + number +
                                   R"(,"ahead":2})");
                break;
            }
            case kMyrank:
                text = request(shared, "/Score.svc/Rest/myrank",
                               std::string(R"({"game":"Solitaire","devID":")") + device +
                                   R"(","asc":0,"ahead":2,"report":")" + report + R"("})");
                break;
            case kTopscores:
                text = request(shared, "/Score.svc/Rest/topscores",
                               std::string(R"({"game":"Solitaire","report":")") + report + R"(","did":")" + device +
                                   R"(","count":10,"asc":0,"cat":)" + std::to_string(1 + random() % 2) + "}");
                break;
            default: {
                // The password must be built just as main built it when it registered the account.
                const std::string user = "load" + std::to_string(random() % kAccounts);
                text = request(shared, "/users.svc/Rest/valid1",
                               R"({"uid":")" + shared.cipher->encrypt(user) + R"(","pass":")" +
                                   shared.cipher->encrypt("password of " + user) + R"("})");
                break;
            }
        }
        // Retried until acknowledged: a client that retries loses nothing.
        for (int attempt = 0; !shared.stop.load() || attempt == 0; ++attempt) {
            // Noted before sending: if the answer gets lost, the service may still have stored the
            // score, and the final check has to accept it.
            if (command == kPostscore) posted[device].unanswered.push_back(score);
            // Times this attempt alone, including a reconnect if one is needed, but not earlier
            // attempts or the pauses between them.
            const auto start = Clock::now();
            std::string body;
            const int status = client.exchange(text, body);
            const float took = std::chrono::duration<float, std::micro>(Clock::now() - start).count();
            bool wrong = false;
            if (acceptable(command, status, body, wrong)) {
                figures.microseconds[command].push_back(took);
                // Replaces the whole entry, so the unanswered attempts before this one are
                // forgotten: from here on an older score in the database counts as lost.
                if (command == kPostscore) posted[device] = Posted{score, {}};
                break;
            }
            // A wrong answer counts here and as a failed attempt, and the request is sent again.
            if (wrong) ++figures.wrongAnswers;
            ++figures.failedAttempts[command];
            if (status == 200 && !wrong) break;  // an answer ("status":"error"): not retried
            client.moveOn();
            // The pause doubles from 10 ms to 20, 40, 80 and 160 ms and then stays there, so a
            // restarting instance is not flooded.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(200, 10 << std::min(attempt, 4))));
            // Gives up after some 3000 tries, about eight minutes of pauses, so an instance that
            // never returns cannot hold the thread. Once stop is set the loop ends after the
            // attempt in progress.
            if (attempt > 3000) break;
        }
    }
}

bool parseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Takes the next argument and moves i past it. As the last argument, "--seconds" gets an
        // empty text, which reads as 0 and is refused by the check at the end.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (name == "--seconds") options.seconds = std::atof(value().c_str());
        else if (name == "--players") options.players = std::strtoul(value().c_str(), nullptr, 10);
        else if (name == "--connections") options.connections = static_cast<unsigned>(std::atoi(value().c_str()));
        else if (name == "--database") options.database = value();
        else if (name == "--credential") options.credential = value();
        else if (name == "--modulus") options.modulus = value();
        else if (name == "--delement") options.delement = value();
        else if (name == "--no-load") options.load = false;
        else if (name == "--load-only") options.loadOnly = true;
        else if (name == "--targets") {
            const std::string list = value();
            // Splits at the commas and skips empty parts: "a:1,,b:2" gives two targets. With no
            // comma left, comma is the list's size, so start ends up beyond it and the loop stops.
            for (std::size_t start = 0; start <= list.size();) {
                const std::size_t comma = std::min(list.find(',', start), list.size());
                if (comma > start) options.targets.push_back(list.substr(start, comma - start));
                start = comma + 1;
            }
        } else {
            std::fprintf(stderr, "unknown option %s\n", name.c_str());
            return false;
        }
    }
    // Each thread needs a device of its own, hence at least as many players as connections. A
    // negative count of connections turns into a huge unsigned number and normally fails the same
    // test.
    return options.seconds > 0 && options.players >= options.connections && options.connections > 0;
}

// The rate counts accepted requests only. Samples are sorted in place so that percentiles can be
// read by position, and a command without samples shows 0.
void report(Figures& all, double seconds) {
    for (int command = 0; command < kCommands; ++command) {
        std::vector<float>& samples = all.microseconds[command];
        std::sort(samples.begin(), samples.end());
        auto at = [&](double q) {
            return samples.empty() ? 0.0 : samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * samples.size()))];
        };
        std::printf("%-10s %10zu requests %9.0f req/s   p50 %8.3f ms   p99 %8.3f ms   failed attempts %zu\n",
                    kNames[command], samples.size(), samples.size() / seconds, at(0.50) / 1000, at(0.99) / 1000,
                    all.failedAttempts[command]);
    }
}

}  // namespace

// Optionally loads the players, starts a service if no targets were named, registers the accounts,
// runs the client threads, then compares the database with what the threads remember. It returns 0
// when all checks pass, 1 when one fails or a step breaks down, and 2 for unusable arguments.
int main(int argc, char** argv) {
    Shared shared;
    Options& options = shared.options;
    if (!parseArguments(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: solitaire_service_load [--seconds S] [--players N] [--connections C] "
                     "[--targets HOST:PORT,...] [--database DB] [--credential C --modulus M --delement D] "
                     "[--no-load | --load-only]\n");
        return 2;
    }
    // folder stays empty when running instances are used; the cleanup at the end goes by that.
    std::string folder;
    std::unique_ptr<svc::Service> own;
    if (options.targets.empty() && !options.loadOnly) {
        char pattern[] = "/tmp/solitaire-service-load-XXXXXX";
        if (!::mkdtemp(pattern)) return 1;
        folder = pattern;
        // A database named by the caller is kept, as it lies outside the temporary folder.
        if (options.database.empty()) options.database = folder + "/load.db";
        options.credential = keycrypt::encodeBase64("load-only123");
        options.modulus = keycrypt::encodeBase64(std::string(64, 'm'));
        options.delement = keycrypt::encodeBase64(std::string(64, 'd'));
    }
    // Loading alone sends no requests, so it does without these three.
    if (!options.loadOnly && (options.credential.empty() || options.modulus.empty() || options.delement.empty())) {
        std::fprintf(stderr, "--targets needs --credential, --modulus and --delement of those instances\n");
        return 2;
    }
    // Encrypts the names and passwords in the requests, so it needs the same modulus and delement
    // as the service that receives them.
    shared.cipher = std::make_unique<keycrypt::KeyPartCipher>(options.modulus, options.delement);
    shared.header = "Host: 127.0.0.1\r\nMorvaAuth: Basic " + options.credential +
                    "\r\nContent-Type: application/json\r\nContent-Length: ";

    std::unique_ptr<svc::Store> store;
    if (!options.database.empty()) {
        std::string error;
        store = svc::openStore(options.database, &error, 4);
        if (!store) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    if (store && options.load) {
        std::printf("loading %zu players\n", options.players);
        const auto start = Clock::now();
        std::mt19937_64 random(42);
        const int64_t now = wallMicroseconds();
        // Batches of 50,000 bound the memory used: 120,000 players go in as 50,000, 50,000 and
        // 20,000.
        for (std::size_t first = 0; first < options.players; first += 50'000) {
            std::vector<svc::ScoreEntry> scores;
            std::vector<svc::Backup> backups;
            for (std::size_t i = first; i < std::min(options.players, first + 50'000); ++i) {
                const double score = static_cast<double>(random() % 1'000'000);
                // An age from zero up to just under 8 days, so some scores are older than a week.
                const int64_t at = now - static_cast<int64_t>(random() % static_cast<uint64_t>(8 * kDay));
                scores.push_back(svc::ScoreEntry{kGame, deviceKey(i), score, at});
                backups.push_back(svc::Backup{kGame, deviceKey(i), "Player " + std::to_string(i), "City", "Land", score,
                                              "", at});
            }
            if (store->bulkLoad(scores, backups) != svc::StoreStatus::ok) {
                std::fprintf(stderr, "loading failed\n");
                return 1;
            }
        }
        std::printf("  loaded in %.1f s\n", std::chrono::duration<double>(Clock::now() - start).count());
    }
    // Without a database there was nothing to load into, which counts as a usage error.
    if (options.loadOnly) return store ? 0 : 2;
    if (options.targets.empty()) {
        svc::ServiceConfig config;
        config.listen = "127.0.0.1:0";
        config.database = options.database;
        config.credential = options.credential;
        config.modulus = options.modulus;
        config.delement = options.delement;
        config.rateLimit = 0;  // one client sends everything
        config.log = [](const std::string&) {};
        std::string error;
        store.reset();  // the service opens its own
        own = svc::Service::start(config, &error);
        if (!own) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // The port is known only now that the service runs. With its address in the list, the rest
        // works the same for an own service and for running instances.
        options.targets.push_back("127.0.0.1:" + std::to_string(own->port()));
    }
    {
        // The accounts that log in; "taken" answers from an earlier run are fine.
        Client client(options.targets, 0);
        for (int i = 0; i < kAccounts; ++i) {
            const std::string user = "load" + std::to_string(i);
            std::string body;
            client.exchange(request(shared, "/users.svc/Rest/account1",
                                    R"({"name":")" + shared.cipher->encrypt(user) + R"(","email":")" +
                                        shared.cipher->encrypt(user + "@example.org") + R"(","uid":")" +
                                        shared.cipher->encrypt(user) + R"(","pass":")" +
                                        shared.cipher->encrypt("password of " + user) + R"(","type":1})"),
                            body);
        }
    }

    std::printf("mixed load on %zu instance(s), %u connections, %.0f s: 30%% postscore, 34%% myrank, "
                "35.5%% topscores, 0.5%% login\n",
                options.targets.size(), options.connections, options.seconds);
    std::fflush(stdout);
    // Both vectors get their full size first, so the references handed to the threads stay valid.
    std::vector<Figures> figures(options.connections);
    std::vector<std::unordered_map<std::string, Posted>> posted(options.connections);
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (unsigned t = 0; t < options.connections; ++t)
        threads.emplace_back([&, t] { clientThread(shared, t, figures[t], posted[t]); });
    // The threads run while main sleeps; a client in the middle of an attempt finishes it before
    // it sees stop.
    std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
    shared.stop = true;
    for (std::thread& thread : threads) thread.join();
    // Measured up to the last join, so the rates also cover the requests that finished after stop
    // was set.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    Figures all;
    for (Figures& f : figures) {
        for (int c = 0; c < kCommands; ++c) {
            all.microseconds[c].insert(all.microseconds[c].end(), f.microseconds[c].begin(), f.microseconds[c].end());
            all.failedAttempts[c] += f.failedAttempts[c];
        }
        all.wrongAnswers += f.wrongAnswers;
    }
    report(all, seconds);
    std::printf("wrong answers: %zu\n", all.wrongAnswers);

    // The own service is shut down before its database is opened again below.
    if (own) {
        own->stop();
        own.reset();
    }
    // Only reached with running instances, since an own service has a database by now; so there is
    // no temporary folder to remove here.
    if (options.database.empty()) {
        std::printf("posted scores lost: not checked (no --database)\n");
        return all.wrongAnswers == 0 ? 0 : 1;
    }
    std::string error;
    // The store was closed when an own service started; with running instances the one opened for
    // loading is still in use.
    if (!store) store = svc::openStore(options.database, &error, 2);
    std::unordered_map<std::string, double> stored;
    // A database restarted during the run breaks the connection once: read again.
    svc::StoreStatus read = svc::StoreStatus::failed;
    for (int attempt = 0; store && attempt < 5 && read != svc::StoreStatus::ok; ++attempt) {
        // A read that failed halfway may have left some rows behind.
        stored.clear();
        read = store->forEachScore([&](const svc::ScoreEntry& entry) {
            if (entry.game == kGame) stored[entry.devid] = entry.score;
        });
    }
    if (read != svc::StoreStatus::ok) {
        std::fprintf(stderr, "cannot read the scores back: %s\n", error.c_str());
        return 1;
    }
    std::size_t checked = 0, lost = 0;
    for (const auto& perThread : posted) {
        for (const auto& [device, last] : perThread) {
            if (last.acknowledged < 0 && last.unanswered.empty()) continue;
            ++checked;
            const auto found = stored.find(device);
            // With 12.5 acknowledged and 40 sent later without an answer, a stored 12.5 or 40 is
            // fine, while 7 or no row at all means that the score was lost.
            const bool kept = found != stored.end() &&
                              (found->second == last.acknowledged ||
                               std::find(last.unanswered.begin(), last.unanswered.end(), found->second) !=
                                   last.unanswered.end());
            // A device whose posts were never acknowledged is counted as checked but cannot be
            // lost: the service promised nothing for it.
            if (!kept && last.acknowledged >= 0) ++lost;
        }
    }
    std::printf("posted scores lost: %zu of %zu devices posted for\n", lost, checked);
    // With several instances and a shared index: the ranks they give, against the database.
    std::size_t differing = 0, asked = 0;
    // Only some stores can rank by themselves; with any other the check is skipped and differing
    // stays 0.
    if (auto* ranking = dynamic_cast<svc::ScoreRanking*>(store.get()); ranking && !options.targets.empty()) {
        Client client(options.targets, 0);
        std::mt19937_64 random(99);
        for (int i = 0; i < 200; ++i) {
            const std::string device = deviceKey(random() % options.players);
            std::string body;
            const int status = client.exchange(
                request(shared, "/Score.svc/Rest/myrank",
                        std::string(R"({"game":"Solitaire","devID":")") + device + R"(","asc":0,"ahead":2,"report":"all"})"),
                body);
            rapidjson::Document reply;
            reply.Parse(body.c_str(), body.size());
            // The client threads have ended, so their posts no longer move the ranks between the
            // reply and this query.
            const svc::RankAnswer truth = ranking->rankOf(kGame, device, svc::Period::all, false, wallMicroseconds());
            // Questions without a usable answer on both sides are left out of asked, so they do
            // not count as differing.
            if (status != 200 || !reply.IsObject() || !reply.HasMember("rank") || !truth.ok) continue;
            ++asked;
            // A device without a rank is expected to come back as an empty text.
            const std::string expected = truth.rank ? std::to_string(*truth.rank) : std::string();
            if (expected != reply["rank"].GetString()) ++differing;
        }
        std::printf("ranks differing from the database: %zu of %zu asked\n", differing, asked);
    }
    // Closes the database before the folder that may hold it is removed.
    store.reset();
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Failed attempts do not spoil the result, as they are expected when an instance is killed
    // during the run.
    return lost == 0 && all.wrongAnswers == 0 && differing == 0 ? 0 : 1;
}
