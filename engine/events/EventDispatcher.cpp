/*
 * Delivers touches and keys to menus and listeners. A new touch is offered to menus and one-by-one
 * listeners from the topmost down; the first to accept owns it until it ends, and touches nobody
 * accepted go to the all-at-once listeners as a group. touches_ holds a reference to each touch
 * between phases, and touchOwners_ remembers who took it. Handlers may remove listeners, so
 * dispatching_ counts the dispatches under way, removals only mark a registration while it is
 * above zero, and a listener is checked again before its call.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// Every node of the running scene by its place in the drawing order (a higher
// rank is drawn later, on top); hidden nodes are ranked too, since a listener
// on a hidden node still hears touches.
std::map<const Node*, std::size_t> drawingRanks() {
    std::map<const Node*, std::size_t> ranks;
    Scene* root = Director::getInstance()->getRunningScene();
    // During a transition the running scene is the transition itself, so the nodes ranked are
    // those of the scene coming in.
    if (auto* transition = dynamic_cast<TransitionScene*>(root)) root = transition->getInScene();
    if (!root) return ranks;
    std::vector<const Node*> order;
    // The lambda is passed to itself because it cannot name itself. Children with a negative local
    // order come before their parent and the others after it: children at -1 and 0 give child,
    // parent, child, with ranks 0, 1 and 2. The first loop relies on sortedChildren() being in
    // ascending local order.
    auto visit = [&order](const Node* node, auto& self) -> void {
        const std::vector<Node*> children = node->sortedChildren();
        auto child = children.begin();
        for (; child != children.end() && (*child)->getLocalZOrder() < 0; ++child) self(*child, self);
        order.push_back(node);
        for (; child != children.end(); ++child) self(*child, self);
    };
    visit(root, visit);
    // Stable, so nodes with equal global order keep their order from the tree walk.
    std::stable_sort(order.begin(), order.end(),
                     [](const Node* a, const Node* b) { return a->getGlobalZOrder() < b->getGlobalZOrder(); });
    for (std::size_t i = 0; i < order.size(); ++i) ranks[order[i]] = i;
    return ranks;
}

template <class T>
void retainAll(const std::vector<T*>& objects) {
    for (T* object : objects) object->retain();
}

template <class T>
void releaseAll(const std::vector<T*>& objects) {
    for (T* object : objects) object->release();
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    // Drops an earlier registration, so that a listener has one live entry at most. It has to come
    // before setNode(), because removal clears the node.
    removeEventListener(listener);
    listener->retain();
    listener->setNode(node);
    listeners_.push_back(Registration{listener, 0});
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    removeEventListener(listener);
    listener->retain();
    listener->setNode(nullptr);
    listeners_.push_back(Registration{listener, priority});
}

namespace {

template <class Registrations>
void purge(Registrations& listeners, int dispatching) {
    if (dispatching > 0) return;
    // Out of the list first: a listener's handlers may hold objects whose
    // destructors remove more listeners.
    std::vector<EventListener*> dropped;
    // The predicate also collects the listeners to release; remove_if calls it once per element,
    // so each registration's reference is given back exactly once.
    auto kept = std::remove_if(listeners.begin(), listeners.end(), [&dropped](const auto& registration) {
        if (registration.removed) dropped.push_back(registration.listener);
        return registration.removed;
    });
    listeners.erase(kept, listeners.end());
    releaseAll(dropped);
}

}  // namespace

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    for (Registration& registration : listeners_) {
        if (registration.listener == listener && !registration.removed) {
            registration.removed = true;
            listener->setNode(nullptr);
            forgetOwner(listener);
        }
    }
    purge(listeners_, dispatching_);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node) return;
    for (Registration& registration : listeners_) {
        if (!registration.removed && registration.listener->getNode() == node) {
            registration.removed = true;
            registration.listener->setNode(nullptr);
            forgetOwner(registration.listener);
        }
    }
    purge(listeners_, dispatching_);
}

// The entry stays with a null listener instead of being erased: a touch with an entry counts as
// taken, so its later moves do not reach the all-at-once listeners.
void EventDispatcher::forgetOwner(const EventListener* listener) {
    for (auto& [id, owner] : touchOwners_)
        if (owner.listener == listener) owner.listener = nullptr;
}

void EventDispatcher::removeAllEventListeners() {
    for (Registration& registration : listeners_) {
        registration.removed = true;
        registration.listener->setNode(nullptr);
    }
    purge(listeners_, dispatching_);
    menus_.clear();
    touchOwners_.clear();
    // touches_ is emptied before the releases, so that code run by a release finds no touch in it
    // that was already given back.
    std::map<int, Touch*> touches;
    touches.swap(touches_);
    for (auto& [id, touch] : touches) touch->release();
}

void EventDispatcher::registerMenu(Menu* menu) {
    // Menus are not retained here, so one has to be unregistered before it is destroyed. Null and
    // a second registration are ignored.
    if (menu && std::find(menus_.begin(), menus_.end(), menu) == menus_.end()) menus_.push_back(menu);
}

void EventDispatcher::unregisterMenu(Menu* menu) {
    menus_.erase(std::remove(menus_.begin(), menus_.end(), menu), menus_.end());
    // A touch the menu took stays taken: it must not turn into a table touch.
    for (auto& [id, owner] : touchOwners_)
        if (owner.menu == menu) owner.menu = nullptr;
}

std::vector<EventDispatcher::TouchOwner> EventDispatcher::touchTakers() const {
    const std::map<const Node*, std::size_t> ranks = drawingRanks();
    std::vector<std::pair<std::size_t, TouchOwner>> ranked;
    for (Menu* menu : menus_) {
        auto rank = ranks.find(menu);
        // A menu must pass isVisibleInTree(); the listeners below are not asked for it and hear
        // touches on hidden nodes.
        if (rank != ranks.end() && menu->isRunning() && menu->isEnabled() && menu->isVisibleInTree())
            ranked.emplace_back(rank->second, TouchOwner{menu, nullptr});
    }
    for (const Registration& registration : listeners_) {
        auto* listener = dynamic_cast<EventListenerTouchOneByOne*>(registration.listener);
        if (registration.removed || !listener || !listener->isEnabled() || !listener->onTouchBegan) continue;
        const Node* node = listener->getNode();
        auto rank = node ? ranks.find(node) : ranks.end();
        if (rank != ranks.end() && node->isRunning()) ranked.emplace_back(rank->second, TouchOwner{nullptr, listener});
    }
    // Highest rank first. At equal rank, a menu comes before a listener set on that same menu, as
    // menus were added first and the sort is stable.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<TouchOwner> takers;
    for (const auto& entry : ranked) takers.push_back(entry.second);
    return takers;
}

template <class L>
std::vector<L*> EventDispatcher::orderedListeners() const {
    // Ranking every node of the scene costs a walk of it: worth it only when
    // two listeners on nodes are to be put in order (each move of a drag asks).
    std::size_t onNodeCount = 0;
    for (const Registration& registration : listeners_) {
        auto* listener = dynamic_cast<L*>(registration.listener);
        if (!registration.removed && listener && listener->isEnabled() && listener->getNode()) ++onNodeCount;
    }
    const std::map<const Node*, std::size_t> ranks = onNodeCount > 1 ? drawingRanks() : std::map<const Node*, std::size_t>{};
    std::vector<std::pair<std::size_t, L*>> onNodes;
    std::vector<std::pair<int, L*>> fixed;
    for (const Registration& registration : listeners_) {
        auto* listener = dynamic_cast<L*>(registration.listener);
        if (registration.removed || !listener || !listener->isEnabled()) continue;
        if (Node* node = listener->getNode()) {
            if (!node->isRunning()) continue;
            auto rank = ranks.find(node);
            // Ranks move up by one so that 0 is left for nodes outside the ranked tree: the bottom
            // node of the scene gets 1 and is asked before them. With a single candidate there is
            // nothing to order, and it gets 0.
            onNodes.emplace_back(rank == ranks.end() ? 0 : rank->second + 1, listener);
        } else {
            fixed.emplace_back(registration.fixedPriority, listener);
        }
    }
    std::stable_sort(onNodes.begin(), onNodes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The two orders run opposite ways: nodes from the highest rank down, fixed priorities from
    // the lowest number up, so -1 is called before 5. Listeners on nodes come before the fixed
    // ones.
    std::stable_sort(fixed.begin(), fixed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<L*> ordered;
    for (const auto& entry : onNodes) ordered.push_back(entry.second);
    for (const auto& entry : fixed) ordered.push_back(entry.second);
    return ordered;
}

namespace {

// Asked right before a call, since an earlier handler may have removed or disabled the listener or
// taken its node out of the running scene. The listener is read only once a live registration has
// been found, so a null pointer gives false.
template <class Registrations>
bool stillListening(const Registrations& listeners, const EventListener* listener) {
    for (const auto& registration : listeners)
        if (registration.listener == listener && !registration.removed) {
            const Node* node = listener->getNode();
            return listener->isEnabled() && (!node || node->isRunning());
        }
    return false;
}

}  // namespace

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    const bool ending = phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED;
    ++dispatching_;

    // Menus and one-by-one listeners first, topmost first; what they do not
    // take goes to the all-at-once listeners.
    std::vector<TouchOwner> takers;
    // Worked out once for all points of this call; the references taken below keep the takers
    // alive until the end, whatever the handlers remove.
    if (enabled_ && phase == TouchPhase::BEGAN) takers = touchTakers();
    for (const TouchOwner& taker : takers) {
        if (taker.menu) taker.menu->retain();
        if (taker.listener) taker.listener->retain();
    }

    std::vector<Touch*> forListeners;
    std::vector<std::pair<TouchOwner, Touch*>> forOwners;
    std::vector<int> finished;
    for (const TouchPoint& point : points) {
        if (phase == TouchPhase::BEGAN) {
            // A new id is not recorded, so its later moves and ends are dropped as unknown, even
            // if events are switched on in between.
            if (!enabled_) continue;
            auto old = touches_.find(point.id);
            if (old != touches_.end()) {  // a began without an end: start afresh
                old->second->release();
                touches_.erase(old);
                touchOwners_.erase(point.id);
            }
            Touch* touch = Touch::create(point.id, point.location);
            touch->retain();
            touches_[point.id] = touch;
            bool taken = false;
            for (const TouchOwner& taker : takers) {
                if (taker.menu) {
                    taken = taker.menu->isRunning() && taker.menu->onTouchBegan(touch);
                } else if (stillListening(listeners_, taker.listener)) {
                    Event event;
                    taken = taker.listener->onTouchBegan(touch, &event);
                }
                if (taken) {
                    touchOwners_[point.id] = taker;
                    break;
                }
            }
            // No owner entry is written here, and that absence is what sends the later phases to
            // the all-at-once listeners too.
            if (!taken) forListeners.push_back(touch);
            continue;
        }
        auto known = touches_.find(point.id);
        if (known == touches_.end()) continue;
        Touch* touch = known->second;
        touch->moveTo(point.location);
        // Only noted here: the handlers below still need the touch and its owner.
        if (ending) finished.push_back(point.id);
        auto owner = touchOwners_.find(point.id);
        if (owner != touchOwners_.end()) {
            // An entry with both pointers null is a touch whose taker has gone; it is swallowed.
            if (owner->second.menu || owner->second.listener) forOwners.emplace_back(owner->second, touch);
        } else if (enabled_) {
            forListeners.push_back(touch);
        }
    }
    retainAll(forListeners);

    // While dispatch is off an owner is still told, but a move or an end reaches it as a cancel.
    const bool cancelling = !enabled_ || phase == TouchPhase::CANCELLED;
    for (auto& [owner, touch] : forOwners) {
        if (Menu* menu = owner.menu) {
            menu->retain();  // a pressed button may close the dialog that holds its menu
            if (cancelling)
                menu->onTouchCancelled(touch);
            else if (phase == TouchPhase::MOVED)
                menu->onTouchMoved(touch);
            else
                menu->onTouchEnded(touch);
            menu->release();
        } else if (stillListening(listeners_, owner.listener)) {
            EventListenerTouchOneByOne* listener = owner.listener;
            listener->retain();
            // Copied, so the function stays alive if the handler assigns a new one to the
            // listener.
            std::function<void(Touch*, Event*)> handler = cancelling                    ? listener->onTouchCancelled
                                                          : phase == TouchPhase::MOVED ? listener->onTouchMoved
                                                                                       : listener->onTouchEnded;
            Event event;
            if (handler) handler(touch, &event);
            listener->release();
        }
    }

    // Tested again, because a handler above may have switched dispatch off, as entering a
    // transition does.
    if (enabled_ && !forListeners.empty()) {
        std::vector<EventListenerTouchAllAtOnce*> listeners = orderedListeners<EventListenerTouchAllAtOnce>();
        retainAll(listeners);
        Event event;
        for (EventListenerTouchAllAtOnce* listener : listeners) {
            if (!stillListening(listeners_, listener)) continue;
            EventListenerTouchAllAtOnce::Handler handler;
            switch (phase) {
                case TouchPhase::BEGAN: handler = listener->onTouchesBegan; break;
                case TouchPhase::MOVED: handler = listener->onTouchesMoved; break;
                case TouchPhase::ENDED: handler = listener->onTouchesEnded; break;
                case TouchPhase::CANCELLED: handler = listener->onTouchesCancelled; break;
            }
            if (handler) handler(forListeners, &event);
            if (event.isStopped()) break;
        }
        releaseAll(listeners);
    }
    releaseAll(forListeners);

    for (int id : finished) {
        // Looked up again, as a handler may have called removeAllEventListeners(), which already
        // released the touches.
        auto known = touches_.find(id);
        if (known == touches_.end()) continue;
        Touch* touch = known->second;
        touches_.erase(known);
        touchOwners_.erase(id);
        touch->release();
    }
    for (const TouchOwner& taker : takers) {
        if (taker.menu) taker.menu->release();
        if (taker.listener) taker.listener->release();
    }
    // The count goes down first, or purge() would return at once; in a nested dispatch the
    // outermost call does the purging.
    --dispatching_;
    purge(listeners_, dispatching_);
}

// Keys have no owner: a key release goes to whichever listeners are live at that time, not
// necessarily to the one that got the press. Handlers run in the order of orderedListeners() until
// one stops the event.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) return;
    ++dispatching_;
    std::vector<EventListenerKeyboard*> listeners = orderedListeners<EventListenerKeyboard>();
    retainAll(listeners);
    Event event;
    for (EventListenerKeyboard* listener : listeners) {
        if (!stillListening(listeners_, listener)) continue;
        std::function<void(KeyCode, Event*)> handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) handler(key, &event);
        if (event.isStopped()) break;
    }
    releaseAll(listeners);
    --dispatching_;
    purge(listeners_, dispatching_);
}

}  // namespace eng
