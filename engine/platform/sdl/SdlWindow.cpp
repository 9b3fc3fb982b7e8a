#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"
#include "engine/platform/sdl/RendererChoice.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SdlTextInput.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

class SdlClock : public SdlWindow::Clock {
public:
    double now() override {
        static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
    }
    bool waitEvent(SDL_Event& event, double seconds) override {
        return seconds < 0 ? SDL_WaitEvent(&event) == 1
                           : SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(seconds * 1000))) == 1;
    }
    void sleep(double seconds) override { SDL_Delay(static_cast<Uint32>(std::ceil(seconds * 1000))); }
};

// A mouse motion with another right behind it in the queue: only the last
// position of a run counts, as a frame shows only that one.
bool supersededMotion(const SDL_Event& event) {
    if (event.type != SDL_MOUSEMOTION) return false;
    SDL_Event next;
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_MOUSEMOTION;
}

bool isInput(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_TEXTINPUT:
        case SDL_KEYDOWN:
        case SDL_KEYUP: return true;
        default: return false;
    }
}

// Seconds without a frame that count as idle: a ticking clock leaves 1 s.
constexpr double IDLE_BEFORE_PREPARING = 0.1;

Uint32 wakeUpEventType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

}  // namespace

SdlWindow::SdlWindow() : sdlClock_(std::make_unique<SdlClock>()), clock_(sdlClock_.get()) {}

void SdlWindow::setClock(Clock* clock) { clock_ = clock ? clock : sdlClock_.get(); }

SdlWindow::~SdlWindow() {
    if (videoStarted_) {
        Director::getInstance()->getScheduler()->setMainThreadWakeUp(nullptr);
        uninstallSdlTextInput();
    }
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::open(const Settings& settings, std::string* error) {
    auto fail = [error](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return false;
    };
    // A card table is still; a window manager's compositor need not be switched off for it.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The window's own framebuffer, not one emulated with a GPU texture: the
    // software renderer draws into it, and only what changed is sent.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("no video");
    videoStarted_ = true;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return fail("no window");
    sdlRenderer_ = createWindowRenderer(window_);
    if (!sdlRenderer_) return fail("no renderer");
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, SdlRenderer::TextureKeeping::ON_ENGINE_TEXTURES);
    renderer_->setPreparingWhenIdle(&SdlWindow::wakeUp);
    // The software renderer draws into the window's own surface, which keeps
    // its pixels: only what changed is drawn and sent to the screen.
    renderer_->setRedraw(renderer_->isSoftware() ? SdlRenderer::Redraw::CHANGED_RECTANGLES
                                                 : SdlRenderer::Redraw::CHANGED_FRAMES);
    wakeUpEventType();
    Director::getInstance()->getScheduler()->setMainThreadWakeUp(&SdlWindow::wakeUp);
    installSdlTextInput();
    return true;
}

const char* SdlWindow::rendererName() const {
    SDL_RendererInfo info;
    if (!sdlRenderer_ || SDL_GetRendererInfo(sdlRenderer_, &info) != 0) return "none";
    return info.name;
}

void SdlWindow::wakeUp() {
    SDL_Event event{};
    event.type = wakeUpEventType();
    SDL_PushEvent(&event);
}

void SdlWindow::attachView() {
    Director* director = Director::getInstance();
    if (!director->getView()) director->setView(std::make_unique<View>());
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &width, &height);
    director->getView()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    director->setNeedsRedraw();
}

Size SdlWindow::designSize() const {
    const View* view = Director::getInstance()->getView();
    return view ? view->getDesignResolutionSize() : Director::getInstance()->getWinSize();
}

Size SdlWindow::windowSize() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void SdlWindow::run(const std::function<void()>& firstFrame) {
    lastFrame_ = nextFrameAt_ = clock_->now();
    // The game may ask to end (Director::end) from any event or frame.
    const auto ending = [this] { return closing_ || Director::getInstance()->isEndRequested(); };
    while (!ending()) {
        const double wait = secondsToWait(clock_->now());
        // Nothing moves for a while: time to decode the pictures the scene may
        // show next. The decoding thread wakes the loop when it is done.
        renderer_->prepareAhead(!background_ && (wait < 0 || wait > IDLE_BEFORE_PREPARING));
        SDL_Event event;
        bool got = false;
        if (wait > 0 && frameWaitsForItsTime()) {
            // A frame is due anyway: what comes meanwhile (a drag's moves) is
            // handled with it, not by waking up for each.
            clock_->sleep(wait);
            got = SDL_PollEvent(&event) == 1;
        } else {
            // Nothing scheduled: sleep until input, or until another thread
            // queues main-thread work (which pushes a wake-up event).
            got = clock_->waitEvent(event, wait);
        }
        // Getting the first event asked the window system; what it had is in
        // SDL's queue now, taken without asking it again for each event.
        while (got && !ending()) {
            if (!supersededMotion(event)) {
                if (isInput(event)) bringClockUpTo(clock_->now());
                handle(event);
            }
            got = SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
        }
        if (ending()) break;
        const double now = clock_->now();
        if (frameWanted(now)) frame(now, firstFrame);
    }
}

