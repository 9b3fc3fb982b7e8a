#pragma once
// Scene transitions. While one runs, touches are ignored; at its end the new
// scene becomes the running scene, gets onEnterTransitionDidFinish() and the
// finish callback runs.
#include <functional>

#include "engine/scene/Scene.h"

namespace eng {

class TransitionScene : public Scene {
public:
    using Scene::init;
    bool init(float duration, Scene* inScene);
    ~TransitionScene() override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    void setFinishCallback(const std::function<void()>& callback) { finishCallback_ = callback; }
    // Called at the end of the animation.
    void finish();

protected:
    virtual void startAnimation() = 0;
    Scene* inScene_ = nullptr;
    Scene* outScene_ = nullptr;
    float duration_ = 0;
    std::function<void()> finishCallback_;
};

// The new scene slides in from the right, pushing the old one out to the left.
class TransitionSlideInR : public TransitionScene {
public:
    static TransitionSlideInR* create(float duration, Scene* scene);

protected:
    void startAnimation() override;
};

// The new scene moves in from the right over the old one, which stays.
class TransitionMoveInR : public TransitionScene {
public:
    static TransitionMoveInR* create(float duration, Scene* scene);

protected:
    void startAnimation() override;
};

}  // namespace eng
