// The core's native callbacks, called by the JVM through the Java test host's
// native methods, as a host app calls them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostClassTest.h"
#include "TestJvm.h"
#include "WrapperCases.h"
#include "record/gameData.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/host/PostRecorder.h"

namespace {

class JniCallbacksTest : public HostClassTest {
protected:
    JNIEnv* env() { return testjvm::env(); }
    // The signature takes part in the lookup, so a native method declared with other parameters or
    // another return type is not found even if its name matches.
    jmethodID native(const char* name, const char* signature) {
        jmethodID method = env()->GetStaticMethodID(testjvm::hostClass(), name, signature);
        EXPECT_NE(method, nullptr) << name;
        return method;
    }
    // Made from UTF-16 by the JVM itself, independent of the core's conversion.
    jstring javaText(const std::u16string& text) {
        // The length counts UTF-16 units and not characters: a character outside the basic plane
        // counts as two.
        return env()->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
    }
    // Serves the callbacks that take one string and return nothing. The exception check comes
    // right after the call, because most JNI functions may not be called while an exception is
    // pending.
    void callWithText(const char* name, jstring text) {
        env()->CallStaticVoidMethod(testjvm::hostClass(), native(name, "(Ljava/lang/String;)V"), text);
        testjvm::expectNoException(name);
    }
    void httpResponse(jstring command, jstring body) {
        env()->CallStaticVoidMethod(testjvm::hostClass(),
                                    native("ApiHTTPResponse", "(Ljava/lang/String;Ljava/lang/String;)V"), command, body);
        testjvm::expectNoException("ApiHTTPResponse");
    }
    // The three texts go over in the order user id, password, player id, which is also the order
    // of the native signature.
    void loginResult(const std::u16string& uid, const std::u16string& pwd, const std::u16string& pid, bool success) {
        env()->CallStaticVoidMethod(
            testjvm::hostClass(),
            native("ApiLoginResult", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V"), javaText(uid),
            javaText(pwd), javaText(pid), success ? JNI_TRUE : JNI_FALSE);
        testjvm::expectNoException("ApiLoginResult");
    }

    // The recorder is a member, so it observes from the fixture's construction on, before SetUp()
    // runs.
    PostRecorder recorder{{"gotoMenuScreen", "assigninappads", "networkconnection", "rankupdate", "challengestart",
                           "userloggedin", "httpresponse"}};
    // Refers to the recorder's own list and so has to be declared after it.
    std::vector<Post>& posts = recorder.posts;
};

// Has to spell the same text as exoticText, its UTF-8 counterpart, since the tests send this one
// and compare with that one. The playing card needs a surrogate pair here and four bytes there.
const std::u16string exoticUtf16 = u"Solit\u00e4r \u2660 \U0001F0A1 \u65e5";

TEST_F(JniCallbacksTest, TextCallbacksPostTheirNotificationWithTheHostText) {
    struct Case {
        const char* callback;
        const char* notification;
    };
    for (const Case& c : {Case{"ApiLaunchMenuScreen", "gotoMenuScreen"}, Case{"ApiInAppAdResponse", "assigninappads"},
                          Case{"ApiRankUpdate", "rankupdate"}}) {
        SCOPED_TRACE(c.callback);
        // The recorder lives through the whole loop, so the posts of the previous callback have to
        // go first.
        posts.clear();
        callWithText(c.callback, javaText(exoticUtf16));
        // A null Java string must arrive as an empty text object and not as a post without an
        // object.
        callWithText(c.callback, nullptr);
        EXPECT_EQ(posts, (std::vector<Post>{{c.notification, exoticText}, {c.notification, ""}}));
    }
}

TEST_F(JniCallbacksTest, NetworkConnectPostsOneOrZero) {
    jmethodID connect = native("ApiNetworkConnect", "(Z)V");
    env()->CallStaticVoidMethod(testjvm::hostClass(), connect, JNI_TRUE);
    testjvm::expectNoException("ApiNetworkConnect");
    env()->CallStaticVoidMethod(testjvm::hostClass(), connect, JNI_FALSE);
    testjvm::expectNoException("ApiNetworkConnect");
    EXPECT_EQ(posts, (std::vector<Post>{{"networkconnection", "1"}, {"networkconnection", "0"}}));
}

TEST_F(JniCallbacksTest, HttpResponseWrapsBodyAndCommandIntoOneCompactEnvelope) {
    // Quotes, a backslash, a line break and characters outside ASCII must all come back intact.
    httpResponse(javaText(u"login"), javaText(u"{\"status\":\"success\",\"name\":\"a\\b\n" + exoticUtf16 + u"\"}"));
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].name, "httpresponse");
    // The lone backslash is doubled and the line break becomes a backslash and an n, while the
    // characters outside ASCII pass through as plain UTF-8.
    EXPECT_EQ(posts[0].text, "{\"data\":\"{\\\"status\\\":\\\"success\\\",\\\"name\\\":\\\"a\\\\b\\n" + exoticText +
                                 "\\\"}\",\"command\":\"login\"}");
}

