/*
 * Runs a real service for each test and talks to it over loopback HTTP. SetUp makes a temporary
 * folder, fills config_ with random keys, a clock and a log the test can reach, and starts the
 * service; post then opens a connection per request and parses the answer. Data lives in an SQLite
 * file in that folder or, if the environment asks for it, in a PostgreSQL database and under a
 * Redis prefix made for the test. The same config_ serves every restart, so stored data outlives
 * the service. TearDown stops the service before it removes the data.
 */
#include "ServiceFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <hiredis/hiredis.h>
#include <libpq-fe.h>
#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "server/crypto/Base64.h"

namespace svctest {

// A missing member, a value that is not a text and a body that was not JSON all read as empty.
// Passing the length keeps zero bytes inside the text.
std::string HttpReply::text(const char* member) const {
    if (!json.IsObject()) return std::string();
    const auto found = json.FindMember(member);
    if (found == json.MemberEnd() || !found->value.IsString()) return std::string();
    return std::string(found->value.GetString(), found->value.GetStringLength());
}

// A non-empty from binds the socket to that source address, so that a test can appear as another
// client. If binding or connecting fails, fd_ is -1 and the destructor has nothing to close.
HttpClient::HttpClient(uint16_t port, const std::string& from) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (!from.empty()) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        if (::inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1 ||
            ::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

HttpClient::~HttpClient() {
    if (fd_ >= 0) ::close(fd_);
}

bool HttpClient::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the service into an error return; otherwise SIGPIPE could end the test
        // program.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// Waits for input; false on time-out.
bool readSome(int fd, std::string& into, int timeoutMs, bool& closed) {
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, timeoutMs) <= 0) return false;
    char chunk[8192];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    // Zero is an orderly close and a negative value an error such as a reset; both count as
    // closed.
    if (n <= 0) {
        closed = true;
        return false;
    }
    into.append(chunk, static_cast<std::size_t>(n));
    return true;
}

}  // namespace

// Returns one reply and leaves the bytes after it in pending_ for the next call, so several
// answers on one connection can be read in turn. On time-out or an early close the reply comes
// back unfilled.
HttpReply HttpClient::read(int timeoutMs) {
    HttpReply reply;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool closed = false;
    for (;;) {
        const std::size_t headEnd = pending_.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            const std::string head = pending_.substr(0, headEnd);
            std::size_t length = 0;
            const std::size_t field = head.find("Content-Length: ");
            // "Content-Length: " is 16 characters long. Without that header the body counts as
            // empty.
            if (field != std::string::npos) length = std::strtoul(head.c_str() + field + 16, nullptr, 10);
            if (pending_.size() >= headEnd + 4 + length) {
                reply.head = head;
                // The status follows "HTTP/1.1 ", which is 9 characters.
                reply.status = std::atoi(head.c_str() + 9);
                reply.body = pending_.substr(headEnd + 4, length);
                pending_.erase(0, headEnd + 4 + length);
                reply.json.Parse(reply.body.c_str());
                // A body that is not JSON becomes null, which text() reads as having no members.
                if (reply.json.HasParseError()) reply.json.SetNull();
                return reply;
            }
        }
        const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              deadline - std::chrono::steady_clock::now())
                                              .count());
        if (closed || left <= 0 || !readSome(fd_, pending_, left, closed)) {
            // A failed read alone does not end the wait; only a closed connection or the deadline
            // does.
            if (closed || left <= 0) return reply;
        }
    }
}

// Bytes that arrive while waiting are kept in pending_ for a later read. Only the end of the
// connection gives true.
bool HttpClient::closedByPeer(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool closed = false;
    // One look at least, however short the time.
    for (;;) {
        // poll takes a negative time as waiting forever, so it is held at 0.
        const int left = std::max(0, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                          deadline - std::chrono::steady_clock::now())
                                                          .count()));
        const bool read = readSome(fd_, pending_, left, closed);
        if (closed) return true;
        if (!read && left == 0) return false;
    }
}

// Eight random bytes become 16 lower-case hex digits. PostgreSQL folds unquoted names to lower
// case, so the database name made from them stays as written.
std::string randomHexName() {
    unsigned char bytes[8];
    randombytes_buf(bytes, sizeof bytes);
    std::string name;
    for (const unsigned char b : bytes) {
        static const char* digits = "0123456789abcdef";
        name += digits[b >> 4];
        name += digits[b & 15];
    }
    return name;
}

