#pragma once
// UTF-8 <-> UTF-16 for the Java side of the bridge. JNI's own "UTF" functions
// use modified UTF-8, which differs from UTF-8 for characters outside the
// basic plane; going through UTF-16 keeps every character intact.
#include <string>

namespace host {

// Malformed input bytes become U+FFFD.
std::u16string utf8ToUtf16(const std::string& text);
// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(const std::u16string& text);
// The same text with every malformed sequence replaced by U+FFFD.
std::string repairUtf8(const std::string& text);

}  // namespace host
