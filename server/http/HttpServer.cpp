#include "server/http/HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/http/ListenAddress.h"
#include "server/http/RateLimiter.h"
#include "server/http/RequestFramer.h"
#include "server/http/WorkerPool.h"

namespace svc {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint64_t kListenId = 0;
constexpr uint64_t kWakeId = 1;
constexpr std::size_t kReadChunk = 16 * 1024;
// After a refused request the client may still be sending its body: read and drop it for
// a moment after our reply, since closing with unread input resets the connection and can
// destroy the reply before the client reads it.
constexpr auto kLinger = std::chrono::seconds(2);
constexpr auto kSweepEvery = std::chrono::milliseconds(100);
constexpr auto kForgetClientsEvery = std::chrono::seconds(10);

struct Connection {
    enum class Phase { reading, busy, closing, lingering };

    Connection(uint64_t id_, int fd_, std::string peer_, const HttpLimits& limits, Clock::time_point now)
        : id(id_), fd(fd_), peer(std::move(peer_)), framer(limits), lastActivity(now),
          requestStarted(now), headAt(now), writeProgress(now), lingerUntil(now) {}

    uint64_t id;
    int fd;
    std::string peer;
    RequestFramer framer;
    std::string out;
    std::size_t outSent = 0;
    Phase phase = Phase::reading;
    bool inputPaused = false;  // stopped reading at the buffer cap; resume after the reply
    bool peerDone = false;     // the client shut its sending side
    bool dead = false;
    Clock::time_point lastActivity, requestStarted, headAt, writeProgress, lingerUntil;
};

struct Completion {
    uint64_t id;
    HttpResponse response;
    bool keepAlive;
};

std::string peerText(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    } else if (address.ss_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
    }
    return text;
}

}  // namespace

struct HttpServer::Loop {
    HttpServerOptions options;
    HeadScreen screen;
    RequestHandler handler;
    ExchangeLog log;
    RateLimiter limiter;
    std::size_t bufferCap;

    int listenFd = -1, epollFd = -1, wakeFd = -1;
    uint16_t port = 0;
    bool acceptPaused = false;
    std::unordered_map<uint64_t, std::unique_ptr<Connection>> connections;
    uint64_t nextId = 2;

    std::mutex completionMutex;
    std::vector<Completion> completions;
    std::atomic<bool> stopping{false};
    std::unique_ptr<WorkerPool> pool;
    std::thread thread;
    bool stopped = false;

    explicit Loop(const HttpServerOptions& options_)
        : options(options_), limiter(options_.perClientPerSecond, options_.perClientBurst),
          bufferCap(options_.limits.maxHeadBytes + options_.limits.maxBodyBytes + kReadChunk) {}

    ~Loop() {
        if (wakeFd >= 0) ::close(wakeFd);
        if (epollFd >= 0) ::close(epollFd);
        if (listenFd >= 0) ::close(listenFd);
    }

    bool open(std::string* error);
    void run();
    void acceptAll(Clock::time_point now);
    void handleEvent(uint64_t id, uint32_t events, Clock::time_point now);
    void onReadable(Connection& connection, Clock::time_point now);
    void process(Connection& connection, Clock::time_point now);
    void refuse(Connection& connection, HttpResponse response, Clock::time_point now);
    void respond(Connection& connection, HttpResponse response, bool keepAlive, Clock::time_point now);
    void flush(Connection& connection, Clock::time_point now);
    void settle(Connection& connection);
    void drainCompletions(Clock::time_point now);
    void sweep(Clock::time_point now);
    void pushCompletion(Completion completion);
    void shutdownAll();
};

