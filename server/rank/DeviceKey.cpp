/*
 * Converts device keys between their text form and 16 bytes. parse() accepts just what text() can
 * produce, so a key has a single spelling and comparing the bytes equals comparing the text.
 */
#include "server/rank/DeviceKey.h"

#include <cstring>

namespace svc {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Upper-case digits end here too, so parse() refuses them.
    return -1;
}

}  // namespace

std::optional<DeviceKey> DeviceKey::parse(std::string_view text) {
    DeviceKey key;
    if (text.size() != key.bytes.size() * 2) return std::nullopt;
    for (std::size_t i = 0; i < key.bytes.size(); ++i) {
        const int high = hexValue(text[2 * i]);
        const int low = hexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // The first character is the high half: "a3" gives 10 << 4 | 3, which is 163.
        key.bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return key;
}

std::string DeviceKey::text() const {
    static const char digits[] = "0123456789abcdef";
    std::string out(bytes.size() * 2, '0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 15];
    }
    return out;
}

std::size_t DeviceKeyHash::operator()(const DeviceKey& key) const {
    // The bytes are random already: any eight of them make a good hash.
    uint64_t value;
    std::memcpy(&value, key.bytes.data(), sizeof value);
    return static_cast<std::size_t>(value);
}

}  // namespace svc
