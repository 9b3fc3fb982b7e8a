/*
 * Checks the menu screen from outside by tapping at fixed points, moving the clock on and then
 * reading the menu's fields, the director's scene stack, the recorded host calls and the
 * notification observers. The tests share static state such as gameData::bAdSupported,
 * SolitairbasicGameScene::scoringType, GamesLayer::bExitAd and the MenuLinks hooks, so they set
 * what they rely on before building the menu. Loops that run several cases in one test reset the
 * director before each new menu, except in the paging test, which reuses one menu and sets the
 * table offset instead.
 */
#include "menus/Solitairescene.h"

#include <fstream>

#include "games/freecell/FreecelGameScene.h"
#include "games/klondike/SolitairbasicGameScene.h"
#include "host/Notifications.h"
#include "menus/MenuGames.h"
#include "ui/SettingsScene.h"
#include "tests/app/HostedScreenTest.h"

namespace {

constexpr float W = 1280, H = 800;
// The middle of game cell `index` with the table at its left end (top-left coordinates).
constexpr float cellX(int index) { return 130 + 220 * index + 110; }
// Goes with cellX for touches on the table: cell 0 is touched at (240, 600), cell 1 at (460, 600)
// and cell 2 at (680, 600). These points hold only while the table is unscrolled.
constexpr float CELL_Y = 600;

class SolitairesceneTest : public HostedScreenTest {
protected:
    // Returns the menu itself rather than its scene, so that tests can read its fields directly
    // after each tap.
    Solitairescene* showMenu() {
        Solitairescene* menu = Solitairescene::create();
        runScene(menu);
        return menu;
    }
    // Buttons are tapped 10 points inside their top-left corner.
    void tapButtonAt(float x, float y) { tapAt(x + 10, y + 10); }
    // H minus a height above the bottom edge gives the top-left y that tapAt expects: 800 - 248 =
    // 552, so with the 10 point inset the tap lands at (32, 562).
    void tapLeftArrow() { tapButtonAt(22, H - 248); }
    void tapRightArrow() { tapButtonAt(W - 93, H - 248); }
    void tapRingButton() { tapButtonAt(W / 2 - 73, 10); }
    // Goes through the notification centre instead of calling the menu, so the menu's own
    // subscription is tested as well.
    static void postRank(const std::string& rank) {
        eng::NotificationCenter::getInstance()->postNotification(notifications::rankupdate, eng::String::create(rank));
    }
};

TEST_F(SolitairesceneTest, TheArrowsPageByWholeCellsBetweenTheEnds) {
    struct Case {
        float from;
        bool right;
        float to;  // == from: the arrow does nothing
    };
    // The expected offsets fit cutting the offset to whole 220 point cells, then moving one cell
    // and stopping at 0 or -660. From -550, two and a half cells, the cut leaves two: right gives
    // three (-660) and left gives one (-220).
    const Case cases[] = {
        {0, false, 0},        {-100, false, 0},    {-100, true, -220}, {-440, true, -660},
        {-660, true, -660},   {-660, false, -440}, {-550, true, -660}, {-550, false, -220},
    };
    Solitairescene* menu = showMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.right ? " right" : " left"));
        menu->gameTable->setContentOffset(eng::Vec2(c.from, 0));
        c.right ? tapRightArrow() : tapLeftArrow();
        // Read before the clock moves, so it shows whether the first tap started a scroll; at
        // either end it must not.
        EXPECT_EQ(menu->bScrolling, c.to != c.from);
        c.right ? tapRightArrow() : tapLeftArrow();  // ignored while the page scrolls
        // The extra 0.05 seconds carries the clock past the end of the scroll, so the offset is
        // compared at rest.
        advance(Solitairescene::pageScrollSeconds + 0.05);
        EXPECT_EQ(menu->gameTable->getContentOffset().x, c.to);
        EXPECT_FALSE(menu->bScrolling);
    }
}

