// The bodies of the older format's object and group records.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "import/legacy/pixel_rows.h"
#include "import/legacy/record.h"

namespace tvn {

inline constexpr size_t kStoredObjectSize = 83;

// A record as far as its body goes, and what that announces of the records that follow it.
struct StoredObject {
  LegacyRecord record;
  int32_t point_count = 0;
  uint32_t child_count = 0;
  LegacyPixelRows rows;
};

// What a short body lacks is zero, and what a long one adds is ignored.
StoredObject WidenStoredObject(std::span<const uint8_t> body);

// Nothing for a body of the wrong size.
std::optional<StoredObject> WidenStoredGroup(std::span<const uint8_t> body);

}  // namespace tvn
