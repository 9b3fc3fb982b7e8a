/*
 * Checks the exact text of a raw HTTP POST request and the body cut out of a raw reply. The online
 * functions take their values as arguments, while the javaInvoke form of the request builder reads
 * credential and host name from the shared service settings. A test that fills those settings must
 * empty them again, or later tests would run with its values.
 */
#include "online/HttpWire.h"

#include <string>

#include <gtest/gtest.h>

#include "host/javaInvoke.h"
#include "online/ServiceSettings.h"

namespace {

// The line feed and the space inside "New York" both go, which leaves {"name":"NewYork"}.
// Content-Length counts those 18 bytes, not the 20 passed in.
TEST(HttpWire, RequestTextRemovesLineFeedsAndSpacesAndCountsTheCleanedBody) {
    EXPECT_EQ(online::getHTTPRequestData("/Score.svc/Rest/devid", "{\"name\":\n\"New York\"}", "QUJDREVGR0hJSktM",
                                         "games.example"),
              "POST /Score.svc/Rest/devid HTTP/1.1\r\n"
              "MorvaAuth: Basic QUJDREVGR0hJSktM\r\n"
              "Content-Type: application/json\r\n"
              "Host: games.example\r\n"
              "Content-Length: 18\r\n\r\n"
              "{\"name\":\"NewYork\"}");
}

TEST(HttpWire, HeaderFieldsCannotStartHeadersOfTheirOwn) {
    const std::string request = online::getHTTPRequestData("/p\r\nX-Evil: 1", "{}", "c\r\nX: y", "h\n");
    EXPECT_EQ(request.find("\r\nX-Evil"), std::string::npos);
    EXPECT_EQ(request.find("\r\nX: y"), std::string::npos);
    // Only the line breaks are dropped from the path, so the rest stays on the request line,
    // spaces included. rfind with position 0 matches at the very start or not at all.
    EXPECT_EQ(request.rfind("POST /pX-Evil: 1 HTTP/1.1\r\n", 0), 0u);
}

TEST(HttpWire, BridgeFormReadsTheCredentialAndHostNameFromTheSettings) {
    // User, path and query must fall away from the address while the port stays.
    online::setServiceSettings({"https://user@games.example:8443/base?x=1", "Q1JFREVOVElBTDEy", "m", "d"});
    const std::string request = javaInvoke::getHTTPRequestData("/users.svc/Rest/valid1", "{}");
    online::setServiceSettings({});
    EXPECT_NE(request.find("\r\nMorvaAuth: Basic Q1JFREVOVElBTDEy\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nHost: games.example:8443\r\n"), std::string::npos) << request;
}

struct ReplyCase {
    const char* name;
    std::string response;
    std::string body;
};

TEST(HttpWire, ReplyBodyIsTheLastContentLengthBytes) {
    // "hello" with length 5 gives the last five bytes. A length beyond the text gives an empty
    // body, not a shortened one.
    const ReplyCase cases[] = {
        {"ordinary", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nServer: x\r\n\r\nhello", "hello"},
        {"zero length", "HTTP/1.1 204 OK\r\nContent-Length: 0\r\n\r\n", ""},
        {"no header", "HTTP/1.1 200 OK\r\n\r\nhello", ""},
        {"lower-case header", "HTTP/1.1 200 OK\r\ncontent-length: 5\r\n\r\nhello", ""},
        {"header at the start", "Content-Length: 5\r\n\r\nhello", ""},
        {"line never ends", "HTTP/1.1 200 OK\r\nContent-Length: 5", "5"},
        {"empty value line", "x\r\nContent-Length: \r\n\r\nab", "\r\n\r\nab"},
        {"header is the last thing", "xContent-Length:", ""},
        {"not a number", "x\r\nContent-Length: many\r\n\r\nabc", ""},
        {"longer than the text", "x\r\nContent-Length: 500\r\n\r\nabc", ""},
        {"far too long", "x\r\nContent-Length: 99999999999999999999999\r\n\r\nabc", ""},
    };
    for (const ReplyCase& c : cases) {
        EXPECT_EQ(online::parseHTTPData(c.response), c.body) << c.name;
        EXPECT_EQ(javaInvoke::parseHTTPData(c.response), c.body) << c.name;
    }
}

TEST(HttpWire, HostNameOfAnAddress) {
    EXPECT_EQ(online::serviceHostName("http://127.0.0.1:8080"), "127.0.0.1:8080");
    EXPECT_EQ(online::serviceHostName("https://games.example/svc/"), "games.example");
    EXPECT_EQ(online::serviceHostName("games.example"), "games.example");
    EXPECT_EQ(online::serviceHostName(""), "");
}

}  // namespace
