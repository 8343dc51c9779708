// A symbol's id is a named property that holds 32 bits as signed decimal text.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/number_text.h"
#include "base/numeric.h"

namespace tvn {

inline constexpr char kSymbolIdProperty[] = "symbol_id";

inline uint32_t ParseSymbolId(std::string_view text) {
  const ParsedInt parsed = ParseInt(text);
  // ParseInt stops before the last digit of the lowest number.
  const bool lowest = parsed.value == kInt32Min / 10 && text.substr(parsed.length).starts_with('8');
  return static_cast<uint32_t>(lowest ? kInt32Min : parsed.value);
}

}  // namespace tvn
