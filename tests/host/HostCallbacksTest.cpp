// The host's events as scripts and the desktop host deliver them: by callback
// name, through the same functions as the exported JNI callbacks.
#include <gtest/gtest.h>

#include <thread>

#include "HostFixture.h"
#include "PostRecorder.h"
#include "engine/platform/KeyValueStore.h"
#include "host/HostCallbacks.h"
#include "host/Notifications.h"

namespace {

using host::Arguments;
using host::Value;

class HostCallbacksTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();  // resets the notification centre, so the recorder comes after it
        // Only these seven names are observed, so posts() stays silent about a notification
        // outside the list; a test of another one has to add its name here first.
        recording = std::make_unique<PostRecorder>(std::vector<std::string>{
            notifications::gotoMenuScreen, notifications::assigninappads, notifications::rankupdate,
            notifications::networkconnection, notifications::challengestart, notifications::userloggedin,
            notifications::httpresponse});
    }
    void TearDown() override {
        // The recorder's destructor takes its observers out of the notification centre, so it has
        // to run before the base fixture tears the engine down.
        recording.reset();
        HostTest::TearDown();
    }
    std::vector<Post>& posts() { return recording->posts; }

    std::unique_ptr<PostRecorder> recording;
    std::string error;

    // Clearing the error first means a reason left by an earlier refusal cannot satisfy the check
    // of a later one.
    bool deliver(const std::string& name, const Arguments& arguments) {
        error.clear();
        return host::deliverCallback(name, arguments, &error);
    }
};

TEST_F(HostCallbacksTest, EachCallbackPostsItsNotification) {
    EXPECT_TRUE(deliver("ApiLaunchMenuScreen", {std::string("menu")}));
    EXPECT_TRUE(deliver("ApiInAppAdResponse", {std::string("1")}));
    EXPECT_TRUE(deliver("ApiRankUpdate", {std::string("12")}));
    EXPECT_TRUE(deliver("ApiRankUpdate", {Value{}}));  // a null string reads as empty text
    EXPECT_TRUE(deliver("ApiNetworkConnect", {true}));
    EXPECT_TRUE(deliver("ApiNetworkConnect", {false}));
    EXPECT_TRUE(deliver("ApiStartChallenge", {std::string("unused")}));
    // These five are accepted without arguments, yet none of them may add a row to the list
    // expected below.
    for (const char* quiet : {"ApiScoreRestore", "ApiScoreUpdate", "ApiCoinUpdate", "ApiMiniGameDisabled", "ApiOnBackup"})
        EXPECT_TRUE(deliver(quiet, {})) << quiet << ": " << error;
    // The comparison covers order and count too. The challenge text "unused" is dropped, so its
    // post carries no object at all, unlike the null rank, which carries an empty text.
    EXPECT_EQ(posts(), (std::vector<Post>{{"gotoMenuScreen", "menu"},
                                                 {"assigninappads", "1"},
                                                 {"rankupdate", "12"},
                                                 {"rankupdate", ""},
                                                 {"networkconnection", "1"},
                                                 {"networkconnection", "0"},
                                                 {"challengestart", "<none>"}}));
    EXPECT_EQ(host::onBackup(), "");
}

TEST_F(HostCallbacksTest, UnknownNamesAndWrongArgumentsAreRefusedWithAReason) {
    EXPECT_FALSE(deliver("ApiNoSuchThing", {}));
    EXPECT_NE(error.find("ApiNoSuchThing"), std::string::npos);
    EXPECT_FALSE(deliver("ApiLaunchMenuScreen", {}));
    EXPECT_NE(error.find("takes 1"), std::string::npos);
    // Arguments are matched by kind and not converted: a text is no boolean, and in the next call
    // neither is the integer 1.
    EXPECT_FALSE(deliver("ApiNetworkConnect", {std::string("yes")}));
    EXPECT_FALSE(deliver("ApiLoginResult", {std::string("u"), std::string("p"), std::string("i"), 1}));
    EXPECT_TRUE(posts().empty());
}

TEST_F(HostCallbacksTest, LoginResultStoresTheAccountOnlyOnSuccess) {
    gameData* data = gameData::getData();
    data->uid = "old-user";
    data->pid = "old-pid";
    ASSERT_TRUE(deliver("ApiLoginResult", {std::string("u"), std::string("p"), std::string("i"), false}));
    // The old values were set on the record only, so they show that a failed login does not
    // overwrite memory, while the missing key shows that it does not save either.
    EXPECT_EQ(data->uid, "old-user");
    EXPECT_EQ(data->pid, "old-pid");
    EXPECT_FALSE(eng::KeyValueStore::getInstance()->hasKey("uid"));

    ASSERT_TRUE(deliver("ApiLoginResult", {std::string("ann"), std::string("pw"), std::string("p-9"), true}));
    EXPECT_EQ(data->uid, "ann");
    EXPECT_EQ(data->pwd, "pw");
    EXPECT_EQ(data->pid, "p-9");
    EXPECT_EQ(eng::KeyValueStore::getInstance()->getStringForKey("pid"), "p-9");
    // The password reaches the record in memory but is kept out of the store.
    EXPECT_FALSE(eng::KeyValueStore::getInstance()->hasKey("pwd"));
    // The posts are not cleared between the two logins, so the failed one comes first with "0" and
    // the successful one follows with "1".
    EXPECT_EQ(posts(), (std::vector<Post>{{"userloggedin", "0"}, {"userloggedin", "1"}}));
}

TEST_F(HostCallbacksTest, HttpResponseEnvelopeIsValidJsonWhateverTheBodyHolds) {
    host::onHTTPResponse("topscores", "");
    EXPECT_TRUE(posts().empty());
    // Control characters are escaped; bytes that are not UTF-8 become U+FFFD.
    host::onHTTPResponse("topscores", std::string("a\x01\"\xFF", 4));
    ASSERT_EQ(posts().size(), 1u);
    // The four input bytes are a, 0x01, a quote and 0xFF. The last one alone grows to the three
    // bytes EF BF BD, and "data" comes before "command".
    EXPECT_EQ(posts()[0].text, "{\"data\":\"a\\u0001\\\"\xEF\xBF\xBD\",\"command\":\"topscores\"}");
}

TEST_F(HostCallbacksTest, EventsFromAnotherThreadArriveOnTheMainThreadAtTheNextFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id deliveredOn;
    std::thread worker([&] {
        // Capturing by reference works because the queued function runs inside advance() below,
        // while the test's locals are still alive.
        host::deliverOnMainThread([&] {
            deliveredOn = std::this_thread::get_id();
            host::onHTTPResponse("devkey", "{\"status\":\"success\"}");
        });
    });
    worker.join();
    // The worker has already ended here, so an empty list proves that the event was queued and not
    // delivered on the worker.
    EXPECT_TRUE(posts().empty());
    advance(1.0 / 60);
    EXPECT_EQ(deliveredOn, mainThread);
    // The body is itself JSON but travels as a string, so its quotes are escaped and a receiver
    // has to parse twice.
    EXPECT_EQ(posts(),
              (std::vector<Post>{{"httpresponse", "{\"data\":\"{\\\"status\\\":\\\"success\\\"}\",\"command\":\"devkey\"}"}}));
}

}  // namespace
