/*
 * Parses a request body once and passes it to the method for its command. The command methods pull
 * their members out through the readers here, which stop at the first problem and leave its text
 * in `error` for a 400 reply. The reply helpers fix which HTTP status goes with which kind of
 * outcome, so the commands share one convention.
 */
#include "server/api/GameService.h"

#include "server/api/CommandSupport.h"
#include "server/api/JsonReply.h"
#include "server/api/TextRules.h"
#include "server/auth/RandomToken.h"
#include "server/rank/DeviceKey.h"

namespace svc {

namespace reply {

HttpResponse success(std::string body) {
    HttpResponse response;
    response.body = std::move(body);
    response.logOutcome = "success";
    return response;
}

// Status 200 because the request itself was understood; the client finds the refusal in the body.
HttpResponse failure(const std::string& message) { return errorResponse(200, message); }

HttpResponse badRequest(const std::string& message) { return errorResponse(400, message); }

HttpResponse storeFailure() { return errorResponse(500, "the service could not reach its storage; try again later"); }

}  // namespace reply

// The limit counts bytes, not characters: 20 characters of four bytes each just fit a limit of 80.
// `out` is filled before the checks, so it may hold a refused text when this returns false.
bool readText(const JsonBody& body, const char* name, std::size_t maxBytes, Characters characters,
              std::string& out, std::string& error) {
    if (!body.text(name, out, error)) return false;
    if (out.size() > maxBytes) {
        error = std::string("member \"") + name + "\" is longer than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    if (characters == Characters::clean && !isCleanText(out)) {
        error = std::string("member \"") + name + "\" holds control characters";
        return false;
    }
    return true;
}

bool readSecret(const JsonBody& body, const keycrypt::KeyPartCipher& cipher, const char* name,
                std::size_t maxBytes, Characters characters, std::string& out, std::string& error) {
    // The first limit applies to the encoded text, so oversized input is turned away before
    // decryption. For a 64-byte member it is (64 + 40) / 3 * 4 + 4 = 140 characters, room for 105
    // bytes.
    std::string sealed;
    // Base64 of nonce, text and tag: a little over 4/3 of the text.
    if (!readText(body, name, (maxBytes + 40) / 3 * 4 + 4, Characters::any, sealed, error)) return false;
    auto plain = cipher.tryDecrypt(sealed);
    if (!plain) {
        error = std::string("member \"") + name + "\" could not be decrypted; the key parts may differ";
        return false;
    }
    // The limit on the encoded text is rounded up, so the exact one has to be applied to the
    // decrypted text.
    if (plain->size() > maxBytes) {
        error = std::string("member \"") + name + "\" is longer than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    if (characters == Characters::clean && !isCleanText(*plain)) {
        error = std::string("member \"") + name + "\" holds control characters";
        return false;
    }
    // Unlike readText(), this touches `out` only once every check has passed.
    out = std::move(*plain);
    return true;
}

bool readGame(const JsonBody& body, std::string& game, std::string& error) {
    if (!readText(body, "game", kMaxGameBytes, Characters::clean, game, error)) return false;
    if (game.empty()) {
        error = "member \"game\" is empty";
        return false;
    }
    return true;
}

// Both ends are allowed: 1e12 passes and anything above it is refused.
bool readScore(const JsonBody& body, const char* name, double& score, std::string& error) {
    if (!body.number(name, score, error)) return false;
    if (score > kMaxScore || score < -kMaxScore) {
        error = std::string("member \"") + name + "\" is out of range";
        return false;
    }
    return true;
}

std::optional<HttpResponse> refuseUnknownDevice(Store& store, const std::string& devid) {
    // A malformed key is refused without a store call, with the same message as a well-formed key
    // that was not handed out. A store failure is reported as such, so an outage does not make a
    // good key look unknown.
    if (!DeviceKey::parse(devid)) return reply::failure("unknown device key");
    switch (store.findDevice(devid)) {
        case StoreStatus::ok: return std::nullopt;
        case StoreStatus::notFound: return reply::failure("unknown device key");
        default: return reply::storeFailure();
    }
}

std::string publicPlayerId(const std::string& pid) {
    if (pid.empty()) return std::string();
    // The fixed prefix makes this differ from a plain digest of the pid. The same player gets the
    // same id each time, cut to 32 hex characters; an empty pid stays empty.
    return digestHex("leaderboard player " + pid).substr(0, 32);
}

// Only login needs `peer`, for its throttling. The body is parsed before the switch, so unreadable
// JSON is a 400 for every command.
HttpResponse GameService::handle(Command command, std::string_view text, const std::string& peer) {
    JsonBody body;
    std::string error;
    if (!body.parse(text, error)) return reply::badRequest(error);
    // There is no default case, so compilers that check enum switches can warn when a new Command
    // is not handled here.
    switch (command) {
        case Command::login: return login(body, peer);
        case Command::pwdreset: return pwdreset(body);
        case Command::account: return account(body);
        case Command::profile: return profile(body);
        case Command::updateprofile: return updateprofile(body);
        case Command::reset: return reset(body);
        case Command::devkey: return devkey(body);
        case Command::myrank: return myrank(body);
        case Command::topscores: return topscores(body);
        case Command::postscore: return postscore(body);
        case Command::backup: return backup(body);
        case Command::restore: return restore(body);
        case Command::activate: return activate(body);
    }
    return reply::badRequest("unknown command");
}

// Every board costs memory and disk for good: only the configured games have one.
std::optional<HttpResponse> GameService::refuseUnknownGame(const std::string& game) const {
    if (parts_.games.count(game)) return std::nullopt;
    return reply::failure("unknown game");
}

}  // namespace svc
