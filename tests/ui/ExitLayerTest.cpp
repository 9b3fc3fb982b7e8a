/*
 * Opens the exit dialog over a fake table, presses its buttons by simulated taps and checks what
 * the table was asked to do. The fixture puts a RecordingTable in the running scene and replaces
 * the menu factory with a stub named "menu"; open() builds a dialog from a type and a game code
 * and waits for its zoom. A press then goes through the dialog to the table's answer methods,
 * which end in a list of recorded call names. The tests compare that list, the popup flag and the
 * dialog's presence on the table, both before and after the closing zoom.
 */
#include "ui/ExitLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "record/gameData.h"
#include "engine/Engine.h"
#include "tests/support/EngineTest.h"
#include "ui/GameTable.h"
#include "ui/SceneFlow.h"

namespace {

using Calls = std::vector<std::string>;

// How the tables of the three kinds answer the dialog: a solitaire with an
// auto-complete (Klondike, FreeCell), one that lays out a new game (Pyramid,
// TriPeaks), and Hearts.
enum class Kind { Solitaire, Layout, Hearts };

// A table that records what the dialog asks of it.
class RecordingTable : public GraphicsBase, public GameTable {
public:
    static RecordingTable* create() { return eng::createAutoreleased<RecordingTable>(); }
    bool init() override { return initBase(); }

    // Tells the dialog which questions this kind of table can answer; members not named stay at
    // their defaults. The last test relies on the gaps: Layout declares no offer, and only Hearts
    // declares a new match.
    DialogAnswers dialogAnswers() const override {
        switch (kind) {
            case Kind::Solitaire: return {.offer = true, .newDeal = true};
            case Kind::Layout: return {.newDeal = true};
            case Kind::Hearts: return {.offer = true, .newDeal = true, .newMatch = true};
        }
        return {};
    }
    // Breaks the request down into the calls that a table of this kind makes, in order. For Layout
    // the record becomes resetallList, then setgamecard.
    void newDealFromDialog() override {
        if (kind == Kind::Solitaire) restartGame();
        if (kind == Kind::Layout) {
            resetallList();
            setgamecard();
        }
        if (kind == Kind::Hearts) ScheduleGameRestart();
    }
    // Layout declares no offer, so the dialog should not get here with it; if it did, the recorded
    // autoComplete1 would fail the test that expects an empty list.
    void acceptOfferFromDialog() override {
        if (kind == Kind::Hearts) ScheduleGameRestart();
        else autoComplete1();
    }

    void restartGame() override { calls.push_back("restartGame"); }
    void autoComplete1() override { calls.push_back("autoComplete1"); }
    void resetallList() override { calls.push_back("resetallList"); }
    void setgamecard() override { calls.push_back("setgamecard"); }
    void ScheduleGameRestart() override { calls.push_back("ScheduleGameRestart"); }
    void setHandZero() override { calls.push_back("setHandZero"); }
    std::vector<PlayerTotal> playerTotals() const override { return players; }

