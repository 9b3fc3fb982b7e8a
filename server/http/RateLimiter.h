#pragma once
// Token buckets per client address: each client may send `burst` requests at once and
// `perSecond` on average. Used from the network thread only, so it takes no lock.
#include <chrono>
#include <cstddef>
#include <string>
#include <unordered_map>

namespace svc {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // perSecond <= 0 turns the limit off.
    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst < 1 ? 1 : burst) {}

    bool allow(const std::string& client, Clock::time_point now);
    // Forgets clients whose bucket has refilled, so the table does not grow without end.
    void forgetIdle(Clock::time_point now);
    std::size_t trackedClients() const { return buckets_.size(); }

private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };
    double refilled(const Bucket& bucket, Clock::time_point now) const;

    double perSecond_;
    double burst_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace svc
