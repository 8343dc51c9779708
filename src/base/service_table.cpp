#include "base/service_table.h"

#include <map>
#include <utility>

#include "base/critical_section.h"

namespace tvn {
namespace {

constexpr DWORD kAllThreads = 0;
using Key = std::pair<uint32_t, DWORD>;  // The service, and the thread that it serves.

CriticalSection table_lock;
std::map<Key, CServiceTable::Handler> handlers;

Key KeyOf(uint32_t id) {
  return {id,
          static_cast<uint16_t>(id) == kPerThreadOperation ? GetCurrentThreadId() : kAllThreads};
}

}  // namespace

CServiceTable::Handler CServiceTable::GetHandler(uint32_t id) {
  const ScopedLock lock(table_lock);
  const auto entry = handlers.find(KeyOf(id));
  return entry == handlers.end() ? nullptr : entry->second;
}

// An emptied entry stays, so that putting a suspended handler back cannot fail.
CServiceTable::Handler CServiceTable::SetHandler(uint32_t id, Handler handler) {
  const ScopedLock lock(table_lock);
  const Key key = KeyOf(id);
  if (!handler && !handlers.contains(key)) return nullptr;
  return std::exchange(handlers[key], std::move(handler));
}

void CServiceTable::RemoveThreadHandlers() {
  const ScopedLock lock(table_lock);
  std::erase_if(handlers,
                [](const auto& entry) { return entry.first.second == GetCurrentThreadId(); });
}

void CServiceTable::RemoveAllHandlers() {
  const ScopedLock lock(table_lock);
  handlers.clear();
}

}  // namespace tvn
