/*
 * Turns option texts into checked values, or into a message that quotes what was wrong. Both
 * parsers give back an empty optional and fill in the error on bad input, and leave the error
 * alone on success. They share strict number checks built on the C conversion functions, which by
 * themselves accept more than is wanted here: leading blanks, trailing text and values out of
 * range.
 */
#include "tools/runner/RunOptions.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace runner {
namespace {

// A word as a message can show it: control bytes (a NUL) written as \xNN.
std::string printable(const std::string& word) {
    std::string out;
    for (const char c : word) {
        // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative
        // there, count as below 0x20 and be escaped.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

// errno is cleared first because strtoll() sets it on overflow but never resets it, so an older
// error would reject a good number. Empty text needs its own test: nothing would be read, and the
// end would still match. Both bounds are allowed values.
bool isWholeNumber(const std::string& text, long long low, long long high) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The whole text: a NUL byte inside ("1\0002") must not end the number early.
    return errno == 0 && end == text.c_str() + text.size() && value >= low && value <= high;
}

// A decimal number that the stored type can hold: no leading blanks, no
// hexadecimal form, and within the type's range (a float of 1e39 would be stored
// as infinity).
bool isRealNumber(const std::string& text, double largest) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    if (text.find_first_of("xX") != std::string::npos) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // isfinite() turns away the words "inf" and "nan", which strtod() accepts, and also 1e999,
    // which it returns as infinity.
    return end == text.c_str() + text.size() && std::isfinite(value) && std::fabs(value) <= largest;
}

}  // namespace

std::optional<StoreSetting> parseStoreSetting(const std::string& text, std::string& error) {
    const std::size_t equals = text.find('=');
    // The split is at the first '=' and the last ':' before it, so a key may contain colons and a
    // value may contain either sign. "a:b:int=5" gives the key "a:b", the type "int" and the value
    // "5". An empty key is refused.
    const std::size_t colon = equals == std::string::npos ? std::string::npos : text.rfind(':', equals);
    if (colon == std::string::npos || colon == 0) {
        error = "\"" + text + "\" is not KEY:TYPE=VALUE";
        return std::nullopt;
    }
    // For "demoTaps:int=7" the colon is at 8 and the equals sign at 12, so the type takes 12 - 8 -
    // 1 = 3 characters.
    StoreSetting setting{text.substr(0, colon), text.substr(colon + 1, equals - colon - 1), text.substr(equals + 1)};
    const std::string& type = setting.type;
    const std::string& value = setting.value;
    // Stays true for the type "string", which takes any value, even an empty one.
    bool valid = true;
    if (type == "bool") {
        valid = value == "true" || value == "false";
    } else if (type == "int") {
        valid = isWholeNumber(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    } else if (type == "float") {
        valid = isRealNumber(value, std::numeric_limits<float>::max());
    } else if (type == "double") {
        valid = isRealNumber(value, std::numeric_limits<double>::max());
    } else if (type != "string") {
        error = "unknown type \"" + type + "\" in \"" + text + "\" (bool, int, float, double or string)";
        return std::nullopt;
    }
    if (!valid) {
        error = "\"" + value + "\" is not a " + type + " (in \"" + text + "\")";
        return std::nullopt;
    }
    return setting;
}

std::optional<std::vector<uint32_t>> parseRandomValues(const std::string& text, std::string& error) {
    std::vector<uint32_t> values;
    std::istringstream words(text);
    std::string word;
    // Any run of white space separates words, so blank text gives an empty list and no error.
    while (words >> word) {
        // The sign test is needed besides the range: "-0" and "+5" both convert to values within
        // it.
        if (!isWholeNumber(word, 0, std::numeric_limits<uint32_t>::max()) || word[0] == '-' || word[0] == '+') {
            error = "\"" + printable(word) + "\" is not an unsigned 32-bit number";
            return std::nullopt;
        }
        // The range check has already capped the word at 4294967295, so the cast loses nothing.
        values.push_back(static_cast<uint32_t>(std::strtoull(word.c_str(), nullptr, 10)));
    }
    return values;
}

}  // namespace runner
