/*
 * Declares actions that do their whole work in a single update, for use between timed actions in a
 * Sequence or Spawn. The two call actions keep a copy of a std::function, which init() stores and
 * update() calls; the others need no data beyond the target.
 */
#pragma once
// Calls, visibility changes and removal, as steps of a sequence.
#include <functional>

#include "engine/actions/Action.h"

namespace eng {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    bool init(const std::function<void()>& function) { function_ = function; return true; }
    void update(float t) override;
    CallFunc* clone() const override;
    // A call has no opposite, so the reverse is a copy. A reversed Sequence can therefore still be
    // built around it and makes the same call.
    CallFunc* reverse() const override { return clone(); }

private:
    // Copied into each clone. Raw pointers captured by the function are not retained here and must
    // outlive the action.
    std::function<void()> function_;
};

// Passes the node that runs the action.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& function);
    bool init(const std::function<void(Node*)>& function) { function_ = function; return true; }
    void update(float t) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override { return clone(); }

private:
    std::function<void(Node*)> function_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
    Show* clone() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    Hide* clone() const override;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }
    void update(float t) override;
    RemoveSelf* clone() const override;
};

}  // namespace eng
