#pragma once
// Runs the scenes: the running scene, the scene stack, transitions, the frame
// step and the director's clock. One instance per process; reset() gives tests
// a clean one.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/View.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;
class TextureCache;

class Director {
public:
    static Director* getInstance();

    // Views: start-up creates one when there is none.
    View* getView() const { return view_.get(); }
    void setView(std::unique_ptr<View> view);
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getWinSize() const;  // the design resolution size

    // Scenes. replace/push/pop take effect at the end of the current frame step
    // (immediately when no frame is running), as a player sees it.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    Scene* getRunningScene() const { return runningScene_; }
    std::size_t getSceneStackSize() const { return sceneStack_.size(); }
    bool isInTransition() const;

    // The frame loop.
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // One frame: main-thread queue, scheduler, actions, scene changes, autorelease pool.
    void mainLoop(float dt);
    // Advances the clock by `seconds` in frames of the animation interval.
    void advance(double seconds);
    double getTotalTime() const { return totalTime_; }
    unsigned long getFrameCount() const { return frames_; }
    // Asks the program to end (the window closes, a script stops); reset() forgets it.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // Redraw bookkeeping: something changed, or something moves.
    void setNeedsRedraw() { needsRedraw_ = true; }
    bool needsRedraw() const;
    void clearNeedsRedraw() { needsRedraw_ = false; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    TextureCache* getTextureCache() const { return textureCache_.get(); }

    // Ends every scene and clears the scheduler, actions, listeners and textures.
    void reset();

    // Used by transitions.
    void setNextScene(Scene* scene);

private:
    Director();
    ~Director();
    void applyPendingSceneChange();
    void setRunningScene(Scene* scene);

    std::unique_ptr<View> view_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<TextureCache> textureCache_;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    bool sendCleanupToScene_ = false;
    std::vector<Scene*> sceneStack_;
    // Scene changes asked for while a transition runs, made when it has ended.
    std::vector<std::function<void()>> afterTransition_;
    bool deferDuringTransition(std::function<void()> change);
    double animationInterval_ = 1.0 / 60.0;
    double totalTime_ = 0;
    unsigned long frames_ = 0;
    bool animating_ = true;
    bool endRequested_ = false;
    bool inFrame_ = false;
    bool needsRedraw_ = true;
};

}  // namespace eng
