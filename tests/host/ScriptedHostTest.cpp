/*
 * Drives the javaInvoke wrappers against a scripted host, which records each call and gives back
 * prepared answers. Answers are set by host method name, either directly or from JSON, and the
 * wrappers turn them into their own result types. Recorded calls pile up until takeCalls() hands
 * them over. The last test removes the host to pin down what the wrappers return without one.
 */
#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "HostFixture.h"
#include "host/javaInvoke.h"
#include "host/scripted/ScriptedHostJson.h"

namespace {

using host::Value;

class ScriptedHostTest : public HostTest {};

TEST_F(ScriptedHostTest, RecordsEveryCallWithItsHostMethodSignatureAndArgumentsInHostOrder) {
    // The device id is not passed to updateTopScore below; the wrapper reads it from the game
    // record.
    gameData::getData()->devid = "dev-1";
    javaInvoke::showAd(2);
    javaInvoke::executeHTTPRequest("login", "/users.svc/Rest/valid1", "{\"uid\":\r\n\"a\"}\n");
    javaInvoke::updateTopScore("77", 3);
    javaInvoke::startStopBannerAds(false);
    const auto calls = scripted->takeCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].method, "showFSAds");
    EXPECT_EQ(calls[0].signature, "(I)V");
    EXPECT_EQ(calls[0].arguments, (host::Arguments{2}));
    EXPECT_EQ(calls[1].method, "ExecuteRequest");
    // The host takes path, body and command, while the wrapper takes the command first. The body
    // loses its two line feeds but keeps the carriage return.
    EXPECT_EQ(calls[1].arguments,
              (host::Arguments{std::string("/users.svc/Rest/valid1"), std::string("{\"uid\":\r\"a\"}"), std::string("login")}));
    EXPECT_EQ(calls[2].arguments,
              (host::Arguments{std::string("Solitaire"), std::string("dev-1"), std::string("77"), 3}));
    EXPECT_EQ(calls[3].arguments, (host::Arguments{false}));
    // Taking the calls also empties the record.
    EXPECT_TRUE(scripted->calls().empty());
}

TEST_F(ScriptedHostTest, AnswersStayOrFollowTheirSequenceAndAMissingMethodGivesTheDefault) {
    scripted->setAnswer("QueryConsent", std::string("0"));
    // A sequence moves on by one answer per call: 2, 2, then 1.
    scripted->setAnswers("isAppOpenAd", {2, 2, 1});
    scripted->setMissing("getNetworkStatus");
    EXPECT_EQ(javaInvoke::QueryConsent(), "0");
    EXPECT_EQ(javaInvoke::QueryConsent(), "0");
    EXPECT_EQ(javaInvoke::isAppOpenAd(), 2);
    EXPECT_EQ(javaInvoke::isAppOpenAd(), 2);
    EXPECT_EQ(javaInvoke::isAppOpenAd(), 1);
    EXPECT_EQ(javaInvoke::isAppOpenAd(), 1);  // the last answer stays
    EXPECT_FALSE(javaInvoke::getNetworkStatus());
    // Unanswered methods are made and give nothing back.
    EXPECT_EQ(javaInvoke::isAppOpenAdEnabled(), 0);
    EXPECT_EQ(javaInvoke::getFileDir(), "");
    EXPECT_FALSE(javaInvoke::getNetworkStatus());  // still missing
    scripted->clearAnswers();
    // Clearing also lifts the missing mark. An unanswered network status reads as true and a
    // missing method as false, so the two cases must stay distinct.
    EXPECT_TRUE(javaInvoke::getNetworkStatus());
    // Two consent calls, four to isAppOpenAd, three network checks and one each to the other two
    // make 11, so calls to a missing method are recorded as well.
    EXPECT_EQ(scripted->calls().size(), 11u);  // every call, answered or not
}

