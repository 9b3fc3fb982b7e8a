#pragma once
// The text encryption shared by the game client's host and the game service.
//
// Key: BLAKE2b-256 (crypto_generichash) of modulus + "\n" + delement.
// Cipher text: standard base64 (with padding) of nonce (24 bytes) || XChaCha20-Poly1305
// IETF cipher text with its 16-byte tag; no associated data.
// A text that does not decrypt (wrong key, tampered, not base64, too short) yields the
// empty text from decrypt(), or no value from tryDecrypt().
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace keycrypt {

class KeyPartCipher {
public:
    KeyPartCipher(std::string_view modulus, std::string_view delement);
    ~KeyPartCipher();
    KeyPartCipher(const KeyPartCipher& other) = default;
    KeyPartCipher& operator=(const KeyPartCipher& other) = default;

    // A fresh random nonce each call: the same text never encrypts to the same cipher text.
    std::string encrypt(std::string_view plainText) const;
    std::string decrypt(std::string_view cipherText) const;
    std::optional<std::string> tryDecrypt(std::string_view cipherText) const;

private:
    std::array<unsigned char, 32> key_{};
};

// One-shot forms for callers that hold the key parts as texts.
std::string encrypt(std::string_view plainText, std::string_view modulus, std::string_view delement);
std::string decrypt(std::string_view cipherText, std::string_view modulus, std::string_view delement);

}  // namespace keycrypt
