/*
 * Recognizes preflight requests from one configured origin and adds the cross-origin headers to
 * replies; both functions rest on the same exact comparison in isAllowed().
 */
#include "server/http/CrossOrigin.h"

namespace svc {
namespace {

// An empty setting turns the feature off: even an empty Origin header then matches nothing.
bool isAllowed(const std::string* origin, const std::string& allowedOrigin) {
    return origin && !allowedOrigin.empty() && *origin == allowedOrigin;
}

}  // namespace

std::optional<HttpResponse> answerPreflight(const HttpRequest& head, const std::string& allowedOrigin) {
    const std::string* origin = head.header("origin");
    if (head.method != "OPTIONS" || !isAllowed(origin, allowedOrigin) || !head.header("access-control-request-method"))
        return std::nullopt;
    HttpResponse response;
    response.status = 204;
    response.contentType = "text/plain";
    response.logCommand = "preflight";
    response.logOutcome = "ok";
    response.headers = {{"Access-Control-Allow-Methods", "POST"},
                        {"Access-Control-Allow-Headers", "MorvaAuth, Content-Type"},
                        {"Access-Control-Max-Age", "600"}};
    allowCrossOrigin(response, origin, allowedOrigin);
    return response;
}

void allowCrossOrigin(HttpResponse& response, const std::string* origin, const std::string& allowedOrigin) {
    // Added whichever origin asked, even none, because the reply's headers depend on that request
    // header and a cache must keep the variants apart.
    if (!allowedOrigin.empty()) response.headers.emplace_back("Vary", "Origin");
    if (isAllowed(origin, allowedOrigin)) response.headers.emplace_back("Access-Control-Allow-Origin", allowedOrigin);
}

}  // namespace svc