TEST_F(ScriptedHostTest, AnswersOfAnotherKindAreReadLeniently) {
    scripted->setAnswer("isAppOpenAdEnabled", std::string("3"));
    scripted->setAnswer("isVideoAd", 1);
    scripted->setAnswer("QueryConsent", 0);
    scripted->setAnswer("isAppOpenAd", std::string("soon"));
    // The text "3" is read as a number, the number 1 as true, and the number 0 as the text "0".
    EXPECT_EQ(javaInvoke::isAppOpenAdEnabled(), 3);
    EXPECT_TRUE(javaInvoke::isVideoAdAvailable());
    EXPECT_EQ(javaInvoke::QueryConsent(), "0");
    EXPECT_EQ(javaInvoke::isAppOpenAd(), 0);  // not a number: the default
}

TEST_F(ScriptedHostTest, AnswersFromJsonAreCheckedWholeBeforeAnyChanges) {
    std::string error;
    ASSERT_TRUE(host::setAnswersFromJsonText(
        *scripted, R"({"isAppOpenAd": [2, 1], "QueryConsent": "0", "isVideoAd": true, "getDBData": null})", &error))
        << error;
    EXPECT_EQ(javaInvoke::isAppOpenAd(), 2);
    EXPECT_EQ(javaInvoke::isAppOpenAd(), 1);
    EXPECT_EQ(javaInvoke::QueryConsent(), "0");
    EXPECT_TRUE(javaInvoke::isVideoAdAvailable());

    // In turn: not an object, a fraction, an empty sequence, an object inside a sequence, and text
    // that breaks off.
    const char* bad[] = {R"([1, 2])", R"({"QueryConsent": "1", "isAppOpenAd": 1.5})", R"({"isAppOpenAd": []})",
                         R"({"isAppOpenAd": [1, {}]})", R"({"isAppOpenAd": )"};
    for (const char* text : bad) {
        error.clear();
        EXPECT_FALSE(host::setAnswersFromJsonText(*scripted, text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // The second bad text holds a valid "1" for this method ahead of its fraction, so applying
    // entries while reading would show up here.
    EXPECT_EQ(javaInvoke::QueryConsent(), "0");  // the rejected object changed nothing
}

TEST_F(ScriptedHostTest, RecordedCallsAsJson) {
    javaInvoke::logFirebaseEvent("type", "Vegas");
    javaInvoke::showAppDownload("com.zentu.hearts", 1);
    javaInvoke::startStopBannerAds(true);
    rapidjson::Document document;
    // The values are built with the document's allocator, so the document has to outlive them.
    rapidjson::Value calls = host::callsToJson(scripted->takeCalls(), document.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    calls.Accept(writer);
    EXPECT_STREQ(buffer.GetString(),
                 R"([{"method":"logFirebaseEvent","args":["type","Vegas"]},)"
                 R"({"method":"showAppDownload","args":["com.zentu.hearts",1]},)"
                 R"({"method":"startStopBannerAds","args":[true]}])");
}

TEST_F(ScriptedHostTest, WithoutAHostEveryCallGivesItsDefault) {
    host::installHost(nullptr);
    // The fixture's pointer is dropped along with the host, so nothing can go on using it.
    scripted = nullptr;
    EXPECT_EQ(javaInvoke::isAppOpenAdEnabled(), 0);
    EXPECT_EQ(javaInvoke::isAppOpenAd(), 0);
    EXPECT_FALSE(javaInvoke::isVideoAdAvailable());
    EXPECT_EQ(javaInvoke::QueryConsent(), "");
    EXPECT_EQ(javaInvoke::Encrypt("a", "b", "c"), "");
    EXPECT_EQ(javaInvoke::getDBData(), "");
    EXPECT_FALSE(javaInvoke::getNetworkStatus());
    javaInvoke::showAd(1);  // and a call without a result simply does nothing
    JniMethodInfo info;
    // Looking up a method fails too, so a caller must check the result before using info.
    EXPECT_FALSE(javaInvoke::getStaticMethodInfo(info, "showCrossAd", "(II)V"));
}

}  // namespace
