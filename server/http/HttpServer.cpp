/*
 * Serves HTTP from one listening socket with several epoll threads and a worker pool. listen()
 * binds and builds the loops, serve() stores the callbacks and starts the threads, and stop() ends
 * them. Within a loop, bytes pass from readInput() through the framer to process(), which refuses
 * a request, answers it in place or posts it to the pool; a worker's reply returns through
 * pushCompletion(), and replies leave through deliver() and flush(). A connection belongs to one
 * loop's thread and needs no lock. After handling a connection the loop calls settle(), which
 * closes it or notes its deadline for sweep().
 */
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

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>
#include <optional>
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

// Ids 0 and 1 mark the listener and the wake-up descriptor in epoll events; connections count from
// 2, so they cannot be mistaken for either.
constexpr uint64_t kListenId = 0;
constexpr uint64_t kWakeId = 1;
constexpr std::size_t kReadChunk = 16 * 1024;
// After a refused request the client may still be sending its body: read and drop it for
// a moment after our reply, since closing with unread input resets the connection and can
// destroy the reply before the client reads it.
constexpr auto kLinger = std::chrono::seconds(2);
// Out of descriptors, a loop stops accepting and tries again this much later.
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);
constexpr auto kForgetClientsEvery = std::chrono::seconds(10);
constexpr auto kCrowdedSweep = std::chrono::milliseconds(250);

// One client connection, owned by the loop that accepted it. In reading it takes in requests; in
// busy a worker holds its request and parsing rests; in closing the last reply is still going out;
// in lingering the reply is sent and input is dropped. A reply that keeps the connection leads
// back to reading, while closing leads only to lingering or the end.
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
    // Only marks the connection: settle() does the closing, so code further up the call chain can
    // still use its reference.
    bool dead = false;
    // lastActivity starts the idle time-out, requestStarted the one for a request to arrive and
    // writeProgress the one for a stalled send; lingerUntil ends the lingering, and headAt is only
    // the start of the logged duration.
    Clock::time_point lastActivity, requestStarted, headAt, writeProgress, lingerUntil;
};

// Carries the connection's id rather than a pointer, because the connection may be closed while
// the worker runs.
struct Completion {
    uint64_t id;
    HttpResponse response;
    bool keepAlive;
};

// Leaves out the port, so that all connections from one address share one rate limit and one
// connection count. An address of another family gives the empty text.
std::string peerText(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    } else if (address.ss_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
    }
    return text;
}

// An exception that escaped a loop thread would end the whole process, so it becomes a 500 reply
// here.
HttpResponse answerSafely(const RequestHandler& handler, HttpRequest&& request) {
    try {
        return handler(std::move(request));
    } catch (...) {
        return errorResponse(500, "internal error");
    }
}

}  // namespace

class EventLoop;

// What the loops have in common. The options and callbacks are written before the threads start
// and only read afterwards; what the loops themselves change here is atomic or behind one of the
// two mutexes.
struct HttpServer::Shared {
    explicit Shared(const HttpServerOptions& options_)
        : options(options_), limiter(options_.perClientPerSecond, options_.perClientBurst) {}
    // Matters when listen() fails after binding; stop() sets the descriptor to -1, so it is not
    // closed twice.
    ~Shared() {
        if (listenFd >= 0) ::close(listenFd);
    }

    bool allow(const std::string& peer, Clock::time_point now) {
        std::lock_guard<std::mutex> lock(limiterMutex);
        return limiter.allow(peer, now);
    }

    // Counts a connection of the address; false when it holds its share already.
    bool admitClient(const std::string& peer) {
        std::lock_guard<std::mutex> lock(clientsMutex);
        std::size_t& held = connectionsPerClient[peer];
        if (held >= options.maxConnectionsPerClient) return false;
        ++held;
        return true;
    }

