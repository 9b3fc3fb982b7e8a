#pragma once
// How window input becomes engine input under the exact-fit policy: window
// points map to design points with x and y scaled independently (origin moved
// from the top-left to the bottom-left), and the keys the game reads map to
// engine key codes.
#include <SDL_keycode.h>

#include <cstdint>
#include <map>

#include "engine/base/Geometry.h"
#include "engine/events/Touch.h"

namespace eng {

// A point of a window of `windowSize` (top-left origin, window units) in design coordinates.
Vec2 windowToDesign(const Vec2& windowPoint, const Size& windowSize, const Size& designSize);

// A touch-screen finger at normalised window coordinates (0..1, top-left origin).
Vec2 fingerToDesign(float x, float y, const Size& designSize);

// Escape, Backspace and the Android back key are the back key; NONE for keys the game does not read.
KeyCode engineKeyFor(SDL_Keycode key);

// Small touch ids for the fingers down: the mouse is touch 0, fingers count
// from 1, and an id is reused once its finger is lifted.
class FingerIds {
public:
    static constexpr int MOUSE = 0;
    int press(int64_t finger);
    int find(int64_t finger) const;  // -1 when that finger is not down
    int lift(int64_t finger);        // -1 when that finger is not down
    std::size_t count() const { return ids_.size(); }

private:
    std::map<int64_t, int> ids_;
};

}  // namespace eng
