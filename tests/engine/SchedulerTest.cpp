/*
 * Checks when the scheduler runs work and when it leaves the game idle. Tests move time forward in
 * steps of a sixtieth of a second and record call names or frame numbers, so the expected values
 * are whole frames. The cases cover the order inside a frame, repeat counts and delays, changes
 * made from within callbacks, nodes leaving the scene, work from other threads, and the deadlines
 * and redraw flag of an idle scene.
 */
#include <string>
#include <thread>
#include <vector>

#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class SchedulerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = Layer::create();
        // The layer has to be on the running scene, because timers of nodes off the scene are
        // paused.
        runScene(layer);
    }
    void frames(int count) { advance(count * kFrame); }
    static unsigned long frameNumber() { return Director::getInstance()->getFrameCount(); }

    Layer* layer = nullptr;
};

// Records its per-frame update; calls must be set before the first frame, as update() uses it
// unchecked.
class UpdatingNode : public Node {
public:
    std::vector<std::string>* calls = nullptr;
    void update(float dt) override {
        (void)dt;
        calls->push_back("update");
    }
};

TEST_F(SchedulerTest, FrameRunsQueuedWorkThenUpdatesThenTimersThenActions) {
    std::vector<std::string> calls;
    auto* node = createAutoreleased<UpdatingNode>();
    node->calls = &calls;
    layer->addChild(node);
    // Scheduled in the reverse of the order they run in.
    node->runAction(CallFunc::create([&] { calls.push_back("action"); }));
    node->schedule([&](float) { calls.push_back("timer"); }, 0, "timer");
    node->scheduleUpdate();
    Director::getInstance()->getScheduler()->performFunctionInMainThread([&] { calls.push_back("queued"); });
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"queued", "update", "timer", "action"}));
}

TEST_F(SchedulerTest, TimersFireOnTheFramesTheirIntervalsReach) {
    struct Case {
        const char* name;
        float interval;
        // Counts the runs after the first, so 2 means three runs.
        unsigned repeat;
        float delay;
        std::vector<unsigned long> frames;
    };
    // Frames are seconds times 60. Without a delay the first run comes after one interval, at 2.0
    // * 60 = 120. With a delay it comes at the delay: 1.0 s is frame 60, then every 0.5 s adds 30.
    const std::vector<Case> cases = {
        {"every two seconds", 2.0f, Scheduler::REPEAT_FOREVER, -1, {120, 240, 360}},
        {"three times after a delay", 0.5f, 2, 1.0f, {60, 90, 120}},
        {"once after a quarter second", 0, 0, 0.25f, {15}},
        {"every frame twice", 0, 1, 0, {1, 2}},
    };
    for (const Case& c : cases) {
        Director::getInstance()->reset();
        Layer* fresh = Layer::create();
        runScene(fresh);
        // Frames are counted from here, so the director's counter need not start at zero.
        const unsigned long start = frameNumber();
        std::vector<unsigned long> fired;
        fresh->schedule([&](float) { fired.push_back(frameNumber() - start); }, c.interval, c.repeat, c.delay, "t");
        // Long enough for the endless case to reach 360 but not 480, and for the others to show
        // that they stop.
        frames(400);
        EXPECT_EQ(fired, c.frames) << c.name;
    }
}

TEST_F(SchedulerTest, OneShotWithoutDelayRunsOnTheNextFrame) {
    std::vector<unsigned long> ranAt;
    layer->scheduleOnce([&](float) { ranAt.push_back(frameNumber()); }, 0, "outside");
    const unsigned long first = frameNumber() + 1;
    frames(1);
    ASSERT_EQ(ranAt, std::vector<unsigned long>{first});

    // Scheduled from inside a frame: not the same frame, the next one.
    layer->scheduleOnce(
        [&](float) { layer->scheduleOnce([&](float) { ranAt.push_back(frameNumber()); }, 0, "inside"); }, 0, "outer");
    // The outer timer runs in frame first + 1 and the inner one in first + 2; the third frame
    // would show a repeated run.
    frames(3);
    EXPECT_EQ(ranAt, (std::vector<unsigned long>{first, first + 2}));
    EXPECT_FALSE(layer->isScheduled("inside"));
}