TEST_F(SolitairesceneTest, TheRingOpensOnceForTwoQuickPressesAndClosesOnTheNext) {
    for (const bool ads : {true, false}) {
        SCOPED_TRACE(ads ? "with advertisements" : "without");
        eng::Director::getInstance()->reset();
        gameData::bAdSupported = ads;
        Solitairescene* menu = showMenu();
        tapRingButton();
        // Kept to compare after the second press: the same pointer there means that no second ring
        // was made. No time passes between the two presses, so the second one falls while the ring
        // is still busy.
        eng::Sprite* ring = menu->ringImage;
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(menu->bRingBusy);
        EXPECT_TRUE(menu->bRingOpen);
        tapRingButton();
        EXPECT_EQ(menu->ringImage, ring);
        advance(Solitairescene::ringSeconds + 0.05);
        EXPECT_TRUE(menu->bRingOpen);
        EXPECT_FALSE(menu->bRingBusy);
        EXPECT_EQ(menu->optionList->count(), ads ? 5u : 4u);  // no share button without advertisements

        tapRingButton();
        EXPECT_TRUE(menu->optionList->empty());  // the buttons go at once, the ring rises
        EXPECT_TRUE(menu->bRingBusy);
        advance(Solitairescene::ringSeconds + 0.05);
        EXPECT_EQ(menu->ringImage, nullptr);
        EXPECT_FALSE(menu->bRingOpen);
        EXPECT_FALSE(menu->bRingBusy);
    }
}

TEST_F(SolitairesceneTest, WhileTheSettingsDialogIsOpenOnlyTheLeaderboardAndRingButtonsWork) {
    int helpShown = 0, boardsShown = 0;
    MenuLinks::helpScene = [&helpShown] {
        ++helpShown;
        return eng::Scene::create();
    };
    MenuLinks::leaderboardScene = [&boardsShown] {
        ++boardsShown;
        return eng::Scene::create();
    };
    eng::random::queue({0});  // the TriPeaks and Hearts banners
    Solitairescene* menu = showMenu();
    // Saved before any tap, because the checks below compare against the starting values and not
    // against a fixed on or off.
    const bool sound = gameData::getData()->sound, music = gameData::getData()->music;
    tapRingButton();
    advance(0.3);
    const auto tapSettings = [this] { tapButtonAt(720, H - 710); };
    const auto tapSound = [this] { tapButtonAt(440, H - 800); };
    const auto tapTriPeaksBanner = [this, menu] { tapNode(buttonShowing(menu, "tripeaksbanner.png")); };
    // Searches the children afresh on every call, so a dialog added by a later tap would show up
    // in the count.
    const auto dialogs = [menu] {
        std::vector<SettingsScene*> found;
        for (eng::Node* child : menu->getChildren())
            if (auto* dialog = dynamic_cast<SettingsScene*>(child)) found.push_back(dialog);
        return found;
    };
    tapSettings();
    ASSERT_TRUE(menu->bPopup);
    ASSERT_EQ(dialogs().size(), 1u);
    // Placed left of and above the centre.
    EXPECT_EQ(dialogs()[0]->getPosition(), eng::Vec2(640 - 361 - 80, 400 - 276 + 60));
    // Empties the call record so that the check after the blocked taps sees only calls those taps
    // made.
    host->takeCalls();

    tapSound();
    tapButtonAt(490, H - 710);  // music
    tapButtonAt(610, H - 670);  // help
    tapSettings();
    tapButtonAt(770, H - 800);  // share
    tapButtonAt(W - 170, 10);   // more games
    tapTriPeaksBanner();
    tapNode(buttonShowing(menu, "heartsbanner.png"));
    EXPECT_EQ(gameData::getData()->sound, sound);
    EXPECT_EQ(gameData::getData()->music, music);
    EXPECT_EQ(helpShown, 0);
    EXPECT_EQ(dialogs().size(), 1u);
    EXPECT_TRUE(calledMethods().empty());
    // A stack of one means that none of the taps pushed a scene on top of the menu.
    EXPECT_EQ(eng::Director::getInstance()->getSceneStackSize(), 1u);

    // The same taps reach their buttons once the dialog has closed.
    menu->removeDialogZoomed(dialogs()[0]);
    tapSound();
    EXPECT_EQ(gameData::getData()->sound, !sound);
    tapTriPeaksBanner();
    // Asserted rather than expected, because the next lines index the first call.
    ASSERT_EQ(host->calls().size(), 1u);
    EXPECT_EQ(host->calls()[0].method, "showAppDownload");
    EXPECT_EQ(host->calls()[0].arguments[0], host::Value(std::string("com.zentu.tripeaks")));

    // Opens the dialog again, so the ring and leaderboard taps below are made while it blocks the
    // other buttons.
    tapSettings();
    ASSERT_TRUE(menu->bPopup);
    tapRingButton();
    EXPECT_TRUE(menu->bRingBusy);  // the ring closes
    tapButtonAt(W / 2 - 150, 215);  // leaderboard
    EXPECT_EQ(boardsShown, 1);
}

