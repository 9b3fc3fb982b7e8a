// The window loop under SDL's dummy video driver: events pushed into SDL's
// queue come out as engine touches, keys and background/foreground calls.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <thread>

#include "engine/platform/sdl/RendererChoice.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

// Feeds a real SdlWindow with events and checks what the engine received, as strings and calls
// recorded in order of arrival. The base fixture opens the window and installs listeners; its
// tests drop stale events, push their own with a quit last, and then let run() work through the
// queue. WindowClockTest swaps the window's clock for a scripted one, so that waits cost no real
// time and frames, timers and moves can be checked against exact seconds. A separate table test
// checks how renderer names are classified.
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
        // SDL reads this when its video starts, so it must be set before open(). The final 1
        // replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        ASSERT_TRUE(window_.open(SdlWindow::Settings{}, &error)) << error;
        window_.attachView();
        Director::getInstance()->getView()->setDesignResolutionSize(1280, 800, ResolutionPolicy::EXACT_FIT);
        Application::setInstance(&app_);
        Director::getInstance()->runWithScene(Scene::create());

        auto* touches = EventListenerTouchAllAtOnce::create();
        // Calling record() with a phase name gives the handler for that phase. The handler keeps
        // only the pointer, which stays valid because the names are string literals. Coordinates
        // are cut to whole numbers, giving entries such as "began 0 320,600".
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
        // The instance points at app_, a member of this fixture, so it is cleared before the
        // fixture goes away.
        Application::setInstance(nullptr);
        EngineTest::TearDown();
        unsetenv("SDL_VIDEODRIVER");
    }

    // SDL copies the event, so the callers' locals may go out of scope. A result other than 1
    // means it was filtered out or failed; the assertion then leaves only this helper, and the
    // test runs on.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            // The left button is marked as held in every motion made here, even one sent before a
            // press. A test expecting such a motion to be ignored therefore needs the window to go
            // by the presses it has seen, not by this mask.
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
    // Filled by the listeners from SetUp(), which hold a pointer to this fixture.
    std::vector<std::string> touches_, keys_;
};

TEST_F(SdlWindowTest, TheMouseBecomesTouchesInDesignCoordinates) {
    // Opening the window may have queued events of its own; left in, they would be handled ahead
    // of the test's.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    mouse(SDL_MOUSEMOTION, 5, 5);  // no button down: nothing
    mouse(SDL_MOUSEBUTTONDOWN, 320, 200);
    mouse(SDL_MOUSEMOTION, 330, 210);
    mouse(SDL_MOUSEBUTTONUP, 340, 220);
    quit();
    window_.run();
    // The design space counts y from the bottom: with a height of 800, window y 200 becomes 800 -
    // 200 = 600. The whole drag keeps touch id 0.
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
    // Escape, Backspace and AC_BACK all arrive as the same key code, 6. The last two are released
    // without a press and still come through; q leaves no entry.
    EXPECT_EQ(keys_, (std::vector<std::string>{"down 6", "up 6", "up 6", "up 6"}));
}

TEST_F(SdlWindowTest, MinimisingEntersTheBackgroundAndRestoringReturnsOnce) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // No release follows, so this touch is still down when the window is minimised.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);  // a touch under way is cancelled
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    quit();
    window_.run();
    EXPECT_EQ(app_.calls, (std::vector<std::string>{"background", "foreground"}));
    ASSERT_EQ(touches_.size(), 2u);
    // rfind with position 0 tests for a prefix, which leaves the coordinates of the cancelled
    // touch open.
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
    // The callback runs once the first frame is drawn, when nothing more should need drawing. It
    // must run only once: assigning to a thread that is still joinable ends the program.
    window_.run([&] {
        EXPECT_FALSE(director->needsRedraw());
        worker = std::thread([&] {
            // Gives the loop time to fall asleep, so that the queued function has to wake it.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            director->getScheduler()->performFunctionInMainThread([&] {
                ranQueuedWork = true;
                window_.close();
            });
        });
    });
    // The worker uses locals by reference, so it must finish before they go out of scope.
    worker.join();
    EXPECT_TRUE(ranQueuedWork);
    EXPECT_FALSE(timedOut);
}

