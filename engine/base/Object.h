#pragma once
// Intrusive reference counting, the one ownership model of the engine and the game.
//
// An object starts with one reference owned by whoever created it. `create()`
// functions hand that reference to the autorelease pool, which drops it at the
// end of the current frame: keep an object by retaining it or by adding it to a
// retaining container (a node's children, an Array, a Dictionary).
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    void retain() { ++refCount_; }
    // Drops one reference; deletes the object when it was the last one.
    void release();
    // Hands one reference to the current autorelease pool.
    Object* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

private:
    unsigned refCount_ = 1;
};

// Holds the references handed over by autorelease() until drain().
// The director drains it once per frame; tests drain it between steps.
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(Object* object) { objects_.push_back(object); }
    void drain();
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Object*> objects_;
};

// A retaining smart pointer for C++ code that keeps an object across frames.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }  // NOLINT: reads like a raw pointer
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

// The usual creation helper: `T::create(args...)` is `createAutoreleased<T>(args...)`
// for a T whose init(args...) returns bool; nullptr when init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace eng
