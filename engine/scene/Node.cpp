/*
 * Keeps a tree of reference-counted nodes. A parent holds one reference to each child and each
 * child points back without one, so adding and detaching must keep both sides in step. Setters
 * that change how a node is drawn store the value and ask the director for a redraw, and
 * transforms are computed afresh from those fields on each request. Actions and timed callbacks
 * live in the director's managers under the node's address: onEnter resumes them, onExit pauses
 * them, and cleanup or destruction removes them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace eng {
namespace {

// One counter serves all nodes. The constructor, addChild and setLocalZOrder each draw a new
// number, so a later arrival has the larger one and sortedChildren can break ties between equal
// z-orders.
unsigned nextOrderOfArrival() {
    static unsigned counter = 0;
    return ++counter;
}

// Children may add or remove children while they are told about a change; keep
// each alive and visit the ones there were when the walk began.
template <class F>
void forEachChildSafely(const std::vector<Node*>& children, F&& visit) {
    std::vector<Node*> snapshot = children;
    // The whole snapshot is retained before the first visit, because visiting one child may remove
    // a sibling that comes later in the walk.
    for (Node* child : snapshot) child->retain();
    for (Node* child : snapshot) visit(child);
    for (Node* child : snapshot) child->release();
}

ActionManager& actions() { return *Director::getInstance()->getActionManager(); }
Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }

}  // namespace

Node::Node() : orderOfArrival_(nextOrderOfArrival()) {}

Node* Node::create() {
    Node* node = new Node();
    if (!node->init()) {
        // Deleted directly, because the node has not been handed to autorelease yet.
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

Node::~Node() {
    Director* director = Director::getInstance();
    // The managers know this node by its address, so their entries must go before the memory does.
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<Node*> children;
    // The list is emptied first, so nothing that runs during the releases finds a half-released
    // child in it. A child that someone else retains lives on, hence its parent pointer is
    // cleared. No onExit is sent to the children from here.
    children.swap(children_);
    for (Node* child : children) {
        child->parent_ = nullptr;
        child->release();
    }
    if (userObject_) userObject_->release();
}

// --- children ---

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    if (child->parent_) {
        log("Node", "addChild: the node already has a parent; not added again");
        return;
    }
    if (child == this) return;
    // This reference is given back in detachChild or in the destructor.
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZOrder;
    // A fresh number puts a node that is removed and added again above its siblings of the same
    // z-order, whatever its age.
    child->orderOfArrival_ = nextOrderOfArrival();
    children_.push_back(child);
    markDirty();
    // Entering comes last, so the child's onEnter already sees its parent, z-order and place in
    // the list. Under a parent that is not running, the child waits for the parent's own onEnter
    // to reach it.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before the add, so that the child's onEnter can already be found by tag or read its own
    // tag.
    if (child) child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->name_ = name;
    addChild(child, localZOrder);
}

void Node::removeChild(Node* child, bool cleanup) {
    // Only direct children are found; a null pointer, a stranger or a grandchild is ignored.
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found != children_.end()) detachChild(static_cast<std::size_t>(found - children_.begin()), cleanup);
}

void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = children_[index];
    child->retain();  // alive through its onExit, whatever it removes
    // The exit calls run while the child is still linked, so its handlers can reach the parent and
    // its siblings.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child's actions and callbacks stay in the managers, paused by onExit,
    // and carry on when the child enters a running tree again.
    if (cleanup) child->cleanup();
    // The child may have rearranged our children while it exited.
    auto found = std::find(children_.begin(), children_.end(), child);
    // The index may be stale by now, and the child may even have removed itself, in which case the
    // list's reference is already gone and must not be released twice.
    if (found != children_.end()) {
        children_.erase(found);
        child->parent_ = nullptr;
        child->release();
    }
    markDirty();
    // Balances the retain at the top. It can destroy the child, so nothing may use the pointer
    // after it.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Takes the last child each time and looks at the list anew, so children that are added or removed
// by an exiting child are dealt with too.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Searches direct children in insertion order; with duplicate tags the first one added wins.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

// Works on a copy, so children_ keeps its insertion order. Children with (z, arrival) of (1, 5),
// (0, 9) and (1, 3) come out as (0, 9), (1, 3), (1, 5).
std::vector<Node*> Node::sortedChildren() const {
    std::vector<Node*> sorted = children_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    return sorted;
}

// --- placement ---

void Node::setPosition(const Vec2& position) {
    if (position == position_) return;
    position_ = position;
    markDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor == anchor_) return;
    anchor_ = anchor;
    markDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    markDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float sx, float sy) {
    if (sx == scaleX_ && sy == scaleY_) return;
    scaleX_ = sx;
    scaleY_ = sy;
    markDirty();
}

void Node::setScaleX(float sx) { setScale(sx, scaleY_); }
void Node::setScaleY(float sy) { setScale(scaleX_, sy); }

void Node::setRotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    markDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == ignoreAnchorForPosition_) return;
    ignoreAnchorForPosition_ = ignore;
    markDirty();
}

void Node::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    markDirty();
}

void Node::setClippingToBounds(bool clip) {
    if (clip == clippingToBounds_) return;
    clippingToBounds_ = clip;
    markDirty();
}

// Walks from this node to the root and tests the point in each clipping node's own space, so
// rotation and scale are taken into account. One miss is enough for false; with no clipping node
// on the way the answer is true.
bool Node::isWorldPointInsideClipping(const Vec2& worldPoint) const {
    for (const Node* node = this; node; node = node->parent_) {
        if (!node->clippingToBounds_) continue;
        const Vec2 local = node->convertToNodeSpace(worldPoint);
        if (!Rect(0, 0, node->contentSize_.width, node->contentSize_.height).containsPoint(local)) return false;
    }
    return true;
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    // A node moved to a z-order goes on top of the nodes already there.
    orderOfArrival_ = nextOrderOfArrival();
    markDirty();
}

void Node::setGlobalZOrder(float z) {
    if (z == globalZ_) return;
    globalZ_ = z;
    markDirty();
}

void Node::setColor(const Color3B& color) {
    if (color == color_) return;
    color_ = color;
    markDirty();
}

void Node::setOpacity(uint8_t opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    markDirty();
}

void Node::setUserObject(Object* object) {
    // Retaining the new object before releasing the old one keeps it alive when both are the same.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

void Node::markDirty() const { Director::getInstance()->setNeedsRedraw(); }

// --- geometry ---

AffineTransform Node::getNodeToParentTransform() const {
    const double radians = static_cast<double>(rotation_) * M_PI / 180.0;
    const float cosine = static_cast<float>(std::cos(radians)), sine = static_cast<float>(std::sin(radians));
    // Clockwise rotation in a y-up space, applied after the scale.
    AffineTransform t;
    // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0, so the point (1, 0) turns
    // to (0, -1), which is clockwise with y up.
    t.a = cosine * scaleX_;
    t.b = -sine * scaleX_;
    t.c = sine * scaleY_;
    t.d = cosine * scaleY_;
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = position_;
    if (ignoreAnchorForPosition_) origin = origin + anchor;
    // Shifts the result so that the anchor lands on origin. With position (100, 50), size 40 x 20,
    // anchor (0.5, 0.5), scale 2 and no rotation, the anchor is (20, 10) and the corner goes to
    // (60, 30); when the anchor is ignored for position it goes to (80, 40).
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // The order matters: the node's own transform applies first, then its parent's, and so on up
    // to the root.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- lifecycle ---

void Node::onEnter() {
    // Set before the walk, so a child added by another child's onEnter is entered at once by
    // addChild. The running_ test below then keeps a child from being entered twice.
    running_ = true;
    forEachChildSafely(children_, [](Node* child) {
        if (!child->running_) child->onEnter();
    });
    resume();
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSafely(children_, [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChildSafely(children_, [](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    pause();
    // Cleared before the children are told, so a node that one of them adds here is not entered.
    running_ = false;
    forEachChildSafely(children_, [](Node* child) {
        if (child->running_) child->onExit();
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildSafely(children_, [](Node* child) { child->cleanup(); });
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Added paused while the node is off stage; the resume in onEnter starts it.
    actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action) actions().removeAction(action);
}

void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const { return actions().getNumberOfRunningActionsInTarget(this); }

// --- scheduled callbacks ---

void Node::schedule(const ScheduleCallback& callback, float interval, const std::string& key) {
    scheduler().schedule(callback, this, interval, Scheduler::REPEAT_FOREVER, -1, !running_, key);
}

void Node::schedule(const ScheduleCallback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key) {
    // No interval and no repeats leave a single call after the delay.
    scheduler().schedule(callback, this, 0, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

void Node::scheduleUpdate() {
    // The callback holds a bare pointer to this node, so it must not outlive it; the destructor
    // asks the scheduler to drop what it holds for this target.
    scheduler().scheduleUpdate(this, [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::update(float dt) { (void)dt; }

// Affects this node alone. Children are paused and resumed through their own onExit and onEnter.
void Node::pause() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

}  // namespace eng
