/*
 * Drives the login panel and the signup, profile and password panels opened from it, all lying
 * over a leaderboard board. Typed texts and taps lead to requests, fed-in replies lead to
 * messages, stored ids or a further panel. Panels stack up: the top one takes the input, those
 * beneath rest, and the board stays marked by bPopup until the last panel is closed. Several tests
 * therefore end by checking the board as well, since a panel must hand it back in working order.
 */
#include "online/LoginDialog.h"

#include "tests/online/OnlineScreenTest.h"

namespace {

// Decrypts "sealed:TEXT" to TEXT, as the host would with the key parts.
class SealingHost : public host::ScriptedHost {
public:
    // Replaces a fixed answer with one that depends on the text, so that name and email of one
    // reply can decrypt to different values. Text without the prefix gives an empty string, the
    // same result a failed decryption has in these tests.
    std::optional<host::Value> call(const std::string& method, const std::string& signature,
                                    const host::Arguments& arguments) override {
        if (method == "Decrypt") {
            const std::string text = std::get<std::string>(arguments.at(0));
            // "sealed:" is seven characters long, so "sealed:Ann B" yields "Ann B".
            return host::Value(text.rfind("sealed:", 0) == 0 ? text.substr(7) : std::string());
        }
        return ScriptedHost::call(method, signature, arguments);
    }
};

class LoginDialogTest : public OnlineScreenTest {
protected:
    // The leaderboard with its login panel open, as its Login button opens it.
    LeaderboardScene* boardWithLoginPanel() {
        // With a device key the board can post, which a test needs once the panels are closed.
        gameData::getData()->devid = "k1";
        LeaderboardScene* board = openBoard();
        tapButton("Login");
        // Clears the requests from opening, so the tests see only what the panels send.
        sent();
        return board;
    }
    // The panels on the screen, bottom first.
    std::vector<LoginDialog*> panels() { return all<LoginDialog>(); }
};

// Each case leaves out at least one required text. The panel on top must then show its message,
// and no request may go out.
TEST_F(LoginDialogTest, EmptyInputsAreRefusedBeforeAnythingIsSent) {
    struct Case {
        const char* opener;  // the login panel's button that opens the panel, or none
        std::vector<std::pair<const char*, const char*>> typed;
        const char* button;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, {{"user", "ann"}}, "Login", "Enter valid username and password"},
        {nullptr, {{"password", "pw"}}, "Login", "Enter valid username and password"},
        {nullptr, {{"user", "ann"}}, "Modify Profile", "Enter valid username and password"},
        {"Signup", {{"displayname", "Ann"}, {"user", "ann"}, {"email", "a@b.c"}}, "New Account",
         "Enter valid username and password"},
        {"Forgot Password", {}, "Recover Password", "Enter valid emailid"},
    };
    for (const Case& c : cases) {
        // Opens a new board for each case, so texts typed earlier do not fill the boxes.
        boardWithLoginPanel();
        if (c.opener) tapButton(c.opener);
        for (const auto& [name, text] : c.typed) typeInto(name, text);
        tapButton(c.button);
        EXPECT_TRUE(sent().empty()) << c.button;
        ASSERT_NE(panels().back()->messageLabel, nullptr);
        EXPECT_EQ(panels().back()->messageLabel->getString(), c.message) << c.button;
    }
}

// Only a reply with both "valid":"yes" and a player id is a login. The user name and id are then
// stored, "userloggedin" is posted with "1" and the panel closes.
TEST_F(LoginDialogTest, AVerifiedLoginKeepsTheUserAndPlayerIdNeverThePassword) {
    LeaderboardScene* board = boardWithLoginPanel();
    std::vector<std::string>& logins = record(notifications::userloggedin);
    // An old password is planted so the test can tell clearing it from leaving it alone.
    gameData::getData()->pwd = "old";
    typeInto("user", "ann");
    typeInto("password", "secret1");
    // The box shows one star per typed character, seven here.
    EXPECT_EQ(box("password")->getTextLabel()->getString(), "*******");
    tapButton("Login");
    EXPECT_EQ(sentCommands(), std::vector<std::string>{"login"});

    // Refused: nothing is kept and the panel stays.
    reply("login", R"({"status":"success","valid":"no","pid":""})");
    EXPECT_EQ(panels().back()->messageLabel->getString(), "User name or Password incorrect!");
    reply("login", R"({"status":"success","valid":"yes","pid":""})");  // no player id is no login
    EXPECT_EQ(panels().back()->messageLabel->getString(),
              "Error! while aurhentication, please re-try after some time");
    EXPECT_EQ(gameData::getData()->pid, "");
    EXPECT_TRUE(logins.empty());

    // Nothing is typed again: the panel must have kept user and password through both refusals.
    tapButton("Login");
    sent();
    reply("login", R"({"status":"success","valid":"yes","pid":"p-7"})");
    gameData* data = gameData::getData();
    EXPECT_EQ(data->uid, "ann");
    EXPECT_EQ(data->pwd, "");
    EXPECT_EQ(data->pid, "p-7");
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    EXPECT_EQ(store->getStringForKey("uid"), "ann");
    EXPECT_EQ(store->getStringForKey("pid"), "p-7");
    EXPECT_EQ(logins, std::vector<std::string>{"1"});
    // The panel is gone and the submit screen is back, its button now "Logout".
    EXPECT_TRUE(panels().empty());
    EXPECT_FALSE(board->bPopup);
    EXPECT_TRUE(board->nameBox->isVisibleInTree());
    EXPECT_EQ(board->loginLabel->getString(), "Logout");
}

