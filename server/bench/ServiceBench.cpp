// Loads a leaderboard of many players (1,000,000 by default) and measures the service
// over loopback HTTP: the latency of "myrank" and "topscores" on one connection, then
// the requests per second and latency with many connections at once.
//
//   solitaire_service_bench [players] [seconds per phase] [connections]
//
// When wrk is installed it also drives the service with a script of the same requests,
// as a second opinion on the requests per second.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/Service.h"
#include "server/crypto/Base64.h"
#include "server/store/SqliteStore.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kGame = "Solitaire";
// A day in microseconds, the unit of the posted times: 86,400 seconds times 1,000,000.
constexpr int64_t kDay = 86'400'000'000;

// The same number gives the same key, so main can name loaded players again later without keeping
// a list of them all.
std::string deviceKey(uint64_t number) {
    // Two rounds of splitmix64: distinct, random-looking 128-bit keys.
    auto mix = [](uint64_t z) {
        z += 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    };
    // Two 64-bit halves of 16 hex digits each, and the closing zero: 33 bytes.
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(mix(number)),
                  static_cast<unsigned long long>(mix(number ^ 0xabcdefull)));
    return text;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The kernel gives VmRSS in kB after some blanks, which atol skips: 20480 kB comes back as 20.
// Where the file or the line is missing the result is -1.
long residentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6) / 1024;
    return -1;
}

// A blocking connection that is kept open over many requests. It carries one request at a time and
// has no lock, so each client thread makes its own. A refused connection ends the whole program,
// as there is nothing to measure then.
class Connection {
public:
    explicit Connection(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        // Small requests leave at once instead of waiting for earlier data to be acknowledged,
        // which would show up as latency.
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            std::perror("connect");
            std::exit(1);
        }
    }
    ~Connection() { ::close(fd_); }

    // Sends one request and reads its reply; false unless it was a 200.
    bool exchange(const std::string& request) {
        // MSG_NOSIGNAL turns a connection closed by the service into an error here; without it
        // SIGPIPE would end the program. A partial send counts as a failure.
        if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
            return false;
        buffer_.clear();
        char chunk[16384];
        for (;;) {
            // A reply may arrive in pieces, so after each one the buffer is searched again for the
            // blank line that ends the head, and then measured against the announced body length.
            const std::size_t headEnd = buffer_.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                const std::size_t field = buffer_.find("Content-Length: ");
                // 16 is the length of "Content-Length: ", so the number starts right behind it.
                const std::size_t length = std::strtoul(buffer_.c_str() + field + 16, nullptr, 10);
                // The 4 is the blank line itself. In "HTTP/1.1 200 OK" the status starts at offset
                // 9.
                if (buffer_.size() >= headEnd + 4 + length) return buffer_.compare(9, 3, "200") == 0;
            }
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    int fd_;
    std::string buffer_;
};

// What the requests are made from. The client threads share one Workload and only read it; the
// random generator is passed in, so each thread draws from its own.
struct Workload {
    std::string credential;
    std::size_t players;
    std::vector<std::string> devices;  // a sample of the loaded ones

    // The credential goes into the header as it is, already in Base64. Content-Length counts the
    // bytes of the body, so any change to a body stays consistent with its head.
    std::string request(const std::string& path, const std::string& body) const {
        return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nMorvaAuth: Basic " + credential +
               "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
               body;
    }
    std::string myrank(std::mt19937_64& random) const {
        static const char* reports[] = {"daily", "weekly", "all"};
        return request("/Score.svc/Rest/myrank", std::string(R"({"game":"Solitaire","devID":")") +
                                                      devices[random() % devices.size()] +
                                                      R"(","asc":0,"ahead":2,"report":")" + reports[random() % 3] +
                                                      R"("})");
    }
    std::string topscores(std::mt19937_64& random) const {
        static const char* reports[] = {"daily", "weekly", "all"};
        return request("/Score.svc/Rest/topscores",
                       std::string(R"({"game":"Solitaire","report":")") + reports[random() % 3] + R"(","did":")" +
                           devices[random() % devices.size()] + R"(","count":10,"asc":0,"cat":)" +
                           std::to_string(1 + random() % 2) + "}");
    }
};

// The measurements of one thread, or of a whole phase after run has merged them. A failed request
// adds its time to microseconds as well as one to failures.
struct Figures {
    std::vector<double> microseconds;
    std::size_t failures = 0;
    double seconds = 0;
};

