/*
 * Drives the leaderboard through its requests and the service's replies, both as a screenless
 * object and as a full screen with buttons, boxes and tables. A test sets up gameData, opens a
 * board, taps or calls, checks what sent() hands over, then feeds a reply and checks labels,
 * stored values and notifications. sent() returns what went out since it was last asked, so a bare
 * call clears earlier requests out of the way. gameData and the key-value store are shared, which
 * is why looping tests set their starting values again for each case.
 */
#include "online/LeaderboardScene.h"

#include "online/Base64.h"
#include "online/LeaderboardScore.h"
#include "tests/online/OnlineScreenTest.h"

namespace {

// The backup record for score 500, 12 games and sound on. Numbers are written as floats, the sound
// switch as a text.
const std::string kRecord500 = R"({"score":500.0,"gamecount":12.0,"sound":"1"})";

bool observing(const void* target, const char* name) {
    return eng::NotificationCenter::getInstance()->isObserving(target, name);
}

class LeaderboardSceneTest : public OnlineScreenTest {
protected:
    // The screenless object the splash keeps.
    LeaderboardScene* screenless() {
        // UIType is static and belongs to the class, so it is set before create() and stays 3
        // until something sets it again.
        LeaderboardScene::UIType = 3;
        LeaderboardScene* board = LeaderboardScene::create();
        // The reference keeps the board alive for the rest of the test, since no scene holds it.
        // The next call replaces it and lets the former board go.
        keep_ = board;
        return board;
    }
    // Writes the player id straight into the data and saves it. No login notification is sent, so
    // an open board is not told. Since save() works on the whole gameData, set the other values
    // first if they should be stored too.
    void logIn(const std::string& pid = "p-1") {
        gameData::getData()->pid = pid;
        gameData::getData()->save();
    }

    eng::RefPtr<LeaderboardScene> keep_;
};

// The key request carries just the game name. A usable key is stored in memory and in the
// key-value store and is followed by one backup under that key; the other replies store nothing
// and send nothing. In both outcomes the board stops observing httpresponse.
TEST_F(LeaderboardSceneTest, FirstLaunchStoresTheDeviceKeyBacksUpQuietlyAndStopsListening) {
    struct Case {
        std::string reply;
        std::string storedKey;  // empty: nothing stored
    };
    const Case cases[] = {
        {R"({"status":"success","devid":"0f3a9c"})", "0f3a9c"},
        {R"({"status":"success"})", ""},                     // no key in it
        {R"({"status":"success","devid":"a b\"c"})", ""},   // not a key the service issues
        {R"({"status":"error","error":"down"})", ""},
        {"<html>busy</html>", ""},
    };
    for (const Case& c : cases) {
        // Starts each case without the key that the one before may have stored; otherwise
        // getUniqueKey() would send no request.
        gameData::resetForTests();
        gameData* data = gameData::getData();
        data->devid.clear();
        data->score = 500;
        data->name = "Ann";
        data->save();
        LeaderboardScene* board = screenless();
        board->getUniqueKey();
        const std::vector<SentRequest> asked = sent();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].command, "devkey");
        EXPECT_EQ(asked[0].body, R"({"game":"Solitaire"})");
        EXPECT_TRUE(board->bQuiet);

        reply("devkey", c.reply);
        EXPECT_EQ(data->devid, c.storedKey) << c.reply;
        EXPECT_EQ(eng::KeyValueStore::getInstance()->getStringForKey("devid"), c.storedKey) << c.reply;
        EXPECT_FALSE(observing(board, notifications::httpresponse)) << c.reply;
        const std::vector<SentRequest> after = sent();
        if (c.storedKey.empty()) {
            EXPECT_TRUE(after.empty()) << c.reply;
        } else {
            ASSERT_EQ(after.size(), 1u);
            // The backup already uses the new key as "did", and the score 500 goes out as 500.0.
            EXPECT_EQ(after[0].body, R"({"game":"Solitaire","did":"0f3a9c","name":"Ann","city":"","cont":"",)"
                                     R"("data":"","scr":500.0})");
        }
    }
    // With a key nothing is asked.
    gameData::getData()->devid = "0f3a9c";
    LeaderboardScene* board = screenless();
    board->getUniqueKey();
    EXPECT_TRUE(sent().empty());
}

