// Accounts over real HTTP: sign-up, login, profile, profile update, password reset.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "ServiceFixture.h"

namespace svctest {
namespace {

// Signs players up, logs them in, reads and changes their profiles and resets their passwords by
// posting JSON to a running service. The helpers encrypt names, e-mail addresses, user names and
// passwords with enc, while pid, city and cont travel as plain text. A login yields the player id
// that the profile and update calls need, so a test signs up first, logs in second and carries
// that id on. Some tests also look past the replies, at the stored files, the outbox, the clock
// and the log.
class AccountCommands : public ServiceFixture {
protected:
    HttpReply signUp(const std::string& uid, const std::string& pass, const std::string& email = "ann@example.org",
                     const std::string& name = "Ann") {
        return post("/users.svc/Rest/account1",
                    jsonOf({{"name", jsonText(enc(name))}, {"email", jsonText(enc(email))}, {"uid", jsonText(enc(uid))},
                            {"pass", jsonText(enc(pass))}, {"type", "1"}}));
    }
    HttpReply login(const std::string& uid, const std::string& pass) {
        return post("/users.svc/Rest/valid1", jsonOf({{"uid", jsonText(enc(uid))}, {"pass", jsonText(enc(pass))}}));
    }
    HttpReply profile(const std::string& pid) {
        return post("/users.svc/Rest/profile1", jsonOf({{"pid", jsonText(pid)}}));
    }
    HttpReply update(const std::string& pid, const std::string& name, const std::string& email,
                     const std::string& pass, const std::string& city, const std::string& cont) {
        return post("/users.svc/Rest/updateprofile1",
                    jsonOf({{"name", jsonText(enc(name))}, {"email", jsonText(enc(email))}, {"pid", jsonText(pid)},
                            {"pass", jsonText(enc(pass))}, {"city", jsonText(city)}, {"cont", jsonText(cont)}}));
    }
    // Records a failure unless the login is accepted, but goes on and returns whatever pid the
    // reply holds. The checks are EXPECT because an ASSERT can only stand in a function that
    // returns void.
    std::string pidAfterLogin(const std::string& uid, const std::string& pass) {
        HttpReply reply = login(uid, pass);
        EXPECT_TRUE(reply.isSuccess()) << reply.body;
        EXPECT_EQ(reply.text("valid"), "yes") << reply.body;
        return reply.text("pid");
    }
    static std::string contentOf(const std::string& path) {
        std::ifstream file(path);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(AccountCommands, SignUpLoginProfileAndUpdate) {
    HttpReply created = signUp("ann", "s3cret pass");
    ASSERT_EQ(created.status, 200);
    EXPECT_TRUE(created.isSuccess()) << created.body;

    const std::string pid = pidAfterLogin("ann", "s3cret pass");
    ASSERT_EQ(pid.size(), 32u);

    HttpReply shown = profile(pid);
    ASSERT_TRUE(shown.isSuccess()) << shown.body;
    EXPECT_EQ(dec(shown.text("name")), "Ann");
    EXPECT_EQ(dec(shown.text("email")), "ann@example.org");
    EXPECT_EQ(shown.text("city"), "");
    EXPECT_EQ(shown.text("cont"), "");
    // The password is never given back: "pass" decrypts, to nothing.
    EXPECT_TRUE(cipher_->tryDecrypt(shown.text("pass")).has_value());
    // Needs the check above beside it: KeyPartCipher's decrypt also gives the empty text for input
    // it cannot open, so an empty result alone would not show that the field decrypts.
    EXPECT_EQ(dec(shown.text("pass")), "");

    // An empty password in an update keeps the old one.
    HttpReply updated = update(pid, "Annie", "annie@example.org", "", "Graz", "Austria");
    EXPECT_TRUE(updated.isSuccess()) << updated.body;
    shown = profile(pid);
    EXPECT_EQ(dec(shown.text("name")), "Annie");
    EXPECT_EQ(dec(shown.text("email")), "annie@example.org");
    EXPECT_EQ(shown.text("city"), "Graz");
    EXPECT_EQ(shown.text("cont"), "Austria");
    // Shows two things at once: the old password still opens the account, and the id did not
    // change with the profile.
    EXPECT_EQ(pidAfterLogin("ann", "s3cret pass"), pid);

    // A new password replaces the old one.
    EXPECT_TRUE(update(pid, "Annie", "annie@example.org", "n3w", "Graz", "Austria").isSuccess());
    EXPECT_EQ(login("ann", "s3cret pass").text("valid"), "no");
    EXPECT_EQ(pidAfterLogin("ann", "n3w"), pid);

    // User names are unique whatever their letter case.
    HttpReply taken = signUp("ANN", "other");
    // A refusal by the command itself comes with HTTP status 200; the members status and error
    // tell it from a success.
    EXPECT_EQ(taken.status, 200);
    EXPECT_EQ(taken.text("status"), "error");
    EXPECT_EQ(taken.text("error"), "the user name is already taken");
}

TEST_F(AccountCommands, PasswordsAreKeptOnlyAsArgon2idHashes) {
    ASSERT_TRUE(signUp("hal", "plain-text-password").isSuccess());
    // The service is stopped first, so the scan and the query below see files it is no longer
    // writing to.
    stopService();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(contentOf(entry.path().string()).find("plain-text-password"), std::string::npos) << entry.path();
    }
    const std::string hash = firstValue("SELECT pass_hash FROM accounts");
    // rfind with position 0 can match only at the start, so 0 means that the hash begins with this
    // text. The prefix pins the cost: 19456 KiB of memory (19 MiB), two passes and one lane. A
    // change to the service's hashing cost needs a change here too.
    EXPECT_EQ(hash.rfind("$argon2id$v=19$m=19456,t=2,p=1$", 0), 0u) << hash;
}

TEST_F(AccountCommands, WrongPasswordAndUnknownUserGetTheSameAnswer) {
    ASSERT_TRUE(signUp("bob", "right").isSuccess());
    HttpReply wrong = login("bob", "wrong");
    HttpReply unknown = login("nobody", "right");
    EXPECT_EQ(wrong.status, 200);
    EXPECT_EQ(wrong.body, R"({"status":"success","valid":"no","pid":""})");
    // Whole bodies are compared, so no extra member or other wording can tell a caller whether the
    // user name exists.
    EXPECT_EQ(unknown.body, wrong.body);
    EXPECT_EQ(login("", "").body, wrong.body);
}

TEST_F(AccountCommands, AccountRequestsThatAreRefused) {
    struct Case {
        const char* why;
        std::string uid, pass, email;
        const char* error;
    };
    const Case cases[] = {
        {"no user name", "", "pw", "x@example.org", "a user name and a password are required"},
        {"no password", "carl", "", "x@example.org", "a user name and a password are required"},
        {"not an address", "carl", "pw", "carl at home", "the e-mail address is not valid"},
    };
    for (const Case& c : cases) {
        HttpReply reply = signUp(c.uid, c.pass, c.email);
        EXPECT_EQ(reply.text("status"), "error") << c.why;
        EXPECT_EQ(reply.text("error"), c.error) << c.why;
    }
    // The id has the usual 32 characters but belongs to nobody, as all sign-ups above were
    // refused.
    EXPECT_EQ(profile("0123456789abcdef0123456789abcdef").text("error"), "unknown player");
    EXPECT_EQ(update("0123456789abcdef0123456789abcdef", "n", "", "", "", "").text("error"), "unknown player");
}

TEST_F(AccountCommands, ResetLinkGoesToTheOutboxAndWorksOnce) {
    // Signed up in mixed case and asked for in lower case further down: the address must match
    // whatever its letter case, and the mail must use the spelling given at sign-up.
    ASSERT_TRUE(signUp("dora", "forgotten", "Dora@Example.org").isSuccess());
    const std::string pid = pidAfterLogin("dora", "forgotten");

    // Unknown addresses get the same answer and no mail.
    HttpReply unknown = post("/users.svc/Rest/password1", jsonOf({{"email", jsonText(enc("nobody@example.org"))}}));
    EXPECT_TRUE(unknown.isSuccess()) << unknown.body;
    EXPECT_TRUE(outboxFiles().empty());

    HttpReply asked = post("/users.svc/Rest/password1", jsonOf({{"email", jsonText(enc("dora@example.org"))}}));
    EXPECT_TRUE(asked.isSuccess()) << asked.body;
    EXPECT_EQ(asked.body, unknown.body);
    const auto files = outboxFiles();
    ASSERT_EQ(files.size(), 1u);
    const std::string mail = contentOf(files[0]);
    EXPECT_NE(mail.find("To: Dora@Example.org\r\n"), std::string::npos) << mail;
    EXPECT_EQ(mail.find("forgotten"), std::string::npos) << "the mail holds no password";
    // The match holds positions inside mail and not copies of the text, so mail must stay alive
    // and unchanged while link is used.
    std::smatch link;
    ASSERT_TRUE(std::regex_search(mail, link, std::regex("/users\\.svc/Rest/reset1\\?token=([0-9a-f]{64})")))
        << mail;
    const std::string token = link[1];

    const std::string resetBody = jsonOf({{"token", jsonText(token)}, {"pass", jsonText(enc("remembered"))}});
    HttpReply reset = post("/users.svc/Rest/reset1", resetBody);
    EXPECT_TRUE(reset.isSuccess()) << reset.body;
    EXPECT_EQ(pidAfterLogin("dora", "remembered"), pid);
    EXPECT_EQ(login("dora", "forgotten").text("valid"), "no");

    // The first reset used the token up. Besides the error, the login below shows that this second
    // try did not change the password.
    HttpReply again = post("/users.svc/Rest/reset1", jsonOf({{"token", jsonText(token)}, {"pass", jsonText(enc("x"))}}));
    EXPECT_EQ(again.text("error"), "this reset link is not valid any more");
    EXPECT_EQ(pidAfterLogin("dora", "remembered"), pid);
}

TEST_F(AccountCommands, ResetLinkExpiresAfterAnHour) {
    ASSERT_TRUE(signUp("eve", "old").isSuccess());
    // The sign-up above gave no address, so the account has signUp's default one, and the mail is
    // asked for under that.
    ASSERT_TRUE(post("/users.svc/Rest/password1", jsonOf({{"email", jsonText(enc("ann@example.org"))}})).isSuccess());
    const auto files = outboxFiles();
    ASSERT_EQ(files.size(), 1u);
    std::smatch link;
    const std::string mail = contentOf(files[0]);
    ASSERT_TRUE(std::regex_search(mail, link, std::regex("token=([0-9a-f]{64})")));
    // Moves the service's clock instead of waiting. In microseconds, 3601 s is 3,601,000,000, one
    // second past the hour; that is more than a 32-bit int can hold, hence the LL.
    now_->fetch_add(3601LL * 1'000'000);
    HttpReply late = post("/users.svc/Rest/reset1",
                          jsonOf({{"token", jsonText(std::string(link[1]))}, {"pass", jsonText(enc("new"))}}));
    EXPECT_EQ(late.text("error"), "this reset link is not valid any more");
    EXPECT_EQ(login("eve", "old").text("valid"), "yes");
}

TEST_F(AccountCommands, SecretsAndBodiesStayOutOfTheLog) {
    ASSERT_TRUE(signUp("fred", "hunter2", "fred@example.org", "Fred").isSuccess());
    login("fred", "hunter2");
    const auto lines = logLines();
    // lines[0] and lines[1] are read below, so the test must stop here if there are fewer.
    ASSERT_GE(lines.size(), 2u);
    for (const std::string& line : lines) {
        for (const std::string& secret : {std::string("hunter2"), std::string("fred"), config_.credential,
                                          config_.modulus, config_.delement}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
    EXPECT_NE(lines[0].find(" account 200 success "), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(" login 200 success "), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace svctest
