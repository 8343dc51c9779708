// The characters of a paragraph.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/flags.h"

namespace tvn {

// Codes below 32 are the engine's own. From 256 on a code is a double-byte character with its lead
// byte in the low 8 bits.
inline constexpr uint16_t kTeEndOfText = 0;
inline constexpr uint16_t kTeIndentMarker = 7;
inline constexpr uint16_t kTeLeaderGap = 8;
inline constexpr uint16_t kTeTab = 9;
inline constexpr uint16_t kTeNewline = 10;
inline constexpr uint16_t kTeBlockBreak = 11;
inline constexpr uint16_t kTeMarker = 16;
inline constexpr uint16_t kTeParagraphEnd = 18;
// These four end the line and give it their alignment.
inline constexpr uint16_t kTeBreakCentered = 19;
inline constexpr uint16_t kTeBreakLeft = 20;
inline constexpr uint16_t kTeBreakRight = 21;
inline constexpr uint16_t kTeBreakJustified = 22;
inline constexpr uint16_t kTeFixedSpace = 23;   // as wide as its cell's value
inline constexpr uint16_t kTeScaledSpace = 24;  // its cell's value is in thousandths of the em
inline constexpr uint16_t kTeFillSpace = 25;
inline constexpr uint16_t kTeHardHyphen = 26;
inline constexpr uint16_t kTeSoftHyphen = 27;
inline constexpr uint16_t kTeFigureSpace = 28;
inline constexpr uint16_t kTeThinSpace = 29;
inline constexpr uint16_t kTeEnSpace = 30;
inline constexpr uint16_t kTeEmSpace = 31;
inline constexpr uint16_t kTeSpace = 32;
inline constexpr uint16_t kTeHyphen = 45;
inline constexpr uint16_t kTeFirstDoubleByte = 256;

enum class TeCellFlag : uint16_t {
  Grade = 0x03,       // two bits: the hyphenation grade of a break after the cell
  SoftHyphen = 0x04,  // a soft hyphen follows the cell
  Hyphenated = 0x07,  // either of the above: a line that ends here shows a hyphen
  Kerned = 0x10,      // the advance includes the kerning with the next cell
  Initial = 0x20,     // the paragraph's drop capital
  LineEnd = 0x40,     // the last cell of a line
  FromLayout = 0x33,  // what measuring and loading clear
};
TVN_FLAG_ENUM(TeCellFlag)

struct TeCell {
  uint16_t code = kTeEndOfText;
  Flags<TeCellFlag> flags;
  int32_t advance = 0;  // measured; for fixed and scaled spaces the host's value
};

// Cells followed by a terminator, which may be read at index size().
class TeCellArray {
 public:
  int32_t size() const { return static_cast<int32_t>(cells_.size()) - 1; }
  bool empty() const { return size() == 0; }
  TeCell& operator[](int32_t index) { return cells_[static_cast<size_t>(index)]; }
  const TeCell& operator[](int32_t index) const { return cells_[static_cast<size_t>(index)]; }
  // The iterators and ranges leave the terminator out.
  TeCell* begin() { return cells_.data(); }
  TeCell* end() { return begin() + size(); }
  const TeCell* begin() const { return cells_.data(); }
  const TeCell* end() const { return begin() + size(); }
  std::span<const TeCell> Range(int32_t from, int32_t to) const {
    return std::span(cells_).subspan(static_cast<size_t>(from), static_cast<size_t>(to - from));
  }

  void Append(const TeCell& cell) { cells_.insert(cells_.end() - 1, cell); }
  // `source` must lie outside this array.
  void Insert(int32_t at, std::span<const TeCell> source) {
    cells_.insert(cells_.begin() + at, source.begin(), source.end());
  }
  void Remove(int32_t from, int32_t to) {
    cells_.erase(cells_.begin() + from, cells_.begin() + to);
  }

 private:
  std::vector<TeCell> cells_{TeCell{}};
};

enum class TeCaseMode : int32_t { Lower = 1, Upper = 2, Title = 3, Toggle = 4 };

// The characters [from, to) of a paragraph.
struct TeRange {
  int32_t from = 0;
  int32_t to = 0;

  friend constexpr bool operator==(TeRange, TeRange) = default;
};

// Words are made of letters, digits, scaled spaces and double-byte characters; letter runs of what
// the platform calls alphabetic.
bool TeIsWordCell(const TeCell& cell);
bool TeIsLetterCell(const TeCell& cell);
int32_t TeWordStartBefore(const TeCellArray& cells, int32_t position);
int32_t TeWordEndAfter(const TeCellArray& cells, int32_t position);
TeRange TeWordAround(const TeCellArray& cells, int32_t position);
int32_t TeLetterRunStartBefore(const TeCellArray& cells, int32_t position);
int32_t TeLetterRunEndAfter(const TeCellArray& cells, int32_t position);

// The advance of the nearest space that does not end a line, or 0.
int32_t TeNearbySpaceAdvance(const TeCellArray& cells, int32_t position);

}  // namespace tvn
