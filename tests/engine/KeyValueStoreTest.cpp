/*
 * Drives the SQLite-backed key-value store through its public calls and checks the files it leaves
 * on disk. A close() followed by another store() call stands in for a restart, so what is read
 * afterwards has to come from the file. The failure tests first arrange trouble: bytes that are no
 * database, a failing disk, a lock held by a second connection, or a killed child process. They
 * then compare the returned values, the messages on stderr and the files left in the directory.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/platform/KeyValueStore.h"
#include "tests/engine/FaultyDisk.h"
#include "tests/support/TempDirectory.h"

namespace {

using eng::KeyValueStore;
namespace fs = std::filesystem;

// gtest builds a new fixture for each test, so each has its own directory, although the store
// itself is reached through static calls.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { KeyValueStore::setDirectory(dir.path()); }
    // Runs before dir is destroyed, so the store has let go of its file while the directory object
    // still exists.
    void TearDown() override {
        KeyValueStore::close();
        KeyValueStore::setDirectory("");
    }
    // Asks for the instance on each call instead of keeping a reference, so a test can go on using
    // store() after close().
    KeyValueStore& store() { return *KeyValueStore::getInstance(); }
    std::string storePath() const { return dir.file(KeyValueStore::FILE_NAME); }

    TempDirectory dir;
};

TEST_F(KeyValueStoreTest, EveryTypeSurvivesCloseAndReopen) {
    // Pasted unescaped into SQL text, the quotes in this key would end a literal early; the round
    // trip shows that it is stored as plain data.
    const std::string awkwardKey = "it's\"; DROP TABLE kv; --";
    store().setBoolForKey("sound", true);
    // The lowest 32-bit int, written as a subtraction because 2147483648 does not fit an int.
    store().setIntegerForKey("score", -2147483647 - 1);
    // Neither 0.1f nor 1.0 / 3.0 is exact in binary, so the exact comparisons below fail if
    // storing them loses even the last bit.
    store().setFloatForKey("volume", 0.1f);
    store().setDoubleForKey("time", 1.0 / 3.0);
    store().setStringForKey("name", "Zoë\nsecond line");
    store().setStringForKey(awkwardKey, "");
    store().setIntegerForKey("overwritten", 1);
    store().setIntegerForKey("overwritten", 2);
    store().setIntegerForKey("deleted", 5);
    store().deleteValueForKey("deleted");

    KeyValueStore::close();

    EXPECT_TRUE(store().getBoolForKey("sound", false));
    EXPECT_EQ(store().getIntegerForKey("score"), -2147483647 - 1);
    EXPECT_EQ(store().getFloatForKey("volume"), 0.1f);
    EXPECT_EQ(store().getDoubleForKey("time"), 1.0 / 3.0);
    EXPECT_EQ(store().getStringForKey("name"), "Zoë\nsecond line");
    EXPECT_TRUE(store().hasKey(awkwardKey));
    EXPECT_EQ(store().getStringForKey(awkwardKey, "default"), "");
    EXPECT_EQ(store().getIntegerForKey("overwritten"), 2);
    EXPECT_FALSE(store().hasKey("deleted"));
    EXPECT_EQ(store().getIntegerForKey("deleted", 9), 9);
    EXPECT_EQ(store().getIntegerForKey("never set", 11), 11);
}

TEST_F(KeyValueStoreTest, EntriesAreSortedWithTheirTypes) {
    // Set in the order b, a, c, so a sorted result cannot come from insertion order.
    store().setStringForKey("b", "x");
    store().setBoolForKey("a", false);
    store().setIntegerForKey("c", 3);
    const auto entries = store().entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key + ":" + entries[0].type + "=" + entries[0].value, "a:bool=false");
    EXPECT_EQ(entries[1].key + ":" + entries[1].type + "=" + entries[1].value, "b:string=x");
    EXPECT_EQ(entries[2].key + ":" + entries[2].type + "=" + entries[2].value, "c:int=3");
}

TEST_F(KeyValueStoreTest, AValueOfAnotherTypeGivesTheDefaultAndStaysStored) {
    store().setStringForKey("score", "high");
    store().setIntegerForKey("count", 4);

    testing::internal::CaptureStderr();
    EXPECT_EQ(store().getIntegerForKey("score", 7), 7);
    EXPECT_FALSE(store().getBoolForKey("count", false));
    // An int is not turned into the text "4" either: a mismatched read gives the caller's default.
    EXPECT_EQ(store().getStringForKey("count", "none"), "none");
    const std::string messages = testing::internal::GetCapturedStderr();

    EXPECT_NE(messages.find("\"score\" holds a string, not a int"), std::string::npos) << messages;
    EXPECT_NE(messages.find("\"count\" holds a int, not a bool"), std::string::npos) << messages;
    EXPECT_EQ(store().getStringForKey("score"), "high");
    EXPECT_EQ(store().getIntegerForKey("count"), 4);
}

TEST_F(KeyValueStoreTest, AValueSetSurvivesAKillOfTheProcess) {
    KeyValueStore::close();  // a connection must not cross fork()
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens its own connection and never closes it. SIGKILL cannot be caught, so no
        // destructor or exit handler gets to save anything: the setters must have done it already.
        KeyValueStore::getInstance()->setIntegerForKey("coins", 1234);
        KeyValueStore::getInstance()->setStringForKey("last", "set just before the kill");
        kill(getpid(), SIGKILL);
        // Reached only if kill() fails. It keeps the child from running the rest of the test, and
        // the parent then fails on WIFSIGNALED.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(store().getIntegerForKey("coins"), 1234);
    EXPECT_EQ(store().getStringForKey("last"), "set just before the kill");
}

// A store file damaged in different ways: each is reported, kept aside
// untouched, and replaced by a working store with defaults.
TEST_F(KeyValueStoreTest, ADamagedFileGivesDefaultsAndIsKeptAside) {
    // Fills a real store, closes it so that no connection is still changing the file, and returns
    // its first keepBytes bytes. The file itself is left whole.
    auto writeRealStoreThenBreak = [&](std::size_t keepBytes) {
        store().setIntegerForKey("score", 99);
        store().setStringForKey("filler", std::string(20000, 'x'));  // several pages
        KeyValueStore::close();
        std::string bytes = TempDirectory::read(storePath());
        // Pads with zero bytes if the file is shorter, so the result has exactly this length.
        bytes.resize(keepBytes);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Both broken copies are made here, before the loop, one after the other, because braced
    // initialisers are evaluated in order.
    const Case cases[] = {
        {"text that is no database", std::string(5000, 'q')},
        {"a database cut off inside its header", writeRealStoreThenBreak(60)},
        {"a database whose pages are overwritten",
         [&] {
             std::string bytes = writeRealStoreThenBreak(4096 * 6);
             // The first 4096 bytes stay, so the file still begins like a real database. The rest
             // varies by position: byte 4096 becomes 0xA5, byte 4097 becomes 0x1F ^ 0xA5 = 0xBA.
             for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
             return bytes;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyValueStore::close();
        // Also removes the copy kept aside by the previous case; otherwise its name would be taken
        // and this case's copy would get a numbered one.
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
        dir.write(KeyValueStore::FILE_NAME, c.bytes);

        testing::internal::CaptureStderr();
        // The first access opens the file, so the damage is reported inside the capture. The
        // default comes back even where the file once held 99.
        EXPECT_EQ(store().getIntegerForKey("score", -1), -1);
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_NE(messages.find("settings.db"), std::string::npos) << messages;

        EXPECT_EQ(TempDirectory::read(dir.file("settings.db.damaged")), c.bytes);
        store().setIntegerForKey("score", 5);
        KeyValueStore::close();
        EXPECT_EQ(store().getIntegerForKey("score"), 5);
    }
}

TEST_F(KeyValueStoreTest, ASecondDamagedFileDoesNotReplaceTheFirst) {
    dir.write(KeyValueStore::FILE_NAME, "first broken store");
    testing::internal::CaptureStderr();
    // Any access is enough to open the store and have the broken file moved aside.
    store().hasKey("x");
    KeyValueStore::close();
    dir.write(KeyValueStore::FILE_NAME, "second broken store");
    store().hasKey("x");
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(TempDirectory::read(dir.file("settings.db.damaged")), "first broken store");
    EXPECT_EQ(TempDirectory::read(dir.file("settings.db.damaged.1")), "second broken store");
}

// A disk that is full or read-only, at start or later: the file and everything in it
// stay as they are, the stored values are read, the run goes on in memory and says why.
TEST_F(KeyValueStoreTest, AFileThatCannotBeWrittenIsKeptAndStillRead) {
    struct Case {
        const char* what;
        faultydisk::Fault fault;
        bool atStart;  // else the disk fails after the store opened
        const char* reason;
    };
    const Case cases[] = {
        {"a full disk at start", faultydisk::Fault::full, true, "the disk is full"},
        {"a read-only disk at start", faultydisk::Fault::readOnly, true, "read-only"},
        {"a disk that fills while the game runs", faultydisk::Fault::full, false, "the disk is full"},
        {"a disk that turns read-only while the game runs", faultydisk::Fault::readOnly, false, "read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyValueStore::close();
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
        store().setIntegerForKey("score", 99);
        store().setStringForKey("pid", "player key");
        KeyValueStore::close();
        // The file after a clean close, kept to show later that no write got through.
        const std::string before = TempDirectory::read(storePath());

        faultydisk::install();
        testing::internal::CaptureStderr();
        // With atStart the fault is there before the next read opens the file; otherwise that read
        // opens it undisturbed and the fault follows. Both ways 99 must be read.
        if (c.atStart) faultydisk::setFault(c.fault);
        EXPECT_EQ(store().getIntegerForKey("score"), 99);
        faultydisk::setFault(c.fault);
        store().setIntegerForKey("score", 5);
        {
            // A plain setter and a batch both meet the fault. The inner scope ends the batch
            // before its values are checked.
            KeyValueStore::Batch together(&store());
            store().setStringForKey("uid", "new user");
            store().setStringForKey("pid", "new key");
        }
        EXPECT_EQ(store().getIntegerForKey("score"), 5) << "the run goes on with what it set";
        EXPECT_EQ(store().getStringForKey("pid"), "new key");
        // Closed while the fault still holds, so the values in memory get no late chance to reach
        // the file.
        KeyValueStore::close();
        faultydisk::uninstall();
        const std::string messages = testing::internal::GetCapturedStderr();

        EXPECT_NE(messages.find(c.reason), std::string::npos) << messages;
        EXPECT_EQ(messages.find("damaged"), std::string::npos) << messages;
        EXPECT_FALSE(fs::exists(storePath() + ".damaged"));
        // Compared before the store opens again, so it sees just what the faulty run left.
        EXPECT_EQ(TempDirectory::read(storePath()), before);
        EXPECT_EQ(store().getIntegerForKey("score"), 99);
        EXPECT_EQ(store().getStringForKey("pid"), "player key");
        EXPECT_FALSE(store().hasKey("uid")) << "a batch reaches the file whole or not at all";
    }
}

TEST_F(KeyValueStoreTest, AFileHeldByAnotherProgramIsLeftAlone) {
    store().setIntegerForKey("score", 99);
    KeyValueStore::close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    // The transaction is left open, so this connection keeps its exclusive lock during the store
    // calls below.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE kv SET value = '1'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    testing::internal::CaptureStderr();
    EXPECT_EQ(store().getIntegerForKey("score", -1), -1);
    store().setIntegerForKey("score", 5);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("another program holds the file"), std::string::npos) << messages;

    // Undoes the UPDATE, so the 99 read at the end is the committed value and shows that the 5
    // never reached the file.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    KeyValueStore::close();
    EXPECT_FALSE(fs::exists(storePath() + ".damaged"));
    EXPECT_EQ(store().getIntegerForKey("score"), 99);
}

// The store holds the key of the player's account: other local users may not read it.
TEST_F(KeyValueStoreTest, TheStoreAndAFolderMadeForItAreOwnerOnly) {
    // Returns the permission bits without the file type. A path that stat() cannot read leaves
    // info zeroed and gives 0, which matches no expected mode.
    auto modeOf = [](const std::string& path) {
        struct stat info {};
        stat(path.c_str(), &info);
        return info.st_mode & 0777;
    };
    const std::string fresh = dir.file("new/data");
    KeyValueStore::setDirectory(fresh);
    store().setStringForKey("pid", "secret");
    EXPECT_EQ(modeOf(fresh), 0700u);
    EXPECT_EQ(modeOf(fresh + "/settings.db"), 0600u);
    // SQLite's write-ahead log holds freshly written values, so it needs the same protection. It
    // is checked before close(), as SQLite normally deletes it with the last connection.
    EXPECT_EQ(modeOf(fresh + "/settings.db-wal"), 0600u);

    KeyValueStore::close();
    chmod((fresh + "/settings.db").c_str(), 0644);
    EXPECT_EQ(store().getStringForKey("pid"), "secret");
    EXPECT_EQ(modeOf(fresh + "/settings.db"), 0600u) << "a store left readable by others is tightened";
}

}  // namespace
