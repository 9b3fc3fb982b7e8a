/*
 * Maps text keys to objects and owns one reference for each stored value. Lookups return the bare
 * pointer without adding a reference, so a caller that needs it after its removal must retain it.
 * Removal empties the slot before releasing, so a destructor that looks here no longer finds the
 * object.
 */
#include "engine/base/Dictionary.h"

namespace eng {

Dictionary* Dictionary::create() { return createAutoreleased<Dictionary>(); }

Dictionary::~Dictionary() { removeAllObjects(); }

void Dictionary::setObject(Object* object, const std::string& key) {
    if (!object) {
        removeObjectForKey(key);
        return;
    }
    object->retain();  // before the release: the new value may be the old one
    // emplace leaves an existing entry untouched and reports inserted as false; the old value is
    // then replaced by hand.
    auto [slot, inserted] = values_.emplace(key, object);
    if (!inserted) {
        Object* previous = slot->second;
        slot->second = object;
        previous->release();
    }
}

Object* Dictionary::objectForKey(const std::string& key) const {
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : found->second;
}

void Dictionary::removeObjectForKey(const std::string& key) {
    auto found = values_.find(key);
    if (found == values_.end()) return;
    Object* object = found->second;
    values_.erase(found);
    object->release();
}

void Dictionary::removeAllObjects() {
    std::map<std::string, Object*> dropped;
    dropped.swap(values_);
    for (auto& [key, object] : dropped) object->release();
}

// Keys come out in the sorted order of std::map, not in the order they were set.
std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, object] : values_) keys.push_back(key);
    return keys;
}

}  // namespace eng
