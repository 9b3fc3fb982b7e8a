/*
 * Sets up a node of the visible screen size and connects it to keyboard events on request. The
 * keyboard listener exists only while the keyboard is enabled; it forwards to two virtual methods
 * that do nothing here, for subclasses to override. LayerColor builds on the same init and then
 * puts in its own size and colour.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"

namespace eng {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

// The listener's callbacks capture this, so it must be removed before the layer is gone.
Layer::~Layer() { setKeyboardEnabled(false); }

void Layer::setKeyboardEnabled(bool enabled) {
    // The listener pointer doubles as the enabled flag: a repeated call stops here, so no second
    // listener is added and a null one is never released.
    if (enabled == isKeyboardEnabled()) return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        dispatcher->removeEventListener(keyboardListener_);
        keyboardListener_->release();
        keyboardListener_ = nullptr;
        return;
    }
    keyboardListener_ = EventListenerKeyboard::create();
    // The layer's own reference, given back when the keyboard is disabled.
    keyboardListener_->retain();
    keyboardListener_->onKeyPressed = [this](KeyCode key, Event* event) { onKeyPressed(key, event); };
    keyboardListener_->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
    dispatcher->addEventListenerWithSceneGraphPriority(keyboardListener_, this);
}

void Layer::onKeyPressed(KeyCode key, Event* event) {
    (void)key;
    (void)event;
}

void Layer::onKeyReleased(KeyCode key, Event* event) {
    (void)key;
    (void)event;
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size size = Director::getInstance()->getVisibleSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Must follow Layer::init, which sets the visible size.
    setContentSize(Size(width, height));
    setColor(Color3B{color.r, color.g, color.b});
    // The alpha becomes the node's opacity: a colour with alpha 128 is stored as its RGB part plus
    // opacity 128.
    setOpacity(color.a);
    return true;
}

}  // namespace eng
