/*
 * Steps the director frame by frame through scene changes and checks where the scenes stand, which
 * one runs and in what order they enter, finish, exit and are cleaned up. makeScene gives a scene
 * one RecordingLayer, and the layers of a test write into one shared log, so a single list shows
 * how the events of two scenes interleave. A transition of 0.5 s takes 30 frames of 1/60 s, and
 * many of the counts given to frames are chosen around that end. Scenes that are looked into after
 * they were replaced are held in a RefPtr.
 */
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A layer that writes down what happens to it, as "<name>:<event>".
class RecordingLayer : public Layer {
public:
    std::string name;
    // Must be set before the layer enters a scene, as the callbacks write through it unchecked;
    // makeScene does so.
    std::vector<std::string>* log = nullptr;
    void onEnter() override {
        Layer::onEnter();
        log->push_back(name + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        log->push_back(name + ":didFinish");
    }
    void onExit() override {
        Layer::onExit();
        log->push_back(name + ":exit");
    }
    void cleanup() override {
        Layer::cleanup();
        log->push_back(name + ":cleanup");
    }
};

class TransitionTest : public EngineTest {
protected:
    Scene* makeScene(const std::string& name, RecordingLayer** layerOut = nullptr) {
        auto* layer = createAutoreleased<RecordingLayer>();
        layer->name = name;
        layer->log = &log;
        Scene* scene = Scene::create();
        scene->addChild(layer);
        if (layerOut) *layerOut = layer;
        return scene;
    }
    void frames(int count) { advance(count * kFrame); }
    Director* director() { return Director::getInstance(); }

