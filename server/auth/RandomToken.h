#pragma once
// Random identifiers: device keys, player ids and reset tokens.
#include <cstddef>
#include <string>
#include <string_view>

namespace svc {

// `bytes` random bytes as lower-case hexadecimal text.
std::string randomHex(std::size_t bytes);
// BLAKE2b-256 of a text as hexadecimal, to keep a token without keeping the token itself.
std::string digestHex(std::string_view text);

}  // namespace svc
