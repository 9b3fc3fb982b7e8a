/*
 * Assembles the game service and controls its life. The first half of a start checks the
 * configuration and binds the port; the second opens the store, builds the parts that depend on it
 * and gives the HTTP server its callbacks for screening, answering, sorting and logging requests.
 * These callbacks reach shared state through a plain pointer to Parts, which must therefore
 * outlive the server's threads. Stopping ends the HTTP server first and flushes the mailer after
 * it, because a request still being answered may ask for a mail.
 */
#include "server/Service.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "server/api/Command.h"
#include "server/api/CredentialCheck.h"
#include "server/api/GameService.h"
#include "server/api/RequestRouting.h"
#include "server/auth/LoginGuard.h"
#include "server/auth/PasswordHasher.h"
#include "server/auth/ResetMailer.h"
#include "server/auth/ResetOutbox.h"
#include "server/crypto/KeyPartCipher.h"
#include "server/http/CrossOrigin.h"
#include "server/http/HttpServer.h"
#include "server/http/ListenAddress.h"
#include "server/rank/RankIndex.h"
#include "server/rank/RedisRanks.h"
#include "server/store/OpenStore.h"
#include "server/store/PostgresStore.h"

namespace svc {
namespace {

// The default for config.clock, so a replacement clock has to count in microseconds too.
int64_t systemMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string utcStamp() {
    const std::time_t seconds = std::time(nullptr);
    std::tm parts{};
    // gmtime_r fills the local struct, where gmtime would share one static buffer between logging
    // threads.
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Puts the folder beside the database: "data/service.db" gives "data/outbox", a bare "service.db"
// gives "outbox". A database starting with "postgres" never gets here, as checkServiceConfig()
// demands an outbox for it.
std::string defaultOutbox(const std::string& database) {
    const std::filesystem::path folder = std::filesystem::path(database).parent_path();
    return (folder.empty() ? std::filesystem::path("outbox") : folder / "outbox").string();
}

std::string defaultResetLink(const std::string& listen) {
    return "http://" + listen + pathOf(Command::reset) + "?token=";
}

}  // namespace

// Members are destroyed in reverse order, so each stands below the ones it refers to: http goes
// first, then game, and the store only after the mailer and the ranks. Keep that order when adding
// a member.
struct Service::Parts {
    ServiceConfig config;
    unsigned loops = 0, slowWorkers = 0;
    bool sharedStore = false;  // PostgreSQL: every request goes to the workers
    bool serveCalled = false;
    std::function<void(const std::string&)> log;
    std::function<int64_t()> clock;
    std::unique_ptr<Store> store;
    std::unique_ptr<Ranks> ranks;
    std::unique_ptr<PasswordHasher> hasher;
    std::unique_ptr<ResetOutbox> outbox;
    std::unique_ptr<ResetMailer> mailer;  // after the store and the outbox: stops before them
    LoginGuard loginGuard;
    std::unique_ptr<keycrypt::KeyPartCipher> cipher;
    std::unique_ptr<CredentialCheck> credential;
    std::unique_ptr<GameService> game;
    std::unique_ptr<HttpServer> http;
};

std::unique_ptr<Service> Service::start(const ServiceConfig& config, std::string* error) {
    std::unique_ptr<Service> service = listen(config, error);
    // When serve() fails, the service is destroyed on return and its destructor stops what had
    // been started.
    if (!service || !service->serve(error)) return nullptr;
    return service;
}

std::unique_ptr<Service> Service::listen(const ServiceConfig& config, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Service> {
        if (error) *error = why;
        return nullptr;
    };
    if (std::string problem = checkServiceConfig(config); !problem.empty()) return fail(problem);

    auto parts = std::make_unique<Parts>();
    parts->config = config;
    // Network threads answer most requests themselves; a few workers take the slow ones.
    const unsigned processors = std::thread::hardware_concurrency();
    // A configured count wins. Otherwise it is half the processors, held between 2 and 8: 12 give
    // 6, 32 give 8, and an unknown number, reported as 0, gives 2.
    parts->loops = config.workers ? config.workers : std::clamp(processors / 2, 2u, 8u);
    // On PostgreSQL every request waits for the database server: all of them go to a larger
    // pool of workers, so that the network threads are never the limit on requests at once.
    parts->sharedStore = isPostgresUri(config.database);
    parts->slowWorkers = parts->sharedStore ? 16u : std::min(4u, parts->loops);

    HttpServerOptions options;
    options.limits.maxBodyBytes = config.maxBodyBytes;
    options.loops = parts->loops;
    options.workers = parts->slowWorkers;
    options.maxConnections = config.maxConnections;
    options.maxConnectionsPerClient = config.maxConnectionsPerClient;
    options.perClientPerSecond = config.rateLimit;
    options.perClientBurst = config.rateBurst;
    options.idleTimeout = config.idleTimeout;
    options.requestTimeout = config.requestTimeout;
    options.listen = config.listen;
    std::string why;
    parts->http = HttpServer::listen(options, &why);
    if (!parts->http) return fail(why);
    // The constructor is private and so out of make_unique's reach.
    return std::unique_ptr<Service>(new Service(std::move(parts)));
}

bool Service::serve(std::string* error) {
    Parts* raw = parts_.get();
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        raw->http->stop();  // clients waiting to be served see their connection closed
        return false;
    };
    const ServiceConfig& config = raw->config;
    // A second call returns without fail(), which would stop the server that the first call may
    // have running.
    if (raw->serveCalled) {
        if (error) *error = "the service was started already";
        return false;
    }
    raw->serveCalled = true;
    // sodium_init() returns 1 when the library is already initialised, so only a negative result
    // is a failure.
    if (sodium_init() < 0) return fail("the cryptography library could not start");
    if (config.log) {
        raw->log = config.log;
    } else {
        // Several threads may log at once; the mutex keeps their lines whole. It is held by
        // shared_ptr because std::function needs a copyable target. A configured log function gets
        // no such lock and must cope with concurrent calls itself.
        auto lock = std::make_shared<std::mutex>();
        raw->log = [lock](const std::string& line) {
            std::lock_guard<std::mutex> guard(*lock);
            std::fprintf(stderr, "%s\n", line.c_str());
        };
    }
    raw->clock = config.clock ? config.clock : systemMicroseconds;

