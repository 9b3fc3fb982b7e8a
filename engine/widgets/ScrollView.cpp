/*
 * Slides a container node behind a clipped window, either under a finger or over time. Touch
 * handlers share one tracked touch: its moves go through dragBy, and lifting it ends in a tap or,
 * with paging on, in a timed scroll to a page. Jumps, drags and scroll frames all meet in
 * placeContainer, which moves the container and then reports the change. No offset is stored apart
 * from the container's own position, so reading the offset reads that node.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace eng {
namespace {

constexpr const char* SCROLL_ANIMATION_KEY = "ScrollView.scroll";

float clampInto(float value, float low, float high) { return std::min(std::max(value, low), high); }

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createAutoreleased<ScrollView>(viewSize, container);
}

bool ScrollView::init(const Size& viewSize, Node* container) {
    // The container is retained besides being added as a child, so container_ stays valid even if
    // it is taken out of the tree. Its anchor is put at zero because the offset is read straight
    // from its position, which must therefore mean its bottom-left corner.
    if (!Layer::init()) return false;
    container_ = container ? container : Node::create();
    container_->retain();
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2::ZERO);
    container_->setPosition(Vec2::ZERO);
    addChild(container_);
    setAnchorPoint(Vec2::ZERO);
    setViewSize(viewSize);
    setClippingToBounds(true);

    touchListener_ = EventListenerTouchAllAtOnce::create();
    touchListener_->retain();
    touchListener_->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event* event) {
        touchesBegan(touches, event);
    };
    touchListener_->onTouchesMoved = [this](const std::vector<Touch*>& touches, Event* event) {
        touchesMoved(touches, event);
    };
    touchListener_->onTouchesEnded = [this](const std::vector<Touch*>& touches, Event* event) {
        touchesEnded(touches, event, false);
    };
    touchListener_->onTouchesCancelled = [this](const std::vector<Touch*>& touches, Event* event) {
        touchesEnded(touches, event, true);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
    return true;
}

// The listener's callbacks capture this, so it is taken off the dispatcher before the view's own
// reference to it goes.
ScrollView::~ScrollView() {
    if (touchListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
    }
    if (trackedTouch_) trackedTouch_->release();
    if (container_) container_->release();
}

// Drops a touch still held, with no tap and no page settling; without this the view would go on
// ignoring new touches until the old one ended.
void ScrollView::onExit() {
    clearTouch();
    Layer::onExit();
}

// Clears animating_ together with the scheduled frame; a flag left set would keep moves from
// dragging.
void ScrollView::cleanup() {
    stopScrollAnimation();
    Layer::cleanup();
}

void ScrollView::setViewSize(const Size& size) { Node::setContentSize(size); }

void ScrollView::setContainerSize(const Size& size) { container_->setContentSize(size); }

const Size& ScrollView::getContainerSize() const { return container_->getContentSize(); }

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    // Lets go of a drag in progress where it stands. A timed scroll is not affected and runs on.
    if (!enabled) clearTouch();
}

Vec2 ScrollView::getContentOffset() const { return container_->getPosition(); }

// The scaled container size counts, not the plain one. A view 320 wide over a container 400 wide
// at scale 2 gives 320 - 800 = -480; a container 200 wide would give 120, which is cut to 0 so
// that it cannot be dragged.
Vec2 ScrollView::minContainerOffset() const {
    const Size& view = getViewSize();
    const Size& content = getContainerSize();
    return {std::min(0.0f, view.width - content.width * container_->getScaleX()),
            std::min(0.0f, view.height - content.height * container_->getScaleY())};
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2::ZERO; }

Rect ScrollView::getViewRectInWorld() const {
    const Size& view = getViewSize();
    return getNodeToWorldTransform().apply(Rect(0, 0, view.width, view.height));
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, ANIMATED_SCROLL_SECONDS);
        return;
    }
    stopScrollAnimation();
    placeContainer(offset);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    // Zero, negative and NaN durations all jump at once, which also keeps animationFrame from
    // dividing by zero. Passing false here matters, since true would call straight back into this
    // method.
    if (!(seconds > 0)) {
        setContentOffset(offset, false);
        return;
    }
    stopScrollAnimation();
    animating_ = true;
    animationStart_ = getContentOffset();
    animationTarget_ = offset;
    animationElapsed_ = 0;
    animationDuration_ = seconds;
    schedule([this](float dt) { animationFrame(dt); }, 0, SCROLL_ANIMATION_KEY);
}

void ScrollView::animationFrame(float dt) {
    RefPtr<ScrollView> keepAlive(this);  // the delegate may let go of the view
    animationElapsed_ += static_cast<double>(dt);
    const double t = std::min(1.0, animationElapsed_ / animationDuration_);
    if (t >= 1.0) {
        // Stopped before the last report, so the delegate finds no scroll running and can start
        // another from its callback without this one cancelling it.
        stopScrollAnimation();
        placeContainer(animationTarget_);  // exactly the offset asked for
        return;
    }
    const auto progress = static_cast<float>(t);
    // Worked out from the start offset and the elapsed share, not added up frame by frame, so
    // rounding does not build up. From 0 to -300 over 0.2 seconds, the frame at 0.05 seconds
    // places the container at -75.
    placeContainer(animationStart_ + (animationTarget_ - animationStart_) * progress);
}

void ScrollView::stopScrollAnimation() {
    if (!animating_) return;
    animating_ = false;
    unschedule(SCROLL_ANIMATION_KEY);
}

// The position is set first, so both onScroll and the delegate read the new offset. The delegate
// may release the view, hence callers that run on from a touch or a frame hold a reference.
void ScrollView::placeContainer(const Vec2& offset) {
    container_->setPosition(offset);
    onScroll();
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

// --- touches ---

void ScrollView::touchesBegan(const std::vector<Touch*>& touches, Event* event) {
    // One finger at a time: while a touch is tracked, later ones are neither taken nor stopped
    // here.
    if (!touchEnabled_ || trackedTouch_ || !isVisibleInTree()) return;
    const Rect view = getViewRectInWorld();
    for (Touch* touch : touches) {
        const Vec2 point = touch->getLocation();
        if (!view.containsPoint(point) || !isWorldPointInsideClipping(point)) continue;
        trackedTouch_ = touch;
        trackedTouch_->retain();
        touchMoved_ = false;
        event->stopPropagation();  // what lies under the view does not get it too
        return;
    }
}

bool ScrollView::tracks(const std::vector<Touch*>& touches) const {
    return trackedTouch_ && std::find(touches.begin(), touches.end(), trackedTouch_) != touches.end();
}

void ScrollView::touchesMoved(const std::vector<Touch*>& touches, Event* event) {
    if (!tracks(touches)) return;
    event->stopPropagation();
    // This comes before the threshold test, so a touch that moves only while a scroll runs is not
    // marked as moved and still ends as a tap.
    if (animating_) return;  // a scroll under way runs to its offset
    if (!touchMoved_) {
        // Measured from where the touch began, so slow movement adds up to the threshold too. Once
        // it is passed, touchMoved_ stays set even if the finger comes back.
        if (trackedTouch_->getLocation().distance(trackedTouch_->getStartLocation()) < DRAG_THRESHOLD) return;
        touchMoved_ = true;
    }
    RefPtr<ScrollView> keepAlive(this);
    dragBy(trackedTouch_->getDelta());
}

void ScrollView::dragBy(Vec2 delta) {
    if (direction_ == Direction::HORIZONTAL) delta.y = 0;
    if (direction_ == Direction::VERTICAL) delta.x = 0;
    const Vec2 current = getContentOffset();
    const Vec2 low = minContainerOffset(), high = maxContainerOffset();
    // The range is widened to the current offset, so that a view scrolled past
    // its end by an animated scroll does not jump when the finger takes it.
    const Vec2 wanted(clampInto(current.x + delta.x, std::min(low.x, current.x), std::max(high.x, current.x)),
                      clampInto(current.y + delta.y, std::min(low.y, current.y), std::max(high.y, current.y)));
    // A drag against an end, or across a locked axis, changes nothing and so reports nothing.
    if (wanted == current) return;
    placeContainer(wanted);
}

void ScrollView::touchesEnded(const std::vector<Touch*>& touches, Event* event, bool cancelled) {
    if (!tracks(touches)) return;
    event->stopPropagation();
    RefPtr<ScrollView> keepAlive(this);
    // clearTouch releases the view's reference, so this one keeps the touch alive for onTapped.
    // Clearing first means that onTapped already sees the view as free, and both flags have to be
    // read before it.
    RefPtr<Touch> touch(trackedTouch_);
    const bool tapped = !cancelled && !touchMoved_;
    const bool dragged = touchMoved_;
    clearTouch();
    if (tapped) onTapped(touch);
    if (dragged && paging_) settleOnPage();
}

void ScrollView::settleOnPage() {
    const Size& view = getViewSize();
    const Vec2 offset = getContentOffset();
    const Vec2 low = minContainerOffset(), high = maxContainerOffset();
    auto nearestPage = [](float value, float page, float lowest, float highest) {
        // A view with no extent along an axis has no pages there, and the offset stays as it is,
        // without a division by zero.
        if (!(page > 0)) return value;
        // With a view 320 wide, -500 / 320 rounds to -2, giving -640. If the container ends at
        // -600, the clamp stops there, so the last page may be a partial one.
        return clampInto(std::round(value / page) * page, lowest, highest);
    };
    const Vec2 page(nearestPage(offset.x, view.width, low.x, high.x), nearestPage(offset.y, view.height, low.y, high.y));
    if (page != offset) setContentOffsetInDuration(page, PAGE_SETTLE_SECONDS);
}

void ScrollView::clearTouch() {
    if (trackedTouch_) trackedTouch_->release();
    trackedTouch_ = nullptr;
    touchMoved_ = false;
}

}  // namespace eng
