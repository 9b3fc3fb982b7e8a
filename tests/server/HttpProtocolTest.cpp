// The service's HTTP side over real sockets: the credential, malformed requests and
// bodies, keep-alive and pipelining, limits and time-outs.
#include <thread>

#include "ServiceFixture.h"

namespace svctest {
namespace {

// Writes raw bytes to the service's port and checks the status, headers and JSON of what comes
// back. exchange opens a connection of its own for one request, which keeps a broken request from
// disturbing the next; tests about ordering, interim replies or closing hold an HttpClient open
// instead. Tests that change config_ call startService() afterwards and connect only then, so that
// the new settings count. The expected statuses also fix an order of checks: the form of the head,
// then the credential, then the path.
class HttpProtocol : public ServiceFixture {
protected:
    HttpReply exchange(const std::string& bytes) {
        HttpClient client(port_);
        EXPECT_TRUE(client.send(bytes));
        return client.read();
    }
    const std::string devkeyBody = jsonOf({{"game", jsonText("Solitaire")}});
};

TEST_F(HttpProtocol, OnlyRequestsWithTheCredentialAreServed) {
    struct Case {
        std::string header;
        int status;
    };
    std::string wrong = config_.credential;
    // Changes one character and keeps the length. Choosing between two letters makes sure that it
    // really differs: an 'A' at index 5 becomes 'B', anything else becomes 'A'.
    wrong[5] = wrong[5] == 'A' ? 'B' : 'A';
    // Only the last row is accepted: the header's name counts in any letter case, and spaces
    // around the value are ignored.
    const Case cases[] = {
        {"", 401},
        {"MorvaAuth: Basic " + wrong + "\r\n", 401},
        {"MorvaAuth: " + config_.credential + "\r\n", 401},
        {"MorvaAuth: Basic " + config_.credential + "x\r\n", 401},
        {"Authorization: Basic " + config_.credential + "\r\n", 401},
        {"morvaauth:   Basic " + config_.credential + "  \r\n", 200},
    };
    for (const Case& c : cases) {
        HttpReply reply = exchange("POST /Score.svc/Rest/devid HTTP/1.1\r\nHost: x\r\n" + c.header +
                                   "Content-Length: " + std::to_string(devkeyBody.size()) + "\r\n\r\n" + devkeyBody);
        EXPECT_EQ(reply.status, c.status) << c.header;
        if (c.status == 401) {
            EXPECT_EQ(reply.text("status"), "error");
        }
    }
    // Refused before anything else: the path is not even looked at...
    EXPECT_EQ(exchange("POST /no/such/path HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}").status, 401);
    EXPECT_EQ(exchange(request("/no/such/path", "{}")).status, 404);
    // ...and the body is not waited for.
    HttpClient client(port_);
    // Announces 5000 bytes and sends none, so a service that waited for the body would not answer
    // the read below in time.
    ASSERT_TRUE(client.send("POST /Score.svc/Rest/devid HTTP/1.1\r\nContent-Length: 5000\r\n\r\n"));
    HttpReply early = client.read(2000);
    EXPECT_EQ(early.status, 401);
    // The connection has to end here: the announced body was never read, and its bytes would
    // otherwise be taken for the next request.
    EXPECT_NE(early.head.find("Connection: close"), std::string::npos);
    EXPECT_TRUE(client.closedByPeer());
}

TEST_F(HttpProtocol, UnreadableBodiesGetAClearErrorAndNoHarm) {
    struct Case {
        const char* path;
        std::string body;
        const char* error;  // the start of the reply's "error"
    };
    // The rows go from no JSON at all to single members of the wrong kind. The 20000 nested
    // brackets are valid JSON, so they must get through the parser without exhausting the stack
    // and fail only for not being an object. Their 40000 bytes also have to stay below the body
    // size limit, or the status would not be 400.
    const Case cases[] = {
        {"/Score.svc/Rest/devid", "", "the body is not valid JSON"},
        {"/Score.svc/Rest/devid", "{\"game\":", "the body is not valid JSON"},
        {"/Score.svc/Rest/devid", "{\"game\":\"x\"} {}", "the body is not valid JSON"},
        {"/Score.svc/Rest/devid", "{\"game\":\"\xff\xfe\"}", "the body is not valid JSON"},
        {"/Score.svc/Rest/devid", std::string(20000, '[') + std::string(20000, ']'), "the body must be a JSON object"},
        {"/Score.svc/Rest/devid", "[\"game\"]", "the body must be a JSON object"},
        {"/Score.svc/Rest/devid", "{}", "member \"game\" is missing"},
        {"/Score.svc/Rest/devid", "{\"game\":null}", "member \"game\" must be a text"},
        {"/Score.svc/Rest/devid", "{\"game\":\"\"}", "member \"game\" is empty"},
        {"/Score.svc/Rest/devid", "{\"game\":\"" + std::string(65, 'g') + "\"}", "member \"game\" is longer"},
        {"/Score.svc/Rest/topscores",
         R"({"game":"S","report":"all","did":"","count":"10","asc":0,"cat":1})", "member \"count\" must be an integer"},
        {"/Score.svc/Rest/topscores",
         R"({"game":"S","report":"all","did":"","count":1.5,"asc":0,"cat":1})", "member \"count\" must be an integer"},
        {"/Score.svc/Rest/score", R"({"game":"S","did":"d","scr":"500","ahead":2})", "member \"scr\" must be a number"},
        {"/users.svc/Rest/valid1", R"({"uid":"not encrypted","pass":"x"})", "member \"uid\" could not be decrypted"},
        {"/users.svc/Rest/profile1", R"({"pid":7})", "member \"pid\" must be a text"},
    };
    for (const Case& c : cases) {
        HttpReply reply = exchange(request(c.path, c.body));
        EXPECT_EQ(reply.status, 400) << c.path << " " << c.body.substr(0, 60);
        EXPECT_EQ(reply.text("status"), "error");
        // rfind at position 0 compares the start only, so the message may go on after the words in
        // the table.
        EXPECT_EQ(reply.text("error").rfind(c.error, 0), 0u) << c.error << " / " << reply.text("error");
    }
    EXPECT_TRUE(post("/Score.svc/Rest/devid", devkeyBody).isSuccess()) << "the service still answers";
}

TEST_F(HttpProtocol, MalformedOrUnsupportedRequestsAreRefused) {
    const std::string credential = "MorvaAuth: Basic " + config_.credential + "\r\n";
    struct Case {
        std::string bytes;
        int status;
    };
    // The first eight rows carry the credential, to get past the 401. The last four go without it
    // and still expect 431 or 400, so the size and form of the head are checked before the
    // credential. The GET and HTTP/2.0 rows have no Content-Length either, which puts 405 and 505
    // ahead of 411. The closing row holds a zero byte, so its length, 27, is given by hand;
    // without it the text would end at that byte.
    const Case cases[] = {
        {"GET /Score.svc/Rest/devid HTTP/1.1\r\n" + credential + "\r\n", 405},
        {"POST /Score.svc/Rest/devid HTTP/1.1\r\n" + credential + "\r\n", 411},
        {"POST /Score.svc/Rest/devid HTTP/1.1\r\n" + credential + "Content-Length: 100000\r\n\r\n", 413},
        {"POST /Score.svc/Rest/devid HTTP/1.1\r\n" + credential + "Transfer-Encoding: chunked\r\n\r\n", 501},
        {"POST /Score.svc/Rest/devid HTTP/1.1\r\n" + credential + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}",
         400},
        {"POST /Score.svc/Rest/devid HTTP/1.1\r\n" + credential + "Content-Length: -1\r\n\r\n", 400},
        {"POST /Score.svc/Rest/devid HTTP/2.0\r\n" + credential + "\r\n", 505},
        {"POST /Score.svc/Rest/devid HTTP/1.1\r\n" + credential + " folded: line\r\n\r\n", 400},
        {"POST /Score.svc/Rest/devid HTTP/1.1\r\nX: " + std::string(9000, 'x') + "\r\n\r\n", 431},
        {"hello there\r\n\r\n", 400},
        {"POST relative HTTP/1.1\r\n\r\n", 400},
        {std::string("POST / HTTP/1.1\r\nX: a\0b\r\n\r\n", 27), 400},
    };
    for (const Case& c : cases) {
        HttpReply reply = exchange(c.bytes);
        EXPECT_EQ(reply.status, c.status) << c.bytes.substr(0, 80);
        EXPECT_EQ(reply.text("status"), "error") << c.bytes.substr(0, 80);
    }
}

TEST_F(HttpProtocol, OneConnectionCarriesManyRequestsInOrder) {
    HttpClient client(port_);
    // Two requests in one write, the second split mid-body from a third.
    const std::string second = request("/Score.svc/Rest/myrank",
                                       R"({"game":"Solitaire","devID":"","asc":0,"ahead":2,"report":"bogus"})");
    const std::string third = request("/Score.svc/Rest/devid", devkeyBody);
    // The first 30 bytes of the third request stop inside its request line, where "POST
    // /Score.svc/Rest/devid" alone takes 26. The service must answer the two whole requests and
    // keep the fragment until the rest arrives.
    ASSERT_TRUE(client.send(request("/Score.svc/Rest/devid", devkeyBody) + second + third.substr(0, 30)));
    HttpReply first = client.read();
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.text("devid").size(), 32u);
    HttpReply rank = client.read();
    EXPECT_EQ(rank.text("error"), "report must be daily, weekly or all");
    ASSERT_TRUE(client.send(third.substr(30)));
    HttpReply last = client.read();
    EXPECT_TRUE(last.isSuccess()) << last.body;
    // Each request for a device id gets a new one, so equal ids would mean that a reply was
    // repeated.
    EXPECT_NE(last.text("devid"), first.text("devid"));
    EXPECT_NE(last.head.find("Connection: keep-alive"), std::string::npos);
}