    Kind kind = Kind::Solitaire;
    // Grows until a test clears it, so a test that opens several dialogs either clears it in
    // between or expects the earlier calls too.
    Calls calls;
    std::vector<PlayerTotal> players;
};

class ExitLayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gameData::resetForTests();
        eng::FileUtils::getInstance()->setSearchPaths({"gfx", "fonts"});
        // The factory lives outside the fixture and would outlast the test, so the old one is kept
        // here for TearDown to put back.
        savedMenu = sceneflow::mainMenuScene();
        sceneflow::setMainMenuScene([] {
            eng::Scene* menu = eng::Scene::create();
            menu->setName("menu");
            return menu;
        });
        table = RecordingTable::create();
        runScene(table);
    }
    void TearDown() override {
        sceneflow::setMainMenuScene(savedMenu);
        EngineTest::TearDown();
        gameData::resetForTests();
    }

    // Opens the dialog over the table as a game does and lets it zoom in.
    ExitLayer* open(int type, int game) {
        // The dialog is filled in for its type and game before it is shown. The 0.35 seconds
        // outlast the zoom, so positions taken by press() are final.
        dialog = ExitLayer::create();
        dialog->getExitScreenLayer(table, type, game, 0);
        EXPECT_TRUE(table->showDialogZoomed(dialog, 100));
        advance(0.35);
        return dialog;
    }

    // Looks exactly two levels down, at the items inside the dialog's menus. The cast is
    // unchecked, so the name has to belong to a menu item; an unknown name gives nullptr.
    eng::MenuItem* button(const std::string& name) const {
        for (eng::Node* child : dialog->getChildren()) {
            for (eng::Node* item : child->getChildren()) {
                if (item->getName() == name) return static_cast<eng::MenuItem*>(item);
            }
        }
        return nullptr;
    }
    std::vector<std::string> buttonNames() const {
        std::vector<std::string> names;
        for (eng::Node* child : dialog->getChildren()) {
            if (!dynamic_cast<eng::Menu*>(child)) continue;
            for (eng::Node* item : child->getChildren()) names.push_back(item->getName());
        }
        return names;
    }
    // Taps the middle of the item as it appears on screen. World y grows upwards while tapAt
    // counts from the top of the 800-point design height, so world y 300 is tapped at 500. A
    // missing button ends this helper but not the calling test.
    void press(const std::string& name) {
        eng::MenuItem* item = button(name);
        ASSERT_NE(item, nullptr) << name;
        const eng::Size size = item->getContentSize();
        const eng::Vec2 world = item->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        tapAt(world.x, 800 - world.y);
    }
    // Compares addresses and does not look into the dialog, so it can be asked after the dialog
    // has left the table.
    bool dialogOnTable() const {
        for (eng::Node* child : table->getChildren()) {
            if (child == dialog) return true;
        }
        return false;
    }
    // Takes direct children only, in the order they were added; tests rely on that order to pair
    // texts with positions.
    std::vector<eng::Label*> labels() const {
        std::vector<eng::Label*> found;
        for (eng::Node* child : dialog->getChildren()) {
            if (auto* label = dynamic_cast<eng::Label*>(child)) found.push_back(label);
        }
        return found;
    }

    RecordingTable* table = nullptr;
    ExitLayer* dialog = nullptr;
    sceneflow::SceneFactory savedMenu;
};

TEST_F(ExitLayerTest, EachDialogHasItsPictureAndButtonsInPlace) {
    struct Button {
        const char* name;
        float x, y;  // top-left in the panel
    };
    struct Case {
        int type, game;
        const char* background;
        std::vector<Button> buttons;
    } cases[] = {
        {2, 1, "popautocomplete.png", {{"yes", 50, 413}, {"no", 412, 413}}},
        {3, 1, "popexit.png", {{"yes", 50, 413}, {"no", 412, 413}}},
        {4, 1, "popbg.png", {{"restart", 202, 100}, {"menu", 202, 230}, {"cancel", 202, 360}}},
        {5, 3, "popcompleted.png", {{"yes", 50, 413}, {"no", 412, 413}}},
        {2, 6, "popbg.png", {{"yes", 231, 413}}},  // the Hearts hand result has one ok button
        {6, 6, "popcompleted.png", {{"yes", 50, 413}, {"no", 412, 413}}},
        {7, 6, "popbg.png", {{"yes", 50, 413}, {"no", 412, 413}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.type) + "/" + std::to_string(test.game));
        open(test.type, test.game);
        EXPECT_EQ(dialog->popupType, test.type);
        EXPECT_EQ(dialog->gameCode, test.game);
        EXPECT_EQ(dialog->popupParent, table);
        EXPECT_EQ(dialog->getContentSize(), eng::Size(723, 533));
        // The picture must be the first child, which places it behind the buttons and labels added
        // later.
        const auto* background = dynamic_cast<eng::Sprite*>(dialog->getChildren().front());
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->getTextureName(), test.background);
        EXPECT_FLOAT_EQ(background->getScale(), 1.3f);

        std::vector<std::string> expectedNames;
        for (const Button& expected : test.buttons) {
            expectedNames.push_back(expected.name);
            eng::MenuItem* item = button(expected.name);
            ASSERT_NE(item, nullptr) << expected.name;
            EXPECT_EQ(item->getPosition(), dialog->picturePosition(expected.x, expected.y, item->getContentSize()))
                << expected.name;
            // The three buttons of the pause menu, type 4, are enlarged; the others keep their
            // natural size.
            EXPECT_FLOAT_EQ(item->getScale(), test.type == 4 ? 1.5f : 1.0f) << expected.name;
            if (std::string(expected.name) == "yes") {
                EXPECT_EQ(item->getTag(), test.game);
            }
        }
        // Comparing the whole list also catches a surplus button or a changed order, which the
        // lookups by name would miss.
        EXPECT_EQ(buttonNames(), expectedNames);
        dialog->removeFromParent();
        // No button was pressed, and a press is what clears the flag in the other tests, so it is
        // reset by hand before the next dialog opens.
        table->bPopup = false;
    }
}

