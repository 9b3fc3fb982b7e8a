#include "server/api/RequestRouting.h"

#include "server/api/Command.h"

namespace svc {
namespace {

HttpResponse refusal(int status, const std::string& message, const char* command) {
    HttpResponse response = errorResponse(status, message);
    // Built, then moved in: GCC 12 at -O3 warns (-Wrestrict) about a literal assigned in place.
    response.logCommand = std::string(command);
    response.logOutcome = std::string("refused");
    return response;
}

}  // namespace

std::optional<HttpResponse> screenRequestHead(const HttpRequest& head, const CredentialCheck& credential) {
    const auto command = commandOfPath(head.target);
    const char* name = command ? commandName(*command) : "-";
    // The credential comes before everything else, even before the path is looked at.
    if (!credential.accepts(head.header("morvaauth")))
        return refusal(401, "the request lacks the service credential", name);
    if (!command) return refusal(404, "no such request", name);
    if (head.method != "POST") {
        HttpResponse response = refusal(405, "requests are sent with POST", name);
        response.allow = "POST";
        return response;
    }
    return std::nullopt;
}

HttpResponse answerRequest(GameService& game, const HttpRequest& request) {
    const auto command = commandOfPath(request.target);
    if (!command) return refusal(404, "no such request", "-");
    HttpResponse response = game.handle(*command, request.body, request.peer);
    response.logCommand = commandName(*command);
    return response;
}

}  // namespace svc
