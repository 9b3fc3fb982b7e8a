// The solitaire program as a user runs it: options, exit statuses, messages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/TempDirectory.h"

namespace {

// Runs the real program through the shell and collects its exit status and both output streams.
// Scripts, data and captured output all live in a temporary directory that belongs to the fixture,
// so each test starts with its own.
class ProgramTest : public ::testing::Test {
protected:
    struct Result {
        // Stays -1 unless the command exited normally, so it can match neither 0 nor 2.
        int status = -1;
        std::string out, err;
    };

    Result solitaire(const std::string& arguments) {
        // The arguments reach the shell unquoted: spaces separate them, and shell characters
        // inside them would be interpreted. Each run overwrites the "out" and "err" files of the
        // run before, which is why both are read into the result.
        const std::string command = std::string(SOLITAIRE_PROGRAM) + " " + arguments + " >" + dir.file("out") +
                                    " 2>" + dir.file("err");
        const int raw = std::system(command.c_str());
        Result result;
        // std::system returns a wait status, not an exit code, so it has to be unpacked first.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = TempDirectory::read(dir.file("out"));
        result.err = TempDirectory::read(dir.file("err"));
        return result;
    }

    // Each call writes to the same file name, so a test can keep one such script at a time. Tests
    // that need more write their own files.
    std::string script(const std::string& lines) { return dir.write("script.jsonl", lines); }
    // A named pipe nobody writes to: reading it would wait for ever.
    std::string fifo(const std::string& name) {
        mkfifo(dir.file(name).c_str(), 0600);
        return dir.file(name);
    }

    TempDirectory dir;
};

TEST_F(ProgramTest, PlaysAScriptAndWritesTheDump) {
    const std::string dump = dir.file("dump.json");
    // The counter starts at 2 through --set and the script taps once, so the stored value and the
    // label must both read 3.
    const Result result = solitaire("--headless --scene demo --data-dir " + dir.file("data") + " --seed 3 --set demoTaps:int=2" +
                                    " --script=" + script("{\"tap\": [640, 500]}\n{\"dump\": \"" + dump + "\"}\n"));
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string text = TempDirectory::read(dump);
    EXPECT_NE(text.find("\"demoTaps\": 3"), std::string::npos) << text;
    EXPECT_NE(text.find("\"text\": \"Taps: 3\""), std::string::npos) << text;
    EXPECT_TRUE(std::ifstream(dir.file("data/settings.db")).good());
}

TEST_F(ProgramTest, BadInputExitsWithStatusTwoAndSaysWhy) {
    const std::string good = script("{\"wait\": 0}\n");
    // Each case pairs arguments with a part of the expected message. 1e39 fits a double but
    // exceeds the largest float, about 3.4e38. The inputs with a NUL byte pass an explicit length,
    // because building a string from a plain literal would stop at that byte: "1\0002" with length
    // 3 is '1', NUL, '2'.
    const std::pair<std::string, std::string> cases[] = {
        {"--headless --script " + dir.write("bad.jsonl", "{\"wait\": 0}\n{\"tap\": 3}\n"), "bad.jsonl:2: "},
        {"--headless --script " + dir.file("missing.jsonl"), "cannot read the script"},
        {"--headless", "--headless needs --script FILE"},
        {"--headless --frobnicate --script " + good, "unknown option \"--frobnicate\""},
        {"--headless --seed -4 --script " + good, "--seed needs an unsigned number"},
        {"--headless --set volume:float=loud --script " + good, "\"loud\" is not a float"},
        {"--headless --set volume:float=1e39 --script " + good, "\"1e39\" is not a float"},
        {"--headless --set volume:double=0x1p3 --script " + good, "\"0x1p3\" is not a double"},
        {"--headless --set volume:long=1 --script " + good, "unknown type \"long\""},
        {"--headless --scene nowhere --script " + good, "no scene named \"nowhere\" (there are: klondike, vegas, freecell, spider, pyramid, tripeaks, hearts, menu)"},
        {"--headless --random " + dir.write("r.txt", "1 2 -3") + " --script " + good, "\"-3\" is not an unsigned"},
        // Input no script needs: refused with its line, never a crash, a hang or a silent cut.
        {"--headless --script " + dir.write("deep.jsonl", "{\"wait\": 0}\n{\"tap\": " + std::string(200000, '[') + "}\n"),
         "deep.jsonl:2: nested deeper than"},
        {"--headless --host-answers " + dir.write("deep.json", std::string(200000, '{')) + " --script " + good,
         "nested deeper than"},
        {"--headless --script " + dir.write("nul.jsonl", std::string("{\"wait\": 0}\n{\"wait\": 1}\0{\"tap\"\n", 30)),
         "nul.jsonl:2: a NUL byte"},
        {"--headless --random " + dir.write("nul.txt", std::string("1\0002", 3)) + " --script " + good,
         "is not an unsigned"},
        {"--headless --script " + dir.path(), "is a directory"},
        {"--headless --script /dev/zero", "is not a regular file"},
        {"--headless --script " + fifo("script.fifo"), "is not a regular file"},
        {"--headless --host-answers " + fifo("answers.fifo") + " --script " + good, "is not a regular file"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments);
        // The data directory is added to each case, so a run that wrongly got past its bad
        // argument would write inside the temporary directory.
        const Result result = solitaire(arguments + " --data-dir " + dir.file("data"));
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    }
}

// In a window as headless: a bad argument is refused before the program writes
// its data directory or starts the in-app game service there.
TEST_F(ProgramTest, AWindowChecksEveryArgumentBeforeItWritesAnything) {
    // The demo scene is refused here although a headless run accepts it, as the script test above
    // shows. The two JSON files are valid, so the refusal comes from the missing --headless.
    const std::pair<std::string, std::string> cases[] = {
        {"--scene nosuch", "no scene named \"nosuch\""},
        {"--scene demo", "no scene named \"demo\""},
        {"--set volume:float=loud", "\"loud\" is not a float"},
        {"--random " + dir.write("r.txt", "x"), "the random file"},
        {"--script " + dir.write("s.jsonl", "{\"wait\": 0}\n"), "--script needs --headless"},
        {"--host-answers " + dir.write("h.json", "{}"), "--host-answers needs --headless"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments);
        const Result result = solitaire(arguments + " --data-dir " + dir.file("data"));
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
        // The cases share one data directory, so once a case writes a file, this check fails for
        // the later cases as well. The first failure is the one to look at.
        EXPECT_FALSE(std::ifstream(dir.file("data/settings.db")).good());
        EXPECT_FALSE(std::ifstream(dir.file("data/service/service.db")).good());
    }
}

TEST_F(ProgramTest, HelpListsTheOptionsAndTheScenesAPlayerCanStart) {
    const Result help = solitaire("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--script FILE"), std::string::npos);
    // The newline after "menu" is part of the match, so a scene added to the end of the list would
    // fail the test.
    EXPECT_NE(help.out.find("start in that scene: klondike, vegas, freecell, spider, pyramid, tripeaks, hearts, menu\n"), std::string::npos) << help.out;
    // The demo scene can be run headless but must not be offered to players.
    EXPECT_EQ(help.out.find("demo"), std::string::npos) << help.out;
}

}  // namespace
