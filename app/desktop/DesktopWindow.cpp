#include "app/desktop/DesktopWindow.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <typeinfo>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/desktop/CommandLine.h"
#include "engine/base/Object.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/FrameCapture.h"
#include "engine/platform/sdl/PictureDecoding.h"
#include "engine/platform/sdl/RendererChoice.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/scene/Scene.h"
#include "tools/runner/Screenshot.h"
#include "tools/runner/StartOptions.h"

namespace {

constexpr float DESIGN_WIDTH = 1280, DESIGN_HEIGHT = 800;

// $SOLITAIRE_SCREENSHOT_SCALE: 2 makes the runner's screenshots 2560 x 1600.
float screenshotScale() {
    const char* text = std::getenv("SOLITAIRE_SCREENSHOT_SCALE");
    const float scale = text ? std::strtof(text, nullptr) : 1.0f;
    return scale > 0 && scale <= 8 ? scale : 1.0f;
}

// The runner's screenshot step: the scene drawn by the software renderer.
bool writeSceneScreenshot(eng::Scene* scene, const std::string& path) {
    std::string error;
    const bool written =
        eng::writeFramePng(scene, eng::Size(DESIGN_WIDTH, DESIGN_HEIGHT), screenshotScale(), path, &error);
    if (!written) std::fprintf(stderr, "solitaire: screenshot: %s\n", error.c_str());
    return written;
}

// Set before main() runs, so the headless runner of this program has it too.
const bool screenshotHookSet = [] {
    runner::setScreenshotHook(&writeSceneScreenshot);
#ifdef __GLIBC__
    // One malloc arena for the whole program: its few threads allocate little,
    // and glibc's per-thread arenas would keep some 20 MiB of freed memory resident.
    mallopt(M_ARENA_MAX, 1);
#endif
    return true;
}();

std::string className(const eng::Object& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? readable.get() : mangled;
}

// What is on the screen, for the start-up measurement: the layers of the running scene.
std::string describeRunningScene() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return "no scene";
    std::string text = className(*scene) + " [";
    for (std::size_t i = 0; i < scene->getChildren().size(); ++i)
        text += (i ? ", " : "") + className(*scene->getChildren()[i]);
    return text + "]";
}

long long wallClockNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// With $SOLITAIRE_REPORT_FIRST_FRAME set, the wall-clock times at which the
// window code starts and the first frame is on the screen go to stderr
// (tools/bench-desktop.sh reads them).
bool reportingStartUp() { return std::getenv("SOLITAIRE_REPORT_FIRST_FRAME") != nullptr; }

// With $SOLITAIRE_FRAME_LOG naming a file, every frame the window draws is a
// line there: the wall-clock time it reached the screen (milliseconds since the
// epoch) and how long it took from its start (tools/bench-desktop.sh reads it).
void logFramesTo(eng::SdlWindow& window) {
    const char* path = std::getenv("SOLITAIRE_FRAME_LOG");
    if (!path || !*path) return;
    std::FILE* log = std::fopen(path, "w");
    if (!log) {
        std::fprintf(stderr, "solitaire: cannot write the frame log %s\n", path);
        return;
    }
    std::setvbuf(log, nullptr, _IOLBF, 0);
    window.setFrameDrawnHook([log](double started, double presented) {
        std::fprintf(log, "%.3f %.3f\n", static_cast<double>(wallClockNanoseconds()) / 1e6, (presented - started) * 1000);
    });
}

void reportFirstFrame() {
    if (reportingStartUp())
        std::fprintf(stderr, "first-frame %lld %s\n", wallClockNanoseconds(), describeRunningScene().c_str());
}

// A scene started by name skips the start-up that sets the search paths.
eng::Scene* startSceneNamed(const std::string& name) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    if (files->getSearchPaths().empty()) files->setSearchPaths({eng::FileUtils::userDataDirectory(), "ads1", "gfx", "fonts"});
    return runner::createStartScene(name);
}

int endSession(int status) {
    eng::Director::getInstance()->reset();
    eng::AutoreleasePool::current().drain();
    eng::Platform::current().audio().shutdown();
    eng::Platform::install(nullptr);
    eng::KeyValueStore::close();
    return status;
}

// Makes the first scene and lets it enter, so that its whole first tree exists.
bool startFirstScene(const CommandLine& commandLine) {
    eng::Director* director = eng::Director::getInstance();
    eng::Application* app = eng::Application::getInstance();
    if (app && commandLine.run.sceneName.empty()) {
        if (!app->applicationDidFinishLaunching()) {
            std::fprintf(stderr, "solitaire: the game did not start\n");
            return false;
        }
    } else if (eng::Scene* scene = startSceneNamed(commandLine.run.sceneName)) {
        director->runWithScene(scene);
    } else {
        runner::complain("the scene \"" + commandLine.run.sceneName + "\" could not be created");
        return false;
    }
    director->mainLoop(0);
    return true;
}

}  // namespace

int runDesktopWindow(const CommandLine& commandLine) {
    (void)screenshotHookSet;
    if (reportingStartUp()) std::fprintf(stderr, "window-start %lld\n", wallClockNanoseconds());
    if (!runner::prepareStart(commandLine.run, runner::Audience::PLAYER)) return 2;
    // The first scene is made before the window opens, as if on a window of the
    // size asked for, and its pictures decode while the window system starts
    // (most of the first frame's time otherwise). A window that comes out
    // another size only decodes them again.
    const eng::SdlWindow::Settings settings;
    const eng::Size expectedPixels(static_cast<float>(settings.width), static_cast<float>(settings.height));
    eng::Platform::install(std::make_unique<eng::SdlPlatform>());
    eng::Director* director = eng::Director::getInstance();
    auto view = std::make_unique<eng::View>();
    view->setFrameSize(expectedPixels.width, expectedPixels.height);
    director->setView(std::move(view));
    director->getView()->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, eng::ResolutionPolicy::EXACT_FIT);
    if (!startFirstScene(commandLine)) return endSession(1);
    if (eng::softwareRendererExpected())
        eng::decodePicturesAhead(eng::SdlRenderer::firstDrawPictures(
            director->getRunningScene(), eng::Size(DESIGN_WIDTH, DESIGN_HEIGHT), expectedPixels));

    eng::SdlWindow window;
    std::string error;
    if (!window.open(settings, &error)) {
        std::fprintf(stderr, "solitaire: cannot open the window (%s)\n", error.c_str());
        return endSession(1);
    }
    window.attachView();
    director->getView()->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, eng::ResolutionPolicy::EXACT_FIT);

    logFramesTo(window);
    window.run(&reportFirstFrame);
    return endSession(0);
}
