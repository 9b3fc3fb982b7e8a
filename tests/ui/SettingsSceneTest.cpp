/*
 * Checks the settings dialog as a player meets it: opened from the menu's ring, operated by taps
 * and drags, and closed again. A setting lives in several places at once, namely the dialog's
 * controls, the game record, the key-value store and the audio engine, and the tests compare them
 * after each action. Resetting the game record imitates a new run, because the record is then read
 * from the store. The remaining tests look at how menu and dialog share the screen: which one gets
 * a touch, which is drawn on top and which buttons click.
 */
#include "ui/SettingsScene.h"

#include <string>
#include <vector>

#include "engine/platform/HeadlessPlatform.h"
#include "games/klondike/SolitairbasicGameScene.h"
#include "host/Notifications.h"
#include "record/gameSound.h"
#include "tests/app/HostedScreenTest.h"

namespace {

// The height of the screen, used to turn engine y, which grows upwards, into touch y, which grows
// downwards.
constexpr float H = 800;

class SettingsSceneTest : public HostedScreenTest {
protected:
    // The menu with its settings dialog opened from the ring and zoomed in.
    SettingsScene* openSettings() {
        // The menu is built on the first call only. Later calls in the same test reuse it, with
        // the ring as the dialog before left it.
        if (!menu) {
            menu = Solitairescene::create();
            runScene(menu);
        }
        // Tapping the ring while it is open would fold it and hide the settings button.
        if (!menu->bRingOpen) {
            tapAt(640 - 73 + 10, 10 + 10);  // the ring button
            advance(Solitairescene::ringSeconds + 0.05);
        }
        tapAt(720 + 10, H - 710 + 10);  // the ring's settings button
        // Longer than the 0.3 s zoom-in, so the new dialog has reached its full size.
        advance(0.35);
        // Full scale singles out the dialog just opened; one that is still zooming out is passed
        // over. Null means that no dialog opened.
        for (eng::Node* child : menu->getChildren())
            if (auto* dialog = dynamic_cast<SettingsScene*>(child); dialog && dialog->getScale() == 1.0f) return dialog;
        return nullptr;
    }

    // A point of `node` (its own coordinates) as a person sees it on the screen.
    static eng::Vec2 onScreen(const eng::Node* node, const eng::Vec2& local) {
        const eng::Vec2 world = node->convertToWorldSpace(local);
        // A world y of 660 becomes a touch y of 140.
        return {world.x, H - world.y};
    }
    // Drags a slider's thumb from its value to `value`.
    void dragSlider(const eng::Slider* slider, float value) {
        const eng::Size size = slider->getContentSize();
        // The thumb's place is the value as a share of the slider's width, so the drag has to
        // start at the current value to catch the thumb.
        const eng::Vec2 from = onScreen(slider, {size.width * slider->getValue(), size.height / 2});
        const eng::Vec2 to = onScreen(slider, {size.width * value, size.height / 2});
        touchBegan(from.x, from.y);
        // The finger travels in four equal steps at constant height, as a real drag would, and
        // does not jump to its goal.
        for (int step = 1; step <= 4; ++step) touchMoved(from.x + (to.x - from.x) * step / 4, from.y);
        touchEnded(to.x, to.y);
    }
    void tapCloseButton(SettingsScene* dialog) { tapNode(buttonShowing(dialog, "closepressed.png")); }
    eng::MenuItemImage* cardBackButton(SettingsScene* dialog, std::size_t k) {
        return dialog->cardBackButtons->at<eng::MenuItemImage>(k);
    }
    // A card back counts as marked when its button shows the framed picture; the result has one
    // entry per button, in order.
    std::vector<bool> markedCardBacks(SettingsScene* dialog) {
        std::vector<bool> marked;
        for (std::size_t k = 0; k < dialog->cardBackButtons->count(); ++k)
            marked.push_back(cardBackButton(dialog, k)->getNormalImage()->getTextureName() == "cardblockon.png");
        return marked;
    }
    static eng::RecordingAudioDevice& audioDevice() {
        // The cast is valid because the tests run on the headless platform, which records audio
        // calls and plays nothing.
        return static_cast<eng::HeadlessPlatform&>(eng::Platform::current()).recordingAudio();
    }
    static bool audioWas(const std::string& what) {
        // Looks through the calls since the last clearCalls, so a test clears them first to tie a
        // call to its own action.
        for (const auto& call : audioDevice().calls())
            if (call.what == what) return true;
        return false;
    }
    static eng::KeyValueStore* store() { return eng::KeyValueStore::getInstance(); }

