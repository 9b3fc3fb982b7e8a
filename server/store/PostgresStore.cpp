/*
 * Keeps devices, accounts, password reset tokens, scores, backups and activations in PostgreSQL,
 * and works out ranks with SQL straight from the scores table. Opening connects once, migrates the
 * schema over that connection and makes it the first of a pool. A public call that needs the
 * database borrows a connection through a Lease, which waits while the pool is fully in use and
 * hands the connection back on destruction. Calls whose writes must succeed together declare a
 * Transaction after the Lease, so that the commit or rollback is done before another thread can
 * get the connection. The idle list and the count of opened connections are shared under one
 * mutex.
 */
#include "server/store/PostgresStore.h"

#include <cstdint>
#include <cstdio>

namespace svc {
namespace {

// Times in the tables are compared in microseconds: 24 * 60 * 60 * 1,000,000 = 86,400,000,000 to a
// day.
constexpr int64_t kDayMicroseconds = 86'400'000'000;
constexpr int64_t kWeekDays = 7;

// Each step once, in order; a step's number is recorded with it. New steps go at the end.
const char* const kMigrations[] = {
    R"sql(
CREATE TABLE devices(
  devid TEXT PRIMARY KEY, game TEXT NOT NULL, created_at BIGINT NOT NULL);
CREATE TABLE accounts(
  pid TEXT PRIMARY KEY, uid TEXT NOT NULL, pass_hash TEXT NOT NULL,
  name TEXT NOT NULL, email TEXT NOT NULL, city TEXT NOT NULL, cont TEXT NOT NULL,
  created_at BIGINT NOT NULL);
CREATE UNIQUE INDEX accounts_by_uid ON accounts(lower(uid));
CREATE INDEX accounts_by_email ON accounts(lower(email));
CREATE TABLE reset_tokens(
  token_hash TEXT PRIMARY KEY, pid TEXT NOT NULL, expires_at BIGINT NOT NULL);
CREATE INDEX reset_tokens_by_pid ON reset_tokens(pid);
CREATE TABLE scores(
  game TEXT NOT NULL, devid TEXT NOT NULL, score DOUBLE PRECISION NOT NULL, posted_at BIGINT NOT NULL,
  PRIMARY KEY(game, devid));
CREATE INDEX scores_by_rank ON scores(game, score DESC, posted_at, devid DESC);
CREATE INDEX scores_by_time ON scores(game, posted_at);
CREATE TABLE backups(
  game TEXT NOT NULL, devid TEXT NOT NULL, name TEXT NOT NULL, city TEXT NOT NULL,
  cont TEXT NOT NULL, score DOUBLE PRECISION NOT NULL, record TEXT NOT NULL, pid TEXT NOT NULL DEFAULT '',
  saved_at BIGINT NOT NULL, PRIMARY KEY(game, devid));
CREATE TABLE activations(
  game TEXT NOT NULL, pid TEXT NOT NULL, devid TEXT NOT NULL, record TEXT NOT NULL,
  activated_at BIGINT NOT NULL, PRIMARY KEY(game, pid));
)sql",
};

// readAccount reads these columns by position, so a change of order or a new column has to be made
// in both places.
constexpr const char* kAccountColumns = "pid, uid, pass_hash, name, email, city, cont";

// A post replaces the stored one unless it is older. With posted_at 200 stored, a post of 150
// changes nothing, while one of 200 or 250 overwrites both score and time, even when its score is
// lower.
constexpr const char* kSaveScore =
    "INSERT INTO scores(game, devid, score, posted_at) VALUES($1, $2, $3, $4) "
    "ON CONFLICT(game, devid) DO UPDATE SET score = excluded.score, posted_at = excluded.posted_at "
    "WHERE excluded.posted_at >= scores.posted_at";
// Unlike the score, a backup has no check of time: the last write wins. An empty record keeps the
// one already stored, so a save without a record can't wipe it. The pid is left out of the update,
// so a binding made by activateBackup survives later saves.
constexpr const char* kSaveBackup =
    "INSERT INTO backups(game, devid, name, city, cont, score, record, saved_at) "
    "VALUES($1, $2, $3, $4, $5, $6, $7, $8) "
    "ON CONFLICT(game, devid) DO UPDATE SET name = excluded.name, city = excluded.city, "
    "cont = excluded.cont, score = excluded.score, saved_at = excluded.saved_at, "
    "record = CASE WHEN excluded.record = '' THEN backups.record ELSE excluded.record END";

// 17 significant digits are enough for a double to come back from its text unchanged. The longest
// finite result, such as -2.2250738585072014e-308, has 24 characters and fits the buffer.
std::string number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string number(int64_t value) { return std::to_string(value); }

// Text that can be a parameter: libpq's texts end at a NUL, and the database takes only
// UTF-8. Values of other bytes are names no row has.
bool isPlain(const std::string& text) {
    // The lead byte tells how many continuation bytes (10xxxxxx) must follow. For C3 A9, C3 asks
    // for one, A9 & C0 is 80, and the loop steps past both.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0) return false;
        if (c < 0x80) continue;
        // Bytes 80 to C1 can't start a character: they are continuation bytes or would begin an
        // overlong two-byte form. Leads above F4 lie beyond the Unicode range.
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : -1;
        if (extra < 0 || c > 0xF4) return false;
        for (int k = 1; k <= extra; ++k) {
            // The length is tested first, so a sequence cut off by the end of the text is refused
            // without reading past it.
            if (i + static_cast<std::size_t>(k) >= text.size() ||
                (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        }
        i += static_cast<std::size_t>(extra);
    }
    return true;
}

// A text[] literal: every element quoted, quotes and backslashes escaped.
std::string arrayOf(const std::vector<std::string>& values) {
    // The values a"b and c become {"a\"b","c"}, and an empty list becomes {}. Because of the
    // quotes, commas, braces, empty texts and the word NULL inside a value stay plain text instead
    // of being read as array syntax.
    std::string out = "{";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += '"';
        for (const char c : values[i]) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

// The column numbers follow kAccountColumns, so the query behind the result must select exactly
// that list.
void readAccount(const PgResult& result, int row, Account& account) {
    account.pid = result.text(row, 0);
    account.uid = result.text(row, 1);
    account.passHash = result.text(row, 2);
    account.name = result.text(row, 3);
    account.email = result.text(row, 4);
    account.city = result.text(row, 5);
    account.cont = result.text(row, 6);
}

// The earliest posted_at a period takes, as of `now`.
int64_t windowStart(Period period, int64_t now) {
    // Daily starts at the UTC midnight before `now`. Weekly is today and the six days before it,
    // not a calendar week: on day 20000 it starts with day 19994.
    const int64_t day = utcDayOf(now);
    switch (period) {
        case Period::daily: return day * kDayMicroseconds;
        case Period::weekly: return (day - kWeekDays + 1) * kDayMicroseconds;
        case Period::all: break;
    }
    // The smallest value lets the same "posted_at >= $n" condition serve the period without a
    // limit, so the queries need no second form.
    return INT64_MIN;
}

// A transaction on one connection: rolled back unless committed.
class Transaction {
public:
    // A failed BEGIN is remembered, so that callers can stop before they write anything outside a
    // transaction and the destructor has nothing to roll back.
    explicit Transaction(PgConnection& db) : db_(db), begun_(db.exec("BEGIN").ok()) {}
    // This is what undoes the work on each early return of a caller. It still needs the
    // connection, so the Lease must be declared before the Transaction and is thereby destroyed
    // after it.
    ~Transaction() {
        if (begun_ && !done_) db_.exec("ROLLBACK");
    }
    bool begun() const { return begun_; }
    // PostgreSQL answers the COMMIT of a transaction in which a statement failed with a rollback,
    // not with an error. Callers therefore have to check every statement and return before they
    // get here; the result of commit alone doesn't prove that the writes were kept.
    bool commit() {
        done_ = true;
        return db_.exec("COMMIT").ok();
    }

private:
    PgConnection& db_;
    bool begun_;
    bool done_ = false;
};

// Runs the missing steps in one transaction. PostgreSQL can roll back table definitions too, so a
// failure at any step leaves the schema as it was before the call.
bool migrate(PgConnection& db, std::string* error) {
    auto fail = [&](const PgResult& result, const char* what) {
        if (error) *error = std::string("cannot ") + what + " the database: " + result.message();
        return false;
    };
    Transaction transaction(db);
    if (!transaction.begun()) return fail(PgResult(), "start on");
    // Instances starting together take turns.
    if (PgResult locked = db.exec("SELECT pg_advisory_xact_lock(7305761)"); !locked.ok())
        return fail(locked, "lock");
    // This comes after the lock because CREATE TABLE IF NOT EXISTS can still collide when two
    // sessions run it at once. The lock belongs to the transaction and is let go by its commit or
    // rollback.
    if (PgResult made = db.exec("CREATE TABLE IF NOT EXISTS schema_migrations("
                                "version INTEGER PRIMARY KEY, applied_at TIMESTAMPTZ NOT NULL DEFAULT now())");
        !made.ok())
        return fail(made, "prepare");
    // Read under the lock, so an instance that had to wait sees the steps the one before it
    // recorded. A new table has no maximum, which coalesce turns into 0.
    PgResult applied = db.exec("SELECT coalesce(max(version), 0) FROM schema_migrations");
    if (!applied.ok()) return fail(applied, "read");
    const int64_t done = applied.integer(0, 0);
    const int64_t known = static_cast<int64_t>(sizeof kMigrations / sizeof kMigrations[0]);
    // A higher number than this program has steps means a schema it doesn't know, so it refuses to
    // start on it. Returning here rolls back and frees the lock.
    if (done > known) {
        if (error) *error = "the database was written by a newer version of the service";
        return false;
    }
    // Versions count from 1 and the array from 0, so the recorded version is also the index of the
    // next step. At version 0 the loop runs kMigrations[0] and records 1; at version 1, with one
    // step known, it doesn't run.
    for (int64_t step = done; step < known; ++step) {
        // A step holds several statements, which exec takes in one call; a prepared statement can
        // hold just one.
        if (PgResult result = db.exec(kMigrations[step]); !result.ok()) return fail(result, "migrate");
        if (PgResult noted = db.run("note_migration", "INSERT INTO schema_migrations(version) VALUES($1)",
                                    {std::to_string(step + 1)});
            !noted.ok())
            return fail(noted, "record a migration of");
    }
    if (!transaction.commit()) return fail(PgResult(), "commit the migrations of");
    return true;
}

}  // namespace

// rfind with position 0 can match at the very start only, so this is a prefix test. It is
// case-sensitive.
bool isPostgresUri(const std::string& database) {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

// Holds one pooled connection for the length of a scope. It must be tested before use, since it is
// empty when no connection could be opened. A thread that holds one shouldn't take a second: with
// every connection lent out, both would wait for good. That is why placeOf and rowsAt are given
// the caller's connection.
class PostgresStore::Lease {
public:
    explicit Lease(PostgresStore& store) : store_(store), connection_(store.acquire()) {}
    ~Lease() {
        // An empty lease has nothing to return; acquire has already taken the failed attempt off
        // the count.
        if (connection_) store_.release(std::move(connection_));
    }
    explicit operator bool() const { return connection_ != nullptr; }
    PgConnection& operator*() { return *connection_; }
    PgConnection* operator->() { return connection_.get(); }

private:
    PostgresStore& store_;
    std::unique_ptr<PgConnection> connection_;
};

std::unique_ptr<PostgresStore> PostgresStore::open(const std::string& uri, std::string* error,
                                                   std::size_t maxConnections) {
    // The schema is migrated before a store exists, so no call can meet old tables. On failure the
    // caller gets null, with the reason in `error`.
    std::unique_ptr<PgConnection> first = PgConnection::open(uri, error);
    if (!first || !migrate(*first, error)) return nullptr;
    // A limit of 0 is raised to 1, which keeps opened_ within the limit from the start.
    return std::unique_ptr<PostgresStore>(new PostgresStore(uri, maxConnections < 1 ? 1 : maxConnections,
                                                            std::move(first)));
}

// The connection that ran the migrations goes into the pool, which is why opened_ starts at 1.
PostgresStore::PostgresStore(std::string uri, std::size_t maxConnections, std::unique_ptr<PgConnection> first)
    : uri_(std::move(uri)), maxConnections_(maxConnections), opened_(1) {
    idle_.push_back(std::move(first));
}

PostgresStore::~PostgresStore() = default;

// Prefers an idle connection, then opens a new one below the limit, and otherwise waits for a
// return.
std::unique_ptr<PgConnection> PostgresStore::acquire() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (!idle_.empty()) {
            std::unique_ptr<PgConnection> connection = std::move(idle_.back());
            idle_.pop_back();
            return connection;
        }
        if (opened_ < maxConnections_) {
            // The place is counted before the lock is dropped, so other threads can't open more
            // than the limit meanwhile. Connecting can be slow and is done unlocked, so that it
            // doesn't hold up returns.
            ++opened_;
            lock.unlock();
            std::unique_ptr<PgConnection> connection = PgConnection::open(uri_, nullptr);
            if (!connection) {
                // The reserved place is given back, and one waiting thread is woken since it may
                // now try to open a connection itself.
                lock.lock();
                --opened_;
                returned_.notify_one();
            }
            return connection;  // none while the server is away: the call fails
        }
        // The loop checks both conditions again after waking, because a wakeup can be spurious or
        // another thread may have taken the connection first.
        returned_.wait(lock);
    }
}

// The connection goes back whatever its state and stays counted in opened_; a broken one is
// re-established by its next use. The last one returned is the first one lent again.
void PostgresStore::release(std::unique_ptr<PgConnection> connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(std::move(connection));
    returned_.notify_one();
}

// A devid that is already taken comes back as failed, not as conflict: the state of the error
// isn't looked at here.
StoreStatus PostgresStore::addDevice(const std::string& devid, const std::string& game, int64_t createdAt) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    return db->run("add_device", "INSERT INTO devices(devid, game, created_at) VALUES($1, $2, $3)",
                   {devid, game, number(createdAt)})
                   .ok()
               ? StoreStatus::ok
               : StoreStatus::failed;
}

