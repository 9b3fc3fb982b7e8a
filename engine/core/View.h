#pragma once
// The window (or screen) the design space is shown on. With the exact-fit policy
// the design area is stretched over the whole frame, x and y scaled independently.
#include "engine/base/Geometry.h"

namespace eng {

enum class ResolutionPolicy { EXACT_FIT, SHOW_ALL, NO_BORDER };

class View {
public:
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const;  // frame pixels per design point
    float getScaleY() const;
    // A window point (top-left origin, frame pixels) in engine coordinates.
    Vec2 windowToEngine(const Vec2& windowPoint) const;

private:
    Size frameSize_{1280, 800};
    Size designSize_{1280, 800};
    ResolutionPolicy policy_ = ResolutionPolicy::EXACT_FIT;
};

}  // namespace eng