TEST_F(SchedulerTest, OneShotMayScheduleItsOwnKeyAgain) {
    int runs = 0;
    std::function<void(float)> again = [&](float) {
        // A one-shot gives up its key before its callback runs; otherwise scheduling the same key
        // here would clash with the run in progress.
        EXPECT_FALSE(layer->isScheduled("tick"));
        if (++runs < 3) layer->scheduleOnce(again, 0.1f, "tick");
    };
    layer->scheduleOnce(again, 0.1f, "tick");
    // 0.1 s is 6 frames, so three runs take 18. The 30 frames after them show that the chain has
    // ended.
    frames(18);
    EXPECT_EQ(runs, 3);
    frames(30);
    EXPECT_EQ(runs, 3);
}

TEST_F(SchedulerTest, CallbacksUnscheduledDuringAFrameDoNotRun) {
    std::vector<std::string> calls;
    Node* other = Node::create();
    layer->addChild(other);
    layer->schedule([&](float) {
        calls.push_back("first");
        // "second" is due in this same frame, so unscheduling must also stop a callback that is
        // about to run.
        other->unschedule("second");
        layer->unschedule("first");
    }, 0, "first");
    other->schedule([&](float) { calls.push_back("second"); }, 0, "second");
    frames(3);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST_F(SchedulerTest, TimersOfANodeOffTheScenePauseAndCleanupEndsThem) {
    int ticks = 0;
    // This reference keeps the node alive while it has no parent.
    RefPtr<Node> node = Node::create();
    layer->addChild(node);
    node->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    frames(12);
    EXPECT_EQ(ticks, 2);
    // Without cleanup the timer is only paused: 30 frames would otherwise have added five ticks.
    layer->removeChild(node, false);
    frames(30);
    EXPECT_EQ(ticks, 2);
    layer->addChild(node);
    frames(6);
    EXPECT_EQ(ticks, 3);
    // With cleanup the timer is gone for good, so adding the node again does not bring it back.
    layer->removeChild(node, true);
    layer->addChild(node);
    frames(30);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(node->isScheduled("tick"));
}

TEST_F(SchedulerTest, WorkQueuedFromOtherThreadsRunsOnTheMainThreadNextFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    int ran = 0;
    bool allOnMain = true;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                // The counters need no lock: the workers only queue the functions, which run on
                // the main thread after the workers have been joined.
                Director::getInstance()->getScheduler()->performFunctionInMainThread([&] {
                    ++ran;
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                });
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    // Queuing alone runs nothing; the 4 * 50 = 200 calls wait for the next frame.
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(Director::getInstance()->getScheduler()->hasPendingMainThreadWork());
    frames(1);
    EXPECT_EQ(ran, 200);
    EXPECT_TRUE(allOnMain);
}

TEST_F(SchedulerTest, IdleSceneWaitsForItsNextDeadlineWithoutRedrawing) {
    Director* director = Director::getInstance();
    Scheduler* scheduler = director->getScheduler();
    // A negative value means that nothing is scheduled.
    EXPECT_LT(scheduler->secondsUntilNextDeadline(), 0);
    director->clearNeedsRedraw();
    EXPECT_FALSE(director->needsRedraw());

    layer->scheduleOnce([](float) {}, 2.0f, "later");
    EXPECT_NEAR(scheduler->secondsUntilNextDeadline(), 2.0, 1e-9);
    frames(60);
    EXPECT_NEAR(scheduler->secondsUntilNextDeadline(), 1.0, 1e-6);
    // A timer counting down changes nothing in the picture, so 60 frames pass without a redraw
    // request.
    EXPECT_FALSE(director->needsRedraw());

    director->clearNeedsRedraw();
    Node* node = Node::create();
    layer->addChild(node);
    EXPECT_TRUE(director->needsRedraw()) << "a new child changes the picture";
    director->clearNeedsRedraw();
    node->runAction(MoveBy::create(0.1f, Vec2(5, 0)));
    EXPECT_TRUE(director->needsRedraw()) << "something moves";
    // The move lasts 0.1 s, which is 6 frames, so it is over when the flag is cleared.
    frames(6);
    director->clearNeedsRedraw();
    EXPECT_FALSE(director->needsRedraw());
    node->scheduleUpdate();
    // Zero means that the next frame is due at once, as a node with a per-frame update needs every
    // frame.
    EXPECT_EQ(scheduler->secondsUntilNextDeadline(), 0);
    EXPECT_TRUE(director->needsRedraw());
}

}  // namespace