// A clock the test moves: the loop's waits advance it, and the inputs of the
// script arrive at their times. With nothing left to wait for, the window closes.
class ScriptedClock : public SdlWindow::Clock {
public:
    double now() override { return now_; }
    // SDL's own queue comes first, then the script; negative seconds mean waiting without limit.
    // With an entry at 5.5 and the clock at 5.0, a wait of 0.6 stops at 5.5 and returns the event,
    // while a wait of 0.4 moves to 5.4 and returns false.
    bool waitEvent(SDL_Event& event, double seconds) override {
        if (SDL_PollEvent(&event) == 1) return true;
        if (!script_.empty() && (seconds < 0 || script_.front().first <= now_ + seconds)) {
            // An entry whose time has already passed must not turn the clock back.
            now_ = std::max(now_, script_.front().first);
            event = script_.front().second;
            script_.pop_front();
            return true;
        }
        if (seconds < 0) {
            event = SDL_Event{};
            event.type = SDL_QUIT;
            return true;
        }
        now_ += seconds;
        return false;
    }
    // Unlike waitEvent(), a sleep is not cut short by an input: time moves the whole way, and
    // entries due by then go into SDL's queue for a later poll. An entry at 5.50 met by a sleep
    // from 5.49 to 5.51 is thus seen at 5.51.
    void sleep(double seconds) override {
        now_ += seconds;
        while (!script_.empty() && script_.front().first <= now_) {
            SDL_PushEvent(&script_.front().second);
            script_.pop_front();
        }
    }
    // Entries must be added in order of time, because only the front of the script is looked at.
    void at(double time, Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = event.button.y = 100;
        }
        // SDL_Event is a union, so this byte overlaps the button fields. For mouse events the
        // default 0 changes nothing, as the event was zeroed.
        event.window.event = windowEvent;
        script_.emplace_back(time, event);
    }
    // Moves time without delivering script entries, for tests that call step() themselves.
    void advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
    std::deque<std::pair<double, SDL_Event>> script_;
};

class WindowClockTest : public SdlWindowTest {
protected:
    void SetUp() override {
        SdlWindowTest::SetUp();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        window_.setClock(&clock_);
        card_ = LayerColor::create(Color4B{255, 0, 0, 255}, 70, 98);  // something drawn, so each step is a frame
        Director::getInstance()->getRunningScene()->addChild(card_);
        window_.setFrameDrawnHook([this](double, double) { frames_.push_back({clock_.now(), card_->getPositionX()}); });
    }
    void TearDown() override {
        // clock_ is destroyed before window_, which belongs to the base class, so the window must
        // let go of it first.
        window_.setClock(nullptr);
        SdlWindowTest::TearDown();
    }
    // A touch that starts a 0.3 s move over 300 points and a 0.75 s one-shot timer.
    void startAMoveOnTouch() {
        auto* listener = EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const std::vector<Touch*>&, Event*) {
            card_->runAction(MoveTo::create(0.3f, Vec2(300, 0)));
            card_->scheduleOnce([this](float) { oneShotAt_ = clock_.now(); }, 0.75f, "once");
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 2);
    }

    struct Frame {
        double time;
        float x;
    };
    ScriptedClock clock_;
    Node* card_ = nullptr;
    std::vector<Frame> frames_;
    // Stays -1 until the one-shot timer fires; a press at 5.5 should make it about 5.5 + 0.75 =
    // 6.25.
    double oneShotAt_ = -1;
};

