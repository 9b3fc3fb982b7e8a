#include "server/auth/ResetMailer.h"

#include <algorithm>
#include <cctype>

#include "server/auth/RandomToken.h"

namespace svc {
namespace {

constexpr int64_t kHour = 3600LL * 1'000'000;
constexpr int64_t kResetLinkLifetime = kHour;
constexpr std::size_t kMaxMailsPerRequest = 5;  // accounts that share one address

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

ResetMailer::ResetMailer(ResetMailerParts parts) : parts_(std::move(parts)), thread_([this] { run(); }) {}

ResetMailer::~ResetMailer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ResetMailer::request(const std::string& email, int64_t now) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.size() >= kMostQueued) return;  // a flood: the hourly limit would drop these anyway
        queue_.push_back(Job{email, now});
    }
    changed_.notify_all();
}

void ResetMailer::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void ResetMailer::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything written
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        send(job);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

bool ResetMailer::withinHourlyLimit(const std::string& address, int64_t now) {
    std::deque<int64_t>& times = sentTimes_[address];
    while (!times.empty() && now - times.front() >= kHour) times.pop_front();
    if (times.size() >= kMailsPerAddressPerHour) return false;
    times.push_back(now);
    if (sentTimes_.size() > kMostQueued) {
        for (auto it = sentTimes_.begin(); it != sentTimes_.end();)
            it = !it->second.empty() && now - it->second.back() >= kHour ? sentTimes_.erase(it) : std::next(it);
    }
    return true;
}

void ResetMailer::send(const Job& job) {
    std::vector<Account> accounts;
    if (parts_.store.accountsByEmail(job.email, accounts) != StoreStatus::ok) {
        if (parts_.note) parts_.note("pwdreset: the storage could not be read");
        return;
    }
    if (accounts.empty() || !withinHourlyLimit(lowerCase(job.email), job.now)) return;
    if (accounts.size() > kMaxMailsPerRequest) accounts.resize(kMaxMailsPerRequest);
    for (const Account& account : accounts) {
        const std::string token = randomHex(32);
        if (parts_.store.addResetToken(digestHex(token), account.pid, job.now + kResetLinkLifetime) != StoreStatus::ok) {
            if (parts_.note) parts_.note("pwdreset: the storage could not be written");
            return;
        }
        std::string why;
        if (!parts_.outbox.deliver(account.email, account.uid, parts_.resetLinkBase + token, job.now, &why) &&
            parts_.note)
            parts_.note("pwdreset: " + why);
    }
}

}  // namespace svc
