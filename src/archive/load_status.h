#pragma once

#include <cstdint>

#include "base/service_table.h"

namespace tvn {

// What went wrong in a load or a save. The high 16 bits are the code's StatusClass.
enum class LoadStatus : uint32_t {
  None = 0,
  NotCompound = 0x10003,    // The load goes on with the RIFF form.
  NotRiff = 0x10004,        // The file went to the import of the older format.
  SymbolDropped = 0x10006,  // An unreadable symbol of the stream form was left out.
  FieldSkipped = 0x10007,   // A field or chunk with an unknown tag.
  NewerMinorVersion = 0x10008,
  DataBlockNotRead = 0x10009,
  UnknownBlockMethod = 0x20004,
  SaveFailed = 0x20005,      // A create, flush, commit or length patch.
  TransferFailed = 0x20006,  // A read or write failed, or the data is damaged.
  OutOfMemory = 0x20007,
  ObjectTooLarge = 0x20008,  // A clipboard block outgrew its limit.
  StorageFailed = 0x2000a,
  NewerMajorVersion = 0x7fff0007,
};

enum class StatusClass : uint32_t {
  None = 0,
  Warning = 0x10000,
  Error = 0x20000,
  Fatal = 0x7fff0000
};

constexpr StatusClass ClassOf(LoadStatus status) {
  return static_cast<StatusClass>(static_cast<uint32_t>(status) & 0xffff0000);
}

// Told each code that is more severe than all before it.
inline constexpr ServiceId<void(LoadStatus)> StatusReportHook{0x130005};

}  // namespace tvn