// Sorts the samples in place, which is why the figures are not const; the percentiles and the
// maximum are then read by position.
void report(const char* label, Figures& figures) {
    auto& samples = figures.microseconds;
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) {
        // With 250 samples, q = 0.99 gives 247.5, cut to index 247. The min keeps the index inside
        // the vector when q is close to 1.
        return samples.empty() ? 0.0 : samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * samples.size()))];
    };
    std::printf("%-34s %9zu requests %9.0f req/s   p50 %7.3f ms   p99 %7.3f ms   max %7.3f ms   failed %zu\n",
                label, samples.size(), samples.size() / figures.seconds, at(0.50) / 1000, at(0.99) / 1000,
                samples.empty() ? 0.0 : samples.back() / 1000, figures.failures);
}

enum class Mix { myrank, topscores, both };

// Runs one phase: a thread and a connection for each client, sending the next request as soon as
// the last reply is in. More connections therefore mean more requests in flight, not a fixed rate.
Figures run(const Workload& workload, uint16_t port, Mix mix, unsigned connections, double seconds) {
    std::vector<Figures> perThread(connections);
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    // The lambda is called on the spot, so deadline is a fixed point in time. The cast is needed
    // because seconds is a double and the clock counts whole ticks.
    const auto deadline = [&] { return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)); }();
    for (unsigned t = 0; t < connections; ++t) {
        threads.emplace_back([&, t] {
            // Seeded by thread number, so a thread draws the same sequence of requests in each run
            // and different threads draw different ones.
            std::mt19937_64 random(1000 + t);
            Connection connection(port);
            // perThread has its full size before the first thread starts and each thread touches
            // only its own element, so no lock is needed.
            Figures& mine = perThread[t];
            // Room for 1,048,576 samples up front, so that the vector does not stop to grow and
            // copy during the phase.
            mine.microseconds.reserve(1 << 20);
            while (!go.load()) std::this_thread::yield();
            while (Clock::now() < deadline) {
                const bool rank = mix == Mix::myrank || (mix == Mix::both && random() % 2 == 0);
                const std::string request = rank ? workload.myrank(random) : workload.topscores(random);
                // The clock starts after the request text has been built, so only the exchange
                // itself is timed.
                const auto start = Clock::now();
                const bool ok = connection.exchange(request);
                mine.microseconds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
                if (!ok) ++mine.failures;
            }
        });
    }
    const auto start = Clock::now();
    go = true;
    // Joining first is what lets the merge below read the threads' figures without a lock.
    for (std::thread& thread : threads) thread.join();
    Figures all;
    all.seconds = secondsSince(start);
    for (Figures& figures : perThread) {
        all.microseconds.insert(all.microseconds.end(), figures.microseconds.begin(), figures.microseconds.end());
        all.failures += figures.failures;
    }
    return all;
}

// wrk, when present: its own connections and timing, with half myrank, half topscores.
void runWrk(const Workload& workload, const std::string& folder, uint16_t port, double seconds,
            unsigned connections) {
    // Without wrk this part is left out silently; the figures above do not depend on it.
    if (::access("/usr/bin/wrk", X_OK) != 0) return;
    const std::string script = folder + "/mixed.lua";
    {
        // The block ends the stream's life, which writes the script out in full before wrk is
        // started to read it.
        std::ofstream lua(script);
        lua << "local devices = {";
        // At most 2000 devices go into the script. The comma is written ahead of every key but the
        // first, so the Lua list has no empty entry.
        for (std::size_t i = 0; i < 2000 && i < workload.devices.size(); ++i)
            lua << (i ? "," : "") << '"' << workload.devices[i] << '"';
        lua << "}\nlocal reports = {\"daily\", \"weekly\", \"all\"}\n"
               "local headers = {[\"MorvaAuth\"] = \"Basic "
            << workload.credential
            << "\", [\"Content-Type\"] = \"application/json\"}\n"
               "math.randomseed(7)\n"
               "request = function()\n"
               "  local d = devices[math.random(#devices)]\n"
               "  local r = reports[math.random(3)]\n"
               "  if math.random(2) == 1 then\n"
               "    return wrk.format(\"POST\", \"/Score.svc/Rest/myrank\", headers,\n"
               "      '{\"game\":\"Solitaire\",\"devID\":\"' .. d .. '\",\"asc\":0,\"ahead\":2,\"report\":\"' .. r .. '\"}')\n"
               "  end\n"
               "  return wrk.format(\"POST\", \"/Score.svc/Rest/topscores\", headers,\n"
               "    '{\"game\":\"Solitaire\",\"report\":\"' .. r .. '\",\"did\":\"' .. d .. "
               "'\",\"count\":10,\"asc\":0,\"cat\":' .. math.random(2) .. '}')\n"
               "end\n";
    }
    // wrk takes whole seconds here, so 5.0 becomes "-d5s". Its error output joins the pipe and is
    // shown with the results.
    const std::string command = "/usr/bin/wrk --latency -t4 -c" + std::to_string(connections) + " -d" +
                                std::to_string(static_cast<int>(seconds)) + "s -s " + script + " http://127.0.0.1:" +
                                std::to_string(port) + "/ 2>&1";
    std::printf("\nwrk, 4 threads, %u connections, half myrank, half topscores:\n", connections);
    // Shows the heading while wrk is still running, even when stdout is a buffered file or pipe.
    std::fflush(stdout);
    if (FILE* output = ::popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, output)) std::fputs(line, stdout);
        ::pclose(output);
    }
}

}  // namespace

