/*
 * Keeps a token balance per client and tops it up only when it is looked at, from the time
 * elapsed, so no timer is needed.
 */
#include "server/http/RateLimiter.h"

#include <algorithm>

namespace svc {

double RateLimiter::refilled(const Bucket& bucket, Clock::time_point now) const {
    const double seconds = std::chrono::duration<double>(now - bucket.updated).count();
    // At 2 per second with a burst of 5, 0.5 tokens become 2.5 after one second.
    return std::min(burst_, bucket.tokens + std::max(0.0, seconds) * perSecond_);
}

bool RateLimiter::allow(const std::string& client, Clock::time_point now) {
    if (perSecond_ <= 0) return true;
    auto [it, fresh] = buckets_.try_emplace(client, Bucket{burst_, now});
    Bucket& bucket = it->second;
    if (!fresh) {
        bucket.tokens = refilled(bucket, now);
        bucket.updated = now;
    }
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

void RateLimiter::forgetIdle(Clock::time_point now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        // A full bucket equals the one allow() would create afresh, so dropping it changes no
        // answer.
        if (refilled(it->second, now) >= burst_) it = buckets_.erase(it);
        else ++it;
    }
}

}  // namespace svc
