/*
 * Starts the game and follows it into the background and back. The launch sets up the view, search
 * paths, frame interval and menu links, stores the host's app-open answer in the game data, and
 * only then picks and runs the first scene. That order matters, because the choice of scene reads
 * the stored answer.
 */
#include "app/AppDelegate.h"

#include <memory>
#include <string>
#include <vector>

#include "app/SceneCatalog.h"
#include "app/SplashScene.h"
#include "record/gameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "host/javaInvoke.h"
#include "app/CrossAds.h"
#include "ui/SceneFlow.h"
#include "menus/Solitairescene.h"

namespace {

// The consent status meaning the player has not been asked yet.
constexpr const char* CONSENT_NOT_ASKED = "0";

}  // namespace

AppDelegate::~AppDelegate() { eng::AudioEngine::getInstance()->end(); }

void AppDelegate::installSearchPaths() { installSearchPaths(javaInvoke::getFileDir()); }

void AppDelegate::installSearchPaths(const std::string& filesDirectory) {
    std::vector<std::string> paths;
    // Without a host there is no files directory; an empty entry would stand
    // for the resource root itself.
    if (!filesDirectory.empty()) paths.push_back(filesDirectory);
    for (const char* folder : {"ads1", "gfx", "fonts"}) paths.emplace_back(folder);
    eng::FileUtils::getInstance()->setSearchPaths(paths);
}

void AppDelegate::linkMainMenu() {
    sceneflow::setMainMenuScene(&Solitairescene::scene);
    linkMenuScreens();
}

eng::Scene* AppDelegate::createFirstScene() {
    // The checks run from cheapest to last: with advertisements unsupported the host is not asked
    // for consent at all, and the cross-promotion screen is reached only when all three tests fall
    // through.
    if (!gameData::bAdSupported) return SplashScene::scene();
    if (javaInvoke::QueryConsent() == CONSENT_NOT_ASKED) return SplashScene::scene();
    if (gameData::getData()->bAppOpenAd) return SplashScene::scene();
    return CrossAds::scene();
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    // The desktop window installs its own view before the launch, so an existing one is kept with
    // its frame size. Only the design resolution below is set in both cases.
    if (!director->getView()) {
        auto view = std::make_unique<eng::View>();
        view->setFrameSize(designWidth, designHeight);
        director->setView(std::move(view));
    }
    director->getView()->setDesignResolutionSize(designWidth, designHeight, eng::ResolutionPolicy::EXACT_FIT);
    // Has to come before the first scene is created, since scenes name their pictures without a
    // folder.
    installSearchPaths();
    director->setAnimationInterval(frameInterval);
    linkMainMenu();

    // The first use of the game data: it is loaded from the store here.
    gameData::getData()->bAppOpenAd = javaInvoke::isAppOpenAdEnabled() != 0;
    director->runWithScene(createFirstScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    eng::AudioEngine::getInstance()->resumeBackgroundMusic();
}
