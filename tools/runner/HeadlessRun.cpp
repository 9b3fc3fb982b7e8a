/*
 * Runs a script against the engine with no player present and turns the result into an exit
 * status. runHeadless() first reads and checks the script and the host answers, then installs a
 * scripted host, sets up the director and starts either the application or a scene chosen by name.
 * StepPlayer then feeds the steps one at a time into the same director, as touches, keys, time and
 * host callbacks. The director, the key-value store and the host are shared by the whole process,
 * so the order of setup and teardown matters.
 */
#include "tools/runner/HeadlessRun.h"

#include <cstdio>
#include <memory>

#include "app/AppDelegate.h"
#include "engine/base/Object.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/BoundedFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/EditBox.h"
#include "host/HostCallbacks.h"
#include "host/scripted/ScriptedHostJson.h"
#include "tools/runner/LabelCheck.h"
#include "tools/runner/Screenshot.h"
#include "tools/runner/Script.h"
#include "tools/runner/StartOptions.h"
#include "tools/runner/StateDump.h"
#include "tools/runner/TextFile.h"

namespace runner {
namespace {

// Used for both the frame and the design resolution, so script coordinates are not scaled on their
// way to the scene.
constexpr float DESIGN_WIDTH = 1280, DESIGN_HEIGHT = 800;
// One id for every scripted touch: the script has a single finger, and a move or release belongs
// to the touch that began before it.
constexpr int SCRIPT_TOUCH_ID = 0;

// Plays the steps on the running director; the status of the run.
class StepPlayer {
public:
    // A failed step does not stop the run: it marks the status and the later steps still play, so
    // one run can report several failures. A game that ends itself does stop it, but the status
    // stays what the steps made it, so that alone is no failure.
    int play(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            playStep(step);
            eng::AutoreleasePool::current().drain();  // between steps, as at the end of a frame
            if (eng::Director::getInstance()->isEndRequested()) {
                std::fprintf(stderr, "solitaire: the game ended itself at line %d\n", step.line);
                break;
            }
        }
        return status_;
    }

private:
    void playStep(const Step& step) {
        eng::Director& director = *eng::Director::getInstance();
        switch (step.kind) {
            // Both phases go out with no time between them; anything the tap sets moving needs a
            // later WAIT to progress.
            case Step::Kind::TAP:
                touch(eng::TouchPhase::BEGAN, step.at);
                touch(eng::TouchPhase::ENDED, step.at);
                break;
            case Step::Kind::DRAG:
                touch(eng::TouchPhase::BEGAN, step.at);
                // The moves divide the way evenly and the last lands on the target. With 4 moves
                // from x 100 to 300 they fall at 150, 200, 250 and 300. With 0 moves the loop is
                // skipped, and the touch goes straight from its start to its release, without
                // dividing by zero.
                for (int i = 1; i <= step.moves; ++i) {
                    const float t = static_cast<float>(i) / static_cast<float>(step.moves);
                    touch(eng::TouchPhase::MOVED, step.at + (step.to - step.at) * t);
                }
                touch(eng::TouchPhase::ENDED, step.to);
                break;
            case Step::Kind::TOUCH_BEGAN:
                touch(eng::TouchPhase::BEGAN, step.at);
                break;
            case Step::Kind::TOUCH_MOVED:
                touch(eng::TouchPhase::MOVED, step.at);
                break;
            case Step::Kind::TOUCH_ENDED:
                // A release without a point happens where the latest touch event was, whichever
                // kind of step sent it.
                touch(eng::TouchPhase::ENDED, step.hasPoint ? step.at : lastTouch_);
                break;
            case Step::Kind::KEY_BACK:
            case Step::Kind::KEY_HINT:
            case Step::Kind::KEY_WINNABLE: {
                const eng::KeyCode key = step.kind == Step::Kind::KEY_BACK   ? eng::KeyCode::BACK
                                         : step.kind == Step::Kind::KEY_HINT ? eng::KeyCode::H
                                                                             : eng::KeyCode::W;
                // Press and release are sent as a pair, because a handler may listen to either
                // one; DemoLayer, for one, acts on the release.
                director.getEventDispatcher()->dispatchKey(key, true);
                director.getEventDispatcher()->dispatchKey(key, false);
                break;
            }
            case Step::Kind::WAIT:
                // The only step that advances the director's time. However many other steps are
                // played, a half-second action gets its time only from waits.
                director.advance(step.seconds);
                break;
            case Step::Kind::RANDOM:
                eng::random::queue(step.values);
                break;
            case Step::Kind::DUMP:
                // The dump shows the scene as the steps before it left it, with no time advanced
                // first.
                if (!writeTextFile(step.path, dumpState(director.getRunningScene()))) {
                    complain("line " + std::to_string(step.line) + ": cannot write the dump " + step.path);
                    status_ = RUN_STEP_FAILED;
                }
                break;
            case Step::Kind::SCREENSHOT:
                screenshot(step);
                break;
            case Step::Kind::HOST_ANSWERS:
                if (host::ScriptedHost* scripted = host::currentScriptedHost())
                    host::setAnswersFromJsonText(*scripted, step.json, nullptr);  // checked when read
                break;
            case Step::Kind::CALLBACK:
                host::deliverCallback(step.callback, step.arguments, nullptr);  // checked when read
                break;
            case Step::Kind::TYPE:
                type(step);
                break;
            case Step::Kind::CHECK_LABELS:
                // Every misplaced label gets its own message with the script line, and one is
                // enough to fail the run.
                for (const std::string& fault : labelsOutOfPlace(director.getRunningScene(), director.getWinSize(), step.widest)) {
                    complain("line " + std::to_string(step.line) + ": " + fault);
                    status_ = RUN_STEP_FAILED;
                }
                break;
        }
    }