// The login here only proves who is editing. Its player id p-7 goes to the editor and its
// requests, while gameData stays logged out.
TEST_F(LoginDialogTest, ModifyProfileLogsInQuietlyThenFillsTheEditPanelFromTheProfile) {
    LeaderboardScene* board = boardWithLoginPanel();
    typeInto("user", "ann");
    typeInto("password", "secret1");
    tapButton("Modify Profile");
    EXPECT_EQ(sentCommands(), std::vector<std::string>{"login"});
    // The board is quiet while the panel's own login is under way, and it must be released as soon
    // as the reply is in.
    EXPECT_TRUE(board->bQuiet);

    reply("login", R"({"status":"success","valid":"yes","pid":"p-7"})");
    EXPECT_FALSE(board->bQuiet);
    EXPECT_EQ(gameData::getData()->pid, "");  // editing is no login
    ASSERT_EQ(panels().size(), 2u);
    LoginDialog* editor = panels().back();
    EXPECT_EQ(editor->mode, LoginDialog::editProfileMode);
    EXPECT_EQ(sent()[0].body, R"({"pid":"p-7"})");

    auto sealing = std::make_unique<SealingHost>();
    // The pointer is taken before the move, which leaves the unique_ptr empty. The swap has to
    // come before the profile reply, because that reply is what calls Decrypt.
    host = sealing.get();
    host::installHost(std::move(sealing));
    reply("profile", R"({"status":"success","name":"sealed:Ann B","email":"sealed:ann@example.org","pass":"",)"
                     R"("city":"Oslo","cont":"NO"})");
    EXPECT_EQ(editor->displayNameBox->getText(), "Ann B");
    EXPECT_EQ(editor->emailBox->getText(), "ann@example.org");
    EXPECT_EQ(editor->cityBox->getText(), "Oslo");
    EXPECT_EQ(editor->countryBox->getText(), "NO");
    // An empty "pass" member leaves the password box empty.
    EXPECT_EQ(editor->passwordBox->getText(), "");

    typeInto("city", "Bergen");
    tapButton("Modify");
    const std::vector<SentRequest> update = sent();
    ASSERT_EQ(update.size(), 1u);
    EXPECT_EQ(update[0].command, "updateprofile");
    EXPECT_EQ(update[0].member("pid"), "p-7");
    // Typing adds to what the box already holds: "Oslo" from the profile and "Bergen" make
    // "OsloBergen".
    EXPECT_EQ(update[0].member("city"), "OsloBergen");
    reply("updateprofile", R"({"status":"success"})");
    EXPECT_EQ(editor->messageLabel->getString(), "Updated successfully!");

    // Closing the editor leaves the login panel in charge; closing that one frees the board.
    tapButton("Close");
    ASSERT_EQ(panels().size(), 1u);
    EXPECT_TRUE(board->bPopup);
    tapButton("Close");
    EXPECT_TRUE(panels().empty());
    EXPECT_FALSE(board->bPopup);
}

// A refused login must end the quiet state too. If bQuiet stayed set, the board could miss the
// answer to the later post, so the test posts a score and waits for its message.
TEST_F(LoginDialogTest, AFailedModifyProfileLoginGivesTheBoardItsRepliesBack) {
    LeaderboardScene* board = boardWithLoginPanel();
    typeInto("user", "ann");
    typeInto("password", "wrong");
    tapButton("Modify Profile");
    reply("login", R"({"status":"success","valid":"no","pid":""})");
    EXPECT_FALSE(board->bQuiet);
    tapButton("Close");
    tapButton("Post Score");
    sent();
    reply("backup", R"({"status":"success"})");
    EXPECT_EQ(board->submitMessage->getString(), "Score updated Successfully!");
}

// Signup lies on top without closing the login panel. Its popupParent is the board, not the panel
// that opened it.
TEST_F(LoginDialogTest, SignupOpensOverTheLoginPanelWhichRestsUntilItCloses) {
    LeaderboardScene* board = boardWithLoginPanel();
    tapButton("Signup");
    ASSERT_EQ(panels().size(), 2u);
    LoginDialog* login = panels().front();
    LoginDialog* signup = panels().back();
    EXPECT_EQ(signup->mode, LoginDialog::signupMode);
    EXPECT_EQ(signup->popupParent, board);

    // The covered panel's buttons rest: a tap where its Close lies closes nothing.
    ASSERT_NE(login->userBox, nullptr);
    // The user box stands for the covered panel's controls: disabled now, enabled again after
    // signup closes.
    EXPECT_FALSE(login->userBox->isEnabled());

    typeInto("displayname", "Ann");
    typeInto("user", "ann");
    typeInto("password", "secret1");
    typeInto("email", "ann@example.org");
    tapButton("New Account");
    const std::vector<SentRequest> account = sent();
    ASSERT_EQ(account.size(), 1u);
    EXPECT_EQ(account[0].command, "account");
    EXPECT_EQ(account[0].member("type"), "1");
    reply("account", R"({"status":"error","error":"user name taken"})");
    // The service's own error text is put after "Error - " and appears both in the label and in
    // the message bubble.
    EXPECT_EQ(signup->messageLabel->getString(), "Error - user name taken");
    ASSERT_NE(signup->messageBubble, nullptr);
    EXPECT_EQ(signup->messageBubble->getString(), "Error - user name taken");
    reply("account", R"({"status":"success"})");
    EXPECT_EQ(signup->messageLabel->getString(), "Account created successfully!");
    EXPECT_EQ(signup->messageLabel->getTextColor().g, 140);

    tapButton("Close");
    ASSERT_EQ(panels().size(), 1u);
    // Closing the upper panel gives control back one level only, so the board's own boxes stay
    // hidden.
    EXPECT_TRUE(board->bPopup);  // the login panel is still open over it
    EXPECT_TRUE(login->userBox->isEnabled());
    EXPECT_FALSE(board->nameBox->isVisibleInTree());
}

}  // namespace