    void releaseClient(const std::string& peer) {
        std::lock_guard<std::mutex> lock(clientsMutex);
        const auto found = connectionsPerClient.find(peer);
        if (found == connectionsPerClient.end()) return;
        // Dropping the entry at zero keeps departed addresses from piling up.
        if (--found->second == 0) connectionsPerClient.erase(found);
    }

    // True from three quarters of the cap, in whole numbers: with 1000 allowed, 749 gives 2996 <
    // 3000 and 750 reaches 3000.
    bool crowded() const { return connectionCount.load() * 4 >= options.maxConnections * 3; }

    std::chrono::milliseconds idleTimeout() const {
        return crowded() ? std::min(options.idleTimeout, options.crowdedIdleTimeout) : options.idleTimeout;
    }

    HttpServerOptions options;
    HeadScreen screen;
    RequestHandler handler;
    SlowRequest isSlow;
    ExchangeLog log;
    std::mutex limiterMutex;
    RateLimiter limiter;
    Clock::time_point limiterForgotten = Clock::now();  // guarded by limiterMutex
    int listenFd = -1;
    uint16_t port = 0;
    std::atomic<std::size_t> connectionCount{0};
    std::atomic<int> evictionsWanted{0};  // idle connections another loop asked to close
    // When the newest of the newcomers that asked for them came: only connections idle
    // since before then are closed for them.
    std::atomic<Clock::rep> evictionsWantedAt{0};

    void wantEvictionBefore(Clock::time_point arrival) {
        const Clock::rep at = arrival.time_since_epoch().count();
        Clock::rep newest = evictionsWantedAt.load();
        // Keeps the latest arrival: a stored 500 becomes 700 for an arrival at 700 and stays for
        // one at 300. A failed exchange reloads newest, so the condition is tested afresh.
        while (newest < at && !evictionsWantedAt.compare_exchange_weak(newest, at)) {
        }
        // Raised after the time is stored, so a loop that sees this request also sees a time at
        // least as late as the arrival.
        ++evictionsWanted;
    }
    Clock::time_point evictIdleSince() const { return Clock::time_point(Clock::duration(evictionsWantedAt.load())); }
    std::atomic<bool> crowdingAnnounced{false};  // every loop was woken to shorten its idle time-outs
    std::mutex clientsMutex;
    std::unordered_map<std::string, std::size_t> connectionsPerClient;
    std::atomic<bool> stopping{false};
    bool stopped = false;
    std::unique_ptr<WorkerPool> pool;
    std::vector<std::unique_ptr<EventLoop>> loops;
};

// One network thread: its epoll set, its connections, and the replies workers hand back.
class EventLoop {
public:
    explicit EventLoop(HttpServer::Shared& shared) : shared_(shared) {}
    ~EventLoop() {
        if (wakeFd_ >= 0) ::close(wakeFd_);
        if (epollFd_ >= 0) ::close(epollFd_);
    }

    bool open(std::string* error);
    void start() { thread_ = std::thread([this] { run(); }); }
    // Callable from other threads. The eventfd keeps its count until read, so a wake sent while
    // the loop is working makes its next epoll_wait return at once.
    void wake() {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(wakeFd_, &one, sizeof one);
    }
    void join() {
        if (thread_.joinable()) thread_.join();
    }
    void pushCompletion(Completion completion);

private:
    void run();
    bool watchListener();
    void acceptAll(Clock::time_point now);
    void handleEvent(uint64_t id, uint32_t events, Clock::time_point now);
    void onReadable(Connection& connection, Clock::time_point now);
    bool readInput(Connection& connection, Clock::time_point now);
    void process(Connection& connection, Clock::time_point now);
    void refuse(Connection& connection, HttpResponse response, Clock::time_point now);
    void deliver(Connection& connection, HttpResponse response, bool keepAlive, Clock::time_point now);
    void flush(Connection& connection, Clock::time_point now);
    void settle(Connection& connection);
    std::optional<Clock::time_point> deadlineOf(const Connection& connection) const;
    int millisecondsToWait(Clock::time_point now) const;
    void forgetIdleClients(Clock::time_point now);
    // Closes the connection idle longest among those idle since before `idleSince`.
    bool evictLongestIdle(Clock::time_point idleSince);
    void drainCompletions(Clock::time_point now);
    void sweep(Clock::time_point now);
    void closeAll();