    // Types as a player does: the box takes the focus, then the text.
    void type(const Step& step) {
        // Without a name the text goes to the box now being edited; with one, the running scene is
        // searched for it. Finding no box fails the step before any text is sent.
        eng::EditBox* box = step.into.empty() ? eng::EditBox::typingTarget()
                                              : editBoxNamed(eng::Director::getInstance()->getRunningScene(), step.into);
        if (!box) {
            complain("line " + std::to_string(step.line) + ": no edit box " +
                     (step.into.empty() ? std::string("is being edited") : "\"" + step.into + "\" on the screen"));
            status_ = RUN_STEP_FAILED;
            return;
        }
        box->openKeyboard();
        box->insertText(step.text);
    }

    // The box of that name drawn last (on top) among those on the screen.
    static eng::EditBox* editBoxNamed(eng::Node* node, const std::string& name) {
        // Covers a director with no running scene, as the search starts from whatever
        // getRunningScene() returns.
        if (!node) return nullptr;
        eng::EditBox* found = nullptr;
        auto* box = dynamic_cast<eng::EditBox*>(node);
        if (box && box->getName() == name && box->isVisibleInTree() && box->isEnabled()) found = box;
        // Each later match replaces the earlier one, so the search must walk the whole tree
        // instead of stopping at the first hit. A child's match also wins over its parent's. The
        // children are searched even when the node itself does not qualify.
        for (eng::Node* child : node->getChildren())
            if (eng::EditBox* inChild = editBoxNamed(child, name)) found = inChild;
        return found;
    }

    // Script points are top-left design coordinates; the engine's y runs upward.
    void touch(eng::TouchPhase phase, eng::Vec2 scriptPoint) {
        // Kept in script coordinates, before the flip: a release without a point passes it through
        // this method again, and a flipped value would be flipped twice.
        lastTouch_ = scriptPoint;
        const float designHeight = eng::Director::getInstance()->getWinSize().height;
        // At a design height of 800, the script point (200, 100) becomes (200, 700) for the
        // engine.
        const eng::Vec2 enginePoint(scriptPoint.x, designHeight - scriptPoint.y);
        eng::Director::getInstance()->getEventDispatcher()->dispatchTouches(phase, {{SCRIPT_TOUCH_ID, enginePoint}});
    }

    void screenshot(const Step& step) {
        const ScreenshotHook& hook = screenshotHook();
        // With no renderer the step is skipped with a message and the status is left alone, so a
        // script with screenshots can still pass in such a build. A hook that fails to write does
        // fail the run.
        if (!hook) {
            std::fprintf(stderr, "screenshot: no renderer in this build\n");
            return;
        }
        if (!hook(eng::Director::getInstance()->getRunningScene(), step.path)) {
            complain("line " + std::to_string(step.line) + ": cannot write the screenshot " + step.path);
            status_ = RUN_STEP_FAILED;
        }
    }

