#pragma once
// Routes touches and keys. A touch as it begins is offered to the running menus
// and the one-by-one listeners, the node drawn on top first: a menu whose
// enabled, visible item it lands on, or a listener that accepts it, owns it
// until it ends. The all-at-once listeners get only the other touches (and are
// not called when none is left).
#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/events/Touch.h"

namespace eng {

class EventListener;
class EventListenerKeyboard;
class EventListenerTouchAllAtOnce;
class EventListenerTouchOneByOne;
class Menu;
class Node;

enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

struct TouchPoint {
    int id;
    Vec2 location;  // engine coordinates
};

class EventDispatcher {
public:
    ~EventDispatcher();
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);  // retains
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);    // lower first
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    void registerMenu(Menu* menu);    // by Menu::onEnter
    void unregisterMenu(Menu* menu);  // by Menu::onExit
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points);
    void dispatchKey(KeyCode key, bool pressed);
    // Touches now down (for a scripted runner's "ended" without a position).
    std::size_t activeTouchCount() const { return touches_.size(); }

private:
    struct Registration {
        EventListener* listener;
        int fixedPriority;  // used when the listener has no node
        bool removed = false;
    };
    template <class L>
    std::vector<L*> orderedListeners() const;

    // What took a touch as it began. Both are cleared when the taker goes; the
    // touch stays taken all the same: it must not turn into a table touch.
    struct TouchOwner {
        Menu* menu = nullptr;
        EventListenerTouchOneByOne* listener = nullptr;
    };
    // The menus and one-by-one listeners that may take a touch now, top first.
    std::vector<TouchOwner> touchTakers() const;
    void forgetOwner(const EventListener* listener);

    std::vector<Registration> listeners_;
    std::vector<Menu*> menus_;
    std::map<int, Touch*> touches_;         // retained, by id
    std::map<int, TouchOwner> touchOwners_;  // touches taken by a menu or a one-by-one listener
    bool enabled_ = true;
    int dispatching_ = 0;
};

}  // namespace eng
