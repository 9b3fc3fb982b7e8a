#pragma once
// A game service on a free loopback port with its own database folder, a clock the test
// moves, and its request log kept for inspection; plus a small blocking HTTP client.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "server/Service.h"
#include "server/crypto/KeyPartCipher.h"

namespace svctest {

struct HttpReply {
    int status = 0;          // 0: no complete reply arrived
    std::string head;
    std::string body;
    rapidjson::Document json;  // the body parsed (an empty value when not JSON)

    std::string text(const char* member) const;  // a string member, or "" when absent
    bool isSuccess() const { return text("status") == "success"; }
};

class HttpClient {
public:
    // `from`: the loopback address the connection comes from ("127.0.0.7"); empty: any.
    explicit HttpClient(uint16_t port, const std::string& from = "");
    ~HttpClient();
    bool connected() const { return fd_ >= 0; }

    // Sends bytes as they are.
    bool send(const std::string& bytes);
    // Reads one reply (head and Content-Length body); status 0 when the connection closed
    // or nothing came within the time-out.
    HttpReply read(int timeoutMs = 5000);
    // True when the service closed the connection (reads end of stream) within the time.
    bool closedByPeer(int timeoutMs = 3000);

private:
    int fd_ = -1;
    std::string pending_;
};

// A fresh random 16-character credential and two 88-character key parts.
std::string randomBase64(std::size_t bytes);
// 16 random hexadecimal digits, for names of databases and keys.
std::string randomHexName();

class ServiceFixture : public ::testing::Test {
protected:
    static constexpr int64_t kDay = 86'400'000'000;
    // 2024-03-15 10:00:00 UTC: mid-day, so a test can move within the day.
    static constexpr int64_t kStart = 1'710'496'800'000'000;

    void SetUp() override;
    void TearDown() override;

    // Starts (or restarts, on the same database) the service with config_.
    void startService();
    void stopService();

    // A POST with the credential over a fresh connection (from a loopback address of its own).
    HttpReply post(const std::string& path, const std::string& body, const std::string& from = "");
    // The raw request text of a POST with the credential.
    std::string request(const std::string& path, const std::string& body, const std::string& extraHeaders = "") const;

    std::string enc(const std::string& text) const { return cipher_->encrypt(text); }
    std::string dec(const std::string& text) const { return cipher_->decrypt(text); }
    std::vector<std::string> logLines();
    std::vector<std::string> outboxFiles() const;
    // The first column of the first row that `sql` finds in the service's database.
    std::string firstValue(const std::string& sql) const;
    // The same suite runs on SQLite and, with SOLITAIRE_TEST_BACKEND=postgres, on a fresh
    // PostgreSQL database with its ranks in Redis (the servers of tools/test-servers.sh).
    bool onPostgres() const { return !adminUri_.empty(); }
    // Deletes this test's keys from Redis, as a flush of the rank server would.
    void flushRanks() const;
    // Whether Redis holds this test's key `name` (under its prefix).
    bool rankKeyExists(const std::string& name) const;

    std::string folder_;
    svc::ServiceConfig config_;
    std::unique_ptr<keycrypt::KeyPartCipher> cipher_;
    std::shared_ptr<std::atomic<int64_t>> now_ = std::make_shared<std::atomic<int64_t>>(kStart);
    std::unique_ptr<svc::Service> service_;
    uint16_t port_ = 0;

private:
    bool prepareSharedServers();
    std::string adminUri_, databaseName_, redisPrefix_, redisUri_;
    std::shared_ptr<std::mutex> logMutex_ = std::make_shared<std::mutex>();
    std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
};

// A value of the test servers' settings: the environment, or the file SOLITAIRE_TEST_SERVERS
// names ("" when neither has it).
std::string testServerSetting(const std::string& name);

// JSON text from name/value pairs, values already written as JSON.
std::string jsonOf(std::initializer_list<std::pair<const char*, std::string>> members);
// A JSON string literal.
std::string jsonText(const std::string& text);

}  // namespace svctest
