#pragma once
// Everything the game service keeps, behind one interface. Every call may be made from
// several threads at once. Texts are stored as given: the service decides what they mean.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace svc {

enum class StoreStatus {
    ok,
    notFound,
    conflict,  // a unique value is taken (a user name)
    failed,    // the storage itself failed; the caller answers with an internal error
};

struct Account {
    std::string pid;       // the player id: random, the only handle a client holds
    std::string uid;       // the user name, unique regardless of letter case
    std::string passHash;  // argon2id encoded hash
    std::string name;      // display name
    std::string email;
    std::string city;
    std::string cont;
};

struct ProfileUpdate {
    std::string name;
    std::string email;
    std::string city;
    std::string cont;
    std::optional<std::string> passHash;  // none: the password stays
};

struct ScoreEntry {
    std::string game;
    std::string devid;
    double score = 0;
    int64_t postedAt = 0;  // microseconds since the epoch, UTC
};

struct Backup {
    std::string game;
    std::string devid;
    std::string name;
    std::string city;
    std::string cont;
    double score = 0;
    std::string record;  // the backup record text; empty: keep the stored one
    int64_t savedAt = 0;
};

// What a leaderboard row shows besides the score.
struct ListedProfile {
    std::string name;
    std::string city;
    std::string cont;
    std::string pid;  // the player the device's backup was activated for, or empty
};

class Store {
public:
    virtual ~Store() = default;

    virtual StoreStatus addDevice(const std::string& devid, const std::string& game, int64_t createdAt) = 0;
    // ok or notFound.
    virtual StoreStatus findDevice(const std::string& devid) = 0;

    virtual StoreStatus createAccount(const Account& account, int64_t createdAt) = 0;
    virtual StoreStatus accountByUid(const std::string& uid, Account& account) = 0;
    virtual StoreStatus accountByPid(const std::string& pid, Account& account) = 0;
    virtual StoreStatus accountsByEmail(const std::string& email, std::vector<Account>& accounts) = 0;
    virtual StoreStatus updateProfile(const std::string& pid, const ProfileUpdate& update) = 0;

    // A new reset token replaces the player's earlier ones.
    virtual StoreStatus addResetToken(const std::string& tokenHash, const std::string& pid, int64_t expiresAt) = 0;
    // Uses the token once: sets the password of its player and deletes the token, in one
    // transaction. notFound when the token is unknown, used or expired.
    virtual StoreStatus resetPassword(const std::string& tokenHash, int64_t now, const std::string& passHash) = 0;

    // Keeps the newer of the stored and the given score (by postedAt).
    virtual StoreStatus saveScore(const ScoreEntry& entry) = 0;
    virtual StoreStatus forEachScore(const std::function<void(const ScoreEntry&)>& visit) = 0;

    // Stores the profile and record for the device and posts its score, in one transaction.
    virtual StoreStatus saveBackup(const Backup& backup) = 0;
    // Copies the device's record for the player; notFound when there is no record.
    virtual StoreStatus activateBackup(const std::string& game, const std::string& devid,
                                       const std::string& pid, int64_t now) = 0;
    virtual StoreStatus activatedRecord(const std::string& game, const std::string& pid, std::string& record) = 0;
    // One profile per device, in the order given; devices without a backup list empty texts.
    virtual StoreStatus listedProfiles(const std::string& game, const std::vector<std::string>& devids,
                                       std::vector<ListedProfile>& profiles) = 0;

    // Many scores (each with its device) and backups at once, for loading test and
    // benchmark data quickly.
    virtual StoreStatus bulkLoad(const std::vector<ScoreEntry>& scores, const std::vector<Backup>& backups) = 0;
};

}  // namespace svc