TEST_F(HttpProtocol, ExpectContinueGetsAnInterimReply) {
    HttpClient client(port_);
    const std::string whole = request("/Score.svc/Rest/devid", devkeyBody, "Expect: 100-continue\r\n");
    // The 4 takes in the blank line, so the whole head goes out first. The body is held back until
    // status 100 arrives, as a client that sends Expect may do.
    const std::size_t headEnd = whole.find("\r\n\r\n") + 4;
    ASSERT_TRUE(client.send(whole.substr(0, headEnd)));
    HttpReply interim = client.read(2000);
    EXPECT_EQ(interim.status, 100);
    ASSERT_TRUE(client.send(whole.substr(headEnd)));
    EXPECT_TRUE(client.read().isSuccess());
}

TEST_F(HttpProtocol, SlowAndIdleConnectionsAreClosed) {
    config_.requestTimeout = std::chrono::milliseconds(300);
    config_.idleTimeout = std::chrono::milliseconds(300);
    startService();

    // The head never gets its closing blank line, so the request time-out of 300 ms runs out and
    // is answered with 408.
    HttpClient slow(port_);
    ASSERT_TRUE(slow.send("POST /Score.svc/Rest/devid HTTP/1.1\r\nHost: x"));
    HttpReply timedOut = slow.read(3000);
    EXPECT_EQ(timedOut.status, 408);
    EXPECT_TRUE(slow.closedByPeer());

    // This request is complete and answered, so here it is the idle time-out that closes the
    // connection.
    HttpClient idle(port_);
    ASSERT_TRUE(idle.send(request("/Score.svc/Rest/devid", devkeyBody)));
    EXPECT_TRUE(idle.read().isSuccess());
    EXPECT_TRUE(idle.closedByPeer(3000));
}

