/*
 * Sends taps, drags and back keys to a running scene and checks who gets them. The table layer
 * writes the touches it hears into heard, while a menu on it holds one button that counts its
 * presses; a touch is expected in one of the two, not in both. Dialog layers added above or below
 * then show that the drawing order decides who is asked first. Touches are given from the top
 * left, node positions from the bottom left, hence the 800 - y.
 */
#include <string>
#include <vector>

#include "tests/engine/TestPictures.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

// What an all-at-once listener heard: "began@x,y" in top-left design coordinates.
struct Heard {
    std::vector<std::string> events;
    void add(const char* phase, const std::vector<Touch*>& touches) {
        for (const Touch* touch : touches) {
            // Both coordinates are cut to whole numbers, so the tests use whole points.
            const Vec2 p = touch->getLocationInView();
            events.push_back(std::string(phase) + "@" + std::to_string(static_cast<int>(p.x)) + "," +
                             std::to_string(static_cast<int>(p.y)));
        }
    }
};

// The callbacks hold heard by reference, so it must outlive the listener.
EventListenerTouchAllAtOnce* listenOn(Node* node, Heard& heard) {
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&heard](const std::vector<Touch*>& t, Event*) { heard.add("began", t); };
    listener->onTouchesMoved = [&heard](const std::vector<Touch*>& t, Event*) { heard.add("moved", t); };
    listener->onTouchesEnded = [&heard](const std::vector<Touch*>& t, Event*) { heard.add("ended", t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

class TouchDispatchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The pictures must exist before addButton creates the button from them by name.
        addTestPicture(dataDirectory(), "button.png", 100, 50);
        addTestPicture(dataDirectory(), "button_down.png", 100, 50);
        table = Layer::create();
        runScene(table);
        listenOn(table, heard);
        addButton();
    }

    // A button on screen from (100, 100) to (200, 150), top-left coordinates.
    void addButton() {
        // Takes the old menu away first, so that a tap can't press a button left over from before.
        if (menu) menu->removeFromParent();
        button = MenuItemImage::create("button.png", "button_down.png", [this](Object*) { ++presses; });
        // The picture is 100 x 50 and stands centred on its position: 150 gives 100..200, and 125
        // from the top gives 100..150.
        button->setPosition(150, 800 - 125);
        menu = Menu::createWithItem(button);
        table->addChild(menu);
    }

    Layer* table = nullptr;
    Menu* menu = nullptr;
    MenuItemImage* button = nullptr;
    Heard heard;
    int presses = 0;
};

TEST_F(TouchDispatchTest, TapOnAButtonPressesItAndNeverReachesTheTable) {
    tapAt(150, 125);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(heard.events.empty());

    // Pressed on the button, slid off and let go: no press, and still not the table's touch.
    touchBegan(110, 110);
    // The button took the touch when it began and keeps it, so the layer hears neither the move
    // nor the end.
    touchMoved(400, 400);
    touchEnded(400, 400);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(heard.events.empty());
}

TEST_F(TouchDispatchTest, TouchBesideTheButtonsGoesToTheTableInScreenCoordinates) {
    touchBegan(300, 120);
    touchMoved(310, 130);
    touchEnded(320, 140);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"began@300,120", "moved@310,130", "ended@320,140"}));
}

TEST_F(TouchDispatchTest, ButtonThatCannotBePressedLetsTheTouchThrough) {
    struct Case {
        const char* name;
        std::function<void(Menu*, MenuItemImage*)> change;
    };
    // The menu taken off the scene comes last: it has no parent to hold it any more, and addButton
    // would call it again in a further round.
    const std::vector<Case> cases = {
        {"disabled item", [](Menu*, MenuItemImage* item) { item->setEnabled(false); }},
        {"hidden item", [](Menu*, MenuItemImage* item) { item->setVisible(false); }},
        {"hidden menu", [](Menu* m, MenuItemImage*) { m->setVisible(false); }},
        {"disabled menu", [](Menu* m, MenuItemImage*) { m->setEnabled(false); }},
        {"menu off the scene", [](Menu* m, MenuItemImage*) { m->removeFromParentAndCleanup(false); }},
    };
    for (const Case& c : cases) {
        addButton();
        heard = {};
        c.change(menu, button);
        tapAt(150, 125);
        EXPECT_EQ(presses, 0) << c.name;
        EXPECT_EQ(heard.events, (std::vector<std::string>{"began@150,125", "ended@150,125"})) << c.name;
    }
}