TEST_F(ExitLayerTest, AutoCompleteOfferYesStartsItAndNoOnlyCloses) {
    open(2, 1);
    press("yes");
    EXPECT_EQ(table->calls, Calls{"autoComplete1"});
    EXPECT_FALSE(table->bPopup);
    EXPECT_TRUE(dialogOnTable());  // zooming out
    press("yes");                  // a second press while it goes changes nothing
    EXPECT_EQ(table->calls, Calls{"autoComplete1"});
    advance(0.35);
    EXPECT_FALSE(dialogOnTable());

    open(2, 1);
    press("no");
    EXPECT_FALSE(table->bPopup);
    advance(0.35);
    EXPECT_FALSE(dialogOnTable());
    // Still the one call from the first dialog: "no" added nothing.
    EXPECT_EQ(table->calls, Calls{"autoComplete1"});
}

TEST_F(ExitLayerTest, PauseMenuRestartsTheGameThatOpenedIt) {
    struct Case {
        int game;
        Kind kind;
        Calls calls;
    } cases[] = {{1, Kind::Solitaire, {"restartGame"}},
                 {3, Kind::Solitaire, {"restartGame"}},
                 {4, Kind::Layout, {"resetallList", "setgamecard"}},
                 {6, Kind::Hearts, {"ScheduleGameRestart"}}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.game);
        table->kind = test.kind;
        // Restart in the pause menu and yes in the completed dialog must lead to the same calls.
        // The loop variable hides the fixture's button() here, but press() still uses the method.
        for (const auto& [type, button] : {std::pair{4, "restart"}, std::pair{5, "yes"}}) {
            table->calls.clear();
            open(type, test.game);
            press(button);
            EXPECT_EQ(table->calls, test.calls) << "dialog type " << type;
            EXPECT_FALSE(table->bPopup);
            advance(0.35);
            EXPECT_FALSE(dialogOnTable());
        }
    }
    table->calls.clear();
    open(4, 1);
    press("cancel");
    advance(0.35);
    EXPECT_FALSE(dialogOnTable());
    EXPECT_TRUE(table->calls.empty());
}

TEST_F(ExitLayerTest, GoToMenuAndLeavingTheGameMoveTheMenuInFromTheRight) {
    for (const auto& [type, buttonName] : {std::pair{4, "menu"}, std::pair{3, "yes"}}) {
        SCOPED_TRACE(type);
        // Each round needs a new table, because the one before went away with its scene.
        table = RecordingTable::create();
        runScene(table);
        // Has to be read before the press, after which the transition is the running scene.
        eng::Scene* gameScene = eng::Director::getInstance()->getRunningScene();
        open(type, 1);
        press(buttonName);
        auto* transition = dynamic_cast<eng::TransitionMoveInR*>(eng::Director::getInstance()->getRunningScene());
        ASSERT_NE(transition, nullptr);
        EXPECT_FLOAT_EQ(transition->getDuration(), 0.5f);
        EXPECT_EQ(transition->getOutScene(), gameScene);
        EXPECT_TRUE(table->calls.empty());
        // Longer than the 0.5 second transition, so the stub menu has taken over as the running
        // scene.
        advance(0.6);  // the table goes with its scene
        table = nullptr;
        EXPECT_EQ(eng::Director::getInstance()->getRunningScene()->getName(), "menu");
    }
}

TEST_F(ExitLayerTest, HeartsHandResultShowsEveryPlayerAndOkDealsTheNextHand) {
    table->kind = Kind::Hearts;
    table->players = {{"You", 12}, {"West", 3}, {"North", 40}, {"East", 0}};
    open(2, 6);
    std::vector<std::pair<std::string, eng::Vec2>> shown;
    for (eng::Label* label : labels()) shown.emplace_back(label->getString(), label->getPosition());
    // Names and totals alternate in columns 200 points apart, with a total 90 points below its
    // name, followed by three centred lines of rules. The match is exact, in text, position and
    // order.
    const std::vector<std::pair<std::string, eng::Vec2>> expected = {
        {"You", {50, 453}},   {"12", {50, 363}},  {"West", {250, 453}}, {"3", {250, 363}},
        {"North", {450, 453}}, {"40", {450, 363}}, {"East", {650, 453}}, {"0", {650, 363}},
        {"Game ends when a player's score >= 40", {361, 290}},
        {"Player with minimum score wins game", {361, 220}},
        {"Winner gets 2000 bonus points", {361, 150}},
    };
    EXPECT_EQ(shown, expected);
    EXPECT_FLOAT_EQ(labels().front()->getSystemFontSize(), 44 * 1.1f);
    EXPECT_FLOAT_EQ(labels().back()->getSystemFontSize(), 33 * 1.1f);
    press("yes");
    EXPECT_EQ(table->calls, Calls{"ScheduleGameRestart"});
    advance(0.35);
    EXPECT_FALSE(dialogOnTable());
}