    // A plain pointer that holds no reference of its own: it is null until openSettings runs, and
    // the menu's scene has to keep the menu alive.
    Solitairescene* menu = nullptr;
};

TEST_F(SettingsSceneTest, OpensWithTheStoredSettingsShown) {
    // Values differing from the ones a fresh record shows are stored before the menu and the
    // dialog exist, so what the dialog displays must come from the store.
    store()->setBoolForKey("sound", false);
    store()->setFloatForKey("musicvol", 0.2f);
    store()->setFloatForKey("effectvol", 0.9f);
    store()->setIntegerForKey("selectedcard", 3);
    SettingsScene* dialog = openSettings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(menu->bPopup);
    EXPECT_EQ(dialog->popupParent, menu);
    EXPECT_EQ(dialog->getContentSize(), eng::Size(723, 553));
    EXPECT_FALSE(dialog->soundCheckBox->isSelected());
    EXPECT_EQ(dialog->soundCheckBox->getTag(), 1);
    EXPECT_FLOAT_EQ(dialog->musicSlider->getValue(), 0.2f);
    EXPECT_FLOAT_EQ(dialog->effectsSlider->getValue(), 0.9f);
    // The stored number counts from 0, so 3 marks the fourth button.
    EXPECT_EQ(markedCardBacks(dialog), (std::vector<bool>{false, false, false, true, false}));
    // The sliders hang from their top centre, in the panel's engine coordinates.
    EXPECT_EQ(dialog->musicSlider->getPosition(), eng::Vec2(340, 553 - 210));
    EXPECT_EQ(dialog->effectsSlider->getPosition(), eng::Vec2(650, 553 - 210));
    EXPECT_EQ(dialog->musicSlider->getAnchorPoint(), eng::Vec2(0.5f, 1.0f));
}

TEST_F(SettingsSceneTest, TheSoundCheckBoxSwitchesAndStoresTheSoundAndTheMusicFollows) {
    SettingsScene* dialog = openSettings();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->soundCheckBox->isSelected());
    ASSERT_TRUE(eng::AudioEngine::getInstance()->isBackgroundMusicPlaying());

