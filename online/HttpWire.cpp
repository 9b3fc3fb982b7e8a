/*
 * Builds the text of a POST request and cuts the body out of a raw reply, working on strings alone
 * without any network access. The functions in the online namespace take all they need as
 * arguments. The javaInvoke forms at the end wrap them for the bridge, and the request form fills
 * in the credential and host name from the service settings.
 */
#include "online/HttpWire.h"

#include <cstdint>

#include "host/javaInvoke.h"
#include "online/ServiceSettings.h"

namespace online {
namespace {

std::string withoutCharacter(std::string_view text, char removed) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c != removed) result += c;
    }
    return result;
}

std::string headerValue(std::string_view text) {
    return withoutCharacter(withoutCharacter(text, '\n'), '\r');
}

// Reads a decimal count the way atoi does (leading blanks, digits up to the
// first other character); a count too large for any text gives SIZE_MAX.
std::size_t readCount(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t count = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<std::size_t>(text[i] - '0');
        // Tested before multiplying, so the count itself never wraps around. Without digits the
        // loop does not run and the count is 0.
        if (count > (SIZE_MAX - digit) / 10) return SIZE_MAX;
        count = count * 10 + digit;
    }
    return count;
}

}  // namespace

std::string getHTTPRequestData(std::string_view path, std::string_view body, std::string_view credential,
                               std::string_view hostName) {
    // Cleaned before the headers are written, because Content-Length must match the bytes that are
    // really appended.
    const std::string cleanBody = withoutCharacter(withoutCharacter(body, '\n'), ' ');
    std::string request = "POST ";
    request += headerValue(path);
    request += " HTTP/1.1\r\nMorvaAuth: Basic ";
    request += headerValue(credential);
    request += "\r\nContent-Type: application/json\r\nHost: ";
    request += headerValue(hostName);
    request += "\r\nContent-Length: ";
    request += std::to_string(cleanBody.size());
    request += "\r\n\r\n";
    request += cleanBody;
    return request;
}

std::string parseHTTPData(std::string_view responseText) {
    constexpr std::string_view kHeader = "Content-Length:";
    // The search is case-sensitive and takes the first occurrence in the reply.
    const std::size_t header = responseText.find(kHeader);
    if (header == std::string_view::npos || header == 0) return {};
    // The header name, its colon and one space.
    const std::size_t valueStart = header + kHeader.size() + 1;
    // substr throws when its start lies past the end, so a reply that stops right after the colon
    // is given an empty rest instead.
    const std::string_view rest = valueStart < responseText.size() ? responseText.substr(valueStart) : std::string_view{};
    const std::size_t lineEnd = rest.find("\r\n");
    if (lineEnd == std::string_view::npos || lineEnd == 0) return std::string(rest);
    const std::size_t length = readCount(rest.substr(0, lineEnd));
    // Also catches the SIZE_MAX of an overflowing count, and keeps the subtraction below from
    // wrapping.
    if (length > responseText.size()) return {};
    // The body is counted back from the end, with no search for the blank line after the headers:
    // for a reply of 100 characters announcing 20, it is characters 80 to 99. The text must
    // therefore end exactly where the body ends.
    return std::string(responseText.substr(responseText.size() - length));
}

}  // namespace online

// The bridge's forms read the credential and the host name from the settings.
std::string javaInvoke::getHTTPRequestData(const std::string& path, const std::string& body) {
    const online::ServiceSettings& settings = online::serviceSettings();
    // The settings hold a full address, from which serviceHostName derives the value for the Host
    // header.
    return online::getHTTPRequestData(path, body, settings.credential, online::serviceHostName(settings.address));
}

std::string javaInvoke::parseHTTPData(const std::string& responseText) { return online::parseHTTPData(responseText); }
