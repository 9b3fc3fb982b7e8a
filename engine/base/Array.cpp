/*
 * Keeps an ordered list of object pointers and owns one reference per slot, so an object added
 * twice is retained twice. Adding retains the object before storing it. The single removals all
 * end in removeObjectAtIndex, which takes the pointer out of the list before it gives up the
 * reference.
 */
#include "engine/base/Array.h"

#include <algorithm>

namespace eng {

Array* Array::create() { return createAutoreleased<Array>(); }

Array::~Array() { removeAllObjects(); }

Object* Array::objectAtIndex(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }

Object* Array::lastObject() const { return items_.empty() ? nullptr : items_.back(); }

void Array::addObject(Object* object) {
    if (!object) return;
    object->retain();
    items_.push_back(object);
}

void Array::insertObject(Object* object, std::size_t index) {
    if (!object) return;
    object->retain();
    // An index past the end is cut to the count: with three items, index 10 becomes 3, the end
    // position.
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), object);
}

void Array::removeObjectAtIndex(std::size_t index) {
    if (index >= items_.size()) return;
    Object* object = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    // Released after the erase: its destructor may look at this array.
    object->release();
}

void Array::removeObject(Object* object) {
    const long index = indexOfObject(object);
    if (index >= 0) removeObjectAtIndex(static_cast<std::size_t>(index));
}

void Array::removeLastObject() {
    if (!items_.empty()) removeObjectAtIndex(items_.size() - 1);
}

void Array::removeAllObjects() {
    // The swap leaves the array empty before the first release, so a destructor that reads or
    // changes this array does not disturb the loop.
    std::vector<Object*> dropped;
    dropped.swap(items_);
    for (Object* object : dropped) object->release();
}

bool Array::containsObject(const Object* object) const { return indexOfObject(object) >= 0; }

long Array::indexOfObject(const Object* object) const {
    auto found = std::find(items_.begin(), items_.end(), object);
    return found == items_.end() ? -1 : static_cast<long>(found - items_.begin());
}

}  // namespace eng
