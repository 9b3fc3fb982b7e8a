#pragma once
// Standard base64 with "=" padding, strict on input: anything else is refused.
#include <optional>
#include <string>
#include <string_view>

namespace keycrypt {

std::string encodeBase64(std::string_view bytes);
// No value for a text that is not exactly standard padded base64. The empty text decodes
// to no bytes.
std::optional<std::string> decodeBase64(std::string_view text);

}  // namespace keycrypt
