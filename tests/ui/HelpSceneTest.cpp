/*
 * Checks the two help screens, which share a table of headings and paragraphs but differ in text,
 * row heights and button places. Each test puts a scene on the director, lets some time pass and
 * then takes the help screen from the running scene's first child. Rows are checked twice: as
 * items in the list, and as labels in the cells that are in view. Other tests leave through the
 * buttons or arrive through the scene flow and the menu's ring, with the director's stack and the
 * posted notifications as evidence.
 */
#include "ui/HelpScene.h"

#include <gtest/gtest.h>

#include "host/Notifications.h"
#include "tests/app/HostedScreenTest.h"
#include "tests/support/SceneQuery.h"
#include "ui/SceneFlow.h"

namespace {

class HelpSceneTest : public HostedScreenTest {
protected:
    void TearDown() override {
        // An observer may capture a test's local vector by reference. Removing it here covers a
        // test that a failed ASSERT ended before its own removal.
        eng::NotificationCenter::getInstance()->removeAllObservers(this);
        HostedScreenTest::TearDown();
    }

    // The help screen on top of the scene stack, or null.
    static HelpScreen* shownHelp() {
        eng::Scene* running = eng::Director::getInstance()->getRunningScene();
        if (!running || running->getChildren().empty()) return nullptr;
        // The cast gives null when another kind of layer is on top, so a null result also means
        // that help has been left.
        return dynamic_cast<HelpScreen*>(running->getChildren().front());
    }

    void tapNamed(eng::Node* root, const std::string& name) {
        eng::Node* button = scenequery::findByName(root, name);
        // A failed ASSERT leaves only this helper; the calling test goes on without the tap.
        ASSERT_NE(button, nullptr) << name;
        const eng::Vec2 at = scenequery::screenCentre(button);
        tapAt(at.x, at.y);
    }

    // The label of the cell of row `idx` while the row is in view.
    static const eng::Label* rowLabel(const HelpScreen* help, long idx) {
        const eng::TableViewCell* cell = help->helpTable->cellAtIndex(idx);
        // The table has no cell for a row out of view, so null here means "not shown" and not "no
        // such row".
        if (!cell || cell->getChildren().empty()) return nullptr;
        return dynamic_cast<const eng::Label*>(cell->getChildren().front());
    }
};

TEST_F(HelpSceneTest, EachScreenListsItsHeadingsAndParagraphsInTheirSizesAndColours) {
    const struct {
        const char* what;
        eng::Scene* (*scene)();
        std::size_t rows;
        float firstRowHeight, totalHeight;
        const char* firstText;
        const char* lastText;
    } screens[] = {
        {"solitaire", &HelpScene::scene, 19, 50, 3330, "Solitaire",
         "In this game the card colour and suite does not matter only you need to tap on face up card which rank "
         "is one up or below the top card on waste pile."},
        {"Hearts", &HelpScene1::scene, 11, 65, 1625, "Hearts",
         "Do not pick up hearts or queen of spades. While passing 3 cards before game starts, pass your worst 3 "
         "cards."},
    };
    // Both screens pass through the same checks; only the values in the table above differ.
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.what);
        eng::Director::getInstance()->reset();
        eng::Director::getInstance()->runWithScene(screen.scene());
        advance(0.1);
        const HelpScreen* help = shownHelp();
        ASSERT_NE(help, nullptr);
        ASSERT_EQ(help->helpItems->count(), screen.rows);
        float total = 0;
        // The sum of the row heights is the length of the scrolled content, so a change to any one
        // row's height shows up here.
        for (eng::Object* object : *help->helpItems) total += static_cast<helpItem*>(object)->rowHeight;
        EXPECT_EQ(total, screen.totalHeight);
        const auto* first = help->helpItems->at<helpItem>(0);
        const auto* second = help->helpItems->at<helpItem>(1);
        EXPECT_EQ(first->text->str(), screen.firstText);
        EXPECT_EQ(first->rowHeight, screen.firstRowHeight);
        // Row 0 stands for the headings and row 1 for the paragraphs: size 39 in green against 33
        // in white.
        EXPECT_EQ(first->fontSize, 39);
        EXPECT_EQ(first->colour, eng::Color3B::GREEN);
        EXPECT_EQ(second->fontSize, 33);
        EXPECT_EQ(second->colour, eng::Color3B::WHITE);
        EXPECT_EQ(help->helpItems->at<helpItem>(screen.rows - 1)->text->str(), screen.lastText);
        // The table leaves 50 free at either side, as 50 + 1180 + 50 = 1280, and reaches up to 140
        // + 650 = 790 of the 800 points of height.
        EXPECT_EQ(help->helpTable->getViewSize(), eng::Size(1180, 650));
        EXPECT_EQ(help->helpTable->getPosition(), eng::Vec2(50, 140));

