// Every screen built so far, reached by script as a player reaches it: each
// label stays inside the design area and inside its frame (the picture under
// it), at the widest texts the game can show. A new screen is one more line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/TempDirectory.h"

namespace {

// The table's head-up display at the largest values a game reaches.
const char* const WIDEST_TABLE_TEXTS =
    R"({"checkLabels": {"Time: 0:0": "Time: 999:59", "Moves: 0": "Moves: 9999", "Score: 0": "Score: 999999",)"
    R"( "Points: 500": "Points: -123456", "Points: 0": "Points: -123456", "Time: 00:00": "Time: 999:59"}})";

// One row of the table below. The steps have to end with a newline, because the check is appended
// directly behind them as the last line of the script. A row that gives three values gets the
// plain check, which replaces no text; a fourth value pairs texts shown on the screen with wider
// ones.
struct Screen {
    const char* name;
    std::string options;  // besides --headless, --data-dir and --script
    std::string steps;    // JSON Lines that reach the screen; the check follows
    std::string check = R"({"checkLabels": {}})";
};

class ScreenLabelsTest : public ::testing::Test {
protected:
    // The status of the run and what it said.
    std::pair<int, std::string> play(const Screen& screen) {
        const std::string script = dir.write("script.jsonl", screen.steps + screen.check + "\n");
        // The command goes through the shell, which splits the options into words. The fixed seed
        // keeps the deals the same from run to run. The data directory is shared by the screens of
        // a test, so whatever one run saves there is still present for the next.
        const std::string command = std::string(SOLITAIRE_PROGRAM) + " --headless --data-dir " + dir.file("data") +
                                    " --seed 5 " + screen.options + " --script " + script + " 2>" + dir.file("err");
        const int raw = std::system(command.c_str());
        // A run without a normal exit becomes -1, which cannot be mistaken for the 0 the test
        // expects.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, TempDirectory::read(dir.file("err"))};
    }
    TempDirectory dir;
};

TEST_F(ScreenLabelsTest, EveryLabelOfEveryScreenFitsItsFrameAndTheDesignArea) {
    // The answers file is written once, before the loop, and its path becomes part of the option
    // text.
    const std::string consentGiven = "--host-answers " + dir.write("answers.json", R"({"QueryConsent": "1"})");
    // The waits between taps let a screen finish opening before the next touch: the settings row
    // opens the ring, waits a second, then taps the button in it. The Hearts check needs the
    // longer raw string delimiter because its text contains a closing bracket followed by a quote,
    // which would end a plain raw string early.
    const Screen screens[] = {
        {"the splash", "", "{\"wait\": 0.5}\n"},
        {"the cross-promotion screen", consentGiven, "{\"wait\": 0.5}\n"},
        {"the menu with a seven-digit rank", "--scene menu",
         "{\"wait\": 0.2}\n{\"callback\": \"ApiRankUpdate\", \"args\": [\"1234567\"]}\n{\"wait\": 0.1}\n"},
        {"the menu's games scrolled to the end", "--scene menu",
         "{\"wait\": 0.2}\n{\"drag\": [[1000, 600], [150, 600]], \"steps\": 20}\n{\"wait\": 2}\n"},
        {"the menu's ring", "--scene menu", "{\"wait\": 0.2}\n{\"tap\": [640, 55]}\n{\"wait\": 1}\n"},
        {"the settings dialog", "--scene menu",
         "{\"wait\": 0.2}\n{\"tap\": [640, 55]}\n{\"wait\": 1}\n{\"tap\": [750, 120]}\n{\"wait\": 1}\n"},
        {"the leaderboard with a 20-character name typed", "--scene menu",
         "{\"wait\": 0.2}\n{\"tap\": [640, 265]}\n{\"wait\": 1}\n"
         "{\"type\": \"ABCDEFGHIJKLMNOPQRST\", \"into\": \"name\"}\n{\"wait\": 0.2}\n"},
        {"the more-games screen", "--scene menu", "{\"wait\": 0.2}\n{\"tap\": [1185, 65]}\n{\"wait\": 1}\n"},
        {"the more-games screen's second page", "--scene menu",
         "{\"wait\": 0.2}\n{\"tap\": [1185, 65]}\n{\"wait\": 1}\n{\"drag\": [[1100, 450], [100, 450]], \"steps\": 20}\n"
         "{\"wait\": 2}\n"},
        {"the exit screen", "--scene menu", "{\"wait\": 0.2}\n{\"key\": \"back\"}\n{\"wait\": 1}\n"},
        {"the Klondike table", "--scene klondike", "{\"wait\": 0.5}\n", WIDEST_TABLE_TEXTS},
        {"the Klondike pause dialog", "--scene klondike", "{\"wait\": 0.5}\n{\"tap\": [85, 115]}\n{\"wait\": 0.5}\n"},
        {"the Klondike leave dialog", "--scene klondike", "{\"wait\": 0.5}\n{\"key\": \"back\"}\n{\"wait\": 0.5}\n"},
        {"the Vegas table at its lowest points", "--scene vegas --set score:int=-123456", "{\"wait\": 0.5}\n",
         WIDEST_TABLE_TEXTS},
        {"the Spider table", "--scene spider", "{\"wait\": 0.5}\n", WIDEST_TABLE_TEXTS},
        {"the Pyramid table", "--scene pyramid", "{\"wait\": 0.5}\n"},
        {"the Spider pause dialog", "--scene spider", "{\"wait\": 0.5}\n{\"tap\": [85, 115]}\n{\"wait\": 0.5}\n"},
        {"the TriPeaks table with its verdict", "--scene tripeaks", "{\"wait\": 3}\n",
         R"({"checkLabels": {"This deal can be won": "This deal cannot be won"}})"},
        {"the Hearts table", "--scene hearts", "{\"wait\": 1.5}\n",
         R"json({"checkLabels": {"(0)": "(-999)", "You": "ABCDEFGHIJKLMNOPQRST"}})json"},
    };
    // A failed expectation does not leave the loop, so one run of the test reports every screen
    // that fails, with its name and its error output.
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        const auto [status, said] = play(screen);
        EXPECT_EQ(status, 0) << said;
    }
}

}  // namespace
