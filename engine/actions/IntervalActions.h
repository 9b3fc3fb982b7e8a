/*
 * Declares the timed actions and the ones that combine them. The "To" classes store an end value
 * and the "By" classes a change; both take their start value from the target when they are
 * started, so one object can be run again from a new state. An action holds the state of its run,
 * so it serves one target at a time, and clone() gives a fresh one for another. The combining
 * classes retain their inner actions and release them in their destructors.
 */
#pragma once
// Moves, scales, rotations, delays, sequences and repetition.
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

// Moves to a fixed position, wherever the node starts. The start is unknown until the action runs,
// so no reverse is declared here.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

protected:
    Vec2 start_, end_;
};

// Moves by an offset from the position at the start, which can be reversed without knowing that
// position.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    Vec2 start_, delta_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Multiplies the scale found at the start, for each axis on its own. There is no reverse when
// either factor is 0.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

protected:
    float startX_ = 1, startY_ = 1, byX_ = 1, byY_ = 1;
};

// Turns by the full angle given, so 720 makes two rounds, where RotateTo would take the short way.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

protected:
    float start_ = 0, by_ = 0;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

protected:
    float start_ = 0, end_ = 0;
};

// Changes the opacity in a straight line from its value at the start to an end value from 0 to
// 255.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    uint8_t start_ = 255, end_ = 255;
};

// Fills time in a sequence. The reverse is an equal delay, so a reversed sequence keeps its
// pauses.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

// Runs its actions one after the other. Instant actions between timed ones run
// in the frame where the action before them ends.
class Sequence : public ActionInterval {
public:
    // Each argument must be a pointer to a FiniteTimeAction type. RepeatForever derives straight
    // from Action, so passing one does not compile. Typed null pointers are accepted and dropped
    // by init().
    template <class... A>
    static Sequence* create(A*... actions) {
        return createWithVector(std::vector<FiniteTimeAction*>{actions...});
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

private:
    // Retained from init() to the destructor and free of null entries.
    std::vector<FiniteTimeAction*> actions_;
    // Index of the action whose turn it is; equal to the size of the list once all have ended.
    std::size_t current_ = 0;
    // True while the current action has been started and not yet stopped, so that each start is
    // matched by one stop.
    bool started_ = false;
};

// Runs its actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <class... A>
    static Spawn* create(A*... actions) {
        return createWithVector(std::vector<FiniteTimeAction*>{actions...});
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    std::vector<FiniteTimeAction*> actions_;
};

// Runs one action a fixed number of times, restarting the same object for each round. The inner
// action may itself be a Sequence or Spawn.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

private:
    FiniteTimeAction* inner_ = nullptr;
    // done_ counts finished rounds and goes back to 0 at each start; the action is done when it
    // reaches times_.
    unsigned times_ = 1, done_ = 0;
};

// Runs an interval action again and again; never done.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const;

private:
    // An ActionInterval, because step() needs its elapsed time and duration to carry the rest of a
    // frame into the next round.
    ActionInterval* inner_ = nullptr;
};

}  // namespace eng
