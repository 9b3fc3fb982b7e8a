/*
 * Encodes by packing three bytes into a 24-bit group and cutting it into four 6-bit indexes into
 * the alphabet. Decoding runs the other way through a reverse table built at compile time. Both
 * directions treat an incomplete last group separately, after the main loop.
 */
#include "online/Base64.h"

#include <array>

namespace {

constexpr int kNotInAlphabet = -1;

constexpr std::array<int, 256> makeDecodeTable() {
    std::array<int, 256> table{};
    for (int& entry : table) entry = kNotInAlphabet;
    // Inverts the alphabet: 'A' maps to 0 and '/' to 63, while the other byte values keep
    // kNotInAlphabet.
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(base64::base64_chars[i])] = i;
    return table;
}

constexpr std::array<int, 256> kDecodeTable = makeDecodeTable();

}  // namespace

std::string base64::base64_encode(const unsigned char* bytes, std::size_t length) {
    std::string text;
    // Rounds up to whole groups: 5 bytes give (5 + 2) / 3 * 4 = 8 characters.
    text.reserve((length + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        // "Man" is 0x4D616E, which splits into 19, 22, 5 and 46, giving "TWFu".
        const unsigned group = (unsigned{bytes[i]} << 16) | (unsigned{bytes[i + 1]} << 8) | bytes[i + 2];
        text += base64_chars[(group >> 18) & 0x3F];
        text += base64_chars[(group >> 12) & 0x3F];
        text += base64_chars[(group >> 6) & 0x3F];
        text += base64_chars[group & 0x3F];
    }
    const std::size_t rest = length - i;
    if (rest > 0) {
        // The missing bytes count as zero bits: "M" alone gives "TQ==" and "Ma" gives "TWE=".
        unsigned group = unsigned{bytes[i]} << 16;
        if (rest == 2) group |= unsigned{bytes[i + 1]} << 8;
        text += base64_chars[(group >> 18) & 0x3F];
        text += base64_chars[(group >> 12) & 0x3F];
        text += rest == 2 ? base64_chars[(group >> 6) & 0x3F] : '=';
        text += '=';
    }
    return text;
}

std::string base64::base64_encode(std::string_view bytes) {
    return base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string base64::base64_decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    unsigned group = 0;
    int count = 0;
    for (const char c : text) {
        // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
        const int sextet = kDecodeTable[static_cast<unsigned char>(c)];
        if (sextet == kNotInAlphabet) break;  // also "=": the filler ends the text
        group = (group << 6) | static_cast<unsigned>(sextet);
        if (++count == 4) {
            bytes += static_cast<char>((group >> 16) & 0xFF);
            bytes += static_cast<char>((group >> 8) & 0xFF);
            bytes += static_cast<char>(group & 0xFF);
            group = 0;
            count = 0;
        }
    }
    if (count == 2) {
        // Two characters hold 12 bits, of which the low 4 are padding: "TQ" is 19 * 64 + 16 =
        // 1232, and 1232 >> 4 is 77, 'M'.
        bytes += static_cast<char>((group >> 4) & 0xFF);
    } else if (count == 3) {
        // Three characters hold 18 bits: two bytes above 2 bits of padding.
        bytes += static_cast<char>((group >> 10) & 0xFF);
        bytes += static_cast<char>((group >> 2) & 0xFF);
    }
    return bytes;
}
