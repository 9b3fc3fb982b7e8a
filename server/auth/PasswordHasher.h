#pragma once
// Passwords are kept only as argon2id hashes (19 MiB, 2 passes, 1 lane: the OWASP
// minimum). Hashing is slow and memory-hungry by design, so only a few run at once.
#include <condition_variable>
#include <cstdint>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace svc {

class PasswordHasher {
public:
    static constexpr uint32_t kMemoryKiB = 19 * 1024;
    static constexpr uint32_t kPasses = 2;

    // The cost may be lowered only where nothing real is hashed (the fuzz target).
    explicit PasswordHasher(std::size_t concurrentHashes = 4, uint32_t memoryKiB = kMemoryKiB,
                            uint32_t passes = kPasses);

    // The encoded hash with its own random salt; no value if hashing failed (memory).
    std::optional<std::string> hash(std::string_view password);
    bool verify(std::string_view password, const std::string& encodedHash);
    // Spends the same work as verify() against a real hash, for unknown user names, so
    // the time of an answer does not tell whether the name exists.
    void verifyNothing(std::string_view password);

private:
    class Slot;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::size_t available_;
    uint32_t memoryKiB_;
    uint32_t passes_;
    std::string decoy_;
};

}  // namespace svc
