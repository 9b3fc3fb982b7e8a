/*
 * Drives sliders and check boxes with simulated touches and checks their values, pictures and
 * reports, and who else hears the touch. The fixture runs a bare layer whose own listener counts
 * the touches that no widget took, and the tests add widgets and buttons to it at different z
 * orders. Node positions count y from the bottom and touches count it from the top, so a box
 * placed at y 450 is tapped at y 350. Callbacks write into the fixture's counters, which the tests
 * compare after each gesture.
 */
#include <string>
#include <vector>

#include "tests/engine/TestPictures.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

class WidgetsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The sizes fix the geometry of the tests: a 200 wide track centred on x 200 starts at
        // 100, so a touch at x gives (x - 100) / 200 of the range.
        addTestPicture(dataDirectory(), "track.png", 200, 20);
        addTestPicture(dataDirectory(), "progress.png", 200, 20);
        addTestPicture(dataDirectory(), "thumb.png", 20, 40);
        addTestPicture(dataDirectory(), "box.png", 40, 40);
        addTestPicture(dataDirectory(), "ticked.png", 40, 40);
        addTestPicture(dataDirectory(), "greyed.png", 40, 40);
        addTestPicture(dataDirectory(), "button.png", 400, 200);
        screen = Layer::create();
        runScene(screen);
        auto* table = EventListenerTouchAllAtOnce::create();
        // Tied to the screen's place in the scene graph, so widgets and menus added to the screen
        // are asked first and this counts only what they let through.
        table->onTouchesBegan = [this](const std::vector<Touch*>&, Event*) { ++tableTouches; };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(table, screen);
    }

    // A slider whose track runs from x 100 to 300 at y 390..410 (top-left coordinates).
    Slider* addSlider(Node* parent) {
        Slider* slider = Slider::create("track.png", "progress.png", "thumb.png");
        slider->setPosition(200, 400);
        // The value is read back from the sender, so the list holds what the slider had already
        // stored when it reported.
        slider->setValueChangedCallback([this](Object* sender, Slider::EventType event) {
            EXPECT_EQ(event, Slider::EventType::VALUE_CHANGED);
            reported.push_back(static_cast<Slider*>(sender)->getValue());
        });
        // Order 1 puts the slider over the button's menu, which is added at 0.
        parent->addChild(slider, 1);
        return slider;
    }

    // A button under the widgets, covering (0, 300)..(400, 500) top-left.
    void addButtonBelow() {
        auto* button = MenuItemImage::create("button.png", "button.png", [this](Object*) { ++buttonPresses; });
        button->setPosition(200, 400);
        screen->addChild(Menu::createWithItem(button), 0);
    }

    Layer* screen = nullptr;
    std::vector<float> reported;
    // Goes up once for each began call, and moves and ends do not count.
    int tableTouches = 0;
    int buttonPresses = 0;
};

TEST_F(WidgetsTest, ADraggedSliderFollowsTheFingerWithinItsRangeAndReportsEachChange) {
    Slider* slider = addSlider(screen);
    EXPECT_EQ(slider->getContentSize(), Size(200, 20));
    struct Case {
        const char* phase;
        float x, y;
        float value;
    };
    // The values follow from x alone: (150 - 100) / 200 = 0.25 and (250 - 100) / 200 = 0.75,
    // whether y is 470 or 300.
    const Case cases[] = {
        {"began", 150, 400, 0.25f},  // the value jumps under the finger
        {"moved", 250, 470, 0.75f},  // the finger may leave the track upward
        {"moved", 250, 300, 0.75f},  // no change, no report
        {"moved", 500, 400, 1.0f},   // past the right end
        {"moved", -50, 400, 0.0f},   // past the left end
        {"ended", 160, 400, 0.0f},   // lifting does not move it
    };
    // Grows only when a began or moved step changes the value, ending as 0.25, 0.75, 1, 0.
    // Comparing the whole list after each step catches a missing report as well as an extra one.
    std::vector<float> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.phase) + " at " + std::to_string(c.x));
        const std::string phase = c.phase;
        if (phase == "began") touchBegan(c.x, c.y);
        if (phase == "moved") touchMoved(c.x, c.y);
        if (phase == "ended") touchEnded(c.x, c.y);
        EXPECT_FLOAT_EQ(slider->getValue(), c.value);
        if (phase != "ended" && (expected.empty() || expected.back() != c.value)) expected.push_back(c.value);
        EXPECT_EQ(reported, expected);
        // The thumb stands on the value and the progress shows up to it.
        EXPECT_FLOAT_EQ(slider->getThumb()->getPositionX(), 200 * c.value);
        // The progress picture's parent is what gets the width, 150 for a value of 0.75.
        EXPECT_FLOAT_EQ(slider->getProgress()->getParent()->getContentSize().width, 200 * c.value);
    }
    EXPECT_FALSE(slider->isTracking());
    EXPECT_EQ(tableTouches, 0);
}