bool SdlWindow::step(const std::function<void()>& firstFrame) {
    if (!stepping_) {
        stepping_ = true;
        lastFrame_ = nextFrameAt_ = clock_->now();
    }
    const auto ending = [this] { return closing_ || Director::getInstance()->isEndRequested(); };
    SDL_Event event;
    while (!ending() && SDL_PollEvent(&event) == 1) {
        if (supersededMotion(event)) continue;
        // As in run(): what an input after a pause starts counts from the input.
        if (isInput(event)) bringClockUpTo(clock_->now());
        handle(event);
    }
    if (ending()) return false;
    const double now = clock_->now();
    if (frameWanted(now)) frame(now, firstFrame);
    return true;
}

void SdlWindow::bringClockUpTo(double now) {
    Director* director = Director::getInstance();
    const double interval = director->getAnimationInterval() > 0 ? director->getAnimationInterval() : 1.0 / 60;
    // Within a frame interval of the last frame the next frame comes soon enough:
    // what the input starts gets at most one frame's time in its first step.
    if (background_ || now - lastFrame_ <= interval) return;
    director->mainLoop(static_cast<float>(now - lastFrame_));
    lastFrame_ = now;
}

double SdlWindow::secondsToWait(double now) const {
    Director* director = Director::getInstance();
    if (!director->isAnimating()) return -1;
    const double untilFrame = std::max(0.0, nextFrameAt_ - now);
    Scheduler* scheduler = director->getScheduler();
    if ((director->needsRedraw() && !background_) || scheduler->hasPendingMainThreadWork()) return untilFrame;
    const double deadline = scheduler->secondsUntilNextDeadline();
    if (deadline < 0) return -1;
    // The deadline counts from the last frame, the scheduler's last look at the clock.
    return std::max(untilFrame, lastFrame_ + deadline - now);
}

bool SdlWindow::frameWaitsForItsTime() const {
    Director* director = Director::getInstance();
    return director->isAnimating() && !background_ && director->needsRedraw();
}

bool SdlWindow::frameWanted(double now) const {
    Director* director = Director::getInstance();
    if (!director->isAnimating() || now + 0.0005 < nextFrameAt_) return false;
    Scheduler* scheduler = director->getScheduler();
    if ((director->needsRedraw() && !background_) || scheduler->hasPendingMainThreadWork()) return true;
    const double deadline = scheduler->secondsUntilNextDeadline();
    return deadline >= 0 && lastFrame_ + deadline <= now + 0.0005;
}

void SdlWindow::frame(double now, const std::function<void()>& firstFrame) {
    Director* director = Director::getInstance();
    const double interval = director->getAnimationInterval() > 0 ? director->getAnimationInterval() : 1.0 / 60;
    const double dt = now - lastFrame_;
    lastFrame_ = now;
    // On time, frames keep a steady beat; after a pause the beat starts again.
    nextFrameAt_ = now - nextFrameAt_ < interval ? nextFrameAt_ + interval : now + interval;
    director->mainLoop(static_cast<float>(dt));
    if (background_ || !director->needsRedraw()) return;
    if (renderer_->isSoftware()) renderer_->setTarget(SDL_GetWindowSurface(window_));
    renderer_->draw(director->getRunningScene(), designSize());
    const std::vector<PixelRect>& drawn = renderer_->lastRectangles();
    if (drawn.empty()) {  // nothing on the screen changed
        director->clearNeedsRedraw();
        if (renderer_->wantsAnotherFrame()) director->setNeedsRedraw();
        return;
    }
    present(drawn);
    // A frame that decoded the pictures of a new scene or dialog took long; that
    // time is not the game's, or the motion it begins would start frames late.
    if (renderer_->decodedInLastDraw()) lastFrame_ = clock_->now();
    director->clearNeedsRedraw();
    if (renderer_->wantsAnotherFrame()) director->setNeedsRedraw();
    if (frameDrawn_) frameDrawn_(now, clock_->now());
    if (!presented_) {
        presented_ = true;
        if (firstFrame) firstFrame();
    }
}

