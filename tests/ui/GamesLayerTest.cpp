/*
 * Runs the games screen inside the hosted test environment and checks it from its list to its
 * buttons. The catalogue's titles become tagged icons on paged table cells, so the first test
 * walks each page and maps tags back to list entries. Parsing is also checked alone with damaged
 * text, then through the screen when the file cannot be found. The last test starts from a known
 * scene stack and a static flag that picks the form of the screen, taps one button and reads the
 * outcome from the director.
 */
#include "menus/GamesLayer.h"

#include <set>

#include "tests/app/HostedScreenTest.h"
#include "menus/GameCatalogue.h"

namespace {

using GamesLayerTest = HostedScreenTest;

// A node's top-left corner in its panel's top-left coordinates.
eng::Vec2 topLeftInPanel(const eng::Node* node, float panelHeight) {
    // Engine y grows upwards, so the distance from the top is the panel height minus the box's
    // upper edge: an upper edge at 240 in a panel 480 high gives 240.
    const eng::Rect box = node->getBoundingBox();
    return {box.getMinX(), panelHeight - box.getMaxY()};
}

TEST_F(GamesLayerTest, FifteenTitlesMakeTwoPagesOfEightAndSeven) {
    GamesLayer* screen = GamesLayer::create(2, 4);
    runScene(screen);
    ASSERT_EQ(screen->gameList->count(), 15u);
    EXPECT_EQ(screen->numberOfCellsInTableView(screen->gamesTable), 2);
    EXPECT_EQ(screen->rowHeight, 240);
    EXPECT_EQ(screen->columnWidth, 305);

    // Each page: the tags of its icons; on page 0 the icon of row 1, column 2.
    std::set<std::string> titles;
    for (long page = 0; page < 2; ++page) {
        // One page is 4 columns of 305, hence 1220; scrolling to the right moves the content by a
        // negative offset. The page is brought into view before its cell is asked for.
        screen->gamesTable->setContentOffset(eng::Vec2(-1220.0f * page, 0));
        eng::TableViewCell* cell = screen->gamesTable->cellAtIndex(page);
        ASSERT_NE(cell, nullptr);
        const auto* panel = dynamic_cast<GraphicsBase*>(cell->getChildren().front());
        ASSERT_NE(panel, nullptr);
        std::vector<int> tags;
        for (const eng::Node* child : panel->getChildren()) {
            // Pictures and titles are siblings of the menus, so they are passed over; each button
            // is the first child of its own menu.
            if (!dynamic_cast<const eng::Menu*>(child)) continue;
            const auto* icon = static_cast<const eng::MenuItemImage*>(child->getChildren().front());
            tags.push_back(icon->getTag());
            // The tag is the entry's index in gameList. A set keeps a repeated title only once, so
            // the final count of 15 also rules out duplicates.
            titles.insert(screen->gameList->at<gameItem>(static_cast<std::size_t>(icon->getTag()))->title);
        }
        std::vector<int> expected;
        // Page 0 expects tags 0 to 7; page 1 starts at 8 and min(15, 16) stops it after 14, which
        // gives seven.
        for (int tag = 8 * static_cast<int>(page); tag < std::min(15, 8 * static_cast<int>(page) + 8); ++tag)
            expected.push_back(tag);
        EXPECT_EQ(tags, expected) << "page " << page;
        if (page != 0) continue;

        // Per entry a base picture, a button and a title: entry 6 is the 19th to 21st child.
        const auto* base = dynamic_cast<const eng::Sprite*>(panel->getChildren()[18]);
        const auto* menu = dynamic_cast<const eng::Menu*>(panel->getChildren()[19]);
        const auto* title = dynamic_cast<const eng::Label*>(panel->getChildren()[20]);
        ASSERT_TRUE(base && menu && title);
        EXPECT_EQ(base->getTextureName(), "games/gamebase.png");
        // Entry 6 is row 1, column 2: x is 2 * 305 + 73 = 683 and y is 1 * 240.
        EXPECT_EQ(topLeftInPanel(base, 480), eng::Vec2(683, 240));
        EXPECT_EQ(menu->getChildren().front()->getTag(), 6);
        // The title is centred on its column: 610 + 152, where 152 is half of 305 in whole
        // numbers.
        EXPECT_EQ(title->getPosition().x, 762);
        EXPECT_EQ(title->getString(), screen->gameList->at<gameItem>(6)->title);
    }
    EXPECT_EQ(titles.size(), 15u);  // the shuffle lost no title
}

TEST_F(GamesLayerTest, ADamagedCatalogueLeavesOutWhatIsWrong) {
    struct Case {
        const char* text;
        std::size_t games;
        std::size_t problems;
        const char* sibling;
    };
    // Text that is no JSON object counts as one problem, and so does a missing games list. In the
    // last case the wrong sibling id and the wrong banners make two, and the empty title, the two
    // icon paths and the bare string make four more, so only "A" remains.
    const Case cases[] = {
        {"not json", 0, 1, ""},
        {"[1, 2]", 0, 1, ""},
        {R"({"siblingPackageId": "a.b", "banners": {"tripeaks": "t", "pyramid": "p", "hearts": "h"}})", 0, 1, "a.b"},
        {R"({"siblingPackageId": 7, "banners": [], "games": [
             {"title": "A", "packageId": "a", "icon": "games/a.png"},
             {"title": "", "packageId": "b", "icon": "games/b.png"},
             {"title": "C", "packageId": "c", "icon": "../../etc/c.png"},
             {"title": "D", "packageId": "d", "icon": "/etc/d.png"},
             "E"]})",
         1, 6, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        const GameCatalogue catalogue = parseGameCatalogue(c.text, problems);
        EXPECT_EQ(catalogue.games.size(), c.games);
        EXPECT_EQ(problems.size(), c.problems);
        EXPECT_EQ(catalogue.siblingPackageId, c.sibling);
    }

    // Without the file, the screen shows no titles and says so once.
    eng::FileUtils::getInstance()->setResourceRoots({dataDirectory()});
    // Capturing spans both creation and running, so the message is caught whichever of them writes
    // it.
    testing::internal::CaptureStderr();
    GamesLayer* screen = GamesLayer::create(2, 4);
    runScene(screen);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(screen->gameList->empty());
    // An empty list still gives the table one page, not zero.
    EXPECT_EQ(screen->numberOfCellsInTableView(screen->gamesTable), 1);
    EXPECT_NE(log.find("[catalogue] \"data/catalogue.json\" cannot be read"), std::string::npos) << log;
}