        const eng::Label* heading = rowLabel(help, 0);
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->getString(), screen.firstText);
        EXPECT_EQ(heading->getSystemFontName(), "Arial Bold");
        EXPECT_EQ(heading->getSystemFontSize(), 39);
        EXPECT_EQ(heading->getDimensions(), eng::Size(1180, screen.firstRowHeight));
        // The label is as large as its row and sits in the middle of it: (590, 25) for the
        // solitaire heading, whose row is 50 high.
        EXPECT_EQ(heading->getPosition(), eng::Vec2(590, screen.firstRowHeight / 2));
        EXPECT_EQ(heading->getHorizontalAlignment(), eng::TextHAlignment::CENTER);
        EXPECT_EQ(heading->getVerticalAlignment(), eng::TextVAlignment::CENTER);
    }
}

TEST_F(HelpSceneTest, DraggingTheSolitaireHelpScrollsToItsLastParagraph) {
    eng::Director::getInstance()->runWithScene(HelpScene::scene());
    advance(0.1);
    const HelpScreen* help = shownHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(rowLabel(help, 18), nullptr) << "out of view at first";
    // Each drag moves the finger up by 500, so twelve offer 6000 points. The content needs only
    // 3330 - 650 = 2680 to reach its end, and the surplus shows that scrolling stops there.
    for (int drag = 0; drag < 12; ++drag) {
        touchBegan(640, 600);
        // Touch y counts from the top of the screen, so falling values are an upward drag, which
        // brings later rows into view.
        for (float y = 580; y >= 100; y -= 40) touchMoved(640, y);
        touchEnded(640, 100);
        advance(0.1);
    }
    ASSERT_NE(rowLabel(help, 18), nullptr);
    EXPECT_EQ(rowLabel(help, 0), nullptr);
    EXPECT_EQ(help->helpTable->getContentOffset(), help->helpTable->maxContainerOffset()) << "at the far end";
    // The last paragraph lies within the view.
    const eng::Vec2 lastCell = help->helpTable->offsetFromIndex(18) + help->helpTable->getContentOffset();
    // The cell's place in the content plus the content's offset is its place in the view; a
    // negative y would put its lower edge below the table.
    EXPECT_GE(lastCell.y, 0);
}

