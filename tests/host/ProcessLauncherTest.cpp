/*
 * Starts real programs through the launcher and judges them by the files they leave in a temporary
 * directory made for each test. A launch returns before the program has finished, so the tests
 * poll for the expected content and do not look just once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/desktop/ProcessLauncher.h"

namespace {

// The launched program runs on its own; give it a few seconds to leave its trace.
bool waitForFile(const std::filesystem::path& path, const std::string& content) {
    // 500 tries with 20 ms of sleep give up after roughly ten seconds.
    for (int tries = 0; tries < 500; ++tries) {
        if (std::filesystem::exists(path)) {
            std::ifstream file(path);
            std::stringstream text;
            text << file.rdbuf();
            // The file may exist before its content is written, so a mismatch only means another
            // try.
            if (text.str() == content) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class ProcessLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "launcher-XXXXXX").string();
        // mkdtemp replaces the X characters inside the string itself, so pattern holds the real
        // path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(directory); }
    std::filesystem::path directory;
};

TEST_F(ProcessLauncherTest, EachArgumentReachesTheProgramAsItIsWithoutAShell) {
    // A shell would split this name, run the command after ";" and expand "$HOME".
    const std::filesystem::path odd = directory / "a b;touch x $HOME 'q'";
    ASSERT_TRUE(host::launchProgram({"touch", odd.string()}));
    EXPECT_TRUE(waitForFile(odd, ""));
    EXPECT_FALSE(std::filesystem::exists(directory / "x"));
}

TEST_F(ProcessLauncherTest, InputGoesToTheProgramsStandardInput) {
    const std::filesystem::path out = directory / "out.txt";
    ASSERT_TRUE(host::launchProgram({"tee", out.string()}, "shared text\n"));
    EXPECT_TRUE(waitForFile(out, "shared text\n"));
}

TEST_F(ProcessLauncherTest, AProgramThatCannotBeFoundIsReported) {
    EXPECT_FALSE(host::launchProgram({"solitaire-no-such-program"}));
    // An empty list names no program and is refused as well.
    EXPECT_FALSE(host::launchProgram({}));
    EXPECT_TRUE(host::isProgramOnPath("sh"));
    EXPECT_FALSE(host::isProgramOnPath("solitaire-no-such-program"));
}

}  // namespace
