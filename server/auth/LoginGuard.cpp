#include "server/auth/LoginGuard.h"

#include <algorithm>

namespace svc {
namespace {

constexpr std::size_t kMostTracked = 200'000;  // then old entries are dropped at once

std::string pairKey(const std::string& uid, const std::string& peer) { return uid + "\n" + peer; }

}  // namespace

int64_t LoginGuard::waitOf(const Count& count, int64_t now) const {
    return count.blockedUntil > now ? count.blockedUntil - now : 0;
}

void LoginGuard::countFailure(Count& count, int limit, int64_t now) {
    const bool windowOver = now - count.windowStart >= limits_.window;
    if (windowOver) {
        // A quiet window after the last wait forgives the back-off too.
        if (now - count.blockedUntil >= limits_.window) count.overLimit = 0;
        count.windowStart = now;
        count.failures = 0;
    }
    ++count.failures;
    // Below the limit, and no wait just served: the try was free.
    if (count.failures < limit && count.overLimit == 0) return;
    const int doublings = std::min(count.overLimit, 20);
    count.blockedUntil = now + std::min(limits_.longestWait, limits_.firstWait << doublings);
    ++count.overLimit;
}

bool LoginGuard::isKnownAddress(const std::string& uid, const std::string& peer, int64_t now) const {
    const auto found = knownAddresses_.find(pairKey(uid, peer));
    return found != knownAddresses_.end() && now - found->second < limits_.rememberAddress;
}

int64_t LoginGuard::waitBeforeTry(const std::string& uid, const std::string& peer, int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    int64_t wait = 0;
    if (const auto pair = byAddress_.find(pairKey(uid, peer)); pair != byAddress_.end())
        wait = waitOf(pair->second, now);
    if (!isKnownAddress(uid, peer, now)) {
        if (const auto account = byAccount_.find(uid); account != byAccount_.end())
            wait = std::max(wait, waitOf(account->second, now));
    }
    return wait;
}

void LoginGuard::failed(const std::string& uid, const std::string& peer, int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    forgetOld(now);
    countFailure(byAddress_[pairKey(uid, peer)], limits_.freeTries, now);
    if (!isKnownAddress(uid, peer, now)) countFailure(byAccount_[uid], limits_.freeTriesAllAddresses, now);
}

void LoginGuard::succeeded(const std::string& uid, const std::string& peer, int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string key = pairKey(uid, peer);
    byAddress_.erase(key);
    knownAddresses_[key] = now;
}

// Entries whose window and wait are over say nothing any more; the tables must not grow
// with every name an attacker tries.
void LoginGuard::forgetOld(int64_t now) {
    const bool full = byAddress_.size() + byAccount_.size() + knownAddresses_.size() > kMostTracked;
    if (!full && now - lastForget_ < limits_.window) return;
    lastForget_ = now;
    auto stale = [&](const Count& count) {
        return now - count.windowStart >= limits_.window && now - count.blockedUntil >= limits_.window;
    };
    for (auto* table : {&byAddress_, &byAccount_}) {
        for (auto it = table->begin(); it != table->end();) it = stale(it->second) ? table->erase(it) : std::next(it);
    }
    for (auto it = knownAddresses_.begin(); it != knownAddresses_.end();)
        it = now - it->second >= limits_.rememberAddress ? knownAddresses_.erase(it) : std::next(it);
}

}  // namespace svc
