#pragma once
// One finger (or the mouse) on the screen, in engine coordinates.
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace eng {

class Touch : public Object {
public:
    static Touch* create(int id, const Vec2& location);
    bool init(int id, const Vec2& location);
    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }             // engine coordinates
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    Vec2 getLocationInView() const;  // top-left design coordinates
    void moveTo(const Vec2& location) { previous_ = location_; location_ = location; }

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

class Event {
public:
    virtual ~Event() = default;
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

// Key codes; only the ones the game reads are named. The back key is 6.
enum class KeyCode {
    NONE = 0,
    BACK = 6,
    ENTER = 35,
    SPACE = 59,
    ESCAPE = 64,
    BACKSPACE = 65,
    H = 131,  // the desktop's letter keys the tables answer: a hint, winnable deals only
    W = 146,
};

}  // namespace eng
