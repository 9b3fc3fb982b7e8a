// The window loop under SDL's dummy video driver: events pushed into SDL's
// queue come out as engine touches, keys and background/foreground calls.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <thread>

#include "engine/platform/sdl/SdlWindow.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

class RecordingApplication : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        Director::getInstance()->startAnimation();
    }
    std::vector<std::string> calls;
};

class SdlWindowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        ASSERT_TRUE(window_.open(SdlWindow::Settings{}, &error)) << error;
        window_.attachView();
        Director::getInstance()->getView()->setDesignResolutionSize(1280, 800, ResolutionPolicy::EXACT_FIT);
        Application::setInstance(&app_);
        Director::getInstance()->runWithScene(Scene::create());

        auto* touches = EventListenerTouchAllAtOnce::create();
        auto record = [this](const char* phase) {
            return [this, phase](const std::vector<Touch*>& list, Event*) {
                for (Touch* t : list)
                    touches_.push_back(std::string(phase) + " " + std::to_string(t->getID()) + " " +
                                       std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                                       std::to_string(static_cast<int>(t->getLocation().y)));
            };
        };
        touches->onTouchesBegan = record("began");
        touches->onTouchesMoved = record("moved");
        touches->onTouchesEnded = record("ended");
        touches->onTouchesCancelled = record("cancelled");
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode key, Event*) { keys_.push_back("down " + std::to_string(static_cast<int>(key))); };
        keys->onKeyReleased = [this](KeyCode key, Event*) { keys_.push_back("up " + std::to_string(static_cast<int>(key))); };
        EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
        dispatcher->addEventListenerWithFixedPriority(touches, 1);
        dispatcher->addEventListenerWithFixedPriority(keys, 1);
    }
    void TearDown() override {
        Application::setInstance(nullptr);
        EngineTest::TearDown();
        unsetenv("SDL_VIDEODRIVER");
    }

    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x, event.motion.y = y, event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.x = x, event.button.y = y, event.button.button = SDL_BUTTON_LEFT;
        }
        push(event);
    }
    static void key(Uint32 type, SDL_Keycode code) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        push(event);
    }
    static void windowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        push(event);
    }
    static void quit() {
        SDL_Event event{};
        event.type = SDL_QUIT;
        push(event);
    }

    SdlWindow window_;
    RecordingApplication app_;
    std::vector<std::string> touches_, keys_;
};

TEST_F(SdlWindowTest, TheMouseBecomesTouchesInDesignCoordinates) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    mouse(SDL_MOUSEMOTION, 5, 5);  // no button down: nothing
    mouse(SDL_MOUSEBUTTONDOWN, 320, 200);
    mouse(SDL_MOUSEMOTION, 330, 210);
    mouse(SDL_MOUSEBUTTONUP, 340, 220);
    quit();
    window_.run();
    EXPECT_EQ(touches_, (std::vector<std::string>{"began 0 320,600", "moved 0 330,590", "ended 0 340,580"}));
}

TEST_F(SdlWindowTest, BackKeysAreSentOnPressAndReleaseOthersAreNot) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYUP, SDLK_ESCAPE);
    key(SDL_KEYUP, SDLK_BACKSPACE);
    key(SDL_KEYUP, SDLK_AC_BACK);
    key(SDL_KEYUP, SDLK_q);
    quit();
    window_.run();
    EXPECT_EQ(keys_, (std::vector<std::string>{"down 6", "up 6", "up 6", "up 6"}));
}

TEST_F(SdlWindowTest, MinimisingEntersTheBackgroundAndRestoringReturnsOnce) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);  // a touch under way is cancelled
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    quit();
    window_.run();
    EXPECT_EQ(app_.calls, (std::vector<std::string>{"background", "foreground"}));
    ASSERT_EQ(touches_.size(), 2u);
    EXPECT_EQ(touches_[1].rfind("cancelled 0", 0), 0u) << touches_[1];
}

TEST_F(SdlWindowTest, DrawsTheFirstFrameAndSleepsUntilWorkIsQueuedFromAnotherThread) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Director* director = Director::getInstance();
    bool ranQueuedWork = false, timedOut = false;
    std::thread worker;
    // A safety deadline: the test must end even if the loop never wakes.
    director->getScheduler()->schedule([&](float) { timedOut = true; window_.close(); }, this, 10, 0, 10, false,
                                       "safety");
    window_.run([&] {
        EXPECT_FALSE(director->needsRedraw());
        worker = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            director->getScheduler()->performFunctionInMainThread([&] {
                ranQueuedWork = true;
                window_.close();
            });
        });
    });
    worker.join();
    EXPECT_TRUE(ranQueuedWork);
    EXPECT_FALSE(timedOut);
}

}  // namespace