StoreStatus PostgresStore::findDevice(const std::string& devid) {
    // No row can have such a key, so the answer is known without borrowing a connection. The other
    // lookups begin in the same way.
    if (!isPlain(devid)) return StoreStatus::notFound;
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    PgResult result = db->run("find_device", "SELECT 1 FROM devices WHERE devid = $1", {devid});
    if (!result.ok()) return StoreStatus::failed;
    return result.rows() > 0 ? StoreStatus::ok : StoreStatus::notFound;
}

StoreStatus PostgresStore::createAccount(const Account& account, int64_t createdAt) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    PgResult result = db->run("add_account",
                              "INSERT INTO accounts(pid, uid, pass_hash, name, email, city, cont, created_at) "
                              "VALUES($1, $2, $3, $4, $5, $6, $7, $8)",
                              {account.pid, account.uid, account.passHash, account.name, account.email, account.city,
                               account.cont, number(createdAt)});
    if (result.ok()) return StoreStatus::ok;
    // 23505 is raised by the primary key on pid or by the unique index on lower(uid), so "Bob"
    // conflicts with an existing "bob". Emails aren't unique and cause no conflict.
    return result.state() == "23505" ? StoreStatus::conflict : StoreStatus::failed;
}

StoreStatus PostgresStore::accountByUid(const std::string& uid, Account& account) {
    if (!isPlain(uid)) return StoreStatus::notFound;
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    // The condition repeats the expression of accounts_by_uid, which lets the index serve a lookup
    // that ignores case. The text is static, so it is put together once.
    static const std::string sql = std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE lower(uid) = lower($1)";
    PgResult result = db->run("account_by_uid", sql.c_str(), {uid});
    if (!result.ok()) return StoreStatus::failed;
    if (result.rows() == 0) return StoreStatus::notFound;
    readAccount(result, 0, account);
    return StoreStatus::ok;
}

