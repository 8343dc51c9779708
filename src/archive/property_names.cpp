/*
 * Hands out ids for names, counting up from kFirstNamedPropertyId, and turns such ids back into
 * names. One table serves both directions under one lock. Entries are never removed, so an id
 * keeps its meaning as long as the table lives.
 */
#include "archive/property_names.h"

#include <deque>
#include <unordered_map>

#include "base/critical_section.h"

namespace tvn {
namespace {

class CPropertyNameTable {
 public:
  uint32_t Lookup(std::string_view name, bool add) {
    const ScopedLock lock(lock_);
    if (const auto entry = ids_.find(name); entry != ids_.end()) return entry->second;
    if (!add) return 0;
    const auto id = static_cast<uint32_t>(kFirstNamedPropertyId + names_.size());
    // The key must view the string in the deque, not the caller's characters, which may not
    // outlive the call.
    return ids_[names_.emplace_back(name)] = id;
  }

  std::optional<std::string> GetName(uint32_t id) {
    const ScopedLock lock(lock_);
    if (id < kFirstNamedPropertyId || id - kFirstNamedPropertyId >= names_.size())
      return std::nullopt;
    return names_[id - kFirstNamedPropertyId];
  }

 private:
  CriticalSection lock_;
  std::deque<std::string> names_;  // They never move, so the map can view them.
  std::unordered_map<std::string_view, uint32_t> ids_;
};

CPropertyNameTable table;

}  // namespace

uint32_t PropertyIdFromName(std::string_view name, bool add) { return table.Lookup(name, add); }

std::optional<std::string> PropertyNameFromId(uint32_t id) { return table.GetName(id); }

}  // namespace tvn
