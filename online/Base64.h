#pragma once
// The base64 coder of the service requests: standard alphabet, "=" filler,
// no line breaks.
#include <cstddef>
#include <string>
#include <string_view>

class base64 {
public:
    static constexpr std::string_view base64_chars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    static std::string base64_encode(const unsigned char* bytes, std::size_t length);
    static std::string base64_encode(std::string_view bytes);
    // Reads characters until the end, the first "=" or the first character
    // outside the alphabet, and stops there without error. A final group of
    // two or three characters gives one or two bytes; a single leftover
    // character gives nothing.
    static std::string base64_decode(std::string_view text);
};