TEST_F(GamesLayerTest, CloseReturnsToTheMenuOrInTheExitFormEndsAndCancelReturns) {
    struct Case {
        bool exitForm;
        const char* button;
        bool ends;
    };
    const Case cases[] = {
        {false, "leaderboard/btclose.png", false},
        {true, "leaderboard/btexit.png", true},
        {true, "leaderboard/btcancel.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        eng::Director* director = eng::Director::getInstance();
        // Each case starts from an empty director, otherwise the stack sizes checked below would
        // include scenes of the case before.
        director->reset();
        eng::Scene* menu = eng::Scene::create();
        director->runWithScene(menu);
        // The form is chosen by a static flag, so it has to be set before the scene is built.
        GamesLayer::bExitAd = c.exitForm;
        director->pushScene(GamesLayer::scene());
        advance(1.0 / 60);
        const GamesLayer* screen = runningLayer<GamesLayer>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(buttonShowing(screen, "leaderboard/btcancel.png") != nullptr, c.exitForm);
        const eng::MenuItemImage* button = buttonShowing(screen, c.button);
        ASSERT_NE(button, nullptr);

        tapNode(button);
        advance(1.0 / 60);
        EXPECT_EQ(director->isEndRequested(), c.ends);
        EXPECT_EQ(director->getRunningScene() == menu, !c.ends);
        // Ending leaves both scenes on the stack, while closing or cancelling pops the games
        // screen and leaves only the menu.
        EXPECT_EQ(director->getSceneStackSize(), c.ends ? 2u : 1u);
    }
}

}  // namespace
