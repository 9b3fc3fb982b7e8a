#pragma once
// One libpq connection: statements are prepared once per connection by name and run
// with text parameters, so no value is ever part of the SQL. A connection that breaks
// (the server restarted) is re-established on its next use.
#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace svc {

class PgResult {
public:
    explicit PgResult(PGresult* result = nullptr) : result_(result) {}
    bool ok() const;  // a command or a query that succeeded
    int rows() const { return result_ ? PQntuples(result_.get()) : 0; }
    std::string text(int row, int column) const;
    bool isNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
    double real(int row, int column) const;
    int64_t integer(int row, int column) const;
    // The SQLSTATE of a failure ("23505": a unique value taken), or "".
    std::string state() const;
    std::string message() const;

private:
    struct Clear {
        void operator()(PGresult* result) const { PQclear(result); }
    };
    std::unique_ptr<PGresult, Clear> result_;
};

class PgConnection {
public:
    static std::unique_ptr<PgConnection> open(const std::string& uri, std::string* error);
    ~PgConnection();

    // Runs the named statement (prepared on first use) with its parameters.
    PgResult run(const char* name, const char* sql, const std::vector<std::string>& parameters);
    // Runs fixed SQL without parameters (several statements may be given).
    PgResult exec(const char* sql);
    bool healthy() const { return PQstatus(connection_) == CONNECTION_OK; }

private:
    explicit PgConnection(PGconn* connection) : connection_(connection) {}
    bool reconnectIfBroken();

    PGconn* connection_;
    std::unordered_set<std::string> prepared_;
};

}  // namespace svc
