/*
 * Encrypts texts to base64 strings and back, with a key hashed from two key-part texts. The
 * constructor derives the key once, encrypt() lays out nonce, cipher text and tag in one buffer,
 * and tryDecrypt() takes that layout apart again. decrypt() and the free functions are thin
 * wrappers over these steps.
 */
#include "server/crypto/KeyPartCipher.h"

#include "server/crypto/Base64.h"

#include <sodium.h>

namespace keycrypt {
namespace {

constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == 32);

void ensureSodium() {
    // Safe from several threads; picks the fastest code for this processor once.
    [[maybe_unused]] static const int ready = sodium_init();
}

}  // namespace

KeyPartCipher::KeyPartCipher(std::string_view modulus, std::string_view delement) {
    ensureSodium();
    std::string material;
    // Reserving the full size first keeps the appends from reallocating, which would leave key
    // material in freed memory that the wipe below does not reach.
    material.reserve(modulus.size() + 1 + delement.size());
    // The line break keeps the two parts apart: without it "ab" with "c" and "a" with "bc" would
    // give the same key.
    material.append(modulus).append("\n").append(delement);
    crypto_generichash(key_.data(), key_.size(),
                       reinterpret_cast<const unsigned char*>(material.data()), material.size(),
                       nullptr, 0);
    sodium_memzero(material.data(), material.size());
}

KeyPartCipher::~KeyPartCipher() { sodium_memzero(key_.data(), key_.size()); }

std::string KeyPartCipher::encrypt(std::string_view plainText) const {
    // A plain text of 5 bytes takes 24 + 5 + 16 = 45 bytes here, which become 60 base64
    // characters.
    std::string sealed(kNonceBytes + plainText.size() + kTagBytes, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(bytes, kNonceBytes);
    unsigned long long sealedLength = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        bytes + kNonceBytes, &sealedLength, reinterpret_cast<const unsigned char*>(plainText.data()),
        plainText.size(), nullptr, 0, nullptr, bytes, key_.data());
    sealed.resize(kNonceBytes + sealedLength);
    return encodeBase64(sealed);
}

std::optional<std::string> KeyPartCipher::tryDecrypt(std::string_view cipherText) const {
    const auto sealed = decodeBase64(cipherText);
    // The subtractions below are unsigned and would wrap around for a shorter text. Exactly 40
    // bytes is the sealed form of an empty text.
    if (!sealed || sealed->size() < kNonceBytes + kTagBytes) return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(sealed->data());
    // One spare byte keeps data() valid for an empty plain text.
    std::string plain(sealed->size() - kNonceBytes - kTagBytes + 1, '\0');
    unsigned long long plainLength = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &plainLength,
                                                   nullptr, bytes + kNonceBytes, sealed->size() - kNonceBytes,
                                                   nullptr, 0, bytes, key_.data()) != 0) {
        return std::nullopt;
    }
    plain.resize(plainLength);
    return plain;
}

std::string KeyPartCipher::decrypt(std::string_view cipherText) const {
    // A failed decryption and a sealed empty text look alike here; callers that must tell them
    // apart use tryDecrypt().
    return tryDecrypt(cipherText).value_or(std::string());
}

std::string encrypt(std::string_view plainText, std::string_view modulus, std::string_view delement) {
    return KeyPartCipher(modulus, delement).encrypt(plainText);
}

std::string decrypt(std::string_view cipherText, std::string_view modulus, std::string_view delement) {
    return KeyPartCipher(modulus, delement).decrypt(cipherText);
}

}  // namespace keycrypt
