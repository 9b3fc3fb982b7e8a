#pragma once
// The desktop window and its loop. The design area is stretched over the whole
// window; the mouse and touch-screen fingers become touches, the keys the game
// reads become key events, and minimising the window sends the application to
// the background. A frame is drawn only when something changed or moves;
// between frames the loop sleeps until the next input or scheduled deadline.
#include <functional>
#include <memory>
#include <string>

#include "engine/events/EventDispatcher.h"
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
    void frame(double now, const std::function<void()>& firstFrame);
    Size designSize() const;
    Size windowSize() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    FingerIds fingers_;
    bool videoStarted_ = false, mouseDown_ = false, background_ = false, closing_ = false, presented_ = false,
         stepping_ = false;
    double lastFrame_ = 0, nextFrameAt_ = 0;
};

}  // namespace eng
