/*
 * Checks the shared base of screens, panels and dialogs: placing children, drawing order, label
 * fonts, message bubbles, zoomed dialogs and clean-up on destruction. The fixture writes two
 * pictures of known size, so expected positions can be worked out by hand. Time moves only through
 * advance, which lets the tests look at animations midway. Several tests hold an extra reference
 * to a node, because they examine it after its parent has dropped it, and the clean-up tests drain
 * the autorelease pool to control when a layer dies.
 */
#include "ui/GraphicsBase.h"

#include <gmock/gmock.h>

#include <fstream>

#include "record/gameData.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ImageFixtures.h"

namespace {

// Pictures of known sizes in the test's own directory, found first.
class GraphicsBaseTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The game record is shared by the whole process, so it is reset both before and after
        // each test.
        gameData::resetForTests();
        writePicture("button.png", 100, 40);
        writePicture("card.png", 70, 98);
        eng::FileUtils::getInstance()->setSearchPaths({dataDirectory()});
    }
    void TearDown() override {
        EngineTest::TearDown();
        gameData::resetForTests();
    }
    void writePicture(const std::string& name, int width, int height) {
        // The stream is a temporary that closes at the end of the statement, so the picture is
        // completely written before the engine loads it.
        std::ofstream(dataDirectory() + "/" + name, std::ios::binary) << fixtures::png(width, height);
    }
    // A full-screen layer on the running scene.
    GraphicsBase* runScreen() {
        GraphicsBase* layer = GraphicsBase::create();
        // EXPECT is used here because the ASSERT macros return without a value and do not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(layer->initBase());
        runScene(layer);
        return layer;
    }
};

TEST_F(GraphicsBaseTest, PicturesSitByTheirTopLeftCornerAndLabelsByTheirCentre) {
    GraphicsBase* screen = runScreen();
    EXPECT_EQ(screen->screenWidth, 1280);
    EXPECT_EQ(screen->screenHeight, 800);
    EXPECT_FLOAT_EQ(screen->ratioX, 1);

    eng::Sprite* picture = screen->addGraphics(0, 0, "card.png");
    // The box is in engine coordinates with y upwards, so a picture touching the top of the screen
    // has its maximum y at 800.
    const eng::Rect box = picture->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 0);
    EXPECT_FLOAT_EQ(box.getMaxY(), 800);

    eng::MenuItemImage* button = screen->addButton(200, 100, "button.png", "button.png", "button.png", nullptr);
    // Top edge 100 below the screen's top, 40 high: bottom-left at (200, 660).
    EXPECT_EQ(button->convertToWorldSpace(eng::Vec2::ZERO), eng::Vec2(200, 660));

    eng::Label* label = screen->addLabel(640, 400, "centre", 20);
    EXPECT_EQ(label->getPosition(), eng::Vec2(640, 400));
    EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
}

TEST_F(GraphicsBaseTest, PanelPlacesRelativeToItsOwnTopLeftCorner) {
    GraphicsBase* screen = runScreen();
    GraphicsBase* panel = GraphicsBase::create();
    // The fractional width shows that a panel's size is cut to whole points: 400.7 becomes 400,
    // not 401.
    ASSERT_TRUE(panel->initBase(400.7f, 300));
    EXPECT_EQ(panel->screenWidth, 400);
    EXPECT_FLOAT_EQ(panel->layerWidth, 400);
    EXPECT_FLOAT_EQ(panel->ratioX, 1);
    EXPECT_EQ(panel->getAnchorPoint(), eng::Vec2(0, 0));
    panel->setPosition(100, 50);
    screen->addChild(panel);

    // The card is 98 high, so (0, 98) in its own coordinates is its top-left corner.
    eng::Sprite* picture = panel->addGraphics(10, 20, "card.png");
    // Panel top edge is at 50 + 300 = 350; the card's top-left 10 right and 20 below it.
    EXPECT_EQ(picture->convertToWorldSpace(eng::Vec2(0, 98)), eng::Vec2(110, 330));
}

