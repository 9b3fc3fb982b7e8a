/*
 * Keeps devices, accounts, reset tokens, scores and backups in SQLite through a bounded pool of
 * connections. Each public call leases a connection, binds its arguments to one of the fixed
 * statements below and turns the outcome into a StoreStatus. Calls that write several rows
 * together open a Transaction, so an early return undoes everything. Declaration order matters in
 * these methods: the Lease comes first, then the Transaction, then the queries, so statements are
 * reset and the transaction is ended before another thread can get the connection.
 */
#include "server/store/SqliteStore.h"

#include <sqlite3.h>

namespace svc {
namespace {

constexpr int kSchemaVersion = 1;

// Runs on every open, so each statement must be harmless when its object exists. IF NOT EXISTS
// also means that an edited column list does not reach a table already in the file; such a change
// needs its own migration step.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS devices(
  devid TEXT PRIMARY KEY, game TEXT NOT NULL, created_at INTEGER NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS accounts(
  pid TEXT PRIMARY KEY, uid TEXT NOT NULL COLLATE NOCASE UNIQUE, pass_hash TEXT NOT NULL,
  name TEXT NOT NULL, email TEXT NOT NULL, city TEXT NOT NULL, cont TEXT NOT NULL,
  created_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS accounts_by_email ON accounts(email COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS reset_tokens(
  token_hash TEXT PRIMARY KEY, pid TEXT NOT NULL, expires_at INTEGER NOT NULL) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS reset_tokens_by_pid ON reset_tokens(pid);
CREATE TABLE IF NOT EXISTS scores(
  game TEXT NOT NULL, devid TEXT NOT NULL, score REAL NOT NULL, posted_at INTEGER NOT NULL,
  PRIMARY KEY(game, devid)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS backups(
  game TEXT NOT NULL, devid TEXT NOT NULL, name TEXT NOT NULL, city TEXT NOT NULL,
  cont TEXT NOT NULL, score REAL NOT NULL, record TEXT NOT NULL, pid TEXT NOT NULL DEFAULT '',
  saved_at INTEGER NOT NULL, PRIMARY KEY(game, devid)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS activations(
  game TEXT NOT NULL, pid TEXT NOT NULL, devid TEXT NOT NULL, record TEXT NOT NULL,
  activated_at INTEGER NOT NULL, PRIMARY KEY(game, pid)) WITHOUT ROWID;
)sql";

// A devid that is already present breaks the primary key, so addDevice answers failed for it.
constexpr const char* kAddDevice = "INSERT INTO devices(devid, game, created_at) VALUES(?1, ?2, ?3)";
// Leaves an existing device as it is, including its first game and created_at.
constexpr const char* kAddDeviceOnce =
    "INSERT OR IGNORE INTO devices(devid, game, created_at) VALUES(?1, ?2, ?3)";
constexpr const char* kFindDevice = "SELECT 1 FROM devices WHERE devid = ?1";
constexpr const char* kAddAccount =
    "INSERT INTO accounts(pid, uid, pass_hash, name, email, city, cont, created_at) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
// The uid column is declared NOCASE, so this comparison ignores the case of ASCII letters: "Anna"
// finds "anna".
constexpr const char* kAccountByUid =
    "SELECT pid, uid, pass_hash, name, email, city, cont FROM accounts WHERE uid = ?1";
constexpr const char* kAccountByPid =
    "SELECT pid, uid, pass_hash, name, email, city, cont FROM accounts WHERE pid = ?1";
// The email column has no collation of its own, so the query names NOCASE; that also matches the
// accounts_by_email index. Several accounts may share an address, and the oldest comes first.
constexpr const char* kAccountsByEmail =
    "SELECT pid, uid, pass_hash, name, email, city, cont FROM accounts "
    "WHERE email = ?1 COLLATE NOCASE ORDER BY created_at";
constexpr const char* kUpdateProfile =
    "UPDATE accounts SET name = ?2, email = ?3, city = ?4, cont = ?5 WHERE pid = ?1";
constexpr const char* kUpdatePassword = "UPDATE accounts SET pass_hash = ?2 WHERE pid = ?1";
constexpr const char* kDropResetTokens = "DELETE FROM reset_tokens WHERE pid = ?1";
constexpr const char* kDropExpiredTokens = "DELETE FROM reset_tokens WHERE expires_at <= ?1";
constexpr const char* kAddResetToken =
    "INSERT INTO reset_tokens(token_hash, pid, expires_at) VALUES(?1, ?2, ?3)";
// Finding and deleting the token is one statement, so two callers cannot both get the pid. Expiry
// is strict: with expires_at 100 the token works at 99 and not at 100, the same boundary
// kDropExpiredTokens uses.
constexpr const char* kTakeResetToken =
    "DELETE FROM reset_tokens WHERE token_hash = ?1 AND expires_at > ?2 RETURNING pid";
// The newest score wins, not the highest. With a stored posted_at of 50, a score posted at 40
// changes nothing and one posted at 50 replaces the row. The skipped update still completes, so
// the caller gets ok in both cases.
constexpr const char* kSaveScore =
    "INSERT INTO scores(game, devid, score, posted_at) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(game, devid) DO UPDATE SET score = excluded.score, posted_at = excluded.posted_at "
    "WHERE excluded.posted_at >= scores.posted_at";
constexpr const char* kAllScores = "SELECT game, devid, score, posted_at FROM scores";
// The pid column is left out on purpose of both halves: a new row starts with the default empty
// pid, and an update keeps the player set by kBindBackup. An empty record keeps the stored one
// while the other fields are replaced. There is no time check here, so the last call wins whatever
// its saved_at.
constexpr const char* kSaveBackup =
    "INSERT INTO backups(game, devid, name, city, cont, score, record, saved_at) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) "
    "ON CONFLICT(game, devid) DO UPDATE SET name = excluded.name, city = excluded.city, "
    "cont = excluded.cont, score = excluded.score, saved_at = excluded.saved_at, "
    "record = CASE WHEN excluded.record = '' THEN backups.record ELSE excluded.record END";
constexpr const char* kBackupRecord = "SELECT record FROM backups WHERE game = ?1 AND devid = ?2";
constexpr const char* kBindBackup = "UPDATE backups SET pid = ?3 WHERE game = ?1 AND devid = ?2";
// One row per game and player: activating another device's backup replaces the earlier activation.
constexpr const char* kSaveActivation =
    "INSERT INTO activations(game, pid, devid, record, activated_at) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(game, pid) DO UPDATE SET devid = excluded.devid, record = excluded.record, "
    "activated_at = excluded.activated_at";
constexpr const char* kActivatedRecord = "SELECT record FROM activations WHERE game = ?1 AND pid = ?2";
constexpr const char* kListedProfile =
    "SELECT name, city, cont, pid FROM backups WHERE game = ?1 AND devid = ?2";

// The indexes follow the column order shared by the three account SELECTs; a column added or moved
// there must be changed here too. The query must be standing on a row.
void readAccount(const Query& query, Account& account) {
    account.pid = query.text(0);
    account.uid = query.text(1);
    account.passHash = query.text(2);
    account.name = query.text(3);
    account.email = query.text(4);
    account.city = query.text(5);
    account.cont = query.text(6);
}

// Takes a connection instead of leasing one, so that it runs inside the caller's transaction when
// there is one.
StoreStatus saveScoreOn(SqliteConnection& connection, const ScoreEntry& entry) {
    Query query(connection, kSaveScore);
    query.bind(1, entry.game).bind(2, entry.devid).bind(3, entry.score).bind(4, entry.postedAt);
    return query.run() ? StoreStatus::ok : StoreStatus::failed;
}

// Writes the backup row only; posting its score is left to the caller.
StoreStatus saveBackupOn(SqliteConnection& connection, const Backup& backup) {
    Query query(connection, kSaveBackup);
    query.bind(1, backup.game).bind(2, backup.devid).bind(3, backup.name).bind(4, backup.city)
        .bind(5, backup.cont).bind(6, backup.score).bind(7, backup.record).bind(8, backup.savedAt);
    return query.run() ? StoreStatus::ok : StoreStatus::failed;
}

// Per connection: reads go through a shared memory map of the file, and each connection
// keeps a bigger page cache, so point lookups in a large table rarely reach the disk.
constexpr const char* kConnectionPragmas = "PRAGMA mmap_size=1073741824; PRAGMA cache_size=-16384;";

bool prepareSchema(SqliteConnection& connection, std::string* error) {
    // WAL lets readers go on while one writer commits; NORMAL sync in WAL mode keeps every
    // commit across a crash of the process (only an OS crash can lose the last ones).
    if (!connection.execFixed("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", error) ||
        !connection.execFixed(kConnectionPragmas, error))
        return false;
    Query version(connection, "PRAGMA user_version");
    // A new file reports 0, which passes the check below and gets the tables.
    const int64_t found = version.step() ? version.integer(0) : 0;
    if (found > kSchemaVersion) {
        if (error) *error = "the database was written by a newer version of the service";
        return false;
    }
    // The version is written only after the tables exist, so a failed schema run does not mark the
    // file as ready.
    if (!connection.execFixed(kSchema, error)) return false;
    return connection.execFixed("PRAGMA user_version = 1", error);
}

}  // namespace

// Hands a pooled connection back when the call is over.
class SqliteStore::Lease {
public:
    // May block until another call returns its connection. A thread that already holds a lease
    // should not take a second one: with a pool of one it would wait for itself.
    explicit Lease(SqliteStore& store) : store_(store), connection_(store.acquire()) {}
    ~Lease() {
        // The pointer is null when acquire() failed, and then there is nothing to give back.
        if (connection_) store_.release(std::move(connection_));
    }
    explicit operator bool() const { return connection_ != nullptr; }
    SqliteConnection& operator*() { return *connection_; }

private:
    SqliteStore& store_;
    std::unique_ptr<SqliteConnection> connection_;
};

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, std::string* error,
                                               std::size_t maxConnections) {
    // SQLite's allocation statistics take one process-wide lock on every allocation, which
    // serialises all the threads reading at once. This works only before SQLite starts
    // (it is refused, harmlessly, if another part of the process already used SQLite).
    static const int statisticsOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)statisticsOff;
    auto first = SqliteConnection::open(path, error);
    if (!first) return nullptr;
    std::string why;
    if (!prepareSchema(*first, &why)) {
        if (error) *error = "database \"" + path + "\": " + why;
        return nullptr;
    }
    // Every connection to such a path gets a private database of its own, so a second one would
    // not see the tables just made.
    if (path == ":memory:" || path.empty()) maxConnections = 1;
    return std::unique_ptr<SqliteStore>(new SqliteStore(path, maxConnections, std::move(first)));
}

// A limit of 0 is raised to 1, since the first connection already exists and counts as opened.
SqliteStore::SqliteStore(std::string path, std::size_t maxConnections, std::unique_ptr<SqliteConnection> first)
    : path_(std::move(path)), maxConnections_(maxConnections < 1 ? 1 : maxConnections) {
    idle_.push_back(std::move(first));
    opened_ = 1;
}

// Closes the idle connections. No call may still be running, because its lease would return a
// connection to a store that is gone.
SqliteStore::~SqliteStore() = default;

// Prefers an idle connection, opens a new one while the limit allows it, and otherwise waits. Null
// means that a new connection could not be opened or set up.
std::unique_ptr<SqliteConnection> SqliteStore::acquire() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (!idle_.empty()) {
            // The connection returned last is taken first, so its page cache is the likeliest to
            // be warm.
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return connection;
        }
        if (opened_ < maxConnections_) {
            // The slot is claimed before the lock is dropped. Opening a file is slow and must not
            // hold up other threads, yet they have to see the new count or the pool could exceed
            // its limit.
            ++opened_;
            lock.unlock();
            auto connection = SqliteConnection::open(path_, nullptr);
            if (connection && connection->execFixed("PRAGMA synchronous=NORMAL;") &&
                connection->execFixed(kConnectionPragmas))
                return connection;
            lock.lock();
            // Gives the slot back so that a later call can try to open again.
            --opened_;
            return nullptr;
        }
        // The loop checks again after waking, because a wake-up can be spurious or another thread
        // may have taken the connection first.
        returned_.wait(lock);
    }
}

