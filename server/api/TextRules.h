#pragma once
// What the service accepts as a user name, an address, a profile text or a number.
#include <string>
#include <string_view>

namespace svc {

// Valid UTF-8 without control characters.
bool isCleanText(std::string_view text);
// Something@something.something, at most 254 bytes, clean.
bool looksLikeEmail(std::string_view text);
// The shortest decimal text that reads back to the same number ("500", "12.5").
std::string shortestNumberText(double value);

}  // namespace svc
