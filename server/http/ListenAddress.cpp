/*
 * Splits listen text into host and port, taking IPv6 hosts in brackets, and reports the first
 * problem found. The host is checked only for being there. The address is written after the last
 * check, so a failed call leaves it unchanged.
 */
#include "server/http/ListenAddress.h"

#include <cctype>

namespace svc {

bool parseListenAddress(std::string_view text, ListenAddress& address, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = std::string("listen address \"") + std::string(text) + "\": " + why;
        return false;
    };
    std::string_view host, port;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        // For "[::1]:80" the bracket closes at index 4 and the colon is at 5, giving "::1" and
        // "80"; a bare "[::1]" fails here.
        if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':')
            return fail("expected [address]:port");
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        const std::size_t colon = text.rfind(':');
        if (colon == std::string_view::npos) return fail("expected host:port");
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (host.find(':') != std::string_view::npos) return fail("write an IPv6 address in brackets");
    }
    if (host.empty()) return fail("the host is missing");
    // At most five digits keep the value below 100000, so it cannot overflow before the range
    // check.
    if (port.empty() || port.size() > 5) return fail("the port must be a number from 0 to 65535");
    unsigned value = 0;
    for (char c : port) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return fail("the port must be a number from 0 to 65535");
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535) return fail("the port must be a number from 0 to 65535");
    address.host.assign(host);
    address.port = static_cast<uint16_t>(value);
    return true;
}

}  // namespace svc