bool HttpServer::Loop::open(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    ListenAddress address;
    if (!parseListenAddress(options.listen, address, error)) return false;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string portText = std::to_string(address.port);
    if (int rc = getaddrinfo(address.host.c_str(), portText.c_str(), &hints, &found); rc != 0)
        return fail("cannot resolve listen host \"" + address.host + "\": " + gai_strerror(rc));
    std::string lastError = "no address to listen on";
    for (addrinfo* candidate = found; candidate && listenFd < 0; candidate = candidate->ai_next) {
        int fd = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                          candidate->ai_protocol);
        if (fd < 0) continue;
        int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, candidate->ai_addr, candidate->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0) {
            listenFd = fd;
        } else {
            lastError = std::string("cannot listen on ") + options.listen + ": " + std::strerror(errno);
            ::close(fd);
        }
    }
    freeaddrinfo(found);
    if (listenFd < 0) return fail(lastError);

    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    getsockname(listenFd, reinterpret_cast<sockaddr*>(&bound), &boundLength);
    port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                             : reinterpret_cast<sockaddr_in&>(bound).sin_port);

    epollFd = epoll_create1(EPOLL_CLOEXEC);
    wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epollFd < 0 || wakeFd < 0) return fail(std::string("cannot set up the event loop: ") + std::strerror(errno));
    epoll_event listenEvent{};
    listenEvent.events = EPOLLIN;
    listenEvent.data.u64 = kListenId;
    epoll_event wakeEvent{};
    wakeEvent.events = EPOLLIN;
    wakeEvent.data.u64 = kWakeId;
    if (epoll_ctl(epollFd, EPOLL_CTL_ADD, listenFd, &listenEvent) != 0 ||
        epoll_ctl(epollFd, EPOLL_CTL_ADD, wakeFd, &wakeEvent) != 0)
        return fail(std::string("cannot set up the event loop: ") + std::strerror(errno));
    return true;
}

void HttpServer::Loop::run() {
    std::vector<epoll_event> events(256);
    Clock::time_point lastSweep = Clock::now();
    Clock::time_point lastForget = lastSweep;
    while (!stopping.load(std::memory_order_acquire)) {
        const int count = epoll_wait(epollFd, events.data(), static_cast<int>(events.size()),
                                     static_cast<int>(kSweepEvery.count()));
        const Clock::time_point now = Clock::now();
        for (int i = 0; i < count; ++i) {
            const uint64_t id = events[i].data.u64;
            if (id == kListenId) acceptAll(now);
            else if (id == kWakeId) drainCompletions(now);
            else handleEvent(id, events[i].events, now);
        }
        if (now - lastSweep >= kSweepEvery) {
            sweep(now);
            lastSweep = now;
        }
        if (now - lastForget >= kForgetClientsEvery) {
            limiter.forgetIdle(now);
            lastForget = now;
        }
    }
    shutdownAll();
}

void HttpServer::Loop::acceptAll(Clock::time_point now) {
    for (;;) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int fd = accept4(listenFd, reinterpret_cast<sockaddr*>(&address), &length,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors: stop listening for a moment instead of spinning.
                epoll_event none{};
                none.data.u64 = kListenId;
                epoll_ctl(epollFd, EPOLL_CTL_MOD, listenFd, &none);
                acceptPaused = true;
            }
            return;
        }
        if (connections.size() >= options.maxConnections) {
            ::close(fd);
            continue;
        }
        int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        const uint64_t id = nextId++;
        epoll_event event{};
        event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
        event.data.u64 = id;
        if (epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &event) != 0) {
            ::close(fd);
            continue;
        }
        connections.emplace(id, std::make_unique<Connection>(id, fd, peerText(address), options.limits, now));
    }
}

void HttpServer::Loop::handleEvent(uint64_t id, uint32_t events, Clock::time_point now) {
    auto found = connections.find(id);
    if (found == connections.end()) return;
    Connection& connection = *found->second;
    if (events & EPOLLERR) {
        connection.dead = true;
    } else {
        if (events & EPOLLOUT) flush(connection, now);
        if (!connection.dead && (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP))) onReadable(connection, now);
    }
    settle(connection);
}

void HttpServer::Loop::onReadable(Connection& connection, Clock::time_point now) {
    char chunk[kReadChunk];
    for (;;) {
        if (connection.phase != Connection::Phase::lingering && connection.framer.bufferedBytes() >= bufferCap) {
            connection.inputPaused = true;
            break;
        }
        const ssize_t received = ::recv(connection.fd, chunk, sizeof chunk, 0);
        if (received > 0) {
            connection.lastActivity = now;
            if (connection.phase == Connection::Phase::lingering) continue;  // the refused body
            if (!connection.framer.midRequest()) connection.requestStarted = now;
            connection.framer.append(std::string_view(chunk, static_cast<std::size_t>(received)));
            continue;
        }
        if (received == 0) {
            connection.peerDone = true;
            if (connection.phase == Connection::Phase::lingering) connection.dead = true;
            break;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) connection.dead = true;
        break;
    }
    if (connection.dead) return;
    if (connection.phase == Connection::Phase::reading) process(connection, now);
    // The client is gone and nothing is running for it: whatever it left unfinished is dropped.
    if (connection.peerDone && connection.phase == Connection::Phase::reading && connection.out.empty())
        connection.dead = true;
}

