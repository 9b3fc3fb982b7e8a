/*
 * Wraps one SQLite handle and the statements compiled on it. The connection keeps its prepared
 * statements until it closes; a Query borrows one, binds values, steps through the rows and resets
 * it when it goes out of scope. A Transaction sends its own begin, commit and rollback through the
 * same Query path. Because the statement is shared, two Query objects for the same statement must
 * not be alive together on one connection.
 */
#include "server/store/SqliteConnection.h"

#include <sqlite3.h>

namespace svc {

std::unique_ptr<SqliteConnection> SqliteConnection::open(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    // NOMUTEX turns off SQLite's own locking of the handle, so only one thread at a time may use a
    // connection.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        if (error) *error = "cannot open database \"" + path + "\": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // A failed open can still leave a handle, which holds the error text; it is closed only
        // after the message is copied. Closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db));
}

SqliteConnection::~SqliteConnection() {
    // Statements go first: sqlite3_close refuses to close a handle that still has unfinalized
    // ones.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

bool SqliteConnection::execFixed(const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    if (error) *error = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
}

// The cache key is the pointer, not the characters behind it, so pass string constants that live
// as long as the connection.
sqlite3_stmt* SqliteConnection::statement(const char* sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    statements_.emplace(sql, statement);
    return statement;
}

std::string SqliteConnection::lastError() const { return sqlite3_errmsg(db_); }

int SqliteConnection::extendedErrorCode() const { return sqlite3_extended_errcode(db_); }

int SqliteConnection::changes() const { return sqlite3_changes(db_); }

Query::Query(SqliteConnection& connection, const char* sql) : statement_(connection.statement(sql)) {}

Query::~Query() {
    if (!statement_) return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

Query& Query::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the view may end before step().
    if (statement_ && sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                        SQLITE_TRANSIENT) != SQLITE_OK)
        bindOk_ = false;
    return *this;
}

Query& Query::bind(int index, int64_t value) {
    if (statement_ && sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) bindOk_ = false;
    return *this;
}

Query& Query::bind(int index, double value) {
    if (statement_ && sqlite3_bind_double(statement_, index, value) != SQLITE_OK) bindOk_ = false;
    return *this;
}

bool Query::step() {
    // A statement that did not compile or a bind that failed surfaces here, and nothing is
    // executed.
    if (!ok()) {
        failed_ = true;
        return false;
    }
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) failed_ = true;
    return false;
}

bool Query::run() {
    step();
    return !failed_;
}

std::string Query::text(int column) const {
    const unsigned char* value = sqlite3_column_text(statement_, column);
    if (!value) return std::string();
    // The length is asked for after the text, so it counts the UTF-8 bytes just returned and keeps
    // embedded zero bytes.
    return std::string(reinterpret_cast<const char*>(value),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

int64_t Query::integer(int column) const { return sqlite3_column_int64(statement_, column); }

double Query::real(int column) const { return sqlite3_column_double(statement_, column); }

Transaction::Transaction(SqliteConnection& connection) : connection_(connection) {
    begun_ = Query(connection_, "BEGIN IMMEDIATE").run();
}

Transaction::~Transaction() {
    if (begun_ && !done_) Query(connection_, "ROLLBACK").run();
}

bool Transaction::commit() {
    if (!begun_ || done_) return false;
    // A failed COMMIT leaves done_ false, so the destructor still rolls back.
    done_ = Query(connection_, "COMMIT").run();
    return done_;
}

}  // namespace svc
