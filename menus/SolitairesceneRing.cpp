// The main menu's option ring: it unfolds from the top of the screen and holds
// the sound, music, help, settings and share buttons.
#include <algorithm>

#include "record/gameData.h"
#include "record/gameSound.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/javaInvoke.h"
#include "menus/MenuLinks.h"
#include "menus/Solitairescene.h"
#include "ui/HelpScene.h"
#include "ui/SettingsScene.h"

namespace {

constexpr float RING_FOLDED_SCALE_X = 0.5f;
constexpr float SETTINGS_SHIFT_X = -80, SETTINGS_SHIFT_Y = 60;
constexpr int SETTINGS_Z_ORDER = 10000;

struct OptionButton {
    const char* normal;
    const char* pressed;
    // Top-left positions; y is given as the distance above the layer's bottom edge.
    float x, aboveBottom;
    float xWithoutAds, aboveBottomWithoutAds;
    bool shownWithoutAds;
    void (Solitairescene::*handler)(eng::Object*);
};

const OptionButton optionButtons[] = {
    {"sound.png", "sounddisabled.png", 440, 800, 440, 800, true, &Solitairescene::soundoff},
    {"music.png", "musidisabled.png", 490, 710, 490, 710, true, &Solitairescene::musicoff},
    {"help.png", "help.png", 610, 670, 720, 710, true, &Solitairescene::help},
    {"setting.png", "setting.png", 720, 710, 770, 800, true, &Solitairescene::setting},
    {"share.png", "share.png", 770, 800, 0, 0, false, &Solitairescene::share},
};

}  // namespace

void Solitairescene::menuaction(eng::Object*) {
    if (bRingBusy) return;
    buttonPressed();
    bRingBusy = true;
    if (bRingOpen) {
        closeRing();
        return;
    }
    ringImage = addGraphics(static_cast<float>(screenWidth / 2 - 216), 0, "menuring.png");
    if (!ringImage) {
        bRingBusy = false;
        return;
    }
    bRingOpen = true;
    ringImage->setScaleX(RING_FOLDED_SCALE_X);
    ringImage->runAction(eng::Sequence::create(eng::ScaleTo::create(ringSeconds, 1.0f), eng::CallFunc::create([this] {
                                                   addOptionButtons();
                                                   bRingBusy = false;
                                               })));
}

void Solitairescene::addOptionButtons() {
    const float H = static_cast<float>(screenHeight);
    for (const OptionButton& option : optionButtons) {
        if (!gameData::bAdSupported && !option.shownWithoutAds) continue;
        const float x = gameData::bAdSupported ? option.x : option.xWithoutAds;
        const float y = H - (gameData::bAdSupported ? option.aboveBottom : option.aboveBottomWithoutAds);
        const auto handler = option.handler;
        eng::MenuItemImage* item = addButton(x, y, option.normal, option.pressed, option.normal,
                                             [this, handler](eng::Object* sender) { (this->*handler)(sender); });
        if (item) optionList->addObject(Optionimage::create(item));
    }
}

void Solitairescene::closeRing() {
    for (std::size_t i = optionList->count(); i-- > 0;) {
        auto* option = optionList->at<Optionimage>(i);
        // Each button sits alone in its menu: the menu goes with it.
        if (eng::Node* menu = option->item->getParent()) menu->removeFromParent();
        optionList->removeObjectAtIndex(i);
    }
    eng::Sprite* ring = ringImage;
    ring->runAction(eng::Sequence::create(eng::MoveBy::create(ringSeconds, eng::Vec2(0, ringRise)),
                                          eng::CallFunc::create([this, ring] {
                                              ring->removeFromParent();
                                              if (ringImage == ring) ringImage = nullptr;
                                              bRingBusy = false;
                                              bRingOpen = false;
                                          })));
}

// --- the option buttons ---

void Solitairescene::soundoff(eng::Object*) {
    if (bPopup) return;
    gameData* data = gameData::getData();
    data->sound = !data->sound;
    data->setSound(data->sound);
    data->save();
    buttonPressed();  // heard only when the sound has just come on
}

void Solitairescene::musicoff(eng::Object*) {
    if (bPopup) return;
    buttonPressed();
    gameData* data = gameData::getData();
    data->music = !data->music;
    gameSound::bMusic = data->music;
    eng::KeyValueStore::getInstance()->setBoolForKey("music", data->music);
    if (data->music)
        gameSound::playMusic();
    else
        eng::AudioEngine::getInstance()->stopBackgroundMusic();
    data->save();
}

void Solitairescene::help(eng::Object*) {
    if (bPopup) return;
    buttonPressed();
    eng::Scene* helpScene = MenuLinks::helpScene ? MenuLinks::helpScene() : HelpScene::scene();
    if (helpScene) eng::Director::getInstance()->pushScene(helpScene);
}

void Solitairescene::setting(eng::Object*) {
    if (bPopup) return;
    SettingsScene* settings = SettingsScene::create();
    GraphicsBase* dialog = settings ? settings->getBackGroundLayer() : nullptr;
    if (!dialog) return;
    buttonPressed();
    const eng::Vec2 place(static_cast<float>(screenWidth / 2 - dialog->screenWidth / 2) + SETTINGS_SHIFT_X,
                          static_cast<float>(screenHeight / 2 - dialog->screenHeight / 2) + SETTINGS_SHIFT_Y);
    // Above every child the menu has, and those it adds while the dialog is open
    // (the ring can fold and unfold under it): the ring's buttons are numbered on
    // from every button the menu ever added, so the number of children + 1 could
    // put the dialog under them.
    const int zOrder = std::max({static_cast<int>(getChildrenCount()) + 1, zCounter, SETTINGS_Z_ORDER});
    showDialogZoomed(dialog, zOrder, place);
}

void Solitairescene::share(eng::Object*) {
    if (bPopup) return;
    buttonPressed();
    javaInvoke::showAppSharing("Solitaire", gameData::packageID, gameData::DownloadMarket);
}
