#include "engine/core/View.h"

#include <algorithm>

namespace eng {

void View::setFrameSize(float width, float height) {
    if (width > 0 && height > 0) frameSize_ = Size(width, height);
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width > 0 && height > 0) designSize_ = Size(width, height);
    policy_ = policy;
}

namespace {

// Exact fit stretches each axis on its own; the other policies keep the design's
// proportions with the smaller (everything shown) or larger (no border) scale.
float scaleOnAxis(ResolutionPolicy policy, float own, float sx, float sy) {
    switch (policy) {
        case ResolutionPolicy::EXACT_FIT: return own;
        case ResolutionPolicy::SHOW_ALL: return std::min(sx, sy);
        case ResolutionPolicy::NO_BORDER: return std::max(sx, sy);
    }
    return own;
}

}  // namespace

float View::getScaleX() const {
    const float sx = frameSize_.width / designSize_.width, sy = frameSize_.height / designSize_.height;
    return scaleOnAxis(policy_, sx, sx, sy);
}

float View::getScaleY() const {
    const float sx = frameSize_.width / designSize_.width, sy = frameSize_.height / designSize_.height;
    return scaleOnAxis(policy_, sy, sx, sy);
}

Size View::getVisibleSize() const {
    // Only a policy that crops (no border) shows less than the design area.
    if (policy_ != ResolutionPolicy::NO_BORDER) return designSize_;
    return {frameSize_.width / getScaleX(), frameSize_.height / getScaleY()};
}

Vec2 View::getVisibleOrigin() const {
    const Size visible = getVisibleSize();
    return {(designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2};
}

Vec2 View::windowToEngine(const Vec2& windowPoint) const {
    const float sx = getScaleX(), sy = getScaleY();
    // The design area is centred in the frame (letterboxed or cropped).
    const float offsetX = (frameSize_.width - designSize_.width * sx) / 2;
    const float offsetY = (frameSize_.height - designSize_.height * sy) / 2;
    const float x = (windowPoint.x - offsetX) / sx;
    const float yFromTop = (windowPoint.y - offsetY) / sy;
    return {x, designSize_.height - yFromTop};
}

}  // namespace eng
