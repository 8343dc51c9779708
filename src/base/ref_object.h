// Counted objects and their handles. Copies share a body until one of them changes it.
#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace tvn {

template <class T>
class CRefPtr;
class WorkMeter;

class CRefObject {
 public:
  virtual ~CRefObject() = default;

  // An equal object that no one else holds. An object that must keep its identity answers with
  // itself. Callers use CloneOf, which keeps the static type.
  virtual CRefPtr<CRefObject> Clone() const = 0;

  uint32_t RefCount() const { return count_.load(std::memory_order_relaxed); }

  static void AddRef(const CRefObject* object) {
    if (object) object->count_.fetch_add(1, std::memory_order_relaxed);
  }
  // Deletes the object with its last reference, and also when it never had one.
  static void Release(const CRefObject* object);

 protected:
  CRefObject() = default;
  // The count belongs to the object, not to its value.
  CRefObject(const CRefObject&) {}
  CRefObject& operator=(const CRefObject&) { return *this; }

 private:
  friend class WorkMeter;

  mutable std::atomic<uint32_t> count_{0};
  // The drawing's meter that last earned for the object as a body that it drew, under the object
  // lock; as the count, it is not copied.
  mutable uint32_t earned_by_ = 0;
};

// A counted handle. T must be complete wherever a handle is filled, copied or destroyed.
template <class T>
class CRefPtr {
 public:
  CRefPtr() = default;
  CRefPtr(std::nullptr_t) {}
  // The count is in the object, so any pointer to a heap object can become a handle.
  explicit CRefPtr(T* body) : body_(body) { CRefObject::AddRef(body_); }
  CRefPtr(const CRefPtr& other) : CRefPtr(other.body_) {}
  CRefPtr(CRefPtr&& other) noexcept : body_(std::exchange(other.body_, nullptr)) {}
  template <class U>
  requires std::convertible_to<U*, T*> CRefPtr(CRefPtr<U> other)
      : body_(std::exchange(other.body_, nullptr)) {}
  ~CRefPtr() {
    if (body_) CRefObject::Release(body_);
  }

  // The new body is referenced before the old one, which may be its only holder, is released.
  CRefPtr& operator=(CRefPtr other) noexcept {
    std::swap(body_, other.body_);
    return *this;
  }
  void Assign(T* body) { *this = CRefPtr(body); }
  void Release() { *this = nullptr; }

  // Call before changing the body: replaces a shared one by a clone, if it gives one.
  void MakeUnique() {
    if (!body_ || body_->RefCount() < 2) return;
    if (CRefPtr<CRefObject> clone = body_->Clone()) Assign(static_cast<T*>(clone.GetPtr()));
  }

  T* GetPtr() const { return body_; }
  T* operator->() const { return body_; }
  T& operator*() const { return *body_; }
  explicit operator bool() const { return body_ != nullptr; }
  friend bool operator==(const CRefPtr& a, const CRefPtr& b) { return a.body_ == b.body_; }

 private:
  template <class>
  friend class CRefPtr;

  T* body_ = nullptr;
};

template <class T, class... Args>
CRefPtr<T> MakeRef(Args&&... args) {
  return CRefPtr<T>(new T(std::forward<Args>(args)...));
}

// Null when the body is not a T.
template <class T, class U>
CRefPtr<T> RefCast(const CRefPtr<U>& handle) {
  return CRefPtr<T>(dynamic_cast<T*>(handle.GetPtr()));
}

template <class T>
CRefPtr<T> CloneOf(const T& object) {
  return CRefPtr<T>(static_cast<T*>(object.Clone().GetPtr()));
}

}  // namespace tvn
