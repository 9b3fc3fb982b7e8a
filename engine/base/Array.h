#pragma once
// An ordered array of objects that retains what it holds and releases what it drops.
#include <cstddef>
#include <vector>

#include "engine/base/Object.h"

namespace eng {

class Array : public Object {
public:
    static Array* create();
    bool init() { return true; }
    ~Array() override;

    std::size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    // Bounds are checked: an index out of range yields nullptr / does nothing.
    Object* objectAtIndex(std::size_t index) const;
    Object* lastObject() const;
    template <class T>
    T* at(std::size_t index) const { return static_cast<T*>(objectAtIndex(index)); }
    template <class T>
    T* last() const { return static_cast<T*>(lastObject()); }

    void addObject(Object* object);
    void insertObject(Object* object, std::size_t index);  // index > count appends
    void removeObjectAtIndex(std::size_t index);
    void removeObject(Object* object);  // first occurrence
    void removeLastObject();
    void removeAllObjects();
    bool containsObject(const Object* object) const;
    // Index of the first occurrence, or -1.
    long indexOfObject(const Object* object) const;

    const std::vector<Object*>& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<Object*> items_;
};

}  // namespace eng
