// The text encryption shared with the client's host: its wire format and its failures.
#include <gtest/gtest.h>
#include <sodium.h>

#include "server/crypto/Base64.h"
#include "server/crypto/KeyPartCipher.h"

namespace {

// Checks the cipher that seals a text under a key made from two parts, and the strict base64
// decoder beneath it. One test opens a sealed text with libsodium directly and so fixes the wire
// format; the others cover round trips and inputs that must fail.
const std::string kModulus(88, 'm');
const std::string kDelement(88, 'd');

TEST(KeyPartCipher, CipherTextIsBase64OfNonceAndSealedTextUnderTheDerivedKey) {
    const std::string plain = "Zoë <zoe@example.org>";
    const std::string sealed = keycrypt::encrypt(plain, kModulus, kDelement);
    const auto bytes = keycrypt::decodeBase64(sealed);
    ASSERT_TRUE(bytes.has_value()) << sealed;
    // The test must stop if the size is off: the decryption below writes this size less 40 bytes
    // (nonce and tag) into opened, which has room for plain.size().
    ASSERT_EQ(bytes->size(), 24 + plain.size() + 16);

    // Opened with libsodium directly, as the other side of the wire would.
    ASSERT_GE(sodium_init(), 0);
    // The key is the unkeyed 32-byte BLAKE2b hash of both parts joined by a newline. If either
    // side of the wire built it differently, neither could read the other's texts.
    const std::string material = kModulus + "\n" + kDelement;
    unsigned char key[32];
    crypto_generichash(key, sizeof key, reinterpret_cast<const unsigned char*>(material.data()), material.size(),
                       nullptr, 0);
    std::string opened(plain.size(), '\0');
    unsigned long long openedLength = 0;
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes->data());
    ASSERT_EQ(crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(opened.data()),
                                                         &openedLength, nullptr, raw + 24, bytes->size() - 24,
                                                         nullptr, 0, raw, key),
              0);
    EXPECT_EQ(opened, plain);

    EXPECT_NE(keycrypt::encrypt(plain, kModulus, kDelement), sealed) << "a fresh nonce each time";
    EXPECT_EQ(keycrypt::decrypt(sealed, kModulus, kDelement), plain);
}

TEST(KeyPartCipher, EmptyTextRoundTrips) {
    const keycrypt::KeyPartCipher cipher(kModulus, kDelement);
    const std::string sealed = cipher.encrypt("");
    EXPECT_EQ(sealed.size(), 56u);  // base64 of 24 + 16 bytes
    // Compared as an optional, because decrypt gives the empty text for a failure too.
    EXPECT_EQ(cipher.tryDecrypt(sealed), std::optional<std::string>(""));
}

TEST(KeyPartCipher, TextsThatDoNotDecryptGiveTheEmptyText) {
    const keycrypt::KeyPartCipher cipher(kModulus, kDelement);
    const std::string good = cipher.encrypt("secret");
    std::string tampered = *keycrypt::decodeBase64(good);
    // The bytes are 24 of nonce, 6 of "secret" and 16 of tag, so index 30 is the first byte of the
    // tag.
    tampered[30] ^= 1;
    // Cutting four characters removes just one byte, as 46 bytes encode with two padding signs,
    // and leaves valid base64 for the tag check to refuse. The added "AAAA" fails earlier, being
    // text after the padding.
    const std::string cases[] = {
        keycrypt::encrypt("secret", kModulus, std::string(88, 'x')),  // other key parts
        keycrypt::encodeBase64(tampered),
        good.substr(0, good.size() - 4),                              // truncated
        good + "AAAA",                                                // extra bytes
        "not base64 at all!",
        keycrypt::encodeBase64(std::string(39, 'n')),                 // shorter than nonce and tag
        "",
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(cipher.tryDecrypt(text).has_value()) << text;
        EXPECT_EQ(cipher.decrypt(text), "") << text;
    }
    // The key depends on both parts and on where one ends: "a\nbc" is not "ab\nc".
    EXPECT_EQ(keycrypt::decrypt(keycrypt::encrypt("t", "a", "bc"), "ab", "c"), "");
}

TEST(Base64, DecodingIsStrict) {
    EXPECT_EQ(keycrypt::encodeBase64("ab"), "YWI=");
    EXPECT_EQ(keycrypt::decodeBase64("YWI="), std::optional<std::string>("ab"));
    EXPECT_EQ(keycrypt::decodeBase64(""), std::optional<std::string>(""));
    // In turn: missing padding, a space inside, text after the padding, a lone character, a line
    // break at the end and a character outside the alphabet.
    for (const char* bad : {"YWI", "YW I=", "YWI=YWI=", "Y", "YWI=\n", "YW*="})
        EXPECT_FALSE(keycrypt::decodeBase64(bad).has_value()) << bad;
}

}  // namespace