StoreStatus PostgresStore::accountByPid(const std::string& pid, Account& account) {
    if (!isPlain(pid)) return StoreStatus::notFound;
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    static const std::string sql = std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE pid = $1";
    PgResult result = db->run("account_by_pid", sql.c_str(), {pid});
    if (!result.ok()) return StoreStatus::failed;
    if (result.rows() == 0) return StoreStatus::notFound;
    readAccount(result, 0, account);
    return StoreStatus::ok;
}

// Several accounts may share an address, so this fills a list, oldest account first. No match is
// ok with an empty list, not notFound.
StoreStatus PostgresStore::accountsByEmail(const std::string& email, std::vector<Account>& accounts) {
    accounts.clear();
    if (!isPlain(email)) return StoreStatus::ok;
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    static const std::string sql = std::string("SELECT ") + kAccountColumns +
                                   " FROM accounts WHERE lower(email) = lower($1) ORDER BY created_at";
    PgResult result = db->run("accounts_by_email", sql.c_str(), {email});
    if (!result.ok()) return StoreStatus::failed;
    accounts.resize(static_cast<std::size_t>(result.rows()));
    for (int row = 0; row < result.rows(); ++row) readAccount(result, row, accounts[static_cast<std::size_t>(row)]);
    return StoreStatus::ok;
}