// The open screen asks for the key by itself and keeps Post and Backup disabled until it arrives.
// In contrast to the screenless object, it sends no backup when the key comes and goes on
// listening for later replies.
TEST_F(LeaderboardSceneTest, TheSubmitScreenWithoutADeviceKeyPostsOnlyOnceTheKeyHasCome) {
    LeaderboardScene* board = openBoard();
    EXPECT_EQ(sentCommands(), std::vector<std::string>{"devkey"});
    EXPECT_FALSE(board->postButton->isEnabled());
    EXPECT_FALSE(board->backupButton->isEnabled());
    // A tap on the disabled button must send nothing and must not be queued: the check after the
    // key reply finds no late post either.
    tapButton("Post Score");
    EXPECT_TRUE(sent().empty());

    reply("devkey", R"({"status":"success","devid":"k1"})");
    EXPECT_EQ(gameData::getData()->devid, "k1");
    EXPECT_TRUE(board->postButton->isEnabled());
    EXPECT_TRUE(board->backupButton->isEnabled());
    EXPECT_TRUE(sent().empty());  // the screens send no backup of their own for a key
    // Still listening: the next post gets its answer.
    typeInto("name", "Ann");
    tapButton("Post Score");
    const std::vector<SentRequest> posted = sent();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].command, "backup");
    EXPECT_EQ(posted[0].member("name"), "Ann");
    // Posting also takes the typed name over into gameData.
    EXPECT_EQ(gameData::getData()->name, "Ann");
    reply("backup", R"({"status":"success"})");
    EXPECT_EQ(board->submitMessage->getString(), "Score updated Successfully!");
}

// A rank counts only as a text that holds a place. An empty text, markup or a bare number 7 posts
// no notification and sends no backup, yet still ends the listening because the reply itself was a
// success.
TEST_F(LeaderboardSceneTest, AMyRankReplyWithAPlacePostsItAndBacksUp) {
    struct Case {
        std::string reply;
        bool posted;
        bool stillListening;
    };
    const Case cases[] = {
        {R"({"status":"success","rank":"7"})", true, false},
        {R"({"status":"success","rank":""})", false, false},
        {R"({"status":"success","rank":"<b>1</b>"})", false, false},
        {R"({"status":"success","rank":7})", false, false},  // not a text
        {R"({"status":"error"})", false, true},              // a failure: it goes on listening
    };
    for (const Case& c : cases) {
        gameData* data = gameData::getData();
        data->devid = "k1";
        data->score = 500;
        data->games = 12;
        // The list is filled as notifications arrive, so it has to be set up before the reply is
        // fed in.
        std::vector<std::string>& ranks = record(notifications::rankupdate);
        LeaderboardScene* board = screenless();
        board->getMyLeaderboardRank();
        const std::vector<SentRequest> asked = sent();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].body, R"({"game":"Solitaire","devID":"k1","asc":0,"ahead":2,"report":"all"})");

        reply("myrank", c.reply);
        EXPECT_EQ(ranks, c.posted ? std::vector<std::string>{"7"} : std::vector<std::string>{}) << c.reply;
        const std::vector<SentRequest> after = sent();
        if (c.posted) {
            ASSERT_EQ(after.size(), 1u);
            EXPECT_EQ(after[0].command, "backup");
            // The record travels base64-encoded in "data" and is decoded here to compare it as
            // JSON.
            EXPECT_EQ(base64::base64_decode(after[0].member("data")), kRecord500);
        } else {
            EXPECT_TRUE(after.empty()) << c.reply;
        }
        EXPECT_EQ(observing(board, notifications::httpresponse), c.stillListening) << c.reply;
    }
}

