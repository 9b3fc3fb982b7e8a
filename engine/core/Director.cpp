/*
 * Runs the frame loop and decides which scene is on screen. Scene calls edit sceneStack_ and put
 * the target in nextScene_; applyPendingSceneChange then moves it to runningScene_ and sends the
 * exit, cleanup and enter calls. The stack, nextScene_ and runningScene_ each hold their own
 * reference, so a scene dropped from the stack lives until it has left the screen. Inside a frame
 * a change waits for the updates to finish, and during a transition the public scene calls are
 * queued until it ends.
 */
#include "engine/core/Director.h"

#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transition.h"
#include "engine/core/WorkerThreads.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

constexpr float kDesignWidth = 1280, kDesignHeight = 800;
// Stopped workers end within a step of their search; one that was never told
// to stop is not waited for longer than this.
constexpr double kWorkersWaitSeconds = 5.0;

// Frame and design size are equal, so this view scales nothing. It serves until setView supplies
// another, and again after reset.
std::unique_ptr<View> defaultView() {
    auto view = std::make_unique<View>();
    view->setFrameSize(kDesignWidth, kDesignHeight);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::EXACT_FIT);
    return view;
}

void assign(Scene*& slot, Scene* scene) {
    // Retaining first matters when the slot already holds this scene: releasing first could delete
    // it.
    if (scene) scene->retain();
    if (slot) slot->release();
    slot = scene;
}

}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : view_(defaultView()),
      scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      textureCache_(std::make_unique<TextureCache>()) {}

Director::~Director() = default;

void Director::setView(std::unique_ptr<View> view) {
    view_ = view ? std::move(view) : defaultView();
    setNeedsRedraw();
}

Size Director::getVisibleSize() const { return view_->getVisibleSize(); }
Vec2 Director::getVisibleOrigin() const { return view_->getVisibleOrigin(); }
Size Director::getWinSize() const { return view_->getDesignResolutionSize(); }

// --- scenes ---

bool Director::deferDuringTransition(std::function<void()> change) {
    // True means the change was stored and the caller must return without acting.
    if (!isInTransition()) return false;
    afterTransition_.push_back(std::move(change));
    return true;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (runningScene_ || !sceneStack_.empty()) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    // The RefPtr in the closure keeps the scene alive while the call waits, beyond the autorelease
    // drain at the end of the frame.
    if (!scene || deferDuringTransition([this, keep = RefPtr<Scene>(scene)] { replaceScene(keep); })) return;
    if (sceneStack_.empty()) {
        pushScene(scene);
        return;
    }
    // The replaced scene will not come back, so it gets cleanup as well as onExit.
    sendCleanupToScene_ = true;
    scene->retain();
    sceneStack_.back()->release();
    sceneStack_.back() = scene;
    setNextScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene || deferDuringTransition([this, keep = RefPtr<Scene>(scene)] { pushScene(keep); })) return;
    // The covered scene stays on the stack and returns on a pop, so it exits without cleanup.
    sendCleanupToScene_ = false;
    scene->retain();
    sceneStack_.push_back(scene);
    setNextScene(scene);
}

void Director::popScene() {
    if (deferDuringTransition([this] { popScene(); })) return;
    if (sceneStack_.size() < 2) {
        log("Director", "popScene: no scene below the running one; ignored");
        return;
    }
    // This drops the stack's reference; runningScene_ still holds the scene until its exit calls
    // have run.
    sceneStack_.back()->release();
    sceneStack_.pop_back();
    sendCleanupToScene_ = true;
    setNextScene(sceneStack_.back());
}

void Director::popToRootScene() {
    if (deferDuringTransition([this] { popToRootScene(); })) return;
    if (sceneStack_.size() < 2) return;
    // The scenes between the root and the running one left the screen when they
    // were covered; they only need their cleanup.
    while (sceneStack_.size() > 2) {
        // Takes the scene just below the top each time: root, A, B, C loses B, then A, and
        // popScene then ends C in the usual way.
        Scene* covered = sceneStack_[sceneStack_.size() - 2];
        sceneStack_.erase(sceneStack_.end() - 2);
        covered->cleanup();
        covered->release();
    }
    popScene();
}

// The cast of a null pointer gives null, so the answer is false before any scene runs.
bool Director::isInTransition() const { return dynamic_cast<TransitionScene*>(runningScene_) != nullptr; }

void Director::setNextScene(Scene* scene) {
    if (!scene) return;
    // A transition that ends hands its place on the stack to the scene it brought in.
    if (runningScene_ && scene != runningScene_ && !sceneStack_.empty() && sceneStack_.back() == runningScene_ &&
        dynamic_cast<TransitionScene*>(runningScene_) &&
        static_cast<TransitionScene*>(runningScene_)->getInScene() == scene) {
        scene->retain();
        sceneStack_.back()->release();
        sceneStack_.back() = scene;
    }
    assign(nextScene_, scene);
    // Within a frame mainLoop applies the change after the updates, so a scene is not torn down
    // beneath its own callback.
    if (!inFrame_) applyPendingSceneChange();
}