    HttpServer::Shared& shared_;
    int epollFd_ = -1, wakeFd_ = -1;
    // The listener is out of the epoll set until sweep() gets it back in.
    bool acceptPaused_ = false;
    // The earliest time-out of any connection (or accept retry): the loop sleeps
    // until then, or for ever when nothing is waiting to time out.
    Clock::time_point nextSweep_ = Clock::time_point::max();
    std::unordered_map<uint64_t, std::unique_ptr<Connection>> connections_;
    // Ids are not reused, unlike descriptors, so a stale event or completion cannot reach a newer
    // connection.
    uint64_t nextId_ = 2;
    std::mutex completionMutex_;
    std::vector<Completion> completions_;
    std::thread thread_;
};

bool EventLoop::open(std::string* error) {
    epollFd_ = epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event wakeEvent{};
    wakeEvent.events = EPOLLIN;
    wakeEvent.data.u64 = kWakeId;
    if (epollFd_ < 0 || wakeFd_ < 0 || epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &wakeEvent) != 0 ||
        !watchListener()) {
        if (error) *error = std::string("cannot set up the event loop: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool EventLoop::watchListener() {
    // Every loop watches the one listening socket; the kernel wakes one of them per connection.
    epoll_event listenEvent{};
    listenEvent.events = EPOLLIN | EPOLLEXCLUSIVE;
    listenEvent.data.u64 = kListenId;
    return epoll_ctl(epollFd_, EPOLL_CTL_ADD, shared_.listenFd, &listenEvent) == 0;
}

// Each round waits for events or the nearest deadline, handles the batch, closes idle connections
// that other loops asked for and then sweeps if a time-out is due. Once stopping is seen, the loop
// closes its connections on its own thread.
void EventLoop::run() {
    std::vector<epoll_event> events(256);
    while (!shared_.stopping.load(std::memory_order_acquire)) {
        const int count =
            epoll_wait(epollFd_, events.data(), static_cast<int>(events.size()), millisecondsToWait(Clock::now()));
        const Clock::time_point now = Clock::now();
        for (int i = 0; i < count; ++i) {
            const uint64_t id = events[i].data.u64;
            if (id == kListenId) acceptAll(now);
            else if (id == kWakeId) drainCompletions(now);
            else handleEvent(id, events[i].events, now);
        }
        for (int wanted = shared_.evictionsWanted.load(); wanted > 0; wanted = shared_.evictionsWanted.load()) {
            if (!shared_.evictionsWanted.compare_exchange_weak(wanted, wanted - 1)) continue;
            if (!evictLongestIdle(shared_.evictIdleSince())) {
                ++shared_.evictionsWanted;  // none here either: left for a loop that has one
                break;
            }
        }
        // Crowded, idle connections time out within moments: look at them often.
        if (shared_.crowded()) nextSweep_ = std::min(nextSweep_, now + kCrowdedSweep);
        if (now >= nextSweep_) sweep(now);
        if (count > 0) forgetIdleClients(now);
    }
    closeAll();
}

int EventLoop::millisecondsToWait(Clock::time_point now) const {
    if (nextSweep_ == Clock::time_point::max()) return -1;
    if (nextSweep_ <= now) return 0;
    // Rounded up: waking a little early would only find nothing due yet.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextSweep_ - now).count();
    // A deadline 1.2 ms away gives 2 ms. A wait beyond the int range is cut, and the loop then
    // merely wakes early.
    return static_cast<int>(std::min<decltype(wait)>(wait, std::numeric_limits<int>::max()));
}

// The rate limiter's table grows only with traffic, so it is pruned only then.
void EventLoop::forgetIdleClients(Clock::time_point now) {
    std::lock_guard<std::mutex> lock(shared_.limiterMutex);
    if (now - shared_.limiterForgotten < kForgetClientsEvery) return;
    shared_.limiter.forgetIdle(now);
    shared_.limiterForgotten = now;
}

void EventLoop::acceptAll(Clock::time_point now) {
    for (;;) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int fd = accept4(shared_.listenFd, reinterpret_cast<sockaddr*>(&address), &length,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors: stop listening for a moment instead of spinning.
                epoll_ctl(epollFd_, EPOLL_CTL_DEL, shared_.listenFd, nullptr);
                // Left in the set, the waiting newcomers would wake the loop at once every time.
                // sweep() puts the listener back.
                acceptPaused_ = true;
                nextSweep_ = std::min(nextSweep_, now + kAcceptRetry);
            }
            return;
        }
        std::string peer = peerText(address);
        // One address cannot take every connection; at the cap a newcomer replaces the
        // longest idle connection, so a client from another address is always served.
        if (!shared_.admitClient(peer)) {
            ::close(fd);
            continue;
        }
        // Any idle connection of this loop may go, as the newcomer is not in connections_ yet.
        // With a cap of 100 and 4 loops, a newcomer that finds none to replace here is let in at
        // 100 to 103 connections and turned away from 104.
        if (shared_.connectionCount.load() >= shared_.options.maxConnections &&
            !evictLongestIdle(Clock::time_point::max())) {
            // None idle here: another loop closes one of its own, and the newcomer is let in
            // meanwhile, a few over the cap at most.
            if (shared_.connectionCount.load() >= shared_.options.maxConnections + shared_.loops.size()) {
                // Gives back the share admitClient() counted; a path that drops the newcomer after
                // that point must do so.
                shared_.releaseClient(peer);
                ::close(fd);
                continue;
            }
            // Only a connection idle since before this newcomer came gives way to it: the
            // newcomer itself, idle until its request arrives, must not be the one closed.
            shared_.wantEvictionBefore(now);
            for (auto& loop : shared_.loops)
                if (loop.get() != this) loop->wake();
        }
        int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        const uint64_t id = nextId_++;
        epoll_event event{};
        // Edge-triggered: a change is reported once, so readInput() and flush() go on until the
        // socket is drained or full, or note in the connection that work is left.
        event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
        event.data.u64 = id;
        if (epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event) != 0) {
            shared_.releaseClient(peer);
            ::close(fd);
            continue;
        }
        ++shared_.connectionCount;
        // The exchange lets just one loop send the wake-ups; sweep() clears the flag once the
        // crowding is over.
        if (shared_.crowded() && !shared_.crowdingAnnounced.exchange(true)) {
            for (auto& loop : shared_.loops) loop->wake();  // their idle time-outs are shorter now
        }
        auto connection = std::make_unique<Connection>(id, fd, std::move(peer), shared_.options.limits, now);
        settle(*connection);  // its idle time-out
        connections_.emplace(id, std::move(connection));
    }
}

