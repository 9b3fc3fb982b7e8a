#pragma once
// From an HTTP request to a command: the checks made on the head alone (credential
// first, then path and method), and the answer to a complete request.
#include <optional>

#include "server/api/CredentialCheck.h"
#include "server/api/GameService.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"

namespace svc {

// A refusal, or no value when the request may go on to its body.
std::optional<HttpResponse> screenRequestHead(const HttpRequest& head, const CredentialCheck& credential);
// The reply to a request that passed the screen; its log fields are filled.
HttpResponse answerRequest(GameService& game, const HttpRequest& request);

}  // namespace svc