TEST_F(HttpProtocol, EachClientIsHeldToItsRate) {
    // The burst of 3 pays for the three requests in the loop. The rate is low so that no fourth
    // one is earned meanwhile; with a high rate the 429 would depend on the machine's speed.
    config_.rateLimit = 0.5;
    config_.rateBurst = 3;
    startService();
    HttpClient client(port_);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(client.send(request("/Score.svc/Rest/devid", devkeyBody)));
        EXPECT_EQ(client.read().status, 200) << i;
    }
    ASSERT_TRUE(client.send(request("/Score.svc/Rest/devid", devkeyBody)));
    HttpReply refused = client.read();
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.text("status"), "error");
}

TEST_F(HttpProtocol, ManyClientsAtOnceAllGetTheirAnswers) {
    std::vector<std::string> devices;
    for (int i = 0; i < 8; ++i)
        devices.push_back(post("/Score.svc/Rest/devid", devkeyBody).text("devid"));
    std::vector<std::thread> clients;
    std::atomic<int> answered{0};
    for (int i = 0; i < 8; ++i) {
        // i is captured by value because the loop goes on changing it while the threads run. The
        // rest is shared by reference, which works since the threads are joined before the test
        // ends, devices is only read and answered is atomic.
        clients.emplace_back([&, i] {
            HttpClient client(port_);
            for (int k = 0; k < 50; ++k) {
                // Even rounds post a score and odd rounds ask for a rank, so writes and reads meet
                // in the service. The scores of client i run from i * 100 to i * 100 + 48.
                const std::string body = k % 2 == 0
                    ? jsonOf({{"game", jsonText("Solitaire")}, {"did", jsonText(devices[i])},
                              {"scr", std::to_string(i * 100 + k)}, {"ahead", "2"}})
                    : jsonOf({{"game", jsonText("Solitaire")}, {"devID", jsonText(devices[i])}, {"asc", "0"},
                              {"ahead", "2"}, {"report", jsonText("all")}});
                // A client that cannot send gives up, and its missing answers leave the total
                // below short of 400.
                if (!client.send(request(k % 2 == 0 ? "/Score.svc/Rest/score" : "/Score.svc/Rest/myrank", body)))
                    return;
                if (client.read().isSuccess()) ++answered;
            }
        });
    }
    for (std::thread& client : clients) client.join();
    EXPECT_EQ(answered.load(), 8 * 50);
    HttpReply list = post("/Score.svc/Rest/topscores",
                          R"({"game":"Solitaire","report":"all","did":"","count":100,"asc":0,"cat":1})");
    ASSERT_TRUE(list.isSuccess());
    ASSERT_EQ(list.json["list"].Size(), 8u);
    // Client 7 posts its last score at k = 48: 7 * 100 + 48 = 748. It is the highest of all, and
    // asc 0 puts the highest first.
    EXPECT_EQ(std::string(list.json["list"][0]["scr"].GetString()), "748");
}


