/*
 * Translates window input for the engine: points to design coordinates, SDL keys to engine keys,
 * and SDL's finger ids to small touch ids. FingerIds holds the only state, an entry for each
 * finger from press to lift.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <set>

namespace eng {

Vec2 windowToDesign(const Vec2& windowPoint, const Size& windowSize, const Size& designSize) {
    if (!(windowSize.width > 0) || !(windowSize.height > 0)) return Vec2::ZERO;
    // In a 640 x 400 window over a 1280 x 800 design, (160, 100) becomes (320, 800 - 200 = 600).
    return {windowPoint.x * designSize.width / windowSize.width,
            designSize.height - windowPoint.y * designSize.height / windowSize.height};
}

Vec2 fingerToDesign(float x, float y, const Size& designSize) {
    return {x * designSize.width, (1.0f - y) * designSize.height};
}

KeyCode engineKeyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: return KeyCode::BACK;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::ENTER;
        case SDLK_SPACE: return KeyCode::SPACE;
        case SDLK_h: return KeyCode::H;
        case SDLK_w: return KeyCode::W;
        default: return KeyCode::NONE;
    }
}

int FingerIds::press(int64_t finger) {
    if (int known = find(finger); known >= 0) return known;
    std::set<int> used;
    for (const auto& [f, id] : ids_) used.insert(id);
    // The lowest free id: with 1 and 3 in use, the next finger gets 2.
    int id = MOUSE + 1;
    while (used.count(id)) ++id;
    ids_[finger] = id;
    return id;
}

int FingerIds::find(int64_t finger) const {
    auto found = ids_.find(finger);
    return found == ids_.end() ? -1 : found->second;
}

int FingerIds::lift(int64_t finger) {
    // Looked up before the erase, which forgets it.
    const int id = find(finger);
    ids_.erase(finger);
    return id;
}

}  // namespace eng
