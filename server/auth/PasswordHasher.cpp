#include "server/auth/PasswordHasher.h"

#include <argon2.h>
#include <sodium.h>

#include <vector>

namespace svc {
namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
constexpr uint32_t kLanes = 1;

std::optional<std::string> hashWithSalt(std::string_view password, uint32_t memoryKiB, uint32_t passes) {
    unsigned char salt[kSaltBytes];
    randombytes_buf(salt, sizeof salt);
    std::vector<char> encoded(argon2_encodedlen(passes, memoryKiB, kLanes, kSaltBytes, kHashBytes, Argon2_id));
    if (argon2id_hash_encoded(passes, memoryKiB, kLanes, password.data(),
                              password.size(), salt, sizeof salt, kHashBytes, encoded.data(),
                              encoded.size()) != ARGON2_OK)
        return std::nullopt;
    return std::string(encoded.data());
}

}  // namespace

// Waits for one of the few hashing places and gives it back.
class PasswordHasher::Slot {
public:
    explicit Slot(PasswordHasher& hasher) : hasher_(hasher) {
        std::unique_lock<std::mutex> lock(hasher_.mutex_);
        hasher_.freed_.wait(lock, [this] { return hasher_.available_ > 0; });
        --hasher_.available_;
    }
    ~Slot() {
        {
            std::lock_guard<std::mutex> lock(hasher_.mutex_);
            ++hasher_.available_;
        }
        hasher_.freed_.notify_one();
    }

private:
    PasswordHasher& hasher_;
};

PasswordHasher::PasswordHasher(std::size_t concurrentHashes, uint32_t memoryKiB, uint32_t passes)
    : available_(concurrentHashes < 1 ? 1 : concurrentHashes), memoryKiB_(memoryKiB), passes_(passes) {
    if (sodium_init() < 0) return;  // randombytes then falls back to the system source
    decoy_ = hashWithSalt("decoy password of no account", memoryKiB_, passes_).value_or(std::string());
}

std::optional<std::string> PasswordHasher::hash(std::string_view password) {
    Slot slot(*this);
    return hashWithSalt(password, memoryKiB_, passes_);
}

bool PasswordHasher::verify(std::string_view password, const std::string& encodedHash) {
    Slot slot(*this);
    return argon2id_verify(encodedHash.c_str(), password.data(), password.size()) == ARGON2_OK;
}

void PasswordHasher::verifyNothing(std::string_view password) {
    if (decoy_.empty()) return;
    Slot slot(*this);
    argon2id_verify(decoy_.c_str(), password.data(), password.size());
}

}  // namespace svc