// Follows one board through four taps: a filled list, an empty one, the first list again and a
// failed one. The order matters, because the third step relies on rows loaded in the first.
TEST_F(LeaderboardSceneTest, ListsShowTheirRowsAndRankAndKeepThemWhenShownAgain) {
    gameData::getData()->devid = "k1";
    LeaderboardScene* board = openBoard();
    // Drops whatever opening the board sent, so the next check sees the list request alone.
    sent();
    tapButton("Today");
    std::vector<SentRequest> asked = sent();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].body, R"({"game":"Solitaire","report":"daily","did":"k1","count":10,"asc":0,"cat":1})");
    EXPECT_EQ(board->listMessage->getString(), "Loading info...");
    // Rows as they come: a score as text, missing members, an element that is no row.
    reply("topscores", R"({"status":"success","rank":"2","list":[)"
                       R"({"name":"Bo","pid":"x","city":"Rome","cont":"IT","scr":"1500"},)"
                       R"({"name":"Ann","scr":900.4},7,)"
                       R"({"name":"Cy","scr":1e300}]})");
    // Kept for later: after Week has been shown, this same table must still hold its three rows.
    eng::TableView* today = board->scoreTable;
    // Four elements arrive, but the bare 7 is no row, so three remain. Cy counts in spite of a
    // score far beyond the integer range.
    ASSERT_EQ(today->numberOfCells(), 3);
    EXPECT_EQ(board->listMessage->getString(), "");
    EXPECT_EQ(board->rankLabel->getString(), "MY RANK: 2");
    // Collects the label texts of a cell in child order and passes over children of other kinds.
    // Labels nested deeper are not found.
    auto rowTexts = [](eng::TableViewCell* cell) {
        std::vector<std::string> texts;
        for (eng::Node* child : cell->getChildren())
            if (auto* text = dynamic_cast<eng::Label*>(child)) texts.push_back(text->getString());
        return texts;
    };
    // A score sent as text is shown like a number, 900.4 loses its fraction, and a missing city
    // and country leave just the separator.
    EXPECT_EQ(rowTexts(today->cellAtIndex(0)), (std::vector<std::string>{"1.", "1500", "Bo", "Rome / IT"}));
    EXPECT_EQ(rowTexts(today->cellAtIndex(1)), (std::vector<std::string>{"2.", "900", "Ann", " / "}));

    // An empty list: no rows, no "Loading info...", the rank still shown.
    tapButton("Week");
    asked = sent();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].member("report"), "weekly");
    reply("topscores", R"({"status":"success","rank":"5","list":[]})");
    EXPECT_EQ(board->scoreTable->numberOfCells(), 0);
    EXPECT_EQ(board->listMessage->getString(), "");
    EXPECT_EQ(board->rankLabel->getString(), "MY RANK: 5");

    // Today again: its own rows, no new request.
    tapButton("Today");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(today->numberOfCells(), 3);
    // Makes the table build its cells afresh, so the row data itself must have survived the
    // switch, not merely cells already on show.
    today->reloadData();
    EXPECT_EQ(rowTexts(today->cellAtIndex(0))[2], "Bo");

    // A failed list says so in red.
    tapButton("All Time");
    asked = sent();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].member("cat"), "1");
    reply("topscores", "not json");
    EXPECT_EQ(board->listMessage->getString(), "Error! while retrieving list");
    EXPECT_EQ(board->listMessage->getTextColor().r, 220);
}

// Restore needs a player, so the tap opens the login panel and loginAction remembers the restore
// as 2. The request goes out once a login result is reported, whatever that result is.
TEST_F(LeaderboardSceneTest, APendingActionRunsWhenTheLoginIsReportedEvenAFailedOne) {
    gameData::getData()->devid = "k1";
    LeaderboardScene* board = openBoard();
    sent();
    tapButton("Restore Score");  // logged out: the login panel first
    EXPECT_TRUE(board->bPopup);
    EXPECT_EQ(board->loginAction, 2);
    EXPECT_FALSE(board->nameBox->isVisibleInTree());  // the submit screen is hidden
    EXPECT_EQ(all<LoginDialog>().size(), 1u);
    EXPECT_TRUE(sent().empty());

    host::onLoginResult("", "", "", false);  // "userloggedin" with "0"
    EXPECT_EQ(board->loginLabel->getString(), "Login");
    const std::vector<SentRequest> after = sent();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].command, "restore");
    // The failed login left no player id, so "pid" is empty.
    EXPECT_EQ(after[0].body, R"({"game":"Solitaire","pid":""})");

    // The host's verified login runs it with the new player id.
    host::onLoginResult("ann", "pw", "p-9", true);
    EXPECT_EQ(board->loginLabel->getString(), "Logout");
    EXPECT_EQ(sent()[0].member("pid"), "p-9");
}