StoreStatus PostgresStore::updateProfile(const std::string& pid, const ProfileUpdate& update) {
    if (!isPlain(pid)) return StoreStatus::notFound;
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Transaction transaction(*db);
    if (!transaction.begun()) return StoreStatus::failed;
    // RETURNING gives back a row just when the pid exists, which tells an unknown account from a
    // failed statement.
    PgResult changed = db->run("update_profile",
                               "UPDATE accounts SET name = $2, email = $3, city = $4, cont = $5 WHERE pid = $1 "
                               "RETURNING pid",
                               {pid, update.name, update.email, update.city, update.cont});
    if (!changed.ok()) return StoreStatus::failed;
    if (changed.rows() == 0) return StoreStatus::notFound;
    // The password changes only if the update carries one. It shares the transaction, so a failure
    // here undoes the profile change as well.
    if (update.passHash &&
        !db->run("update_password", "UPDATE accounts SET pass_hash = $2 WHERE pid = $1", {pid, *update.passHash}).ok())
        return StoreStatus::failed;
    return transaction.commit() ? StoreStatus::ok : StoreStatus::failed;
}

StoreStatus PostgresStore::addResetToken(const std::string& tokenHash, const std::string& pid, int64_t expiresAt) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Transaction transaction(*db);
    if (!transaction.begun()) return StoreStatus::failed;
    // Earlier tokens of the account go first, so a new request makes the older ones useless. If
    // the insert fails, the rollback brings them back.
    if (!db->run("drop_reset_tokens", "DELETE FROM reset_tokens WHERE pid = $1", {pid}).ok() ||
        !db->run("add_reset_token", "INSERT INTO reset_tokens(token_hash, pid, expires_at) VALUES($1, $2, $3)",
                 {tokenHash, pid, number(expiresAt)})
             .ok())
        return StoreStatus::failed;
    return transaction.commit() ? StoreStatus::ok : StoreStatus::failed;
}

