// The scripted runner plays the FreeCell table by name and dumps its piles.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "record/gameData.h"
#include "tests/support/ScriptRunTest.h"
#include "tools/runner/HeadlessRun.h"

namespace {

class FreeCellRunnerTest : public ScriptRunTest {
protected:
    // The game data is shared by the whole process, so it goes back to its defaults once the base
    // class has finished; otherwise what one script changed would reach the next test.
    void TearDown() override {
        ScriptRunTest::TearDown();
        gameData::resetForTests();
    }

    // The dump step is appended straight onto the given steps, so those must end with a newline. A
    // failed run is reported by EXPECT because ASSERT can't be used in a function that returns a
    // value.
    rapidjson::Document play(const std::string& steps) {
        runner::RunOptions options;
        options.sceneName = "freecell";
        options.seed = 7;
        EXPECT_EQ(run(steps + "{\"dump\": \"" + path("dump.json") + "\"}\n", options), runner::RUN_OK) << messages;
        return readDump("dump.json");
    }
};

TEST_F(FreeCellRunnerTest, ScriptMovesATopCardToAFreeCellAndTheDumpShowsThePiles) {
    // Column 0's top card lies with its top-left corner at (80, 510); free cell 2 at (340, 110).
    rapidjson::Document dump = play("{\"drag\": [[135, 580], [395, 160]], \"steps\": 8}\n{\"wait\": 1.2}\n");
    ASSERT_TRUE(dump.IsObject());
    const rapidjson::Value& game = dump["game"];
    ASSERT_TRUE(game.IsObject());
    EXPECT_STREQ(game["game"].GetString(), "freecell");
    ASSERT_EQ(game["freeCells"].Size(), 4u);
    ASSERT_EQ(game["foundations"].Size(), 4u);
    ASSERT_EQ(game["tableau"].Size(), 8u);
    // Column 0 was dealt seven cards and lost one. With three columns of seven and four of six
    // that makes 6 + 21 + 24 = 51, and the card in the free cell is the 52nd.
    EXPECT_EQ(game["tableau"][0].Size(), 6u);
    for (rapidjson::SizeType i = 1; i < 8; ++i) EXPECT_EQ(game["tableau"][i].Size(), i < 4 ? 7u : 6u);
    // The dump lists cards alone: the live pile also counts the picture of its place and would
    // hold two here.
    ASSERT_EQ(game["freeCells"][2].Size(), 1u);
    const rapidjson::Value& moved = game["freeCells"][2][0];
    EXPECT_TRUE(moved["faceUp"].GetBool());
    EXPECT_TRUE(moved["rank"].IsString());
    EXPECT_TRUE(moved["suit"].IsString());
    for (rapidjson::SizeType k = 0; k < 4; ++k) EXPECT_EQ(game["foundations"][k].Size(), 0u);
    EXPECT_EQ(game["undo"].GetInt(), 1);
    // The clock starts with the touch and shows whole seconds, so a wait of 1.2 gives 1.
    EXPECT_EQ(game["elapsed"].GetInt(), 1);
    EXPECT_EQ(game["gameState"].GetInt(), 0);
    EXPECT_DOUBLE_EQ(game["layerScale"].GetDouble(), 1.0);
    EXPECT_FALSE(game["popup"].GetBool());
    // The deal, then the card placed.
    ASSERT_EQ(dump["effects"].Size(), 2u);
    EXPECT_STREQ(dump["effects"][0].GetString(), "carddeal.wav");
    EXPECT_STREQ(dump["effects"][1].GetString(), "cardplace.wav");
}

TEST_F(FreeCellRunnerTest, BackKeyOpensTheExitDialog) {
    rapidjson::Document dump = play("{\"key\": \"back\"}\n{\"wait\": 0.4}\n");
    EXPECT_TRUE(dump["game"]["popup"].GetBool());
}

}  // namespace
