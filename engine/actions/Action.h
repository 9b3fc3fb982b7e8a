#pragma once
// Actions change a node over time. The action manager steps every running
// action once per frame; an action that is done is removed and released.
#include "engine/base/Object.h"

namespace eng {

class Node;

class Action : public Object {
public:
    static constexpr int INVALID_TAG = -1;
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Advances by dt seconds of the director's clock.
    virtual void step(float dt) = 0;
    // t in [0, 1]: the fraction of the action that has happened.
    virtual void update(float t) { (void)t; }
    virtual bool isDone() const = 0;
    virtual void stop() { target_ = nullptr; }
    // A fresh copy that has not started; nullptr where an action has no reverse.
    virtual Action* clone() const = 0;
    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;

private:
    int tag_ = INVALID_TAG;
};

// An action with a known length (instant actions have length 0).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;
    // The reverse action, or nullptr where there is none (the "to" actions).
    virtual FiniteTimeAction* reverse() const { return nullptr; }

protected:
    float duration_ = 0;
};

// Runs over a duration; update(t) gets elapsed / duration, clamped to 1.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return static_cast<float>(elapsed_); }
    ActionInterval* clone() const override = 0;

protected:
    double elapsed_ = 0;  // double: 18 frames of 1/60 s add up to 0.3 s exactly enough
    bool firstTick_ = true;
};

// Happens at once, on the first step.
class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    ActionInstant* clone() const override = 0;

protected:
    bool done_ = false;
};

}  // namespace eng
