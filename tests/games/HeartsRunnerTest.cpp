// The scripted runner starts Hearts by name and dumps its seats and trick.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <set>

#include "games/hearts/gamescene.h"
#include "record/gameData.h"
#include "tests/support/ScriptRunTest.h"
#include "tools/runner/HeadlessRun.h"

namespace {

// Runs whole scripted games through the runner and checks the JSON dump they leave. The gamescene
// flags and the gameData record outlive a single run, so they are put back after each test.
class HeartsRunnerTest : public ScriptRunTest {
protected:
    // The base class tears down first. Then the saved record and the two gamescene flags return to
    // their starting values, or the next test would inherit this run's score and ad state.
    void TearDown() override {
        ScriptRunTest::TearDown();
        gameData::resetForTests();
        gamescene::bFirst = gamescene::bShowAd = true;
    }
};

TEST_F(HeartsRunnerTest, AScriptMarksACardAndTheDumpShowsTheSeats) {
    runner::RunOptions options;
    options.sceneName = "hearts";
    // The seed fixes the deal, which makes the dump repeatable from run to run.
    options.seed = 7;
    // After the deal: the human's last card (centre 1065, 110 in engine points) is touched.
    const std::string script = "{\"wait\": 3.5}\n{\"tap\": [1065, 690]}\n{\"dump\": \"" + path("dump.json") + "\"}\n";
    ASSERT_EQ(run(script, options), runner::RUN_OK) << messages;
    const rapidjson::Document dump = readDump("dump.json");
    const rapidjson::Value& game = dump["game"];
    ASSERT_TRUE(game.IsObject());
    EXPECT_STREQ(game["game"].GetString(), "hearts");
    ASSERT_EQ(game["seats"].Size(), 4u);
    EXPECT_STREQ(game["seats"][0]["name"].GetString(), "You");
    // Sets drop duplicates, so four names and 52 cards at the end prove that no two seats share a
    // name and no card was dealt twice.
    std::set<std::string> names, cards;
    for (const auto& seat : game["seats"].GetArray()) {
        names.insert(seat["name"].GetString());
        EXPECT_EQ(seat["total"].GetInt(), 0);
        ASSERT_EQ(seat["hand"].Size(), 13u);
        for (const auto& card : seat["hand"].GetArray()) {
            cards.insert(std::string(card["rank"].GetString()) + " of " + card["suit"].GetString());
        }
    }
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(cards.size(), 52u);
    EXPECT_TRUE(cards.count("Queen of Spades"));
    EXPECT_TRUE(cards.count("Deuce of Clubs"));
    EXPECT_TRUE(game["seats"][0]["hand"][0]["faceUp"].GetBool());
    EXPECT_FALSE(game["seats"][1]["hand"][0]["faceUp"].GetBool());
    EXPECT_EQ(game["trick"].Size(), 0u);
    // The trick is still empty here, so this is the value before any card has been led.
    EXPECT_EQ(game["leadSuit"].GetInt(), 3);
    EXPECT_EQ(game["currentPlayer"].GetInt(), 0);
    EXPECT_EQ(game["tricksPlayed"].GetInt(), 0);
    // One marked card of the three needed leaves the hand in its exchange: the kind is still 1 and
    // the play phase has not begun.
    EXPECT_EQ(game["exchangeKind"].GetInt(), 1);
    EXPECT_FALSE(game["playPhase"].GetBool());
    ASSERT_EQ(game["selected"].Size(), 1u);
    // Positions count from 0 and cards lie 70 apart from x 225, so the touch at 1065 gives (1065 -
    // 225) / 70 = 12, the last of thirteen.
    EXPECT_EQ(game["selected"][0].GetInt(), 12);
    EXPECT_FALSE(game["popup"].GetBool());
}

TEST_F(HeartsRunnerTest, TheTrickListsWhoPlayedWhat) {
    runner::RunOptions options;
    options.sceneName = "hearts";
    options.seed = 3;
    // Mark the three last cards; after the exchange the first trick is under way.
    std::string script = "{\"wait\": 3.5}\n";
    // These x values are positions 12, 11 and 10. The third touch starts the exchange, and the
    // wait after it must outlast the computers' choice, the swap and the pause before play.
    for (int x : {1065, 995, 925}) script += "{\"tap\": [" + std::to_string(x) + ", 690]}\n";
    script += "{\"wait\": 4.0}\n{\"dump\": \"" + path("dump.json") + "\"}\n";
    ASSERT_EQ(run(script, options), runner::RUN_OK) << messages;
    const rapidjson::Document dump = readDump("dump.json");
    const rapidjson::Value& game = dump["game"];
    EXPECT_TRUE(game["playPhase"].GetBool());
    EXPECT_TRUE(game["leaderChosen"].GetBool());
    const rapidjson::Value& trick = game["trick"];
    ASSERT_TRUE(trick.IsArray());
    std::size_t held = 0;
    for (const auto& seat : game["seats"].GetArray()) held += seat["hand"].Size();
    // A played card leaves its hand for the trick, so the two together must still make a full
    // deck: here 49 held and 3 played.
    EXPECT_EQ(held + trick.Size(), 52u);
    ASSERT_EQ(trick.Size(), 3u) << "seat 1 holds the Two of Clubs in this deal";
    // The order matters, as the dumped suit number is used as an index into this table.
    const std::string suits[] = {"Spades", "Hearts", "Clubs", "Diamonds"};
    EXPECT_EQ(suits[game["leadSuit"].GetInt()], trick[0]["card"]["suit"].GetString()) << "the suit led";
    for (rapidjson::SizeType k = 0; k < trick.Size(); ++k) {
        const rapidjson::Value& played = trick[k];
        // Play goes round by seat number and wraps after seat 3. With seat 1 leading, k = 0, 1, 2
        // gives seats 1, 2 and 3.
        EXPECT_EQ(played["seat"].GetInt(), (trick[0]["seat"].GetInt() + static_cast<int>(k)) % 4) << "in order of play";
        EXPECT_TRUE(played["card"]["faceUp"].GetBool());
        EXPECT_TRUE(played["card"]["rank"].IsString());
    }
    EXPECT_EQ(game["currentPlayer"].GetInt(), 0) << "the computers wait for the human";
}

TEST_F(HeartsRunnerTest, AScriptPlaysHandAfterHandToTheEndOfAGame) {
    runner::RunOptions options;
    options.sceneName = "hearts";
    options.seed = 5;
    // Touch the human's cards in turn (the first three marked, then each a try at
    // playing), and every thirteen touches the hand result's ok and the game
    // over dialog's yes.
    std::string script;
    // The remainder picks the position: round 1 touches x 295, round 12 touches x 1065 and round
    // 13 comes back to x 225. The 1500 rounds make about 115 sweeps over the hand.
    for (int round = 1; round <= 1500; ++round) {
        script += "{\"tap\": [" + std::to_string(225 + 70 * (round % 13)) + ", 690]}\n{\"wait\": 0.2}\n";
        if (round % 13 == 0) script += "{\"tap\": [625, 585]}\n{\"tap\": [443, 585]}\n";
    }
    script += "{\"dump\": \"" + path("dump.json") + "\"}\n";
    ASSERT_EQ(run(script, options), runner::RUN_OK) << messages;
    const rapidjson::Document dump = readDump("dump.json");
    const rapidjson::Value& store = dump["store"];
    // The key is checked first because the reads below need it to exist. The store receives it
    // only when a game ends, not after each hand.
    ASSERT_TRUE(store.HasMember("hand")) << "saved at the end of a game";
    const int hands = store["hand"].GetInt();
    EXPECT_GE(hands, 3) << "no game ends in fewer hands";
    EXPECT_DOUBLE_EQ(store["games"].GetDouble(), hands);
    EXPECT_FALSE(store["gmHint"].GetBool()) << "the pointer ends with the first game";
    const int score = store["score"].GetInt();
    EXPECT_LT(score, 500) << "a new game was started from the game over dialog";
    // A game starts from a score of 500 and each new one costs 100, so the amount spent is a whole
    // number of hundreds. A score of 400, for example, gives 100 % 100 = 0.
    EXPECT_EQ((500 - score) % 100, 0);
    EXPECT_EQ(dump["game"]["seats"].Size(), 4u);
}

}  // namespace
