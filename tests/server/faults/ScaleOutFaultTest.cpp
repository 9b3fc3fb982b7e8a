// Several instances on one PostgreSQL database and one Redis rank index, and what happens
// when one of those goes away: an instance killed, Redis flushed or stopped, PostgreSQL
// restarted. These tests stop and start the shared test servers, so they run alone.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/server/ServiceFixture.h"

namespace svctest {
namespace {

using Clock = std::chrono::steady_clock;

// Runs a second instance from the same config_ as the fixture's own service. Tests reach the first
// through port_ and the other through second_->port().
class ScaleOut : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        if (IsSkipped()) return;
        if (!onPostgres()) GTEST_SKIP() << "these tests need the PostgreSQL and Redis test servers";
        std::string error;
        second_ = svc::Service::start(config_, &error);
        ASSERT_TRUE(second_) << error;
    }
    void TearDown() override {
        // gtest calls TearDown after a skipped or failed SetUp too, and second_ is still null
        // then.
        if (second_) second_->stop();
        second_.reset();
        ServiceFixture::TearDown();
    }

    // Blocks until the script ends. Its output is thrown away, so the exit status is the only sign
    // of failure.
    static bool servers(const std::string& command) {
        const std::string line = std::string(SOLITAIRE_SOURCE_DIR) + "/tools/test-servers.sh " + command + " " +
                                 testServerSetting("SOLITAIRE_TEST_SERVERS") + " >/dev/null 2>&1";
        return std::system(line.c_str()) == 0;
    }

    // A refused connection or failed send gives a default reply with status 0, the same as no
    // reply, so callers treat an instance that is gone like one that stays silent.
    HttpReply postTo(uint16_t port, const std::string& path, const std::string& body) {
        HttpClient client(port);
        if (!client.connected() || !client.send(request(path, body))) return HttpReply();
        return client.read();
    }
    std::string newDevice(uint16_t port) {
        return postTo(port, "/Score.svc/Rest/devid", jsonOf({{"game", jsonText("Solitaire")}})).text("devid");
    }
    HttpReply postScore(uint16_t port, const std::string& devid, double score) {
        return postTo(port, "/Score.svc/Rest/score",
                      jsonOf({{"game", jsonText("Solitaire")}, {"did", jsonText(devid)},
                              {"scr", std::to_string(score)}, {"ahead", "2"}}));
    }
    HttpReply myrank(uint16_t port, const std::string& devid) {
        return postTo(port, "/Score.svc/Rest/myrank",
                      jsonOf({{"game", jsonText("Solitaire")}, {"devID", jsonText(devid)}, {"asc", "0"},
                              {"ahead", "2"}, {"report", jsonText("all")}}));
    }

    // Every device's rank, asked of `port`, against the order of `scores` (all distinct).
    void expectRanks(uint16_t port, const std::map<std::string, double>& scores) {
        std::vector<std::pair<double, std::string>> order;
        // Negated scores put the highest first: 100 and 121 sort as -121, -100, so the device with
        // 121 is expected at rank 1.
        for (const auto& [devid, score] : scores) order.emplace_back(-score, devid);
        std::sort(order.begin(), order.end());
        for (std::size_t i = 0; i < order.size(); ++i) {
            const HttpReply reply = myrank(port, order[i].second);
            ASSERT_TRUE(reply.isSuccess()) << reply.status << " " << reply.body;
            EXPECT_EQ(reply.text("rank"), std::to_string(i + 1)) << order[i].second;
        }
    }

    // Checks every 50 ms, and once more after the deadline, so a condition that came true during
    // the last sleep still counts.
    bool waitFor(const std::function<bool()>& done, int seconds) {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < deadline) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return done();
    }

    std::unique_ptr<svc::Service> second_;
};

TEST_F(ScaleOut, InstancesShareScoresAndRanks) {
    std::map<std::string, double> scores;
    for (int i = 0; i < 30; ++i) {
        // Odd rounds use the first instance and even rounds the second, so each one takes half of
        // the scores and must still rank the other half.
        const uint16_t port = i % 2 ? port_ : second_->port();
        const std::string devid = newDevice(port);
        ASSERT_EQ(devid.size(), 32u);
        // 13 and 30 share no factor, so the remainder takes each value from 0 to 29 once: 30
        // distinct scores from 100 to 303, posted out of order (100, 191, 282, 163 and so on).
        // Ties would leave the expected ranks undefined.
        scores[devid] = 100 + 7 * ((i * 13) % 30);
        ASSERT_TRUE(postScore(port, devid, scores[devid]).isSuccess());
    }
    expectRanks(port_, scores);
    expectRanks(second_->port(), scores);
}

