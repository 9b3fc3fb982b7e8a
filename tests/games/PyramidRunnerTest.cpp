// The scripted runner plays the Pyramid table by name and dumps it.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>

#include "record/gameData.h"
#include "tests/games/PyramidLayouts.h"
#include "tests/support/ScriptRunTest.h"
#include "tools/runner/HeadlessRun.h"

namespace pyramidtest {
namespace {

class PyramidRunnerTest : public ScriptRunTest {
protected:
    void TearDown() override {
        // gameData is reached through static calls, so what a run leaves in it would outlast the
        // test. It is reset last, after the base class has finished with the run.
        ScriptRunTest::TearDown();
        gameData::resetForTests();
    }
};

TEST_F(PyramidRunnerTest, ScriptRemovesAKingAndDrawsAndTheDumpShowsTheTable) {
    // The touch deal: the King of Spades is the bottom row's fifth card.
    runner::RunOptions options;
    options.sceneName = "pyramid";
    options.randomFile = path("random.txt");
    {
        // The inner block closes the stream, so the values are on disk before the runner opens the
        // file.
        std::ofstream values(options.randomFile);
        for (uint32_t value : randomValuesFor(TOUCH_LAYOUT)) values << value << "\n";
    }
    // Taps are in screen points with y running down: the fifth card lies at x = 209 + 4 * 142 =
    // 777 and scene y 228, which is 800 - 228 = 572 here. The second tap draws from the stock. The
    // first wait outlasts the deal, the short ones let the cards settle.
    const std::string script = "{\"wait\": 3}\n"
                               "{\"tap\": [777, 572]}\n"
                               "{\"wait\": 0.4}\n"
                               "{\"tap\": [1180, 119]}\n"
                               "{\"wait\": 0.4}\n"
                               "{\"dump\": \"" + path("dump.json") + "\"}\n";
    ASSERT_EQ(run(script, options), runner::RUN_OK) << messages;
    const rapidjson::Document dump = readDump("dump.json");
    const rapidjson::Value& game = dump["game"];
    ASSERT_TRUE(game.IsObject());
    EXPECT_STREQ(game["game"].GetString(), "pyramid");
    ASSERT_EQ(game["rows"].Size(), 7u);
    for (rapidjson::SizeType i = 0; i < 7; ++i) EXPECT_EQ(game["rows"][i].Size(), i + 1);
    const rapidjson::Value& king = game["rows"][6][4];
    EXPECT_STREQ(king["rank"].GetString(), "King");
    EXPECT_STREQ(king["suit"].GetString(), "Spades");
    // The table keeps a removed card in its row, face down, so the row sizes above hold and the
    // discard below stays empty.
    EXPECT_FALSE(king["faceUp"].GetBool()) << "removed, and still in its row";
    EXPECT_TRUE(game["rows"][6][3]["faceUp"].GetBool());
    // 52 cards less the 28 of the pyramid leave 24, and one has been drawn.
    EXPECT_EQ(game["stock"].Size(), 23u);
    ASSERT_EQ(game["waste"].Size(), 1u);
    EXPECT_STREQ(game["waste"][0]["rank"].GetString(), "Ace");
    EXPECT_STREQ(game["waste"][0]["suit"].GetString(), "Clubs");
    EXPECT_TRUE(game["waste"][0]["faceUp"].GetBool());
    EXPECT_EQ(game["discard"].Size(), 0u);
    EXPECT_EQ(game["score"].GetInt(), 10);
    EXPECT_GT(game["timeLeft"].GetInt(), 595);
    EXPECT_EQ(game["flipsLeft"].GetInt(), 3);
    EXPECT_EQ(game["bestScore"].GetInt(), 10);
    EXPECT_FALSE(game["resultShown"].GetBool());
    EXPECT_FALSE(game["popup"].GetBool());
    EXPECT_EQ(game["undo"].GetInt(), 1);
}

}  // namespace
}  // namespace pyramidtest