TEST_F(GraphicsBaseTest, ChildrenGetZOrderFromTheCounterOrFromTheirParentsChildCount) {
    GraphicsBase* screen = runScreen();
    eng::Node* first = screen->addGraphics(0, 0, "card.png");
    eng::Node* second = screen->addLabel(0, 0, "x", 10);
    // addButton returns the item, but the z order is given to the menu wrapped round it, hence the
    // step to the parent.
    eng::Node* third = screen->addButton(0, 0, "button.png", "", "", nullptr)->getParent();  // the menu
    EXPECT_EQ(first->getLocalZOrder(), 0);
    EXPECT_EQ(second->getLocalZOrder(), 1);
    EXPECT_EQ(third->getLocalZOrder(), 2);
    EXPECT_EQ(screen->zCounter, 3);

    eng::Node* other = eng::Node::create();
    for (int i = 0; i < 4; ++i) other->addChild(eng::Node::create());
    screen->addChild(other);
    // The other parent already has four children and the new one gets 5, independent of the
    // screen's own counter at 3.
    EXPECT_EQ(screen->addGraphics(0, 0, "card.png", other)->getLocalZOrder(), 5);
    EXPECT_EQ(screen->zCounter, 3) << "adding to another parent leaves the counter alone";
}

TEST_F(GraphicsBaseTest, LabelFontAndSizeRules) {
    GraphicsBase* screen = runScreen();
    struct Case {
        const char* font;
        const char* expected;
    };
    // Only the first font name is kept; another font file, a plain system name and null all fall
    // back to Arial Bold. The requested size 20 becomes 22 in every case.
    for (const Case& c : {Case{"fonts/advertregular.ttf", "fonts/advertregular.ttf"}, Case{"fonts/other.ttf", "Arial Bold"},
                          Case{"Arial", "Arial Bold"}, Case{nullptr, "Arial Bold"}}) {
        eng::Label* label = screen->addLabel(0, 0, "text", c.font, 20, nullptr);
        EXPECT_EQ(label->getSystemFontName(), c.expected) << (c.font ? c.font : "null");
        EXPECT_FLOAT_EQ(label->getSystemFontSize(), 22);
        EXPECT_EQ(label->getHorizontalAlignment(), eng::TextHAlignment::CENTER);
    }
    EXPECT_EQ(screen->addLabel(0, 0, "text", 33)->getSystemFontName(), "Arial Bold");

    EXPECT_FLOAT_EQ(GraphicsBase::textUnit(), 56);
    eng::BMFontLabel* bm = screen->addBMLabel(0, 0, "123", 28);
    EXPECT_EQ(bm->getFontFile(), "fonts/fnt.fnt");
    // A bitmap font is sized by scaling: 28 over the text unit of 56 gives 0.5.
    EXPECT_FLOAT_EQ(bm->getScale(), 0.5f);
}

TEST_F(GraphicsBaseTest, OneMessageBubbleAtATimeRisingAboveEverything) {
    GraphicsBase* screen = runScreen();
    eng::Label* first = screen->showMessageBubble(640, 400, "Play a valid card", 56, 100);
    EXPECT_EQ(first->getGlobalZOrder(), 15000);
    EXPECT_EQ(first->getLocalZOrder(), 15000);
    const float startY = first->getPositionY();
    advance(1.5);
    EXPECT_NEAR(first->getPositionY(), startY + 75, 1.5f) << "rises 150 points over 3 s";

    // Showing the next bubble takes this one off the screen, and without the extra reference that
    // could destroy it before it is examined.
    first->retain();
    eng::RefPtr<eng::Label> second = screen->showMessageBubble(640, 400, "No more moves!", 56, 100);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
    first->release();
    // The member follows the newest bubble, so the replaced one can no longer be reached through
    // the screen.
    EXPECT_EQ(screen->messageBubble.get(), second.get());

    // Slightly longer than the 3 s rise, after which the bubble removes itself and the member is
    // cleared.
    advance(3.1);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_FALSE(screen->messageBubble);
}