void HttpServer::Loop::process(Connection& connection, Clock::time_point now) {
    while (connection.phase == Connection::Phase::reading && !connection.dead) {
        switch (connection.framer.next()) {
            case RequestFramer::Event::needMore:
                return;
            case RequestFramer::Event::invalid: {
                const HeadParse& failure = connection.framer.failure();
                connection.headAt = now;
                refuse(connection, errorResponse(failure.errorStatus, failure.error), now);
                return;
            }
            case RequestFramer::Event::headReady: {
                connection.headAt = now;
                const HttpRequest& head = connection.framer.current();
                if (!limiter.allow(connection.peer, now)) {
                    refuse(connection, errorResponse(429, "too many requests; slow down"), now);
                    return;
                }
                if (screen) {
                    if (std::optional<HttpResponse> refusal = screen(head)) {
                        refuse(connection, std::move(*refusal), now);
                        return;
                    }
                }
                if (head.expectsContinue && connection.framer.bufferedBytes() < head.contentLength) {
                    if (connection.out.empty()) connection.writeProgress = now;
                    connection.out.append("HTTP/1.1 100 Continue\r\n\r\n");
                    flush(connection, now);
                }
                break;
            }
            case RequestFramer::Event::requestReady: {
                HttpRequest request = connection.framer.takeRequest();
                request.peer = connection.peer;
                const bool keepAlive = request.keepAlive;
                connection.phase = Connection::Phase::busy;
                const uint64_t id = connection.id;
                pool->post([this, id, keepAlive, request = std::move(request)]() mutable {
                    HttpResponse response;
                    try {
                        response = handler(std::move(request));
                    } catch (...) {
                        response = errorResponse(500, "internal error");
                    }
                    pushCompletion(Completion{id, std::move(response), keepAlive});
                });
                return;
            }
        }
    }
}

void HttpServer::Loop::refuse(Connection& connection, HttpResponse response, Clock::time_point now) {
    response.close = true;
    respond(connection, std::move(response), false, now);
}

void HttpServer::Loop::respond(Connection& connection, HttpResponse response, bool keepAlive,
                               Clock::time_point now) {
    const bool keep = keepAlive && !response.close && !connection.peerDone;
    if (connection.out.empty()) connection.writeProgress = now;
    connection.out.append(response.serialize(keep));
    if (log) log(response, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - connection.headAt));
    connection.phase = keep ? Connection::Phase::reading : Connection::Phase::closing;
    flush(connection, now);
    if (connection.dead || connection.phase != Connection::Phase::reading) return;
    if (connection.framer.bufferedBytes() > 0) connection.requestStarted = now;
    if (connection.inputPaused) {
        connection.inputPaused = false;
        onReadable(connection, now);
    } else {
        process(connection, now);
    }
}

void HttpServer::Loop::flush(Connection& connection, Clock::time_point now) {
    while (connection.outSent < connection.out.size()) {
        const ssize_t sent = ::send(connection.fd, connection.out.data() + connection.outSent,
                                    connection.out.size() - connection.outSent, MSG_NOSIGNAL);
        if (sent > 0) {
            connection.outSent += static_cast<std::size_t>(sent);
            connection.writeProgress = now;
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // EPOLLOUT resumes
        connection.dead = true;
        return;
    }
    connection.out.clear();
    connection.outSent = 0;
    if (connection.phase == Connection::Phase::closing) {
        ::shutdown(connection.fd, SHUT_WR);
        connection.phase = Connection::Phase::lingering;
        connection.lingerUntil = now + kLinger;
        if (connection.peerDone) connection.dead = true;
    }
}

void HttpServer::Loop::settle(Connection& connection) {
    if (!connection.dead) return;
    ::close(connection.fd);
    connections.erase(connection.id);
}

void HttpServer::Loop::pushCompletion(Completion completion) {
    bool wasEmpty;
    {
        std::lock_guard<std::mutex> lock(completionMutex);
        wasEmpty = completions.empty();
        completions.push_back(std::move(completion));
    }
    // The network thread reads the counter before it takes the queue, so one signal per
    // batch is enough.
    if (wasEmpty) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(wakeFd, &one, sizeof one);
    }
}