// Closes this loop's connection that has been idle longest (no request under way, no
// reply pending); false when it has none.
bool EventLoop::evictLongestIdle(Clock::time_point idleSince) {
    Connection* oldest = nullptr;
    for (auto& [id, connection] : connections_) {
        if (connection->phase != Connection::Phase::reading || connection->framer.midRequest() ||
            !connection->out.empty() || connection->lastActivity >= idleSince)
            continue;
        if (!oldest || connection->lastActivity < oldest->lastActivity) oldest = connection.get();
    }
    if (!oldest) return false;
    oldest->dead = true;
    settle(*oldest);
    return true;
}

void EventLoop::handleEvent(uint64_t id, uint32_t events, Clock::time_point now) {
    auto found = connections_.find(id);
    // An earlier event of the same batch may have closed it, for instance by an eviction in
    // acceptAll().
    if (found == connections_.end()) return;
    Connection& connection = *found->second;
    if (events & EPOLLERR) {
        connection.dead = true;
    } else {
        // Writing goes first: it may finish a closing reply and move on to lingering, so that the
        // input read next is dropped instead of buffered.
        if (events & EPOLLOUT) flush(connection, now);
        if (!connection.dead && (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP))) onReadable(connection, now);
    }
    settle(connection);
}

// Reads what the socket holds, up to the buffer cap; false when the connection is gone.
bool EventLoop::readInput(Connection& connection, Clock::time_point now) {
    // Room for the largest head and body together plus one read, so a single request within the
    // limits does not stop at the cap halfway.
    const std::size_t cap = shared_.options.limits.maxHeadBytes + shared_.options.limits.maxBodyBytes + kReadChunk;
    char chunk[kReadChunk];
    for (;;) {
        if (connection.phase != Connection::Phase::lingering && connection.framer.bufferedBytes() >= cap) {
            connection.inputPaused = true;
            return true;
        }
        const ssize_t received = ::recv(connection.fd, chunk, sizeof chunk, 0);
        if (received > 0) {
            connection.lastActivity = now;
            if (connection.phase == Connection::Phase::lingering) continue;  // the refused body
            // Set only by the first bytes of a request: a client that sends one byte at a time
            // does not push its deadline back.
            if (!connection.framer.midRequest()) connection.requestStarted = now;
            connection.framer.append(std::string_view(chunk, static_cast<std::size_t>(received)));
            // A short read emptied the socket; anything arriving later raises a new edge.
            if (static_cast<std::size_t>(received) < sizeof chunk) return true;
            continue;
        }
        if (received == 0) {
            // The client may have shut its sending side after a whole request and still wait for
            // the reply, so only a lingering connection ends here.
            connection.peerDone = true;
            if (connection.phase == Connection::Phase::lingering) connection.dead = true;
            return !connection.dead;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) connection.dead = true;
        return !connection.dead;
    }
}