TEST_F(TouchDispatchTest, ButtonShowsItsSelectedPictureWhilePressed) {
    touchBegan(150, 125);
    EXPECT_TRUE(button->getSelectedImage()->isVisible());
    EXPECT_FALSE(button->getNormalImage()->isVisible());
    touchEnded(150, 125);
    EXPECT_FALSE(button->getSelectedImage()->isVisible());
    EXPECT_TRUE(button->getNormalImage()->isVisible());
}

TEST_F(TouchDispatchTest, TopmostMenuTakesATouchOnOverlappingButtons) {
    int dialogPresses = 0;
    Layer* dialog = Layer::create();
    auto* dialogButton = MenuItemImage::create("button.png", "", [&](Object*) { ++dialogPresses; });
    // Covers 110..210 by 105..155 from the top left, so the tap at (150, 125) lies on both buttons
    // and only the order decides.
    dialogButton->setPosition(160, 800 - 130);
    dialog->addChild(Menu::createWithItem(dialogButton));
    table->addChild(dialog, 10);
    tapAt(150, 125);
    EXPECT_EQ(dialogPresses, 1);
    EXPECT_EQ(presses, 0);

    dialog->setLocalZOrder(-1);  // now drawn under the table's menu
    tapAt(150, 125);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(dialogPresses, 1);
}

TEST_F(TouchDispatchTest, ButtonThatClosesItsOwnDialogEndsTheTouchQuietly) {
    Layer* dialog = Layer::create();
    // Runs while the touch is being delivered and drops the last reference to the dialog, which
    // holds the menu and the button at work; the touch must still end without reaching the table.
    auto* close = MenuItemImage::create("button.png", "", [&](Object*) { dialog->removeFromParent(); });
    close->setPosition(640, 400);
    dialog->addChild(Menu::createWithItem(close));
    table->addChild(dialog, 10);
    advance(1.0 / 60);  // the dialog's autorelease reference is gone: only the table holds it
    tapAt(640, 400);
    EXPECT_EQ(table->getChildrenCount(), 1u);
    EXPECT_TRUE(heard.events.empty());
}

TEST_F(TouchDispatchTest, ListenersAreAskedTopmostFirstAndMayStopTheTouch) {
    Layer* dialog = Layer::create();
    table->addChild(dialog, 5);
    std::vector<std::string> order;
    auto* top = EventListenerTouchAllAtOnce::create();
    top->onTouchesBegan = [&](const std::vector<Touch*>&, Event* event) {
        order.push_back("dialog");
        event->stopPropagation();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(top, dialog);
    touchBegan(600, 600);
    EXPECT_EQ(order, std::vector<std::string>{"dialog"});
    EXPECT_TRUE(heard.events.empty());
    touchEnded(600, 600);
    // Stopping holds for one event only. The dialog's listener has no handler for the end, so the
    // table hears an end whose beginning it was not told of.
    EXPECT_EQ(heard.events, std::vector<std::string>{"ended@600,600"});
}

class BackKeyLayer : public Layer {
public:
    std::vector<KeyCode> released;
    void onKeyReleased(KeyCode key, Event* event) override {
        (void)event;
        released.push_back(key);
    }
};

TEST_F(TouchDispatchTest, BackKeyReachesEveryKeyboardLayerOnTheScene) {
    auto* game = createAutoreleased<BackKeyLayer>();
    auto* dialog = createAutoreleased<BackKeyLayer>();
    auto* deaf = createAutoreleased<BackKeyLayer>();
    // Held here because removeChild drops the table's reference and the layer is read afterwards.
    RefPtr<BackKeyLayer> removed = createAutoreleased<BackKeyLayer>();
    for (BackKeyLayer* layer : {game, dialog, removed.get()}) layer->setKeyboardEnabled(true);
    for (BackKeyLayer* layer : {game, dialog, deaf, removed.get()}) table->addChild(layer);
    table->removeChild(removed, true);

    pressBack();
    EXPECT_EQ(game->released, std::vector<KeyCode>{KeyCode::BACK});
    EXPECT_EQ(dialog->released, std::vector<KeyCode>{KeyCode::BACK});
    EXPECT_TRUE(deaf->released.empty());
    EXPECT_TRUE(removed->released.empty());

    // A disabled dispatcher drops keys and touches alike: the count stays at the one release from
    // before, and the button under the tap isn't pressed.
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    pressBack();
    tapAt(150, 125);
    EXPECT_EQ(game->released.size(), 1u);
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(heard.events.empty());
}

}  // namespace
