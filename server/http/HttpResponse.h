#pragma once
// An HTTP response as the service sends it: always a complete body with its length.
#include <string>
#include <utility>
#include <vector>

namespace svc {

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    bool close = false;   // close the connection after sending
    std::string allow;    // the "Allow" header of a 405, else empty
    std::vector<std::pair<std::string, std::string>> headers;  // further headers (cross-origin ones)
    // For the request log only: the command and the outcome, never the body.
    std::string logCommand;
    std::string logOutcome;

    std::string serialize(bool keepAlive) const;
};

const char* reasonPhrase(int status);

// A {"status":"error","error":message} reply with the given HTTP status.
HttpResponse errorResponse(int status, const std::string& message);

}  // namespace svc
