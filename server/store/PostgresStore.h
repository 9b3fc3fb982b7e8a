#pragma once
// The store for several service instances at once: one PostgreSQL database. Each
// instance keeps a small pool of connections; the schema is brought up to date at start
// (each step recorded in schema_migrations, one instance at a time). Every write the
// protocol acknowledges is committed before the call returns. A connection broken by a
// restart of the server is re-established on its next use, so calls fail (and say so)
// while the server is away and work again once it is back.
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/rank/ScoreRanking.h"
#include "server/store/PgConnection.h"
#include "server/store/Store.h"

namespace svc {

// Whether a configured "database" names a PostgreSQL server ("postgresql://...").
bool isPostgresUri(const std::string& database);

class PostgresStore : public Store, public ScoreRanking {
public:
    static std::unique_ptr<PostgresStore> open(const std::string& uri, std::string* error,
                                               std::size_t maxConnections = 8);
    ~PostgresStore() override;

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
    StoreStatus bulkLoad(const std::vector<ScoreEntry>& scores, const std::vector<Backup>& backups) override;

    // Ranks straight from the scores table: slower than an index, never behind it.
    RankAnswer rankOf(const std::string& game, const std::string& devid, Period period, bool ascending,
                      int64_t now) override;
    StandingAnswer top(const std::string& game, Period period, bool ascending, std::size_t count,
                       const std::string& askingDevid, int64_t now) override;
    StandingAnswer ahead(const std::string& game, Period period, bool ascending, std::size_t count,
                         const std::string& askingDevid, int64_t now) override;

private:
    class Lease;
    PostgresStore(std::string uri, std::size_t maxConnections, std::unique_ptr<PgConnection> first);
    std::unique_ptr<PgConnection> acquire();
    void release(std::unique_ptr<PgConnection> connection);
    // The place (0-based) of a device in a period's order, or none; false when the query failed.
    bool placeOf(PgConnection& db, const std::string& game, const std::string& devid, Period period,
                 bool ascending, int64_t now, std::optional<std::size_t>& place);
    bool rowsAt(PgConnection& db, const std::string& game, Period period, bool ascending, std::size_t offset,
                std::size_t count, int64_t now, std::vector<RankedRow>& rows);

    std::string uri_;
    std::size_t maxConnections_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    std::size_t opened_ = 0;
};

}  // namespace svc