    std::vector<std::string> log;
};

TEST_F(TransitionTest, SlideInFromRightPushesTheOldSceneOutAndEndsAfterItsDuration) {
    RecordingLayer* oldLayer = nullptr;
    RefPtr<Scene> oldScene = makeScene("old", &oldLayer);
    director()->runWithScene(oldScene);
    int oldTicks = 0;
    // An interval of 0 calls it on each frame, so the count shows whether the old scene still gets
    // time.
    oldLayer->schedule([&](float) { ++oldTicks; }, 0, "tick");
    RefPtr<Scene> newScene = makeScene("new");
    auto* transition = TransitionSlideInR::create(0.5f, newScene);
    transition->setFinishCallback([&] {
        log.push_back("finished");
        // By the time the callback runs, the transition has already handed over to the new scene.
        EXPECT_EQ(director()->getRunningScene(), newScene.get());
    });
    log.clear();
    director()->replaceScene(transition);

    EXPECT_TRUE(director()->isInTransition());
    EXPECT_EQ(newScene->getPositionX(), 1280);
    EXPECT_EQ(log, std::vector<std::string>{"new:enter"});
    frames(15);
    // 15 of 30 frames: both scenes have moved half the width of 1280, side by side.
    EXPECT_NEAR(newScene->getPositionX(), 640, 1e-2);
    EXPECT_NEAR(oldScene->getPositionX(), -640, 1e-2);
    // Frame 29 is the last one before the end, with 1/30 of the way, about 43 points, still to go.
    frames(14);
    EXPECT_TRUE(director()->isInTransition());
    EXPECT_GT(newScene->getPositionX(), 0);

    frames(1);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(director()->getRunningScene(), newScene.get());
    EXPECT_EQ(newScene->getPosition(), Vec2::ZERO);
    // The old scene exits before the new one is told that the transition finished, but is cleaned
    // up only after the callback.
    EXPECT_EQ(log, (std::vector<std::string>{"new:enter", "old:exit", "new:didFinish", "finished", "old:cleanup"}));
    EXPECT_EQ(director()->getSceneStackSize(), 1u);

    const int ticksAtEnd = oldTicks;
    frames(10);
    EXPECT_EQ(oldTicks, ticksAtEnd) << "the old scene's callbacks ended with it";
    EXPECT_FALSE(oldLayer->isRunning());
}

TEST_F(TransitionTest, MoveInFromRightComesInOverTheOldSceneWhichStays) {
    RefPtr<Scene> oldScene = makeScene("old");
    director()->runWithScene(oldScene);
    RefPtr<Scene> newScene = makeScene("new");
    director()->replaceScene(TransitionMoveInR::create(0.5f, newScene));
    frames(20);
    EXPECT_NEAR(newScene->getPositionX(), 1280.0f / 3, 1e-2);
    EXPECT_EQ(oldScene->getPosition(), Vec2::ZERO);
    // Drawn over the old one.
    std::vector<DrawItem> drawn = buildDrawList(director()->getRunningScene());
    ASSERT_FALSE(drawn.empty());
    // The list runs from back to front, so the first item is the old scene and the last one
    // belongs to the new.
    EXPECT_EQ(drawn.front().node, oldScene.get());
    EXPECT_EQ(drawn.back().node->getParent(), newScene.get());
    frames(10);
    EXPECT_EQ(director()->getRunningScene(), newScene.get());
    EXPECT_FALSE(oldScene->isRunning());
}

TEST_F(TransitionTest, TouchesAndKeysAreIgnoredWhileATransitionRuns) {
    director()->runWithScene(makeScene("old"));
    RecordingLayer* newLayer = nullptr;
    Scene* newScene = makeScene("new", &newLayer);
    int touches = 0, keys = 0;
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { ++touches; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, newLayer);
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyReleased = [&](KeyCode, Event*) { ++keys; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, newLayer);

    director()->replaceScene(TransitionSlideInR::create(0.5f, newScene));
    // The new layer has entered by now, so the silence comes from the running transition and not
    // from listeners off the scene.
    frames(10);
    tapAt(640, 400);
    pressBack();
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(keys, 0);
    frames(20);
    tapAt(640, 400);
    pressBack();
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(keys, 1);
}

TEST_F(TransitionTest, PushedSceneKeepsTheCoveredOneForThePop) {
    RecordingLayer* menuLayer = nullptr;
    RefPtr<Scene> menu = makeScene("menu", &menuLayer);
    director()->runWithScene(menu);
    int ticks = 0;
    menuLayer->schedule([&](float) { ++ticks; }, 0, "tick");
    log.clear();

    director()->pushScene(TransitionSlideInR::create(0.5f, makeScene("help")));
    frames(30);
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    // No menu:cleanup here: a covered scene exits but keeps its scheduled callbacks, which is why
    // the ticks stand still and go on after the pop.
    EXPECT_EQ(log, (std::vector<std::string>{"help:enter", "menu:exit", "help:didFinish"}));
    const int ticksWhileCovered = ticks;
    frames(10);
    EXPECT_EQ(ticks, ticksWhileCovered);

    director()->popScene();
    EXPECT_EQ(director()->getRunningScene(), menu.get());
    EXPECT_EQ(menu->getPosition(), Vec2::ZERO);
    EXPECT_EQ(log, (std::vector<std::string>{"help:enter", "menu:exit", "help:didFinish", "help:exit", "help:cleanup",
                                             "menu:enter", "menu:didFinish"}));
    frames(1);
    EXPECT_EQ(ticks, ticksWhileCovered + 1);
}

TEST_F(TransitionTest, SceneChangesAskedForDuringAFrameWaitForItsEnd) {
    Scene* first = makeScene("first");
    director()->runWithScene(first);
    Scene* second = makeScene("second");
    Scene* seenByLaterCallback = nullptr;
    // Asks for the change in the middle of the frame; the other callback, in that same frame, must
    // still find the first scene running.
    first->scheduleOnce([&](float) { director()->replaceScene(second); }, 0, "go");
    first->getChildren()[0]->scheduleOnce([&](float) { seenByLaterCallback = director()->getRunningScene(); }, 0, "look");
    frames(1);
    EXPECT_EQ(seenByLaterCallback, first);
    EXPECT_EQ(director()->getRunningScene(), second);
}

TEST_F(TransitionTest, SceneChangeDuringATransitionWaitsUntilItEnds) {
    director()->runWithScene(makeScene("menu"));
    RefPtr<Scene> game = makeScene("game");
    RefPtr<Scene> dialog = makeScene("dialog");
    director()->replaceScene(TransitionSlideInR::create(0.5f, game));
    // Falls due around frame 6 of 30, well inside the first transition, so the request has to wait
    // some 24 frames.
    game->scheduleOnce([&](float) { director()->replaceScene(TransitionMoveInR::create(0.5f, dialog.get())); }, 0.1f, "go");
    frames(29);
    EXPECT_EQ(static_cast<TransitionScene*>(director()->getRunningScene())->getInScene(), game.get());
    // The first transition ends and the waiting one starts in this same frame, with the game now
    // going out.
    frames(1);
    ASSERT_TRUE(director()->isInTransition());
    EXPECT_EQ(static_cast<TransitionScene*>(director()->getRunningScene())->getInScene(), dialog.get());
    EXPECT_EQ(static_cast<TransitionScene*>(director()->getRunningScene())->getOutScene(), game.get());
    frames(30);
    EXPECT_EQ(director()->getRunningScene(), dialog.get());
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_FALSE(game->isRunning());
}

}  // namespace
