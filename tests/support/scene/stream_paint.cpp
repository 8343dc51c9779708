// Attributes and images in the compound form.
#include "support/scene/stream_encoder.h"

namespace tvn::test::scene {
namespace {

// The values after kFont restart at 101. All fit in 7 bits, which leaves the top bit free for
// kLastItem: a final kTileFill becomes 0x65 with 0x80 added, or 0xE5.
enum SetItem { kPen, kLineEnds, kFill, kShadow, kFont, kTileFill = 101, kArrowheads, kStrokeTile };

constexpr int kNoFillType = 6;
constexpr int kNoPenType = 5;
constexpr int kNoLineEndsType = 1;
constexpr int kNoShadowType = 4;

}  // namespace

// Only attributes that are set are written, in a fixed order. As with properties there is no
// count, but here the last item is not known in advance, so its byte is marked at the end.
void StreamEncoder::Put(const Style& style) {
  PutRecord([&] {
    std::optional<size_t> last_item;
    // Remembers the position of the type byte just written. The lengths that PutRecord inserts for
    // the item's contents land behind that byte, so the position holds until the outer record
    // closes.
    const auto begin_item = [&](SetItem item) { last_item = out_.U8(item).size() - 1; };
    if (style.pen) {
      begin_item(kPen);
      PutAttribute(*style.pen);
      // A tile fill of a pen is an item of its own, since the pen's record has no room for it; see
      // holds_fill in the overload for WidePen.
      if (const TileFill* tile = StrokeTile(*style.pen)) {
        begin_item(kStrokeTile);
        PutRecord([&] { Put(*tile); });
      }
    }
    if (style.ends) {
      // Form::None takes the kLineEnds item too, and so states explicitly that there are no ends.
      // An unset style.ends writes nothing.
      begin_item(style.ends->form == LineEnds::Form::Arrowheads ? kArrowheads : kLineEnds);
      PutRecord([&] { Put(*style.ends); });
    }
    if (style.fill) {
      begin_item(std::holds_alternative<TileFill>(*style.fill) ? kTileFill : kFill);
      PutAttribute(*style.fill);
    }
    if (style.shadow) {
      begin_item(kShadow);
      PutAttribute(*style.shadow);
    }
    if (style.font) {
      begin_item(kFont);
      PutRecord([&] { Put(*style.font); });
    }
    // This must happen inside the record, before its length is inserted and shifts the bytes. An
    // empty style has nothing to mark and stays a record of length 0.
    if (last_item) out_[*last_item] |= kLastItem;
  });
}

// The number of parts depends on the model, so the model byte must come first. The first part of a
// kHsb color, and of the models in the last branch, goes through Length instead of a single byte.
void StreamEncoder::Put(const Color& color) {
  const auto [a, b, c, d] = color.parts;
  out_.U8(color.model);
  if (color.model == Color::kRgb) {
    out_.U8(a).U8(b).U8(c);
  } else if (color.model == Color::kCmyk) {
    out_.U8(a).U8(b).U8(c).U8(d);
  } else if (color.model == Color::kHsb) {
    out_.Length(a).U8(b).U8(c);
  } else {
    out_.Length(a).U8(b);
  }
}

void StreamEncoder::Put(const Image& image) {
  const bool planar = image.form == Image::Form::Planar;
  // A planar image is written as a frame only if it has no palette; with one it becomes a bitmap
  // of 8 bits per pixel. Other images follow their form.
  const bool frame = planar ? image.palette.empty() : image.form == Image::Form::Frame;
  const auto put_frame = [&] {
    // The size of all rows comes first: a row size of 12 and a height of 10 give 120. It does not
    // include the color map.
    out_.Length(FrameRowSize(image) * image.height).U8(FrameType(image)).U32(FrameRowSize(image));
    out_.U32(kPixelsPerInch).I32(image.width).I32(image.height);
    out_.Length(image.palette.size()).Add(FrameColorMap(image)).Add(FrameRows(image));
  };
  const auto put_dib = [&] {
    const int bit_count = planar ? 8 : DibBitCount(image);
    out_.U8(bit_count).U8(BI_RGB).Length(0).Length(0).U32(0);
    out_.I32(kPixelsPerMetre).I32(kPixelsPerMetre).I32(image.width).I32(image.height);
    // The palette is expanded for the chosen bit count, and each entry is written as a full color
    // with its model byte.
    for (COLORREF color : FullPalette(image, bit_count)) Put(Color(color));
    out_.Add(DibRows(image, bit_count));
  };
  PutRecord([&] {
    out_.U8(frame ? kFrameKind : kDibKind);
    // The kind byte stays outside this inner record, which covers only the frame or bitmap.
    PutRecord([&] { frame ? put_frame() : put_dib(); });
  });
}

void StreamEncoder::Put(const Font& font) {
  out_.U8(font.effects).U8(font.charset).U8(0).U16(font.weight).U16(font.escapement);
  out_.I32(font.width).I32(font.height);
  PutText(font.face);
}

void StreamEncoder::Put(const NoFill&) { out_.U8(kNoFillType).U8(ALTERNATE); }

void StreamEncoder::Put(const SolidFill& fill) {
  // Only solid fills work out the fill mode. The empty, gradient, hatch and image fills write
  // ALTERNATE in this place.
  out_.U8(kSolidFillType).U8(FillMode(fill));
  Put(fill.color);
}

void StreamEncoder::Put(const GradientFill& fill) {
  out_.U8(kGradientFillType).U8(ALTERNATE).U8(fill.center_percent.x).U8(fill.center_percent.y);
  out_.U8(fill.bands).U8(fill.kind).U8(0).U16(fill.angle);
  // Both end colors are written even when stops follow, and the number of stops is written even
  // when it is 0.
  Put(fill.from);
  Put(fill.to);
  out_.Length(fill.stops.size());
  for (const ColorStop& stop : fill.stops) {
    out_.Length(stop.percent);
    Put(stop.color);
  }
}

void StreamEncoder::Put(const HatchFill& fill) {
  // Bit 0 is opaque and bit 1 is follows_object. Tile fills use the reverse order: a fill that is
  // only opaque gives 1 here and 2 there.
  out_.U8(kHatchFillType).U8(ALTERNATE).U8(fill.opaque | fill.follows_object << 1);
  out_.U16(100).U16(100).U32(kDefaultHatchWidth);
  Put(fill.color);
  Put(fill.background);
  out_.Length(fill.lines.size());
  for (const HatchLines& set : fill.lines)
    out_.U8(set.style).U8(set.dash).U16(set.width).U16(set.offset).U16(set.angle).U32(set.spacing);
}

void StreamEncoder::Put(const ImageFill& fill) {
  // Bit 0 stays clear, as an image fill has no opaque setting; follows_object keeps the same bit
  // as in a hatch.
  out_.U8(kImageFillType).U8(ALTERNATE).U8(fill.follows_object << 1).U16(fill.scale_percent);
  Put(*fill.image);
}

void StreamEncoder::Put(const TileFill& fill) {
  // The type byte is 0 because the item number, kTileFill or kStrokeTile, already identifies the
  // fill.
  out_.U8(0).U8(fill.follows_object | fill.opaque << 1).U8(fill.recolor).U8(fill.layout);
  out_.U8(fill.turns_each).U8(fill.mirror_pattern).U8(fill.mirror_flags);
  PutTileSizes(fill);
  Put(fill.color);
  Put(fill.background);
  Put(*fill.tile);
}

void StreamEncoder::Put(const NoPen&) { out_.U8(kNoPenType); }

void StreamEncoder::Put(const ColorPen& pen) {
  out_.U8(kColorPenType).U8(pen.dash);
  Put(pen.color);
}

void StreamEncoder::Put(const WidePen& pen) {
  // A tile fill is left out here and the flag is 0, because the style writes it as the kStrokeTile
  // item. Any other fill follows at the end as a nested attribute.
  const bool holds_fill = !std::holds_alternative<TileFill>(pen.fill);
  out_.U8(kWidePenType).U8(PenFlags(pen)).U8(holds_fill).U8(pen.dash).U16(pen.nib_angle);
  out_.I32(pen.nib.cx).I32(pen.nib.cy);
  if (holds_fill) PutAttribute(pen.fill);
}

void StreamEncoder::Put(const LineEnds& ends) {
  if (ends.form == LineEnds::Form::None) {
    out_.U8(kNoLineEndsType);
    return;
  }
  const Marker &start = ends.start, &end = ends.end;
  out_.U8(ends.form == LineEnds::Form::Pair ? kLineEndPairType : 0);
  // From bit 0 up: start uses the pen, end uses the pen, start has a shape, end has a shape. A
  // start with a shape and the pen beside a plain end gives 1 + 4 = 5. The upper two bits announce
  // the shapes at the end of the record.
  out_.U8(start.uses_pen | end.uses_pen << 1 | !!start.shape << 2 | !!end.shape << 3);
  out_.U8(start.kind).U8(end.kind).U8(start.mirror_flags).U8(end.mirror_flags);
  PutMarkerSizes(start);
  PutMarkerSizes(end);
  out_.U16(ends.hairline_size).U16(ends.size_factor);
  if (start.shape) Put(*start.shape);
  if (end.shape) Put(*end.shape);
}

void StreamEncoder::Put(const NoShadow&) { out_.U8(kNoShadowType); }

void StreamEncoder::Put(const CastShadow& shadow) {
  out_.U8(kShadowType).U8(shadow.anchor);
  PutMatrix(shadow.matrix);
  // Fill and pen are complete attributes with their own lengths, written even if they are NoFill
  // and NoPen.
  PutAttribute(shadow.fill);
  PutAttribute(shadow.pen);
}

}  // namespace tvn::test::scene
