/*
 * Does the work of each instant action in update(), ignoring the time it is given: call a
 * function, show or hide the target, or take it out of its parent. An action without a target, or
 * with an empty function, does nothing. Clones are built through create() from the same function.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace eng {

CallFunc* CallFunc::create(const std::function<void()>& function) { return createAutoreleased<CallFunc>(function); }

void CallFunc::update(float t) {
    (void)t;
    // Calling an empty std::function would throw, so an action made from one passes silently.
    if (function_) function_();
}

CallFunc* CallFunc::clone() const { return create(function_); }

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    return createAutoreleased<CallFuncN>(function);
}

void CallFuncN::update(float t) {
    (void)t;
    if (function_ && target_) function_(target_);
}

CallFuncN* CallFuncN::clone() const { return create(function_); }

Show* Show::create() { return createAutoreleased<Show>(); }

void Show::update(float t) {
    (void)t;
    if (target_) target_->setVisible(true);
}

Show* Show::clone() const { return create(); }

Hide* Hide::create() { return createAutoreleased<Hide>(); }

void Hide::update(float t) {
    (void)t;
    if (target_) target_->setVisible(false);
}

Hide* Hide::clone() const { return create(); }

RemoveSelf* RemoveSelf::create() { return createAutoreleased<RemoveSelf>(); }

void RemoveSelf::update(float t) {
    (void)t;
    if (target_) target_->removeFromParentAndCleanup(true);
}

RemoveSelf* RemoveSelf::clone() const { return create(); }

}  // namespace eng
