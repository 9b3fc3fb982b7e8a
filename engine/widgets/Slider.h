#pragma once
// A horizontal slider: a track picture, a progress picture shown from the left
// end up to the value, and a thumb centred on the value.
//
// The slider's content size is the track's; the value runs from the minimum to
// the maximum (0 to 1 unless set) along the track's width. A finger that comes
// down on the track or the thumb takes the slider: the value jumps under it and
// follows it while it moves, kept within the range. Every change a finger makes
// is reported to the value-changed callback; setValue() is not, so a screen can
// show a stored value without storing it again. The touch is the slider's alone:
// no button or table under it sees it.
#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace eng {

class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;

class Slider : public Node {
public:
    enum class EventType { VALUE_CHANGED };
    using ValueChangedCallback = std::function<void(Object* sender, EventType event)>;

    static Slider* create(const std::string& trackImage, const std::string& progressImage,
                          const std::string& thumbImage);
    using Node::init;
    bool init(const std::string& trackImage, const std::string& progressImage, const std::string& thumbImage);
    ~Slider() override;

    // Kept within the range; the pictures follow.
    void setValue(float value);
    float getValue() const { return value_; }
    // Both ends at once, minimum first; the value is kept within the new range.
    void setRange(float minimum, float maximum);
    float getMinimumValue() const { return minimum_; }
    float getMaximumValue() const { return maximum_; }
    // A disabled slider takes no touch.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isTracking() const { return tracking_ != nullptr; }

    void setValueChangedCallback(const ValueChangedCallback& callback) { valueChanged_ = callback; }

    Sprite* getTrack() const { return track_; }
    Sprite* getProgress() const { return progress_; }
    Sprite* getThumb() const { return thumb_; }

    void onExit() override;

private:
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded();
    // The value under a point in world coordinates.
    float valueAt(const Vec2& worldPoint) const;
    void moveTo(float value);  // by the finger: reported when it changes
    void layOut();

    Sprite* track_ = nullptr;
    Node* progressWindow_ = nullptr;  // clips the progress picture at the value
    Sprite* progress_ = nullptr;
    Sprite* thumb_ = nullptr;
    EventListenerTouchOneByOne* touchListener_ = nullptr;
    Touch* tracking_ = nullptr;  // retained while it is down
    ValueChangedCallback valueChanged_;
    float value_ = 0, minimum_ = 0, maximum_ = 1;
    bool enabled_ = true;
};

}  // namespace eng
