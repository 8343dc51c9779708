// An object of the older format is an object or group record, then sub-records with its parts of
// variable length, then its children, and then its tile.
#pragma once

#include <cstdint>
#include <optional>

#include "import/legacy/record.h"
#include "import/legacy/record_input.h"
#include "import/legacy/stored_object.h"

namespace tvn {

class LegacyObjectReader {
 public:
  explicit LegacyObjectReader(LegacyInputState& input) : input_(input) {}

  // The next object with all that belongs to it, normalised; records before it are skipped.
  // Nothing when there is none, or it is damaged or nested too deeply.
  std::optional<LegacyRecord> ReadLegacyObjectRecord();

  // Of those read so far, at any depth. Each run of a text block counts as one too.
  int64_t object_count() const { return object_count_; }

 private:
  enum class SubRecord { Read, Damaged, NotOne };

  std::optional<LegacyRecord> ReadObject();
  std::optional<LegacyRecord> ReadGroup();
  bool ReadSubRecords(StoredObject& object);
  SubRecord DispatchLegacySubRecord(StoredObject& object, LegacyOpcode opcode);
  bool ReadTextBlockRecord(LegacyRecord& record);
  bool ReadLegacyChildren(LegacyRing& ring, uint32_t count);

  LegacyInputState& input_;
  int depth_ = 0;
  bool too_deep_ = false;
  int64_t object_count_ = 0;
};

// Passes over objects, and whatever lies between them. False when the stream ends first or is
// damaged.
bool SkipLegacyObjects(LegacyInputState& input, uint64_t count);

}  // namespace tvn
