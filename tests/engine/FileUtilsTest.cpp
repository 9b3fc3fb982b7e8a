/*
 * Checks how file names are resolved and where the player's data and settings go. Lookup tests
 * build small trees in a temporary directory, set roots and search paths on the shared FileUtils
 * object, and compare the full path that comes back; teardown resets that object for the next
 * test. The directory tests change process-wide environment variables instead, so each saves what
 * it found and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/FileUtils.h"
#include "tests/support/TempDirectory.h"

namespace {

using eng::FileUtils;

class FileUtilsTest : public ::testing::Test {
protected:
    void TearDown() override { files().reset(); }
    FileUtils& files() { return *FileUtils::getInstance(); }
    TempDirectory dir;
};

TEST_F(FileUtilsTest, SearchPathsUnderEachRootComeBeforeTheRootsThemselves) {
    const std::string user = dir.path() + "/user";
    const std::string generated = dir.path() + "/generated", installed = dir.path() + "/installed";
    files().setResourceRoots({generated, installed});
    // An absolute search path stands alone, while a relative one is tried under each root. For a
    // plain name the order is therefore user, generated/gfx, installed/gfx, generated, installed.
    files().setSearchPaths({user, "gfx"});
    dir.write("installed/gfx/back.png", "installed gfx");
    dir.write("generated/back.png", "generated root");
    dir.write("installed/gfx/card.png", "installed gfx");
    dir.write("generated/gfx/card.png", "generated gfx");
    dir.write("user/card.png", "dropped in by the player");
    dir.write("installed/only-here.txt", "installed root");

    EXPECT_EQ(files().fullPathForFilename("card.png"), user + "/card.png");
    // The gfx directory of the second root wins over a file directly in the first root: search
    // paths are gone through for every root before the bare roots are tried.
    EXPECT_EQ(files().fullPathForFilename("back.png"), installed + "/gfx/back.png");
    EXPECT_EQ(files().fullPathForFilename("only-here.txt"), installed + "/only-here.txt");
    // Found under the bare roots, as no search path has a gfx directory inside it; generated comes
    // before installed.
    EXPECT_EQ(files().fullPathForFilename("gfx/card.png"), generated + "/gfx/card.png");
    EXPECT_EQ(files().fullPathForFilename("nowhere.png"), "");
    EXPECT_EQ(files().fullPathForFilename("gfx"), "");  // a directory is not a file
    // An absolute name is given back as it is, without the search.
    EXPECT_EQ(files().fullPathForFilename(user + "/card.png"), user + "/card.png");
    EXPECT_EQ(files().getStringFromFile("card.png"), std::optional<std::string>("dropped in by the player"));
    EXPECT_FALSE(files().getStringFromFile("nowhere.png").has_value());
}

TEST_F(FileUtilsTest, UserDataDirectoryFollowsXdgThenHomeUnlessSet) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer getenv returned. After this the pointer
    // serves just to tell whether the variable was set.
    const std::string xdg = savedXdg ? savedXdg : "";
    const char* savedHome = std::getenv("HOME");
    const std::string home = savedHome ? savedHome : "";
    const std::string before = FileUtils::userDataDirectory();
    // An empty directory removes the override, so that the environment decides in the checks
    // below.
    FileUtils::setUserDataDirectory("");

    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(FileUtils::userDataDirectory(), "/data/xdg/solitaire");
    // The XDG rules accept absolute paths only, so a relative value counts as not set and HOME is
    // used.
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(FileUtils::userDataDirectory(), "/home/player/.local/share/solitaire");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(FileUtils::userDataDirectory(), "/home/player/.local/share/solitaire");
    FileUtils::setUserDataDirectory("/chosen/by/option");
    // A directory set by hand wins over the environment and is used as given, with no "solitaire"
    // appended.
    EXPECT_EQ(FileUtils::userDataDirectory(), "/chosen/by/option");
    FileUtils::setUserDataDirectory(before);

    // A variable that was not set is removed again and not left as an empty string, which would be
    // a different state for later tests.
    if (savedXdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    if (savedHome) setenv("HOME", home.c_str(), 1); else unsetenv("HOME");
}

TEST_F(FileUtilsTest, UserConfigDirectoryFollowsXdgThenHome) {
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string xdg = savedXdg ? savedXdg : "";
    const char* savedHome = std::getenv("HOME");
    const std::string home = savedHome ? savedHome : "";
    // Saved because the test sets the data directory further down.
    const std::string dataBefore = FileUtils::userDataDirectory();

    setenv("HOME", "/home/player", 1);
    setenv("XDG_CONFIG_HOME", "/config/xdg", 1);
    EXPECT_EQ(FileUtils::userConfigDirectory(), "/config/xdg/solitaire");
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(FileUtils::userConfigDirectory(), "/home/player/.config/solitaire");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(FileUtils::userConfigDirectory(), "/home/player/.config/solitaire");
    FileUtils::setUserDataDirectory("/chosen/by/option");  // the data option moves only the data
    EXPECT_EQ(FileUtils::userConfigDirectory(), "/home/player/.config/solitaire");
    FileUtils::setUserDataDirectory(dataBefore);

    if (savedXdg) setenv("XDG_CONFIG_HOME", xdg.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    if (savedHome) setenv("HOME", home.c_str(), 1); else unsetenv("HOME");
}

TEST_F(FileUtilsTest, CreateDirectoriesMakesParentsAndFailsOnAFile) {
    EXPECT_TRUE(FileUtils::createDirectories(dir.path() + "/a/b/c"));
    EXPECT_TRUE(FileUtils::createDirectories(dir.path() + "/a/b/c"));  // already there
    dir.write("plain", "x");
    // The path exists, but as a file, so the call cannot promise a directory there.
    EXPECT_FALSE(FileUtils::createDirectories(dir.path() + "/plain"));
    // Here the file stands in the middle of the path, where a parent directory would have to be.
    EXPECT_FALSE(FileUtils::createDirectories(dir.path() + "/plain/below"));
}

}  // namespace
