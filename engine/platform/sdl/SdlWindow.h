#pragma once
// The desktop window and its loop. The design area is stretched over the whole
// window; the mouse and touch-screen fingers become touches, the keys the game
// reads become key events, and minimising the window sends the application to
// the background. A frame is drawn only when something changed or moves;
// between frames the loop sleeps until the next input or scheduled deadline.
//
// Time: each frame hands the director the time since the last one, but an
// input that comes after the loop slept first brings the clock up to the
// input, so that a move or a one-shot timer the input starts runs its whole
// course from the input, frame by frame, while timers that were already
// running keep wall-clock time. Time spent minimised counts for nothing, and
// so does the time a frame spends decoding the pictures it shows first.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/render/DamageTracker.h"
#include "engine/platform/sdl/SdlInput.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace eng {

class SdlRenderer;

class SdlWindow {
public:
    struct Settings {
        std::string title = "Solitaire";
        int width = 1280, height = 800;
    };

    // The loop's clock and its wait for the next event: SDL's own unless a test
    // gives one whose time it controls.
    class Clock {
    public:
        virtual ~Clock() = default;
        virtual double now() = 0;  // seconds
        // The next event, waiting at most `seconds` for it (< 0: with no limit);
        // false when none came.
        virtual bool waitEvent(SDL_Event& event, double seconds) = 0;
        // Sleeps `seconds` whatever comes meanwhile (it waits in the event queue).
        virtual void sleep(double seconds) = 0;
    };

    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window and its renderer; false with the reason in `error`.
    bool open(const Settings& settings, std::string* error);
    // Gives the director a view sized to the window (creating one when there is none).
    void attachView();
    // Runs frames until the window is closed. `firstFrame` runs once, right
    // after the first frame is on the screen.
    void run(const std::function<void()>& firstFrame = {});
    // One turn of that loop without sleeping, for a host that owns the event
    // loop (the browser calls it once per animation frame): the queued input,
    // then a frame when one is wanted. False once the game asked to end.
    bool step(const std::function<void()>& firstFrame = {});
    void close() { closing_ = true; }
    // nullptr: SDL's clock. The clock must outlive run().
    void setClock(Clock* clock);
    // Called after every frame that reached the screen, with the clock's time
    // at the frame's start and after it was presented.
    using FrameDrawnHook = std::function<void(double started, double presented)>;
    void setFrameDrawnHook(FrameDrawnHook hook) { frameDrawn_ = std::move(hook); }

    SDL_Window* window() const { return window_; }
    const char* rendererName() const;

    // Queued from any thread (the scheduler's main-thread queue): wakes the loop.
    static void wakeUp();

private:
    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_Event& event);
    void touch(TouchPhase phase, int id, const Vec2& designPoint);
    void cancelTouches();
    void enterBackground();
    void enterForeground();
    // Seconds to sleep from `now` before a frame can be useful; < 0: until input.
    double secondsToWait(double now) const;
    bool frameWanted(double now) const;
    // A frame is wanted and only waits for the frame interval to pass.
    bool frameWaitsForItsTime() const;
    // Before an input after a sleep: the clock is brought up to the input.
    void bringClockUpTo(double now);
    void frame(double now, const std::function<void()>& firstFrame);
    // Puts the drawn rectangles on the screen.
    void present(const std::vector<PixelRect>& drawn);
    // The window's pixels are lost or stale: the next frame draws them all.
    void redrawEverything();
    Size designSize() const;
    Size windowSize() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<Clock> sdlClock_;
    Clock* clock_ = nullptr;
    FrameDrawnHook frameDrawn_;
    FingerIds fingers_;
    bool videoStarted_ = false, mouseDown_ = false, background_ = false, closing_ = false, presented_ = false,
         stepping_ = false;
    double lastFrame_ = 0, nextFrameAt_ = 0;
};

}  // namespace eng
