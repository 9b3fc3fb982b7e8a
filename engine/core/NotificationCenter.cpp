#include "engine/core/NotificationCenter.h"

#include <iterator>

#include "engine/base/Object.h"

namespace eng {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter* center = new NotificationCenter();
    return center;
}

void NotificationCenter::addObserver(const void* target, const Callback& callback, const std::string& name) {
    // A registration made again keeps its place, so a post under way still reaches it.
    for (Observer& observer : observers_) {
        if (!observer.removed && observer.target == target && observer.name == name) {
            observer.callback = callback;
            return;
        }
    }
    observers_.push_back(Observer{target, name, callback});
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    for (Observer& observer : observers_)
        if (observer.target == target && observer.name == name) observer.removed = true;
    purgeRemoved();
}

int NotificationCenter::removeAllObservers(const void* target) {
    int removed = 0;
    for (Observer& observer : observers_) {
        if (observer.target == target && !observer.removed) {
            observer.removed = true;
            ++removed;
        }
    }
    purgeRemoved();
    return removed;
}

void NotificationCenter::postNotification(const std::string& name, Object* object) {
    // Observers live in a list that is not pruned while a post runs, so removals
    // only mark; the ones added during this post come after `count` and are skipped.
    const std::size_t count = observers_.size();
    if (object) object->retain();
    ++posting_;
    auto observer = observers_.begin();
    for (std::size_t i = 0; i < count && observer != observers_.end(); ++i, ++observer)
        if (!observer->removed && observer->name == name && observer->callback) {
            const Callback callback = observer->callback;  // it may replace itself while it runs
            callback(object);
        }
    --posting_;
    purgeRemoved();
    if (object) object->release();
}

bool NotificationCenter::isObserving(const void* target, const std::string& name) const {
    for (const Observer& observer : observers_)
        if (!observer.removed && observer.target == target && observer.name == name) return true;
    return false;
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    std::size_t count = 0;
    for (const Observer& observer : observers_)
        if (!observer.removed && observer.name == name) ++count;
    return count;
}

void NotificationCenter::reset() {
    for (Observer& observer : observers_) observer.removed = true;
    purgeRemoved();
}

void NotificationCenter::purgeRemoved() {
    if (posting_ > 0) return;
    observers_.remove_if([](const Observer& observer) { return observer.removed; });
}

}  // namespace eng