TEST_F(HelpSceneTest, OkPostsMenuEnableAndPopsTheScreenThePrivacyButtonOnlyWithAds) {
    for (const bool ads : {true, false}) {
        SCOPED_TRACE(ads ? "with advertisements" : "without");
        eng::Director::getInstance()->reset();
        // Set before the scene is built, because the screen decides then whether it gets a privacy
        // button.
        gameData::bAdSupported = ads;
        eng::Scene* below = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(below);
        eng::Director::getInstance()->pushScene(HelpScene::scene());
        advance(0.1);
        HelpScreen* help = shownHelp();
        ASSERT_NE(help, nullptr);
        eng::Node* privacy = scenequery::findByName(help, "privacy");
        EXPECT_EQ(privacy != nullptr, ads);
        if (privacy) {
            // Empties the calls recorded so far, so that the list checked next holds only what the
            // tap caused.
            host->takeCalls();
            tapNamed(help, "privacy");
            EXPECT_EQ(calledMethods(), std::vector<std::string>{"showPrivacy"});
        }
        std::vector<std::string> posted;
        // Registered before the OK button is tapped, so the single "1" in the list shows that
        // neither the back key nor the privacy button posted anything.
        eng::NotificationCenter::getInstance()->addObserver(
            this, [&posted](eng::Object* object) { posted.push_back(static_cast<eng::String*>(object)->str()); },
            notifications::menuenabledisable);
        pressBack();
        EXPECT_EQ(shownHelp(), help) << "the back key does nothing here";
        tapNamed(help, "ok");
        advance(0.1);
        EXPECT_EQ(posted, std::vector<std::string>{"1"});
        EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), below);
        // The vector captured above ends with this pass of the loop, so its observer has to go
        // first; otherwise the next pass would also write to a dead vector.
        eng::NotificationCenter::getInstance()->removeAllObservers(this);
    }
}

TEST_F(HelpSceneTest, TheHeartsHelpPutsItsButtonsAlongTheTop) {
    eng::Director::getInstance()->runWithScene(HelpScene1::scene());
    advance(0.1);
    HelpScreen* help = shownHelp();
    ASSERT_NE(help, nullptr);
    auto* ok = dynamic_cast<eng::MenuItemImage*>(scenequery::findByName(help, "ok"));
    auto* privacy = dynamic_cast<eng::MenuItemImage*>(scenequery::findByName(help, "privacy"));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(privacy, nullptr);
    EXPECT_FLOAT_EQ(ok->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(privacy->getScale(), 0.7f);
    // picturePosition turns a top-left corner into the engine position. The corners given are
    // (1055, -4) for OK and (-15, -4) for privacy, so both start slightly above the screen's top
    // edge.
    EXPECT_EQ(ok->getPosition(), help->picturePosition(1280 - 225, -4, ok->getContentSize()));
    EXPECT_EQ(privacy->getPosition(), help->picturePosition(-15, -4, privacy->getContentSize()));
}

TEST_F(HelpSceneTest, TheTablesFindBothHelpScreensThroughTheSceneFlow) {
    const struct {
        sceneflow::Help help;
        bool hearts;
    } cases[] = {{sceneflow::Help::Solitaire, false}, {sceneflow::Help::Hearts, true}};
    for (const auto& test : cases) {
        eng::Director::getInstance()->reset();
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
        ASSERT_TRUE(sceneflow::pushHelpScene(test.help));
        advance(0.1);
        // Both casts are needed: with no help screen shown, each gives null, and one of the two
        // expectations then fails.
        EXPECT_EQ(dynamic_cast<HelpScene1*>(shownHelp()) != nullptr, test.hearts);
        EXPECT_EQ(dynamic_cast<HelpScene*>(shownHelp()) != nullptr, !test.hearts);
    }
}

TEST_F(HelpSceneTest, TheMenuRingsHelpButtonOpensTheSolitaireHelp) {
    Solitairescene* menu = Solitairescene::create();
    runScene(menu);
    tapAt(1280 / 2 - 73 + 10, 10 + 10);  // the ring
    // The ring's buttons are tapped only after it has unfolded; the extra 0.05 s makes sure that
    // the animation is over.
    advance(Solitairescene::ringSeconds + 0.05);
    // The button's place is given from the bottom and touches count from the top: 800 - 670 + 10 =
    // 140, with 10 added to land inside the picture.
    tapAt(610 + 10, 800 - 670 + 10);  // its help button
    advance(0.1);
    // The menu stays underneath, so the stack holds two scenes.
    ASSERT_EQ(eng::Director::getInstance()->getSceneStackSize(), 2u);
    EXPECT_NE(dynamic_cast<HelpScene*>(shownHelp()), nullptr);
}

}  // namespace
