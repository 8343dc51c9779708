// The tile fill as a value, and its stored forms.
#include "model/paint/tile_fill.h"

#include "model/typed_value.h"

namespace tvn {
namespace {

enum class Tag : uint32_t {
  Settings = 0xc5,
  End = 0x800000c3,
  Colors = 0x800000c4,
  ColorsEnd = 0x800000c5,
  Tile = kSymbolRecordTag,
};

// Three values, the eight measures and three more make 14 fields of two bytes each, 28 bytes in
// all.
constexpr uint32_t kRiffSettingsSize = 14 * sizeof(uint16_t);

// The two forms keep the same two options in different bits.
constexpr uint16_t kRiffOpaque = 1;
// The sense differs too: this bit is set for a fill on the page, while the stream's bit is set for
// one that follows the object.
constexpr uint16_t kRiffOnPage = 2;
constexpr uint8_t kStreamFollowsObject = 1;
constexpr uint8_t kStreamOpaque = 2;

// Both forms store these eight in this order.
bool ReadMeasures(CDocArchive& in, TileArrangement& tiles) {
  return in.Read(tiles.scale_x, tiles.scale_y, tiles.gap_x, tiles.gap_y, tiles.shift) &&
         in.ReadAs<int16_t>(tiles.offset_x) && in.ReadAs<int16_t>(tiles.offset_y) &&
         in.Read(tiles.angle);
}

}  // namespace

void CTileFill::SetTileSymbol(CGroupSymbol* symbol) {
  // Zero for a null symbol, so that the empty motif is not dereferenced below. A centre of (30,
  // -10) moves the copy by (-30, 10).
  const CPoint center = symbol ? symbol->GetBounds(kFillMask).Center() : CPoint{};
  tile_ = Motif(symbol);
  if (center != CPoint{}) tile_->Move(CPoint{} - center);
}

void CTileFill::SetTileOffset(int32_t x_percent, int32_t y_percent) {
  arrangement_.offset_x = x_percent;
  arrangement_.offset_y = y_percent;
}

void CTileFill::SetRecolorMode(Flags<TileRecolor> mode) {
  // Drawing writes the colour into the tile itself, so fills that share it must agree on mode and
  // colour; a change first gives this fill a tile of its own.
  if (mode != recolor_mode_) tile_.MakeUnique();
  recolor_mode_ = mode;
}

bool CTileFill::SetForeColor(const ColorRecord& color) {
  // Without any recolouring the colour does not reach the tile, and sharing can go on.
  if (recolor_mode_.Any() && color != fore_color_) tile_.MakeUnique();
  fore_color_ = color;
  return true;
}

bool CTileFill::SetBackColor(const ColorRecord& color) {
  back_color_ = color;
  return true;
}

std::unique_ptr<CFillAttr> CTileFill::Clone() const { return std::make_unique<CTileFill>(*this); }

bool CTileFill::IsEqual(const CFillAttr& other) const {
  // The cast below relies on this to turn away other kinds of fill.
  if (!CFillAttr::IsEqual(other)) return false;
  const auto& fill = static_cast<const CTileFill&>(other);
  return recolor_mode_ == fill.recolor_mode_ && opaque_background_ == fill.opaque_background_ &&
         arrangement_ == fill.arrangement_ && fore_color_ == fill.fore_color_ &&
         back_color_ == fill.back_color_ && tile_ == fill.tile_;
}

bool CTileFill::ReadSettingsRiff(CDocArchive& in) {
  TileArrangement& tiles = arrangement_;
  uint16_t options;
  if (!in.Read(recolor_mode_, options, tiles.layout)) return false;
  opaque_background_ = (options & kRiffOpaque) != 0;
  tiles.follows_object = (options & kRiffOnPage) == 0;
  return ReadMeasures(in, tiles) && in.Read(tiles.rotation, tiles.mirror_pattern, tiles.flip);
}

bool CTileFill::ReadColorsRiff(CDocArchive& in) {
  // Position alone tells the colours apart: the first is the fore colour, the second the back
  // colour. Further ones are skipped, and one that is absent keeps its earlier value.
  ColorRecord* const colors[] = {&fore_color_, &back_color_};
  size_t count = 0;
  return in.ReadGroup(static_cast<uint32_t>(Tag::ColorsEnd), [&](uint32_t tag) {
    return tag == TypedValue::Color && count < std::size(colors)
               ? ReadTypedValueRiff(in, TypedValue::Color, colors[count++])
               : in.SkipTaggedField(tag);
  });
}

bool CTileFill::ReadRiff(CDocArchive& in) {
  // The reader sets the mode and colours without the setters, so it must part from other users of
  // the tile here.
  tile_.MakeUnique();
  return in.ReadGroup(Tag::End, [&](Tag tag) {
    switch (tag) {
      case Tag::Settings:
        // A body shorter than 28 bytes is not read and leaves the settings as they were, without
        // failing the group.
        return in.ReadFieldBody(
            [&](uint32_t length) { return length < kRiffSettingsSize || ReadSettingsRiff(in); });
      case Tag::Colors:
        return ReadColorsRiff(in);
      case Tag::Tile:
        return tile_.ReadRiff(in);
      default:
        return in.SkipTaggedField(tag);
    }
  });
}

bool CTileFill::WriteRiff(CDocArchive& out) const {
  const TileArrangement& tiles = arrangement_;
  // The settings must go out in the order in which ReadSettingsRiff takes them, with the offsets
  // as 16-bit values.
  const uint16_t options =
      (opaque_background_ ? kRiffOpaque : 0) | (tiles.follows_object ? 0 : kRiffOnPage);
  return out.Write(kSelfTaggedAttributeTag, kTileFillRiffFactory.value) &&
         out.WriteField(Tag::Settings, recolor_mode_, options, tiles.layout, tiles.scale_x,
                        tiles.scale_y, tiles.gap_x, tiles.gap_y, tiles.shift,
                        static_cast<int16_t>(tiles.offset_x), static_cast<int16_t>(tiles.offset_y),
                        tiles.angle, tiles.rotation, tiles.mirror_pattern, tiles.flip) &&
         out.Write(Tag::Colors) && WriteTypedValueRiff(out, TypedValue::Color, &fore_color_) &&
         WriteTypedValueRiff(out, TypedValue::Color, &back_color_) && out.Write(Tag::ColorsEnd) &&
         tile_.WriteRiff(out) && out.Write(Tag::End);
}

bool CTileFill::ReadStream(CDocArchive& in) {
  tile_.MakeUnique();
  TileArrangement& tiles = arrangement_;
  uint32_t unused_length;
  uint8_t unused_type, options, recolor, flip;
  // The record has no tags, so order alone gives each field its meaning. Layout, rotation and
  // mirror pattern take one byte here, against two in the RIFF form.
  if (!in.ReadLength(unused_length) || !in.Read(unused_type, options, recolor) ||
      !in.ReadAs<uint8_t>(tiles.layout) || !in.ReadAs<uint8_t>(tiles.rotation) ||
      !in.ReadAs<uint8_t>(tiles.mirror_pattern) || !in.Read(flip)) {
    return false;
  }
  tiles.follows_object = (options & kStreamFollowsObject) != 0;
  opaque_background_ = (options & kStreamOpaque) != 0;
  recolor_mode_ = Flags<TileRecolor>::FromBits(recolor);
  tiles.flip = Flags<TileFlip>::FromBits(flip);
  return ReadMeasures(in, tiles) && ReadColorRecordStream(fore_color_, in) &&
         ReadColorRecordStream(back_color_, in) && tile_.ReadStream(in);
}

}  // namespace tvn