void SqliteStore::release(std::unique_ptr<SqliteConnection> connection) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        idle_.push_back(std::move(connection));
    }
    // One connection serves one waiter. Notifying after the lock is released spares the woken
    // thread from blocking on it at once.
    returned_.notify_one();
}

StoreStatus SqliteStore::addDevice(const std::string& devid, const std::string& game, int64_t createdAt) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Query query(*db, kAddDevice);
    query.bind(1, devid).bind(2, game).bind(3, createdAt);
    return query.run() ? StoreStatus::ok : StoreStatus::failed;
}

StoreStatus SqliteStore::findDevice(const std::string& devid) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Query query(*db, kFindDevice);
    query.bind(1, devid);
    // The row's content does not matter, only that there is one. No row and an error both make
    // step() false, and failed() tells them apart.
    if (query.step()) return StoreStatus::ok;
    return query.failed() ? StoreStatus::failed : StoreStatus::notFound;
}

StoreStatus SqliteStore::createAccount(const Account& account, int64_t createdAt) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Query query(*db, kAddAccount);
    query.bind(1, account.pid).bind(2, account.uid).bind(3, account.passHash).bind(4, account.name)
        .bind(5, account.email).bind(6, account.city).bind(7, account.cont).bind(8, createdAt);
    if (query.run()) return StoreStatus::ok;
    // The UNIQUE code comes from the uid column. A repeated pid has the separate primary key code
    // and is reported as failed. The code is read before anything else runs on this connection,
    // which would replace it.
    return (*db).extendedErrorCode() == SQLITE_CONSTRAINT_UNIQUE ? StoreStatus::conflict : StoreStatus::failed;
}

