/*
 * Drives the headless runner with small JSON Lines scripts and judges the outcome by the exit
 * status, the text gathered in messages and the JSON dumps that the scripts write. A typical test
 * builds a script whose dump step names a file, hands it to run(), reads the dump back and looks
 * up nodes in its scene tree or values under its store and game members. The last two tests skip
 * the run and give text straight to runner::parseScript.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>

#include "engine/Engine.h"
#include "tests/support/ScriptRunTest.h"
#include "tools/runner/HeadlessRun.h"
#include "tools/runner/Script.h"

namespace {

using rapidjson::Value;

class RunnerTest : public ScriptRunTest {
protected:
    // Searches depth first, a node before its children, so with duplicate names the first in
    // document order wins. The result points into the parsed document and must not outlive it;
    // nullptr means the name is nowhere in the subtree.
    static const Value* findNode(const Value& node, const std::string& name) {
        if (node.HasMember("name") && name == node["name"].GetString()) return &node;
        if (!node.HasMember("children")) return nullptr;
        for (const Value& child : node["children"].GetArray()) {
            if (const Value* found = findNode(child, name)) return found;
        }
        return nullptr;
    }

    static std::vector<double> numbers(const Value& array) {
        std::vector<double> out;
        for (const Value& n : array.GetArray()) out.push_back(n.GetDouble());
        return out;
    }
};

// The box of a dump is where a script taps: its centre hits the button, a point
// just outside it does not.
TEST_F(RunnerTest, TappingTheCentreOfADumpedBoxPressesTheButton) {
    ASSERT_EQ(run("{\"dump\": \"" + path("before.json") + "\"}\n"), 0) << messages;
    rapidjson::Document before = readDump("before.json");
    const Value* button = findNode(before["scene"], "button");
    ASSERT_NE(button, nullptr);
    const std::vector<double> box = numbers((*button)["box"]);
    // A box is x, y, width and height in the coordinates that taps use. For tile1 below, 100, 152,
    // 70, 98 gives the centre 100 + 35 = 135 and 152 + 49 = 201.
    const double centreX = box[0] + box[2] / 2, centreY = box[1] + box[3] / 2;
    EXPECT_EQ(numbers((*findNode(before["scene"], "tile1"))["box"]), (std::vector<double>{100, 152, 70, 98}));

    // The first tap lands 2 points left of the box and must not count, so the single press
    // expected below covers both the miss and the hit.
    const std::string script =
        "{\"tap\": [" + std::to_string(box[0] - 2) + ", " + std::to_string(centreY) + "]}\n" +
        "{\"tap\": [" + std::to_string(centreX) + ", " + std::to_string(centreY) + "]}\n"
        "{\"wait\": 0.5}\n"
        "{\"dump\": \"" + path("after.json") + "\"}\n";
    ASSERT_EQ(run(script), 0) << messages;

    rapidjson::Document after = readDump("after.json");
    EXPECT_DOUBLE_EQ(after["time"].GetDouble(), 0.5);
    EXPECT_STREQ(after["scene"]["type"].GetString(), "Scene");
    EXPECT_STREQ((*findNode(after["scene"], "counter"))["text"].GetString(), "Taps: 1");
    // The tile slid 100 points right during the wait.
    EXPECT_EQ(numbers((*findNode(after["scene"], "tile1"))["box"]), (std::vector<double>{200, 152, 70, 98}));
    EXPECT_EQ(after["store"]["demoTaps"].GetInt(), 1);
    EXPECT_EQ(after["game"]["taps"].GetInt(), 1);
}

// The settings dialog over the menu: the ring (577, 20), its settings button
// (730, 100); the music slider's track runs from x 454 to 624 at y 288 and the
// sound check box is centred at (635, 174).
TEST_F(RunnerTest, AScriptDragsASliderTapsTheCheckBoxAndTheDumpShowsTheirValuesAndTheClicks) {
    runner::RunOptions options;
    options.sceneName = "menu";
    // The drag starts halfway along the 170-point track, at (539 - 454) / 170 = 0.5, and ends at
    // (488 - 454) / 170 = 0.2, the value expected below. The waits let the ring and the dialog
    // open before the next touch.
    const std::string script =
        "{\"tap\": [577, 20]}\n{\"wait\": 0.3}\n{\"tap\": [730, 100]}\n{\"wait\": 0.4}\n"
        "{\"drag\": [[539, 288], [488, 288]]}\n{\"tap\": [635, 174]}\n"
        "{\"dump\": \"" + path("settings.json") + "\"}\n";
    ASSERT_EQ(run(script, options), 0) << messages;
    rapidjson::Document dump = readDump("settings.json");
    std::vector<const Value*> sliders, boxes;
    // The lambda receives itself as a parameter because it cannot name itself in its own body. The
    // return type is spelled out since the recursive call comes before it could be deduced. The
    // collected pointers lead into dump, which must stay alive.
    const auto collect = [&](const Value& node, auto& self) -> void {
        const std::string type = node["type"].GetString();
        if (type == "Slider") sliders.push_back(&node);
        if (type == "CheckBox") boxes.push_back(&node);
        if (node.HasMember("children"))
            for (const Value& child : node["children"].GetArray()) self(child, self);
    };
    collect(dump["scene"], collect);
    ASSERT_EQ(sliders.size(), 2u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ((*sliders[0])["tag"].GetInt(), 1);
    EXPECT_NEAR((*sliders[0])["value"].GetDouble(), 0.2, 1e-3);
    EXPECT_NEAR((*sliders[1])["value"].GetDouble(), 0.5, 1e-3);
    EXPECT_FALSE((*boxes[0])["selected"].GetBool());
    EXPECT_NEAR(dump["store"]["musicvol"].GetDouble(), 0.2, 1e-3);
    EXPECT_FALSE(dump["store"]["sound"].GetBool());
    // The ring and settings buttons clicked; the check box turned the sound off.
    std::vector<std::string> effects;
    for (const Value& effect : dump["effects"].GetArray()) effects.push_back(effect.GetString());
    EXPECT_EQ(effects, (std::vector<std::string>{"buttonclick.wav", "buttonclick.wav"}));
}

TEST_F(RunnerTest, SettingsAreStoredBeforeStartUpAndDumpedWithTheirTypes) {
    runner::RunOptions options;
    // Key, type and text: the type decides what the dump must hold, so "41" comes back as an
    // integer. The quotes and the non-ASCII letter check that text survives the JSON escaping.
    options.settings = {{"demoTaps", "int", "41"},
                        {"sound", "bool", "true"},
                        {"volume", "float", "0.5"},
                        {"name", "string", "Zoë: \"quoted\""}};
    const std::string script = "{\"dump\": \"" + path("dump.json") + "\"}\n";
    ASSERT_EQ(run(script, options), 0) << messages;

    rapidjson::Document dump = readDump("dump.json");
    // The label shows 41 without a tap, so the setting was in the store before the scene read it.
    EXPECT_STREQ((*findNode(dump["scene"], "counter"))["text"].GetString(), "Taps: 41");
    const Value& store = dump["store"];
    EXPECT_TRUE(store["demoTaps"].IsInt());
    EXPECT_TRUE(store["sound"].IsTrue());
    EXPECT_DOUBLE_EQ(store["volume"].GetDouble(), 0.5);
    EXPECT_STREQ(store["name"].GetString(), "Zoë: \"quoted\"");
}

// Both gestures go down at (640, 500) and lift far away from it, so neither may count as a press.
TEST_F(RunnerTest, TouchesThatLeaveTheButtonAndTheBackKeyReachTheScene) {
    const std::string script =
        "{\"touch\": \"began\", \"at\": [640, 500]}\n"
        "{\"touch\": \"moved\", \"at\": [100, 100]}\n"
        "{\"touch\": \"ended\"}\n"
        "{\"drag\": [[640, 500], [1000, 700]], \"steps\": 4}\n"
        "{\"key\": \"back\"}\n"
        "{\"screenshot\": \"" + path("shot.png") + "\"}\n"
        "{\"dump\": \"" + path("dump.json") + "\"}\n";
    ASSERT_EQ(run(script), 0) << messages;

    rapidjson::Document dump = readDump("dump.json");
    EXPECT_EQ(dump["game"]["taps"].GetInt(), 0);
    EXPECT_TRUE(dump["game"]["back"].IsTrue());
    EXPECT_STREQ((*findNode(dump["scene"], "counter"))["text"].GetString(), "Back");
    EXPECT_NE(messages.find("screenshot: no renderer in this build"), std::string::npos) << messages;
}

TEST_F(RunnerTest, RandomFileValuesComeBeforeScriptValues) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the run reads it.
    std::ofstream(path("random.txt")) << "5 6\n7\n";
    runner::RunOptions options;
    options.randomFile = path("random.txt");
    ASSERT_EQ(run("{\"random\": [8, 4294967295]}\n", options), 0) << messages;
    std::vector<uint32_t> drawn;
    for (int i = 0; i < 5; ++i) drawn.push_back(eng::arc4random());
    EXPECT_EQ(drawn, (std::vector<uint32_t>{5, 6, 7, 8, 4294967295u}));
}

TEST_F(RunnerTest, ABadLineStopsTheRunBeforeAnythingIsStored) {
    // Saves 3 and closes the store, so the run meets data from an earlier session and not an open
    // instance.
    eng::KeyValueStore::setDirectory(dataDirectory());
    eng::KeyValueStore::getInstance()->setIntegerForKey("demoTaps", 3);
    eng::KeyValueStore::close();
    runner::RunOptions options;
    options.settings = {{"demoTaps", "int", "100"}};

    const std::string script =
        "{\"dump\": \"" + path("dump.json") + "\"}\n"
        "{\"tap\": [640, 500]}\n"
        "\n"
        "{\"tap\": [640]}\n";
    EXPECT_EQ(run(script, options), 2);

    EXPECT_NE(messages.find("script.jsonl:4: "), std::string::npos) << messages;
    EXPECT_FALSE(std::ifstream(path("dump.json")).good());
    eng::KeyValueStore::setDirectory(dataDirectory());
    EXPECT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey("demoTaps"), 3);
}

// Stored text comes from outside too: bytes that are not UTF-8 must not break the dump.
TEST_F(RunnerTest, ADumpIsValidJsonWhateverBytesAreStored) {
    runner::RunOptions options;
    // 0xEB would open a three-byte sequence but a space follows, and 0xFF and 0xFE cannot occur in
    // UTF-8. Each of the three bytes becomes U+FFFD, encoded as EF BF BD.
    options.settings = {{"name", "string", "Zo\xEB \xFF\xFE end"}};
    ASSERT_EQ(run("{\"dump\": \"" + path("dump.json") + "\"}\n", options), 0) << messages;
    const std::string text = readFile("dump.json");
    rapidjson::Document dump;
    // Without this flag RapidJSON copies string bytes unchecked, and a dump with broken UTF-8
    // would still parse.
    dump.Parse<rapidjson::kParseValidateEncodingFlag>(text.c_str(), text.size());
    ASSERT_FALSE(dump.HasParseError()) << "offset " << dump.GetErrorOffset();
    EXPECT_STREQ(dump["store"]["name"].GetString(), "Zo\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD end");
    EXPECT_NE(messages.find("not UTF-8"), std::string::npos) << messages;
}

TEST(ScriptTest, BadLinesAreReportedWithTheirNumbers) {
    // Pairs of a bad line and a part of the reason it must be given. 4294967296 is one more than
    // 32 bits can hold.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"tap\": [1, 2]", "not JSON"},
        {"[1, 2]", "a step is a JSON object"},
        {"{\"jump\": [1, 2]}", "no step"},
        {"{\"tap\": [1, 2], \"wait\": 1}", "one step per line"},
        {"{\"tap\": [1, \"2\"]}", "\"tap\" needs a point"},
        {"{\"tap\": [1, 2], \"stpes\": 3}", "unexpected \"stpes\""},
        {"{\"drag\": [[0, 0], [1, 1]], \"steps\": -1}", "\"steps\""},
        {"{\"touch\": \"moved\", \"at\": [1, 2]}", "no touch is down"},
        {"{\"touch\": \"began\"}", "needs \"at\""},
        {"{\"touch\": \"lifted\", \"at\": [1, 2]}", "not \"lifted\""},
        {"{\"key\": \"home\"}", "the keys are \"back\", \"h\" (hint) and \"w\" (winnable deals only)"},
        {"{\"wait\": -1}", "\"wait\" needs"},
        {"{\"random\": [1, -2]}", "unsigned 32-bit"},
        {"{\"random\": [4294967296]}", "unsigned 32-bit"},
        {"{\"dump\": \"\"}", "needs a file name"},
        {"{\"type\": 3}", "needs the text"},
        {"{\"type\": \"a\", \"into\": \"\"}", "needs the name of an edit box"},
    };
    for (const auto& [line, reason] : cases) {
        SCOPED_TRACE(line);
        // A valid step and a blank line come first, so the bad line is number 3. The valid step
        // must be dropped too: a script with an error yields no steps.
        const runner::ParsedScript script = runner::parseScript("{\"wait\": 0}\n\n" + std::string(line) + "\n");
        ASSERT_TRUE(script.error.has_value());
        EXPECT_EQ(script.error->line, 3);
        EXPECT_NE(script.error->reason.find(reason), std::string::npos) << script.error->reason;
        EXPECT_TRUE(script.steps.empty());
    }
}

TEST(ScriptTest, ReadsEveryStep) {
    const runner::ParsedScript script = runner::parseScript(
        "{\"tap\": [10.5, 20]}\n"
        "{\"drag\": [[1, 2], [3, 4]]}\n"
        "{\"touch\": \"began\", \"at\": [5, 6]}\n"
        "{\"touch\": \"ended\"}\n"
        "{\"wait\": 1.25}\r\n"
        "{\"dump\": \"a.json\"}\n");
    ASSERT_FALSE(script.error.has_value()) << script.error->reason;
    ASSERT_EQ(script.steps.size(), 6u);
    EXPECT_EQ(script.steps[0].at, eng::Vec2(10.5f, 20));
    EXPECT_EQ(script.steps[1].to, eng::Vec2(3, 4));
    EXPECT_EQ(script.steps[1].moves, runner::DEFAULT_DRAG_MOVES);
    EXPECT_FALSE(script.steps[3].hasPoint);
    EXPECT_EQ(script.steps[4].seconds, 1.25);
    EXPECT_EQ(script.steps[5].path, "a.json");
    EXPECT_EQ(script.steps[5].line, 6);
}

}  // namespace