void Director::applyPendingSceneChange() {
    const bool wasInFrame = inFrame_;
    inFrame_ = true;  // a scene change asked for while one is applied waits its turn
    // The cap ends a chain of scenes that each ask for another on entry; a request left over stays
    // in nextScene_ for the next frame.
    for (int changes = 0; nextScene_ && changes < 16; ++changes) {
        Scene* next = nextScene_;
        nextScene_ = nullptr;  // its reference moves to runningScene_
        Scene* previous = runningScene_;
        // The scene is already running under its own reference, so the pending one is given back
        // and no enter or exit calls are sent.
        if (next == previous) {
            next->release();
            continue;
        }
        const bool previousIsTransition = dynamic_cast<TransitionScene*>(previous) != nullptr;
        const bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;
        runningScene_ = next;
        // A transition takes the running scene as its outgoing scene and ends it itself.
        if (previous && !nextIsTransition) {
            previous->onExitTransitionDidStart();
            previous->onExit();
            if (sendCleanupToScene_) previous->cleanup();
        }
        // The scene a transition brought in is already on screen.
        if (!previousIsTransition) {
            next->onEnter();
            if (!nextIsTransition) next->onEnterTransitionDidFinish();
        }
        // Released last, because the exit calls above still need the object and this may delete
        // it.
        if (previous) previous->release();
        setNeedsRedraw();
    }
    inFrame_ = wasInFrame;
    if (!isInTransition() && !afterTransition_.empty()) {
        std::vector<std::function<void()>> changes;
        // Swapped out first: a queued change may start a new transition, and the changes after it
        // are then queued again in the emptied list instead of the one being walked.
        changes.swap(afterTransition_);
        for (auto& change : changes) change();
    }
}

// Swaps the pointer and its references without sending enter, exit or cleanup calls.
void Director::setRunningScene(Scene* scene) { assign(runningScene_, scene); }

// --- frames ---

void Director::mainLoop(float dt) {
    if (animating_) {
        inFrame_ = true;
        totalTime_ += static_cast<double>(dt);
        ++frames_;
        scheduler_->update(dt);
        actionManager_->update(dt);
        // Cleared before the pending change is applied, so that calls queued behind a transition
        // that just ended take effect in this frame too.
        inFrame_ = false;
        applyPendingSceneChange();
    }
    AutoreleasePool::current().drain();
}

void Director::advance(double seconds) {
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(seconds > 0) || !(animationInterval_ > 0)) return;
    // Part frames round up: at 1/60 s, 0.04 s is 2.4 frames and runs 3. The small subtraction
    // keeps a rounding error such as 6.0000001 from adding a seventh.
    const auto frames = static_cast<long>(std::ceil(seconds / animationInterval_ - 1e-6));
    for (long i = 0; i < frames; ++i) mainLoop(static_cast<float>(animationInterval_));
}

bool Director::needsRedraw() const {
    return needsRedraw_ || actionManager_->runningActionCount() > 0 || scheduler_->secondsUntilNextDeadline() == 0;
}

void Director::reset() {
    // A transition under way ends without its finish callback.
    if (auto* transition = dynamic_cast<TransitionScene*>(runningScene_)) {
        transition->setFinishCallback(nullptr);
        Scene* in = transition->getInScene();
        // Keeps the incoming scene alive until its own exit and cleanup have run, whatever the
        // transition lets go of first.
        in->retain();
        transition->onExit();
        transition->cleanup();
        in->onExit();
        in->cleanup();
        in->release();
    } else if (runningScene_) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
        runningScene_->cleanup();
    }
    Scene* running = runningScene_;
    runningScene_ = nullptr;
    std::vector<Scene*> stack;
    stack.swap(sceneStack_);
    for (Scene* scene : stack) {
        // The running scene had its cleanup above and must not get a second one.
        if (scene != running) scene->cleanup();
        scene->release();
    }
    if (running) running->release();
    assign(nextScene_, nullptr);
    // Dropping the queued calls also releases the scenes they hold.
    afterTransition_.clear();
    // The scenes stopped their workers as they went; their last steps end before anything else goes.
    if (!waitForWorkers(kWorkersWaitSeconds)) log("engine", "a worker thread is still running at the end");

    // The scheduler, action manager, dispatcher and texture cache are emptied, not replaced, so
    // pointers to them stay valid; the view below is a new object.
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    eventDispatcher_->removeAllEventListeners();
    eventDispatcher_->setEnabled(true);
    textureCache_->removeAllTextures();
    view_ = defaultView();
    sendCleanupToScene_ = false;
    animationInterval_ = 1.0 / 60.0;
    totalTime_ = 0;
    frames_ = 0;
    animating_ = true;
    endRequested_ = false;
    inFrame_ = false;
    needsRedraw_ = true;
}

}  // namespace eng