TEST_F(ScaleOut, RanksStayRightWhileRedisIsFlushedOrDownAndAreRebuiltAfter) {
    std::map<std::string, double> scores;
    for (int i = 0; i < 40; ++i) {
        const std::string devid = newDevice(port_);
        // Distinct again, since 17 and 40 share no factor: 1000 down to 883 in mixed order.
        scores[devid] = 1000 - 3 * ((i * 17) % 40);
        ASSERT_TRUE(postScore(i % 2 ? port_ : second_->port(), devid, scores[devid]).isSuccess());
    }
    // Waiting for the key first means that the flush below hits a finished index, and that the key
    // seen after it comes from a rebuild.
    ASSERT_TRUE(waitFor([&] { return rankKeyExists("ready"); }, 15)) << "the index was never made whole";

    flushRanks();
    expectRanks(second_->port(), scores);  // from the database at once
    ASSERT_TRUE(waitFor([&] { return rankKeyExists("ready"); }, 15)) << "a flushed index is rebuilt";
    expectRanks(port_, scores);

    ASSERT_TRUE(servers("stop-redis"));
    for (int i = 0; i < 5; ++i) {
        const std::string devid = newDevice(port_);
        // Higher than every earlier score (at most 1000), so each of these posts moves all the
        // older devices down. An index rebuilt without them would give wrong ranks.
        scores[devid] = 2000 + i;  // posted while the index is away: stored all the same
        ASSERT_TRUE(postScore(port_, devid, scores[devid]).isSuccess());
    }
    expectRanks(second_->port(), scores);
    ASSERT_TRUE(servers("start-redis"));  // back, and empty
    ASSERT_TRUE(waitFor([&] { return rankKeyExists("ready"); }, 15)) << "the index is rebuilt once Redis is back";
    expectRanks(port_, scores);
    expectRanks(second_->port(), scores);
}

// Clients post and read on both instances while PostgreSQL restarts: every answer is right
// or an error that says so, the instances recover by themselves, and a client that retries
// (on the other instance) loses no score; the same when one instance is killed.
TEST_F(ScaleOut, ARestartOfTheDatabaseOrAKilledInstanceFailsCleanlyAndLosesNothing) {
    std::vector<std::string> devices;
    for (int i = 0; i < 20; ++i) devices.push_back(newDevice(port_));
    std::atomic<bool> stop{false};
    // `wrong` counts answers that are neither a success nor a plain failure and must stay 0;
    // `failed` counts attempts that were not acknowledged, which are expected here.
    std::atomic<int> wrong{0}, failed{0}, acknowledged{0};
    std::mutex mutex;
    std::map<std::string, double> lastAcknowledged;
    std::vector<uint16_t> ports{port_, second_->port()};
    std::vector<std::thread> clients;
    for (int t = 0; t < 4; ++t) {
        clients.emplace_back([&, t] {
            double score = 1;
            for (int n = 0; !stop.load(); ++n) {
                // Each client has five devices of its own (client 2 uses 10 to 14), so no two
                // threads post for the same device and its last acknowledged score is unambiguous.
                const std::string& devid = devices[static_cast<std::size_t>(t * 5 + n % 5)];
                // Scores only rise within a client, so a device's latest acknowledged score is
                // also its highest acknowledged one.
                score += 1;
                for (std::size_t attempt = 0;; ++attempt) {
                    // Each retry sends the same score to the other instance: client 1 starts on
                    // the second one, then tries the first, and so on.
                    const HttpReply posted = postScore(ports[(static_cast<std::size_t>(t) + attempt) % 2], devid, score);
                    if (posted.isSuccess()) {
                        std::lock_guard<std::mutex> lock(mutex);
                        lastAcknowledged[devid] = score;
                        ++acknowledged;
                        break;
                    }
                    // Not success: an error reply (500, "status":"error") or no reply at all.
                    if (posted.status != 0 && (posted.status != 500 || posted.text("status") != "error")) ++wrong;
                    ++failed;
                    // Gives up after 402 attempts, at least ten seconds of pauses. `stop` is not
                    // looked at inside this loop, so the limit is also what lets the thread end
                    // when nothing answers.
                    if (attempt > 400) break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(25));
                }
                // Reads alternate between the instances by round, whichever of them took the post.
                const HttpReply rank = myrank(ports[static_cast<std::size_t>(n) % 2], devid);
                const bool sane = rank.isSuccess() ? !rank.text("rank").empty()
                                                   : rank.status == 0 || (rank.status == 500 && rank.text("status") == "error");
                if (!sane) ++wrong;
            }
        });
    }
    // Counts from the moment of the call, so more than 20 new posts must be acknowledged after
    // each disturbance; earlier successes do not help.
    auto waitForProgress = [&] {
        const int before = acknowledged.load();
        return waitFor([&] { return acknowledged.load() > before + 20; }, 20);
    };
    ASSERT_TRUE(waitForProgress());
    ASSERT_TRUE(servers("restart-postgres"));
    EXPECT_TRUE(waitForProgress()) << "the instances did not recover from the restart";
    // The clients keep the stopped instance's port in their list, so their attempts there fail and
    // the retry goes to the first instance.
    second_->stop();  // an instance goes away in the middle of the load
    EXPECT_TRUE(waitForProgress()) << "the other instance did not go on";
    stop = true;
    // After the joins nothing writes to lastAcknowledged any more, so the checks below read it
    // without the mutex.
    for (std::thread& client : clients) client.join();

    EXPECT_EQ(wrong.load(), 0);
    for (const auto& [devid, score] : lastAcknowledged) {
        // Asks the database itself, not an instance. A missing row cannot pass: empty text
        // converts to 0, while the lowest score posted is 2.
        const std::string stored = firstValue("SELECT score FROM scores WHERE devid = '" + devid + "'");
        EXPECT_EQ(std::strtod(stored.c_str(), nullptr), score) << devid;
    }
    std::printf("acknowledged %d posts, %d failed attempts retried\n", acknowledged.load(), failed.load());
}

}  // namespace
}  // namespace svctest
