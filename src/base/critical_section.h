/*
 * Wraps the Win32 critical section, with a guard that enters it on construction and leaves it on
 * every way out of the scope.
 */
#pragma once

#include "base/scope_guard.h"
#include "base/win32.h"

namespace tvn {

// A recursive lock.
class CriticalSection : Pinned {
 public:
  CriticalSection() { InitializeCriticalSection(&section_); }
  ~CriticalSection() { DeleteCriticalSection(&section_); }

  void Enter() { EnterCriticalSection(&section_); }
  void Leave() { LeaveCriticalSection(&section_); }

 private:
  CRITICAL_SECTION section_;
};

class [[nodiscard]] ScopedLock : Pinned {
 public:
  explicit ScopedLock(CriticalSection& section) : section_(section) { section_.Enter(); }
  ~ScopedLock() { section_.Leave(); }

 private:
  // Held by reference, so the section must outlive the guard.
  CriticalSection& section_;
};

}  // namespace tvn
