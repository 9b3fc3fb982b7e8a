/*
 * Runs SQL on one PostgreSQL session through libpq and wraps what comes back in PgResult. Both run
 * and exec first restore a broken session, and return an empty result when that fails, so callers
 * check ok() before reading values. The names in prepared_ mirror the statements the current
 * session knows and are dropped whenever that session is lost.
 */
#include "server/store/PgConnection.h"

#include <cstdlib>

namespace svc {

// Accepts a command without rows as well as a query with rows, even if it found none.
bool PgResult::ok() const {
    if (!result_) return false;
    const ExecStatusType status = PQresultStatus(result_.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// An SQL NULL reads as an empty string too.
std::string PgResult::text(int row, int column) const {
    const char* value = PQgetvalue(result_.get(), row, column);
    return value ? std::string(value, static_cast<std::size_t>(PQgetlength(result_.get(), row, column))) : "";
}

double PgResult::real(int row, int column) const { return std::strtod(PQgetvalue(result_.get(), row, column), nullptr); }

int64_t PgResult::integer(int row, int column) const {
    return std::strtoll(PQgetvalue(result_.get(), row, column), nullptr, 10);
}

// The five-character SQLSTATE, or empty when there is no result or no error.
std::string PgResult::state() const {
    if (!result_) return "";
    const char* state = PQresultErrorField(result_.get(), PG_DIAG_SQLSTATE);
    return state ? state : "";
}

std::string PgResult::message() const { return result_ ? PQresultErrorMessage(result_.get()) : "no result"; }

std::unique_ptr<PgConnection> PgConnection::open(const std::string& uri, std::string* error) {
    // A server that does not answer costs five seconds, not a hang (the address may say otherwise).
    const char* const keywords[] = {"connect_timeout", "dbname", nullptr};
    // The final 1 lets libpq expand the whole URI given as dbname. Later settings win, so a
    // connect_timeout in the URI replaces the "5" before it.
    const char* const values[] = {"5", uri.c_str(), nullptr};
    PGconn* connection = PQconnectdbParams(keywords, values, 1);
    if (PQstatus(connection) != CONNECTION_OK) {
        // The message names the server, never the password.
        if (error) *error = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(connection);
        // A failed connection still has to be finished, and only after its message was copied.
        PQfinish(connection);
        return nullptr;
    }
    // Notices ("already exists, skipping") are not the service's to print.
    PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
    return std::unique_ptr<PgConnection>(new PgConnection(connection));
}

PgConnection::~PgConnection() { PQfinish(connection_); }

bool PgConnection::reconnectIfBroken() {
    if (PQstatus(connection_) == CONNECTION_OK) return true;
    PQreset(connection_);
    prepared_.clear();  // a new session has none
    return PQstatus(connection_) == CONNECTION_OK;
}

PgResult PgConnection::run(const char* name, const char* sql, const std::vector<std::string>& parameters) {
    if (!reconnectIfBroken()) return PgResult();
    // A name must always stand for the same SQL: once it is prepared, the sql argument is no
    // longer looked at.
    if (!prepared_.count(name)) {
        PgResult prepared(PQprepare(connection_, name, sql, static_cast<int>(parameters.size()), nullptr));
        if (!prepared.ok()) {
            // "already exists" after a reconnect that kept the session: take it as prepared.
            if (prepared.state() != "42P05") return prepared;
        }
        prepared_.insert(name);
    }
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const std::string& parameter : parameters) values.push_back(parameter.c_str());
    PgResult result(PQexecPrepared(connection_, name, static_cast<int>(values.size()), values.data(), nullptr,
                                   nullptr, 0));
    // The statement is not repeated here, since the server may have carried it out before the
    // connection broke; the next call reconnects.
    if (!result.ok() && PQstatus(connection_) != CONNECTION_OK) prepared_.clear();
    return result;
}

PgResult PgConnection::exec(const char* sql) {
    if (!reconnectIfBroken()) return PgResult();
    return PgResult(PQexec(connection_, sql));
}

}  // namespace svc
