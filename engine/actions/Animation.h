#pragma once
// Frame animation: a list of picture names shown one after the other on a sprite.
#include <string>
#include <vector>

#include "engine/actions/Action.h"

namespace eng {

class Animation : public Object {
public:
    static Animation* create(const std::vector<std::string>& frameFiles, float delayPerFrame, unsigned loops = 1);
    bool init(const std::vector<std::string>& frameFiles, float delayPerFrame, unsigned loops);
    const std::vector<std::string>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    unsigned getLoops() const { return loops_; }
    float getDuration() const { return delay_ * frames_.size() * loops_; }

private:
    std::vector<std::string> frames_;
    float delay_ = 0.1f;
    unsigned loops_ = 1;
};

// Shows frame i during [i * delay, (i + 1) * delay). The target must be a Sprite.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    ~Animate() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Animate* clone() const override;
    Animate* reverse() const override;
    Animation* getAnimation() const { return animation_; }

private:
    Animation* animation_ = nullptr;
    int shownFrame_ = -1;
};

}  // namespace eng