StoreStatus PostgresStore::resetPassword(const std::string& tokenHash, int64_t now, const std::string& passHash) {
    if (!isPlain(tokenHash)) return StoreStatus::notFound;
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Transaction transaction(*db);
    if (!transaction.begun()) return StoreStatus::failed;
    // Deleting and reading the token in one statement makes it usable once: a second call at the
    // same moment waits for the row and then finds it gone. A token whose expires_at equals `now`
    // counts as expired.
    PgResult taken = db->run("take_reset_token",
                             "DELETE FROM reset_tokens WHERE token_hash = $1 AND expires_at > $2 RETURNING pid",
                             {tokenHash, number(now)});
    if (!taken.ok() ||
        !db->run("drop_expired_tokens", "DELETE FROM reset_tokens WHERE expires_at <= $1", {number(now)}).ok())
        return StoreStatus::failed;
    // Committed even though no token matched, so that the removal of expired tokens is kept.
    if (taken.rows() == 0) return transaction.commit() ? StoreStatus::notFound : StoreStatus::failed;
    // updateProfile uses the same statement name. A name is prepared once per connection, so the
    // SQL in both places has to stay the same.
    if (!db->run("update_password", "UPDATE accounts SET pass_hash = $2 WHERE pid = $1", {taken.text(0, 0), passHash})
             .ok())
        return StoreStatus::failed;
    return transaction.commit() ? StoreStatus::ok : StoreStatus::failed;
}

// A post older than the stored one also gives ok: the condition in kSaveScore skips the row
// without an error.
StoreStatus PostgresStore::saveScore(const ScoreEntry& entry) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    return db->run("save_score", kSaveScore, {entry.game, entry.devid, number(entry.score), number(entry.postedAt)}).ok()
               ? StoreStatus::ok
               : StoreStatus::failed;
}

// The lease is held while `visit` runs, so `visit` shouldn't call back into this store: it could
// wait for a connection that this call is holding. On failed, rows of earlier pages have already
// been visited.
StoreStatus PostgresStore::forEachScore(const std::function<void(const ScoreEntry&)>& visit) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    // In pages by key, so that a million rows never sit in memory at once.
    std::string game, devid;
    ScoreEntry entry;
    for (;;) {
        // Continues after the last key instead of using an offset, so later pages don't have to
        // pass over the earlier rows again. With 45,000 rows the pages hold 20,000, 20,000, 5,000
        // and then 0, which ends the loop.
        PgResult page = db->run("scores_page",
                                "SELECT game, devid, score, posted_at FROM scores WHERE (game, devid) > ($1, $2) "
                                "ORDER BY game, devid LIMIT 20000",
                                {game, devid});
        if (!page.ok()) return StoreStatus::failed;
        if (page.rows() == 0) return StoreStatus::ok;
        for (int row = 0; row < page.rows(); ++row) {
            entry.game = page.text(row, 0);
            entry.devid = page.text(row, 1);
            entry.score = page.real(row, 2);
            entry.postedAt = page.integer(row, 3);
            visit(entry);
        }
        // The page is sorted by key, so `entry` still holds its greatest one, from which the next
        // page goes on.
        game = entry.game;
        devid = entry.devid;
    }
}

