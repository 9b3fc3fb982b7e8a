#pragma once
// A window of viewSize onto a larger container that the finger drags.
//
// The scroll view is a layer: its position is its bottom-left corner and its
// content size is the view size; it draws its container only inside that
// rectangle. The content offset is the container's position in the view, 0 at
// the start and negative when scrolled on (the container's left or bottom edge
// is then left of or below the view's).
//
// Touches come through the event dispatcher as an all-at-once listener, so a
// touch that a menu took never reaches the view. A touch that begins inside the
// view is the view's: it stops there and drags the container once it has moved
// a few points. Dragging keeps the offset inside the container's range; a
// scroll to an offset over a duration goes exactly where it was asked and the
// finger does not drag while it runs. The delegate hears of every change of the
// offset.
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace eng {

class Event;
class EventListenerTouchAllAtOnce;
class ScrollView;
class Touch;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // The content offset has changed (a drag, a set offset, a frame of a scroll).
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
};

class ScrollView : public Layer {
public:
    enum class Direction { HORIZONTAL, VERTICAL, BOTH };

    // Points a finger travels before a touch counts as a drag rather than a tap.
    static constexpr float DRAG_THRESHOLD = 8;
    // The duration of setContentOffset(offset, true).
    static constexpr float ANIMATED_SCROLL_SECONDS = 0.15f;

    // With a null container the view makes an empty one.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    using Layer::init;
    bool init(const Size& viewSize, Node* container);
    ~ScrollView() override;
    void onExit() override;
    void cleanup() override;

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return getContentSize(); }
    Node* getContainer() const { return container_; }
    // The size of what is scrolled. A container smaller than the view leaves
    // nothing to scroll along that axis.
    void setContainerSize(const Size& size);
    const Size& getContainerSize() const;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    // Not retained: the delegate is usually the layer that holds the view.
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // With paging, a drag that ends settles on the nearest whole multiple of the
    // view size (within the drag range) over PAGE_SETTLE_SECONDS.
    void setPagingEnabled(bool enabled) { paging_ = enabled; }
    bool isPagingEnabled() const { return paging_; }
    static constexpr float PAGE_SETTLE_SECONDS = 0.2f;

    Vec2 getContentOffset() const;
    // Moves the container at once, or over ANIMATED_SCROLL_SECONDS.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Moves the container to `offset` over `seconds`, telling the delegate every
    // frame; the last report has the offset exactly. A new scroll replaces one under way.
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    bool isScrollAnimating() const { return animating_; }
    // The range a drag keeps the offset in: min is the offset that shows the
    // container's far end, max is (0, 0).
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    bool isDragging() const { return trackedTouch_ != nullptr; }
    bool isTouchMoved() const { return touchMoved_; }
    // The view's rectangle in world (engine) coordinates.
    Rect getViewRectInWorld() const;

protected:
    // Called after every change of the offset, before the delegate.
    virtual void onScroll() {}
    // A touch that began in the view ended without dragging; `touch` is in world coordinates.
    virtual void onTapped(Touch* touch) { (void)touch; }

private:
    void touchesBegan(const std::vector<Touch*>& touches, Event* event);
    void touchesMoved(const std::vector<Touch*>& touches, Event* event);
    void touchesEnded(const std::vector<Touch*>& touches, Event* event, bool cancelled);
    bool tracks(const std::vector<Touch*>& touches) const;
    void dragBy(Vec2 delta);
    void placeContainer(const Vec2& offset);
    void animationFrame(float dt);
    void stopScrollAnimation();
    void clearTouch();
    void settleOnPage();

    Node* container_ = nullptr;
    Direction direction_ = Direction::BOTH;
    ScrollViewDelegate* delegate_ = nullptr;
    EventListenerTouchAllAtOnce* touchListener_ = nullptr;
    bool touchEnabled_ = true;
    bool paging_ = false;
    Touch* trackedTouch_ = nullptr;  // retained while it is down
    bool touchMoved_ = false;
    bool animating_ = false;
    Vec2 animationStart_, animationTarget_;
    double animationElapsed_ = 0, animationDuration_ = 0;
};

}  // namespace eng
