/*
 * Starts each touch with equal current, previous and start locations, so getDelta() is zero until
 * the first moveTo().
 */
#include "engine/events/Touch.h"

#include "engine/core/Director.h"

namespace eng {

Touch* Touch::create(int id, const Vec2& location) { return createAutoreleased<Touch>(id, location); }

bool Touch::init(int id, const Vec2& location) {
    id_ = id;
    location_ = previous_ = start_ = location;
    return true;
}

Vec2 Touch::getLocationInView() const {
    // Flips y: with a visible height of 640, engine y 100 becomes 540.
    return {location_.x, Director::getInstance()->getVisibleSize().height - location_.y};
}

}  // namespace eng
