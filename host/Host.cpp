/*
 * Holds the one current host and turns the loosely typed values it returns into int, bool or text.
 * The installed pointer is never null, because a NoHost takes the place of a missing host, so
 * callers of currentHost need no check. The converters take the optional straight from Host::call,
 * and an absent value gives the fallback or empty text.
 */
#include "host/Host.h"

#include <cstdlib>

namespace host {
namespace {

// Created on first use, so the order in which static objects start up does not matter.
std::unique_ptr<Host>& installed() {
    static std::unique_ptr<Host> host = std::make_unique<NoHost>();
    return host;
}

}  // namespace

Host& currentHost() { return *installed(); }

std::unique_ptr<Host> installHost(std::unique_ptr<Host> host) {
    if (!host) host = std::make_unique<NoHost>();
    // After the swap the parameter owns the previous host, which passes to the caller; references
    // from an earlier currentHost live only as long as that owner.
    installed().swap(host);
    return host;
}

int toInt(const std::optional<Value>& value, int fallback) {
    if (!value) return fallback;
    if (const int* number = std::get_if<int>(&*value)) return *number;
    if (const bool* flag = std::get_if<bool>(&*value)) return *flag ? 1 : 0;
    if (const std::string* text = std::get_if<std::string>(&*value)) {
        // Scripts may write a number as text; anything that is not a whole number is no answer.
        char* end = nullptr;
        // "42" gives 42, while "42x" leaves end at the x and "" is empty, so both give the
        // fallback.
        long number = std::strtol(text->c_str(), &end, 10);
        if (!text->empty() && end && *end == '\0' && number >= INT32_MIN && number <= INT32_MAX)
            return static_cast<int>(number);
    }
    return fallback;
}

bool toBool(const std::optional<Value>& value, bool fallback) {
    if (!value) return fallback;
    if (const bool* flag = std::get_if<bool>(&*value)) return *flag;
    if (const int* number = std::get_if<int>(&*value)) return *number != 0;
    if (const std::string* text = std::get_if<std::string>(&*value)) {
        if (*text == "true" || *text == "1") return true;
        if (*text == "false" || *text == "0") return false;
    }
    return fallback;
}

std::string toText(const std::optional<Value>& value) {
    if (!value) return {};
    if (const std::string* text = std::get_if<std::string>(&*value)) return *text;
    if (const int* number = std::get_if<int>(&*value)) return std::to_string(*number);
    if (const bool* flag = std::get_if<bool>(&*value)) return *flag ? "true" : "false";
    return {};
}

std::string describe(const Value& value) {
    if (const std::string* text = std::get_if<std::string>(&value)) return "\"" + *text + "\"";
    if (std::holds_alternative<std::monostate>(value)) return "null";
    return toText(value);
}

}  // namespace host