StoreStatus SqliteStore::accountByUid(const std::string& uid, Account& account) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Query query(*db, kAccountByUid);
    query.bind(1, uid);
    if (query.step()) {
        // The caller's account is written only when a row was found.
        readAccount(query, account);
        return StoreStatus::ok;
    }
    return query.failed() ? StoreStatus::failed : StoreStatus::notFound;
}

StoreStatus SqliteStore::accountByPid(const std::string& pid, Account& account) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Query query(*db, kAccountByPid);
    query.bind(1, pid);
    if (query.step()) {
        readAccount(query, account);
        return StoreStatus::ok;
    }
    return query.failed() ? StoreStatus::failed : StoreStatus::notFound;
}

StoreStatus SqliteStore::accountsByEmail(const std::string& email, std::vector<Account>& accounts) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Query query(*db, kAccountsByEmail);
    query.bind(1, email);
    // Old contents are dropped first. No match is ok with an empty list, not notFound, and after a
    // failure the list may hold the rows read so far.
    accounts.clear();
    while (query.step()) {
        Account account;
        readAccount(query, account);
        accounts.push_back(std::move(account));
    }
    return query.failed() ? StoreStatus::failed : StoreStatus::ok;
}

// Changes the profile and, when a hash is given, the password, both or neither.
StoreStatus SqliteStore::updateProfile(const std::string& pid, const ProfileUpdate& update) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Transaction transaction(*db);
    if (!transaction.begun()) return StoreStatus::failed;
    {
        Query query(*db, kUpdateProfile);
        query.bind(1, pid).bind(2, update.name).bind(3, update.email).bind(4, update.city).bind(5, update.cont);
        if (!query.run()) return StoreStatus::failed;
    }
    // SQLite counts matched rows even if the values stay the same, so 0 means that the pid is
    // unknown. This has to be read before the password update, which sets a new count.
    if ((*db).changes() == 0) return StoreStatus::notFound;
    if (update.passHash) {
        Query query(*db, kUpdatePassword);
        query.bind(1, pid).bind(2, *update.passHash);
        if (!query.run()) return StoreStatus::failed;
    }
    return transaction.commit() ? StoreStatus::ok : StoreStatus::failed;
}

