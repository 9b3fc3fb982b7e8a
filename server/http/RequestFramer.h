#pragma once
// Splits the bytes of one connection into requests: a head, then exactly Content-Length
// body bytes. Knows nothing of sockets, so the same code serves the network loop and the
// fuzz target.
#include <cstddef>
#include <string>
#include <string_view>

#include "server/http/HttpRequest.h"
#include "server/http/RequestHeadParser.h"

namespace svc {

class RequestFramer {
public:
    enum class Event {
        needMore,     // nothing complete yet
        headReady,    // current() has its head; the body is still to come
        requestReady, // current() is complete; take it with takeRequest()
        invalid,      // failure() says why; the connection cannot go on
    };

    explicit RequestFramer(const HttpLimits& limits) : limits_(limits) {}

    void append(std::string_view bytes);
    // Moves to the next event; call again after headReady.
    Event next();
    const HttpRequest& current() const { return current_; }
    HttpRequest takeRequest();
    const HeadParse& failure() const { return failure_; }

    std::size_t bufferedBytes() const { return buffer_.size() - consumed_; }
    bool midRequest() const { return readingBody_ || bufferedBytes() > 0; }

private:
    HttpLimits limits_;
    std::string buffer_;
    std::size_t consumed_ = 0;
    bool readingBody_ = false;
    bool failed_ = false;
    HttpRequest current_;
    HeadParse failure_;
};

}  // namespace svc