std::string randomBase64(std::size_t bytes) {
    std::string random(bytes, '\0');
    randombytes_buf(random.data(), random.size());
    return keycrypt::encodeBase64(random);
}

std::string jsonText(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    return buffer.GetString();
}

// Values must already be JSON: numbers go in as they are, texts through jsonText. Only the names
// are quoted here.
std::string jsonOf(std::initializer_list<std::pair<const char*, std::string>> members) {
    std::string out = "{";
    for (const auto& [name, value] : members) {
        if (out.size() > 1) out += ",";
        out += jsonText(name) + ":" + value;
    }
    return out + "}";
}

// Everything in config_ must be set before startService at the end, which hands it to the service.
void ServiceFixture::SetUp() {
    if (sodium_init() < 0) FAIL() << "libsodium did not start";
    // mkdtemp writes the final name into this array, so it cannot be a constant.
    char pattern[] = "/tmp/solitaire-service-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    config_.listen = "127.0.0.1:0";
    config_.database = folder_ + "/service.db";
    if (const char* backend = std::getenv("SOLITAIRE_TEST_BACKEND"); backend && std::string(backend) == "postgres") {
        if (!prepareSharedServers()) GTEST_SKIP() << "PostgreSQL or Redis is not running for the tests: start them "
                                                     "with tools/test-servers.sh (test.sh does)";
    }
    // 12 bytes give the 16 characters of a credential and 64 bytes the 88 of a key part.
    config_.credential = randomBase64(12);
    config_.modulus = randomBase64(64);
    config_.delement = randomBase64(64);
    config_.workers = 4;
    // 0 turns the rate limit off, so a test can send many requests from one address.
    config_.rateLimit = 0;
    // The lambdas capture copies of the pointers and not the fixture itself.
    auto now = now_;
    config_.clock = [now] { return now->load(); };
    auto mutex = logMutex_;
    auto log = log_;
    config_.log = [mutex, log](const std::string& line) {
        std::lock_guard<std::mutex> lock(*mutex);
        log->push_back(line);
    };
    cipher_ = std::make_unique<keycrypt::KeyPartCipher>(config_.modulus, config_.delement);
    startService();
}

namespace {

// A failed query, no rows and SQL NULL all come back as an empty text.
std::string sqlText(PGconn* connection, const std::string& sql) {
    PGresult* result = PQexec(connection, sql.c_str());
    std::string value = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0 ? PQgetvalue(result, 0, 0) : "";
    PQclear(result);
    return value;
}

// The same server, another database.
std::string withDatabase(const std::string& uri, const std::string& name) {
    // Replaces all that follows the last slash: server/postgres becomes server/test_1.
    return uri.substr(0, uri.rfind('/') + 1) + name;
}

// Expects a host and a port after the scheme. The caller frees the context; a failed one is freed
// here.
redisContext* connectRedis(const std::string& uri) {
    const std::string hostPort = uri.substr(std::string("redis://").size());
    const std::size_t colon = hostPort.rfind(':');
    redisContext* context = redisConnect(hostPort.substr(0, colon).c_str(), std::atoi(hostPort.c_str() + colon + 1));
    if (context && context->err) {
        redisFree(context);
        return nullptr;
    }
    return context;
}

void deleteRedisKeys(const std::string& uri, const std::string& prefix) {
    redisContext* context = connectRedis(uri);
    if (!context) return;
    const std::string script = "for _, k in ipairs(redis.call('KEYS', ARGV[1] .. '*')) do redis.call('DEL', k) end";
    // The script runs inside Redis in one call. hiredis passes each %s as one argument, so the
    // spaces in the script do not split it; with 0 keys, the prefix arrives as ARGV[1].
    freeReplyObject(redisCommand(context, "EVAL %s 0 %s", script.c_str(), prefix.c_str()));
    redisFree(context);
}

}  // namespace

// The environment goes first, and an empty variable counts as unset. Otherwise the value comes
// from a file of name=value lines.
std::string testServerSetting(const std::string& name) {
    if (const char* value = std::getenv(name.c_str()); value && *value) return value;
    const char* file = std::getenv("SOLITAIRE_TEST_SERVERS");
    if (!file) return "";
    std::ifstream lines(file);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(name + "=", 0) == 0) return line.substr(name.size() + 1);
    return "";
}

