// The scripted runner plays the Klondike table by name and dumps its piles.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "record/gameData.h"
#include "tests/support/ScriptRunTest.h"
#include "tools/runner/HeadlessRun.h"

namespace {

// Feeds the headless runner a script of JSON steps, one to a line, and judges the table only by
// the JSON it dumps at the end. play() fixes scene and seed, adds the dump step after the caller's
// steps and parses the file; the tests then read its "game" object. The steps given must end with
// a line break, or the dump step would run into the last of them.
class KlondikeRunnerTest : public ScriptRunTest {
protected:
    void TearDown() override {
        ScriptRunTest::TearDown();
        gameData::resetForTests();
    }

    rapidjson::Document play(const std::string& scene, const std::string& steps) {
        runner::RunOptions options;
        options.sceneName = scene;
        options.seed = 7;
        EXPECT_EQ(run(steps + "{\"dump\": \"" + path("dump.json") + "\"}\n", options), runner::RUN_OK) << messages;
        return readDump("dump.json");
    }
};

// The tap aims at the card's centre: 1100 + 35 and 120 + 49.
TEST_F(KlondikeRunnerTest, ScriptDrawsFromTheStockAndTheDumpShowsThePiles) {
    // The stock's card lies with its top-left corner at (1100, 120).
    rapidjson::Document dump = play("klondike", "{\"tap\": [1135, 169]}\n{\"wait\": 0.5}\n");
    ASSERT_TRUE(dump.IsObject());
    const rapidjson::Value& game = dump["game"];
    ASSERT_TRUE(game.IsObject());
    EXPECT_STREQ(game["game"].GetString(), "klondike");
    // Seven columns take 1 + 2 + ... + 7 = 28 of 52 cards, which leaves 24, less the one drawn.
    EXPECT_EQ(game["stock"].Size(), 23u);
    ASSERT_EQ(game["waste"].Size(), 1u);
    const rapidjson::Value& drawn = game["waste"][0];
    EXPECT_TRUE(drawn["faceUp"].GetBool());
    EXPECT_TRUE(drawn["rank"].IsString());
    EXPECT_TRUE(drawn["suit"].IsString());
    EXPECT_FALSE(game["stock"][0]["faceUp"].GetBool());
    ASSERT_EQ(game["foundations"].Size(), 4u);
    ASSERT_EQ(game["tableau"].Size(), 7u);
    for (rapidjson::SizeType i = 0; i < 7; ++i) EXPECT_EQ(game["tableau"][i].Size(), i + 1);
    // A draw can be undone but does not count as a move.
    EXPECT_EQ(game["undo"].GetInt(), 1);
    EXPECT_EQ(game["moves"].GetInt(), 0);
    // The half second waited is short of the clock's first full second.
    EXPECT_EQ(game["elapsed"].GetInt(), 0);
    EXPECT_EQ(game["gameState"].GetInt(), 0);
    EXPECT_DOUBLE_EQ(game["layerScale"].GetDouble(), 1.0);
    EXPECT_FALSE(game["popup"].GetBool());
    EXPECT_EQ(game["points"].GetInt(), 500);
}

TEST_F(KlondikeRunnerTest, VegasTableByNameOpensItsPauseMenu) {
    rapidjson::Document dump = play("vegas", "{\"tap\": [85, 115]}\n{\"wait\": 0.4}\n");
    const rapidjson::Value& game = dump["game"];
    ASSERT_TRUE(game.IsObject());
    EXPECT_STREQ(game["game"].GetString(), "vegas");
    EXPECT_TRUE(game["popup"].GetBool());
    EXPECT_EQ(game["score"].GetInt(), 0);
}

}  // namespace
