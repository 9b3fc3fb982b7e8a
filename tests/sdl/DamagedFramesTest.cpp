// Drawing only what changed never misses: scripted sequences on the real
// scenes, each frame drawn by a renderer that draws only the changed
// rectangles and by one that draws everything, must give the same pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>

#include "app/AppDelegate.h"
#include "app/SceneCatalog.h"
#include "engine/Engine.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "games/klondike/SolitairbasicGameScene.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

const Size DESIGN{1280, 800};

// A renderer and the surface it draws into, kept from frame to frame like a window's.
struct Output {
    // In the format of an X11 window's framebuffer, which pictures are blended straight into.
    explicit Output(SdlRenderer::Redraw redraw)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, 1280, 800, 32, SDL_PIXELFORMAT_RGB888)),
          software(SDL_CreateSoftwareRenderer(surface)),
          renderer(std::make_unique<SdlRenderer>(software, SdlRenderer::TextureKeeping::ON_ENGINE_TEXTURES)) {
        renderer->setRedraw(redraw);
        renderer->setTarget(surface);
    }
    ~Output() {
        renderer.reset();
        SDL_DestroyRenderer(software);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface;
    SDL_Renderer* software;
    std::unique_ptr<SdlRenderer> renderer;
};

class DamagedFramesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AppDelegate::installSearchPaths("");
    }
    void TearDown() override {
        damaged_.reset();
        full_.reset();
        EngineTest::TearDown();
    }

    // With `stretchedAtRest`, a zoomed picture at rest stays stretched, as in a
    // window until its sharp one is decoded in idle time.
    void start(const char* scene, bool stretchedAtRest = false) {
        Director::getInstance()->runWithScene(createSceneByName(scene));
        damaged_ = std::make_unique<Output>(SdlRenderer::Redraw::CHANGED_RECTANGLES);
        full_ = std::make_unique<Output>(SdlRenderer::Redraw::EVERYTHING);
        if (stretchedAtRest) {
            damaged_->renderer->setPreparingWhenIdle(nullptr);
            full_->renderer->setPreparingWhenIdle(nullptr);
        }
        frames(0.1);
    }

    // Steps the clock one frame and draws it both ways.
    void frame() {
        Director::getInstance()->mainLoop(1.0f / 60);
        Scene* scene = Director::getInstance()->getRunningScene();
        damaged_->renderer->draw(scene, DESIGN);
        full_->renderer->draw(scene, DESIGN);
        ++frameCount_;
        long long area = 0;
        for (const PixelRect& rect : damaged_->renderer->lastRectangles()) area += rect.area();
        if (area < 1280LL * 800) ++partialFrames_;
        if (area > 0) ++changedFrames_;
        if (!sameFrame() && firstMismatch_.empty()) firstMismatch_ = "frame " + std::to_string(frameCount_) + ": " + where_;
    }
    void frames(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) frame();
    }

    bool sameFrame() {
        SDL_Surface* a = damaged_->surface;
        SDL_Surface* b = full_->surface;
        for (int y = 0; y < a->h; ++y) {
            const auto* rowA = static_cast<const uint8_t*>(a->pixels) + static_cast<std::ptrdiff_t>(y) * a->pitch;
            const auto* rowB = static_cast<const uint8_t*>(b->pixels) + static_cast<std::ptrdiff_t>(y) * b->pitch;
            if (std::memcmp(rowA, rowB, static_cast<std::size_t>(a->w) * 4) == 0) continue;
            for (int x = 0; x < a->w; ++x)
                if (std::memcmp(rowA + x * 4, rowB + x * 4, 4) != 0) {
                    where_ = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                    return false;
                }
        }
        return true;
    }

    // A drag from `from` to `to` in `steps` moves, a frame after each.
    void dragAcross(Vec2 from, Vec2 to, int steps) {
        touchBegan(from.x, from.y);
        frame();
        for (int i = 1; i <= steps; ++i) {
            const Vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            touchMoved(at.x, at.y);
            frame();
        }
        touchEnded(to.x, to.y);
    }

    void expectEveryFrameTheSame(const char* sequence) {
        EXPECT_TRUE(firstMismatch_.empty()) << sequence << ": " << firstMismatch_;
        // The sequence did change the screen, and drew parts of frames, not only whole ones.
        EXPECT_GT(changedFrames_, 10) << sequence;
        EXPECT_GT(partialFrames_, frameCount_ / 2) << sequence;
    }

    std::unique_ptr<Output> damaged_, full_;
    int frameCount_ = 0, partialFrames_ = 0, changedFrames_ = 0;
    std::string firstMismatch_, where_;
};

TEST_F(DamagedFramesTest, DraggingACardAndItsFlightBack) {
    start("klondike");
    dragAcross({676, 428}, {300, 650}, 30);  // a column's top card over the table, dropped nowhere
    frames(0.6);
    expectEveryFrameTheSame("drag");
}

TEST_F(DamagedFramesTest, StockDrawsAndTheTickingClock) {
    start("klondike");
    for (int i = 0; i < 3; ++i) {
        tapAt(1161, 205);  // the stock: a card flies to the waste, the clock starts
        frames(0.5);
    }
    tapAt(991, 205);  // the waste's card flies where it goes, or shakes back
    frames(2.5);      // and the clock ticks
    expectEveryFrameTheSame("stock and clock");
}

TEST_F(DamagedFramesTest, ThePauseDialogZoomsInAndOut) {
    start("klondike");
    tapAt(85, 115);
    frames(0.6);
    tapAt(640, 525);  // Continue
    frames(0.6);
    expectEveryFrameTheSame("dialog zoom");
}

// The zoom, then a card dragged over the zoomed cards while they are still
// shown stretched: those are drawn whole wherever the drag touches them.
TEST_F(DamagedFramesTest, TheColumnZoomAndADragOverStretchedCards) {
    start("klondike", true);
    auto* table = dynamic_cast<SolitairbasicGameScene*>(Director::getInstance()->getRunningScene()->getChildren()[0]);
    ASSERT_NE(table, nullptr);
    table->cardLayer->runAction(ScaleTo::create(0.6f, 0.75f));
    frames(0.8);
    dragAcross({667, 321}, {420, 300}, 20);  // the fourth column's top card, zoomed, over the third
    frames(0.6);
    table->cardLayer->runAction(ScaleTo::create(0.6f, 1.0f));
    frames(0.8);
    expectEveryFrameTheSame("column zoom");
}

TEST_F(DamagedFramesTest, TheMenusGamesScroll) {
    start("menu");
    dragAcross({1000, 600}, {300, 600}, 20);
    frames(1.5);
    expectEveryFrameTheSame("menu scroll");
}

}  // namespace