// Logged out, a successful backup is the end of the matter. Logged in, it is followed by one
// activation that ties device key k1 to player p-1, and the success message waits for that second
// reply.
TEST_F(LeaderboardSceneTest, ABackupBindsToTheLoggedInPlayerWithOneActivation) {
    gameData* data = gameData::getData();
    data->devid = "k1";
    data->score = 500;
    data->games = 12;
    LeaderboardScene* board = openBoard();
    sent();
    // Logged out, a post is kept for the device only.
    tapButton("Post Score");
    ASSERT_EQ(sentCommands(), std::vector<std::string>{"backup"});
    reply("backup", R"({"status":"success"})");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(board->submitMessage->getString(), "Score updated Successfully!");

    // Changes the player under the open board, which must therefore look at the current id when
    // the backup reply comes.
    logIn("p-1");
    tapButton("Backup Score");
    const std::vector<SentRequest> backup = sent();
    ASSERT_EQ(backup.size(), 1u);
    EXPECT_EQ(base64::base64_decode(backup[0].member("data")), kRecord500);
    reply("backup", R"({"status":"success"})");
    const std::vector<SentRequest> activation = sent();
    ASSERT_EQ(activation.size(), 1u);
    EXPECT_EQ(activation[0].command, "activate");
    EXPECT_EQ(activation[0].body, R"({"game":"Solitaire","did":"k1","pid":"p-1"})");
    reply("activate", R"({"status":"success"})");
    EXPECT_EQ(board->submitMessage->getString(), "Score backedup Successfully!");
    // The activation's success starts no further request, so the chain ends here.
    EXPECT_TRUE(sent().empty());

    reply("activate", R"({"status":"error","error":"unknown player"})");
    EXPECT_EQ(board->submitMessage->getString(), "Error!");
    EXPECT_EQ(data->devid, "k1");  // only an unknown device key costs the key
}

// Each case starts from score 500, 12 games and sound on, and the fields below give what must be
// there afterwards. Members are applied one by one, so a missing or unusable one keeps its old
// value while the others still count. A record that is not a JSON object changes nothing and
// reports an error.
TEST_F(LeaderboardSceneTest, ARestoreAppliesWhatTheRecordHoldsAndNeverWipesTheScore) {
    struct Case {
        std::string record;
        int score;
        double games;
        bool sound;
        const char* message;
    };
    // 900.7 is cut to 900 and 1e30 is held at 2147483647, the largest 32-bit int. A score given as
    // words and a negative game count are ignored.
    const Case cases[] = {
        {R"({"score":900.0,"gamecount":3.0,"sound":"0"})", 900, 3, false, "Score restored Successfully!"},
        {R"({"score":900.7,"gamecount":3.0})", 900, 3, true, "Score restored Successfully!"},
        {R"({"sound":"0"})", 500, 12, false, "Score restored Successfully!"},  // no score: kept
        {R"({"score":"lots","gamecount":-4})", 500, 12, true, "Score restored Successfully!"},
        {R"({"score":1e30})", 2147483647, 12, true, "Score restored Successfully!"},
        {"", 500, 12, true, "Error!"},            // a backup sent with empty data
        {"[1,2]", 500, 12, true, "Error!"},
        {"{\"score\":", 500, 12, true, "Error!"},
    };
    for (const Case& c : cases) {
        gameData::resetForTests();
        gameData* data = gameData::getData();
        data->devid = "k1";
        data->score = 500;
        data->games = 12;
        data->sound = true;
        // Saving after the values are set puts 500 into the store, which the check of the stored
        // score relies on when a restore fails.
        logIn();
        std::vector<std::string>& inventory = record(notifications::updateinventory);
        LeaderboardScene* board = openBoard();
        tapButton("Restore Score");
        // The requests from opening the board were not cleared, so the restore is looked for at
        // the end.
        EXPECT_EQ(sent().back().body, R"({"game":"Solitaire","pid":"p-1"})");
        reply("restore", R"({"status":"success","backup":")" + base64::base64_encode(c.record) + "\"}");
        EXPECT_EQ(data->score, c.score) << c.record;
        EXPECT_EQ(data->games, c.games) << c.record;
        EXPECT_EQ(data->sound, c.sound) << c.record;
        EXPECT_EQ(board->submitMessage->getString(), c.message) << c.record;
        const bool applied = std::string(c.message) != "Error!";
        // An applied record announces the resulting score once, even if the record held none: the
        // sound-only case posts "500". A refused record announces nothing.
        EXPECT_EQ(inventory, applied ? std::vector<std::string>{std::to_string(c.score)} : std::vector<std::string>{});
        // The score is saved; the sound switch stays as it was stored.
        EXPECT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey("score"), applied ? c.score : 500) << c.record;
        EXPECT_TRUE(eng::KeyValueStore::getInstance()->getBoolForKey("sound", true)) << c.record;
    }
}