// Deleting and inserting share a transaction: if the insert fails, the player's earlier token
// remains usable.
StoreStatus SqliteStore::addResetToken(const std::string& tokenHash, const std::string& pid, int64_t expiresAt) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Transaction transaction(*db);
    if (!transaction.begun()) return StoreStatus::failed;
    {
        Query drop(*db, kDropResetTokens);
        drop.bind(1, pid);
        if (!drop.run()) return StoreStatus::failed;
    }
    {
        Query add(*db, kAddResetToken);
        add.bind(1, tokenHash).bind(2, pid).bind(3, expiresAt);
        if (!add.run()) return StoreStatus::failed;
    }
    return transaction.commit() ? StoreStatus::ok : StoreStatus::failed;
}

// The token is deleted before the password is set, but under the same transaction. An error on the
// way rolls back both, so the player can try again with the same token.
StoreStatus SqliteStore::resetPassword(const std::string& tokenHash, int64_t now, const std::string& passHash) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Transaction transaction(*db);
    if (!transaction.begun()) return StoreStatus::failed;
    std::string pid;
    {
        Query take(*db, kTakeResetToken);
        take.bind(1, tokenHash).bind(2, now);
        if (take.step()) pid = take.text(0);
        if (take.failed()) return StoreStatus::failed;
        // The delete already happened in the first step; stepping on to the end completes the
        // statement.
        while (take.step()) {
        }
    }
    {
        // Uses the write lock already held to clear out every player's expired tokens.
        Query expired(*db, kDropExpiredTokens);
        expired.bind(1, now);
        if (!expired.run()) return StoreStatus::failed;
    }
    // No token matched. The commit keeps the clean-up above, which a plain return would roll back.
    if (pid.empty()) return transaction.commit() ? StoreStatus::notFound : StoreStatus::failed;
    {
        Query update(*db, kUpdatePassword);
        update.bind(1, pid).bind(2, passHash);
        if (!update.run()) return StoreStatus::failed;
    }
    return transaction.commit() ? StoreStatus::ok : StoreStatus::failed;
}