// Writes the backup and its score together or not at all. The two differ for an older savedAt: the
// backup is still overwritten, while a newer score stays.
StoreStatus PostgresStore::saveBackup(const Backup& backup) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Transaction transaction(*db);
    if (!transaction.begun()) return StoreStatus::failed;
    if (!db->run("save_backup", kSaveBackup,
                 {backup.game, backup.devid, backup.name, backup.city, backup.cont, number(backup.score), backup.record,
                  number(backup.savedAt)})
             .ok() ||
        !db->run("save_score", kSaveScore, {backup.game, backup.devid, number(backup.score), number(backup.savedAt)})
             .ok())
        return StoreStatus::failed;
    return transaction.commit() ? StoreStatus::ok : StoreStatus::failed;
}

StoreStatus PostgresStore::activateBackup(const std::string& game, const std::string& devid, const std::string& pid,
                                          int64_t now) {
    if (!isPlain(devid) || !isPlain(pid)) return StoreStatus::notFound;
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Transaction transaction(*db);
    if (!transaction.begun()) return StoreStatus::failed;
    PgResult found = db->run("backup_record", "SELECT record FROM backups WHERE game = $1 AND devid = $2", {game, devid});
    if (!found.ok()) return StoreStatus::failed;
    const std::string record = found.rows() > 0 ? found.text(0, 0) : std::string();
    // A backup saved without a record can't be activated and is treated like a missing one.
    if (record.empty()) return StoreStatus::notFound;
    // The record is copied into activations, so later saves of the backup don't change what was
    // activated. There is one activation per game and pid: activating another device's backup
    // replaces the earlier one.
    if (!db->run("bind_backup", "UPDATE backups SET pid = $3 WHERE game = $1 AND devid = $2", {game, devid, pid}).ok() ||
        !db->run("save_activation",
                 "INSERT INTO activations(game, pid, devid, record, activated_at) VALUES($1, $2, $3, $4, $5) "
                 "ON CONFLICT(game, pid) DO UPDATE SET devid = excluded.devid, record = excluded.record, "
                 "activated_at = excluded.activated_at",
                 {game, pid, devid, record, number(now)})
             .ok())
        return StoreStatus::failed;
    return transaction.commit() ? StoreStatus::ok : StoreStatus::failed;
}

// Returns the copy made by activateBackup, not the backup's present record. `record` is left alone
// unless the result is ok.
StoreStatus PostgresStore::activatedRecord(const std::string& game, const std::string& pid, std::string& record) {
    if (!isPlain(pid)) return StoreStatus::notFound;
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    PgResult found = db->run("activated_record", "SELECT record FROM activations WHERE game = $1 AND pid = $2", {game, pid});
    if (!found.ok()) return StoreStatus::failed;
    if (found.rows() == 0) return StoreStatus::notFound;
    record = found.text(0, 0);
    return StoreStatus::ok;
}

StoreStatus PostgresStore::listedProfiles(const std::string& game, const std::vector<std::string>& devids,
                                          std::vector<ListedProfile>& profiles) {
    // profiles[i] belongs to devids[i]. A devid without a backup keeps its default entry, so
    // callers can rely on equal lengths.
    profiles.assign(devids.size(), ListedProfile());
    if (devids.empty()) return StoreStatus::ok;
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    PgResult found = db->run("listed_profiles",
                             "SELECT devid, name, city, cont, pid FROM backups WHERE game = $1 AND devid = ANY($2::text[])",
                             {game, arrayOf(devids)});
    if (!found.ok()) return StoreStatus::failed;
    // The database returns the rows in no set order and leaves out unknown devids, so each row is
    // matched by its devid. The inner loop goes on after a match, which fills every position of a
    // devid listed twice.
    for (int row = 0; row < found.rows(); ++row) {
        const std::string devid = found.text(row, 0);
        for (std::size_t i = 0; i < devids.size(); ++i) {
            if (devids[i] == devid)
                profiles[i] = ListedProfile{found.text(row, 1), found.text(row, 2), found.text(row, 3), found.text(row, 4)};
        }
    }
    return StoreStatus::ok;
}