TEST_F(SolitairesceneTest, ATouchedCellStartsItsGameThreeQuartersOfASecondLater) {
    struct Case {
        int cell;
        int scoringType;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}}) {
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        eng::Director::getInstance()->reset();
        // Starts from the other scoring type (3 - 1 = 2, 3 - 2 = 1), so the check at the end
        // passes only if the touch changed it.
        SolitairbasicGameScene::scoringType = 3 - c.scoringType;
        Solitairescene* menu = showMenu();
        eng::Scene* menuScene = eng::Director::getInstance()->getRunningScene();
        tapAt(cellX(c.cell), CELL_Y);
        EXPECT_EQ(menu->selectedGame, c.cell);
        eng::TableViewCell* cell = menu->gameTable->cellAtIndex(c.cell);
        ASSERT_NE(cell, nullptr);
        // The tick is expected as the cell's last child, the one added on top of the rest.
        const auto* check = dynamic_cast<eng::Sprite*>(cell->getChildren().back());
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->getTextureName(), "ticketcheck.png");
        tapAt(cellX(1 - c.cell), CELL_Y);  // a second touch is ignored
        EXPECT_EQ(menu->selectedGame, c.cell);

        // Stops just short of the delay to show that the menu is still running; the next 0.05
        // seconds reaches it.
        advance(Solitairescene::gameStartDelay - 0.05);
        EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), menuScene);
        advance(0.05);
        // While a transition plays, the running scene is the transition itself, so the cast shows
        // both that the game has started and which way it comes in.
        auto* slide = dynamic_cast<eng::TransitionSlideInR*>(eng::Director::getInstance()->getRunningScene());
        ASSERT_NE(slide, nullptr);
        EXPECT_FLOAT_EQ(slide->getDuration(), Solitairescene::gameSlideSeconds);
        EXPECT_NE(runningLayer<SolitairbasicGameScene>(), nullptr);
        EXPECT_EQ(SolitairbasicGameScene::scoringType, c.scoringType);
        EXPECT_EQ(eng::NotificationCenter::getInstance()->observerCount(notifications::rankupdate), 0u);
    }
}

TEST_F(SolitairesceneTest, TheFreeCellCellStartsFreeCell) {
    showMenu();
    tapAt(cellX(2), CELL_Y);
    // Waits out the slide as well as the delay, so the game is looked up after the transition
    // should have ended.
    advance(Solitairescene::gameStartDelay + Solitairescene::gameSlideSeconds + 0.1);
    EXPECT_NE(runningLayer<FreecelGameScene>(), nullptr);
}

TEST_F(SolitairesceneTest, ACellOfAGameNotBuiltInDoesNothing) {
    // Finds the first table entry with no start function; if every entry has one, the index ends
    // at menuGameCount.
    int notBuiltIn = 0;
    while (notBuiltIn < menuGameCount && menuGames[notBuiltIn].start) ++notBuiltIn;
    // The bounds check comes first, and a cell whose middle is off the screen cannot be tapped:
    // cell 4 is at 1120, but cell 5 is at 1340, past the width of 1280.
    if (notBuiltIn == menuGameCount || cellX(notBuiltIn) > W) GTEST_SKIP() << "every game on the screen is built in";
    Solitairescene* menu = showMenu();
    tapAt(cellX(notBuiltIn), CELL_Y);
    advance(1.0);
    EXPECT_FALSE(menu->bGamePicked);
    EXPECT_EQ(runningLayer<Solitairescene>(), menu);
}

