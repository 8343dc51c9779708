#pragma once

#include "base/scope_guard.h"

namespace tvn {

// The process-wide recursive lock around drawing, measuring and transforming symbols.
class ObjectLock {
 public:
  static void Enter();
  static void Leave();
  static bool IsHeldByThisThread();
};

class [[nodiscard]] ScopedObjectLock : Pinned {
 public:
  ScopedObjectLock() { ObjectLock::Enter(); }
  ~ScopedObjectLock() { ObjectLock::Leave(); }
};

// Gives up one level of the lock for a while, if this thread holds it.
class [[nodiscard]] ScopedObjectUnlock : Pinned {
 public:
  ScopedObjectUnlock() : held_(ObjectLock::IsHeldByThisThread()) {
    if (held_) ObjectLock::Leave();
  }
  ~ScopedObjectUnlock() {
    if (held_) ObjectLock::Enter();
  }

 private:
  bool held_;
};

}  // namespace tvn
