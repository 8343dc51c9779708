#pragma once

#include "base/scope_guard.h"
#include "base/win32.h"
#include "render/fonts/charset.h"

namespace tvn::test {

// Makes the system look Japanese: Shift JIS is a double-byte set, with lead bytes 0x81 to 0x9f.
class [[nodiscard]] ScopedDoubleByteSystem : Pinned {
 public:
  ScopedDoubleByteSystem()
      : saved_(SetScriptProbes({[](uint8_t charset) { return charset == SHIFTJIS_CHARSET; },
                                [](uint8_t byte) { return byte >= 0x81 && byte <= 0x9f; },
                                [] { return true; }})) {}
  ~ScopedDoubleByteSystem() { SetScriptProbes(saved_); }

 private:
  ScriptProbes saved_;
};

}  // namespace tvn::test
