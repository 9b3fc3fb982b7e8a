#pragma once
// Cross-origin requests from the one web page origin the service is set to
// allow (ServiceConfig::corsOrigin): the browser's preflight OPTIONS request is
// answered before the credential check (a preflight carries no credential),
// and every reply to that origin says the page may read it. Any other origin
// gets no such header, so browsers keep its pages from reading the replies.
#include <optional>
#include <string>

#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"

namespace svc {

// The reply to a preflight from the allowed origin; no value for any other request.
std::optional<HttpResponse> answerPreflight(const HttpRequest& head, const std::string& allowedOrigin);

// Adds the header that lets the page of `origin` read `response`, when `origin`
// (the request's "Origin", or null) is the allowed one.
void allowCrossOrigin(HttpResponse& response, const std::string* origin, const std::string& allowedOrigin);

}  // namespace svc