    tapNode(dialog->soundCheckBox);
    EXPECT_FALSE(dialog->soundCheckBox->isSelected());
    EXPECT_FALSE(gameData::getData()->sound);
    EXPECT_FALSE(gameSound::bSound);
    // The fallback is the opposite of the expected value, here and in the check after the second
    // tap, so a key that was never written fails the test.
    EXPECT_FALSE(store()->getBoolForKey("sound", true));
    EXPECT_FALSE(eng::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_TRUE(eng::AudioEngine::getInstance()->isEnded());

    // Forgets the music started with the menu, so that the "playMusic" found below belongs to the
    // second tap.
    audioDevice().clearCalls();
    tapNode(dialog->soundCheckBox);
    EXPECT_TRUE(dialog->soundCheckBox->isSelected());
    EXPECT_TRUE(store()->getBoolForKey("sound", false));
    EXPECT_TRUE(eng::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_TRUE(audioWas("playMusic"));
    EXPECT_FALSE(menu->bRingBusy) << "the taps on the dialog reached no menu button below it";
}

TEST_F(SettingsSceneTest, DraggedSlidersStoreAndApplyTheirVolumesAtOnceAndTheNextDialogShowsThem) {
    int boardsShown = 0;
    // Replaces the scene behind the leaderboard button with a counter, which reveals a touch that
    // slipped through the dialog.
    MenuLinks::leaderboardScene = [&boardsShown] {
        ++boardsShown;
        return eng::Scene::create();
    };
    SettingsScene* dialog = openSettings();
    ASSERT_NE(dialog, nullptr);
    dragSlider(dialog->musicSlider, 0.2f);
    EXPECT_NEAR(store()->getFloatForKey("musicvol", 0), 0.2f, 0.01f);
    EXPECT_NEAR(eng::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.2f, 0.01f);
    EXPECT_NEAR(dialog->musicVolume, 0.2f, 0.01f);
    dragSlider(dialog->effectsSlider, 0.8f);
    EXPECT_NEAR(store()->getFloatForKey("effectvol", 0), 0.8f, 0.01f);
    EXPECT_NEAR(eng::AudioEngine::getInstance()->getEffectsVolume(), 0.8f, 0.01f);
    EXPECT_NEAR(gameData::getData()->effectvol, 0.8f, 0.01f);
    EXPECT_EQ(boardsShown, 0) << "the music slider lies over the leaderboard button; its drag is the slider's";

    tapCloseButton(dialog);
    // Lets the zoom-out finish, so that the dialog before is gone when the next one is looked for.
    advance(0.35);
    gameData::resetForTests();  // as in the next run: the record is read from the store
    SettingsScene* again = openSettings();
    ASSERT_NE(again, nullptr);
    EXPECT_NEAR(again->musicSlider->getValue(), 0.2f, 0.01f);
    EXPECT_NEAR(again->effectsSlider->getValue(), 0.8f, 0.01f);
}

TEST_F(SettingsSceneTest, TheChosenCardBackIsMarkedStoredAndDealtByTheNextKlondike) {
    SettingsScene* dialog = openSettings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(markedCardBacks(dialog), (std::vector<bool>{true, false, false, false, false}));
    tapNode(cardBackButton(dialog, 2));
    EXPECT_EQ(markedCardBacks(dialog), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(store()->getIntegerForKey("selectedcard", -1), 2);
    tapCloseButton(dialog);
    advance(0.35);

    // The choice made in memory is dropped here, so the game can only learn the card back from the
    // store.
    gameData::resetForTests();
    // A static setting of the game, given before its scene is built.
    SolitairbasicGameScene::scoringType = 1;
    eng::Director::getInstance()->replaceScene(SolitairbasicGameScene::scene());
    advance(3.0);
    std::vector<std::string> backs;
    // A lambda cannot name itself, so it receives itself as `self` in order to descend through the
    // children. The return type is written out because it could not be deduced while the body
    // calls itself.
    const auto collectBacks = [&backs](const eng::Node* node, auto& self) -> void {
        if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node)) {
            const std::string name = sprite->getTextureName();
            // rfind limited to position 0 is a test for the prefix, so only card backs are
            // collected.
            if (name.rfind("cardback", 0) == 0) backs.push_back(name);
        }
        for (const eng::Node* child : node->getChildren()) self(child, self);
    };
    collectBacks(eng::Director::getInstance()->getRunningScene(), collectBacks);
    // Without this, an empty list would equal the empty list expected below and the test would
    // pass with no card dealt.
    ASSERT_FALSE(backs.empty());
    // Choices count from 0 and pictures from 1, so choice 2 shows cardback3.png.
    EXPECT_EQ(backs, std::vector<std::string>(backs.size(), "cardback3.png"));
}

TEST_F(SettingsSceneTest, ACardBackValueThatIsNoCardBackMarksNoneAndIsNotWritten) {
    store()->setIntegerForKey("selectedcard", 0);
    // Only the record in memory is changed; the store keeps 0. With five buttons the choices are 0
    // to 4, so 7 matches none.
    gameData::getData()->selectedcard = 7;  // a value from outside the game
    SettingsScene* dialog = openSettings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(markedCardBacks(dialog), std::vector<bool>(5, false));
    // Still 0: opening the dialog neither corrects the record nor writes its odd value to the
    // store.
    EXPECT_EQ(store()->getIntegerForKey("selectedcard", -1), 0);
    EXPECT_EQ(gameData::getData()->selectedcard, 7);
}

TEST_F(SettingsSceneTest, ClosingStoresTheVolumesHandsInputBackAndZoomsOut) {
    std::vector<std::string> posted;
    eng::NotificationCenter::getInstance()->addObserver(
        this,
        [&posted](eng::Object* object) {
            const auto* text = dynamic_cast<eng::String*>(object);
            // An object that is no string is noted as "?", which fails the comparison below and
            // avoids a null access.
            posted.push_back(text ? text->str() : "?");
        },
        notifications::menuenabledisable);
    SettingsScene* dialog = openSettings();
    ASSERT_NE(dialog, nullptr);
    eng::RefPtr<SettingsScene> keep(dialog);  // looked at after it is gone
    // The fields are set without moving the sliders, so the stored 0.3 and 0.6 show that closing
    // takes the volumes from these fields.
    dialog->musicVolume = 0.3f;  // as left by the sliders
    dialog->effectVolume = 0.6f;
    tapNode(buttonShowing(dialog, "gui/consent.png"));
    EXPECT_EQ(calledMethods(), std::vector<std::string>{"ShowConsent"});

    tapCloseButton(dialog);
    tapCloseButton(dialog);  // a second press while it zooms out is ignored
    EXPECT_FALSE(menu->bPopup);
    // A single "1" although the close button was pressed twice: a second one would show that
    // closing had run again.
    EXPECT_EQ(posted, std::vector<std::string>{"1"});
    EXPECT_FLOAT_EQ(store()->getFloatForKey("musicvol", 0), 0.3f);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("effectvol", 0), 0.6f);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getInstance()->getEffectsVolume(), 0.6f);
    advance(0.25);
    // After 0.25 s the dialog is small but still a child of the menu; 0.1 s later the zoom-out has
    // ended and removed it.
    EXPECT_EQ(dialog->getParent(), menu);
    EXPECT_LT(dialog->getScale(), 0.5f);
    advance(0.1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    eng::NotificationCenter::getInstance()->removeAllObservers(this);

    // The menu's ring buttons work again: the sound button switches the sound.
    tapAt(440 + 10, 10);
    // The sound was on, so one tap on the ring's button turns it off, which it could not do while
    // the dialog blocked the menu.
    EXPECT_FALSE(gameData::getData()->sound);
}

