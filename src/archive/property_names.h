// The process-wide dictionary that gives property names their ids. Files store the names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tvn {

// Ids below this are numbered properties.
inline constexpr uint32_t kFirstNamedPropertyId = 0x10000;

// Names are case-sensitive. 0 for an unknown name, unless it is to be added.
uint32_t PropertyIdFromName(std::string_view name, bool add);
std::optional<std::string> PropertyNameFromId(uint32_t id);

}  // namespace tvn
