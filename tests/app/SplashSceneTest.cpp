/*
 * Follows the splash screen while it polls the host about the app-open advertisement, and checks
 * which screen comes next and when. A poll comes every two seconds. With app-open advertisements
 * off it leads to the menu; with them on, state 0 leads to the cross-promotion, state 1 shows the
 * advertisement and waits for the gotoMenuScreen notification, and state 2 polls again until the
 * sixth time. The splash also keeps one background leaderboard in a static, which asks for a key
 * as long as the record has none.
 */
#include "app/SplashScene.h"

#include <algorithm>

#include "host/Notifications.h"
#include "tests/app/HostedScreenTest.h"
#include "app/CrossAds.h"
#include "host/HostCallbacks.h"
#include "online/LeaderboardScene.h"

namespace {

class SplashSceneTest : public HostedScreenTest {
protected:
    // Sets the flag before the scene is built, so the splash finds it whenever it looks. The
    // single frame makes the splash the running scene, and the timings of the tests count it.
    SplashScene* showSplash(bool appOpenAds) {
        gameData::getData()->bAppOpenAd = appOpenAds;
        eng::Director::getInstance()->runWithScene(SplashScene::scene());
        advance(1.0 / 60);
        return runningLayer<SplashScene>();
    }
    long callsOf(const std::string& method) const {
        const std::vector<std::string> methods = calledMethods();
        return std::count(methods.begin(), methods.end(), method);
    }
    static void postMenuScreen() {
        eng::NotificationCenter::getInstance()->postNotification(notifications::gotoMenuScreen);
    }
};

TEST_F(SplashSceneTest, ThePollLeadsOnByTheHostsAnswers) {
    enum class Next { MENU, CROSS_PROMOTION, STAYS };
    struct Case {
        const char* what;
        bool appOpenAds;
        // The answers are given in turn and the last one repeats, so {2} answers 2 at every poll
        // and {2, 2, 1} turns to 1 at the third.
        std::vector<host::Value> states;
        double seconds;  // from the splash's start
        Next next;
        long polls;      // host isAppOpenAd calls
        const char* lastLine;
    };
    // Five polls fit into 10 seconds, and the sixth, at 12 seconds, gives up on state 2. In the
    // last case the third poll falls at 6 seconds, and the remaining 24 show that a ready
    // advertisement ends the polling: the count stays at 3.
    const Case cases[] = {
        {"app-open ads off: the menu after one poll", false, {}, 2.0, Next::MENU, 0, nullptr},
        {"state 0 at the first poll", true, {0}, 2.0, Next::CROSS_PROMOTION, 1, "checkAdAvailable count 1 ret 0"},
        {"still loading after five polls", true, {2}, 10.0, Next::STAYS, 5, "checkAdAvailable count 5 ret 2"},
        {"still loading at the sixth poll", true, {2}, 12.0, Next::CROSS_PROMOTION, 6, "checkAdAvailable count 6 ret 2"},
        {"ready at the third poll", true, {2, 2, 1}, 30.0, Next::STAYS, 3, "checkAdAvailable count 3 ret 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Director::getInstance()->reset();
        host->clearAnswers();
        // Empties the record of calls, so that the poll count belongs to this case alone.
        host->takeCalls();
        host->setAnswers("isAppOpenAd", c.states);
        SplashScene* splash = showSplash(c.appOpenAds);
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(splash->pollCount, 0);
        // -1 means that the host has not been asked yet, which differs from its answers 0, 1 and
        // 2.
        EXPECT_EQ(splash->adState, -1);

        testing::internal::CaptureStderr();
        // The splash has had one frame; the frame before the deadline, then the deadline's.
        advance(c.seconds - 2.0 / 60);
        // For a deadline of 2.0 seconds, one frame ran in showSplash() and 118 just now. That
        // makes 119 of 120, so the splash must still be there, and the next frame decides.
        EXPECT_NE(runningLayer<SplashScene>(), nullptr) << "left too early";
        advance(1.0 / 60);
        const std::string log = testing::internal::GetCapturedStderr();

        EXPECT_EQ(runningLayer<Solitairescene>() != nullptr, c.next == Next::MENU);
        EXPECT_EQ(runningLayer<CrossAds>() != nullptr, c.next == Next::CROSS_PROMOTION);
        EXPECT_EQ(runningLayer<SplashScene>() != nullptr, c.next == Next::STAYS);
        EXPECT_EQ(callsOf("isAppOpenAd"), c.polls);
        if (c.lastLine) {
            EXPECT_NE(log.find(c.lastLine), std::string::npos) << log;
        }
    }
    // The ready advertisement was asked for once, as the app-open kind.
    const std::vector<host::RecordedCall> calls = host->calls();
    // The list holds the calls of the last case only, because each case empties it at its start.
    const auto shown = std::find_if(calls.begin(), calls.end(), [](const auto& call) { return call.method == "showFSAds"; });
    ASSERT_NE(shown, calls.end());
    EXPECT_EQ(shown->arguments, host::Arguments{2});
    EXPECT_EQ(callsOf("showFSAds"), 1);
    // It stays until the host says the advertisement has closed.
    postMenuScreen();
    advance(1.0 / 60);
    EXPECT_NE(runningLayer<Solitairescene>(), nullptr);
}

TEST_F(SplashSceneTest, AGotoMenuScreenAfterTheSplashHasGoneChangesNothing) {
    host->setAnswer("isAppOpenAd", 0);
    showSplash(true);
    advance(2.0);
    ASSERT_NE(runningLayer<CrossAds>(), nullptr);
    // The splash has taken its observer away with it. One left behind could still react to the
    // notification and replace the cross-promotion with the menu.
    EXPECT_EQ(eng::NotificationCenter::getInstance()->observerCount(notifications::gotoMenuScreen), 0u);
    postMenuScreen();
    advance(1.0 / 60);
    EXPECT_NE(runningLayer<CrossAds>(), nullptr);
}

}  // namespace

namespace {

// The ExecuteRequest calls so far, by command (the host's third argument).
std::vector<std::string> requestsSent(const host::ScriptedHost& host) {
    // at() and std::get throw when a call has fewer arguments or another type in that place, so a
    // changed call fails the test instead of being passed over.
    std::vector<std::string> commands;
    for (const host::RecordedCall& call : host.calls())
        if (call.method == "ExecuteRequest") commands.push_back(std::get<std::string>(call.arguments.at(2)));
    return commands;
}

TEST_F(SplashSceneTest, OneBackgroundLeaderboardAsksForAKeyWhileThereIsNoneAndTheFirstMenuForTheRank) {
    showSplash(false);
    ASSERT_NE(SplashScene::leaderboard, nullptr);
    LeaderboardScene* background = SplashScene::leaderboard;
    EXPECT_EQ(requestsSent(*host), std::vector<std::string>{"devkey"});
    EXPECT_TRUE(background->bQuiet);

    // A second splash (after the cross-promotion screen) keeps the same object.
    showSplash(false);
    EXPECT_EQ(SplashScene::leaderboard, background);
    // The first request was never answered, so the record still has no key and the second splash
    // asks again through the same object.
    EXPECT_EQ(requestsSent(*host), (std::vector<std::string>{"devkey", "devkey"}));

    // The answer puts the key into the record, and this is what keeps the third splash from
    // asking.
    host::onHTTPResponse("devkey", R"({"status":"success","devid":"k1"})");
    EXPECT_EQ(gameData::getData()->devid, "k1");
    host->takeCalls();
    showSplash(false);  // with a key nothing is asked
    EXPECT_TRUE(requestsSent(*host).empty());

    // Slightly more than the two seconds to the first poll, which leaves a few frames for the menu
    // to come up and send its request.
    advance(2.1);  // on to the first menu, which asks for the rank
    ASSERT_NE(runningLayer<Solitairescene>(), nullptr);
    EXPECT_EQ(requestsSent(*host), std::vector<std::string>{"myrank"});
    host::onHTTPResponse("myrank", R"({"status":"success","rank":"4"})");
    // The label joins the fixture's text "My Rank: " with the answered rank and shows it in
    // capitals.
    EXPECT_EQ(runningLayer<Solitairescene>()->rankLabel->getString(), "MY RANK: 4");
}

}  // namespace
