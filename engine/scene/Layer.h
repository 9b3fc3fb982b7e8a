#pragma once
// A full-screen container that can receive the back key.
// Its position is its bottom-left corner whatever its anchor point; its anchor
// point is the centre of its scaling and rotation.
#include "engine/scene/Node.h"

namespace eng {

enum class KeyCode;
class Event;
class EventListenerKeyboard;

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    // Key events go to onKeyPressed / onKeyReleased while the layer is running.
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyboardListener_ != nullptr; }
    virtual void onKeyPressed(KeyCode key, Event* event);
    virtual void onKeyReleased(KeyCode key, Event* event);

private:
    EventListenerKeyboard* keyboardListener_ = nullptr;
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    using Layer::init;
    bool init(const Color4B& color, float width, float height);
};

}  // namespace eng
