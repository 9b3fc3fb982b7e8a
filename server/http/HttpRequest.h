#pragma once
// A parsed HTTP/1.1 request: the head's fields the service uses, and the body.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace svc {

struct HttpRequest {
    std::string method;
    std::string target;  // the request target as sent (origin form: a path)
    int minorVersion = 1;  // HTTP/1.<minorVersion>
    std::vector<std::pair<std::string, std::string>> headers;  // names lower-cased
    std::size_t contentLength = 0;
    bool keepAlive = true;
    bool expectsContinue = false;
    std::string body;
    std::string peer;  // the client's address, for rate limiting

    // The first header of that (lower-case) name, or null.
    const std::string* header(const std::string& lowerName) const;
};

}  // namespace svc
