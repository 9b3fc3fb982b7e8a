#pragma once
// UTF-8 to code points; a malformed byte becomes U+FFFD instead of stopping the text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

std::vector<char32_t> decodeUtf8(const std::string& text);

// The code point that starts at `at`, moving `at` past it. Malformed input (a bad
// lead or continuation byte, a cut-off sequence, an overlong form, a surrogate, a
// value past U+10FFFF) gives U+FFFD and moves one byte. `at` must be inside `text`.
char32_t nextCodePoint(std::string_view text, std::size_t& at);

}  // namespace eng