// A random database name, reused in the Redis prefix, keeps tests on the same servers apart. False
// makes SetUp skip the test.
bool ServiceFixture::prepareSharedServers() {
    const std::string admin = testServerSetting("SOLITAIRE_TEST_POSTGRES");
    const std::string redis = testServerSetting("SOLITAIRE_TEST_REDIS");
    if (admin.empty() || redis.empty()) return false;
    PGconn* connection = PQconnectdb(admin.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        PQfinish(connection);
        return false;
    }
    databaseName_ = "test_" + randomHexName();
    PQclear(PQexec(connection, ("CREATE DATABASE " + databaseName_).c_str()));
    PQfinish(connection);
    adminUri_ = admin;
    redisUri_ = redis;
    redisPrefix_ = "test:" + databaseName_ + ":";
    config_.database = withDatabase(admin, databaseName_);
    config_.ranks = redis + "/" + redisPrefix_;
    config_.outbox = folder_ + "/outbox";
    return true;
}

// Empties this test's ranks only; the database keeps its scores.
void ServiceFixture::flushRanks() const { deleteRedisKeys(redisUri_, redisPrefix_); }

// An unreachable server also reads as false.
bool ServiceFixture::rankKeyExists(const std::string& name) const {
    redisContext* context = connectRedis(redisUri_);
    if (!context) return false;
    auto* reply = static_cast<redisReply*>(redisCommand(context, "EXISTS %s", (redisPrefix_ + name).c_str()));
    const bool exists = reply && reply->type == REDIS_REPLY_INTEGER && reply->integer == 1;
    freeReplyObject(reply);
    redisFree(context);
    return exists;
}

// Uses a connection of its own, so it sees only what the service has committed. The SQLite file is
// opened read-only.
std::string ServiceFixture::firstValue(const std::string& sql) const {
    if (onPostgres()) {
        PGconn* connection = PQconnectdb(config_.database.c_str());
        const std::string value = sqlText(connection, sql);
        PQfinish(connection);
        return value;
    }
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(config_.database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        sqlite3_finalize(query);
    }
    // SQLite wants the handle closed even when opening failed.
    sqlite3_close(db);
    return value;
}

// googletest calls this after a failed or skipped SetUp too, so there may be no service to stop.
void ServiceFixture::TearDown() {
    stopService();
    if (onPostgres()) {
        PGconn* connection = PQconnectdb(adminUri_.c_str());
        // A database cannot be dropped from within itself, hence the admin connection. FORCE ends
        // sessions that are still open on it.
        PQclear(PQexec(connection, ("DROP DATABASE IF EXISTS " + databaseName_ + " WITH (FORCE)").c_str()));
        PQfinish(connection);
        deleteRedisKeys(redisUri_, redisPrefix_);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

// Also serves as a restart. Port 0 lets the system choose, so port_ has to be read again each
// time.
void ServiceFixture::startService() {
    stopService();
    std::string error;
    service_ = svc::Service::start(config_, &error);
    ASSERT_TRUE(service_) << error;
    port_ = service_->port();
}

// May be called repeatedly, as after the first call there is no service left.
void ServiceFixture::stopService() {
    if (service_) service_->stop();
    service_.reset();
}

// Each line in extraHeaders must bring its own CRLF, because Content-Length follows directly.
std::string ServiceFixture::request(const std::string& path, const std::string& body,
                                    const std::string& extraHeaders) const {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nMorvaAuth: Basic " + config_.credential +
           "\r\nContent-Type: application/json\r\n" + extraHeaders +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

HttpReply ServiceFixture::post(const std::string& path, const std::string& body, const std::string& from) {
    HttpClient client(port_, from);
    EXPECT_TRUE(client.connected());
    EXPECT_TRUE(client.send(request(path, body)));
    return client.read();
}

std::vector<std::string> ServiceFixture::logLines() {
    // Takes the same lock as the log callback and returns a copy, so the caller reads it without
    // the lock.
    std::lock_guard<std::mutex> lock(*logMutex_);
    return *log_;
}

std::vector<std::string> ServiceFixture::outboxFiles() const {
    if (service_) service_->flushMail();  // mails are written after the answer
    std::vector<std::string> files;
    std::error_code ignored;
    // With an error code, a folder that does not exist gives no entries instead of an exception.
    // The order of the files is not fixed.
    for (const auto& entry : std::filesystem::directory_iterator(folder_ + "/outbox", ignored))
        files.push_back(entry.path().string());
    return files;
}

}  // namespace svctest
