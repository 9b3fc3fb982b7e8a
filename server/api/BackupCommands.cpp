// The backup commands: store a device's record, bind it to a player, bring it back.
#include "server/api/CommandSupport.h"
#include "server/api/GameService.h"
#include "server/api/JsonReply.h"
#include "server/crypto/Base64.h"

namespace svc {
namespace {

// The limit for a decoded record. The encoded text may be 8192 / 3 * 4 + 4 = 10,924 characters,
// which is exactly the padded base64 length of 8,192 bytes.
constexpr std::size_t kMaxRecordBytes = 8 * 1024;

}  // namespace

// Checks run from cheap to costly: members, game, record, and only then the device key, which
// needs the store. The score is taken from the request, not from the record.
HttpResponse GameService::backup(const JsonBody& body) {
    Backup saved;
    std::string data, error;
    if (!readGame(body, saved.game, error) ||
        !readText(body, "did", kMaxIdBytes, Characters::any, saved.devid, error) ||
        !readText(body, "name", kMaxProfileTextBytes, Characters::clean, saved.name, error) ||
        !readText(body, "city", kMaxProfileTextBytes, Characters::clean, saved.city, error) ||
        !readText(body, "cont", kMaxProfileTextBytes, Characters::clean, saved.cont, error) ||
        !readText(body, "data", kMaxRecordBytes / 3 * 4 + 4, Characters::any, data, error) ||
        !readScore(body, "scr", saved.score, error))
        return reply::badRequest(error);
    if (auto refusal = refuseUnknownGame(saved.game)) return std::move(*refusal);

    const auto record = keycrypt::decodeBase64(data);
    if (!record) return reply::failure("data is not base64");
    // A record the game could not read back would wipe its score on restore: refuse it
    // here, while the player still has the real one.
    if (!record->empty()) {
        // Parsed only to see whether it can be; the result is thrown away and the record is saved
        // byte for byte. An empty record skips this test and is accepted.
        JsonBody parsed;
        std::string why;
        if (!parsed.parse(*record, why)) return reply::failure("data is not a backup record: " + why);
    }
    saved.record = *record;

    if (auto refusal = refuseUnknownDevice(parts_.store, saved.devid)) return std::move(*refusal);
    // Taken once, so that the saved backup and the leaderboard entry carry the same time.
    saved.savedAt = parts_.now();
    if (parts_.store.saveBackup(saved) != StoreStatus::ok) return reply::storeFailure();
    // Posted only after the save succeeded, so a failed backup does not change the board.
    parts_.ranks.post(saved.game, saved.devid, saved.score, saved.savedAt, saved.savedAt);
    return reply::success(JsonReply().add("status", "success").finish());
}

// Binds the backup a device has already stored for this game to a player. The device key is not
// checked separately: a key without a backup is answered by the store as not found.
HttpResponse GameService::activate(const JsonBody& body) {
    std::string game, devid, pid, error;
    if (!readGame(body, game, error) || !readText(body, "did", kMaxIdBytes, Characters::any, devid, error) ||
        !readText(body, "pid", kMaxIdBytes, Characters::any, pid, error))
        return reply::badRequest(error);
    if (auto refusal = refuseUnknownGame(game)) return std::move(*refusal);
    // Loaded only to make sure the player exists before a backup is bound to the id.
    Account account;
    switch (pid.empty() ? StoreStatus::notFound : parts_.store.accountByPid(pid, account)) {
        case StoreStatus::ok: break;
        case StoreStatus::notFound: return reply::failure("unknown player");
        default: return reply::storeFailure();
    }
    switch (parts_.store.activateBackup(game, devid, pid, parts_.now())) {
        case StoreStatus::ok: break;
        case StoreStatus::notFound: return reply::failure("this device has no backup to activate");
        default: return reply::storeFailure();
    }
    return reply::success(JsonReply().add("status", "success").finish());
}

// Looks the record up by game and player id, without a device key, so a player can fetch it on a
// different device. The record is encoded again as base64, undoing the decoding in backup().
HttpResponse GameService::restore(const JsonBody& body) {
    std::string game, pid, error;
    if (!readGame(body, game, error) || !readText(body, "pid", kMaxIdBytes, Characters::any, pid, error))
        return reply::badRequest(error);
    if (auto refusal = refuseUnknownGame(game)) return std::move(*refusal);
    std::string record;
    switch (pid.empty() ? StoreStatus::notFound : parts_.store.activatedRecord(game, pid, record)) {
        case StoreStatus::ok: break;
        case StoreStatus::notFound: return reply::failure("no backup for this player");
        default: return reply::storeFailure();
    }
    return reply::success(
        JsonReply().add("status", "success").add("backup", keycrypt::encodeBase64(record)).finish());
}

}  // namespace svc
