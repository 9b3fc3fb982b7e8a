/*
 * Checks a configuration rule by rule and returns the first problem as a message, or an empty
 * string when it can be used; it opens nothing and changes nothing.
 */
#include "server/ServiceConfig.h"

#include "server/crypto/Base64.h"
#include "server/http/ListenAddress.h"

namespace svc {
namespace {

bool isBase64Of(const std::string& text, std::size_t characters) {
    // The right length is not enough: a text with a character foreign to base64 fails to decode.
    return text.size() == characters && keycrypt::decodeBase64(text).has_value();
}

}  // namespace

std::string checkServiceConfig(const ServiceConfig& config) {
    if (config.credential.empty())
        return "no \"credential\" is configured: every request must carry it in its MorvaAuth header, "
               "so the service does not start without one";
    if (!isBase64Of(config.credential, 16)) return "\"credential\" must be 16 base64 characters";
    if (!isBase64Of(config.modulus, 88)) return "\"modulus\" must be 88 base64 characters";
    if (!isBase64Of(config.delement, 88)) return "\"delement\" must be 88 base64 characters";
    if (config.database.empty()) return "no \"database\" file is configured";
    ListenAddress address;
    std::string error;
    // Only the form of the address is judged; a port already in use shows up later, when it is
    // bound.
    if (!parseListenAddress(config.listen, address, &error)) return error;
    if (config.maxBodyBytes < 1024) return "the body limit must be at least 1024 bytes";
    if (config.rateLimit < 0 || config.rateBurst < 0) return "rate limits cannot be negative";
    if (!config.ranks.empty() && config.database.rfind("postgres", 0) != 0)
        return "\"ranks\" in Redis are shared by several instances: they need a PostgreSQL \"database\"";
    if (config.database.rfind("postgres", 0) == 0 && config.outbox.empty())
        return "with a PostgreSQL \"database\", the \"outbox\" folder for reset mails must be set";
    if (config.games.empty()) return "\"games\" must name at least one game";
    for (const std::string& game : config.games)
        if (game.empty() || game.size() > 64) return "a game name must have 1 to 64 characters";
    if (config.maxConnections < 1 || config.maxConnectionsPerClient < 1)
        return "connection limits must be at least 1";
    // Service::listen() takes any other text as a failure.
    return std::string();
}

}  // namespace svc
