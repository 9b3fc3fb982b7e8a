// The service against one greedy or hostile client: connections, login guesses, reset
// mails, boards for made-up games, and numbers that must read back exactly.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "ServiceFixture.h"

namespace svctest {
namespace {

constexpr int64_t kSecond = 1'000'000;

class AbuseLimits : public ServiceFixture {
protected:
    HttpReply signUp(const std::string& uid, const std::string& pass, const std::string& email) {
        return post("/users.svc/Rest/account1",
                    jsonOf({{"name", jsonText(enc("Ann"))}, {"email", jsonText(enc(email))},
                            {"uid", jsonText(enc(uid))}, {"pass", jsonText(enc(pass))}, {"type", "1"}}));
    }
    HttpReply login(const std::string& uid, const std::string& pass, const std::string& from) {
        return post("/users.svc/Rest/valid1", jsonOf({{"uid", jsonText(enc(uid))}, {"pass", jsonText(enc(pass))}}),
                    from);
    }
    // "yes", "no", or "throttled" when the guard refused to try.
    std::string tryLogin(const std::string& uid, const std::string& pass, const std::string& from) {
        const HttpReply reply = login(uid, pass, from);
        if (reply.text("error").rfind("too many login tries", 0) == 0) return "throttled";
        EXPECT_TRUE(reply.isSuccess()) << reply.body;
        return reply.text("valid");
    }
    HttpReply pwdreset(const std::string& email) {
        return post("/users.svc/Rest/password1", jsonOf({{"email", jsonText(enc(email))}}));
    }
    HttpReply devkey(const std::string& game) {
        return post("/Score.svc/Rest/devid", jsonOf({{"game", jsonText(game)}}));
    }
    static std::string from(int address) { return "127.0.0." + std::to_string(address); }
};

TEST_F(AbuseLimits, OneAddressCannotTakeEveryConnection) {
    config_.maxConnections = 40;
    config_.maxConnectionsPerClient = 10;
    startService();
    // Four addresses open idle connections until the service is full; the first tries for
    // many more than its share.
    std::vector<std::unique_ptr<HttpClient>> idle;
    for (int i = 0; i < 30; ++i) idle.push_back(std::make_unique<HttpClient>(port_, from(1)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int refused = 0;
    for (int i = 0; i < 30; ++i) refused += idle[static_cast<std::size_t>(i)]->closedByPeer(1) ? 1 : 0;
    EXPECT_EQ(refused, 20) << "connections beyond an address's share are closed at once";
    for (int address = 2; address <= 4; ++address)
        for (int i = 0; i < 10; ++i) idle.push_back(std::make_unique<HttpClient>(port_, from(address)));

    // A newcomer from another address is served at once, the service being full.
    const HttpReply served = post("/Score.svc/Rest/devid", jsonOf({{"game", jsonText("Solitaire")}}), from(5));
    EXPECT_TRUE(served.isSuccess()) << served.status << " " << served.body;

    // Crowded, the service closes idle connections within moments (not after 30 seconds)
    // until it is no longer crowded.
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    int closedSoon = 0;
    for (const auto& client : idle) closedSoon += client->closedByPeer(1) ? 1 : 0;
    EXPECT_GE(closedSoon - refused, 10);
}

TEST_F(AbuseLimits, ANewcomerAtTheCapIsServedWhenNoConnectionIsIdle) {
    // One network thread, every connection of the cap in the middle of a request: none
    // can give way, so the newcomer is let in over the cap, and it must not be taken for
    // the idle connection its own arrival asked to close.
    config_.workers = 1;
    config_.maxConnections = 4;
    config_.maxConnectionsPerClient = 10;
    startService();
    std::vector<std::unique_ptr<HttpClient>> busy;
    for (int i = 0; i < 4; ++i) {
        busy.push_back(std::make_unique<HttpClient>(port_, from(1)));
        ASSERT_TRUE(busy.back()->send("POST /Score.svc/Rest/devid HTTP/1.1\r\n"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const HttpReply served = post("/Score.svc/Rest/devid", jsonOf({{"game", jsonText("Solitaire")}}), from(5));
    EXPECT_TRUE(served.isSuccess()) << served.status << " " << served.body;
}

TEST_F(AbuseLimits, PasswordGuessesWaitLongerAndLongerWithoutLockingOutThePlayer) {
    ASSERT_TRUE(signUp("ann", "right", "ann@example.org").isSuccess());
    ASSERT_EQ(tryLogin("ann", "right", from(1)), "yes");  // the player's own address

    // From one address: five guesses, then even the right password waits.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tryLogin("ann", "guess", from(2)), "no");
    EXPECT_EQ(tryLogin("ann", "right", from(2)), "throttled");
    now_->fetch_add(61 * kSecond);
    EXPECT_EQ(tryLogin("ann", "guess", from(2)), "no");
    EXPECT_EQ(tryLogin("ann", "guess", from(2)), "throttled") << "the wait doubles after a wait";
    now_->fetch_add(61 * kSecond);
    EXPECT_EQ(tryLogin("ann", "guess", from(2)), "throttled");
    now_->fetch_add(60 * kSecond);
    EXPECT_EQ(tryLogin("ann", "right", from(2)), "yes");

    // Unknown names are counted alike: the guard tells no name from another.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tryLogin("nobody", "guess", from(2)), "no");
    EXPECT_EQ(tryLogin("nobody", "guess", from(2)), "throttled");

    // From twenty addresses: the account's budget holds them all to a few guesses, while
    // the player's known address logs in as ever.
    now_->fetch_add(3600 * kSecond);
    int guessed = 0;
    for (int address = 10; address < 30; ++address)
        for (int i = 0; i < 5; ++i) guessed += tryLogin("ann", "guess", from(address)) == "no" ? 1 : 0;
    EXPECT_LE(guessed, 20);
    EXPECT_EQ(tryLogin("ann", "right", from(1)), "yes");
}

TEST_F(AbuseLimits, ResetMailsAreFewPerAddressAndTheAnswerIsTheSameEitherWay) {
    ASSERT_TRUE(signUp("dora", "pw", "dora@example.org").isSuccess());
    const HttpReply unknown = pwdreset("nobody@example.org");
    for (int i = 0; i < 10; ++i) {
        const HttpReply asked = pwdreset(i % 2 ? "Dora@Example.org" : "dora@example.org");
        EXPECT_EQ(asked.body, unknown.body);
    }
    EXPECT_EQ(outboxFiles().size(), 3u) << "three mails an hour at most";
    now_->fetch_add(3601 * kSecond);
    pwdreset("dora@example.org");
    EXPECT_EQ(outboxFiles().size(), 4u);
}

TEST_F(AbuseLimits, OnlyConfiguredGamesHaveBoards) {
    const std::string devid = devkey("Solitaire").text("devid");
    ASSERT_EQ(devid.size(), 32u);
    const HttpReply made = devkey("Made Up");
    EXPECT_EQ(made.text("error"), "unknown game");
    const HttpReply posted = post("/Score.svc/Rest/score", jsonOf({{"game", jsonText("Made Up")}, {"did", jsonText(devid)},
                                                                   {"scr", "5"}, {"ahead", "2"}}));
    EXPECT_EQ(posted.text("error"), "unknown game");

    config_.games = {"Patience"};
    startService();
    EXPECT_TRUE(devkey("Patience").isSuccess());
    EXPECT_EQ(devkey("Solitaire").text("error"), "unknown game");
}

TEST_F(AbuseLimits, APostedScoreReadsBackExactly) {
    const std::string devid = devkey("Solitaire").text("devid");
    std::mt19937_64 random(15);
    std::uniform_real_distribution<double> scores(0, 1e12);
    for (int i = 0; i < 150; ++i) {
        const double score = i == 0 ? 0.1 : scores(random);
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", score);
        ASSERT_TRUE(post("/Score.svc/Rest/score", jsonOf({{"game", jsonText("Solitaire")}, {"did", jsonText(devid)},
                                                          {"scr", text}, {"ahead", "2"}}))
                        .isSuccess());
        const HttpReply top = post("/Score.svc/Rest/topscores",
                                   jsonOf({{"game", jsonText("Solitaire")}, {"report", jsonText("all")},
                                           {"did", jsonText(devid)}, {"count", "1"}, {"asc", "0"}, {"cat", "1"}}));
        ASSERT_TRUE(top.json.IsObject() && top.json["list"].Size() == 1) << top.body;
        EXPECT_EQ(std::strtod(top.json["list"][0]["scr"].GetString(), nullptr), score) << text;
    }
    // No score needs a number of a hundred digits: refused before it is parsed.
    const HttpReply longNumber = post("/Score.svc/Rest/score",
                                      jsonOf({{"game", jsonText("Solitaire")}, {"did", jsonText(devid)},
                                              {"scr", "1." + std::string(150, '3')}, {"ahead", "2"}}));
    EXPECT_EQ(longNumber.status, 400);
    EXPECT_NE(longNumber.text("error").find("a number longer than"), std::string::npos) << longNumber.body;
}

}  // namespace
}  // namespace svctest
