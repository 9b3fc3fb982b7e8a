/*
 * Runs actions on nodes and checks their state after an exact number of frames. The fixture puts
 * one node on a fresh layer in a running scene; a test starts an action and steps the clock at 60
 * frames a second. Durations are whole numbers of frames, so an end can be pinned to one frame.
 * The later tests take the node out of the scene, with and without cleanup, to see what becomes of
 * its actions.
 */
#include <string>
#include <vector>

#include "tests/engine/TestPictures.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class ActionsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = Layer::create();
        runScene(layer);
        node = Node::create();
        layer->addChild(node);
    }
    void frames(int count) { advance(count * kFrame); }

    // Plain pointers: the scene and the layer keep these objects alive. A test that takes the node
    // out of the layer and still reads it must hold a RefPtr of its own.
    Layer* layer = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionsTest, MoveOfPointThreeSecondsEndsExactlyAtFrameEighteen) {
    node->runAction(MoveTo::create(0.3f, Vec2(90, 30)));
    // 0.3 s is 18 frames, so after 17 the node is at 90 * 17 / 18 = 85.
    frames(17);
    EXPECT_NEAR(node->getPositionX(), 85, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(90, 30));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SequenceRunsCallbacksInTheFrameTheMoveBeforeThemEnds) {
    std::vector<std::string> calls;
    node->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(60, 0)), CallFunc::create([&] { calls.push_back("a"); }),
                                     MoveBy::create(0.1f, Vec2(0, 60)),
                                     CallFuncN::create([&](Node* n) { calls.push_back(n == node ? "b" : "?"); })));
    // Each move takes six frames. A callback shares the frame in which the move before it ends, so
    // the second move ends at frame 12 and not 13.
    frames(5);
    EXPECT_TRUE(calls.empty());
    frames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
    frames(5);
    EXPECT_EQ(calls.size(), 1u);
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(node->getPosition(), Vec2(60, 60));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ReversedSequenceUndoesItInReverseOrder) {
    auto* there = Sequence::create(MoveBy::create(0.2f, Vec2(40, -20)), RotateBy::create(0.1f, 90),
                                   ScaleBy::create(0.1f, 2));
    node->runAction(Sequence::create(there, there->reverse()));
    // The way there takes 12 + 6 + 6 = 24 frames, and the way back the same.
    frames(24);
    EXPECT_NEAR(node->getPositionX(), 40, 1e-4);
    EXPECT_NEAR(node->getRotation(), 90, 1e-4);
    EXPECT_NEAR(node->getScale(), 2, 1e-5);
    // The reverse scales back first and moves last.
    frames(6);
    EXPECT_NEAR(node->getScale(), 1, 1e-5);
    EXPECT_NEAR(node->getRotation(), 90, 1e-4);
    frames(18);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-4);
    EXPECT_NEAR(node->getRotation(), 0, 1e-4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // An absolute move has no reverse, nor has a sequence holding one.
    EXPECT_EQ(MoveTo::create(1, Vec2::ZERO)->reverse(), nullptr);
    EXPECT_EQ(Sequence::create(DelayTime::create(1), MoveTo::create(1, Vec2::ZERO))->reverse(), nullptr);
}

TEST_F(ActionsTest, RepeatForeverKeepsGoingUntilStopped) {
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(-100, 0)))));
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
    // A round is 60 frames, so 615 frames are ten whole rounds and 15 frames of the next: half of
    // the 30-frame move, 50 of 100.
    frames(600 + 15);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-2);
}

TEST_F(ActionsTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    int calls = 0;
    node->runAction(Repeat::create(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++calls; })), 3));
    // A round takes six frames, so the third ends at frame 18. Each starts where the last one left
    // the node, hence 3 * 10 = 30 in the end.
    frames(12);
    EXPECT_EQ(calls, 2);
    frames(6);
    EXPECT_EQ(calls, 3);
    frames(30);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-4);
}

TEST_F(ActionsTest, SpawnMovesAndTurnsAtOnceForTheLongestDuration) {
    node->runAction(Spawn::create(MoveTo::create(0.2f, Vec2(10, 10)), RotateTo::create(0.4f, 270), Show::create()));
    frames(12);
    // The move is over after 12 frames, but the spawn counts as one running action until the turn
    // ends at frame 24.
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(12);
    EXPECT_NEAR(node->getRotation(), -90, 1e-4);  // 270 the short way round
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, FrameAnimationShowsEachPictureDuringItsSlot) {
    addTestPicture(dataDirectory(), "f0.png", 10, 10);
    addTestPicture(dataDirectory(), "f1.png", 20, 20);
    addTestPicture(dataDirectory(), "f2.png", 30, 30);
    Sprite* sprite = Sprite::create("f0.png");
    layer->addChild(sprite);
    RefPtr<Animation> animation = Animation::create({"f0.png", "f1.png", "f2.png"}, 0.1f);
    sprite->runAction(Animate::create(animation));

    struct Expected {
        int frame;
        const char* picture;
    };
    int shown = 0;
    // A picture has six frames: f1 comes on at frame 6, f2 at 12, and the animation ends at 18
    // with f2 left in place. These numbers count from the start, so the loop advances by the
    // difference only.
    for (const Expected& step : {Expected{5, "f0.png"}, Expected{6, "f1.png"}, Expected{11, "f1.png"},
                                 Expected{12, "f2.png"}, Expected{40, "f2.png"}}) {
        frames(step.frame - shown);
        shown = step.frame;
        EXPECT_EQ(sprite->getTextureName(), step.picture) << "after frame " << step.frame;
    }
    EXPECT_EQ(sprite->getContentSize(), Size(30, 30));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    sprite->runAction(Animate::create(animation)->reverse());
    // The first picture is set by runAction itself, before a frame has passed.
    EXPECT_EQ(sprite->getTextureName(), "f2.png");
    frames(18);
    EXPECT_EQ(sprite->getTextureName(), "f0.png");
}

TEST_F(ActionsTest, ActionsStopWhenTheNodeLeavesTheScene) {
    RefPtr<Node> kept = node;
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    frames(30);
    // With true the removal also ends the actions for good, here with half of the 60 points done.
    layer->removeChild(node, true);
    frames(30);
    EXPECT_NEAR(kept->getPositionX(), 30, 1e-3);
    EXPECT_EQ(kept->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsPauseWhileTheNodeIsOffTheSceneAndResumeOnReturn) {
    RefPtr<Node> kept = node;
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    frames(30);
    // With false the action is kept and stands still, so the 30 frames left of the move are played
    // once the node is back.
    layer->removeChild(node, false);
    frames(30);
    EXPECT_NEAR(kept->getPositionX(), 30, 1e-3);
    layer->addChild(kept);
    frames(30);
    EXPECT_EQ(kept->getPosition(), Vec2(60, 0));

    // A node that never entered the scene does not move either.
    Node* loose = Node::create();
    layer->addChild(Node::create());
    RefPtr<Node> keptLoose = loose;
    // The move needs six frames, so a node still at zero after ten shows that its action has not
    // begun.
    loose->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
    frames(10);
    EXPECT_EQ(loose->getPosition(), Vec2::ZERO);
    layer->addChild(loose);
    frames(6);
    EXPECT_EQ(loose->getPosition(), Vec2(10, 0));
}

TEST_F(ActionsTest, NodeRemovingItselfFromItsSequenceIsGone) {
    bool after = false;
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { after = true; })));
    frames(6);
    // Ask the layer and not the node, which may be destroyed once it has left its parent.
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_FALSE(after);  // its cleanup stopped the rest of the sequence
    frames(6);
    EXPECT_FALSE(after);
}

}  // namespace
