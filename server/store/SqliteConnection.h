#pragma once
// One SQLite connection with its prepared statements, and a query that binds values to
// one of them. Every statement that takes outside values is prepared and bound, never
// assembled from text.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace svc {

class SqliteConnection {
public:
    static std::unique_ptr<SqliteConnection> open(const std::string& path, std::string* error);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs fixed statements (schema, pragmas); never given outside input.
    bool execFixed(const char* sql, std::string* error = nullptr);
    // Prepared once per connection and kept; null when the text does not compile.
    sqlite3_stmt* statement(const char* sql);
    std::string lastError() const;
    int extendedErrorCode() const;
    int changes() const;  // rows changed by the last statement

private:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    sqlite3* db_;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

class Query {
public:
    Query(SqliteConnection& connection, const char* sql);
    ~Query();  // resets the statement and clears its values for the next use
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool ok() const { return statement_ != nullptr && bindOk_; }
    Query& bind(int index, std::string_view text);
    Query& bind(int index, int64_t value);
    Query& bind(int index, double value);

    // True with a row to read; false at the end or on failure (see failed()).
    bool step();
    bool failed() const { return failed_; }
    // Runs a statement that returns no rows; true when it completed.
    bool run();

    std::string text(int column) const;
    int64_t integer(int column) const;
    double real(int column) const;

private:
    sqlite3_stmt* statement_;
    bool bindOk_ = true;
    bool failed_ = false;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back unless committed.
class Transaction {
public:
    explicit Transaction(SqliteConnection& connection);
    ~Transaction();
    bool begun() const { return begun_; }
    bool commit();

private:
    SqliteConnection& connection_;
    bool begun_ = false;
    bool done_ = false;
};

}  // namespace svc
