// The scripted runner plays the TriPeaks table by name and dumps it.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>

#include "record/gameData.h"
#include "tests/games/TriPeaksLayouts.h"
#include "tests/support/ScriptRunTest.h"
#include "tools/runner/HeadlessRun.h"

namespace tripeakstest {
namespace {

// The game data is shared by the whole process, so it is reset after each test, once the base
// class has finished its own clean-up, to keep one script's score out of the next test.
class TriPeaksRunnerTest : public ScriptRunTest {
protected:
    void TearDown() override {
        ScriptRunTest::TearDown();
        gameData::resetForTests();
    }
};

TEST_F(TriPeaksRunnerTest, ScriptPlaysACardAndDrawsAndTheDumpShowsTheTable) {
    runner::RunOptions options;
    options.sceneName = "tripeaks";
    options.randomFile = path("random.txt");
    {
        // The inner block closes the stream, so the values are fully written before the runner
        // opens the file.
        std::ofstream values(options.randomFile);
        for (uint32_t value : randomValuesFor(chainDeal({28}).layout)) values << value << "\n";
    }
    // The lowest row's first card (a Three on the Deuce), then the stock.
    const std::string script = "{\"wait\": 3}\n"
                               "{\"tap\": [80, 422]}\n"
                               "{\"wait\": 0.4}\n"
                               "{\"tap\": [525, 579]}\n"
                               "{\"wait\": 0.4}\n"
                               "{\"dump\": \"" + path("dump.json") + "\"}\n";
    ASSERT_EQ(run(script, options), runner::RUN_OK) << messages;
    const rapidjson::Document dump = readDump("dump.json");
    const rapidjson::Value& game = dump["game"];
    ASSERT_TRUE(game.IsObject());
    EXPECT_STREQ(game["game"].GetString(), "tripeaks");
    ASSERT_EQ(game["rows"].Size(), 4u);
    // The lowest row was dealt ten cards and has lost the one played.
    const rapidjson::SizeType sizes[] = {3, 6, 9, 9};
    for (rapidjson::SizeType i = 0; i < 4; ++i) EXPECT_EQ(game["rows"][i].Size(), sizes[i]);
    EXPECT_FALSE(game["rows"][0][0]["faceUp"].GetBool());
    // A row closes up when a card leaves, so entry 0 is now the Four that lay next to the Three.
    EXPECT_STREQ(game["rows"][3][0]["rank"].GetString(), "Four");
    // The first Deuce, the Three played on it and the card drawn.
    ASSERT_EQ(game["waste"].Size(), 3u);
    EXPECT_STREQ(game["waste"][1]["rank"].GetString(), "Three");
    EXPECT_STREQ(game["waste"][1]["suit"].GetString(), "Spades");
    // 52 cards less 28 on the table, the first waste card and the one drawn.
    EXPECT_EQ(game["stock"].Size(), 22u);
    EXPECT_EQ(game["score"].GetInt(), 5);
    EXPECT_EQ(game["cardBonus"].GetInt(), 5) << "the draw started the bonus again";
    EXPECT_EQ(game["bestScore"].GetInt(), 5);
    EXPECT_TRUE(game["timerStarted"].GetBool());
    // The wait for the deal does not count: only the two waits of 0.4 follow the first tap, less
    // than a full second.
    EXPECT_EQ(game["elapsed"].GetInt(), 0);
    EXPECT_FALSE(game["popup"].GetBool());
    // Two moves were made, but just the last one is kept.
    EXPECT_EQ(game["undo"].GetInt(), 1);
}

}  // namespace
}  // namespace tripeakstest
