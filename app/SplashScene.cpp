/*
 * Shows the loading animation and decides which screen follows. init applies the stored volumes,
 * starts the music and the background leaderboard, listens for "gotoMenuScreen" and schedules the
 * poll. From then on either the notification or checkAdAvailable replaces the scene, and each way
 * out stops both the poll and the listening so that only one screen is opened.
 */
#include "app/SplashScene.h"

#include "record/gameData.h"
#include "record/gameSound.h"
#include "engine/actions/Animation.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/Notifications.h"
#include "host/javaInvoke.h"
#include "app/CrossAds.h"
#include "menus/MenuLinks.h"
#include "menus/Solitairescene.h"
#include "online/LeaderboardScene.h"

namespace {

constexpr const char* POLL_KEY = "checkAdAvailable";
constexpr int AD_NOT_AVAILABLE = 0;
constexpr int AD_READY = 1;
constexpr int APP_OPEN_AD = 2;  // the kind of advertisement javaInvoke::showAd shows

}  // namespace

eng::Scene* SplashScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (SplashScene* layer = create()) scene->addChild(layer);
    return scene;
}

SplashScene* SplashScene::create() { return eng::createAutoreleased<SplashScene>(); }

bool SplashScene::init() {
    if (!initBase()) return false;
    addGraphics(0, 0, "loadingbg.png");
    // Half the visible width, in whole units, less 139: a width of 1280 gives 640 - 139 = 501.
    const float loadingX = static_cast<float>(static_cast<int>(visibleSize.width) / 2 - 139);
    if (eng::Sprite* loading = addGraphics(loadingX, 565, "loading1.png")) {
        eng::Animation* frames = eng::Animation::create(
            {"loading1.png", "loading2.png", "loading3.png", "loading4.png"}, loadingFrameSeconds);
        loading->runAction(eng::RepeatForever::create(eng::Animate::create(frames)));
    }

    gameData* data = gameData::getData();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    // The volumes are set before the music starts, so that it does not begin at another level.
    audio->setEffectsVolume(data->effectvol);
    audio->setBackgroundMusicVolume(data->musicvol);
    gameSound::playMusic();

    startBackgroundLeaderboard();

    adState = -1;
    pollCount = 0;
    observer = this;
    observedNames->addObject(eng::String::create(notifications::gotoMenuScreen));
    eng::NotificationCenter::getInstance()->addObserver(
        this, [this](eng::Object* sender) { gotoMenuScreen(sender); }, notifications::gotoMenuScreen);
    schedule([this](float dt) { checkAdAvailable(dt); }, pollSeconds, POLL_KEY);
    return true;
}

void SplashScene::startBackgroundLeaderboard() {
    // One for the whole process: a second splash (after the cross-promotion
    // screen) must not leave two objects that both act on every reply.
    if (!leaderboard) {
        // UIType is static and shared with the leaderboard opened from the main menu, which sets
        // it back to 0 before making its own scene.
        LeaderboardScene::UIType = 3;
        leaderboard = LeaderboardScene::create();
        if (!leaderboard) return;
        // Keeps the object alive beyond this splash; releaseLeaderboard gives this reference back.
        leaderboard->retain();
        // The first main menu asks it for the player's rank.
        MenuLinks::requestPlayerRank = [] {
            if (leaderboard) leaderboard->getMyLeaderboardRank();
        };
    }
    // Reached with a leaderboard in place, new or from an earlier splash, so a missing device key
    // is asked for again each time.
    if (gameData::getData()->devid.empty()) leaderboard->getUniqueKey();
}

void SplashScene::releaseLeaderboard() {
    if (leaderboard) leaderboard->release();
    // Cleared so that a later splash makes a new leaderboard instead of using a released one.
    leaderboard = nullptr;
    MenuLinks::requestPlayerRank = nullptr;
}

void SplashScene::stopObservingMenuScreen() {
    eng::NotificationCenter::getInstance()->removeObserver(this, notifications::gotoMenuScreen);
}

void SplashScene::gotoMenuScreen(eng::Object*) {
    // Done first, so that a repeated notification does not replace the scene a second time.
    stopObservingMenuScreen();
    unschedule(POLL_KEY);  // the splash is leaving; a late poll must not open a second screen
    eng::Director::getInstance()->replaceScene(Solitairescene::scene());
}

void SplashScene::checkAdAvailable(float) {
    // With app-open advertisements off there is nothing to wait for, and the first poll opens the
    // main menu.
    if (!gameData::getData()->bAppOpenAd) {
        gotoMenuScreen(this);
        return;
    }
    ++pollCount;
    adState = javaInvoke::isAppOpenAd();
    eng::log(logTag, "checkAdAvailable count %d ret %d", pollCount, adState);
    // The limit is tested before the ready state: on the sixth poll, about 12 s in, even a ready
    // advertisement gives way to the cross-promotion screen. Answers other than 0 and 1 leave the
    // poll running until then.
    if (adState == AD_NOT_AVAILABLE || pollCount >= pollLimit) {
        unschedule(POLL_KEY);
        stopObservingMenuScreen();
        eng::Director::getInstance()->replaceScene(CrossAds::scene());
    } else if (adState == AD_READY) {
        // Only the poll stops here. The observer stays, because the host's "gotoMenuScreen" is now
        // what moves the game on to the main menu.
        unschedule(POLL_KEY);
        javaInvoke::showAd(APP_OPEN_AD);
    }
}
