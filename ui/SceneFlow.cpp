/*
 * Keeps one factory for the main menu and one for each help screen, and builds a new scene from it
 * when asked. The factories have to be set before use; when one is empty or returns null, the two
 * functions that change scene log a line, return false and leave the running scene as it is.
 */
#include "ui/SceneFlow.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Transition.h"

namespace sceneflow {
namespace {

// A function-local static: the start-up may set it while static objects are made.
SceneFactory& mainMenuFactory() {
    static SceneFactory factory;
    return factory;
}

// Local statics are made on first use, so a help screen can register from its own static
// initialiser, whatever order the files are initialised in.
SceneFactory& helpFactory(Help help) {
    static SceneFactory solitaire, hearts;
    return help == Help::Hearts ? hearts : solitaire;
}

}  // namespace

void setMainMenuScene(SceneFactory factory) { mainMenuFactory() = std::move(factory); }

const SceneFactory& mainMenuScene() { return mainMenuFactory(); }

eng::Scene* createMainMenuScene() {
    const SceneFactory& factory = mainMenuFactory();
    // Calling an empty std::function throws, hence the test.
    return factory ? factory() : nullptr;
}

bool goToMainMenu() {
    eng::Scene* menu = createMainMenuScene();
    if (!menu) {
        eng::log("sceneflow", "no main menu scene to go to");
        return false;
    }
    eng::Director::getInstance()->replaceScene(eng::TransitionMoveInR::create(MENU_TRANSITION_SECONDS, menu));
    return true;
}

void setHelpScene(Help help, SceneFactory factory) { helpFactory(help) = std::move(factory); }

bool pushHelpScene(Help help) {
    const SceneFactory& factory = helpFactory(help);
    eng::Scene* scene = factory ? factory() : nullptr;
    if (!scene) {
        eng::log("sceneflow", "no help scene to show");
        return false;
    }
    eng::Director::getInstance()->pushScene(scene);
    return true;
}

}  // namespace sceneflow