StoreStatus PostgresStore::bulkLoad(const std::vector<ScoreEntry>& scores, const std::vector<Backup>& backups) {
    Lease db(*this);
    if (!db) return StoreStatus::failed;
    Transaction transaction(*db);
    if (!transaction.begun()) return StoreStatus::failed;
    // Whole columns as arrays: one statement per table instead of one per row.
    std::vector<std::string> game, devid, score, at;
    // The vectors are filled in step, since unnest builds row i from element i of each array.
    for (const ScoreEntry& entry : scores) {
        game.push_back(entry.game);
        devid.push_back(entry.devid);
        score.push_back(number(entry.score));
        at.push_back(number(entry.postedAt));
    }
    // Loaded scores replace stored ones whatever their times. PostgreSQL refuses an upsert that
    // meets the same (game, devid) twice, so a repeated key in `scores` fails the whole load.
    // Devices already known are kept; new ones take the time of the post as created_at.
    if (!scores.empty() &&
        (!db->run("bulk_scores",
                  "INSERT INTO scores(game, devid, score, posted_at) SELECT * FROM "
                  "unnest($1::text[], $2::text[], $3::float8[], $4::int8[]) "
                  "ON CONFLICT(game, devid) DO UPDATE SET score = excluded.score, posted_at = excluded.posted_at",
                  {arrayOf(game), arrayOf(devid), arrayOf(score), arrayOf(at)})
              .ok() ||
         !db->run("bulk_devices",
                  "INSERT INTO devices(devid, game, created_at) SELECT * FROM "
                  "unnest($1::text[], $2::text[], $3::int8[]) ON CONFLICT DO NOTHING",
                  {arrayOf(devid), arrayOf(game), arrayOf(at)})
              .ok()))
        return StoreStatus::failed;
    std::vector<std::string> bGame, bDevid, name, city, cont, bScore, record, savedAt;
    for (const Backup& backup : backups) {
        bGame.push_back(backup.game);
        bDevid.push_back(backup.devid);
        name.push_back(backup.name);
        city.push_back(backup.city);
        cont.push_back(backup.cont);
        bScore.push_back(number(backup.score));
        record.push_back(backup.record);
        savedAt.push_back(number(backup.savedAt));
    }
    // Backups already stored win over loaded ones, and of a key repeated in `backups` just one row
    // is inserted.
    if (!backups.empty() &&
        !db->run("bulk_backups",
                 "INSERT INTO backups(game, devid, name, city, cont, score, record, saved_at) SELECT * FROM "
                 "unnest($1::text[], $2::text[], $3::text[], $4::text[], $5::text[], $6::float8[], $7::text[], "
                 "$8::int8[]) ON CONFLICT(game, devid) DO NOTHING",
                 {arrayOf(bGame), arrayOf(bDevid), arrayOf(name), arrayOf(city), arrayOf(cont), arrayOf(bScore),
                  arrayOf(record), arrayOf(savedAt)})
             .ok())
        return StoreStatus::failed;
    return transaction.commit() ? StoreStatus::ok : StoreStatus::failed;
}

// High scores first, equal scores by the earlier post, then by key; ascending is the
// exact reverse. The rank index orders the same way.
bool PostgresStore::placeOf(PgConnection& db, const std::string& game, const std::string& devid, Period period,
                            bool ascending, int64_t now, std::optional<std::size_t>& place) {
    // No place with a true result means that the device has no score in this period; false is kept
    // for failed queries.
    place.reset();
    if (!isPlain(devid)) return true;
    const std::string since = number(windowStart(period, now));
    PgResult mine = db.run("score_of", "SELECT score, posted_at FROM scores WHERE game = $1 AND devid = $2 AND posted_at >= $3",
                           {game, devid, since});
    if (!mine.ok()) return false;
    if (mine.rows() == 0) return true;
    // The place is the number of rows that sort before the device's own. Descending, with a score
    // of 50 posted at 100, another 50 at 200 and a 40, the places are 0, 1 and 2. These conditions
    // must match the ORDER BY in rowsAt, or ranks and lists would disagree.
    const char* before =
        ascending ? "SELECT count(*) FROM scores WHERE game = $1 AND posted_at >= $2 AND "
                    "(score < $3 OR (score = $3 AND (posted_at > $4 OR (posted_at = $4 AND devid < $5))))"
                  : "SELECT count(*) FROM scores WHERE game = $1 AND posted_at >= $2 AND "
                    "(score > $3 OR (score = $3 AND (posted_at < $4 OR (posted_at = $4 AND devid > $5))))";
    // Score and time go back as the text the database gave, so no conversion here can disturb the
    // test for equal scores. Each direction has its own statement name because a name stands for
    // one SQL text.
    PgResult ahead = db.run(ascending ? "count_before_asc" : "count_before_desc", before,
                            {game, since, mine.text(0, 0), mine.text(0, 1), devid});
    if (!ahead.ok()) return false;
    place = static_cast<std::size_t>(ahead.integer(0, 0));
    return true;
}

