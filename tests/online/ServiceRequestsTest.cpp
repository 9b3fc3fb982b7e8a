/*
 * Checks the command, path and body of each service request by putting a recording host in place
 * of the real one. A send function calls the host's Encrypt for the fields that need it and then
 * ExecuteRequest, whose arguments land in the fixture's sent_ for comparison. Host and service
 * settings are shared by the whole process, so the fixture installs them before each test and
 * takes them out afterwards.
 */
#include "online/ServiceRequests.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/Host.h"
#include "online/ServiceSettings.h"

namespace {

struct SentRequest {
    std::string command, path, body;
};

// Encrypts by spelling out what it was given, so every "enc" value shows the
// text and both key parts; records what the bridge hands to ExecuteRequest.
class RecordingHost : public host::Host {
public:
    explicit RecordingHost(std::vector<SentRequest>* sent) : sent_(sent) {}

    std::optional<host::Value> call(const std::string& method, const std::string&,
                                    const host::Arguments& arguments) override {
        // at() throws on a missing argument and std::get on one that isn't a string, so a
        // malformed call fails the test instead of being recorded.
        auto text = [&](std::size_t i) { return std::get<std::string>(arguments.at(i)); };
        if (method == "Encrypt") return host::Value("E(" + text(0) + "|" + text(1) + "|" + text(2) + ")");
        if (method == "ExecuteRequest") {
            sent_->push_back({text(2), text(0), text(1)});  // host order: path, body, command
            // An empty Value means the call was handled without a result; nullopt below means this
            // host doesn't know the method.
            return host::Value();
        }
        return std::nullopt;
    }

private:
    // Borrowed from the fixture, which must outlive the installed host.
    std::vector<SentRequest>* sent_;
};

class ServiceRequests : public ::testing::Test {
protected:
    void SetUp() override {
        // installHost() hands back the host it replaces. It is kept here so that TearDown can
        // reinstall it, which also destroys the recording host.
        previous_ = host::installHost(std::make_unique<RecordingHost>(&sent_));
        online::setServiceSettings({"http://127.0.0.1:1", "Q1JFREVOVElBTDEy", "MOD", "DEL"});
    }
    void TearDown() override {
        host::installHost(std::move(previous_));
        // Resets to empty settings, not to earlier ones, so tests can't count on settings made
        // before this fixture ran.
        online::setServiceSettings({});
    }

    std::vector<SentRequest> sent_;
    std::unique_ptr<host::Host> previous_;
};

// The call is stored and not made while the table is built, so each request can be sent after
// sent_ has been cleared.
struct RequestCase {
    std::function<void()> send;
    SentRequest expected;
};

TEST_F(ServiceRequests, EveryRequestSendsItsCommandPathAndBodyInOrder) {
    using namespace online;
    // The bodies show which fields are encrypted: sendLogin("ann", ...) must give "E(ann|MOD|DEL)"
    // for uid, while pid, city and cont stay plain. Argument order and member order differ:
    // sendCreateAccount() takes the uid before the email but writes it after. In myrank the ahead
    // of 2 isn't passed by the caller, whereas postscore takes its 3 from the last argument.
    const RequestCase cases[] = {
        {[] { sendLogin("ann", "pw d"); },
         {"login", "/users.svc/Rest/valid1", R"J({"uid":"E(ann|MOD|DEL)","pass":"E(pw d|MOD|DEL)"})J"}},
        {[] { sendPasswordReset("ann@example.org"); },
         {"pwdreset", "/users.svc/Rest/password1", R"J({"email":"E(ann@example.org|MOD|DEL)"})J"}},
        {[] { sendCreateAccount("Ann B", "ann", "a@b.c", "pw", 1); },
         {"account", "/users.svc/Rest/account1",
          R"J({"name":"E(Ann B|MOD|DEL)","email":"E(a@b.c|MOD|DEL)","uid":"E(ann|MOD|DEL)","pass":"E(pw|MOD|DEL)","type":1})J"}},
        {[] { sendGetProfile("P7"); }, {"profile", "/users.svc/Rest/profile1", R"J({"pid":"P7"})J"}},
        {[] { sendUpdateProfile("P7", "Ann", "a@b.c", "pw", "New York", "US"); },
         {"updateprofile", "/users.svc/Rest/updateprofile1",
          R"J({"name":"E(Ann|MOD|DEL)","email":"E(a@b.c|MOD|DEL)","pid":"P7","pass":"E(pw|MOD|DEL)","city":"New York","cont":"US"})J"}},
        {[] { sendGetDeviceKey("Solitaire"); }, {"devkey", "/Score.svc/Rest/devid", R"J({"game":"Solitaire"})J"}},
        {[] { sendGetMyRank("Solitaire", "D1", "all", 0); },
         {"myrank", "/Score.svc/Rest/myrank", R"J({"game":"Solitaire","devID":"D1","asc":0,"ahead":2,"report":"all"})J"}},
        {[] { sendGetTopScores("Solitaire", 10, 1, "weekly", "D1", 2); },
         {"topscores", "/Score.svc/Rest/topscores",
          R"J({"game":"Solitaire","report":"weekly","did":"D1","count":10,"asc":1,"cat":2})J"}},
        {[] { sendPostScore("Solitaire", "D1", 500, 3); },
         {"postscore", "/Score.svc/Rest/score", R"J({"game":"Solitaire","did":"D1","scr":500.0,"ahead":3})J"}},
        {[] { sendBackup("Solitaire", "D1", "Ann", "Oslo", "NO", 1500.5f, R"J({"score":500.0,"gamecount":12.0,"sound":"1"})J"); },
         {"backup", "/Score.svc/Rest/backup",
          R"({"game":"Solitaire","did":"D1","name":"Ann","city":"Oslo","cont":"NO",)"
          R"("data":"eyJzY29yZSI6NTAwLjAsImdhbWVjb3VudCI6MTIuMCwic291bmQiOiIxIn0=","scr":1500.5})"}},
        {[] { sendRestore("Solitaire", "P7"); }, {"restore", "/Score.svc/Rest/restore", R"J({"game":"Solitaire","pid":"P7"})J"}},
        {[] { sendActivate("Solitaire", "D1", "P7"); },
         {"activate", "/Score.svc/Rest/activate", R"J({"game":"Solitaire","did":"D1","pid":"P7"})J"}},
    };
    for (const RequestCase& c : cases) {
        sent_.clear();
        c.send();
        // Exactly one request per call; the assertion also guards the sent_[0] reads below.
        ASSERT_EQ(sent_.size(), 1u) << c.expected.command;
        EXPECT_EQ(sent_[0].command, c.expected.command);
        EXPECT_EQ(sent_[0].path, c.expected.path) << c.expected.command;
        // Compared as text, so member order and number format count too: a score of 500 has to be
        // written as 500.0.
        EXPECT_EQ(sent_[0].body, c.expected.body) << c.expected.command;
    }
}

TEST_F(ServiceRequests, ValuesThatNeedEscapingStayValidJson) {
    // The did holds a real line feed, the name a backslash followed by n. Escaped, they become \n
    // and \\n, so the two stay distinguishable. An empty backup text must give empty data, not a
    // missing member.
    online::sendBackup("Sol\"itaire", "D\n1", "A\\nn", "", "", 0, "");
    ASSERT_EQ(sent_.size(), 1u);
    // The line feed reaches the host escaped, so the bridge's line-feed removal changes nothing.
    EXPECT_EQ(sent_[0].body,
              R"J({"game":"Sol\"itaire","did":"D\n1","name":"A\\nn","city":"","cont":"","data":"","scr":0.0})J");
}

}  // namespace
