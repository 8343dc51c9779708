// The formatted text of the older format: a run for each paragraph, each a sequence of items.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/byte_reader.h"
#include "import/legacy/record.h"

namespace tvn {

class LegacyInputState;

// Stored as u8 slot, u8 style, i16 width (unused), i16 height.
struct LegacyFontDescriptor {
  static LegacyFontDescriptor Read(ByteReader& in);

  uint8_t slot = 0;
  LegacyFontStyles style;
  int16_t height = 0;
};

// Stored in this order.
struct LegacySpacing {
  friend bool operator==(LegacySpacing, LegacySpacing) = default;

  int16_t tracking = 0;
  int16_t word_spacing = 0;
};

struct LegacyTextRun {
  int16_t left = 0;  // These two count in column form.
  int16_t right = 0;
  int16_t first_line = 0;
  uint8_t alignment = 0;
  int16_t extra_line_spacing = 0;
  CRect box;
  int16_t space_before = 0;
  int16_t space_after = 0;
  CPoint origin;              // What the positions of its objects refer to.
  std::vector<uint8_t> data;  // The items, unchecked: walk them with TakeTextItem.
};

struct LegacyTextBlock {
  LegacyAlign vertical_align = LegacyAlign::Near;
  int16_t angle = 0;  // Of all its text, in tenths of a degree.
  LegacyFontDescriptor default_font;
  LegacySpacing default_spacing;
  std::vector<LegacyTextRun> runs;

  // The object table: 0 when the block has none. `objects` holds the first of its entries; those
  // that are null or beyond it could not be read.
  int32_t object_count = 0;
  std::vector<std::shared_ptr<const LegacyRecord>> objects;
};

// Files may hold other kinds, which mean nothing.
enum class LegacyItemKind : uint8_t {
  Font = 1,
  ParagraphEnd = 3,
  Text = 4,
  TextColor = 6,
  BackColor = 7,
  DefaultFont = 8,
  DefaultTextColor = 9,
  DefaultBackColor = 10,
  Object = 12,
  ObjectTable = 13,
  Spacing = 16,
  DefaultSpacing = 17,
};

// Stored as u8 kind, i16 length, body.
struct LegacyTextItem {
  LegacyItemKind kind;
  std::span<const uint8_t> body;
};

// Nothing at the end of the data, and for an item that does not lie within it.
std::optional<LegacyTextItem> TakeTextItem(ByteReader& data);

// From the pending TextBlock record, with the run data and the extension that follow it, but not
// yet the objects. Nothing when they do not fit together.
std::optional<LegacyTextBlock> ReadLegacyTextBlock(LegacyInputState& input);

}  // namespace tvn
