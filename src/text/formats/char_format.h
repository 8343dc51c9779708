// Comparing and copying character formats field by field.
#pragma once

#include <cstdint>

#include "base/flags.h"
#include "render/fonts/font_spec.h"

namespace tvn {

enum class CharField : uint16_t {
  Height = 0x1,
  Width = 0x2,
  Weight = 0x4,
  Angle = 0x8,
  Italic = 0x10,
  Underline = 0x20,
  StrikeOut = 0x40,
  Face = 0x80,  // Copied together with the pitch and family.
  Charset = 0x100,
};
TVN_FLAG_ENUM(CharField)
using CharFields = Flags<CharField>;

inline constexpr CharFields kAllCharFields = CharFields::FromBits(0x1ff);

// Adds to `mask` the fields in which the two differ; all of them when a format is missing. Returns
// whether any did.
bool CompareCharFormats(CharFields& mask, const CFontSpec* a, const CFontSpec* b);

// Style bits that have no field stay as they are.
void AssignFormat(CFontSpec& to, const CFontSpec& from, CharFields fields = kAllCharFields);

}  // namespace tvn
