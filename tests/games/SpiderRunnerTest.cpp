// The scripted runner plays the Spider table by name and dumps its piles.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "record/gameData.h"
#include "tests/support/ScriptRunTest.h"
#include "tools/runner/HeadlessRun.h"

namespace {

class SpiderRunnerTest : public ScriptRunTest {
protected:
    void TearDown() override {
        ScriptRunTest::TearDown();
        // gameData is reached statically and outlives the test, so it is reset once the base class
        // has finished its own cleanup.
        gameData::resetForTests();
    }

    // Appends a dump step to the steps and returns the parsed dump, which therefore shows the
    // table after the last step. The steps must end with a newline, because the dump line is
    // joined on directly. Each call starts a new game with the same seed; nothing carries over
    // from an earlier call.
    rapidjson::Document play(const std::string& steps) {
        runner::RunOptions options;
        options.sceneName = "spider";
        options.seed = 7;
        EXPECT_EQ(run(steps + "{\"dump\": \"" + path("dump.json") + "\"}\n", options), runner::RUN_OK) << messages;
        return readDump("dump.json");
    }
};

TEST_F(SpiderRunnerTest, ScriptDealsFromTheStockAndTheDumpShowsColumnsStockAndCounts) {
    // The rightmost stock group lies with its top-left corner at (1020, 600).
    rapidjson::Document dump = play("{\"tap\": [1090, 650]}\n{\"wait\": 0.5}\n");
    const rapidjson::Value& game = dump["game"];
    ASSERT_TRUE(game.IsObject());
    EXPECT_STREQ(game["game"].GetString(), "spider");
    EXPECT_TRUE(game["busy"].GetBool()) << "half the cards are still on their way";
    ASSERT_EQ(game["tableau"].Size(), 10u);
    // The cards dealt so far lie one per column from the left.
    const rapidjson::SizeType dealt = 10 - game["stock"][4].Size();
    // Strict bounds on both sides prove the dump was taken during the deal: 0 would mean the tap
    // missed the stock, 10 that the group had run out.
    EXPECT_GT(dealt, 1u);
    EXPECT_LT(dealt, 10u);
    for (rapidjson::SizeType k = 0; k < 10; ++k) {
        const rapidjson::Value& cards = game["tableau"][k];
        // With 5 cards dealt, columns 0 to 3 hold 7, column 4 holds 6 and columns 5 to 9 still
        // hold 5.
        EXPECT_EQ(cards.Size(), (k < 4 ? 6u : 5u) + (k < dealt ? 1u : 0u)) << k;
        EXPECT_TRUE(cards[cards.Size() - 1]["faceUp"].GetBool());
        EXPECT_FALSE(cards[0]["faceUp"].GetBool());
        EXPECT_STREQ(cards[0]["suit"].GetString(), "Clubs");
    }
    ASSERT_EQ(game["stock"].Size(), 5u);
    EXPECT_EQ(game["stock"][0].Size(), 10u);
    EXPECT_FALSE(game["stock"][0][0]["faceUp"].GetBool());
    EXPECT_EQ(game["completed"].GetInt(), 0);
    EXPECT_EQ(game["score"].GetInt(), 0);
    EXPECT_EQ(game["moves"].GetInt(), 0);
    EXPECT_EQ(game["points"].GetInt(), 0);
    EXPECT_EQ(game["elapsed"].GetInt(), 0);
    EXPECT_FALSE(game["popup"].GetBool());
    EXPECT_EQ(game["undo"].GetInt(), 0);

    // This game starts from a fresh deal again, so one finished stock deal takes the groups from 5
    // to 4 and column 9 from 5 cards to 6.
    dump = play("{\"tap\": [1090, 650]}\n{\"wait\": 1.2}\n{\"key\": \"back\"}\n{\"wait\": 0.4}\n");
    const rapidjson::Value& after = dump["game"];
    EXPECT_FALSE(after["busy"].GetBool());
    EXPECT_EQ(after["stock"].Size(), 4u);
    EXPECT_EQ(after["tableau"][9].Size(), 6u);
    EXPECT_EQ(after["elapsed"].GetInt(), 1);
    EXPECT_TRUE(after["popup"].GetBool());
}

}  // namespace
