/*
 * Checks how the online settings file is created, read back, refused and located, using real files
 * in a temporary directory. A test either lets writeNewOnlineSettings() build the file from random
 * values or puts its own JSON there with write(), then judges loadOnlineSettings() by the returned
 * state and the problem or warning text beside it. Missing, Invalid and Loaded are kept apart, and
 * a warning can accompany Loaded. The path test works on the environment of the whole process, so
 * it restores what it changes.
 */
#include "host/online/OnlineSettingsFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "online/Base64.h"

namespace {

namespace fs = std::filesystem;
using online::SettingsFileResult;

class OnlineSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() replaces the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal. The directory name is known only after the call.
        char pattern[] = "/tmp/online-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string write(const std::string& name, const std::string& content) {
        const std::string path = root_ + "/" + name;
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before the path is handed out. Writing to the same name again truncates the earlier
        // content.
        std::ofstream(path) << content;
        return path;
    }

    std::string root_;
};

mode_t permissionsOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // st_mode also holds the file type; the mask leaves the nine permission bits, so files and
    // directories compare alike.
    return info.st_mode & 0777;
}

TEST_F(OnlineSettingsFile, FreshSettingsAreRandomAndOfTheStatedSizes) {
    const online::ServiceSettings first = online::makeRandomOnlineSettings();
    const online::ServiceSettings second = online::makeRandomOnlineSettings();
    EXPECT_EQ(first.address, "");
    // Base64 turns each started group of 3 bytes into 4 characters: 12 bytes give 4 groups and 16
    // characters, 64 bytes give 22 groups and 88 characters including padding.
    EXPECT_EQ(first.credential.size(), 16u);
    EXPECT_EQ(first.modulus.size(), 88u);
    EXPECT_EQ(first.delement.size(), 88u);
    EXPECT_EQ(base64::base64_decode(first.credential).size(), 12u);
    EXPECT_EQ(base64::base64_decode(first.modulus).size(), 64u);
    EXPECT_NE(first.credential, second.credential);
    EXPECT_NE(first.modulus, second.modulus);
    EXPECT_NE(first.modulus, first.delement);
}

TEST_F(OnlineSettingsFile, NewFileIsOwnerOnlyReadsBackAndIsNeverReplaced) {
    // Neither config nor solitaire exists yet under root_, so the write further down has to create
    // both directories as well as the file.
    const std::string path = root_ + "/config/solitaire/online.json";
    EXPECT_EQ(online::loadOnlineSettings(path).state, SettingsFileResult::State::Missing);

    online::ServiceSettings settings = online::makeRandomOnlineSettings();
    settings.address = "https://games.example";
    std::string problem;
    ASSERT_TRUE(online::writeNewOnlineSettings(path, settings, &problem)) << problem;
    EXPECT_EQ(permissionsOf(path), 0600u);
    EXPECT_EQ(permissionsOf(root_ + "/config/solitaire"), 0700u);

    const SettingsFileResult loaded = online::loadOnlineSettings(path);
    ASSERT_EQ(loaded.state, SettingsFileResult::State::Loaded) << loaded.problem;
    EXPECT_EQ(loaded.settings.address, settings.address);
    EXPECT_EQ(loaded.settings.credential, settings.credential);
    EXPECT_EQ(loaded.settings.modulus, settings.modulus);
    EXPECT_EQ(loaded.settings.delement, settings.delement);

    // The second write must fail and leave the disk alone. Reading the credential again proves
    // that the first settings survived, which the return value alone would not.
    EXPECT_FALSE(online::writeNewOnlineSettings(path, online::makeRandomOnlineSettings(), &problem));
    EXPECT_EQ(online::loadOnlineSettings(path).settings.credential, settings.credential);
    // Nothing is left behind beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ + "/config/solitaire"), fs::directory_iterator()), 1);
}

// The name only labels failure messages; it never gets into the file, so it can't upset the search
// for leaked values.
struct BadFile {
    const char* name;
    std::string content;
};

