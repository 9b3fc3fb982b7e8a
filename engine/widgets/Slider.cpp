/*
 * Turns a touch along a track into a value between a minimum and a maximum, and draws that value
 * as a thumb position and a partly uncovered progress picture. A touch goes through valueAt to
 * moveTo, which sets the value and calls back if it changed. Code that calls setValue or setRange
 * gets the same clamping and layout but no callback. The drawing is derived from the value in
 * layOut, so value and picture are changed together.
 */
#include "engine/widgets/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"

namespace eng {

Slider* Slider::create(const std::string& trackImage, const std::string& progressImage,
                       const std::string& thumbImage) {
    return createAutoreleased<Slider>(trackImage, progressImage, thumbImage);
}

bool Slider::init(const std::string& trackImage, const std::string& progressImage, const std::string& thumbImage) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    track_ = Sprite::create(trackImage);
    track_->setAnchorPoint(Vec2::ZERO);
    addChild(track_, 0);
    // The track picture sets the slider's size, which layout and touch mapping both measure
    // against.
    setContentSize(track_->getContentSize());

    progressWindow_ = Node::create();
    progressWindow_->setAnchorPoint(Vec2::ZERO);
    // The progress picture keeps its full size inside this clipping node; changing the node's
    // width uncovers more or less of it without stretching it.
    progressWindow_->setClippingToBounds(true);
    addChild(progressWindow_, 1);
    progress_ = Sprite::create(progressImage);
    progress_->setAnchorPoint(Vec2::ZERO);
    progressWindow_->addChild(progress_);

    thumb_ = Sprite::create(thumbImage);
    thumb_->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(thumb_, 2);

    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->retain();
    touchListener_->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
    touchListener_->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch); };
    touchListener_->onTouchEnded = [this](Touch*, Event*) { touchEnded(); };
    touchListener_->onTouchCancelled = [this](Touch*, Event*) { touchEnded(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
    // Needs the progress window and the thumb, so it comes after both are made.
    layOut();
    return true;
}

Slider::~Slider() {
    if (touchListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
    }
    if (tracking_) tracking_->release();
}

void Slider::onExit() {
    touchEnded();
    Node::onExit();
}

void Slider::setValue(float value) {
    // NaN would pass through the clamp below unchanged and end up in the layout.
    if (std::isnan(value)) return;
    value_ = std::min(std::max(value, minimum_), maximum_);
    layOut();
}

void Slider::setRange(float minimum, float maximum) {
    if (!(minimum <= maximum)) return;  // NaN too
    minimum_ = minimum;
    maximum_ = maximum;
    // Clamps the old value into the new range and redraws: 80 becomes 50 when the range shrinks to
    // 0..50. An unchanged value still has to be laid out, as its share of the track differs.
    setValue(value_);
}

void Slider::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) touchEnded();
}

void Slider::layOut() {
    const Size& size = getContentSize();
    const float range = maximum_ - minimum_;
    // A range of zero width puts the thumb at the start instead of dividing by zero. A value of 25
    // in 0..100 on a track 200 wide gives x = 50.
    const float fraction = range > 0 ? (value_ - minimum_) / range : 0;
    const float x = size.width * fraction;
    progressWindow_->setContentSize(Size(x, size.height));
    thumb_->setPosition(Vec2(x, size.height / 2));
}

bool Slider::touchBegan(Touch* touch) {
    if (!enabled_ || tracking_ || !isVisibleInTree()) return false;
    const Vec2 world = touch->getLocation();
    if (!isWorldPointInsideClipping(world)) return false;
    // The track, widened by the thumb where it stands out past the ends and edges.
    const Size& size = getContentSize();
    const Size thumb = thumb_->getContentSize();
    const float bottom = std::min(0.0f, (size.height - thumb.height) / 2);
    // For a 200 by 10 track and a 30 by 40 thumb, this runs from (-15, -15) and is 230 by 40, so
    // the thumb can be grabbed at either end.
    const Rect area(-thumb.width / 2, bottom, size.width + thumb.width, std::max(size.height, thumb.height));
    if (!area.containsPoint(convertToNodeSpace(world))) return false;
    tracking_ = touch;
    tracking_->retain();
    // The value jumps to the touched point at once, so a tap without any movement sets it too.
    moveTo(valueAt(world));
    return true;
}

void Slider::touchMoved(Touch* touch) {
    if (touch != tracking_) return;
    moveTo(valueAt(touch->getLocation()));
}

// Also called when the slider is disabled or leaves the scene, with or without a touch held. The
// value stays where the drag left it.
void Slider::touchEnded() {
    if (tracking_) tracking_->release();
    tracking_ = nullptr;
}

float Slider::valueAt(const Vec2& worldPoint) const {
    const float width = getContentSize().width;
    if (!(width > 0)) return minimum_;
    // A finger past either end gives that end's value, so a drag may run off the track.
    const float fraction = std::min(std::max(convertToNodeSpace(worldPoint).x / width, 0.0f), 1.0f);
    return minimum_ + (maximum_ - minimum_) * fraction;
}

void Slider::moveTo(float value) {
    const float before = value_;
    setValue(value);
    // Compared after clamping, so dragging on beyond an end does not call back again.
    if (value_ == before || !valueChanged_) return;
    RefPtr<Slider> keepAlive(this);  // the callback may close the screen that holds the slider
    // A copy is called, so the callback can replace or clear valueChanged_ without destroying the
    // function that is running.
    ValueChangedCallback callback = valueChanged_;
    callback(this, EventType::VALUE_CHANGED);
}

}  // namespace eng
