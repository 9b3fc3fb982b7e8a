#pragma once
// UTF-8 to code points; a malformed byte becomes U+FFFD instead of stopping the text.
#include <string>
#include <vector>

namespace eng {

std::vector<char32_t> decodeUtf8(const std::string& text);

}  // namespace eng
