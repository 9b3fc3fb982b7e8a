#pragma once
// Password reset mails, written off the answer's path: the "pwdreset" answer is the
// same text after the same work whether or not an account has the address, and the
// look-up, the token and the mail (with its wait for the disk) happen afterwards on
// this mailer's own thread. An address gets a few mails an hour at most, so the command
// cannot flood someone's mailbox.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "server/auth/ResetOutbox.h"
#include "server/store/Store.h"

namespace svc {

struct ResetMailerParts {
    Store& store;
    const ResetOutbox& outbox;
    std::string resetLinkBase;                      // the token is appended
    std::function<void(const std::string&)> note;  // never secrets
};

class ResetMailer {
public:
    static constexpr std::size_t kMailsPerAddressPerHour = 3;
    static constexpr std::size_t kMostQueued = 10'000;

    explicit ResetMailer(ResetMailerParts parts);
    ~ResetMailer();  // writes what is queued, then stops
    ResetMailer(const ResetMailer&) = delete;
    ResetMailer& operator=(const ResetMailer&) = delete;

    // Queues a reset for every account with this address; returns at once.
    void request(const std::string& email, int64_t now);
    // Waits until every request queued so far is done (tests, orderly shutdown).
    void flush();

private:
    struct Job {
        std::string email;
        int64_t now;
    };
    void run();
    void send(const Job& job);
    bool withinHourlyLimit(const std::string& address, int64_t now);

    ResetMailerParts parts_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::unordered_map<std::string, std::deque<int64_t>> sentTimes_;  // mailer thread only
    std::thread thread_;
};

}  // namespace svc
