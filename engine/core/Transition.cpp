/*
 * Shows one scene giving way to another: the transition is itself the running scene, holds a
 * reference to both, and leaves the movement to its subclasses. onEnter() turns event dispatch off
 * and starts the incoming scene, a delay of the same duration calls finish(), and finish() hands
 * the incoming scene to the director. onExit() then ends the outgoing scene, turns events on again
 * and reports the end.
 */
#include "engine/core/Transition.h"

#include "engine/actions/ActionManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"

namespace eng {
namespace {

// Tags the transition's own moves, so that its end stops them and nothing else.
constexpr int kTransitionActionTag = 0x7a5c3e01;

void slide(Scene* scene, float duration, const Vec2& to) {
    Action* move = MoveTo::create(duration, to);
    move->setTag(kTransitionActionTag);
    scene->runAction(move);
}

}  // namespace

bool TransitionScene::init(float duration, Scene* inScene) {
    if (!Scene::init() || !inScene) return false;
    Scene* running = Director::getInstance()->getRunningScene();
    // Made during another transition, it starts when that one has brought its scene in.
    if (auto* underWay = dynamic_cast<TransitionScene*>(running)) running = underWay->getInScene();
    if (inScene == running) return false;
    duration_ = duration > 0 ? duration : 0;
    inScene_ = inScene;
    inScene_->retain();
    // With nothing running, an empty scene stands in, so the code after a successful init() need
    // not test outScene_ for null.
    outScene_ = running ? running : Scene::create();
    outScene_->retain();
    return true;
}

TransitionScene::~TransitionScene() {
    if (inScene_) inScene_->release();
    if (outScene_) outScene_->release();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    if (!outScene_->isRunning()) outScene_->onEnter();  // a first scene comes in over an empty one
    outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
    startAnimation();
    runAction(Sequence::create(DelayTime::create(duration_), CallFunc::create([this] { finish(); })));
}

void TransitionScene::finish() {
    // The delay and the moves are separate actions, so a move may not have made its last step;
    // stopping them before the positions are set keeps them from overwriting those.
    inScene_->stopActionByTag(kTransitionActionTag);
    outScene_->stopActionByTag(kTransitionActionTag);
    inScene_->setPosition(Vec2::ZERO);
    // A pushed scene is shown again by a later pop, where it was.
    outScene_->setPosition(Vec2::ZERO);
    Director::getInstance()->setNextScene(inScene_);
}

void TransitionScene::onExit() {
    Scene::onExit();
    // The incoming scene gets no onExit() here, because it goes on as the running scene.
    if (outScene_->isRunning()) outScene_->onExit();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    inScene_->onEnterTransitionDidFinish();
    // A copy, so the function being called survives a callback that sets another one.
    std::function<void()> callback = finishCallback_;
    if (callback) callback();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    outScene_->cleanup();
}

TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* scene) {
    return createAutoreleased<TransitionSlideInR>(duration, scene);
}

void TransitionSlideInR::startAnimation() {
    const float width = Director::getInstance()->getVisibleSize().width;
    // With a visible width of 1280, the new scene goes from x 1280 to 0 while the old one goes
    // from 0 to -1280.
    inScene_->setPosition(Vec2(width, 0));
    slide(inScene_, duration_, Vec2::ZERO);
    outScene_->setPosition(Vec2::ZERO);
    slide(outScene_, duration_, Vec2(-width, 0));
}

TransitionMoveInR* TransitionMoveInR::create(float duration, Scene* scene) {
    return createAutoreleased<TransitionMoveInR>(duration, scene);
}

void TransitionMoveInR::startAnimation() {
    const float width = Director::getInstance()->getVisibleSize().width;
    inScene_->setPosition(Vec2(width, 0));
    slide(inScene_, duration_, Vec2::ZERO);
}

}  // namespace eng