StoreStatus SqliteStore::saveScore(const ScoreEntry& entry) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    return saveScoreOn(*db, entry);
}

// Visits rows in no promised order while the connection stays leased, so visit should be quick and
// should not call back into the store. After an error, the rows before it have already been
// visited.
StoreStatus SqliteStore::forEachScore(const std::function<void(const ScoreEntry&)>& visit) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Query query(*db, kAllScores);
    // One entry is reused for all rows; a visitor that wants to keep it must copy it.
    ScoreEntry entry;
    while (query.step()) {
        entry.game = query.text(0);
        entry.devid = query.text(1);
        entry.score = query.real(2);
        entry.postedAt = query.integer(3);
        visit(entry);
    }
    return query.failed() ? StoreStatus::failed : StoreStatus::ok;
}

StoreStatus SqliteStore::saveBackup(const Backup& backup) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Transaction transaction(*db);
    if (!transaction.begun()) return StoreStatus::failed;
    if (saveBackupOn(*db, backup) != StoreStatus::ok) return StoreStatus::failed;
    // The score goes through the time rule of kSaveScore with savedAt as its time. An older backup
    // can therefore replace the profile and still leave a newer score in place.
    if (saveScoreOn(*db, ScoreEntry{backup.game, backup.devid, backup.score, backup.savedAt}) != StoreStatus::ok)
        return StoreStatus::failed;
    return transaction.commit() ? StoreStatus::ok : StoreStatus::failed;
}

