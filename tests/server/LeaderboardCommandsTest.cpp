// Device keys, score posts, the three lists and ranks over real HTTP.
#include "ServiceFixture.h"

namespace svctest {
namespace {

// Each helper builds one command's JSON body. The service reads its time from now_, so a period
// moves on only when a test stores a new time there.
class LeaderboardCommands : public ServiceFixture {
protected:
    // A failed EXPECT does not stop the test; a reply without a devid gives an empty key.
    std::string newDevice() {
        HttpReply reply = post("/Score.svc/Rest/devid", jsonOf({{"game", jsonText("Solitaire")}}));
        EXPECT_TRUE(reply.isSuccess()) << reply.body;
        return reply.text("devid");
    }
    // score goes in as a bare JSON number, so a test can also send 1e13. The reply comes back
    // unchecked, because some tests expect a refusal.
    HttpReply postScore(const std::string& devid, const std::string& score) {
        return post("/Score.svc/Rest/score",
                    jsonOf({{"game", jsonText("Solitaire")}, {"did", jsonText(devid)}, {"scr", score}, {"ahead", "2"}}));
    }
    // The clock is set before the post, which is stamped with that time. It stays there, so later
    // lists are read as of the last stored time.
    void postAt(int64_t when, const std::string& devid, const std::string& score) {
        now_->store(when);
        HttpReply reply = postScore(devid, score);
        EXPECT_TRUE(reply.isSuccess()) << reply.body;
    }
    // Besides the score this gives the device a name, and a city made from it: Ann gets "Ann
    // City". Devices that only use postAt are listed with an empty name.
    void backupAt(int64_t when, const std::string& devid, const std::string& name, const std::string& score) {
        now_->store(when);
        HttpReply reply = post("/Score.svc/Rest/backup",
                               jsonOf({{"game", jsonText("Solitaire")}, {"did", jsonText(devid)}, {"name", jsonText(name)},
                                       {"city", jsonText(name + " City")}, {"cont", jsonText("Land")},
                                       {"data", jsonText("")}, {"scr", score}}));
        EXPECT_TRUE(reply.isSuccess()) << reply.body;
    }
    // The rank is a text, empty when the device has no place in that period. The device goes in as
    // devID here, but as did in the other commands.
    std::string myrank(const std::string& devid, const std::string& report, int asc = 0) {
        HttpReply reply = post("/Score.svc/Rest/myrank",
                               jsonOf({{"game", jsonText("Solitaire")}, {"devID", jsonText(devid)},
                                       {"asc", std::to_string(asc)}, {"ahead", "2"}, {"report", jsonText(report)}}));
        EXPECT_TRUE(reply.isSuccess()) << reply.body;
        return reply.text("rank");
    }
    // cat 1 asks for the top of the list, cat 2 for the players ahead of devid. The reply is left
    // unchecked so that refusals can be tested too.
    HttpReply topscores(const std::string& devid, const std::string& report, int count, int cat, int asc = 0) {
        return post("/Score.svc/Rest/topscores",
                    jsonOf({{"game", jsonText("Solitaire")}, {"report", jsonText(report)}, {"did", jsonText(devid)},
                            {"count", std::to_string(count)}, {"asc", std::to_string(asc)},
                            {"cat", std::to_string(cat)}}));
    }
    // "name:scr" of each row, in order.
    static std::vector<std::string> rows(const HttpReply& reply) {
        std::vector<std::string> out;
        // rapidjson asserts when a missing member is read, so a reply without a list array gives
        // no rows instead.
        if (!reply.json.IsObject() || !reply.json.HasMember("list") || !reply.json["list"].IsArray()) return out;
        for (const auto& row : reply.json["list"].GetArray())
            out.push_back(std::string(row["name"].GetString()) + ":" + row["scr"].GetString());
        return out;
    }
    using Rows = std::vector<std::string>;
};

TEST_F(LeaderboardCommands, DeviceKeysAreFreshAndOnlyKnownOnesPost) {
    const std::string first = newDevice();
    const std::string second = newDevice();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(postScore(first, "10.0").isSuccess());
    // The first stranger has the right length but was never handed out, the second is malformed
    // and the third is empty; all three must get the same answer.
    for (const std::string& stranger : {std::string("0123456789abcdef0123456789abcdef"), std::string("garbage"),
                                        std::string("")}) {
        HttpReply reply = postScore(stranger, "10.0");
        EXPECT_EQ(reply.text("status"), "error") << stranger;
        EXPECT_EQ(reply.text("error"), "unknown device key") << stranger;
    }
    // Ranks of devices without a score read as empty.
    EXPECT_EQ(myrank(second, "all"), "");
    EXPECT_EQ(myrank("garbage", "all"), "");
}

TEST_F(LeaderboardCommands, ListsAndRanksFollowTheirPeriods) {
    const std::string ann = newDevice(), bob = newDevice(), cat = newDevice(), dan = newDevice();
    // The ages pick the periods: Ann's eight days leave her only in the full list, Bob's three
    // days keep him in the week, and Cat and Dan share the current UTC day.
    backupAt(kStart - 8 * kDay, ann, "Ann", "900.0");
    backupAt(kStart - 3 * kDay, bob, "Bob", "700.0");
    backupAt(kStart - 60'000'000, cat, "Cat", "500.5");
    backupAt(kStart, dan, "Dan", "800.0");

    EXPECT_EQ(rows(topscores(cat, "all", 10, 1)), (Rows{"Ann:900", "Dan:800", "Bob:700", "Cat:500.5"}));
    EXPECT_EQ(rows(topscores(cat, "weekly", 10, 1)), (Rows{"Dan:800", "Bob:700", "Cat:500.5"}));
    EXPECT_EQ(rows(topscores(cat, "daily", 10, 1)), (Rows{"Dan:800", "Cat:500.5"}));
    EXPECT_EQ(myrank(cat, "all"), "4");
    EXPECT_EQ(myrank(cat, "weekly"), "3");
    EXPECT_EQ(myrank(cat, "daily"), "2");
    EXPECT_EQ(myrank(ann, "weekly"), "") << "Ann's score is older than the week";
    EXPECT_EQ(topscores(cat, "all", 10, 1).text("rank"), "4");

    // The first rows only, and the asking device's rank even when it is not among them.
    HttpReply top = topscores(cat, "all", 2, 1);
    EXPECT_EQ(rows(top), (Rows{"Ann:900", "Dan:800"}));
    EXPECT_EQ(top.text("rank"), "4");
    const auto& first = top.json["list"][0];
    EXPECT_EQ(std::string(first["city"].GetString()), "Ann City");
    EXPECT_EQ(std::string(first["cont"].GetString()), "Land");
    EXPECT_EQ(std::string(first["pid"].GetString()), "") << "no player activated this backup";

    // The players just ahead of the asking device.
    EXPECT_EQ(rows(topscores(cat, "all", 2, 2)), (Rows{"Dan:800", "Bob:700"}));
    // Only two players are ahead of Bob, so a count of 5 gives two rows.
    EXPECT_EQ(rows(topscores(bob, "all", 5, 2)), (Rows{"Ann:900", "Dan:800"}));
    HttpReply leader = topscores(ann, "all", 5, 2);
    EXPECT_EQ(rows(leader), Rows{});
    EXPECT_EQ(leader.text("rank"), "1");
    // Without a place of its own, everyone is ahead: the last rows are the ones just ahead.
    EXPECT_EQ(rows(topscores(ann, "daily", 1, 2)), (Rows{"Cat:500.5"}));

    // asc 1: low scores first.
    EXPECT_EQ(rows(topscores(cat, "all", 2, 1, 1)), (Rows{"Cat:500.5", "Bob:700"}));
    EXPECT_EQ(myrank(cat, "all", 1), "1");
    // Turning the order round mirrors the places: of four players, the one at 1 moves to 4.
    EXPECT_EQ(myrank(ann, "all", 1), "4");

    // The next UTC day starts an empty day list; five days on, Bob's post leaves the week.
    now_->store(kStart + kDay);
    EXPECT_EQ(rows(topscores(cat, "daily", 10, 1)), Rows{});
    EXPECT_EQ(myrank(cat, "daily"), "");
    EXPECT_EQ(rows(topscores(cat, "weekly", 10, 1)), (Rows{"Dan:800", "Bob:700", "Cat:500.5"}));
    // Bob posted at kStart - 3 days, so he is now exactly seven days back. The week holds today
    // and the six UTC days before it, which still takes in Dan and Cat at four days.
    now_->store(kStart + 4 * kDay);
    EXPECT_EQ(rows(topscores(cat, "weekly", 10, 1)), (Rows{"Dan:800", "Cat:500.5"}));
    EXPECT_EQ(rows(topscores(cat, "all", 10, 1)).size(), 4u);
}

TEST_F(LeaderboardCommands, OneScorePerDeviceTheLatestCounts) {
    const std::string ann = newDevice(), bob = newDevice();
    postAt(kStart - 2 * kDay, ann, "300");
    postAt(kStart, bob, "200");
    // The later score is lower on purpose: it must replace the 300, not lose to it as it would if
    // the best score counted.
    postAt(kStart + 1000, ann, "100");
    EXPECT_EQ(rows(topscores(ann, "all", 10, 1)), (Rows{":200", ":100"}));
    EXPECT_EQ(myrank(ann, "all"), "2");
    // Ann posted again today, so she is in today's list with her new score.
    EXPECT_EQ(rows(topscores(ann, "daily", 10, 1)), (Rows{":200", ":100"}));
    // The clock has not moved since Ann's last post, so a second post with the same time must
    // count too. The score reply itself carries the new rank.
    HttpReply posted = postScore(ann, "1000");
    EXPECT_EQ(posted.text("rank"), "1");
}

TEST_F(LeaderboardCommands, EqualScoresRankTheEarlierPostFirst) {
    // Ann gets her key first but posts second, so the order below can come only from the post
    // times.
    const std::string ann = newDevice(), bob = newDevice();
    postAt(kStart, bob, "50");
    postAt(kStart + 1, ann, "50");
    EXPECT_EQ(myrank(bob, "all"), "1");
    EXPECT_EQ(myrank(ann, "all"), "2");
}

TEST_F(LeaderboardCommands, RanksAreRebuiltFromTheDatabaseAtStart) {
    const std::string ann = newDevice(), bob = newDevice(), cat = newDevice();
    backupAt(kStart - 10 * kDay, ann, "Ann", "30");
    backupAt(kStart - 2 * kDay, bob, "Bob", "20");
    postAt(kStart, cat, "10");
    const Rows before = rows(topscores(cat, "all", 10, 1));

    // This stops the running service and starts another on the same config_, so on the same
    // database. The clock keeps its value, and the periods therefore stay as they were.
    startService();
    EXPECT_EQ(rows(topscores(cat, "all", 10, 1)), before);
    EXPECT_EQ(rows(topscores(cat, "weekly", 10, 1)), (Rows{"Bob:20", ":10"}));
    EXPECT_EQ(rows(topscores(cat, "daily", 10, 1)), (Rows{":10"}));
    EXPECT_EQ(myrank(cat, "all"), "3");
    EXPECT_TRUE(postScore(cat, "40").isSuccess()) << "devices are remembered too";
    EXPECT_EQ(myrank(cat, "all"), "1");
}

TEST_F(LeaderboardCommands, ListValuesOutOfRangeAreRefused) {
    const std::string ann = newDevice();
    struct Case {
        const char* report;
        int count, cat;
        const char* error;
    };
    // The counts 0 and 101 lie just outside the allowed range on either side.
    const Case cases[] = {
        {"monthly", 10, 1, "report must be daily, weekly or all"},
        {"all", 0, 1, "count must be from 1 to 100"},
        {"all", 101, 1, "count must be from 1 to 100"},
        {"all", 10, 3, "cat must be 1 (top players) or 2 (players ahead)"},
    };
    for (const Case& c : cases) {
        HttpReply reply = topscores(ann, c.report, c.count, c.cat);
        // A refused list value is still answered with HTTP 200; the error is told in the body. The
        // score out of range further down gets a 400 instead.
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.text("status"), "error") << c.error;
        EXPECT_EQ(reply.text("error"), c.error);
    }
    HttpReply outOfRange = postScore(ann, "1e13");
    EXPECT_EQ(outOfRange.status, 400);
    EXPECT_EQ(outOfRange.text("error"), "member \"scr\" is out of range");
}

}  // namespace
}  // namespace svctest