TEST_F(SettingsSceneTest, ButtonsThatActClickAndButtonsTheDialogBlocksAreSilent) {
    const auto clicks = [] {
        int count = 0;
        for (const auto& call : audioDevice().calls()) {
            const std::string click = "sfx/buttonclick.wav";
            // Compares only the end of the path, as the directory before it may vary. The length
            // is tested first because the unsigned subtraction would wrap round for a shorter
            // path.
            if (call.what == "playEffect" && call.path.size() >= click.size() &&
                call.path.compare(call.path.size() - click.size(), click.size(), click) == 0)
                ++count;
        }
        return count;
    };
    audioDevice().clearCalls();
    SettingsScene* dialog = openSettings();  // the ring, then its settings button
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(clicks(), 2);
    tapAt(440 + 10, 10);       // the ring's sound button, blocked by the dialog
    // Neither this tap nor the one before adds to the count: a blocked button keeps silent as well
    // as doing nothing.
    tapAt(1280 - 170 + 10, 20);  // more games, blocked
    EXPECT_EQ(clicks(), 2);
    tapNode(cardBackButton(dialog, 1));
    tapCloseButton(dialog);
    // Two more clicks, one for the card back and one for the close button.
    EXPECT_EQ(clicks(), 4);

    // With the effects switched off nothing clicks.
    gameSound::bEffect = false;
    // The ring is still open, so this taps only the settings button, and the count stays at 4.
    openSettings();
    EXPECT_EQ(clicks(), 4);
}

TEST_F(SettingsSceneTest, TheDialogIsDrawnAboveTheRingButtonsEvenAfterTheRingFoldedAndUnfolded) {
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        SettingsScene* dialog = openSettings();
        ASSERT_NE(dialog, nullptr);
        // Two taps fold the ring and unfold it again, so it ends open, as the check below and the
        // next opening need.
        for (int fold = 0; fold < 2; ++fold) {  // the ring button works under the dialog
            tapAt(640 - 73 + 10, 10 + 10);
            advance(Solitairescene::ringSeconds + 0.05);
        }
        ASSERT_TRUE(menu->bRingOpen);
        for (const eng::Node* child : menu->getChildren()) {
            if (child != dialog) {
                // Strictly less, for an equal z order would leave the drawing order to something
                // else, such as the order of adding.
                EXPECT_LT(child->getLocalZOrder(), dialog->getLocalZOrder());
            }
        }
        tapCloseButton(dialog);
        // The old dialog has to be gone before the next pass, or it would be among the children
        // whose z order is compared.
        advance(0.35);
    }
}

TEST_F(SettingsSceneTest, ATouchOnTheBoardStaysWithTheDialogAndOneBesideItReachesTheMenu) {
    int boardsShown = 0;
    MenuLinks::leaderboardScene = [&boardsShown] {
        ++boardsShown;
        return eng::Scene::create();
    };
    SettingsScene* dialog = openSettings();
    ASSERT_NE(dialog, nullptr);
    // Centred on the screen, the 723 by 553 board covers x from about 279 to 1001 and touch y from
    // about 124 to 676. This point and the next lie inside it, while x = 180 further down lies to
    // its left.
    tapAt(500, 230);  // the board over the leaderboard button
    tapAt(400, 600);  // the board over the Vegas cell
    // Leaves time for an effect of the two taps to show before the test states that there was
    // none.
    advance(1.0);
    EXPECT_EQ(boardsShown, 0);
    EXPECT_FALSE(menu->bGamePicked);
    tapAt(180, 600);  // the Klondike cell, left of the board
    // The dialog is open but does not cover this cell, and picking a game there works all the
    // same.
    EXPECT_TRUE(menu->bGamePicked);
    EXPECT_EQ(menu->selectedGame, 0);
}

}  // namespace