TEST_F(GraphicsBaseTest, DialogBlocksItsOpenerUntilItsZoomOutBegins) {
    GraphicsBase* opener = runScreen();
    int taps = 0;
    opener->addButton(0, 0, "button.png", "button.png", "button.png", [&](eng::Object*) {
        // The callback asks bPopup itself. A button on an opener that leaves out this question
        // would still act while a dialog is shown.
        if (opener->bPopup) return;
        ++taps;
    });
    GraphicsBase* dialog = GraphicsBase::create();
    ASSERT_TRUE(dialog->initBase(600, 400));

    ASSERT_TRUE(opener->showDialogZoomed(dialog, 10));
    EXPECT_TRUE(opener->bPopup);
    EXPECT_EQ(dialog->popupParent, opener);
    // The dialog is centred by equal margins: (1280 - 600) / 2 = 340 and (800 - 400) / 2 = 200.
    EXPECT_EQ(dialog->getPosition(), eng::Vec2(340, 200));
    EXPECT_EQ(dialog->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(dialog->getScale(), 0.1f);
    advance(0.2);
    // Zooming in overshoots: from 0.1 to 1.2 in the first 0.2 s, then back to 1.0 in another 0.1
    // s.
    EXPECT_NEAR(dialog->getScale(), 1.2f, 0.01f);
    advance(0.1);
    EXPECT_FLOAT_EQ(dialog->getScale(), 1.0f);

    GraphicsBase* another = GraphicsBase::create();
    ASSERT_TRUE(another->initBase(100, 100));
    EXPECT_FALSE(opener->showDialogZoomed(another, 10)) << "one dialog at a time";
    EXPECT_EQ(another->getParent(), nullptr);

    // The centre of the 100 by 40 button in the screen's top-left corner.
    tapAt(50, 20);
    EXPECT_EQ(taps, 0);

    dialog->removeDialogZoomed(dialog);
    // The flag is cleared at the start of the zoom-out, so the opener takes taps again while the
    // dialog is still its child.
    EXPECT_FALSE(opener->bPopup);
    tapAt(50, 20);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(dialog->getParent(), opener) << "still zooming out";
    // The end of the zoom-out removes the dialog from its parent; this reference keeps it alive
    // for the two checks that follow.
    dialog->retain();
    advance(0.35);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_NEAR(dialog->getScale(), 0.1f, 0.01f);
    dialog->release();
}

TEST_F(GraphicsBaseTest, ObservedNamesAreUnregisteredByRemoveCallbackAndOnDestruction) {
    eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();
    int calls = 0;
    // Registers as a layer does: with the centre, in the layer's list of names and with the
    // observer set, so that the layer can find its registrations again.
    auto observe = [&](GraphicsBase* layer, const char* name) {
        centre->addObserver(layer, [&](eng::Object*) { ++calls; }, name);
        layer->observedNames->addObject(eng::String::create(name));
        layer->observer = layer;
    };

    GraphicsBase* kept = GraphicsBase::create();
    kept->retain();
    observe(kept, "httpresponse");
    observe(kept, "userloggedin");
    kept->removeCallback();
    EXPECT_TRUE(kept->observedNames->empty());
    EXPECT_FALSE(centre->isObserving(kept, "httpresponse"));
    EXPECT_FALSE(centre->isObserving(kept, "userloggedin"));
    // Gives back only the reference taken above; the autorelease pool still holds the layer until
    // it is drained below.
    kept->release();

    GraphicsBase* gone = GraphicsBase::create();
    observe(gone, "httpresponse");
    eng::AutoreleasePool::current().drain();  // destroys it
    // The layer is gone by now, so a registration left behind would raise the call count.
    centre->postNotification("httpresponse");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(centre->observerCount("httpresponse"), 0u);
}

TEST_F(GraphicsBaseTest, DestroyingALayerPurgesTheTexturesOnlyItUsed) {
    eng::TextureCache* cache = eng::Director::getInstance()->getTextureCache();
    eng::Sprite* elsewhere = eng::Sprite::create("button.png");
    elsewhere->retain();

    GraphicsBase* layer = GraphicsBase::create();
    layer->retain();
    ASSERT_TRUE(layer->initBase());
    layer->addGraphics(0, 0, "card.png");
    layer->addGraphics(0, 0, "button.png");
    eng::AutoreleasePool::current().drain();  // a frame later: only the layer holds its pictures
    // Without this check the later null result would prove nothing, as the texture might never
    // have been cached.
    ASSERT_NE(cache->getTextureForKey("card.png"), nullptr);
    // Drops the last reference. The layer's destruction purges card.png, while button.png stays
    // because the retained sprite still uses it.
    layer->release();

    EXPECT_EQ(cache->getTextureForKey("card.png"), nullptr);
    EXPECT_NE(cache->getTextureForKey("button.png"), nullptr) << "still shown elsewhere";
    elsewhere->release();
}

}  // namespace