bool PostgresStore::rowsAt(PgConnection& db, const std::string& game, Period period, bool ascending,
                           std::size_t offset, std::size_t count, int64_t now, std::vector<RankedRow>& rows) {
    // The devid settles what score and time leave equal. Without it, tied rows could change places
    // between queries and an offset wouldn't always mean the same row.
    const char* sql = ascending ? "SELECT devid, score FROM scores WHERE game = $1 AND posted_at >= $2 "
                                  "ORDER BY score ASC, posted_at DESC, devid ASC OFFSET $3 LIMIT $4"
                                : "SELECT devid, score FROM scores WHERE game = $1 AND posted_at >= $2 "
                                  "ORDER BY score DESC, posted_at ASC, devid DESC OFFSET $3 LIMIT $4";
    PgResult found = db.run(ascending ? "rows_asc" : "rows_desc", sql,
                            {game, number(windowStart(period, now)), std::to_string(offset), std::to_string(count)});
    if (!found.ok()) return false;
    // Rows are appended, so the caller passes an empty vector if it wants these rows alone.
    for (int row = 0; row < found.rows(); ++row) rows.push_back(RankedRow{found.text(row, 0), found.real(row, 1)});
    return true;
}

RankAnswer PostgresStore::rankOf(const std::string& game, const std::string& devid, Period period, bool ascending,
                                 int64_t now) {
    RankAnswer answer;
    Lease db(*this);
    if (!db) return answer;
    std::optional<std::size_t> place;
    // A device without a score in the period gets an answer that is ok but has no rank.
    answer.ok = placeOf(*db, game, devid, period, ascending, now, place);
    if (place) answer.rank = *place + 1;
    return answer;
}

StandingAnswer PostgresStore::top(const std::string& game, Period period, bool ascending, std::size_t count,
                                  const std::string& askingDevid, int64_t now) {
    StandingAnswer answer;
    Lease db(*this);
    if (!db) return answer;
    std::optional<std::size_t> place;
    // Both queries run on the one leased connection. The asking device gets its rank even when it
    // lies beyond the first `count` rows.
    if (!placeOf(*db, game, askingDevid, period, ascending, now, place) ||
        !rowsAt(*db, game, period, ascending, 0, count, now, answer.standing.rows))
        return answer;
    if (place) answer.standing.rank = *place + 1;
    answer.ok = true;
    return answer;
}

StandingAnswer PostgresStore::ahead(const std::string& game, Period period, bool ascending, std::size_t count,
                                    const std::string& askingDevid, int64_t now) {
    StandingAnswer answer;
    Lease db(*this);
    if (!db) return answer;
    std::optional<std::size_t> place;
    if (!placeOf(*db, game, askingDevid, period, ascending, now, place)) return answer;
    std::size_t end = 0;
    // The rows wanted end just before the asking device, whose 0-based place is also the number of
    // rows ahead of it.
    if (place) {
        answer.standing.rank = *place + 1;
        end = *place;
    } else {
        // Without a score of its own, the device is treated as standing after the last row, so it
        // gets the end of the list and no rank.
        PgResult total = db->run("count_period", "SELECT count(*) FROM scores WHERE game = $1 AND posted_at >= $2",
                                 {game, number(windowStart(period, now))});
        if (!total.ok()) return answer;
        end = static_cast<std::size_t>(total.integer(0, 0));
    }
    // Place 12 with count 5 gives offsets 7 to 11, which are ranks 8 to 12. Place 3 gives offsets
    // 0 to 2. The comparison keeps the unsigned subtraction from wrapping around.
    const std::size_t start = end > count ? end - count : 0;
    // The leader, an empty period or a count of 0 leaves no rows to fetch; the query is skipped
    // and the answer is still ok.
    if (end > start && !rowsAt(*db, game, period, ascending, start, end - start, now, answer.standing.rows))
        return answer;
    answer.ok = true;
    return answer;
}

}  // namespace svc
