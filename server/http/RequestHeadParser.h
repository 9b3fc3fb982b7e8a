#pragma once
// Reads the head of an HTTP/1.x request from the bytes received so far.
#include <cstddef>
#include <string>
#include <string_view>

#include "server/http/HttpRequest.h"

namespace svc {

struct HttpLimits {
    std::size_t maxHeadBytes = 8 * 1024;
    std::size_t maxHeaders = 64;
    std::size_t maxTargetBytes = 2048;
    std::size_t maxBodyBytes = 64 * 1024;
};

struct HeadParse {
    enum class State { incomplete, complete, invalid };
    State state = State::incomplete;
    std::size_t headBytes = 0;  // complete: bytes of the head, blank line included
    int errorStatus = 0;        // invalid: the HTTP status to answer with
    std::string error;          // invalid: why, for the reply body
};

// Fills `request` (method, target, version, headers, contentLength, keepAlive,
// expectsContinue) when the head is complete. Bodies must come with a Content-Length:
// any Transfer-Encoding is refused, so a request's end is never ambiguous.
HeadParse parseRequestHead(std::string_view data, const HttpLimits& limits, HttpRequest& request);

}  // namespace svc
