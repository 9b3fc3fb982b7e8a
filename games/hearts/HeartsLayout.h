#pragma once
// Where things are on the Hearts table. Hand and trick places are engine
// coordinates of card centres on the 1280 x 800 layer; buttons, pictures and
// labels are in the layer's top-left coordinates (placed by the base layer).
#include "engine/base/Geometry.h"

namespace hearts::layout {

constexpr float CARD_SCALE = 1.6f;  // every card picture, and its touch box

// Hands: position i of each seat, 0 to 12.
inline eng::Vec2 handPlace(int seat, int i, float width, float height) {
    const float step = static_cast<float>(i);
    switch (seat) {
        case 0: return {70 * step + static_cast<float>((static_cast<int>(width) - 910) / 2) + 40, height - 690};
        case 1: return {110, height - 140 - 33 * step};
        case 2: return {350 + 50 * step, height - 140};
        default: return {width - 100, height - 140 - 33 * step};
    }
}

// The card each seat puts into the trick.
inline eng::Vec2 trickPlace(int seat) {
    switch (seat) {
        case 0: return {600, 300};
        case 1: return {500, 400};
        case 2: return {600, 500};
        default: return {700, 400};
    }
}

// A trick leaves the table towards its winner, keeping its other coordinate.
inline eng::Vec2 clearedPlace(int winner, const eng::Vec2& from, float width, float height) {
    switch (winner) {
        case 0: return {from.x, 0};
        case 1: return {0, from.y};
        case 2: return {from.x, height};
        default: return {width, from.y};
    }
}

// A card marked for the exchange moves this far towards the middle.
constexpr float SELECT_SHIFT = 30;
inline eng::Vec2 selectShift(int seat) {
    switch (seat) {
        case 0: return {0, SELECT_SHIFT};
        case 1: return {SELECT_SHIFT, 0};
        case 2: return {0, -SELECT_SHIFT};
        default: return {-SELECT_SHIFT, 0};
    }
}

// Name and total labels (top-left coordinates of their centres).
struct SeatLabels {
    float nameX, totalX, y;
};
inline SeatLabels seatLabels(int seat, float width) {
    switch (seat) {
        case 0: return {650, 730, 590};
        case 1: return {90, 170, 50};
        case 2: return {width / 2, width / 2 + 90, 50};
        default: return {1150, 1230, 50};
    }
}

// The deck before the deal: the k-th picture from the last card of the deal
// deck has its top-left corner here, so the deck shows slightly stepped.
inline eng::Vec2 deckPicture(int k, float width, float height) {
    const float step = 0.5f * static_cast<float>(k);
    return {width / 2 + 15 - step, height / 2 + 8 - step};
}

constexpr float PAUSE_X = 45, PAUSE_Y = 650;
constexpr float HELP_RIGHT = 151, HELP_Y = 650;
constexpr float BUTTON_SCALE = 0.7f;
constexpr float HINT_X = 200, HINT_Y = 650;
// The pointer first moves to (560, H - 560), then bobs between H - 560 and H - 590.
constexpr float HINT_FIRST_X = 560;
constexpr float HINT_HIGH = 560, HINT_LOW = 590;
constexpr float HINT_AIM_OFFSET = 10;

}  // namespace hearts::layout
