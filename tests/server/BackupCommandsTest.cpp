// Backup, activation and restore over real HTTP.
#include "ServiceFixture.h"
#include "server/crypto/Base64.h"

namespace svctest {
namespace {

// Stores game records for a device, ties them to a player and reads them back. SetUp obtains a
// device id and a player id, and the helpers send these members along, so a test can change an id
// by assigning to it. The data takes three steps in a fixed order: backup files a base64 record
// under the device, activate hands the device's stored record to the player, and restore returns
// what the player last got. The score sent with a backup also ends up in the top-score list.
class BackupCommands : public ServiceFixture {
protected:
    // A skip in the base SetUp only returns from that function, so IsSkipped must be asked before
    // anything is posted. A failed ASSERT here keeps the test body from running with an empty id.
    void SetUp() override {
        ServiceFixture::SetUp();
        if (IsSkipped()) return;
        devid_ = post("/Score.svc/Rest/devid", jsonOf({{"game", jsonText("Solitaire")}})).text("devid");
        ASSERT_FALSE(devid_.empty());
        ASSERT_TRUE(post("/users.svc/Rest/account1",
                         jsonOf({{"name", jsonText(enc("Gil"))}, {"email", jsonText(enc(""))}, {"uid", jsonText(enc("gil"))},
                                 {"pass", jsonText(enc("pw"))}, {"type", "1"}}))
                        .isSuccess());
        pid_ = post("/users.svc/Rest/valid1", jsonOf({{"uid", jsonText(enc("gil"))}, {"pass", jsonText(enc("pw"))}}))
                   .text("pid");
        ASSERT_FALSE(pid_.empty());
    }
    // score goes into the JSON unquoted, so it must be the text of a number.
    HttpReply backup(const std::string& data, const std::string& score = "500.0") {
        return post("/Score.svc/Rest/backup",
                    jsonOf({{"game", jsonText("Solitaire")}, {"did", jsonText(devid_)}, {"name", jsonText("Gil")},
                            {"city", jsonText("Oslo")}, {"cont", jsonText("Norway")}, {"data", jsonText(data)},
                            {"scr", score}}));
    }
    HttpReply activate() {
        return post("/Score.svc/Rest/activate",
                    jsonOf({{"game", jsonText("Solitaire")}, {"did", jsonText(devid_)}, {"pid", jsonText(pid_)}}));
    }
    HttpReply restore() {
        return post("/Score.svc/Rest/restore", jsonOf({{"game", jsonText("Solitaire")}, {"pid", jsonText(pid_)}}));
    }
    // The raw strings break off right where a number goes in: record(500, 12) gives
    // {"score":500.0,"gamecount":12.0,"sound":"1"}.
    static std::string record(int score, int games) {
        return R"({"score":)" + std::to_string(score) + R"(.0,"gamecount":)" + std::to_string(games) +
               R"(.0,"sound":"1"})";
    }
    std::string devid_, pid_;
};

TEST_F(BackupCommands, RestoreReturnsTheRecordLastActivated) {
    const std::string first = record(500, 12);
    ASSERT_TRUE(backup(keycrypt::encodeBase64(first)).isSuccess());
    EXPECT_EQ(restore().text("error"), "no backup for this player") << "nothing is activated yet";
    ASSERT_TRUE(activate().isSuccess());
    HttpReply restored = restore();
    ASSERT_TRUE(restored.isSuccess()) << restored.body;
    EXPECT_EQ(keycrypt::decodeBase64(restored.text("backup")), first);

    // A later backup changes nothing for the player until it is activated too.
    const std::string second = record(800, 20);
    ASSERT_TRUE(backup(keycrypt::encodeBase64(second), "800.0").isSuccess());
    EXPECT_EQ(keycrypt::decodeBase64(restore().text("backup")), first);
    ASSERT_TRUE(activate().isSuccess());
    EXPECT_EQ(keycrypt::decodeBase64(restore().text("backup")), second);
}

TEST_F(BackupCommands, BackupWithoutDataKeepsTheStoredRecordAndPostsTheScore) {
    const std::string kept = record(300, 4);
    ASSERT_TRUE(backup(keycrypt::encodeBase64(kept)).isSuccess());
    ASSERT_TRUE(backup("", "350.0").isSuccess());
    ASSERT_TRUE(activate().isSuccess());
    EXPECT_EQ(keycrypt::decodeBase64(restore().text("backup")), kept);

    HttpReply list = post("/Score.svc/Rest/topscores",
                          jsonOf({{"game", jsonText("Solitaire")}, {"report", jsonText("all")}, {"did", jsonText(devid_)},
                                  {"count", "10"}, {"asc", "0"}, {"cat", "1"}}));
    ASSERT_TRUE(list.isSuccess()) << list.body;
    ASSERT_EQ(list.json["list"].Size(), 1u);
    const auto& row = list.json["list"][0];
    // The first backup posted the default 500.0 and the second 350.0. The single row shows 350, so
    // the later score took the place of the higher one, and it is written without decimals.
    EXPECT_EQ(std::string(row["scr"].GetString()), "350");
    EXPECT_EQ(std::string(row["name"].GetString()), "Gil");
    // The row names the activated player by an id that cannot stand in for the player id.
    const std::string shown = row["pid"].GetString();
    EXPECT_EQ(shown.size(), 32u);
    EXPECT_NE(shown, pid_);
    EXPECT_EQ(post("/users.svc/Rest/profile1", jsonOf({{"pid", jsonText(shown)}})).text("error"), "unknown player");
}

TEST_F(BackupCommands, NothingToActivateOrRestore) {
    // A backup without data is accepted, yet it gives the device no record, so activation has
    // nothing to hand over.
    ASSERT_TRUE(backup("").isSuccess());
    EXPECT_EQ(activate().text("error"), "this device has no backup to activate");
    EXPECT_EQ(restore().text("error"), "no backup for this player");
    // activate() sends this member, so assigning to it is enough. The device still has no record
    // either, but the unknown player is what gets reported.
    pid_ = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(activate().text("error"), "unknown player");
}

TEST_F(BackupCommands, RecordsTheGameCouldNotReadBackAreRefused) {
    ASSERT_TRUE(backup(keycrypt::encodeBase64(record(100, 1))).isSuccess());
    // One text for each layer of checking: not base64 at all, base64 of something that is not
    // JSON, and valid JSON that is an array and not an object.
    const std::string refused[] = {"not base64!", keycrypt::encodeBase64("not json"),
                                   keycrypt::encodeBase64("[1,2]")};
    for (const std::string& data : refused) {
        HttpReply reply = backup(data);
        EXPECT_EQ(reply.text("status"), "error") << data;
    }
    // The good record was stored first, so getting it back shows that the refused ones did not
    // overwrite it.
    ASSERT_TRUE(activate().isSuccess());
    EXPECT_EQ(keycrypt::decodeBase64(restore().text("backup")), record(100, 1));
}

TEST_F(BackupCommands, ProfileTextsAsLongAsTheInputBoxesAllowAreKept) {
    // The longest box takes 20 characters; each may take four bytes.
    std::string longest;
    // 20 characters of four bytes make 80 bytes, so a limit counted in bytes must be at least 80
    // for these texts to pass.
    for (int i = 0; i < 20; ++i) longest += "\xF0\x9F\x83\x8F";  // U+1F0CF, a playing card
    // Posted by hand because backup() has fixed texts for name, city and cont.
    HttpReply saved = post("/Score.svc/Rest/backup",
                           jsonOf({{"game", jsonText("Solitaire")}, {"did", jsonText(devid_)}, {"name", jsonText(longest)},
                                   {"city", jsonText(longest)}, {"cont", jsonText(longest)},
                                   {"data", jsonText(keycrypt::encodeBase64(record(1, 1)))}, {"scr", "1.0"}}));
    EXPECT_TRUE(saved.isSuccess()) << saved.body;
    HttpReply updated = post("/users.svc/Rest/updateprofile1",
                             jsonOf({{"name", jsonText(enc(longest))}, {"email", jsonText(enc(""))}, {"pid", jsonText(pid_)},
                                     {"pass", jsonText(enc(""))}, {"city", jsonText(longest)}, {"cont", jsonText(longest)}}));
    EXPECT_TRUE(updated.isSuccess()) << updated.body;
    HttpReply shown = post("/users.svc/Rest/profile1", jsonOf({{"pid", jsonText(pid_)}}));
    EXPECT_EQ(dec(shown.text("name")), longest);
    EXPECT_EQ(shown.text("city"), longest);
}

}  // namespace
}  // namespace svctest
