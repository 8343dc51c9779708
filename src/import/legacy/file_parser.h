// Reads a drawing of the older format. A parser that is never opened still serves the converter,
// with its default scale and its tables.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "base/byte_reader.h"
#include "base/ref_object.h"
#include "base/service_table.h"
#include "import/legacy/font_table.h"
#include "import/legacy/import_target.h"
#include "import/legacy/record.h"
#include "import/legacy/record_input.h"

namespace tvn {

class CDrawingDoc;
class CLegacyFileParser;

// The library registers none of these three.
// Offered the records that are not the library's, with value 1, and answers 1 for one that it has
// consumed. Told the count of a SkipObjects record, it answers how many of them it has taken.
inline constexpr ServiceId<uint16_t(CLegacyFileParser&, LegacyOpcode, uint16_t value)>
    LegacyRecordHook{0xd0004};
// Answers true for a record that it has consumed in place of the skip.
inline constexpr ServiceId<bool(CLegacyFileParser&)> LegacyRecordSkipHook{0xe0000};
inline constexpr ServiceId<CRefPtr<CSymbol>(std::span<const uint8_t> data, CDrawingDoc&)>
    LegacyEmbeddedObjectFactory{0x27};

struct LegacyGradient {
  uint8_t kind = 0;
  uint8_t x_percent = 0;
  uint8_t y_percent = 0;
  uint16_t angle = 0;
};

// The rows of 8 x 8 one-bit pixels, from the top.
using LegacyPattern = std::array<uint8_t, 8>;

class CLegacyFileParser : Pinned {
 public:
  static constexpr uint16_t kDefaultUnitsPerInch = 480;
  static constexpr size_t kFillTableSize = 64;

  CLegacyFileParser();
  ~CLegacyFileParser();

  // ---- Reading. With an empty path the stream is in `memory`.
  bool Open(const std::string& path, HGLOBAL memory);
  void SetImportTarget(CDrawingDoc& document, CPageList& pages);
  // Needs both of the above. True when the stream ended with its end record.
  bool ParseRecords();
  // False when the reading of a file had failed.
  bool Close();
  LegacyInputState& input() { return *input_; }
  // Whether the import can still succeed.
  bool ok() const { return ok_ && symbol_allowance_ >= 0; }

  // ---- What the converter works with

  // File units per inch or, when metric, per centimetre; never 0.
  uint16_t units() const { return units_; }
  bool metric() const { return metric_; }
  // Drawing units per file unit.
  double scale() const { return scale_; }
  // Into drawing units, toward zero.
  int32_t Scaled(int32_t length) const { return TruncToInt(length * scale_); }
  CPoint ScaleLegacyPoint(CPoint point) const { return {Scaled(point.x), Scaled(point.y)}; }
  CRect ScaleLegacyRect(const CRect& rect) const {
    return {Scaled(rect.left), Scaled(rect.top), Scaled(rect.right), Scaled(rect.bottom)};
  }

  // Without truncation.
  DoublePoint ScaledVector(CPoint vector) const { return {vector.x * scale_, vector.y * scale_}; }

  LegacyFontTable& fonts() { return fonts_; }
  const LegacyFontTable& fonts() const { return fonts_; }
  const LegacyGradient& gradient(size_t index) const { return gradients_[index]; }
  const LegacyPattern& pattern(size_t index) const { return patterns_[index]; }
  // Null without an import target.
  LegacyImportTarget* target() { return target_.get(); }

  // Accounts for symbols about to be made. Pages and text blocks repeat objects, so a small file
  // could ask for any number: beyond a multiple of what was read, this fails, and so does the
  // import.
  bool AllowSymbols(int64_t count);

 private:
  bool HandleRecord(LegacyOpcode opcode);
  bool ReadSetting(LegacyOpcode opcode);
  bool ReadText(LegacyOpcode opcode);
  void ApplyPageSetting(LegacyOpcode opcode, ByteReader body);
  void ApplyParserSetting(LegacyOpcode opcode, ByteReader body);
  template <class Number>
  void SetListNumbers(uint16_t first_id, ByteReader& body);
  void SetResolution(uint16_t units, bool metric);
  void ReadFont(ByteReader& body);
  void ReadPattern(ByteReader& body);
  void ReadGradient(ByteReader& body);
  void SkipObjects(uint16_t count);
  void ReadObjectAndConvert();
  void ReadEmbeddedObject();

  std::unique_ptr<LegacyInputState> input_;
  bool ok_ = false;
  CDrawingDoc* document_ = nullptr;
  std::unique_ptr<LegacyImportTarget> target_;
  std::function<uint16_t(CLegacyFileParser&, LegacyOpcode, uint16_t)> record_hook_;

  uint16_t units_ = kDefaultUnitsPerInch;
  bool metric_ = false;
  double scale_ = double{kDrawingUnitsPerInch} / kDefaultUnitsPerInch;
  LegacyFontTable fonts_;
  std::array<LegacyGradient, kFillTableSize> gradients_{};
  std::array<LegacyPattern, kFillTableSize> patterns_{};  // The built-in ones' entries are unused.
  uint16_t next_text_property_;
  int64_t symbol_allowance_ = INT64_MAX;
  int64_t repeats_granted_ = 0;
};

}  // namespace tvn
