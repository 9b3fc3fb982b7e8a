#pragma once
// A check box: its normal picture when unselected, its selected picture when
// selected, its disabled picture while disabled (a missing picture falls back to
// the normal one). The content size is the normal picture's.
//
// A tap (a touch that comes down and lifts on the box) flips the selected state
// and reports the new state to the callback; setSelected() is not reported. The
// touch is the box's alone: no button or table under it sees it.
#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace eng {

class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;

class CheckBox : public Node {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using Callback = std::function<void(Object* sender, EventType event)>;

    static CheckBox* create(const std::string& normalImage, const std::string& selectedImage,
                            const std::string& disabledImage);
    using Node::init;
    bool init(const std::string& normalImage, const std::string& selectedImage, const std::string& disabledImage);
    ~CheckBox() override;

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setCallback(const Callback& callback) { callback_ = callback; }

    // The picture now shown.
    Sprite* shownImage() const;

    void onExit() override;

private:
    bool touchBegan(Touch* touch);
    void touchEnded(Touch* touch);
    bool isOnBox(const Vec2& worldPoint) const;
    void updateImages();

    Sprite *normalImage_ = nullptr, *selectedImage_ = nullptr, *disabledImage_ = nullptr;
    EventListenerTouchOneByOne* touchListener_ = nullptr;
    Touch* pressing_ = nullptr;  // retained while it is down
    Callback callback_;
    bool selected_ = false, enabled_ = true;
};

}  // namespace eng