// A page of the configured origin may call the service from a browser: its
// preflight is answered without the credential, and its replies (refusals
// too) carry the origin. Another origin's page gets no such header.
TEST_F(HttpProtocol, OnlyTheConfiguredPageOriginMayReadRepliesInABrowser) {
    config_.corsOrigin = "https://play.example";
    startService();
    const std::string preflight = "OPTIONS /Score.svc/Rest/devid HTTP/1.1\r\nHost: x\r\nOrigin: %s\r\n"
                                  "Access-Control-Request-Method: POST\r\n"
                                  "Access-Control-Request-Headers: morvaauth, content-type\r\n\r\n";
    // Takes text by value, so the template stays unchanged. The text must contain %s: otherwise
    // find gives npos and replace throws.
    auto withOrigin = [](std::string text, const std::string& origin) {
        return text.replace(text.find("%s"), 2, origin);
    };
    HttpReply allowed = exchange(withOrigin(preflight, "https://play.example"));
    EXPECT_EQ(allowed.status, 204);
    EXPECT_NE(allowed.head.find("Access-Control-Allow-Origin: https://play.example\r\n"), std::string::npos);
    EXPECT_NE(allowed.head.find("Access-Control-Allow-Headers: MorvaAuth, Content-Type"), std::string::npos);
    EXPECT_NE(allowed.head.find("Access-Control-Allow-Methods: POST"), std::string::npos);

    // Another origin's preflight is screened like any request without the credential.
    HttpReply other = exchange(withOrigin(preflight, "https://play.example.evil"));
    EXPECT_EQ(other.status, 401);
    EXPECT_EQ(other.head.find("Access-Control-Allow-Origin"), std::string::npos);

    struct Case {
        std::string origin;
        std::string credential;
        int status;
        bool readable;
    };
    // Being served and being readable are separate. A wrong credential from the right page is
    // refused with the header, so the page can read why; a page with another scheme is served
    // without the header, and the browser then withholds the reply.
    const Case cases[] = {
        {"https://play.example", config_.credential, 200, true},
        {"https://play.example", "wrong", 401, true},
        {"http://play.example", config_.credential, 200, false},
        {"", config_.credential, 200, false},
    };
    for (const Case& c : cases) {
        std::string head = "POST /Score.svc/Rest/devid HTTP/1.1\r\nHost: x\r\nMorvaAuth: Basic " + c.credential + "\r\n";
        if (!c.origin.empty()) head += "Origin: " + c.origin + "\r\n";
        HttpReply reply = exchange(head + "Content-Length: " + std::to_string(devkeyBody.size()) + "\r\n\r\n" + devkeyBody);
        EXPECT_EQ(reply.status, c.status) << c.origin;
        EXPECT_EQ(reply.head.find("Access-Control-Allow-Origin: https://play.example\r\n") != std::string::npos, c.readable)
            << c.origin;
    }
}

}  // namespace
}  // namespace svctest
