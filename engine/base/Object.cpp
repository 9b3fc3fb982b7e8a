#include "engine/base/Object.h"

namespace eng {

void Object::release() {
    if (refCount_ == 0) return;  // a double release must not delete twice
    if (--refCount_ == 0) delete this;
}

Object* Object::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    // Never destroyed: objects may be released during static destruction.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::drain() {
    // A destructor may autorelease more objects; drain until nothing is left.
    while (!objects_.empty()) {
        std::vector<Object*> batch;
        batch.swap(objects_);
        for (Object* object : batch) object->release();
    }
}

}  // namespace eng