void EventLoop::onReadable(Connection& connection, Clock::time_point now) {
    // Reading and parsing alternate because no new edge comes for input left in the socket at the
    // cap: process() makes room, then the loop reads on.
    for (;;) {
        connection.inputPaused = false;
        if (!readInput(connection, now)) return;
        if (connection.phase == Connection::Phase::reading) process(connection, now);
        // Read on only when the cap stopped us and the buffer has room again.
        if (!connection.inputPaused || connection.dead || connection.phase != Connection::Phase::reading) break;
    }
    // The client is gone and nothing is running for it: whatever it left unfinished is dropped.
    if (connection.peerDone && connection.phase == Connection::Phase::reading && connection.out.empty())
        connection.dead = true;
}

void EventLoop::process(Connection& connection, Clock::time_point now) {
    // Leaving the reading phase ends the loop, so a request sent ahead is parsed only after the
    // current one is answered, and replies keep the order of the requests.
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
                // The checks run on the head alone, before the whole body has to arrive. The rate
                // limit comes first, so requests the screen refuses count against it too.
                if (!shared_.allow(connection.peer, now)) {
                    refuse(connection, errorResponse(429, "too many requests; slow down"), now);
                    return;
                }
                if (shared_.screen) {
                    if (std::optional<HttpResponse> refusal = shared_.screen(head)) {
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
                if (shared_.isSlow && shared_.isSlow(request)) {
                    connection.phase = Connection::Phase::busy;
                    // The job takes the id, not the reference: the connection can die of a socket
                    // error before the worker finishes, and its completion is then dropped.
                    const uint64_t id = connection.id;
                    shared_.pool->post([this, id, keepAlive, request = std::move(request)]() mutable {
                        pushCompletion(Completion{id, answerSafely(shared_.handler, std::move(request)), keepAlive});
                    });
                    return;
                }
                // Quick requests are answered here, one after another, without a thread hop.
                deliver(connection, answerSafely(shared_.handler, std::move(request)), keepAlive, Clock::now());
                // Bytes already buffered belong to the next request, whose time to arrive starts
                // over here.
                if (connection.framer.bufferedBytes() > 0) connection.requestStarted = now;
                break;
            }
        }
    }
}