void HttpServer::Loop::drainCompletions(Clock::time_point now) {
    uint64_t counter = 0;
    [[maybe_unused]] ssize_t read = ::read(wakeFd, &counter, sizeof counter);
    std::vector<Completion> batch;
    {
        std::lock_guard<std::mutex> lock(completionMutex);
        batch.swap(completions);
    }
    for (Completion& completion : batch) {
        auto found = connections.find(completion.id);
        if (found == connections.end()) continue;
        Connection& connection = *found->second;
        if (connection.phase != Connection::Phase::busy) continue;
        respond(connection, std::move(completion.response), completion.keepAlive, now);
        settle(connection);
    }
}

void HttpServer::Loop::sweep(Clock::time_point now) {
    if (acceptPaused) {
        epoll_event listenEvent{};
        listenEvent.events = EPOLLIN;
        listenEvent.data.u64 = kListenId;
        epoll_ctl(epollFd, EPOLL_CTL_MOD, listenFd, &listenEvent);
        acceptPaused = false;
    }
    std::vector<Connection*> expired;
    for (auto& [id, owned] : connections) {
        Connection& connection = *owned;
        switch (connection.phase) {
            case Connection::Phase::busy:
                break;
            case Connection::Phase::lingering:
                if (now >= connection.lingerUntil) connection.dead = true;
                break;
            case Connection::Phase::closing:
                if (now - connection.writeProgress > options.writeTimeout) connection.dead = true;
                break;
            case Connection::Phase::reading:
                if (!connection.out.empty() && now - connection.writeProgress > options.writeTimeout) {
                    connection.dead = true;
                } else if (connection.framer.midRequest()) {
                    if (now - connection.requestStarted > options.requestTimeout) {
                        connection.headAt = now;
                        refuse(connection, errorResponse(408, "the request took too long to arrive"), now);
                    }
                } else if (connection.out.empty() && now - connection.lastActivity > options.idleTimeout) {
                    connection.dead = true;
                }
                break;
        }
        if (connection.dead) expired.push_back(&connection);
    }
    for (Connection* connection : expired) settle(*connection);
}

void HttpServer::Loop::shutdownAll() {
    for (auto& [id, connection] : connections) ::close(connection->fd);
    connections.clear();
    if (listenFd >= 0) {
        ::close(listenFd);
        listenFd = -1;
    }
}

HttpServer::HttpServer(std::unique_ptr<Loop> loop) : loop_(std::move(loop)) {}

std::unique_ptr<HttpServer> HttpServer::listen(const HttpServerOptions& options, std::string* error) {
    auto loop = std::make_unique<Loop>(options);
    if (!loop->open(error)) return nullptr;
    return std::unique_ptr<HttpServer>(new HttpServer(std::move(loop)));
}

void HttpServer::serve(HeadScreen screen, RequestHandler handler, ExchangeLog log) {
    if (loop_->thread.joinable() || loop_->stopped) return;
    loop_->screen = std::move(screen);
    loop_->handler = std::move(handler);
    loop_->log = std::move(log);
    loop_->pool = std::make_unique<WorkerPool>(loop_->options.workers);
    Loop* raw = loop_.get();
    loop_->thread = std::thread([raw] { raw->run(); });
}

HttpServer::~HttpServer() { stop(); }

uint16_t HttpServer::port() const { return loop_->port; }

void HttpServer::stop() {
    if (loop_->stopped) return;
    loop_->stopped = true;
    loop_->stopping.store(true, std::memory_order_release);
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(loop_->wakeFd, &one, sizeof one);
    if (loop_->thread.joinable()) loop_->thread.join();
    loop_->pool.reset();  // waits for running handlers; their completions go nowhere
}

}  // namespace svc
