/*
 * Decodes UTF-8 one code point at a time. nextCodePoint checks the sequence at the given position
 * and moves past it, and decodeUtf8 repeats that to the end of the text. Each path moves forward
 * by at least one byte, so the loop ends on malformed input too.
 */
#include "engine/text/Utf8.h"

namespace eng {

char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    constexpr char32_t REPLACEMENT = 0xFFFD;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    // The smallest value that needs this many bytes. 0xC0 0x80 decodes to 0, below 0x80, and is
    // rejected as overlong.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        ++at;
        return REPLACEMENT;
    }
    if (at + length > text.size()) {
        ++at;
        return REPLACEMENT;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        // Only the lead byte is skipped, so 0xC3 0x41 gives U+FFFD and then "A".
        if ((next & 0xC0) != 0x80) {
            ++at;
            return REPLACEMENT;
        }
        // Each continuation byte adds six bits: 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        ++at;
        return REPLACEMENT;
    }
    at += length;
    return codePoint;
}

std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) out.push_back(nextCodePoint(text, at));
    return out;
}

}  // namespace eng
