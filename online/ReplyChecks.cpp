/*
 * Tests reply values character by character against fixed ASCII ranges, so the C locale has no
 * influence, and decodes the backup text.
 */
#include "online/ReplyChecks.h"

#include "online/Base64.h"

namespace online {
namespace {

constexpr std::size_t kMaxDeviceKeyLength = 64;
// Nine digits at most, 999999999, fit a 32-bit int.
constexpr std::size_t kMaxRankDigits = 9;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isKeyCharacter(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}

}  // namespace

bool isDeviceKey(std::string_view text) {
    if (text.empty() || text.size() > kMaxDeviceKeyLength) return false;
    for (char c : text)
        if (!isKeyCharacter(c)) return false;
    return true;
}

bool isRankText(std::string_view text) {
    // Refusing a leading zero also refuses "0" itself, so places start at 1.
    if (text.empty() || text.size() > kMaxRankDigits || text.front() == '0') return false;
    for (char c : text)
        if (!isDigit(c)) return false;
    return true;
}

std::string decodedBackup(std::string_view base64Text) { return base64::base64_decode(base64Text); }

}  // namespace online
