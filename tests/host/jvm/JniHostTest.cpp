// The JNI host against a real JVM and the Java test host class.
#include <gtest/gtest.h>

#include <thread>

#include "TestJvm.h"
#include "WrapperCases.h"
#include "app/gameData.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "host/Host.h"
#include "host/javaInvoke.h"

namespace {

// The lines the bridge logged under its tag.
std::vector<std::string> bridgeLines(const std::string& captured) {
    std::vector<std::string> lines;
    const std::string prefix = "[JavaInvoke] ";
    std::size_t start = 0;
    while (start < captured.size()) {
        std::size_t end = captured.find('\n', start);
        if (end == std::string::npos) end = captured.size();
        const std::string line = captured.substr(start, end - start);
        if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
        start = end + 1;
    }
    return lines;
}

class JniHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(testjvm::hostClass(), nullptr) << "the Java test host is not on $SOLITAIRE_TEST_CLASS_PATH";
        char pattern[] = "/tmp/solitaire-jvm-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        eng::FileUtils::setUserDataDirectory(pattern);
        eng::KeyValueStore::setDirectory(pattern);
        gameData::resetForTests();
        // The test's own local references go when the test ends.
        ASSERT_EQ(testjvm::env()->PushLocalFrame(64), JNI_OK);
        testjvm::clearHost();
    }
    void TearDown() override { testjvm::env()->PopLocalFrame(nullptr); }
};

TEST_F(JniHostTest, EveryWrapperReachesItsHostMethodWithItsArgumentsAndReturnsTheAnswer) {
    gameData::getData()->devid = "device-7";
    for (const WrapperCase& wrapper : wrapperCases()) {
        SCOPED_TRACE(wrapper.wrapper);
        testjvm::clearHost();
        if (!wrapper.answer.empty()) testjvm::setAnswer(wrapper.hostMethod, wrapper.answer);
        EXPECT_EQ(wrapper.call(), wrapper.result);
        EXPECT_EQ(testjvm::takeCalls(), wrapper.recordedCall);
    }
}

TEST_F(JniHostTest, NullTextFromTheHostReadsAsEmptyText) {
    testjvm::setAnswer("QueryConsent", "null");
    EXPECT_EQ(javaInvoke::QueryConsent(), "");
    EXPECT_EQ(javaInvoke::Encrypt("a", "b", "c"), "");  // no answer set: the host returns null
}

TEST_F(JniHostTest, AHostMethodThatThrowsGivesTheDefaultAndLeavesNoExceptionPending) {
    testjvm::setAnswer("isAppOpenAd", "!throw");
    testing::internal::CaptureStderr();
    EXPECT_EQ(javaInvoke::isAppOpenAd(), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(testjvm::env()->ExceptionCheck());
    EXPECT_EQ(bridgeLines(log), std::vector<std::string>{"Static method isAppOpenAd threw an exception"});
    testjvm::setAnswer("isAppOpenAd", "1");
    EXPECT_EQ(javaInvoke::isAppOpenAd(), 1);
}

TEST_F(JniHostTest, AMissingStaticMethodGivesTheDefaultAfterOneLogLine) {
    struct Missing {
        const char* method;
        const char* signature;
    };
    // An unknown name, and a known name with another signature.
    for (const Missing& missing : {Missing{"noSuchMethod", "(Ljava/lang/String;)V"}, Missing{"isAppOpenAd", "()Z"}}) {
        SCOPED_TRACE(missing.method);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(host::currentHost().call(missing.method, missing.signature, {std::string("x")}).has_value());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(bridgeLines(log), std::vector<std::string>{std::string("Failed to find static method id of ") +
                                                             missing.method});
        EXPECT_FALSE(testjvm::env()->ExceptionCheck());
    }
    EXPECT_EQ(testjvm::takeCalls(), "");
}

TEST_F(JniHostTest, MethodInfoLetsACallerMakeTheCallItself) {
    JniMethodInfo info;
    ASSERT_TRUE(javaInvoke::getStaticMethodInfo(info, "showCrossAd", "(II)V"));
    EXPECT_EQ(info.env, testjvm::env());
    info.env->CallStaticVoidMethod(info.classID, info.methodID, 3, 1);
    testjvm::expectNoException("showCrossAd");
    info.env->DeleteLocalRef(info.classID);
    EXPECT_EQ(testjvm::takeCalls(), "showCrossAd i:3 i:1");
}

TEST_F(JniHostTest, AThreadWithoutAnEnvironmentIsAttachedOnItsFirstCall) {
    testjvm::setAnswer("isAppOpenAdEnabled", "5");
    int answer = -1;
    bool attachedAfterwards = false;
    std::thread worker([&] {
        answer = javaInvoke::isAppOpenAdEnabled();
        JNIEnv* env = nullptr;
        attachedAfterwards = testjvm::vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK;
        // The bridge never detaches; a thread that ends must, for the JVM's sake.
        testjvm::vm()->DetachCurrentThread();
    });
    worker.join();
    EXPECT_EQ(answer, 5);
    EXPECT_TRUE(attachedAfterwards);
}

}  // namespace
