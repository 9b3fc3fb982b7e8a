#pragma once
// A small HTTP/1.1 server: one network thread with an epoll loop owns every connection
// (keep-alive, pipelining, Content-Length bodies, limits and time-outs), and a worker pool
// runs the handler, so a slow request (a password hash) never stalls the others.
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
    std::size_t workers = 4;
    std::size_t maxConnections = 4096;
    double perClientPerSecond = 0;  // 0: no rate limit
    double perClientBurst = 1;
    std::chrono::milliseconds idleTimeout{30000};     // keep-alive connection with nothing sent
    std::chrono::milliseconds requestTimeout{10000};  // from a request's first byte to its last
    std::chrono::milliseconds writeTimeout{10000};    // a reply the client does not read
};

// Decides on the head alone, on the network thread: a response refuses the request
// before its body is read (the connection is then closed); no value lets it through.
using HeadScreen = std::function<std::optional<HttpResponse>(const HttpRequest& head)>;
// Answers a complete request, on a worker thread.
using RequestHandler = std::function<HttpResponse(HttpRequest&& request)>;
// Told of every response sent, with the time from the request's head to its response.
using ExchangeLog = std::function<void(const HttpResponse& response, std::chrono::microseconds elapsed)>;

class HttpServer {
public:
    // Binds the listening socket; nothing is served before serve().
    static std::unique_ptr<HttpServer> listen(const HttpServerOptions& options, std::string* error);
    // Starts the network thread and the workers. Call once.
    void serve(HeadScreen screen, RequestHandler handler, ExchangeLog log);
    ~HttpServer();  // stops
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    uint16_t port() const;
    // Closes the listening socket and every connection; waits for running handlers.
    void stop();

    struct Loop;

private:
    explicit HttpServer(std::unique_ptr<Loop> loop);
    std::unique_ptr<Loop> loop_;
};

}  // namespace svc
