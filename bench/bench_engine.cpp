// The cost of one frame's update of a table with 200 moving pictures: the
// scheduler, the action manager and the frame's end, as the main loop runs them.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

namespace {

using namespace eng;

void addMovingPictures(Layer* table, int count) {
    for (int i = 0; i < count; ++i) {
        Sprite* card = Sprite::create();
        card->setContentSize(Size(70, 98));
        card->setPosition(static_cast<float>(40 + (i % 20) * 60), static_cast<float>(60 + (i / 20) * 70));
        // Each picture moves back and forth and turns, with a call at the end of each round.
        auto* round = Sequence::create(MoveBy::create(0.5f, Vec2(30, 10)), RotateBy::create(0.25f, 15),
                                       MoveBy::create(0.5f, Vec2(-30, -10)), RotateBy::create(0.25f, -15),
                                       CallFunc::create([] {}));
        card->runAction(RepeatForever::create(round));
        table->addChild(card);
    }
}

// A fresh director running a table of `count` moving pictures, past its first frame.
Director* runTableOfMovingPictures(int count) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    Layer* table = Layer::create();
    scene->addChild(table);
    addMovingPictures(table, count);
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);  // past the first frame's autorelease pool
    return director;
}

void BM_FrameUpdateWith200MovingPictures(benchmark::State& state) {
    Director* director = runTableOfMovingPictures(static_cast<int>(state.range(0)));

    for (auto _ : state) director->mainLoop(1.0f / 60);

    state.counters["pictures"] = static_cast<double>(state.range(0));
    state.counters["running actions"] =
        static_cast<double>(director->getActionManager()->runningActionCount());
    director->reset();
    AutoreleasePool::current().drain();
}
BENCHMARK(BM_FrameUpdateWith200MovingPictures)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_DrawListOf200Pictures(benchmark::State& state) {
    Director* director = runTableOfMovingPictures(static_cast<int>(state.range(0)));

    for (auto _ : state) benchmark::DoNotOptimize(buildDrawList(director->getRunningScene()));

    director->reset();
    AutoreleasePool::current().drain();
}
BENCHMARK(BM_DrawListOf200Pictures)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