void SdlWindow::present(const std::vector<PixelRect>& drawn) {
    if (!renderer_->isSoftware()) {
        SDL_RenderPresent(sdlRenderer_);
        return;
    }
    std::vector<SDL_Rect> rects;
    for (const PixelRect& rect : drawn) rects.push_back(SDL_Rect{rect.x, rect.y, rect.w, rect.h});
    SDL_RenderFlush(sdlRenderer_);
    if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0)
        SDL_RenderPresent(sdlRenderer_);
}

void SdlWindow::touch(TouchPhase phase, int id, const Vec2& designPoint) {
    Director::getInstance()->getEventDispatcher()->dispatchTouches(phase, {TouchPoint{id, designPoint}});
}

void SdlWindow::cancelTouches() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (mouseDown_) {
        mouseDown_ = false;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        const Vec2 at = windowToDesign(Vec2(static_cast<float>(x), static_cast<float>(y)), windowSize(), designSize());
        dispatcher->dispatchTouches(TouchPhase::CANCELLED, {TouchPoint{FingerIds::MOUSE, at}});
    }
}

void SdlWindow::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: closing_ = true; return;
        case SDL_WINDOWEVENT: handleWindowEvent(event); return;
        case SDL_APP_WILLENTERBACKGROUND: enterBackground(); return;
        case SDL_APP_DIDENTERFOREGROUND: enterForeground(); return;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: redrawEverything(); return;
        default: break;
    }
    const Size window = windowSize(), design = designSize();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID || mouseDown_) return;
            mouseDown_ = true;
            touch(TouchPhase::BEGAN, FingerIds::MOUSE,
                  windowToDesign(Vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), window, design));
            return;
        case SDL_MOUSEMOTION:
            if (!mouseDown_ || event.motion.which == SDL_TOUCH_MOUSEID) return;
            touch(TouchPhase::MOVED, FingerIds::MOUSE,
                  windowToDesign(Vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)), window, design));
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
            mouseDown_ = false;
            touch(TouchPhase::ENDED, FingerIds::MOUSE,
                  windowToDesign(Vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), window, design));
            return;
        case SDL_FINGERDOWN:
            touch(TouchPhase::BEGAN, fingers_.press(event.tfinger.fingerId), fingerToDesign(event.tfinger.x, event.tfinger.y, design));
            return;
        case SDL_FINGERMOTION:
            if (const int id = fingers_.find(event.tfinger.fingerId); id >= 0)
                touch(TouchPhase::MOVED, id, fingerToDesign(event.tfinger.x, event.tfinger.y, design));
            return;
        case SDL_FINGERUP:
            if (const int id = fingers_.lift(event.tfinger.fingerId); id >= 0)
                touch(TouchPhase::ENDED, id, fingerToDesign(event.tfinger.x, event.tfinger.y, design));
            return;
        case SDL_TEXTINPUT: routeTextInput(event.text); return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (routeKeyToEditBox(event.key)) return;  // Backspace edits a box, it is not the back key then
            const KeyCode key = engineKeyFor(event.key.keysym.sym);
            if (key == KeyCode::NONE || (event.type == SDL_KEYDOWN && event.key.repeat)) return;
            Director::getInstance()->getEventDispatcher()->dispatchKey(key, event.type == SDL_KEYDOWN);
            return;
        }
        default: return;
    }
}

void SdlWindow::handleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: attachView(); break;
        case SDL_WINDOWEVENT_MINIMIZED: enterBackground(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: enterForeground(); break;
        case SDL_WINDOWEVENT_EXPOSED: redrawEverything(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: cancelTouches(); break;
        default: break;
    }
}

void SdlWindow::enterBackground() {
    if (background_) return;
    // The game's running timers count up to the moment the window goes.
    bringClockUpTo(clock_->now());
    background_ = true;
    cancelTouches();
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void SdlWindow::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
    // The time spent minimised is not game time.
    lastFrame_ = nextFrameAt_ = clock_->now();
    redrawEverything();
}

void SdlWindow::redrawEverything() {
    if (renderer_) renderer_->redrawEverythingNext();
    Director::getInstance()->setNeedsRedraw();
}

}  // namespace eng
