// The account commands: sign-up, login, profile, profile update and password reset.
#include "server/api/CommandSupport.h"
#include "server/api/GameService.h"
#include "server/api/JsonReply.h"
#include "server/api/TextRules.h"
#include "server/auth/RandomToken.h"

namespace svc {
namespace {

// Bounds the reset token before reset() computes a digest of it.
constexpr std::size_t kMaxTokenBytes = 128;

}  // namespace

// Runs in a fixed order: decrypt the members, ask the login guard, look up the account, check the
// password, then tell the guard the outcome. A wrong password is still a "success" reply, with
// "valid" set to "no" and an empty pid; only a right one hands out the pid that the other commands
// take.
HttpResponse GameService::login(const JsonBody& body, const std::string& peer) {
    std::string uid, pass, error;
    if (!readSecret(body, parts_.cipher, "uid", kMaxUserNameBytes, Characters::clean, uid, error) ||
        !readSecret(body, parts_.cipher, "pass", kMaxPasswordBytes, Characters::any, pass, error))
        return reply::badRequest(error);
    const int64_t now = parts_.now();
    // Asked before the look-up and the password hash, so a throttled try costs neither. The wait
    // is in microseconds and is rounded up to whole seconds: 1,500,000 gives (1,500,000 + 999,999)
    // / 1,000,000 = 2, and a wait of 1 still says 1 second, never 0.
    if (const int64_t wait = parts_.loginGuard.waitBeforeTry(uid, peer, now); wait > 0) {
        HttpResponse refused = reply::failure("too many login tries for this account; try again in " +
                                              std::to_string((wait + 999'999) / 1'000'000) + " seconds");
        refused.logOutcome = "throttled";
        return refused;
    }

    Account account;
    // An empty name skips the store and then takes the same path as an unknown one.
    const StoreStatus found = uid.empty() ? StoreStatus::notFound : parts_.store.accountByUid(uid, account);
    // Returns before the guard hears of the try, so a storage outage does not count as a failed
    // login.
    if (found == StoreStatus::failed) return reply::storeFailure();
    // An unknown name costs the same hash as a known one and gets the same answer as a
    // wrong password.
    bool valid = false;
    if (found == StoreStatus::ok) valid = parts_.hasher.verify(pass, account.passHash);
    else parts_.hasher.verifyNothing(pass);
    // The outcome is recorded under both name and address, the same pair the wait was asked for.
    // Unknown names count as failures too, so throttling does not reveal which names exist.
    if (valid) parts_.loginGuard.succeeded(uid, peer, now);
    else parts_.loginGuard.failed(uid, peer, now);

    return reply::success(JsonReply()
                              .add("status", "success")
                              .add("valid", valid ? "yes" : "no")
                              .add("pid", valid ? account.pid : std::string())
                              .finish());
}

// Creates an account under a fresh random player id. The reply does not carry that id; the client
// gets it by logging in.
HttpResponse GameService::account(const JsonBody& body) {
    std::string name, email, uid, pass, error;
    int64_t type = 0;
    if (!readSecret(body, parts_.cipher, "name", kMaxProfileTextBytes, Characters::clean, name, error) ||
        !readSecret(body, parts_.cipher, "email", kMaxEmailBytes, Characters::clean, email, error) ||
        !readSecret(body, parts_.cipher, "uid", kMaxUserNameBytes, Characters::clean, uid, error) ||
        !readSecret(body, parts_.cipher, "pass", kMaxPasswordBytes, Characters::any, pass, error) ||
        !body.integer("type", type, error))
        return reply::badRequest(error);
    // Checked after decryption, because an encrypted empty text is not itself empty. The e-mail
    // address may be left out, but one that is given must look valid.
    if (uid.empty() || pass.empty()) return reply::failure("a user name and a password are required");
    if (!email.empty() && !looksLikeEmail(email)) return reply::failure("the e-mail address is not valid");

    // Comes back empty when the hasher cannot take the work, and nothing has been stored by then,
    // so the client can simply try again.
    const auto passHash = parts_.hasher.hash(pass);
    if (!passHash) return errorResponse(503, "the service is too busy to create an account; try again later");
    Account created{randomHex(16), uid, *passHash, name, email, std::string(), std::string()};
    // No look-up for the name goes first: the conflict answer of the store decides, which leaves
    // no gap between a check and the insert.
    switch (parts_.store.createAccount(created, parts_.now())) {
        case StoreStatus::ok: break;
        case StoreStatus::conflict: return reply::failure("the user name is already taken");
        default: return reply::storeFailure();
    }
    return reply::success(JsonReply().add("status", "success").finish());
}

// The player id is all this needs, with no password, so whoever holds a pid can read the profile.
// Name and e-mail leave encrypted while city and cont leave plain, the same split updateprofile()
// expects on the way in.
HttpResponse GameService::profile(const JsonBody& body) {
    std::string pid, error;
    if (!readText(body, "pid", kMaxIdBytes, Characters::any, pid, error)) return reply::badRequest(error);
    Account account;
    // An empty id is answered as unknown without asking the store.
    switch (pid.empty() ? StoreStatus::notFound : parts_.store.accountByPid(pid, account)) {
        case StoreStatus::ok: break;
        case StoreStatus::notFound: return reply::failure("unknown player");
        default: return reply::storeFailure();
    }
    // The password is never kept, so it can never be shown: "pass" is an empty text.
    return reply::success(JsonReply()
                              .add("status", "success")
                              .add("name", parts_.cipher.encrypt(account.name))
                              .add("email", parts_.cipher.encrypt(account.email))
                              .add("city", account.city)
                              .add("cont", account.cont)
                              .add("pass", parts_.cipher.encrypt(""))
                              .finish());
}

// Checks all members first, then the player, and hashes last, so neither a malformed request nor
// an unknown player costs a password hash.
HttpResponse GameService::updateprofile(const JsonBody& body) {
    std::string pid, pass, error;
    ProfileUpdate update;
    if (!readSecret(body, parts_.cipher, "name", kMaxProfileTextBytes, Characters::clean, update.name, error) ||
        !readSecret(body, parts_.cipher, "email", kMaxEmailBytes, Characters::clean, update.email, error) ||
        !readText(body, "pid", kMaxIdBytes, Characters::any, pid, error) ||
        !readSecret(body, parts_.cipher, "pass", kMaxPasswordBytes, Characters::any, pass, error) ||
        !readText(body, "city", kMaxProfileTextBytes, Characters::clean, update.city, error) ||
        !readText(body, "cont", kMaxProfileTextBytes, Characters::clean, update.cont, error))
        return reply::badRequest(error);
    if (!update.email.empty() && !looksLikeEmail(update.email))
        return reply::failure("the e-mail address is not valid");

    // Loaded only to learn whether the player exists; its contents are not used.
    Account account;
    switch (pid.empty() ? StoreStatus::notFound : parts_.store.accountByPid(pid, account)) {
        case StoreStatus::ok: break;
        case StoreStatus::notFound: return reply::failure("unknown player");
        default: return reply::storeFailure();
    }
    // The profile panel shows an empty password box: empty means "keep the password".
    if (!pass.empty()) {
        // Left unset when no password came, and that is how the store is told to keep the old one.
        // An empty result after hashing means the hasher is busy, so the update stops here instead
        // of silently keeping the old password.
        update.passHash = parts_.hasher.hash(pass);
        if (!update.passHash) return errorResponse(503, "the service is too busy; try again later");
    }
    // The player can still be unknown here if the account went away after the look-up above.
    switch (parts_.store.updateProfile(pid, update)) {
        case StoreStatus::ok: break;
        case StoreStatus::notFound: return reply::failure("unknown player");
        default: return reply::storeFailure();
    }
    return reply::success(JsonReply().add("status", "success").finish());
}

HttpResponse GameService::pwdreset(const JsonBody& body) {
    std::string email, error;
    if (!readSecret(body, parts_.cipher, "email", kMaxEmailBytes, Characters::clean, email, error))
        return reply::badRequest(error);
    // Refusing an empty address reveals nothing about any account. A malformed one is not refused:
    // it goes to the mailer and gets the same success as the rest.
    if (email.empty()) return reply::failure("an e-mail address is required");
    // The same answer after the same work whether or not an account has this address, so
    // the command cannot be used to find out who plays: the look-up and the mail come later.
    parts_.mailer.request(email, parts_.now());
    return reply::success(JsonReply().add("status", "success").finish());
}

// The token stands in for the login, so no player id is read. An empty, unknown or no longer valid
// token gets the same message.
HttpResponse GameService::reset(const JsonBody& body) {
    std::string token, pass, error;
    if (!readText(body, "token", kMaxTokenBytes, Characters::clean, token, error) ||
        !readSecret(body, parts_.cipher, "pass", kMaxPasswordBytes, Characters::any, pass, error))
        return reply::badRequest(error);
    if (pass.empty()) return reply::failure("a new password is required");
    if (token.empty()) return reply::failure("this reset link is not valid any more");

    // Hashed before the store judges the token, so that the new hash can go along in the one call
    // below. A busy hasher therefore leaves the token untouched, and the same link can be tried
    // again.
    const auto passHash = parts_.hasher.hash(pass);
    if (!passHash) return errorResponse(503, "the service is too busy; try again later");
    // The store is given the digest of the token, not the token itself. Digest, time and new hash
    // travel in one call, so there is no separate check here that another request could slip
    // behind.
    switch (parts_.store.resetPassword(digestHex(token), parts_.now(), *passHash)) {
        case StoreStatus::ok: break;
        case StoreStatus::notFound: return reply::failure("this reset link is not valid any more");
        default: return reply::storeFailure();
    }
    return reply::success(JsonReply().add("status", "success").finish());
}

}  // namespace svc
