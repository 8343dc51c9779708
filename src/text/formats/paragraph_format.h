// The paragraph part of a text format: bullet, indents, spacing and tab stops, in drawing units.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "archive/doc_archive.h"
#include "base/flags.h"
#include "model/symbol.h"

namespace tvn {

inline constexpr uint32_t kParagraphFormatTag = 0x80000080;

// Paragraph codes. Files may hold any other number, which aligns left.
inline constexpr int32_t kParagraphCentered = 0;
inline constexpr int32_t kParagraphRaggedRight = 1;
inline constexpr int32_t kParagraphRaggedLeft = 2;
inline constexpr int32_t kParagraphJustified = 3;  // Only in a frame that has a shape.
inline constexpr int32_t kParagraphRight = 4;
inline constexpr int32_t kParagraphLeft = 5;

// Bullet modes; also the character codes that stand for such bullets in a text.
inline constexpr int32_t kNoBullet = 0;
inline constexpr int32_t kInlineBullet = 14;
inline constexpr int32_t kHangingBullet = 15;

// The low three bits of a bullet placement give the horizontal rule, bits 4 to 6 the vertical one.
inline constexpr int32_t kDefaultBulletPlacement = 0x22;

inline constexpr int32_t kMaxIndent = 250000000;

enum class ParagraphField : uint16_t {
  RightIndent = 0x1,
  LeftIndent = 0x2,
  ParagraphCode = 0x4,
  UserValue = 0x8,
  SpaceBefore = 0x10,
  SpaceAfter = 0x20,
  LineSpacing = 0x40,
  BulletPlacement = 0x80,
  BulletOffset = 0x100,
  BulletSymbol = 0x400,
  Bullet = 0x800,  // All four bullet fields, as the runs of a text hold them.
  TabStops = 0x1000,
  FirstIndentLines = 0x2000,
  FirstIndent = 0x4000,
};
TVN_FLAG_ENUM(ParagraphField)
using ParagraphFields = Flags<ParagraphField>;

struct TabStop {
  int32_t position = 0;  // From the start of the line.
  int32_t kind = 0;      // 0 left, 1 right, 2 centre, 3 decimal.
  int32_t fill_char = ' ';

  friend bool operator==(const TabStop&, const TabStop&) = default;
};

// A group symbol or none, owned as a value: a copy holds a copy of the symbol.
class BulletSymbol {
 public:
  BulletSymbol() = default;
  // Takes the symbol itself. Anything but a group is dropped.
  BulletSymbol(CRefPtr<CSymbol> symbol) {
    if (symbol && symbol->GetKind() == SymbolKind::Group) symbol_ = std::move(symbol);
  }
  BulletSymbol(const BulletSymbol& other) : symbol_(other ? other->Copy() : nullptr) {}
  BulletSymbol(BulletSymbol&&) noexcept = default;
  BulletSymbol& operator=(BulletSymbol other) noexcept {
    symbol_ = std::move(other.symbol_);
    return *this;
  }

  CSymbol* get() const { return symbol_.GetPtr(); }
  CSymbol* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

  // A symbol's record in either form; in the RIFF form, after its tag. Anything but a group is read
  // and changes nothing.
  bool Read(CDocArchive& in);

 private:
  CRefPtr<CSymbol> symbol_;
};

struct CParagraphFormat {
  // Only the indents, the spacing and the paragraph code take part.
  bool operator==(const CParagraphFormat& other) const;
  // Adds to `mask` the fields in which the two differ, the bullet's as ParagraphField::Bullet; all
  // of them when a format is missing. Returns whether any did.
  static bool Compare(ParagraphFields& mask, const CParagraphFormat* a, const CParagraphFormat* b);

  // `stops` may be the format's own.
  void SetTabStops(std::span<const TabStop> stops) {
    tab_stops = std::vector(stops.begin(), stops.end());
  }

  // The reader comes after kParagraphFormatTag; the writer writes the whole group.
  bool ReadRiff(CDocArchive& in);
  bool WriteRiff(CDocArchive& out) const;
  // The stream form's record, with its length.
  bool ReadStream(CDocArchive& in);

  int32_t bullet_placement = kDefaultBulletPlacement;
  int32_t bullet_offset = 0;
  int32_t bullet_mode = kNoBullet;
  int32_t left_indent = 0;
  int32_t line_spacing = 0;  // Between baselines; 0 for the font's own.
  int32_t right_indent = 0;
  int32_t space_after = 0;
  int32_t space_before = 0;  // Above the first baseline; 0 for the line spacing.
  int32_t first_indent = 0;
  int32_t paragraph_code = kParagraphLeft;
  int32_t first_indent_lines = 0;  // How many lines take the first indent.
  BulletSymbol bullet_symbol;
  int32_t user_value = 0;  // Only carried.
  std::vector<TabStop> tab_stops;
};

}  // namespace tvn