TEST_F(ExitLayerTest, HeartsWinCountsUpTheCreditsThenBurstsIntoStars) {
    open(6, 6);
    // The zoom-in took some frames already; count on from there.
    int counted = dialog->credits;
    EXPECT_EQ(counted % 25, 0);
    EXPECT_EQ(dialog->creditsLabel->getString(), std::to_string(counted));
    while (counted < 2000) {
        advance(1.0 / 60);
        counted += 25;
        ASSERT_EQ(dialog->credits, counted);
        ASSERT_EQ(dialog->creditsLabel->getString(), std::to_string(counted));
    }
    // Twenty stars at 18 degree steps make a full circle, and they exist as soon as the count
    // reaches 2000.
    EXPECT_EQ(dialog->starList->count(), 20u);
    advance(1.0 / 60);  // the stars set off on the next tick
    EXPECT_EQ(dialog->credits, 2000);
    eng::Sprite* first = dialog->starList->at<stardetail1>(0)->sprite;
    EXPECT_FLOAT_EQ(first->getScale(), 2.0f);
    const eng::Vec2 centre = dialog->picturePosition(361, 266, first->getContentSize());  // top-left at the middle
    advance(0.2);
    // Star k flies towards 18 k degrees: star 0 to the right, star 5 straight up.
    const eng::Vec2 right = dialog->starList->at<stardetail1>(0)->sprite->getPosition() - centre;
    const eng::Vec2 up = dialog->starList->at<stardetail1>(5)->sprite->getPosition() - centre;
    EXPECT_GT(right.x, 150);
    EXPECT_NEAR(right.y, 0, 0.01);
    EXPECT_NEAR(up.x, 0, 0.01);
    EXPECT_GT(up.y, 150);
    EXPECT_TRUE(dialog->creditsLabel->isVisible());
    // By now 0.45 seconds have passed since the stars set off. The burst is over: the sprites have
    // left the dialog, though the list still gives access to them.
    advance(0.25);
    EXPECT_FALSE(dialog->creditsLabel->isVisible());
    EXPECT_FALSE(dialog->creditsTitle->isVisible());
    EXPECT_EQ(dialog->starList->at<stardetail1>(0)->sprite->getParent(), nullptr);
}

TEST_F(ExitLayerTest, HeartsGameOverYesPaysAHundredAndStartsANewGame) {
    table->kind = Kind::Hearts;
    for (int type : {6, 7}) {
        SCOPED_TRACE(type);
        table->calls.clear();
        // The fee must take the score from 500 to 400 both in memory and in the store, and the
        // games count is saved along with it. This is checked before the dialog has zoomed out.
        gameData::getData()->score = 500;
        gameData::getData()->games = 12;
        open(type, 6);
        press("yes");
        EXPECT_EQ(gameData::getData()->score, 400);
        eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
        EXPECT_EQ(store->getIntegerForKey("score", 0), 400);
        EXPECT_DOUBLE_EQ(store->getDoubleForKey("games", 0), 12);
        // The extra parentheses keep the macro from splitting its argument at the comma inside the
        // braces. The order matters: the hand is reset before the restart is scheduled.
        EXPECT_EQ(table->calls, (Calls{"setHandZero", "ScheduleGameRestart"}));
        advance(0.35);
        EXPECT_FALSE(dialogOnTable());
    }
    open(7, 6);
    const std::vector<eng::Label*> lost = labels();
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(lost[0]->getString(), "You could not Win the Game, ");
    EXPECT_EQ(lost[1]->getString(), "Try again ?");
}

TEST_F(ExitLayerTest, YesOnADialogTheTableDoesNotAnswerClearsTheFlagAndStaysOpen) {
    struct Case {
        // Types that the kind does not declare in dialogAnswers(): an offer to Layout, and the two
        // match results to tables other than Hearts.
        Kind kind;
        int type, game;
    } cases[] = {{Kind::Layout, 2, 4}, {Kind::Solitaire, 6, 1}, {Kind::Layout, 7, 5}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.type);
        table->kind = test.kind;
        open(test.type, test.game);
        press("yes");
        EXPECT_FALSE(table->bPopup);
        EXPECT_TRUE(table->calls.empty());
        advance(0.35);
        EXPECT_TRUE(dialogOnTable());
        // Full size after the time a closing zoom takes shows that no zoom was started, so the
        // dialog has to be removed by hand.
        EXPECT_FLOAT_EQ(dialog->getScale(), 1.0f);
        dialog->removeFromParent();
    }
}

}  // namespace
