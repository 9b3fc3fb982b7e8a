#pragma once
// The scene-graph node: placement, children, actions and scheduled callbacks.
//
// Transform of a node into its parent: position + (ignoreAnchorPointForPosition ?
// anchorInPoints : 0) + Rotate(rotation) * Scale(sx, sy) * (p - anchorInPoints).
// So a normal node (picture, label) sits with its anchor point at its position,
// and a layer or scene (which ignore the anchor for position) has its bottom-left
// corner at its position and scales and rotates about its anchor point.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace eng {

class Action;
class Touch;

class Node : public Object {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // --- children (retained) ---
    virtual void addChild(Node* child);  // z-order 0
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // cleanup = true also stops the child's actions and scheduled callbacks.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // In insertion order; drawing sorts by local z-order (stable).
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // Children sorted by local z-order, ties in insertion order: the drawing order.
    std::vector<Node*> sortedChildren() const;

    // --- placement ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float scale);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    float getScale() const { return scaleX_; }  // the x scale, as scale actions use it
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees);  // clockwise, in degrees
    float getRotation() const { return rotation_; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // The node and its children are drawn only inside the node's content
    // rectangle, and menu items outside it take no touch (scroll views).
    void setClippingToBounds(bool clip);
    bool isClippingToBounds() const { return clippingToBounds_; }
    // False when `worldPoint` lies outside the rectangle of a clipping ancestor
    // (or of this node, when it clips): the point cannot be seen on this node.
    bool isWorldPointInsideClipping(const Vec2& worldPoint) const;
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    void setGlobalZOrder(float z);  // drawn above every node of a lower global z-order
    float getGlobalZOrder() const { return globalZ_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    // A retained object the owner attaches (for example a card record).
    void setUserObject(Object* object);
    Object* getUserObject() const { return userObject_; }

    // --- geometry ---
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's coordinates.
    Rect getBoundingBox() const;

    // --- lifecycle (called by the director and by the parent) ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and scheduled callbacks of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // True when this node and every ancestor are visible.
    bool isVisibleInTree() const;

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- scheduled callbacks (keys are per node) ---
    using ScheduleCallback = std::function<void(float)>;
    // Every `interval` seconds (0 = every frame); the first call after `interval`.
    void schedule(const ScheduleCallback& callback, float interval, const std::string& key);
    // Repeats `repeat` more times after the first (UINT_MAX forever); first after `delay`.
    void schedule(const ScheduleCallback& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    // Once, after `delay` seconds; a delay of 0 runs it on the next frame.
    void scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame before the other callbacks.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Pauses / resumes this node's actions and callbacks.
    void pause();
    void resume();

protected:
    Node();
    void setParent(Node* parent) { parent_ = parent; }
    void markDirty() const;

private:
    void detachChild(std::size_t index, bool cleanup);

    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;
    bool clippingToBounds_ = false;
    bool running_ = false;
    int localZ_ = 0;
    float globalZ_ = 0;
    unsigned orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;
    Color3B color_;
    uint8_t opacity_ = 255;
    Object* userObject_ = nullptr;
};

}  // namespace eng
