#pragma once
// A small HTTP/1.1 server: a few network threads, each with its own epoll loop and its
// own connections (keep-alive, pipelining, Content-Length bodies, limits and time-outs),
// answer quick requests themselves; requests marked slow (a password hash) go to a worker
// pool, so they never hold up the others.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"
#include "server/http/RequestHeadParser.h"

namespace svc {

struct HttpServerOptions {
    std::string listen = "127.0.0.1:0";
    HttpLimits limits;
    std::size_t loops = 2;    // network threads
    std::size_t workers = 4;  // threads for slow requests
    std::size_t maxConnections = 4096;
    std::size_t maxConnectionsPerClient = 128;  // per client address
    // Once three quarters of maxConnections are taken, idle keep-alive connections are
    // closed after this much instead; at the cap, a new client takes the place of the
    // longest idle connection.
    std::chrono::milliseconds crowdedIdleTimeout{2000};
    double perClientPerSecond = 0;  // 0: no rate limit
    double perClientBurst = 1;
    std::chrono::milliseconds idleTimeout{30000};     // keep-alive connection with nothing sent
    std::chrono::milliseconds requestTimeout{10000};  // from a request's first byte to its last
    std::chrono::milliseconds writeTimeout{10000};    // a reply the client does not read
};

// Decides on the head alone, on the network thread: a response refuses the request
// before its body is read (the connection is then closed); no value lets it through.
using HeadScreen = std::function<std::optional<HttpResponse>(const HttpRequest& head)>;
// Answers a complete request, on a network thread or a worker; called from several
// threads at once.
using RequestHandler = std::function<HttpResponse(HttpRequest&& request)>;
// Whether a request is slow to answer and goes to a worker.
using SlowRequest = std::function<bool(const HttpRequest& request)>;
// Told of every response sent, with the time from the request's head to its response.
using ExchangeLog = std::function<void(const HttpResponse& response, std::chrono::microseconds elapsed)>;

class HttpServer {
public:
    // Binds the listening socket; nothing is served before serve().
    static std::unique_ptr<HttpServer> listen(const HttpServerOptions& options, std::string* error);
    // Starts the network threads and the workers. Call once. Every function may be called
    // from several threads at once.
    void serve(HeadScreen screen, RequestHandler handler, SlowRequest isSlow, ExchangeLog log);
    ~HttpServer();  // stops
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    uint16_t port() const;
    // Closes the listening socket and every connection; waits for running handlers.
    void stop();

    struct Shared;

private:
    explicit HttpServer(std::unique_ptr<Shared> shared);
    std::unique_ptr<Shared> shared_;
};

}  // namespace svc
