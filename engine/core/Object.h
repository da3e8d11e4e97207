#pragma once

#include <memory>

#include "engine/base/Check.h"

namespace engine {

// Base of GameObject and Component: gives weak references a way to see destruction.
class Object {
  public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<bool> lifeToken() const { return alive_; }

  private:
    std::shared_ptr<bool> alive_;
};

// A pointer that reads as null once its object is destroyed. Use it for references that may
// outlive their target (targets of units, followed objects); plain pointers are fine for
// objects that live as long as the scene.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p), token_(p ? p->lifeToken() : std::weak_ptr<bool>()) {}
    T* get() const { return token_.expired() ? nullptr : p_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

  private:
    T* p_ = nullptr;
    std::weak_ptr<bool> token_;
};

// The object `ref` names, for a caller that cannot do its job without it: a missing one is a
// programmer's error, reported with `name` (a failed test) before the program stops, never a
// silent skip.
template <class T>
T& Require(const Ref<T>& ref, const char* name) {
    if (T* p = ref.get()) return *p;
    detail::MissingObject(name);
}

}  // namespace engine
