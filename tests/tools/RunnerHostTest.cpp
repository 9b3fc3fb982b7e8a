// The runner's host steps: answers before start-up and during the script,
// host callbacks as steps, and the host calls in every dump.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "engine/Engine.h"
#include "host/Notifications.h"
#include "host/javaInvoke.h"
#include "tests/support/ScriptRunTest.h"
#include "tests/support/TempDirectory.h"
#include "tools/runner/HeadlessRun.h"
#include "tools/runner/Script.h"

namespace {

// Adds a reader for the host calls in a dump to the script-running fixture. Tests write a script,
// run it in this process and compare the recorded calls as text.
class RunnerHostTest : public ScriptRunTest {
protected:
    // The "hostCalls" of a dump, as compact JSON.
    std::string hostCalls(const std::string& name) {
        const rapidjson::Document dump = readDump(name);
        // The object test must come first, because HasMember may be used on JSON objects alone. A
        // bad dump gives a text that matches no expected list, so the comparison in the test fails
        // and prints the file.
        if (!dump.IsObject() || !dump.HasMember("hostCalls")) return "no hostCalls in " + readFile(name);
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        // This writer adds no whitespace and keeps members in document order, so the result can be
        // compared with a literal string.
        dump["hostCalls"].Accept(writer);
        return buffer.GetString();
    }
};

TEST_F(RunnerHostTest, AnswersAndCallbacksReachTheProgramAndEachDumpListsTheCallsSinceTheLastOne) {
    // Stands in for a scene that asks the host when the menu is to open.
    std::vector<std::string> menuTexts;
    // The observer holds references to locals of this test, so it has to be removed before the
    // test returns. That is why the removal below comes before the first ASSERT, which could leave
    // early.
    eng::NotificationCenter::getInstance()->addObserver(
        this,
        [&](eng::Object* object) {
            menuTexts.push_back(static_cast<eng::String*>(object)->str());
            // One notification makes two host calls: the query, then the ad call with the answer
            // as its argument. The configured answer therefore shows up in the dump, where the
            // second call is listed as "showFSAds".
            javaInvoke::showAd(javaInvoke::isAppOpenAd());
        },
        notifications::gotoMenuScreen);
    runner::RunOptions options;
    options.hostAnswersFile = path("answers.json");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // run reads it.
    std::ofstream(options.hostAnswersFile) << R"({"isAppOpenAd": 1, "QueryConsent": "0"})";
    // The first callback sees the answer 1 from the file, and the hostAnswers step changes it to 2
    // for the second. The third dump follows the second with nothing in between.
    const int status = run("{\"callback\": \"ApiLaunchMenuScreen\", \"args\": [\"x\"]}\n"
                           "{\"dump\": \"" + path("first.json") + "\"}\n"
                           "{\"hostAnswers\": {\"isAppOpenAd\": 2}}\n"
                           "{\"callback\": \"ApiLaunchMenuScreen\", \"args\": [null]}\n"
                           "{\"dump\": \"" + path("second.json") + "\"}\n"
                           "{\"dump\": \"" + path("third.json") + "\"}\n",
                           options);
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
    ASSERT_EQ(status, runner::RUN_OK) << messages;
    // The null argument of the second callback arrives as an empty string.
    EXPECT_EQ(menuTexts, (std::vector<std::string>{"x", ""}));
    EXPECT_EQ(hostCalls("first.json"), R"([{"method":"isAppOpenAd","args":[]},{"method":"showFSAds","args":[1]}])");
    EXPECT_EQ(hostCalls("second.json"), R"([{"method":"isAppOpenAd","args":[]},{"method":"showFSAds","args":[2]}])");
    // Taking a dump starts a new list, so the calls of the second dump are not repeated here.
    EXPECT_EQ(hostCalls("third.json"), "[]");
}

TEST_F(RunnerHostTest, HostAnswersThatCannotBeReadOrAreNotValidStopTheRunBeforeItStarts) {
    // Empty content stands for a file that is never created, and the loop gives it a different
    // name. The last case is valid JSON with a value of the wrong kind, so its message must name
    // the key.
    const std::pair<std::string, std::string> cases[] = {
        {"", "cannot read the host answers"},
        {"{\"isAppOpenAd\": ", "not valid JSON"},
        {"{\"isAppOpenAd\": 1.5}", "isAppOpenAd"},
    };
    for (const auto& [content, message] : cases) {
        SCOPED_TRACE(content);
        runner::RunOptions options;
        options.hostAnswersFile = path(content.empty() ? "missing.json" : "answers.json");
        if (!content.empty()) std::ofstream(options.hostAnswersFile) << content;
        EXPECT_EQ(run("{\"dump\": \"" + path("dump.json") + "\"}\n", options), runner::RUN_BAD_INPUT);
        EXPECT_NE(messages.find(message), std::string::npos) << messages;
        // The script's one step would write this file, so its absence shows that no step ran.
        EXPECT_FALSE(std::ifstream(path("dump.json")).good());
    }
}

// These faults are found while parsing, so no scene is started. The cases cover the callback's
// name, the number and type of its arguments, stray keys, and the shape of the host answers.
TEST(RunnerHostScript, BadHostStepsAreReportedWithTheirReason) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"callback": "ApiNoSuchThing"})", "unknown host callback"},
        {R"({"callback": 3})", "needs the callback's name"},
        {R"({"callback": "ApiLaunchMenuScreen"})", "takes 1 arguments, not 0"},
        {R"({"callback": "ApiLaunchMenuScreen", "args": [1]})", "must be a string"},
        {R"({"callback": "ApiNetworkConnect", "args": "yes"})", "must be a JSON array"},
        {R"({"callback": "ApiRankUpdate", "args": ["1"], "at": [1, 2]})", "unexpected \"at\""},
        {R"({"hostAnswers": [1]})", "JSON object"},
        {R"({"hostAnswers": {"isAppOpenAd": {}}})", "isAppOpenAd"},
    };
    for (const auto& [line, reason] : cases) {
        SCOPED_TRACE(line);
        const runner::ParsedScript script = runner::parseScript(std::string(line) + "\n");
        ASSERT_TRUE(script.error.has_value());
        EXPECT_NE(script.error->reason.find(reason), std::string::npos) << script.error->reason;
    }
    const runner::ParsedScript good = runner::parseScript(
        R"({"callback": "ApiLoginResult", "args": ["u", "p", "i", true]})" "\n"
        R"({"callback": "ApiScoreUpdate", "args": [5]})" "\n");
    // A fatal check, because the steps are indexed right after it.
    ASSERT_FALSE(good.error.has_value()) << good.error->reason;
    EXPECT_EQ(good.steps[0].kind, runner::Step::Kind::CALLBACK);
    EXPECT_EQ(good.steps[0].arguments.size(), 4u);
}

}  // namespace

