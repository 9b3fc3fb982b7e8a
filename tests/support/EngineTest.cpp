/*
 * Gives each test a clean engine with a scratch directory, and turns the test's calls into frames
 * and input events. SetUp directs the store and the user files to a new directory before it resets
 * the engine's shared objects; TearDown resets them again, closes the store and only then deletes
 * the directory. Touches and keys go straight to the director's event dispatcher.
 */
#include "tests/support/EngineTest.h"

#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

constexpr int kFingerId = 0;

void resetEngine() {
    eng::Director::getInstance()->reset();
    eng::NotificationCenter::getInstance()->reset();
    eng::AudioEngine::getInstance()->reset();
    // Drained last, so that anything the resets above leave in the pool goes too.
    eng::AutoreleasePool::current().drain();
}

}  // namespace

void EngineTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "engine-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataDirectory_ = pattern;
    eng::KeyValueStore::setDirectory(dataDirectory_);
    eng::FileUtils::setUserDataDirectory(dataDirectory_);
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->reset();
    files->setResourceRoots({SOLITAIRE_RESOURCE_DIR});
    eng::random::seed(1);
    // Values queued by an earlier test would otherwise be left for this one.
    eng::random::clearQueue();
    resetEngine();
}

void EngineTest::TearDown() {
    resetEngine();
    eng::KeyValueStore::close();
    std::error_code ignored;
    std::filesystem::remove_all(dataDirectory_, ignored);
}

void EngineTest::advance(double seconds) { eng::Director::getInstance()->advance(seconds); }

bool EngineTest::advanceUntil(const std::function<bool()>& done) {
    // The limit is real time, not the scene time that advance() adds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        advance(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void EngineTest::touch(eng::TouchPhase phase, float x, float y) {
    const float height = eng::Director::getInstance()->getVisibleSize().height;
    // The engine counts y from the bottom: at height 640, a touch at y 100 is sent as 540.
    eng::Director::getInstance()->getEventDispatcher()->dispatchTouches(phase, {{kFingerId, eng::Vec2(x, height - y)}});
}

void EngineTest::touchBegan(float x, float y) { touch(eng::TouchPhase::BEGAN, x, y); }
void EngineTest::touchMoved(float x, float y) { touch(eng::TouchPhase::MOVED, x, y); }
void EngineTest::touchEnded(float x, float y) { touch(eng::TouchPhase::ENDED, x, y); }

void EngineTest::tapAt(float x, float y) {
    touchBegan(x, y);
    touchEnded(x, y);
}

void EngineTest::pressBack() {
    eng::Director::getInstance()->getEventDispatcher()->dispatchKey(eng::KeyCode::BACK, false);
}

eng::Scene* EngineTest::runScene(eng::Layer* layer) {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    eng::Director::getInstance()->runWithScene(scene);
    advance(eng::Director::getInstance()->getAnimationInterval());
    return scene;
}
