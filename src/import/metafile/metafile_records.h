// The records of a Windows metafile (the 16-bit format), as views of its bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/byte_reader.h"
#include "base/win32.h"

namespace tvn {

struct MetafileRecord {
  // Parameters are 16-bit words, from 0; those beyond the record read as 0. Coordinates are stored
  // last first, so a point's y stands before its x.
  size_t WordCount() const { return bytes.size() / sizeof(uint16_t); }
  std::span<const uint8_t> From(size_t index) const {
    return bytes.subspan(std::min(index, WordCount()) * sizeof(uint16_t));
  }
  uint16_t Word(size_t index) const { return ByteReader(From(index)).Get<uint16_t>(); }
  int32_t Int(size_t index) const { return static_cast<int16_t>(Word(index)); }
  uint32_t Long(size_t index) const { return ByteReader(From(index)).Get<uint32_t>(); }
  CPoint ReversedPoint(size_t index) const { return {Int(index + 1), Int(index)}; }
  // At most `length` bytes.
  std::string_view Text(size_t index, size_t length) const {
    return std::string_view(reinterpret_cast<const char*>(From(index).data()), From(index).size())
        .substr(0, length);
  }

  // Whether playing it fills a slot of the object table.
  bool CreatesObject() const;
  // Whether it is a record that draws or sets up drawing, and holds all that its counts promise.
  bool IsSound() const;

  uint16_t function = 0;  // One of the META_ numbers.
  std::span<const uint8_t> bytes;
};

struct MetafileContents {
  uint16_t version = 0;
  uint16_t object_slots = 0;
  std::vector<MetafileRecord> records;  // Up to the end record, or to one that is cut.
};

inline constexpr uint16_t kMetafileHeaderWords = 9;
inline constexpr uint32_t kRecordHeadWords = 3;  // A u32 size in words, and the function.
inline constexpr uint16_t kMetafileVersion3 = 0x300;

// A picture's extents count hundredths of a millimetre.
inline constexpr int32_t kPictureUnitsPerInch = 2540;

// Nothing when the bytes do not begin as a metafile does.
std::optional<MetafileContents> ParseMetafile(std::span<const uint8_t> bits);

// A META_TEXTOUT holds the text's byte count, the text padded to whole words, and the point.
inline size_t TextOutPointIndex(const MetafileRecord& record) {
  return 1 + (record.Word(0) + 1) / 2;
}

// A META_EXTTEXTOUT holds the point, the byte count, the options, a rectangle when two of the
// options ask for it, and the text. Gives where the text begins.
inline size_t ExtTextIndex(const MetafileRecord& record) {
  constexpr size_t kOptionsIndex = 3, kTextIndex = 4, kRectangleWords = 4;
  const bool has_rectangle = record.Word(kOptionsIndex) & (ETO_OPAQUE | ETO_CLIPPED);
  return has_rectangle ? kTextIndex + kRectangleWords : kTextIndex;
}

}  // namespace tvn
