// The game in a web page: the same start-up as the desktop window, on the
// canvas of the page, with the browser host. The page's own loop calls one
// turn of the window's loop per animation frame: nothing here ever waits.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "BrowserHost.h"
#include "app/AppDelegate.h"
#include "app/SceneCatalog.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/scene/Scene.h"
#include "tools/runner/StateDump.h"

namespace {

// The art, fonts and sounds are packaged under this folder of the page's file system.
constexpr const char* RESOURCE_ROOT = "/resources";
constexpr float DESIGN_WIDTH = 1280, DESIGN_HEIGHT = 800;

AppDelegate* application = nullptr;
eng::SdlWindow* window = nullptr;

// clang-format off
// Tells the page (and its tests) that the first frame is on the canvas.
EM_JS(void, announceFirstFrame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});
// clang-format on

bool startFirstScene(const std::string& sceneName) {
    if (!sceneName.empty()) {
        AppDelegate::installSearchPaths();
        AppDelegate::linkMainMenu();
        eng::Director* director = eng::Director::getInstance();
        director->setAnimationInterval(AppDelegate::frameInterval);
        if (eng::Scene* scene = createSceneByName(sceneName)) {
            director->runWithScene(scene);
            return true;
        }
        std::fprintf(stderr, "solitaire: no scene named \"%s\"; starting as usual\n", sceneName.c_str());
    }
    return application->applicationDidFinishLaunching();
}

void turn() {
    static bool running = true;
    if (running && !window->step(&announceFirstFrame)) {
        running = false;
        emscripten_cancel_main_loop();
    }
}

}  // namespace

// The state the scripted runner dumps (node tree, store, game): for the page's
// tests and for bug reports. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* solitaire_state() {
    static std::string text;
    text = runner::dumpState(eng::Director::getInstance()->getRunningScene());
    return text.c_str();
}

// The page passes the "scene" of its address (index.html?scene=klondike) as
// the one argument: the game starts there, as the desktop's --scene does.
int main(int argc, char** argv) {
    eng::FileUtils::getInstance()->setResourceRoots({RESOURCE_ROOT});
    eng::KeyValueStore::setDirectory(eng::FileUtils::userDataDirectory());
    eng::random::useSystemSource();
    application = new AppDelegate;
    eng::Application::setInstance(application);
    web::installBrowserHost();

    eng::Platform::install(std::make_unique<eng::SdlPlatform>());
    eng::Director* director = eng::Director::getInstance();
    window = new eng::SdlWindow;
    std::string error;
    if (!window->open(eng::SdlWindow::Settings{}, &error)) {
        std::fprintf(stderr, "solitaire: cannot open the canvas (%s)\n", error.c_str());
        return 1;
    }
    window->attachView();
    director->getView()->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, eng::ResolutionPolicy::EXACT_FIT);
    if (!startFirstScene(argc > 1 ? argv[1] : "")) {
        std::fprintf(stderr, "solitaire: the game did not start\n");
        return 1;
    }
    director->mainLoop(0);
    // The browser calls turn() before each repaint; main returns and the page lives on.
    emscripten_set_main_loop(turn, 0, 0);
    return 0;
}
