#pragma once

#include "archive/doc_archive.h"

namespace tvn {

inline constexpr uint32_t kPageFormatTag = 0x80000032;

// The paper. It starts as 8.5 by 11 inches with margins of half an inch.
struct CPageFormat {
  // Notes whether the values differ from the reference's.
  void Set(uint16_t new_orientation, CSize new_size, const CRect& new_margins,
           const CPageFormat& reference);

  // The reader comes after kPageFormatTag; the writer writes the whole group.
  bool ReadRiff(CDocArchive& in);
  bool WriteRiff(CDocArchive& out) const;
  bool ReadStream(CDocArchive& in);

  friend bool operator==(const CPageFormat&, const CPageFormat&) = default;

  uint16_t changed = 0;
  uint16_t orientation = 0;
  CSize size{215900, 279400};
  CRect margins{12700, 12700, 203200, 266700};  // The area inside them.
};

}  // namespace tvn
