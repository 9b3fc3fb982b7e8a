// The leaderboard and the account dialog against the game service the desktop
// runs inside the app: a player signs up, logs in, posts, finds themself in the
// list, backs up, and restores on another data directory.
#include <chrono>
#include <functional>
#include <thread>

#include "host/desktop/DesktopHost.h"
#include "host/online/DesktopOnline.h"
#include "online/ServiceSettings.h"
#include "tests/online/OnlineScreenTest.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kReplyDeadline = 60s;  // the service hashes passwords slowly on purpose

// Swaps the scripted host of the base fixture for a real desktop host with its own service, so the
// screens talk over HTTP and replies arrive in real time. Tests must therefore wait for a visible
// effect instead of advancing a fixed number of frames.
class DesktopLeaderboardTest : public OnlineScreenTest {
protected:
    void SetUp() override {
        OnlineScreenTest::SetUp();
        auto desktop = std::make_unique<host::DesktopHost>(host::DesktopSettings{}, nullptr);
        // Ownership moves to installHost on the next line; this plain pointer is kept because
        // installDesktopOnline needs the desktop type.
        host::DesktopHost* installed = desktop.get();
        host::installHost(std::move(desktop));
        host = nullptr;  // no scripted host here
        online::DesktopOnlinePaths paths;
        paths.settingsFile = dataDirectory() + "/config/online.json";
        paths.dataDirectory = dataDirectory() + "/service-data";
        ASSERT_TRUE(online::installDesktopOnline(*installed, paths));
    }
    void TearDown() override {
        host::installHost(nullptr);  // stops the service
        // The service settings outlive the fixture, so they are emptied here; otherwise the next
        // test would start with this service's address and keys.
        online::setServiceSettings({});
        OnlineScreenTest::TearDown();
    }

    // Runs frames in real time until `done` holds.
    void waitFor(const std::function<bool()>& done, const char* what) {
        // The limit is measured in real time, because frames advance the engine by 1/60 s but take
        // only a little over 2 ms here. On a timeout the ASSERT leaves just this function: the
        // failure is recorded and the calling test goes on.
        const auto deadline = std::chrono::steady_clock::now() + kReplyDeadline;
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "waited in vain for " << what;
            eng::Director::getInstance()->mainLoop(1.0f / 60);
            std::this_thread::sleep_for(2ms);
        }
    }
    // The label is taken as a reference to the pointer, so it is read again on each check. It may
    // be null at first or be replaced while frames run.
    void waitForText(eng::Label* const& label, const std::string& text) {
        waitFor([&] { return label && label->getString() == text; }, text.c_str());
    }
    // The post button becomes enabled once the service has handed out a device key, so posting is
    // possible when this returns.
    LeaderboardScene* openBoardWithKey() {
        LeaderboardScene* board = openBoard();
        waitFor([board] { return board->postButton->isEnabled(); }, "the device key");
        return board;
    }
    // Expects the login dialog to be open already. It returns when no LoginDialog is left, so an
    // editor or signup dialog must be closed before.
    void logIn() {
        typeInto("user", "ann");
        typeInto("password", "secret1");
        tapButton("Login");
        waitFor([] { return all<LoginDialog>().empty(); }, "the login");
    }
};

// Plays two installs against one running service. The first signs up, posts and backs up a score
// of 1234; the second starts with 20 and must end with 1234 after logging in as the same player.
TEST_F(DesktopLeaderboardTest, SignUpLogInPostFindYourselfBackUpAndRestoreElsewhere) {
    gameData* data = gameData::getData();
    data->score = 1234;
    data->games = 7;
    LeaderboardScene* board = openBoardWithKey();

    tapButton("Login");
    tapButton("Signup");
    typeInto("displayname", "Ann B");
    typeInto("user", "ann");
    typeInto("password", "secret1");
    typeInto("email", "ann@example.org");
    tapButton("New Account");
    // Signup opens a second dialog above the login one, and the newest is last in the list. After
    // Close the login dialog is still there for logIn().
    LoginDialog* signup = all<LoginDialog>().back();
    waitForText(signup->messageLabel, "Account created successfully!");
    tapButton("Close");
    logIn();
    EXPECT_EQ(board->loginLabel->getString(), "Logout");
    EXPECT_FALSE(data->pid.empty());
    EXPECT_EQ(data->uid, "ann");

    typeInto("name", "Ann B");
    typeInto("city", "Oslo");
    typeInto("country", "Norway");
    tapButton("Post Score");
    waitForText(board->submitMessage, "Score backedup Successfully!");  // posted, then bound to the player

    tapButton("All Time");
    waitForText(board->listMessage, "");
    ASSERT_EQ(board->scoreTable->numberOfCells(), 1);
    std::vector<std::string> row;
    // A cell can hold children that are not labels; those are skipped, and the texts are compared
    // in child order.
    for (eng::Node* child : board->scoreTable->cellAtIndex(0)->getChildren())
        if (auto* text = dynamic_cast<eng::Label*>(child)) row.push_back(text->getString());
    EXPECT_EQ(row, (std::vector<std::string>{"1.", "1234", "Ann B", "Oslo / Norway"}));
    EXPECT_EQ(board->rankLabel->getString(), "MY RANK: 1");

    // The account's profile in the editor, the password never sent back.
    tapButton("Submit");
    tapButton("Logout");
    tapButton("Login");
    typeInto("user", "ann");
    typeInto("password", "secret1");
    tapButton("Modify Profile");
    // The reply fills the editor some frames after it opens. The conditions are ordered so that
    // back() is not called on an empty list and a missing emailBox is not dereferenced.
    waitFor([] { return all<LoginDialog>().size() == 2 && all<LoginDialog>().back()->emailBox &&
                        !all<LoginDialog>().back()->emailBox->getText().empty(); },
            "the profile in the editor");
    LoginDialog* editor = all<LoginDialog>().back();
    EXPECT_EQ(editor->displayNameBox->getText(), "Ann B");
    EXPECT_EQ(editor->emailBox->getText(), "ann@example.org");
    EXPECT_EQ(editor->passwordBox->getText(), "");
    EXPECT_EQ(editor->messageLabel->getString(), "");
    // The first Close ends the editor, the second the login dialog beneath it.
    tapButton("Close");
    tapButton("Close");
    EXPECT_TRUE(all<LoginDialog>().empty());

    // Another install: a fresh data directory, the same service.
    eng::Director::getInstance()->popScene();
    advance(0.05);
    // The store must point at the new directory before the game data is reset and fetched again,
    // or the old install's values would be loaded. The service keeps running on its own directory,
    // so the account and the backup survive.
    eng::KeyValueStore::setDirectory(dataDirectory() + "/other-install");
    gameData::resetForTests();
    data = gameData::getData();
    ASSERT_TRUE(data->devid.empty());
    // A score other than 1234 makes the restore visible.
    data->score = 20;
    data->save();
    board = openBoardWithKey();
    tapButton("Restore Score");
    logIn();  // the restore waits for the login
    waitForText(board->submitMessage, "Score restored Successfully!");
    EXPECT_EQ(data->score, 1234);
    EXPECT_EQ(data->games, 7);
    // Reads the store as well, to show that the restored score was saved and not just held in
    // memory.
    EXPECT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey("score"), 1234);
    EXPECT_NE(label("My Score:     1234"), nullptr);
}

}  // namespace
