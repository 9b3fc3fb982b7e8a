#pragma once
// A process-wide broadcast by name with one optional object. Observers may be
// added or removed while a notification is being posted: an observer removed
// during a post is not called afterwards, one added during a post is called
// from the next post on.
#include <functional>
#include <list>
#include <string>

namespace eng {

class Object;

class NotificationCenter {
public:
    using Callback = std::function<void(Object* object)>;
    static NotificationCenter* getInstance();

    // One registration per (target, name); a second replaces the first.
    void addObserver(const void* target, const Callback& callback, const std::string& name);
    void removeObserver(const void* target, const std::string& name);
    int removeAllObservers(const void* target);  // how many were removed
    void postNotification(const std::string& name, Object* object = nullptr);
    bool isObserving(const void* target, const std::string& name) const;
    std::size_t observerCount(const std::string& name) const;
    void reset();  // drops every observer (tests)

private:
    struct Observer {
        const void* target;
        std::string name;
        Callback callback;
        bool removed = false;
    };
    std::list<Observer> observers_;
    int posting_ = 0;
    void purgeRemoved();
};

}  // namespace eng