    eng::Vec2 lastTouch_;
    // Goes from RUN_OK to RUN_STEP_FAILED and never back, so a later success cannot hide an
    // earlier failure.
    int status_ = RUN_OK;
};

}  // namespace

// Far above any script a person or a test writes; a file without end is refused.
constexpr std::size_t MAX_SCRIPT_BYTES = 16 * 1024 * 1024;

int runHeadless(const RunOptions& options) {
    // Everything is checked first: a bad input leaves the data directory as it was.
    const eng::FileRead scriptFile = eng::readBoundedFile(options.scriptFile, MAX_SCRIPT_BYTES);
    if (!scriptFile.ok) {
        complain("cannot read the script \"" + options.scriptFile + "\": it " + scriptFile.problem);
        return RUN_BAD_INPUT;
    }
    // The whole script is parsed before anything starts, so an error in its last line is found
    // before the first step plays.
    const ParsedScript script = parseScript(scriptFile.text);
    if (script.error) {
        complain(options.scriptFile + ":" + std::to_string(script.error->line) + ": " + script.error->reason);
        return RUN_BAD_INPUT;
    }
    // With no answers file, an empty JSON object goes through the same call as a file's text
    // would.
    std::string hostAnswers = "{}";
    if (!options.hostAnswersFile.empty()) {
        const eng::FileRead answers = eng::readBoundedFile(options.hostAnswersFile, MAX_SCRIPT_BYTES);
        std::string error;
        // The answers are tried on a throwaway host first. The real host is installed only after
        // prepareStart(), when a bad file could no longer be refused without side effects; by then
        // the same text is known to parse, so the error argument can be null.
        host::ScriptedHost scratch;
        if (!answers.ok) error = "cannot read the host answers \"" + options.hostAnswersFile + "\": it " + answers.problem;
        else if (!host::setAnswersFromJsonText(scratch, answers.text, &error)) error = options.hostAnswersFile + ": " + error;
        if (!error.empty()) {
            complain(error);
            return RUN_BAD_INPUT;
        }
        hostAnswers = answers.text;
    }
    eng::Platform::install(nullptr);
    // Comes after both files have passed their checks, and can still refuse the run with the bad
    // input status.
    if (!prepareStart(options, Audience::SCRIPT)) return RUN_BAD_INPUT;
    // The program talks to a scripted host: its answers come from the script, its calls go into the dumps.
    host::setAnswersFromJsonText(host::installScriptedHost(), hostAnswers, nullptr);

    eng::Director& director = *eng::Director::getInstance();
    director.reset();
    // A view that the director still has after the reset is used again; either way its sizes are
    // set below.
    if (!director.getView()) director.setView(std::make_unique<eng::View>());
    director.getView()->setFrameSize(DESIGN_WIDTH, DESIGN_HEIGHT);
    director.getView()->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, eng::ResolutionPolicy::EXACT_FIT);

    int status = RUN_OK;
    // Without --scene the program starts as it does for a player, when it has a launch.
    eng::Application* app = eng::Application::getInstance();
    if (app && options.sceneName.empty()) {
        if (app->applicationDidFinishLaunching()) {
            // The player is made after the launch has succeeded, so the first step meets whatever
            // scene the launch put on the director.
            status = StepPlayer().play(script.steps);
        } else {
            complain("the game did not start");
            status = RUN_STEP_FAILED;
        }
    } else {
        // A scene started by name skips the launch that sets the search paths
        // (and asks the host nothing): the user data directory stands for the
        // files directory. They are set before the scene loads its pictures.
        if (eng::FileUtils::getInstance()->getSearchPaths().empty())
            AppDelegate::installSearchPaths(eng::FileUtils::userDataDirectory());
        // A null scene counts as a failed run, not as bad input: the start options have been
        // applied by this point.
        if (eng::Scene* scene = createStartScene(options.sceneName)) {
            director.runWithScene(scene);
            status = StepPlayer().play(script.steps);
        } else {
            complain("the scene \"" + options.sceneName + "\" could not be created");
            status = RUN_STEP_FAILED;
        }
    }

    // The director goes first and the pool is drained next, so objects released by either can
    // still reach the store and the host while they are destroyed. Closing those two earlier would
    // pull them away from under the scene.
    director.reset();
    eng::AutoreleasePool::current().drain();
    eng::KeyValueStore::close();
    host::installHost(nullptr);
    return status;
}

}  // namespace runner
