// Request framing: however the bytes are split, the same requests come out.
#include <gtest/gtest.h>

#include "server/http/RateLimiter.h"
#include "server/http/RequestFramer.h"

namespace svc {
namespace {

// The first request uses CRLF line ends and has a body; the second uses bare LF and HTTP/1.0.
const std::string kTwoRequests =
    "POST /a HTTP/1.1\r\nContent-Length: 5\r\nX-Note:  spaced value \r\n\r\nhello"
    "\r\n"  // a stray blank line between requests is tolerated
    "POST /b HTTP/1.0\nContent-Length: 0\nConnection: keep-alive\n\n";

// After each piece the framer is drained, because one piece may complete several requests.
// headReady only means that the head is done, so the loop goes on; any other event ends it until
// the next piece.
std::vector<HttpRequest> frame(const std::vector<std::string>& pieces) {
    RequestFramer framer{HttpLimits()};
    std::vector<HttpRequest> out;
    for (const std::string& piece : pieces) {
        framer.append(piece);
        for (;;) {
            const auto event = framer.next();
            if (event == RequestFramer::Event::requestReady) out.push_back(framer.takeRequest());
            else if (event != RequestFramer::Event::headReady) break;
        }
    }
    return out;
}

TEST(RequestFramer, EverySplitOfTheBytesGivesTheSameRequests) {
    // The cut runs from 0 to the full size, so either piece may be empty.
    for (std::size_t cut = 0; cut <= kTwoRequests.size(); ++cut) {
        const auto requests = frame({kTwoRequests.substr(0, cut), kTwoRequests.substr(cut)});
        ASSERT_EQ(requests.size(), 2u) << cut;
        EXPECT_EQ(requests[0].target, "/a");
        EXPECT_EQ(requests[0].body, "hello");
        EXPECT_TRUE(requests[0].keepAlive);
        // An ASSERT, since the next line dereferences the result. Looking up the name in lower
        // case shows that case does not matter.
        ASSERT_NE(requests[0].header("x-note"), nullptr);
        EXPECT_EQ(*requests[0].header("x-note"), "spaced value");
        EXPECT_EQ(requests[1].target, "/b");
        EXPECT_EQ(requests[1].minorVersion, 0);
        EXPECT_TRUE(requests[1].keepAlive) << "HTTP/1.0 asked to keep the connection";
        EXPECT_EQ(requests[1].body, "");
    }
    std::vector<std::string> bytes;
    // Single bytes also cover heads and bodies that are split in many places at once.
    for (char c : kTwoRequests) bytes.push_back(std::string(1, c));
    EXPECT_EQ(frame(bytes).size(), 2u);
}

TEST(RequestFramer, ConnectionHeaderDecidesKeepAlive) {
    struct Case {
        const char* head;
        bool keepAlive;
    };
    // HTTP/1.1 stays open unless told to close, HTTP/1.0 closes unless told to stay. The option is
    // matched in any case and also inside a comma-separated list.
    const Case cases[] = {
        {"POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n", true},
        {"POST / HTTP/1.1\r\nConnection: Close\r\nContent-Length: 0\r\n\r\n", false},
        {"POST / HTTP/1.0\r\nContent-Length: 0\r\n\r\n", false},
        {"POST / HTTP/1.0\r\nConnection: foo, Keep-Alive\r\nContent-Length: 0\r\n\r\n", true},
    };
    for (const Case& c : cases) {
        const auto requests = frame({c.head});
        ASSERT_EQ(requests.size(), 1u) << c.head;
        EXPECT_EQ(requests[0].keepAlive, c.keepAlive) << c.head;
    }
}

TEST(RateLimiter, BurstThenSteadyRatePerClient) {
    using Clock = RateLimiter::Clock;
    // Two requests a second with a burst of three. After the burst, 500 ms earn one request; the
    // 100 ms after that earn only 0.2, so the next is refused.
    RateLimiter limiter(2.0, 3.0);
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.allow("a", t0)) << i;
    EXPECT_FALSE(limiter.allow("a", t0));
    EXPECT_TRUE(limiter.allow("b", t0)) << "clients have their own buckets";
    EXPECT_TRUE(limiter.allow("a", t0 + std::chrono::milliseconds(500)));
    EXPECT_FALSE(limiter.allow("a", t0 + std::chrono::milliseconds(600)));
    limiter.forgetIdle(t0 + std::chrono::seconds(10));
    EXPECT_EQ(limiter.trackedClients(), 0u);
    EXPECT_TRUE(RateLimiter(0, 0).allow("a", t0)) << "no limit configured";
}

}  // namespace
}  // namespace svc