TEST_F(JniCallbacksTest, HttpResponseWithAnEmptyOrNullBodyPostsNothing) {
    httpResponse(javaText(u"devkey"), javaText(u""));
    httpResponse(javaText(u"devkey"), nullptr);
    EXPECT_TRUE(posts.empty());
    // Only the body decides whether anything is posted; a null command merely becomes an empty
    // string in the envelope.
    httpResponse(nullptr, javaText(u"{}"));
    EXPECT_EQ(posts, (std::vector<Post>{{"httpresponse", "{\"data\":\"{}\",\"command\":\"\"}"}}));
}

TEST_F(JniCallbacksTest, SuccessfulLoginStoresTheAccountAndPostsOne) {
    loginResult(u"player\u00e9", u"secret", u"pid-42", true);
    gameData* data = gameData::getData();
    EXPECT_EQ(data->uid, "player\xC3\xA9");
    EXPECT_EQ(data->pwd, "secret");
    EXPECT_EQ(data->pid, "pid-42");
    EXPECT_EQ(posts, (std::vector<Post>{{"userloggedin", "1"}}));
    // Saved: the user and player ids are in the store, the password is not.
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    // The accented letter arrives as one UTF-16 unit and is stored as the two bytes C3 A9.
    EXPECT_EQ(store->getStringForKey("uid"), "player\xC3\xA9");
    EXPECT_EQ(store->getStringForKey("pid"), "pid-42");
    EXPECT_FALSE(store->hasKey("pwd"));
}

TEST_F(JniCallbacksTest, FailedLoginChangesNothingAndPostsZero) {
    gameData* data = gameData::getData();
    data->uid = "before";
    data->pwd = "old";
    data->pid = "p1";
    // All three texts differ from the values set above, so a partial overwrite would be noticed in
    // whichever field it touched.
    loginResult(u"intruder", u"guess", u"p2", false);
    EXPECT_EQ(data->uid, "before");
    EXPECT_EQ(data->pwd, "old");
    EXPECT_EQ(data->pid, "p1");
    // The values above were set on the record without saving, so this key could only come from the
    // login callback.
    EXPECT_FALSE(eng::KeyValueStore::getInstance()->hasKey("uid"));
    EXPECT_EQ(posts, (std::vector<Post>{{"userloggedin", "0"}}));
}

TEST_F(JniCallbacksTest, StartChallengeSavesTheGameDataAndPostsWithoutObject) {
    gameData::getData()->score = 321;
    callWithText("ApiStartChallenge", javaText(u"ignored"));
    // The score was set in memory only; finding 321 in the store shows that the callback itself
    // saved the record.
    EXPECT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey("score"), 321);
    EXPECT_EQ(posts, (std::vector<Post>{{"challengestart", "<none>"}}));
}

TEST_F(JniCallbacksTest, BackupHandsTheHostAnEmptyString) {
    auto text = static_cast<jstring>(
        env()->CallStaticObjectMethod(testjvm::hostClass(), native("ApiOnBackup", "()Ljava/lang/String;")));
    testjvm::expectNoException("ApiOnBackup");
    // The host must get a real string object of length zero, which is not the same as null.
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(env()->GetStringLength(text), 0);
    env()->DeleteLocalRef(text);
}

TEST_F(JniCallbacksTest, TheCallbacksWithNothingToDoAreFoundAndDoNothing) {
    jclass host = testjvm::hostClass();
    // An unresolved native method would throw UnsatisfiedLinkError.
    env()->CallStaticVoidMethod(host, native("ApiScoreRestore", "(Ljava/lang/String;)V"), javaText(u"x"));
    testjvm::expectNoException("ApiScoreRestore");
    // The arguments only have to fit the signatures; none of these values may lead to a post, as
    // the empty list at the end shows.
    env()->CallStaticVoidMethod(host, native("ApiScoreUpdate", "(I)V"), 5);
    testjvm::expectNoException("ApiScoreUpdate");
    env()->CallStaticVoidMethod(host, native("ApiCoinUpdate", "(I)V"), 6);
    testjvm::expectNoException("ApiCoinUpdate");
    env()->CallStaticVoidMethod(host, native("ApiMiniGameDisabled", "(Z)V"), JNI_TRUE);
    testjvm::expectNoException("ApiMiniGameDisabled");
    EXPECT_TRUE(posts.empty());
}

}  // namespace