TEST_F(SolitairesceneTest, ARankUpdateShowsANonEmptyRankAndTheNextMenuKeepsIt) {
    int rankRequests = 0;
    // Must be set before the menu is shown, since the request is expected to have been made by the
    // time showMenu returns.
    MenuLinks::requestPlayerRank = [&rankRequests] { ++rankRequests; };
    Solitairescene* first = showMenu();
    EXPECT_EQ(rankRequests, 1);
    // An empty rank must leave the prompt in place instead of showing "MY RANK: " with nothing
    // after it.
    postRank("");
    EXPECT_EQ(first->rankLabel->getString(), "[SUBMIT SCORE]");
    postRank("12");
    EXPECT_EQ(first->rankLabel->getString(), "MY RANK: 12");

    Solitairescene* second = showMenu();  // only the first menu of the process asks
    EXPECT_EQ(rankRequests, 1);
    // No rank was posted after this menu was built, so the text must come from a value kept beyond
    // the first menu.
    EXPECT_EQ(second->rankLabel->getString(), "MY RANK: 12");
}

TEST_F(SolitairesceneTest, TheBackKeyEndsOrOpensTheExitScreenOrAsksForTheExitAdvertisement) {
    enum class Leaves { END, EXIT_SCREEN, EXIT_AD, STAYS };
    struct Case {
        const char* name;
        bool ads;
        const char* sibling;  // the catalogue's sibling build; null: the shipped catalogue
        bool dialogOpen;
        Leaves leaves;
    };
    const Case cases[] = {
        {"without advertisements", false, nullptr, false, Leaves::END},
        {"with a sibling build", true, nullptr, false, Leaves::EXIT_SCREEN},
        {"as the sibling build", true, gameData::packageID, false, Leaves::EXIT_AD},
        {"with the settings dialog open", true, nullptr, true, Leaves::STAYS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Director::getInstance()->reset();
        gameData::bAdSupported = c.ads;
        // The exit screen case expects this static flag to become true, so it is cleared to keep
        // one case from affecting the next.
        GamesLayer::bExitAd = false;
        // The loop variable is a reference into the array, so the subtraction gives the case's
        // index, 0 to 3. A directory for each case keeps the catalogue written for one out of the
        // search path of another.
        const std::string filesDirectory = dataDirectory() + "/" + std::to_string(&c - cases);
        if (c.sibling) {
            eng::FileUtils::createDirectories(filesDirectory + "/data");
            // The temporary stream closes at the end of the statement, so the catalogue is
            // complete on disk before the search paths are installed.
            std::ofstream(filesDirectory + "/data/catalogue.json")
                << R"({"siblingPackageId": ")" << c.sibling << R"(", "banners": {"tripeaks": "t", "pyramid": "p", "hearts": "h"}, "games": []})";
        }
        AppDelegate::installSearchPaths(filesDirectory);  // a catalogue there replaces the shipped one
        Solitairescene* menu = showMenu();
        // Sets only the flag, without building a dialog; the back key is expected to respect the
        // flag alone.
        menu->bPopup = c.dialogOpen;
        host->takeCalls();

        pressBack();
        const eng::Director& director = *eng::Director::getInstance();
        EXPECT_EQ(director.isEndRequested(), c.leaves == Leaves::END);
        EXPECT_EQ(calledMethods(), c.leaves == Leaves::EXIT_AD ? std::vector<std::string>{"showPauseAds"}
                                                               : std::vector<std::string>{});
        if (c.leaves == Leaves::EXIT_SCREEN) {
            // Two scenes means the exit screen was pushed over the menu, not put in its place.
            ASSERT_EQ(director.getSceneStackSize(), 2u);
            const auto* exitScreen = runningLayer<GamesLayer>();
            ASSERT_NE(exitScreen, nullptr);
            EXPECT_TRUE(GamesLayer::bExitAd);
            EXPECT_NE(buttonShowing(exitScreen, "leaderboard/btcancel.png"), nullptr);
        } else {
            EXPECT_EQ(director.getSceneStackSize(), 1u);
            EXPECT_EQ(runningLayer<Solitairescene>(), menu);
        }
        // The menu stops listening for the rank once the player leaves it.
        EXPECT_EQ(eng::NotificationCenter::getInstance()->observerCount(notifications::rankupdate),
                  c.leaves == Leaves::STAYS ? 1u : 0u);
    }
}

}  // namespace
