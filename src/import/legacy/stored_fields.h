// The older format's 16-bit coordinates, and its texts.
#pragma once

#include <algorithm>
#include <span>
#include <string_view>

#include "base/byte_reader.h"
#include "base/text.h"

namespace tvn {

inline CPoint GetShortPoint(ByteReader& in) { return {in.Get<int16_t>(), in.Get<int16_t>()}; }

inline CRect GetShortRect(ByteReader& in) {
  return {in.Get<int16_t>(), in.Get<int16_t>(), in.Get<int16_t>(), in.Get<int16_t>()};
}

// For a layout that may be stored in part: `stored` replaces as many of the first bytes of `fields`
// as it has, and the reader reads the result.
inline ByteReader Overlay(std::span<uint8_t> fields, std::span<const uint8_t> stored) {
  std::copy_n(stored.begin(), std::min(fields.size(), stored.size()), fields.begin());
  return ByteReader(fields);
}

// Up to the first zero byte, if there is one.
inline std::string_view StoredText(std::span<const uint8_t> bytes) {
  return UpToZero({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

}  // namespace tvn
