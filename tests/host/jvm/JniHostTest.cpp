// The JNI host against a real JVM and the Java test host class.
#include <gtest/gtest.h>

#include <thread>

#include "HostClassTest.h"
#include "TestJvm.h"
#include "WrapperCases.h"
#include "record/gameData.h"
#include "host/Host.h"
#include "host/javaInvoke.h"

namespace {

class JniHostTest : public HostClassTest {
protected:
    void SetUp() override {
        HostClassTest::SetUp();
        // A failed assertion in the base SetUp() leaves only that function, so control still comes
        // back here. Without this check clearHost() would work on a host class that was never
        // found.
        if (!HasFatalFailure()) testjvm::clearHost();
    }
};

TEST_F(JniHostTest, EveryWrapperReachesItsHostMethodWithItsArgumentsAndReturnsTheAnswer) {
    // Set before the loop because wrappers may read the device id from the game record, as
    // updateTopScore does.
    gameData::getData()->devid = "device-7";
    for (const WrapperCase& wrapper : wrapperCases()) {
        SCOPED_TRACE(wrapper.wrapper);
        // Each case starts with no calls and no answers, so neither can leak into the next
        // wrapper.
        testjvm::clearHost();
        if (!wrapper.answer.empty()) testjvm::setAnswer(wrapper.hostMethod, wrapper.answer);
        EXPECT_EQ(wrapper.call(), wrapper.result);
        // The return value and the call as the Java side saw it are compared separately, so a
        // wrong argument shows even if the answer is right.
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
    // The log goes to standard error, so it is captured around just the call that should write it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(javaInvoke::isAppOpenAd(), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(testjvm::env()->ExceptionCheck());
    EXPECT_EQ(testjvm::bridgeLines(log), std::vector<std::string>{"Static method isAppOpenAd threw an exception"});
    testjvm::setAnswer("isAppOpenAd", "1");
    // The same method works again at once, so the exception leaves no lasting mark on it.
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
        // Goes to the host directly, below the wrappers. An empty optional means the call could
        // not be made.
        EXPECT_FALSE(host::currentHost().call(missing.method, missing.signature, {std::string("x")}).has_value());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testjvm::bridgeLines(log), std::vector<std::string>{std::string("Failed to find static method id of ") +
                                                             missing.method});
        EXPECT_FALSE(testjvm::env()->ExceptionCheck());
    }
    // Neither lookup may end in a call to some similar method.
    EXPECT_EQ(testjvm::takeCalls(), "");
}

TEST_F(JniHostTest, MethodInfoLetsACallerMakeTheCallItself) {
    JniMethodInfo info;
    ASSERT_TRUE(javaInvoke::getStaticMethodInfo(info, "showCrossAd", "(II)V"));
    EXPECT_EQ(info.env, testjvm::env());
    info.env->CallStaticVoidMethod(info.classID, info.methodID, 3, 1);
    testjvm::expectNoException("showCrossAd");
    // The class reference is a local one handed to the caller, who has to release it.
    info.env->DeleteLocalRef(info.classID);
    EXPECT_EQ(testjvm::takeCalls(), "showCrossAd i:3 i:1");
}

TEST_F(JniHostTest, AThreadWithoutAnEnvironmentIsAttachedOnItsFirstCall) {
    testjvm::setAnswer("isAppOpenAdEnabled", "5");
    // Starts at a value that is neither the default 0 nor the answer 5, so it is clear whether the
    // worker got a result.
    int answer = -1;
    bool attachedAfterwards = false;
    std::thread worker([&] {
        answer = javaInvoke::isAppOpenAdEnabled();
        JNIEnv* env = nullptr;
        // GetEnv succeeds only on an attached thread, so it is asked after the wrapper call and
        // before the detach.
        attachedAfterwards = testjvm::vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK;
        // The bridge never detaches; a thread that ends must, for the JVM's sake.
        testjvm::vm()->DetachCurrentThread();
    });
    worker.join();
    EXPECT_EQ(answer, 5);
    EXPECT_TRUE(attachedAfterwards);
}

}  // namespace