// Copies the record into activations, so later backups from the device do not change what the
// player activated. The write lock is taken before the record is read, and no other writer can
// change it before the copy is stored.
StoreStatus SqliteStore::activateBackup(const std::string& game, const std::string& devid, const std::string& pid,
                                        int64_t now) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Transaction transaction(*db);
    if (!transaction.begun()) return StoreStatus::failed;
    std::string record;
    {
        Query find(*db, kBackupRecord);
        find.bind(1, game).bind(2, devid);
        if (find.step()) record = find.text(0);
        if (find.failed()) return StoreStatus::failed;
    }
    // Covers both a device without a backup and a backup saved with an empty record. Returning
    // here rolls back a transaction that has written nothing.
    if (record.empty()) return StoreStatus::notFound;
    {
        Query bindDevice(*db, kBindBackup);
        // Marks the backup row with the player, which is where listedProfiles gets its pid.
        bindDevice.bind(1, game).bind(2, devid).bind(3, pid);
        if (!bindDevice.run()) return StoreStatus::failed;
    }
    {
        Query save(*db, kSaveActivation);
        save.bind(1, game).bind(2, pid).bind(3, devid).bind(4, record).bind(5, now);
        if (!save.run()) return StoreStatus::failed;
    }
    return transaction.commit() ? StoreStatus::ok : StoreStatus::failed;
}

StoreStatus SqliteStore::activatedRecord(const std::string& game, const std::string& pid, std::string& record) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Query query(*db, kActivatedRecord);
    query.bind(1, game).bind(2, pid);
    if (query.step()) {
        record = query.text(0);
        return StoreStatus::ok;
    }
    return query.failed() ? StoreStatus::failed : StoreStatus::notFound;
}

StoreStatus SqliteStore::listedProfiles(const std::string& game, const std::vector<std::string>& devids,
                                        std::vector<ListedProfile>& profiles) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    // Every slot starts out empty, so a device without a backup keeps its place: for three devids
    // where the second has none, profiles[1] stays blank.
    profiles.assign(devids.size(), ListedProfile());
    if (devids.empty()) return StoreStatus::ok;
    // One read transaction for all rows: each statement on its own would take and drop
    // the file's read lock, a system call every time.
    if (!Query(*db, "BEGIN").run()) return StoreStatus::failed;
    // Ends the read on every return path. It is declared after the lease and before the queries,
    // so it runs once they are reset and while the connection is still held.
    struct EndRead {
        SqliteConnection& connection;
        ~EndRead() { Query(connection, "COMMIT").run(); }
    } endRead{*db};
    for (std::size_t i = 0; i < devids.size(); ++i) {
        Query query(*db, kListedProfile);
        query.bind(1, game).bind(2, devids[i]);
        if (query.step()) {
            // The four columns of kListedProfile are in the order of the fields of ListedProfile.
            profiles[i] = ListedProfile{query.text(0), query.text(1), query.text(2), query.text(3)};
        }
        if (query.failed()) return StoreStatus::failed;
    }
    return StoreStatus::ok;
}

// A single commit for all rows avoids the cost of one per row, and any failure leaves nothing
// loaded.
StoreStatus SqliteStore::bulkLoad(const std::vector<ScoreEntry>& scores, const std::vector<Backup>& backups) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Transaction transaction(*db);
    if (!transaction.begun()) return StoreStatus::failed;
    for (const ScoreEntry& entry : scores) {
        if (saveScoreOn(*db, entry) != StoreStatus::ok) return StoreStatus::failed;
        // Several scores may name one device; the first creates it, with that score's time as
        // created_at, and the rest are ignored.
        Query device(*db, kAddDeviceOnce);
        device.bind(1, entry.devid).bind(2, entry.game).bind(3, entry.postedAt);
        if (!device.run()) return StoreStatus::failed;
    }
    // Unlike saveBackup, this posts no score and adds no device, so those must come in through
    // scores.
    for (const Backup& backup : backups)
        if (saveBackupOn(*db, backup) != StoreStatus::ok) return StoreStatus::failed;
    return transaction.commit() ? StoreStatus::ok : StoreStatus::failed;
}

}  // namespace svc