void EventLoop::refuse(Connection& connection, HttpResponse response, Clock::time_point now) {
    // The rest of the refused request may still be in the stream, where it would be taken for the
    // next request, so the connection cannot go on.
    response.close = true;
    deliver(connection, std::move(response), false, now);
}

void EventLoop::deliver(Connection& connection, HttpResponse response, bool keepAlive, Clock::time_point now) {
    const bool keep = keepAlive && !response.close && !connection.peerDone;
    if (connection.out.empty()) connection.writeProgress = now;
    connection.out.append(response.serialize(keep));
    if (shared_.log)
        shared_.log(response, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - connection.headAt));
    // The phase must be set before flush(), which starts the lingering only when it finds closing.
    connection.phase = keep ? Connection::Phase::reading : Connection::Phase::closing;
    flush(connection, now);
}

void EventLoop::flush(Connection& connection, Clock::time_point now) {
    while (connection.outSent < connection.out.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; the SIGPIPE sent
        // otherwise would by default end the process.
        const ssize_t sent = ::send(connection.fd, connection.out.data() + connection.outSent,
                                    connection.out.size() - connection.outSent, MSG_NOSIGNAL);
        if (sent > 0) {
            // Of a 1000-byte reply the socket may take 600; outSent is then 600 and the next call
            // offers the remaining 400.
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
    // Reached only with everything sent. Shutting just the sending side tells the client the reply
    // is complete, while its input can still be read and dropped.
    if (connection.phase == Connection::Phase::closing) {
        ::shutdown(connection.fd, SHUT_WR);
        connection.phase = Connection::Phase::lingering;
        connection.lingerUntil = now + kLinger;
        if (connection.peerDone) connection.dead = true;
    }
}

// Closes a dead connection; a live one has its next time-out noted.
void EventLoop::settle(Connection& connection) {
    // Needed after a change that can bring a connection's deadline forward: this is where the
    // sweep time is lowered to match, and without it the loop could sleep past the deadline.
    if (!connection.dead) {
        if (const std::optional<Clock::time_point> deadline = deadlineOf(connection))
            nextSweep_ = std::min(nextSweep_, *deadline);
        return;
    }
    ::close(connection.fd);
    // The total and the address's share were counted in acceptAll(). The erase below destroys the
    // connection, so a caller must not use its reference afterwards.
    --shared_.connectionCount;
    shared_.releaseClient(connection.peer);
    connections_.erase(connection.id);
}

void EventLoop::pushCompletion(Completion completion) {
    bool wasEmpty;
    {
        std::lock_guard<std::mutex> lock(completionMutex_);
        wasEmpty = completions_.empty();
        completions_.push_back(std::move(completion));
    }
    // The loop reads the counter before it takes the queue, so one signal per batch is enough.
    if (wasEmpty) wake();
}

void EventLoop::drainCompletions(Clock::time_point now) {
    // Taking the queue first could swallow the signal of a completion pushed between the two
    // steps, which would then wait until something else woke the loop.
    uint64_t counter = 0;
    [[maybe_unused]] ssize_t read = ::read(wakeFd_, &counter, sizeof counter);
    std::vector<Completion> batch;
    {
        std::lock_guard<std::mutex> lock(completionMutex_);
        batch.swap(completions_);
    }
    for (Completion& completion : batch) {
        auto found = connections_.find(completion.id);
        if (found == connections_.end()) continue;
        Connection& connection = *found->second;
        if (connection.phase != Connection::Phase::busy) continue;
        deliver(connection, std::move(completion.response), completion.keepAlive, now);
        // Requests sent ahead were left alone while the worker ran. If reading had paused at the
        // cap, onReadable() must resume it, since input already in the socket raises no new edge.
        if (!connection.dead && connection.phase == Connection::Phase::reading) {
            if (connection.framer.bufferedBytes() > 0) connection.requestStarted = now;
            if (connection.inputPaused) onReadable(connection, now);
            else process(connection, now);
        }
        settle(connection);
    }
}

// When sweep() has something to do for the connection, as it stands; none
// while a worker answers it.
std::optional<Clock::time_point> EventLoop::deadlineOf(const Connection& connection) const {
    const HttpServerOptions& options = shared_.options;
    switch (connection.phase) {
        case Connection::Phase::busy:
            return std::nullopt;
        case Connection::Phase::lingering:
            return connection.lingerUntil;
        case Connection::Phase::closing:
            return connection.writeProgress + options.writeTimeout;
        case Connection::Phase::reading: {
            // Unsent output and a half-arrived request each set a limit, and the earlier one
            // counts: with 3 s left for the send and 8 s for the request it is 3 s. The idle limit
            // applies only when neither is present.
            Clock::time_point deadline = Clock::time_point::max();
            if (!connection.out.empty()) deadline = connection.writeProgress + options.writeTimeout;
            if (connection.framer.midRequest())
                deadline = std::min(deadline, connection.requestStarted + options.requestTimeout);
            else if (connection.out.empty())
                deadline = connection.lastActivity + shared_.idleTimeout();
            return deadline;
        }
    }
    return std::nullopt;
}

void EventLoop::sweep(Clock::time_point now) {
    nextSweep_ = Clock::time_point::max();
    if (!shared_.crowded()) shared_.crowdingAnnounced.store(false);
    // Below the cap no newcomer needs a place any more, so leftover requests are dropped.
    if (shared_.connectionCount.load() < shared_.options.maxConnections) shared_.evictionsWanted.store(0);
    const auto idleTimeout = shared_.idleTimeout();
    if (acceptPaused_ && watchListener()) acceptPaused_ = false;
    if (acceptPaused_) nextSweep_ = now + kAcceptRetry;
    std::vector<Connection*> expired;
    for (auto& [id, owned] : connections_) {
        Connection& connection = *owned;
        switch (connection.phase) {
            case Connection::Phase::busy:
                break;
            case Connection::Phase::lingering:
                if (now >= connection.lingerUntil) connection.dead = true;
                break;
            case Connection::Phase::closing:
                if (now - connection.writeProgress >= shared_.options.writeTimeout) connection.dead = true;
                break;
            case Connection::Phase::reading:
                if (!connection.out.empty() && now - connection.writeProgress >= shared_.options.writeTimeout) {
                    connection.dead = true;
                } else if (connection.framer.midRequest()) {
                    if (now - connection.requestStarted >= shared_.options.requestTimeout) {
                        // The logged duration counts from here, as headAt may still belong to an
                        // earlier request.
                        connection.headAt = now;
                        refuse(connection, errorResponse(408, "the request took too long to arrive"), now);
                    }
                } else if (connection.out.empty() && now - connection.lastActivity >= idleTimeout) {
                    connection.dead = true;
                }
                break;
        }
        // settle() erases from connections_, which would break the iteration, so dead ones wait
        // until the loop is over.
        if (connection.dead) expired.push_back(&connection);
        else settle(connection);
    }
    for (Connection* connection : expired) settle(*connection);
}

void EventLoop::closeAll() {
    for (auto& [id, connection] : connections_) {
        ::close(connection->fd);
        --shared_.connectionCount;
        shared_.releaseClient(connection->peer);
    }
    connections_.clear();
}

HttpServer::HttpServer(std::unique_ptr<Shared> shared) : shared_(std::move(shared)) {}

std::unique_ptr<HttpServer> HttpServer::listen(const HttpServerOptions& options, std::string* error) {
    auto shared = std::make_unique<Shared>(options);
    auto fail = [&](const std::string& why) -> std::unique_ptr<HttpServer> {
        if (error) *error = why;
        return nullptr;
    };
    ListenAddress address;
    if (!parseListenAddress(options.listen, address, error)) return nullptr;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string portText = std::to_string(address.port);
    if (int rc = getaddrinfo(address.host.c_str(), portText.c_str(), &hints, &found); rc != 0)
        return fail("cannot resolve listen host \"" + address.host + "\": " + gai_strerror(rc));
    std::string lastError = "no address to listen on";
    // Tries the resolved addresses in order and keeps the first that can be listened on; when none
    // can, the latest bind or listen error is reported.
    for (addrinfo* candidate = found; candidate && shared->listenFd < 0; candidate = candidate->ai_next) {
        int fd = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                          candidate->ai_protocol);
        if (fd < 0) continue;
        int on = 1;
        // Lets a restarted service bind again while old connections of the port are still in
        // TIME_WAIT.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, candidate->ai_addr, candidate->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0) {
            shared->listenFd = fd;
        } else {
            lastError = std::string("cannot listen on ") + options.listen + ": " + std::strerror(errno);
            ::close(fd);
        }
    }
    freeaddrinfo(found);
    if (shared->listenFd < 0) return fail(lastError);

    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    // Asks the system for the port, since binding port 0 lets it pick a free one.
    getsockname(shared->listenFd, reinterpret_cast<sockaddr*>(&bound), &boundLength);
    shared->port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                                     : reinterpret_cast<sockaddr_in&>(bound).sin_port);

    // At least one loop, or no connection would ever be accepted.
    const std::size_t loops = options.loops < 1 ? 1 : options.loops;
    for (std::size_t i = 0; i < loops; ++i) {
        auto loop = std::make_unique<EventLoop>(*shared);
        // Returning destroys shared, which closes the listening socket and the loops opened so
        // far.
        if (!loop->open(error)) return nullptr;
        shared->loops.push_back(std::move(loop));
    }
    return std::unique_ptr<HttpServer>(new HttpServer(std::move(shared)));
}

