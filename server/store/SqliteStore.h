#pragma once
// The built-in store: one SQLite file in WAL mode, so readers never wait for a writer.
// Each thread takes a connection from a small pool for the length of one call.
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/SqliteConnection.h"
#include "server/store/Store.h"

namespace svc {

class SqliteStore : public Store {
public:
    // Creates the file and its tables when missing. ":memory:" keeps everything in one
    // private in-memory database (a single connection).
    static std::unique_ptr<SqliteStore> open(const std::string& path, std::string* error,
                                             std::size_t maxConnections = 16);
    ~SqliteStore() override;

    StoreStatus addDevice(const std::string& devid, const std::string& game, int64_t createdAt) override;
    StoreStatus findDevice(const std::string& devid) override;
    StoreStatus createAccount(const Account& account, int64_t createdAt) override;
    StoreStatus accountByUid(const std::string& uid, Account& account) override;
    StoreStatus accountByPid(const std::string& pid, Account& account) override;
    StoreStatus accountsByEmail(const std::string& email, std::vector<Account>& accounts) override;
    StoreStatus updateProfile(const std::string& pid, const ProfileUpdate& update) override;
    StoreStatus addResetToken(const std::string& tokenHash, const std::string& pid, int64_t expiresAt) override;
    StoreStatus resetPassword(const std::string& tokenHash, int64_t now, const std::string& passHash) override;
    StoreStatus saveScore(const ScoreEntry& entry) override;
    StoreStatus forEachScore(const std::function<void(const ScoreEntry&)>& visit) override;
    StoreStatus saveBackup(const Backup& backup) override;
    StoreStatus activateBackup(const std::string& game, const std::string& devid, const std::string& pid,
                               int64_t now) override;
    StoreStatus activatedRecord(const std::string& game, const std::string& pid, std::string& record) override;
    StoreStatus listedProfiles(const std::string& game, const std::vector<std::string>& devids,
                               std::vector<ListedProfile>& profiles) override;

    // Many rows in one transaction.
    StoreStatus bulkLoad(const std::vector<ScoreEntry>& scores, const std::vector<Backup>& backups) override;

private:
    class Lease;
    SqliteStore(std::string path, std::size_t maxConnections, std::unique_ptr<SqliteConnection> first);

    std::unique_ptr<SqliteConnection> acquire();
    void release(std::unique_ptr<SqliteConnection> connection);

    std::string path_;
    std::size_t maxConnections_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<SqliteConnection>> idle_;
    std::size_t opened_ = 0;
};

}  // namespace svc