#ifdef SOLITAIRE_PROGRAM
namespace {

// Repeats the missing-answers case through the command line. The script itself is valid, so the
// status and message must come from the answers file, and the status must equal the one an
// in-process run returns.
TEST(RunnerHostProgram, TheProgramTakesHostAnswersFromTheCommandLine) {
    const std::string directory = testing::TempDir();
    const std::string script = directory + "/host-answers-script.jsonl";
    std::ofstream(script) << "{\"wait\": 0}\n";
    const std::string command = std::string(SOLITAIRE_PROGRAM) + " --headless --data-dir " + directory +
                                "/host-answers-data --host-answers " + directory + "/no-such-answers.json --script " +
                                script + " 2>" + directory + "/host-answers-err";
    const int raw = std::system(command.c_str());
    // WEXITSTATUS has a meaning only after a normal exit, so this check must come first.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), runner::RUN_BAD_INPUT);
    const std::string text = TempDirectory::read(directory + "/host-answers-err");
    EXPECT_NE(text.find("cannot read the host answers"), std::string::npos) << text;
}

}  // namespace
#endif

namespace {

TEST_F(RunnerHostTest, AScriptTypesIntoTheLeaderboardsBoxesByName) {
    runner::RunOptions options;
    options.sceneName = "menu";
    // The second argument is itself JSON text, so its inner quotes need backslashes, which the raw
    // literal passes on unchanged.
    const std::string devkey = R"({"callback": "ApiHTTPResponse", "args": ["devkey", "{\"status\":\"success\",\"devid\":\"k1\"}"]})";
    // The second type step names no box and continues in the one being edited, so "Ann" and " B"
    // give "Ann B". The last step names a box that does not exist and is meant to fail. It comes
    // after both dumps, so they are already written when the run stops.
    const int status = run("{\"tap\": [640, 260]}\n"   // the menu's leaderboard button
                           "{\"wait\": 1}\n" +
                               devkey + "\n"
                               "{\"type\": \"Ann\", \"into\": \"name\"}\n"
                               "{\"type\": \" B\"}\n"  // on into the box being edited
                               "{\"type\": \"Oslo\", \"into\": \"city\"}\n"
                               "{\"dump\": \"" + path("before.json") + "\"}\n"
                               "{\"tap\": [318, 730]}\n"  // Post Score
                               "{\"dump\": \"" + path("after.json") + "\"}\n"
                               "{\"type\": \"x\", \"into\": \"nowhere\"}\n",
                           options);
    EXPECT_EQ(status, runner::RUN_STEP_FAILED);
    EXPECT_NE(messages.find("no edit box \"nowhere\""), std::string::npos) << messages;
    const std::string calls = hostCalls("after.json");
    // The posted text is JSON inside a JSON string, so its quotes appear in the dump with a
    // backslash, and the raw literal matches those backslashes.
    EXPECT_NE(calls.find(R"(\"name\":\"Ann B\",\"city\":\"Oslo\")"), std::string::npos) << calls;
    const rapidjson::Document dump = readDump("after.json");
    ASSERT_TRUE(dump.HasMember("store"));
    EXPECT_NE(readFile("after.json").find("\"Ann B\""), std::string::npos);
}

TEST_F(RunnerHostTest, ADumpNeverShowsWhatWentToTheCipher) {
    runner::RunOptions options;
    options.sceneName = "menu";
    // Opens the account panel, types a user and a password, and presses Login, so the password
    // passes through both an edit box and the Encrypt host call before the dump is taken.
    const int status = run("{\"tap\": [640, 260]}\n"
                           "{\"wait\": 1}\n"
                           "{\"tap\": [978, 192]}\n"  // Login: the account panel
                           "{\"type\": \"ann\", \"into\": \"user\"}\n"
                           "{\"type\": \"hunter22\", \"into\": \"password\"}\n"
                           "{\"tap\": [477, 554]}\n"  // its Login button
                           "{\"dump\": \"" + path("dump.json") + "\"}\n",
                           options);
    ASSERT_EQ(status, runner::RUN_OK) << messages;
    const std::string dump = readFile("dump.json");
    // Searches the whole dump rather than the host calls alone, since the text of the edit box is
    // written there too.
    EXPECT_EQ(dump.find("hunter22"), std::string::npos);
    EXPECT_NE(dump.find("\"********\""), std::string::npos);  // the box shows its mask
    // The call must still be listed with its three arguments replaced. This also proves that the
    // login reached Encrypt, without which the missing password would show nothing.
    EXPECT_NE(hostCalls("dump.json").find(R"({"method":"Encrypt","args":["<hidden>","<hidden>","<hidden>"]})"),
              std::string::npos);
}

}  // namespace