void HttpServer::serve(HeadScreen screen, RequestHandler handler, SlowRequest isSlow, ExchangeLog log) {
    if (shared_->pool || shared_->stopped) return;
    shared_->screen = std::move(screen);
    shared_->handler = std::move(handler);
    shared_->isSlow = std::move(isSlow);
    shared_->log = std::move(log);
    shared_->pool = std::make_unique<WorkerPool>(shared_->options.workers);
    // Threads start last, because they read the callbacks and the pool without a lock.
    for (auto& loop : shared_->loops) loop->start();
}

HttpServer::~HttpServer() { stop(); }

uint16_t HttpServer::port() const { return shared_->port; }

void HttpServer::stop() {
    if (shared_->stopped) return;
    shared_->stopped = true;
    // The order matters. The flag is set before the wake-ups so that a woken loop sees it; the
    // loops end before the pool goes, since they post to it; and the loop objects outlive the
    // pool, because a job still running calls pushCompletion() on its loop. This must not run on a
    // loop's own thread, which cannot join itself.
    shared_->stopping.store(true, std::memory_order_release);
    for (auto& loop : shared_->loops) loop->wake();
    for (auto& loop : shared_->loops) loop->join();
    shared_->pool.reset();  // waits for running handlers; their replies go nowhere
    shared_->loops.clear();
    // Connections still in the listen queue are reset rather than left waiting.
    if (shared_->listenFd >= 0) ::close(shared_->listenFd);
    shared_->listenFd = -1;
}

}  // namespace svc
