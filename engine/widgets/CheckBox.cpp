/*
 * Runs a two-state box from touches. init stacks up to three sprites and registers a listener;
 * touchBegan claims one touch, and touchEnded decides whether it was a tap, flips the state and
 * calls the callback. State changes pass through updateImages, which leaves one sprite visible.
 * pressing_ marks the press in progress, and a cancel, disabling the box or leaving the scene ends
 * it by passing null to touchEnded.
 */
#include "engine/widgets/CheckBox.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"

namespace eng {
namespace {

// Returns null for an empty name, which the callers keep as "no such picture". The zero anchor
// makes the pictures share the box's origin.
Sprite* addPicture(Node* box, const std::string& file) {
    if (file.empty()) return nullptr;
    Sprite* sprite = Sprite::create(file);
    sprite->setAnchorPoint(Vec2::ZERO);
    box->addChild(sprite);
    return sprite;
}

}  // namespace

CheckBox* CheckBox::create(const std::string& normalImage, const std::string& selectedImage,
                           const std::string& disabledImage) {
    return createAutoreleased<CheckBox>(normalImage, selectedImage, disabledImage);
}

bool CheckBox::init(const std::string& normalImage, const std::string& selectedImage,
                    const std::string& disabledImage) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    normalImage_ = addPicture(this, normalImage);
    if (!normalImage_) {
        // An empty sprite takes the place of a missing normal picture, because the content size
        // and the fallback in shownImage need one that is not null.
        normalImage_ = Sprite::create();
        normalImage_->setAnchorPoint(Vec2::ZERO);
        addChild(normalImage_);
    }
    selectedImage_ = addPicture(this, selectedImage);
    disabledImage_ = addPicture(this, disabledImage);
    setContentSize(normalImage_->getContentSize());
    updateImages();

    touchListener_ = EventListenerTouchOneByOne::create();
    // The box holds its own reference because the destructor still needs the listener to
    // unregister it. The handlers capture a plain this, so they must not outlive the box.
    touchListener_->retain();
    touchListener_->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
    touchListener_->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch); };
    touchListener_->onTouchCancelled = [this](Touch*, Event*) { touchEnded(nullptr); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
    return true;
}

CheckBox::~CheckBox() {
    if (touchListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
    }
    if (pressing_) pressing_->release();
}

void CheckBox::onExit() {
    touchEnded(nullptr);
    Node::onExit();
}

void CheckBox::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    updateImages();
}

void CheckBox::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Ends a press in progress, so enabling the box again before the finger lifts does not produce
    // a tap.
    if (!enabled) touchEnded(nullptr);
    updateImages();
}

// A sprite without a texture counts as missing. A disabled box with no usable disabled picture
// shows the normal one, even when selected.
Sprite* CheckBox::shownImage() const {
    auto usable = [](Sprite* sprite) { return sprite && sprite->getTexture(); };
    if (!enabled_ && usable(disabledImage_)) return disabledImage_;
    if (enabled_ && selected_ && usable(selectedImage_)) return selectedImage_;
    return normalImage_;
}

void CheckBox::updateImages() {
    Sprite* shown = shownImage();
    for (Sprite* sprite : {normalImage_, selectedImage_, disabledImage_})
        if (sprite) sprite->setVisible(sprite == shown);
}

bool CheckBox::isOnBox(const Vec2& worldPoint) const {
    if (!isWorldPointInsideClipping(worldPoint)) return false;
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

bool CheckBox::touchBegan(Touch* touch) {
    // A second finger is refused while the first is down. Returning true claims the touch.
    if (!enabled_ || pressing_ || !isVisibleInTree() || !isOnBox(touch->getLocation())) return false;
    pressing_ = touch;
    pressing_->retain();
    return true;
}

void CheckBox::touchEnded(Touch* touch) {
    if (!pressing_) return;
    // Decided before the release, since pressing_ may hold the last reference to this touch. A
    // null touch can't match, so it only clears the press.
    const bool tapped = touch == pressing_ && isOnBox(touch->getLocation());
    pressing_->release();
    pressing_ = nullptr;
    if (!tapped) return;
    setSelected(!selected_);
    if (!callback_) return;
    RefPtr<CheckBox> keepAlive(this);  // the callback may close the screen that holds the box
    // A copy is called, because the callback may set another one and so replace the function that
    // is running.
    Callback callback = callback_;
    callback(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
}

}  // namespace eng