// An "unknown device key" error clears the key in memory and in the store, disables posting and
// asks for a new key at once. The failed post is not sent again by itself; the player taps once
// more and the request carries the fresh key.
TEST_F(LeaderboardSceneTest, AKeyTheServiceNoLongerKnowsIsReplacedSoTheNextPostWorks) {
    gameData* data = gameData::getData();
    data->devid = "lost";
    LeaderboardScene* board = openBoard();
    sent();
    tapButton("Post Score");
    sent();
    reply("backup", R"({"status":"error","error":"unknown device key"})");
    EXPECT_EQ(board->submitMessage->getString(), "Error!");
    EXPECT_EQ(data->devid, "");
    // With "?" as the default, an empty result shows that an empty text was really stored and the
    // entry is not just absent.
    EXPECT_EQ(eng::KeyValueStore::getInstance()->getStringForKey("devid", "?"), "");
    EXPECT_FALSE(board->postButton->isEnabled());
    EXPECT_EQ(sentCommands(), std::vector<std::string>{"devkey"});
    reply("devkey", R"({"status":"success","devid":"fresh"})");
    EXPECT_TRUE(board->postButton->isEnabled());
    tapButton("Post Score");
    EXPECT_EQ(sent()[0].member("did"), "fresh");
}

// The player name arrives encrypted and passes through the host's Decrypt, while city and country
// come as plain text. An empty result from Decrypt must not overwrite the name already kept, but
// the other members are still taken.
TEST_F(LeaderboardSceneTest, AProfileSyncFillsTheBoxesAndNeverWipesTheName) {
    gameData* data = gameData::getData();
    data->devid = "k1";
    data->name = "Old";
    logIn("p-1");
    LeaderboardScene* board = openBoard();
    sent();
    tapButton("Sync Profile");
    EXPECT_EQ(sent()[0].body, R"({"pid":"p-1"})");

    reply("profile", R"({"status":"error","error":"unknown player"})");
    EXPECT_EQ(board->submitMessage->getString(), "Error! while retrieving profile");
    EXPECT_EQ(data->city, "");

    // Fixes what the host returns for Decrypt, so this answer decides the outcome and the name in
    // the reply can be arbitrary text.
    host->setAnswer("Decrypt", std::string());  // the name does not decrypt: the one kept stays
    reply("profile", R"({"status":"success","name":"garbled","city":"Oslo","cont":"NO"})");
    EXPECT_EQ(board->submitMessage->getString(), "Successfully fetched profile data!");
    EXPECT_EQ(data->name, "Old");
    EXPECT_EQ(data->city, "Oslo");

    host->setAnswer("Decrypt", std::string("Ann B"));
    reply("profile", R"({"status":"success","name":"sealed","city":"Bergen","cont":"NO"})");
    EXPECT_EQ(data->name, "Ann B");
    EXPECT_EQ(eng::KeyValueStore::getInstance()->getStringForKey("city"), "Bergen");
    // The open screen is refreshed along with the data, without being opened again.
    EXPECT_EQ(board->nameBox->getText(), "Ann B");
    EXPECT_EQ(board->countryBox->getText(), "NO");
}

TEST_F(LeaderboardSceneTest, CloseStopsListeningShowsTheAdsAndLeaves) {
    gameData::getData()->devid = "k1";
    LeaderboardScene* board = openBoard();
    // Holds the board past its own closing, so the observer checks below still concern a living
    // object.
    eng::RefPtr<LeaderboardScene> keep(board);
    // Clears the host calls made while opening, so that showAds must be the single call caused by
    // Close.
    host->takeCalls();
    tapButton("Close");
    for (const char* name : {notifications::httpresponse, notifications::userloggedin, notifications::enabledisbalelead})
        EXPECT_FALSE(observing(board, name)) << name;
    ASSERT_EQ(host->calls().size(), 1u);
    EXPECT_EQ(host->calls()[0].method, "showAds");
    EXPECT_EQ(host->calls()[0].arguments[0], host::Value(1));
    // Gives the director a little time to leave the scene, after which one scene remains on the
    // stack.
    advance(0.05);
    EXPECT_EQ(eng::Director::getInstance()->getSceneStackSize(), 1u);
}

}  // namespace
