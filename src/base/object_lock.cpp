#include "base/object_lock.h"

#include <atomic>

#include "base/critical_section.h"
#include "base/hot_code.h"

namespace tvn {
namespace {

CriticalSection section;
std::atomic<DWORD> owner{0};  // Read without the lock; 0 while it is free.
uint32_t depth = 0;

}  // namespace

TVN_HOT void ObjectLock::Enter() {
  // Only this thread stores its own number, and clears it before it lets go.
  if (IsHeldByThisThread()) {
    ++depth;
    return;
  }
  section.Enter();
  if (depth++ == 0) owner.store(GetCurrentThreadId(), std::memory_order_relaxed);
}

TVN_HOT void ObjectLock::Leave() {
  if (--depth > 0) return;
  owner.store(0, std::memory_order_relaxed);
  section.Leave();
}

bool ObjectLock::IsHeldByThisThread() {
  return owner.load(std::memory_order_relaxed) == GetCurrentThreadId();
}

}  // namespace tvn
