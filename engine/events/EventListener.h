#pragma once
// Listeners. A listener bound to a node hears events only while that node is
// running and not paused; node listeners are asked in drawing order, the node
// drawn on top first.
#include <functional>
#include <vector>

#include "engine/base/Object.h"
#include "engine/events/Touch.h"

namespace eng {

class Node;

class EventListener : public Object {
public:
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }
    void setNode(Node* node) { node_ = node; }  // by the dispatcher

private:
    bool enabled_ = true;
    Node* node_ = nullptr;
};

// Gets every touch that no menu or one-by-one listener took, all touches of a phase at once.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    bool init() { return true; }
    using Handler = std::function<void(const std::vector<Touch*>&, Event*)>;
    Handler onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled;
};

// Asked for each touch as it begins, together with the menus, the node drawn on
// top first (widgets such as sliders and check boxes). A listener whose
// onTouchBegan answers true owns the touch until it ends: menus below it and the
// all-at-once listeners never see it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved, onTouchEnded, onTouchCancelled;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    bool init() { return true; }
    std::function<void(KeyCode, Event*)> onKeyPressed, onKeyReleased;
};

}  // namespace eng
