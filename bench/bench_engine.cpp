// The engine's per-frame work: the update of a table with 200 moving pictures
// (the scheduler, the action manager and the frame's end, as the main loop
// runs them), and a dealt Klondike table with the generated art drawn into a
// software surface, in full and for one step of a drag (only what changed).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/AppDelegate.h"
#include "app/SceneCatalog.h"
#include "engine/Engine.h"
#include "engine/platform/sdl/SdlRenderer.h"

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

// A dealt Klondike table (the same deal every time) and a software renderer
// drawing it into a surface of `width` x `height`, as the window's does.
class DealtTable {
public:
    DealtTable(int width, int height, SdlRenderer::Redraw redraw) {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) directory_ = pattern;
        KeyValueStore::setDirectory(directory_);
        FileUtils::setUserDataDirectory(directory_);
        FileUtils::getInstance()->setResourceRoots({SOLITAIRE_RESOURCE_DIR});
        AppDelegate::installSearchPaths("");
        random::seed(1);
        Director* director = Director::getInstance();
        director->reset();
        director->runWithScene(createSceneByName("klondike"));
        director->mainLoop(1.0f / 60);
        // The format of an X11 window's framebuffer.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        software_ = SDL_CreateSoftwareRenderer(surface_);
        renderer_ = std::make_unique<SdlRenderer>(software_, SdlRenderer::TextureKeeping::ON_ENGINE_TEXTURES);
        renderer_->setRedraw(redraw);
        renderer_->setTarget(surface_);
        draw();  // the first frame decodes the pictures
    }
    ~DealtTable() {
        renderer_.reset();
        SDL_DestroyRenderer(software_);
        SDL_FreeSurface(surface_);
        Director::getInstance()->reset();
        AutoreleasePool::current().drain();
        KeyValueStore::close();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    void draw() { renderer_->draw(Director::getInstance()->getRunningScene(), Size(1280, 800)); }
    long long drawnPixels() const {
        long long pixels = 0;
        for (const PixelRect& rect : renderer_->lastRectangles()) pixels += rect.area();
        return pixels;
    }
    // A touch at a design point (top-left coordinates).
    static void touch(TouchPhase phase, float x, float y) {
        Director::getInstance()->getEventDispatcher()->dispatchTouches(phase, {{0, Vec2(x, 800 - y)}});
    }

private:
    std::string directory_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* software_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

void BM_KlondikeTableFullFrame(benchmark::State& state) {
    DealtTable table(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), SdlRenderer::Redraw::EVERYTHING);
    for (auto _ : state) table.draw();
    state.counters["pixels"] = static_cast<double>(table.drawnPixels());
}
BENCHMARK(BM_KlondikeTableFullFrame)->Args({1280, 800})->Args({2560, 1600})->Unit(benchmark::kMillisecond);

// One step of a card dragged over the table: the frame's update and the draw
// of what changed (where the card was and where it is).
void BM_KlondikeDragStep(benchmark::State& state) {
    DealtTable table(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                     SdlRenderer::Redraw::CHANGED_RECTANGLES);
    float x = 676, y = 428;  // the fourth column's top card
    DealtTable::touch(TouchPhase::BEGAN, x, y);
    long long pixels = 0, frames = 0;
    for (auto _ : state) {
        x += frames % 2 ? -9 : 9;
        y += 4;
        if (y > 700) y = 428;
        DealtTable::touch(TouchPhase::MOVED, x, y);
        Director::getInstance()->mainLoop(1.0f / 60);
        table.draw();
        pixels += table.drawnPixels();
        ++frames;
    }
    DealtTable::touch(TouchPhase::ENDED, x, y);
    state.counters["pixels drawn"] = frames ? static_cast<double>(pixels / frames) : 0;
}
BENCHMARK(BM_KlondikeDragStep)->Args({1280, 800})->Args({2560, 1600})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
