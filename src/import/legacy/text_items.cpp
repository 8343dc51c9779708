/*
 * Walks the items of a text block's runs and hands out its text in pieces, each with the formats
 * in force at that point. One piece_ is kept up to date across items and runs: format items change
 * it, and texts and paragraph ends send it to the handler. Embedded objects become bullets, which
 * wait for the first piece of a run to take them. A broken item ends its run, while a missing
 * object table or a refused symbol allowance stops the whole block.
 */
#include "import/legacy/text_items.h"

#include <cstdlib>
#include <utility>

#include "geometry/angles.h"
#include "import/legacy/block_formats.h"
#include "import/legacy/converter.h"
#include "import/legacy/copy_cost.h"
#include "import/legacy/font_substitutions.h"
#include "import/legacy/stored_fields.h"
#include "model/symbols/group_symbol.h"
#include "render/fonts/charset.h"

namespace tvn {
namespace {

// A background colour with this bit is painted only in an opaque block.
constexpr uint32_t kOnlyIfOpaqueBit = 0x01000000;

// In drawing units, snapped to whole points.
int32_t FontHeight(const CLegacyFileParser& parser, int16_t height) {
  constexpr int32_t kPointsPerInch = 72;
  constexpr int32_t kHundredInches = 100;
  constexpr int32_t kHundredInchesInCentimeters = 254;
  const int32_t units =
      parser.units() * (parser.metric() ? kHundredInchesInCentimeters : kHundredInches);
  // With 1000 units to the inch, a height of 167 is 167 * 7200 / 100000, rounded to 12 points. In
  // metric files units() counts per centimetre, hence 254 for a hundred inches. The sign of the
  // height is dropped.
  const int32_t points = MulDivRound(std::abs(height), kPointsPerInch * kHundredInches, units);
  return MulDivTrunc(points, kDrawingUnitsPerInch, kPointsPerInch);
}

std::string WithControlsAsDots(std::span<const uint8_t> bytes, bool double_byte) {
  std::string text(bytes.begin(), bytes.end());
  for (size_t i = 0; i < text.size();
       i += CharacterLength(std::string_view(text).substr(i), double_byte)) {
    // Tests the first byte of each character only, as a trail byte may have any value.
    if (bytes[i] < kTeSpace) text[i] = '.';
  }
  // Only a trail byte can still be zero.
  return std::string(UpToZero(text));
}

// Each rule becomes one of three bits; the vertical ones lie in the second nibble.
int32_t BulletPlacementOf(uint8_t alignment) {
  const auto bit = [](LegacyAlign align) {
    return 1 << static_cast<int>(std::min(align, LegacyAlign::Far));
  };
  // The shift binds tighter than the bar, so it moves the vertical bit alone: values 1 and 2 give
  // 0x02 | 0x40 = 0x42. The cap keeps larger stored values from reaching beyond their nibble.
  return bit(HorizontalAlign(alignment)) | bit(VerticalAlign(alignment)) << 4;
}

CRefPtr<CSymbol> ConvertTextObject(CLegacyFileParser& parser, const LegacyRecord& object,
                                   CPoint corner) {
  // Block objects are shared and const, so a copy is moved and converted.
  LegacyRing moved{object};
  OffsetLegacyRing(moved, corner - object.bounds.TopLeft());
  CSymbolList children = ConvertLegacyRing(parser, moved);
  for (const CRefPtr<CSymbol>& child : children) child->MoveTo(CPoint{});
  return MakeRef<CGroupSymbol>(std::move(children));
}

}  // namespace

// The record must hold a LegacyBlockText whose block is set; neither is checked here.
LegacyTextBlockState::LegacyTextBlockState(CLegacyFileParser& parser, const LegacyRecord& record,
                                           PieceHandler handler)
    : parser_(parser),
      record_(record),
      block_(*record.Get<LegacyBlockText>()->block),
      handler_(std::move(handler)) {
  // Not SelectTextFont: the font counts as selected only once an item, or the first text, asks for
  // it.
  SetFontParams(block_.default_font);
  piece_.color = record.pen_color;
  piece_.background = BlockBackground(record);
}

bool LegacyTextBlockState::ProcessTextRun(const LegacyTextRun& run) {
  // Colour, font and spacing carry over from the run before; only the run and its opening mark are
  // set anew.
  piece_.run = &run;
  piece_.opens_run = true;
  ByteReader data(run.data);
  while (!stopped_) {
    const std::optional<LegacyTextItem> item = TakeTextItem(data);
    if (!item || !ProcessTextItem(item->kind, ByteReader(item->body))) break;
  }
  // False tells the caller to give up the block. A run cut short by a broken item still returns
  // true, so the next run is read.
  return !stopped_;
}

bool LegacyTextBlockState::ProcessTextItem(LegacyItemKind kind, ByteReader body) {
  switch (kind) {
    case LegacyItemKind::Font:
      if (const auto font = LegacyFontDescriptor::Read(body); body.ok()) SelectTextFont(font);
      break;
    case LegacyItemKind::DefaultFont:
      SelectTextFont(block_.default_font);
      break;
    case LegacyItemKind::TextColor:
      if (uint32_t color = 0; body.Read(color)) piece_.color = color;
      break;
    case LegacyItemKind::DefaultTextColor:
      piece_.color = record_.pen_color;
      break;
    case LegacyItemKind::BackColor:
      if (uint32_t color = 0; body.Read(color)) SetBackground(color);
      break;
    case LegacyItemKind::DefaultBackColor:
      piece_.background = BlockBackground(record_);
      break;
    case LegacyItemKind::Spacing:
      // Read into a local first, so that a body that is too short leaves the spacing in force
      // untouched.
      if (LegacySpacing spacing; body.Read(spacing.tracking, spacing.word_spacing)) {
        piece_.spacing = spacing;
      }
      break;
    case LegacyItemKind::DefaultSpacing:
      piece_.spacing = block_.default_spacing;
      break;
    case LegacyItemKind::Text:
      AddTextItem(body);
      break;
    case LegacyItemKind::ParagraphEnd:
      // Gets a copy of the reader, so a body too short for its two fields does not count as broken
      // and the run goes on.
      AddParagraphEnd(body);
      break;
    case LegacyItemKind::Object:
      PlaceTextObject(body);
      break;
    default:
      // Unknown kinds are passed over with their bodies. The object table lands here too, having
      // served its purpose when the block was read.
      break;
  }
  return body.ok();
}

// A change of font resets the spacing.
void LegacyTextBlockState::SetFontParams(const LegacyFontDescriptor& descriptor) {
  const int32_t height = FontHeight(parser_, descriptor.height);
  const LegacyFont font =
      MakeFontSpec(parser_.fonts(), descriptor.slot, height, descriptor.style, block_.angle);
  piece_.font = font.spec;
  // The font's adjustment is a share of its height here, so it is scaled by the height.
  piece_.line_adjustment = height * font.line_adjustment;
  piece_.spacing = block_.default_spacing;
}

void LegacyTextBlockState::SelectTextFont(const LegacyFontDescriptor& descriptor) {
  SetFontParams(descriptor);
  font_selected_ = true;
}

void LegacyTextBlockState::SetBackground(uint32_t color) {
  const bool painted = !(color & kOnlyIfOpaqueBit) || record_.flags.Has(LegacyFlag::Opaque);
  // The marker bit is no part of the colour and is removed before the colour is used.
  piece_.background = painted ? std::optional(color & ~kOnlyIfOpaqueBit) : std::nullopt;
}

// Twelve bytes of no use, an i16 count, and the text.
void LegacyTextBlockState::AddTextItem(ByteReader& body) {
  constexpr size_t kBytesBeforeCount = 12;
  body.Skip(kBytesBeforeCount);
  // A negative count turns into a huge unsigned one, so Take fails and the item ends the run.
  const auto bytes = body.Take(static_cast<uint64_t>(body.Get<int16_t>()));
  if (!body.ok()) return;
  // Selecting the default font also puts the spacing back to the block's default, as any change of
  // font does.
  if (!font_selected_) SelectTextFont(block_.default_font);
  piece_.has_layout = false;
  AddTextRun(WithControlsAsDots(bytes, IsComplexScriptCharset(piece_.font.charset)));
}

// The body starts with an alignment and an extra line spacing, which format nothing.
void LegacyTextBlockState::AddParagraphEnd(ByteReader body) {
  const auto alignment = body.Get<uint8_t>();
  const auto extra_line_spacing = body.Get<int16_t>();
  // Either a column width or a non-zero field of the item is enough. Text pieces always clear this
  // mark.
  piece_.has_layout =
      piece_.run->right != piece_.run->left || alignment != 0 || extra_line_spacing != 0;
  AddTextRun(std::string(1, kTeParagraphEnd));
}

void LegacyTextBlockState::AddTextRun(std::string text) {
  if (piece_.opens_run) {
    // The exchange empties the pending bullet, so it opens one run only. An object met after the
    // first piece waits for the next run, and a run with none pending gets an empty bullet.
    const Bullet bullet = std::exchange(pending_bullet_, {});
    piece_.bullet = bullet.group;
    piece_.bullet_placement = bullet.placement;
    bullet_cost_ = bullet.copy_cost;
  }
  // The formats of every piece hold a copy of the bullet.
  stopped_ = !parser_.AllowSymbols(bullet_cost_);
  if (stopped_) return;
  piece_.text = std::move(text);
  // The handler sees the piece that the next item will change, so what it wants to keep it has to
  // copy.
  handler_(piece_);
  piece_.opens_run = false;
}

// An i16 index, two bytes of no use, the placement, and the position from the run's origin.
void LegacyTextBlockState::PlaceTextObject(ByteReader& body) {
  const auto index = body.Get<int16_t>();
  body.Skip(sizeof(int16_t));
  const auto alignment = body.Get<uint8_t>();
  const CPoint position = GetShortPoint(body);
  if (!body.ok()) return;
  // Without a table no index can mean anything, so the block stops. With one, a bad index or an
  // unread object is just skipped, and a bullet already pending stays.
  stopped_ = block_.object_count == 0;
  if (index < 0 || index >= std::ssize(block_.objects) || !block_.objects[index]) return;

  // A bullet is drawn where its paragraph is, so one conversion serves all items of an object.
  Bullet& bullet = converted_objects_[index];
  if (!bullet.group) {
    bullet.group =
        ConvertTextObject(parser_, *block_.objects[index], position + piece_.run->origin);
    // Worked out once for each object, but charged again for every piece that carries the bullet.
    bullet.copy_cost = CopyCost(*bullet.group);
  }
  pending_bullet_ = bullet;
  // Set on the pending copy, not on the stored conversion, as each item has its own placement. A
  // later object ahead of the text replaces this one.
  pending_bullet_.placement = BulletPlacementOf(alignment);
}

}  // namespace tvn
