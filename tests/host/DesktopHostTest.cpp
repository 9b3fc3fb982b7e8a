/*
 * Checks the desktop host by calling the javaInvoke functions, which pass each request on to the
 * installed host. The fixture installs a DesktopHost whose opener, clipboard writer and message
 * presenter just record what they are given, so no browser or real clipboard is touched. Consent,
 * analytics and the file directory are checked through the files they leave in the data directory.
 * The remaining tests load settings from JSON files, good and bad, and show a message over a
 * running engine scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "HostFixture.h"
#include "host/desktop/DesktopHost.h"
#include "host/javaInvoke.h"

namespace {

// A file that can't be opened reads as an empty string, so a missing file fails the comparison at
// the caller instead of throwing.
std::string readFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Stands in for the online layer, recording what the desktop host hands it.
class RecordingBackend : public host::OnlineBackend {
public:
    // The log is borrowed, not copied: the vector has to outlive the last call into this backend.
    explicit RecordingBackend(std::vector<std::string>& log) : log_(log) {}
    void executeRequest(const std::string& command, const std::string& path, const std::string& body) override {
        log_.push_back("request " + command + " " + path + " " + body);
    }
    // The result carries a marker that decrypt looks for, so a round trip shows that both calls
    // reached this object.
    std::string encrypt(const std::string& text, const std::string& modulus, const std::string& exponent) override {
        log_.push_back("encrypt " + text + " " + modulus + " " + exponent);
        return "sealed:" + text;
    }
    std::string decrypt(const std::string& text, const std::string&, const std::string&) override {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The prefix has 7 characters, so "sealed:ann" gives "ann", and text without
        // it gives an empty string.
        return text.rfind("sealed:", 0) == 0 ? text.substr(7) : "";
    }

private:
    std::vector<std::string>& log_;
};

class DesktopHostTest : public HostTest {
protected:
    // The base set-up runs first, then a host with two configured pages is installed. The store
    // page is left at its default.
    void SetUp() override {
        HostTest::SetUp();
        host::DesktopSettings settings;
        settings.privacyPage = "https://example.org/privacy";
        settings.crossPromotionPage = "https://example.org/games/{index}?m={market}";
        install(settings);
    }
    // Can be called again within a test to replace the host with one that has other settings. The
    // recorded addresses and messages are kept across the change.
    void install(const host::DesktopSettings& settings) {
        auto owned = std::make_unique<host::DesktopHost>(settings);
        // The plain pointer is taken before ownership moves to installHost. The object itself
        // stays where it is, so the pointer remains valid until another host is installed.
        desktop = owned.get();
        desktop->setOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        // clipboardWorks is read at each call, so a test can make the clipboard fail after the
        // host is installed. The text is recorded even when failure is reported.
        desktop->setClipboardWriter([this](const std::string& text) {
            clipboard = text;
            return clipboardWorks;
        });
        desktop->setMessagePresenter([this](const std::string& message) { messages.push_back(message); });
        host::installHost(std::move(owned));
    }

    host::DesktopHost* desktop = nullptr;
    std::vector<std::string> opened, messages;
    std::string clipboard;
    bool clipboardWorks = true;
};

TEST_F(DesktopHostTest, ThereAreNoAdvertisements) {
    EXPECT_EQ(javaInvoke::isAppOpenAdEnabled(), 0);
    EXPECT_EQ(javaInvoke::isAppOpenAd(), 0);
    EXPECT_FALSE(javaInvoke::isVideoAdAvailable());
    javaInvoke::showAd(2);
    javaInvoke::showVideoAd(1);
    javaInvoke::showExitAd();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(DesktopHostTest, ConsentIsOffUntilThePlayerTurnsItOnAndIsKeptInTheDataDirectory) {
    EXPECT_EQ(javaInvoke::QueryConsent(), "0");
    // ShowConsent acts as a switch: each call flips the stored answer and presents one message, so
    // two calls end at "0" again.
    javaInvoke::ShowConsent();
    EXPECT_EQ(javaInvoke::QueryConsent(), "1");
    EXPECT_EQ(readFile(dataDirectory() + "/consent"), "1\n");
    javaInvoke::ShowConsent();
    EXPECT_EQ(javaInvoke::QueryConsent(), "0");
    EXPECT_EQ(messages, (std::vector<std::string>{host::DesktopHost::consentAllowedMessage,
                                                  host::DesktopHost::consentRefusedMessage}));
}

TEST_F(DesktopHostTest, AnalyticsEventsAreLoggedOnlyWithConsentOneJsonLineEach) {
    const std::string log = dataDirectory() + "/analytics.log";
    javaInvoke::logFirebaseEvent("type", "Kondike");
    EXPECT_FALSE(std::filesystem::exists(log));
    javaInvoke::ShowConsent();
    // The line break and quotes in the value must be escaped. A raw line break would split the
    // event, and the count below would be 3 instead of 2.
    javaInvoke::logFirebaseEvent("type", "free\ncell \"x\"");
    javaInvoke::logFirebaseEvent("type", "Vegas");
    std::ifstream file(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    // In the raw string, \n is a backslash and a letter, the escaped form expected in the log.
    EXPECT_NE(lines[0].find(R"("name":"type","value":"free\ncell \"x\""})"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].rfind(R"({"time":")", 0), 0u);
    EXPECT_NE(lines[1].find(R"("value":"Vegas")"), std::string::npos);
}

TEST_F(DesktopHostTest, FileDirectoryIsCreatedInTheDataDirectoryOnFirstUse) {
    const std::string files = javaInvoke::getFileDir();
    EXPECT_EQ(files, dataDirectory() + "/files");
    EXPECT_TRUE(std::filesystem::is_directory(files));
}

TEST_F(DesktopHostTest, PagesOpenTheirConfiguredAddressWithValuesEncoded) {
    // Unencoded, the & would end the id and make x=1 a parameter of its own. Encoded, the space, &
    // and = become %20, %26 and %3D and stay part of the id.
    javaInvoke::showAppDownload("com.zentu.tri peaks&x=1", 2);
    javaInvoke::showPrivacy();
    javaInvoke::showCrossAd(3, 1);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.zentu.tri%20peaks%26x%3D1",
                                                "https://example.org/privacy", "https://example.org/games/3?m=1"}));
}

TEST_F(DesktopHostTest, PagesThatAreNotConfiguredOrNotWebAddressesAreNotOpened) {
    host::DesktopSettings settings;
    // The store address is set but has a file scheme, while the other two pages keep their
    // defaults. That covers both reasons for not opening a page.
    settings.storePage = "file:///etc/passwd?{package}";
    install(settings);
    javaInvoke::showAppDownload("com.zentu.hearts", 1);
    javaInvoke::showPrivacy();
    javaInvoke::showCrossAd(1, 1);
    EXPECT_TRUE(opened.empty());
}

TEST_F(DesktopHostTest, SharingPutsTitleAndAddressOnTheClipboardAndSaysSo) {
    javaInvoke::showAppSharing("Solitaire", "com.zentu.solitair", 1);
    EXPECT_EQ(clipboard, "Solitaire https://play.google.com/store/apps/details?id=com.zentu.solitair");
    EXPECT_EQ(messages, (std::vector<std::string>{host::DesktopHost::sharedMessage}));
    // Without a clipboard the player is shown the text to share instead.
    clipboardWorks = false;
    javaInvoke::showAppSharing("Solitaire", "com.zentu.solitair", 1);
    // The writer stored the text before reporting failure, so clipboard holds exactly what the
    // message should show.
    EXPECT_EQ(messages.back(), clipboard);
}

TEST_F(DesktopHostTest, RequestsAndEncryptionGoToTheOnlineBackend) {
    // The default backend: nothing sent, empty texts.
    javaInvoke::executeHTTPRequest("devkey", "/Score.svc/Rest/devid", "{}");
    EXPECT_EQ(javaInvoke::Encrypt("name", "m", "e"), "");
    EXPECT_EQ(javaInvoke::Decrypt("x", "m", "e"), "");

    std::vector<std::string> log;
    // The backend is exchanged on the host already installed, so the javaInvoke calls below reach
    // it without a new install.
    desktop->setOnlineBackend(std::make_unique<RecordingBackend>(log));
    javaInvoke::executeHTTPRequest("login", "/users.svc/Rest/valid1", "{\"uid\":\n\"a\"}");
    EXPECT_EQ(javaInvoke::Encrypt("ann", "mod", "exp"), "sealed:ann");
    EXPECT_EQ(javaInvoke::Decrypt("sealed:ann", "mod", "exp"), "ann");
    // The line break in the request body is gone by the time the backend gets it. Decrypt leaves
    // no entry because the recorder doesn't log it.
    EXPECT_EQ(log, (std::vector<std::string>{"request login /users.svc/Rest/valid1 {\"uid\":\"a\"}",
                                             "encrypt ann mod exp"}));
}

TEST(DesktopSettings, AFileOverridesTheAddressesItNamesAndIgnoresWhatIsNotAWebAddress) {
    const std::string path = std::filesystem::temp_directory_path() / "desktop-settings-test.json";
    // The temporary stream closes at the end of the statement, so the file is complete before load
    // reads it. The three entries cover a valid address, a scheme that is refused and a value of
    // the wrong type.
    std::ofstream(path) << R"json({"privacyPage": "https://example.org/p", "storePage": "javascript:alert(1)",
                                   "crossPromotionPage": 5})json";
    const host::DesktopSettings settings = host::DesktopSettings::load(path);
    EXPECT_EQ(settings.privacyPage, "https://example.org/p");
    EXPECT_EQ(settings.storePage, host::DesktopSettings().storePage);
    EXPECT_EQ(settings.crossPromotionPage, "");
    std::ofstream(path) << "not json";
    EXPECT_EQ(host::DesktopSettings::load(path).privacyPage, "");
    std::filesystem::remove(path);
    EXPECT_EQ(host::DesktopSettings::load(path).storePage, host::DesktopSettings().storePage);
}

// host.json is read at every start in a window: a bad one gives the defaults and says
// which file and line, and never crashes or hangs the start.
TEST(DesktopSettings, AFileThatCannotBeASettingsFileGivesTheDefaultsAndSaysWhy) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "desktop-settings-bad";
    // Leftovers of an interrupted run have to go first, since mkfifo fails when the path already
    // exists.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string fifo = (folder / "fifo.json").string();
    // Opening a pipe for reading normally waits for a writer, and there is none here. A loader
    // that didn't check the file type first would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto file = [&](const char* name, const std::string& text) {
        const std::string path = (folder / name).string();
        std::ofstream(path) << text;
        return path;
    };
    const std::pair<std::string, const char*> cases[] = {
        {file("deep.json", "{\"storePage\":\n" + std::string(60000, '[')), "line 2: nested deeper than"},
        {file("broken.json", "{\n\"storePage\": \"https://a\",\n oops}"), "(line 3)"},
        {file("large.json", std::string(70 * 1024, ' ')), "is larger than"},
        {fifo, "is not a regular file"},
    };
    for (const auto& [path, message] : cases) {
        // Capture starts afresh for each case, so a message from one file can't satisfy the check
        // for the next.
        testing::internal::CaptureStderr();
        const host::DesktopSettings settings = host::DesktopSettings::load(path);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(settings.storePage, host::DesktopSettings().storePage) << path;
        EXPECT_NE(log.find(path), std::string::npos) << log;
        EXPECT_NE(log.find(message), std::string::npos) << log;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

class OnScreenMessageTest : public EngineTest {};

TEST_F(OnScreenMessageTest, ShowsTheMessageOverTheRunningSceneForAFewSeconds) {
    // The message is attached to the running scene, so there has to be one before it is shown.
    eng::Scene* scene = runScene(eng::Layer::create());
    host::showMessageOverRunningScene("Link copied to the clipboard");
    auto* label = dynamic_cast<eng::Label*>(scene->getChildByName("hostMessage"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Link copied to the clipboard");
    advance(2.0);
    EXPECT_NE(scene->getChildByName("hostMessage"), nullptr);
    // The message is still there after 2 seconds and gone after 2 + 1.5 = 3.5, which leaves its
    // exact duration open between the two.
    advance(1.5);
    EXPECT_EQ(scene->getChildByName("hostMessage"), nullptr);
}

}  // namespace
