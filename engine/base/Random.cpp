#include "engine/base/Random.h"

#include <sys/random.h>
#ifdef __EMSCRIPTEN__
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace eng {
namespace {

// PCG32 (XSH-RR): small, fast and the same sequence on every platform, so a
// seed given to the runner reproduces a deal anywhere.
class Pcg32 {
public:
    explicit Pcg32(uint64_t seed) {
        next();
        state_ += seed;
        next();
    }
    uint32_t next() {
        uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + INCREMENT;
        auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

private:
    static constexpr uint64_t INCREMENT = 1442695040888963407ULL;
    uint64_t state_ = 0;
};

#ifdef __EMSCRIPTEN__
// The browser has no getrandom; getentropy reads crypto.getRandomValues.
ssize_t getrandom(void* buffer, std::size_t size, unsigned) {
    return getentropy(buffer, size) == 0 ? static_cast<ssize_t>(size) : -1;
}
#endif

uint32_t systemRandom() {
    uint32_t value = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&value);
    std::size_t filled = 0;
    while (filled < sizeof value) {
        ssize_t got = getrandom(bytes + filled, sizeof value - filled, 0);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got < 0 && errno != EINTR) {
            // No kernel source at all: fall back to a generator seeded from the
            // address space layout and the clock rather than returning zeros.
            static Pcg32 fallback(reinterpret_cast<uintptr_t>(&value) ^
                                  static_cast<uint64_t>(
                                      std::chrono::steady_clock::now().time_since_epoch().count()));
            return fallback.next();
        }
    }
    return value;
}

struct Source {
    std::mutex mutex;
    std::deque<uint32_t> queued;
    std::optional<Pcg32> seeded;
};

Source& source() {
    static Source s;
    return s;
}

}  // namespace

uint32_t arc4random() {
    Source& s = source();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.queued.empty()) {
        uint32_t value = s.queued.front();
        s.queued.pop_front();
        return value;
    }
    if (s.seeded) return s.seeded->next();
    return systemRandom();
}

namespace random {

void useSystemSource() {
    Source& s = source();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.seeded.reset();
}

void seed(uint64_t seed) {
    Source& s = source();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.seeded.emplace(seed);
}

void queue(const std::vector<uint32_t>& values) {
    Source& s = source();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.queued.insert(s.queued.end(), values.begin(), values.end());
}

std::size_t queuedCount() {
    Source& s = source();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.queued.size();
}

void clearQueue() {
    Source& s = source();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.queued.clear();
}

}  // namespace random
}  // namespace eng