    std::string why;
    raw->store = openStore(config.database, &why, raw->loops + raw->slowWorkers + 2);
    if (!raw->store) return fail(why);
    if (config.ranks.empty()) {
        raw->ranks = std::make_unique<RankIndex>();
    } else {
        RedisRanksOptions options;
        // Null when the store has no ScoreRanking side, which the Redis ranks need besides the
        // store itself.
        auto* database = dynamic_cast<ScoreRanking*>(raw->store.get());
        if (!parseRedisUri(config.ranks, options, &why)) return fail(why);
        if (!database) return fail("ranks in Redis need a PostgreSQL database");
        raw->ranks = std::make_unique<RedisRanks>(options, *database, *raw->store);
    }
    if (!raw->ranks->rebuild(*raw->store, raw->clock(), &why)) return fail(why);
    raw->outbox = std::make_unique<ResetOutbox>(config.outbox.empty() ? defaultOutbox(config.database)
                                                                       : config.outbox);
    if (!raw->outbox->prepare(&why)) return fail(why);
    // At most 4 even with 16 workers, which caps this memory at 4 x 19 = 76 MiB.
    raw->hasher = std::make_unique<PasswordHasher>(std::min(4u, raw->slowWorkers));  // 19 MiB each
    raw->cipher = std::make_unique<keycrypt::KeyPartCipher>(config.modulus, config.delement);
    raw->credential = std::make_unique<CredentialCheck>(config.credential);

    // Preflights are answered before the credential check because browsers send them without the
    // custom header. A refusal gets the cross-origin headers too, or a page's script could not
    // read its status.
    HeadScreen screen = [raw](const HttpRequest& head) {
        const std::string& corsOrigin = raw->config.corsOrigin;
        if (std::optional<HttpResponse> preflight = answerPreflight(head, corsOrigin)) return preflight;
        std::optional<HttpResponse> refusal = screenRequestHead(head, *raw->credential);
        if (refusal) allowCrossOrigin(*refusal, head.header("origin"), corsOrigin);
        return refusal;
    };
    ExchangeLog log = [raw](const HttpResponse& response, std::chrono::microseconds elapsed) {
        char took[32];
        std::snprintf(took, sizeof took, "%.2fms", static_cast<double>(elapsed.count()) / 1000.0);
        raw->log(utcStamp() + " " + (response.logCommand.empty() ? "-" : response.logCommand) + " " +
                 std::to_string(response.status) + " " +
                 (response.logOutcome.empty() ? "-" : response.logOutcome) + " " + took);
    };
    // raw->game is looked up when a request arrives; it is still null here and is built further
    // down, before serving begins.
    RequestHandler handler = [raw](HttpRequest&& request) {
        HttpResponse response = answerRequest(*raw->game, request);
        allowCrossOrigin(response, request.header("origin"), raw->config.corsOrigin);
        return response;
    };

    std::string resetLink = config.resetLink;
    if (resetLink.empty()) {
        // The link names the port, known only now that it is bound.
        ListenAddress address;
        // checkServiceConfig() has accepted this address already, so neither result nor error is
        // looked at.
        parseListenAddress(config.listen, address, nullptr);
        // A colon in the host means IPv6, which a URL needs in brackets: "::1" with port 8080
        // becomes "[::1]:8080".
        const bool v6 = address.host.find(':') != std::string::npos;
        const std::string host = v6 ? "[" + address.host + "]" : address.host;
        resetLink = defaultResetLink(host + ":" + std::to_string(raw->http->port()));
    }
    auto note = [raw](const std::string& text) { raw->log(utcStamp() + " note " + text); };
    raw->mailer = std::make_unique<ResetMailer>(ResetMailerParts{*raw->store, *raw->outbox, resetLink, note});
    raw->game = std::make_unique<GameService>(GameServiceParts{
        *raw->store, *raw->ranks, *raw->hasher, *raw->mailer, raw->loginGuard, *raw->cipher,
        std::set<std::string>(config.games.begin(), config.games.end()), raw->clock, note});
    // Password hashing takes tens of milliseconds: those go to the workers; everything else
    // is answered on the network threads (reset mails are written by the mailer).
    SlowRequest isSlow = [raw](const HttpRequest& request) {
        if (raw->sharedStore) return true;
        const auto command = commandOfPath(request.target);
        // A path that names no command counts as slow as well.
        return !command || *command == Command::login || *command == Command::account ||
               *command == Command::updateprofile || *command == Command::reset;
    };
    // Has to be the last step: from here the callbacks can run on other threads, so every part
    // they use must exist.
    raw->http->serve(std::move(screen), std::move(handler), std::move(isSlow), std::move(log));
    return true;
}

Service::Service(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

Service::~Service() { stop(); }

// Needs no null test, since listen() creates a Service only once the server exists.
uint16_t Service::port() const { return parts_->http->port(); }

// Also runs from the destructor, so it can come twice, or after a serve() that failed before there
// was a mailer.
void Service::stop() {
    if (parts_->http) parts_->http->stop();
    if (parts_->mailer) parts_->mailer->flush();
}

void Service::flushMail() {
    if (parts_->mailer) parts_->mailer->flush();
}

}  // namespace svc
