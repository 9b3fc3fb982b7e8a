#pragma once
// Answers each command of the game service: reads its body, does the work against the
// store and the leaderboards, and writes the reply. Values the client encrypts arrive
// encrypted with the key parts and are kept in plain form; values the client decrypts
// leave encrypted.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "server/api/Command.h"
#include "server/api/JsonBody.h"
#include "server/auth/LoginGuard.h"
#include "server/auth/PasswordHasher.h"
#include "server/auth/ResetMailer.h"
#include "server/crypto/KeyPartCipher.h"
#include "server/http/HttpResponse.h"
#include "server/rank/Ranks.h"
#include "server/store/Store.h"

namespace svc {

struct GameServiceParts {
    Store& store;
    Ranks& ranks;
    PasswordHasher& hasher;
    ResetMailer& mailer;
    LoginGuard& loginGuard;
    const keycrypt::KeyPartCipher& cipher;
    std::set<std::string> games;          // the boards the service keeps; others are refused
    std::function<int64_t()> now;         // microseconds since the epoch, UTC
    std::function<void(const std::string&)> note;  // service notes (never secrets)
};

class GameService {
public:
    explicit GameService(GameServiceParts parts) : parts_(std::move(parts)) {}

    // The HTTP status is 200 whenever the command was understood: the body's "status"
    // then says whether it succeeded. A body that cannot be read is a 400.
    // `peer` is the client's address (login tries are counted per address).
    HttpResponse handle(Command command, std::string_view body, const std::string& peer);

private:
    // Each command fills the reply or returns a failure response.
    HttpResponse login(const JsonBody& body, const std::string& peer);
    HttpResponse pwdreset(const JsonBody& body);
    HttpResponse account(const JsonBody& body);
    HttpResponse profile(const JsonBody& body);
    HttpResponse updateprofile(const JsonBody& body);
    HttpResponse reset(const JsonBody& body);
    HttpResponse devkey(const JsonBody& body);
    HttpResponse myrank(const JsonBody& body);
    HttpResponse topscores(const JsonBody& body);
    HttpResponse postscore(const JsonBody& body);
    HttpResponse backup(const JsonBody& body);
    HttpResponse restore(const JsonBody& body);
    HttpResponse activate(const JsonBody& body);
    std::optional<HttpResponse> refuseUnknownGame(const std::string& game) const;

    GameServiceParts parts_;
};

// Shared by the command files.
namespace reply {
HttpResponse success(std::string body);
HttpResponse failure(const std::string& message);     // 200, "status" not success
HttpResponse badRequest(const std::string& message);  // 400
HttpResponse storeFailure();                         // 500
}  // namespace reply

}  // namespace svc