TEST_F(WidgetsTest, SetValueIsKeptInRangeAndNotReported) {
    Slider* slider = addSlider(screen);
    for (const auto& [asked, kept] : std::vector<std::pair<float, float>>{{0.2f, 0.2f}, {1.5f, 1}, {-1, 0}}) {
        slider->setValue(asked);
        EXPECT_FLOAT_EQ(slider->getValue(), kept);
    }
    // The loop left the value at 0, below the new range, so setRange has to lift it to 10.
    slider->setRange(10, 20);
    EXPECT_FLOAT_EQ(slider->getValue(), 10);
    // The tap lies at (250 - 100) / 200 = 0.75 of the track, which is 10 + 0.75 * 10 = 17.5. It is
    // also the only change that may be reported.
    tapAt(250, 400);
    EXPECT_FLOAT_EQ(slider->getValue(), 17.5f);
    EXPECT_EQ(reported, std::vector<float>{17.5f});
}

TEST_F(WidgetsTest, ASliderInAZoomedPanelMapsTheFingerThroughTheZoom) {
    Layer* panel = Layer::create();
    // The size and the middle anchor make (200, 400) the fixed point of the zoom, which is also
    // the slider's centre.
    panel->setContentSize(Size(400, 800));
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel->setScale(0.5f);  // about (200, 400): the track now runs from x 150 to 250
    screen->addChild(panel, 2);
    Slider* slider = addSlider(panel);
    // The track is now 100 wide on the screen: (175 - 150) / 100 = 0.25, and the move to 240 gives
    // 0.9.
    touchBegan(175, 400);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.25f);
    touchMoved(240, 400);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.9f);
    touchEnded(240, 400);
}

TEST_F(WidgetsTest, AWidgetOnTopTakesItsTouchFromTheButtonAndTableBelowAndOnlyWhileItCan) {
    addButtonBelow();
    Slider* slider = addSlider(screen);
    CheckBox* box = CheckBox::create("box.png", "ticked.png", "greyed.png");
    box->setPosition(350, 450);  // (330, 330)..(370, 370) top-left
    screen->addChild(box, 1);

    tapAt(120, 395);  // on the track
    tapAt(350, 350);  // on the box
    EXPECT_FLOAT_EQ(slider->getValue(), 0.1f);
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(buttonPresses, 0);
    EXPECT_EQ(tableTouches, 0);

    // Hidden, disabled or beside the widgets, the touch goes on to the button.
    slider->setVisible(false);
    // This tap, the one on the disabled box and the one at (50, 480) all lie within the button's
    // area, so they add up to three presses.
    tapAt(200, 400);
    box->setEnabled(false);
    tapAt(350, 350);
    tapAt(50, 480);
    EXPECT_EQ(buttonPresses, 3);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.1f);
    EXPECT_TRUE(box->isSelected());

    // A button drawn over the slider takes the touch first.
    slider->setVisible(true);
    // Adds ten where the lower button adds one, so the total tells which button was hit: 3 + 10 =
    // 13.
    auto* over = MenuItemImage::create("button.png", "button.png", [this](Object*) { buttonPresses += 10; });
    over->setPosition(200, 400);
    screen->addChild(Menu::createWithItem(over), 5);
    tapAt(280, 400);
    EXPECT_EQ(buttonPresses, 13);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.1f);
}

TEST_F(WidgetsTest, ATappedCheckBoxFlipsShowsItsStateAndReportsIt) {
    CheckBox* box = CheckBox::create("box.png", "ticked.png", "greyed.png");
    box->setPosition(350, 450);
    std::vector<CheckBox::EventType> events;
    // The list is captured by reference, so it has to outlive every tap made in this test.
    box->setCallback([&events, box](Object* sender, CheckBox::EventType event) {
        EXPECT_EQ(sender, box);
        events.push_back(event);
    });
    screen->addChild(box);
    EXPECT_EQ(box->shownImage()->getTextureName(), "box.png");

    tapAt(350, 350);
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(box->shownImage()->getTextureName(), "ticked.png");
    // Pressed, slid off and lifted elsewhere: no change.
    touchBegan(340, 340);
    touchMoved(500, 500);
    touchEnded(500, 500);
    EXPECT_TRUE(box->isSelected());
    tapAt(360, 360);
    EXPECT_FALSE(box->isSelected());
    // The press that slid off adds no entry, so only the two full taps are listed.
    EXPECT_EQ(events, (std::vector<CheckBox::EventType>{CheckBox::EventType::SELECTED,
                                                        CheckBox::EventType::UNSELECTED}));

    box->setSelected(true);  // not reported
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(box->shownImage()->getTextureName(), "ticked.png");
    // The greyed picture replaces the ticked one, but the box stays selected underneath, and the
    // tap that follows passes through to the screen's listener.
    box->setEnabled(false);
    EXPECT_EQ(box->shownImage()->getTextureName(), "greyed.png");
    tapAt(350, 350);
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(tableTouches, 1) << "only the tap on the disabled box";
}

TEST_F(WidgetsTest, AWidgetRemovedWhileItsTouchIsDownHearsNoMore) {
    Slider* slider = addSlider(screen);
    // Removal drops the parent's reference, and this one keeps the slider alive so its value can
    // still be read. The release at the end balances it.
    slider->retain();
    touchBegan(150, 400);
    slider->removeFromParent();
    touchMoved(250, 400);
    touchEnded(250, 400);
    // Still the value from the first touch: had the move to x 250 been heard, it would be 0.75.
    EXPECT_FLOAT_EQ(slider->getValue(), 0.25f);
    EXPECT_EQ(tableTouches, 0) << "the touch stays taken";
    slider->release();
}

}  // namespace