TEST_F(OnlineSettingsFile, DamagedFilesAreReportedWithoutQuotingTheirValues) {
    // Every content carries the word SECRET in some value, which lets one search show whether a
    // problem text quotes the file. The case with the line break is valid JSON: its escapes become
    // a real CR and LF only after parsing, so the refusal must come from a check of the value and
    // not from the parser.
    const BadFile cases[] = {
        {"not json", "{\"credential\": \"SECRETSECRETSECR\""},
        {"an array", "[\"SECRETSECRETSECR\"]"},
        {"no credential", R"({"modulus":"SECRETm","delement":"SECRETd"})"},
        {"credential with a line break", "{\"credential\":\"SECRET\\r\\nX: 1\",\"modulus\":\"m\",\"delement\":\"d\"}"},
        {"credential a number", R"({"credential":12,"modulus":"SECRETm","delement":"SECRETd"})"},
        {"no key parts", R"({"credential":"SECRETSECRETSECR"})"},
        {"empty key part", R"({"credential":"SECRETSECRETSECR","modulus":"","delement":"SECRETd"})"},
        {"address not a text", R"({"address":5,"credential":"SECRETSECRETSECR","modulus":"m","delement":"d"})"},
        {"address with a blank", R"({"address":"http://a b","credential":"SECRETSECRETSECR","modulus":"m","delement":"d"})"},
    };
    for (const BadFile& c : cases) {
        const SettingsFileResult result = online::loadOnlineSettings(write("online.json", c.content));
        EXPECT_EQ(result.state, SettingsFileResult::State::Invalid) << c.name;
        EXPECT_FALSE(result.problem.empty()) << c.name;
        EXPECT_EQ(result.problem.find("SECRET"), std::string::npos) << c.name;
    }
}

// Files that would hang the start or hold more than a settings file: refused at once.
TEST_F(OnlineSettingsFile, AFileThatIsNoRegularFileOrTooLargeOrTooDeepIsRefused) {
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here. A
    // loader that simply opened it would hang the test.
    const std::string fifo = root_ + "/fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, const char*> cases[] = {
        {fifo, "is not a regular file"},
        {root_, "is a directory"},
        {write("large.json", std::string(100 * 1024, ' ') + "{}"), "is larger than"},
        {write("deep.json", "{\"credential\":\n" + std::string(60000, '[')), "line 2: nested deeper than"},
    };
    for (const auto& [path, problem] : cases) {
        const SettingsFileResult result = online::loadOnlineSettings(path);
        EXPECT_EQ(result.state, SettingsFileResult::State::Invalid) << path;
        EXPECT_NE(result.problem.find(problem), std::string::npos) << result.problem;
    }
}

TEST_F(OnlineSettingsFile, AFileOthersMayReadIsUsedWithAWarning) {
    const std::string path = write("online.json", R"({"credential":"QUJD","modulus":"m","delement":"d"})");
    // The mode a new file gets depends on the umask, so it is set explicitly before either result
    // is judged.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(online::loadOnlineSettings(path).warning, "");
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    const SettingsFileResult loose = online::loadOnlineSettings(path);
    EXPECT_EQ(loose.state, SettingsFileResult::State::Loaded);
    EXPECT_NE(loose.warning.find("readable by other users"), std::string::npos) << loose.warning;
}

TEST_F(OnlineSettingsFile, NoAddressMeansTheServiceInsideTheApp) {
    const SettingsFileResult result =
        online::loadOnlineSettings(write("online.json", R"({"credential":"QUJD","modulus":"m","delement":"d"})"));
    // Leaving the address out is accepted and reads as empty, while an address of the wrong type
    // is Invalid in the damaged cases above.
    ASSERT_EQ(result.state, SettingsFileResult::State::Loaded) << result.problem;
    EXPECT_EQ(result.settings.address, "");
}

TEST_F(OnlineSettingsFile, PathFollowsTheConfigurationDirectory) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The value is copied before the first setenv(), which may invalidate the pointer from
    // getenv(). Afterwards that pointer is only compared with null.
    const std::string savedValue = saved != nullptr ? saved : "";
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";

    setenv("XDG_CONFIG_HOME", "/etc/xdg-test", 1);
    EXPECT_EQ(online::onlineSettingsPath(), "/etc/xdg-test/solitaire/online.json");
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(online::onlineSettingsPath(), home + "/.config/solitaire/online.json");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(online::onlineSettingsPath(), home + "/.config/solitaire/online.json");

    // If the variable was unset at the start, the unsetenv() above has already restored that
    // state.
    if (saved != nullptr) setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
}

}  // namespace