// Loads the players straight into a database file, starts the service on that file, then runs the
// phases one after another against it. Everything lives in one temporary folder that is removed at
// the end.
int main(int argc, char** argv) {
    const std::size_t players = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1'000'000;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 5.0;
    const unsigned connections = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 32;

    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/solitaire-service-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    const std::string folder = pattern;
    const int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();

    std::printf("loading %zu players (scores posted over the last 30 days, each with a backup profile)\n", players);
    auto start = Clock::now();
    {
        // The store lives only in this block: it is closed before the service opens the same file.
        std::string error;
        auto store = svc::SqliteStore::open(folder + "/bench.db", &error);
        if (!store) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::mt19937_64 random(42);
        // One bulkLoad call per batch bounds the memory used: 250,000 players go in as two batches
        // of 100,000 and one of 50,000.
        const std::size_t batch = 100'000;
        for (std::size_t first = 0; first < players; first += batch) {
            std::vector<svc::ScoreEntry> scores;
            std::vector<svc::Backup> backups;
            for (std::size_t i = first; i < std::min(players, first + batch); ++i) {
                const double score = static_cast<double>(random() % 1'000'000);
                // An age from zero up to just under 30 days, so the daily, weekly and all reports
                // have different amounts to cover.
                const int64_t posted = now - static_cast<int64_t>(random() % static_cast<uint64_t>(30 * kDay));
                const std::string devid = deviceKey(i);
                scores.push_back(svc::ScoreEntry{kGame, devid, score, posted});
                backups.push_back(svc::Backup{kGame, devid, "Player " + std::to_string(i), "City", "Country", score,
                                              R"({"score":1.0,"gamecount":1.0,"sound":"1"})", posted});
            }
            if (store->bulkLoad(scores, backups) != svc::StoreStatus::ok) {
                std::fprintf(stderr, "loading failed\n");
                return 1;
            }
        }
    }
    std::printf("  stored in %.1f s\n", secondsSince(start));

    svc::ServiceConfig config;
    // Port 0 lets the system pick a free port; service->port() tells the clients which one it was.
    config.listen = "127.0.0.1:0";
    config.database = folder + "/bench.db";
    config.credential = keycrypt::encodeBase64("bench-only12");
    // Fixed values for this run only; the bench's own requests carry the credential and nothing
    // made from these two.
    config.modulus = keycrypt::encodeBase64(std::string(64, 'm'));
    config.delement = keycrypt::encodeBase64(std::string(64, 'd'));
    config.rateLimit = 0;  // one client sends everything
    config.log = [](const std::string&) {};
    std::string error;
    start = Clock::now();
    auto service = svc::Service::start(config, &error);
    if (!service) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("  service started (leaderboards rebuilt) in %.1f s, resident memory %ld MiB\n",
                secondsSince(start), residentMiB());

    Workload workload{config.credential, players, {}};
    // Steps of 7919 spread the sample over the loaded range: with 1,000,000 players, i = 1 gives
    // 7919 and i = 127 wraps round to 5713. The modulo keeps each number below players, so the
    // device was loaded.
    for (std::size_t i = 0; i < 10'000; ++i) workload.devices.push_back(deviceKey((i * 7919) % players));

    std::printf("\none connection (latency alone), %.0f s each:\n", seconds);
    Figures rank = run(workload, service->port(), Mix::myrank, 1, seconds);
    report("myrank", rank);
    Figures top = run(workload, service->port(), Mix::topscores, 1, seconds);
    report("topscores (10 rows)", top);

    // The 8u matches the type of connections, as the elements of the list must all have one type.
    for (unsigned many : {8u, connections}) {
        std::printf("\n%u connections at once, %.0f s each:\n", many, seconds);
        Figures rankLoaded = run(workload, service->port(), Mix::myrank, many, seconds);
        report("myrank", rankLoaded);
        Figures topLoaded = run(workload, service->port(), Mix::topscores, many, seconds);
        report("topscores (10 rows)", topLoaded);
        Figures mixed = run(workload, service->port(), Mix::both, many, seconds);
        report("half myrank, half topscores", mixed);
    }
    runWrk(workload, folder, service->port(), seconds, connections);

    // Stopped before the folder goes, because its database lies in there. The error code form of
    // remove_all keeps a failed cleanup from throwing.
    service->stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