TEST_F(WindowClockTest, AnInputAfterASleepStartsItsMoveAndTimerFromTheInputWhileRunningTimersKeepWallClockTime) {
    startAMoveOnTouch();
    std::vector<double> ticks;
    card_->schedule([&](float) { ticks.push_back(clock_.now()); }, 1.0f, "clock");
    // Falls between the ticks at 5 and 6, when the loop has been idle since the last tick.
    clock_.at(5.5, SDL_MOUSEBUTTONDOWN);
    clock_.at(5.55, SDL_MOUSEBUTTONUP);
    clock_.at(7.2, SDL_QUIT);
    window_.run();

    // The move: every frame of its 0.3 s is drawn, the first one step from its
    // start (the frame at its very start shows nothing new and draws nothing).
    std::vector<Frame> move;
    for (const Frame& frame : frames_)
        if (frame.time >= 5.5 && frame.time <= 5.9) move.push_back(frame);
    // At 60 frames a second, 0.3 s makes 18 steps; one may be missing.
    ASSERT_GE(move.size(), 17u);
    // One step is 300 / 18, about 16.7 points. A larger first position would mean that idle time
    // before the press was counted into the move.
    EXPECT_LE(move.front().x, 300.0f / 18 + 0.5f);
    for (std::size_t i = 1; i < move.size(); ++i) {
        EXPECT_LE(move[i].x - move[i - 1].x, 300.0f / 18 + 0.5f) << "frame " << i << " at " << move[i].time;
        EXPECT_LE(move[i].time - move[i - 1].time, 1.0 / 60 + 1e-3) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(move.back().x, 300.0f);
    // The one-shot timer counts from the input; the running clock ticked on the second.
    EXPECT_NEAR(oneShotAt_, 6.25, 1.0 / 60 + 1e-3);
    ASSERT_EQ(ticks.size(), 7u);
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], static_cast<double>(i + 1), 1e-3) << i;
    // The quit at 7.2 adds nothing: the total stands where the seventh tick left it.
    EXPECT_NEAR(Director::getInstance()->getTotalTime(), 7.0, 1e-3);
}

// The browser's loop calls step() each animation frame: a click after a pause
// starts its move from the click there too.
TEST_F(WindowClockTest, AStepAfterAPauseStartsTheMoveFromTheInput) {
    startAMoveOnTouch();
    window_.step();
    clock_.advance(5.0);
    window_.step();  // nothing wanted: no frame, the clock stays where it was
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = down.button.y = 100;
    SDL_PushEvent(&down);
    // Thirty steps cover 0.5 s, enough for the whole move. Stepping before advancing lets the
    // click be handled at exactly 5.0.
    for (int i = 0; i < 30; ++i) {
        window_.step();
        clock_.advance(1.0 / 60);
    }
    std::vector<Frame> move;
    for (const Frame& frame : frames_)
        if (frame.time >= 5.0) move.push_back(frame);
    ASSERT_GE(move.size(), 17u);
    EXPECT_LE(move.front().x, 300.0f / 18 + 0.5f);
    EXPECT_FLOAT_EQ(move.back().x, 300.0f);
}

// The game clock counts up to the moment the window is minimised and on from
// the moment it is restored.
TEST_F(WindowClockTest, TimeSpentMinimisedAddsNothing) {
    std::vector<double> ticks;
    card_->schedule([&](float) { ticks.push_back(clock_.now()); }, 1.0f, "clock");
    clock_.at(2.5, SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    clock_.at(12.5, SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    clock_.at(14.2, SDL_QUIT);
    window_.run();
    ASSERT_EQ(ticks.size(), 4u);
    // At 2.5 the timer is halfway to its third tick; the other half second runs after the restore,
    // 12.5 + 0.5 = 13. The total is then 2.5 s before the break and 1.5 s after it, up to the tick
    // at 14.
    const double expected[] = {1, 2, 13, 14};
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], expected[i], 1e-3) << i;
    EXPECT_NEAR(Director::getInstance()->getTotalTime(), 4.0, 1e-3);
}

}  // namespace

namespace {

TEST(RendererChoiceTest, SoftwareRasterisersBehindOpenGLAreKnownByName) {
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
    };
    // One hardware name in the table also contains "LLVM", so that word alone must not count as a
    // sign of software drawing.
    for (const auto& [name, software] : cases) EXPECT_EQ(eng::isSoftwareRasteriser(name), software) << name;
}

}  // namespace
