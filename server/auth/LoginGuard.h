#pragma once
// Slows down password guessing against one account. Failures are counted per account
// and client address: a few tries a minute, then a wait that doubles with each further
// failure. Failures from all addresses together also have a budget per account, so
// that many addresses do not multiply the guesses; an address from which the account
// logged in before keeps its own count only, so an attacker elsewhere cannot lock the
// real player out. Unknown user names are counted like known ones: the answer says
// nothing about which names exist. Safe to call from several threads.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace svc {

struct LoginGuardLimits {
    int freeTries = 5;                            // failures per account and address before a wait
    int freeTriesAllAddresses = 20;               // failures per account from all addresses
    int64_t window = 60LL * 1'000'000;            // microseconds over which tries are counted
    int64_t firstWait = 60LL * 1'000'000;         // then the wait doubles with every failure
    int64_t longestWait = 3600LL * 1'000'000;
    int64_t rememberAddress = 30LL * 24 * 3600 * 1'000'000;  // an address that logged in is known this long
};

class LoginGuard {
public:
    explicit LoginGuard(LoginGuardLimits limits = {}) : limits_(limits) {}

    // 0 when a try may go ahead; else the microseconds to wait.
    int64_t waitBeforeTry(const std::string& uid, const std::string& peer, int64_t now);
    void failed(const std::string& uid, const std::string& peer, int64_t now);
    void succeeded(const std::string& uid, const std::string& peer, int64_t now);

private:
    struct Count {
        int64_t windowStart = 0;
        int failures = 0;       // in the window
        int overLimit = 0;      // failures since the limit was reached: the wait doubles with each
        int64_t blockedUntil = 0;
    };
    int64_t waitOf(const Count& count, int64_t now) const;
    void countFailure(Count& count, int limit, int64_t now);
    bool isKnownAddress(const std::string& uid, const std::string& peer, int64_t now) const;
    void forgetOld(int64_t now);

    LoginGuardLimits limits_;
    std::mutex mutex_;
    std::unordered_map<std::string, Count> byAddress_;  // uid + "\n" + peer
    std::unordered_map<std::string, Count> byAccount_;  // uid
    std::unordered_map<std::string, int64_t> knownAddresses_;  // uid + "\n" + peer: last success
    int64_t lastForget_ = 0;
};

}  // namespace svc
