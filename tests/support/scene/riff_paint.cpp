// Attributes and images in the RIFF form.
#include "support/scene/riff_encoder.h"

namespace tvn::test::scene {
namespace {

// Groups.
constexpr uint32_t kAttributeSet = 0x800000c0;
// Frames the attributes that bring their own tags: tile fills, and line ends with custom shapes. A
// factory number comes first in the group.
constexpr uint32_t kSelfTagged = 0x800000c2;
constexpr uint32_t kTileColors = 0x800000c4;
constexpr uint32_t kStartShape = 0x800000c6;
constexpr uint32_t kEndShape = 0x800000c8;
constexpr uint32_t kStrokeFill = 0x800000ca;

// Fields.
constexpr uint32_t kPen = 192;
constexpr uint32_t kLineEnds = 193;
constexpr uint32_t kFill = 194;
constexpr uint32_t kFont = 195;
constexpr uint32_t kShadow = 196;
constexpr uint32_t kTileData = 197;
constexpr uint32_t kArrowheadData = 198;
constexpr uint32_t kColorValue = 222;

constexpr uint32_t kTileFactory = 0x170008;
constexpr uint32_t kArrowheadFactory = 0x180007;

constexpr int kNothingType = 1;  // Of every family.
constexpr int kPlanarKind = 5;
// The face name is padded to this many bytes. A longer name would make the unsigned padding count
// wrap around.
constexpr size_t kFaceSize = 32;

}  // namespace

// Writes nothing when no attribute is set, rather than an empty group. PutTextStyle and
// PutTextAttributes rely on this when they pass a style whose only member may be absent.
void RiffEncoder::Put(const Style& style) {
  if (!style.pen && !style.ends && !style.fill && !style.shadow && !style.font) return;
  PutGroup(kAttributeSet, [&] {
    if (style.pen) {
      PutField(kPen, [&] { Put(*style.pen); });
      // The pen field merely flags a tile fill, so the tile itself must follow it here, in its own
      // group.
      if (const TileFill* tile = StrokeTile(*style.pen)) PutGroup(kStrokeFill, [&] { Put(*tile); });
    }
    // Line ends choose between a field and a group themselves, so they are not wrapped here.
    if (style.ends) Put(*style.ends);
    // A tile fill writes a self-tagged group and must stay outside the kFill field that carries
    // the other kinds.
    if (style.fill && std::holds_alternative<TileFill>(*style.fill)) {
      Put(*style.fill);
    } else if (style.fill) {
      PutField(kFill, [&] { Put(*style.fill); });
    }
    if (style.shadow) PutField(kShadow, [&] { Put(*style.shadow); });
    if (style.font) PutField(kFont, [&] { Put(*style.font); });
  });
}

// The length depends on the model: after the model byte and three filler bytes come three bytes
// for RGB, four for CMYK, four for HSB (a 16-bit first part) and three for the rest. A reader must
// look at the model to find the end.
void RiffEncoder::Put(const Color& color) {
  const auto [a, b, c, d] = color.parts;
  out_.U8(color.model).Repeat(3);
  if (color.model == Color::kRgb) {
    out_.U8(a).U8(b).U8(c);
  } else if (color.model == Color::kCmyk) {
    out_.U8(a).U8(b).U8(c).U8(d);
  } else if (color.model == Color::kHsb) {
    out_.U16(a).U8(b).U8(c);
  } else {
    out_.U16(a).U8(b);
  }
}

void RiffEncoder::Put(const Image& image) {
  const int row_size = FrameRowSize(image);
  if (image.form == Image::Form::Dib && image.run_length) {
    // Encoded before the header goes out, because the header states the size of the runs.
    const Bytes runs = DibRunLengths(image);
    out_.U16(kDibKind).I32(image.width).I32(image.height).U16(8).U16(BI_RLE8).U32(runs.size());
    out_.I32(kPixelsPerMetre).I32(kPixelsPerMetre).U16(0).U16(0);
    for (COLORREF color : FullPalette(image, 8)) Put(Color(color));
    out_.Add(runs);
  } else if (image.form == Image::Form::Dib) {
    const int bit_count = DibBitCount(image);
    // Uncompressed rows have a size that follows from the width, height and bit count, so BI_RGB
    // allows zero for the image size.
    out_.U16(kDibKind).I32(image.width).I32(image.height).U16(bit_count).U16(BI_RGB).U32(0);
    out_.I32(kPixelsPerMetre).I32(kPixelsPerMetre).U16(0).U16(0);
    for (COLORREF color : FullPalette(image, bit_count)) Put(Color(color));
    out_.Add(DibRows(image, bit_count));
  } else if (image.form == Image::Form::Frame) {
    out_.U16(kFrameKind).U32(row_size * image.height).I32(image.width).I32(image.height);
    out_.U16(FrameType(image)).U32(row_size).U32(kPixelsPerInch).U16(image.palette.size());
    // The palette size stands in the header even when it is zero. The colour map, which repeats
    // the count at its head, is left out in that case.
    if (!image.palette.empty()) out_.U16(image.palette.size()).Repeat(5).Add(FrameColorMap(image));
    out_.Add(FrameRows(image));
  } else {
    // An image without a palette is stored with 24 bits per pixel, one with a palette with 8.
    const int bit_count = image.palette.empty() ? 24 : 8;
    out_.U16(kPlanarKind).U32(row_size * image.height).I32(image.width).I32(image.height);
    out_.U8(1).U8(bit_count).U32(row_size).U32(0);
    for (COLORREF color : FullPalette(image, bit_count)) out_.U32(color);
    out_.Add(FrameRows(image, true));
  }
}

// The face has a fixed width: "Arial" takes 5 bytes and is followed by 27 of padding, so the last
// number keeps its place.
void RiffEncoder::Put(const Font& font) {
  out_.I32(font.width).I32(font.height).U16(font.weight).U16(font.escapement).U8(font.charset);
  out_.U16(font.effects).Text(font.face).Repeat(kFaceSize - font.face.size()).U16(0);
}

// Even an empty fill carries a fill mode after its type, as the other untagged fills do.
void RiffEncoder::Put(const NoFill&) { out_.U16(kNothingType).U16(ALTERNATE); }

void RiffEncoder::Put(const SolidFill& fill) {
  out_.U16(kSolidFillType).U16(FillMode(fill));
  Put(fill.color);
}

// The number of stops goes into one byte, so at most 255 fit. The two end colours are written
// whatever that count is, and are not part of it.
void RiffEncoder::Put(const GradientFill& fill) {
  out_.U16(kGradientFillType).U16(ALTERNATE).U16(fill.kind).U16(0).U16(fill.angle);
  out_.U8(fill.bands).U8(fill.stops.size()).U8(fill.center_percent.x).U8(fill.center_percent.y);
  Put(fill.from);
  Put(fill.to);
  for (const ColorStop& stop : fill.stops) {
    Put(stop.color);
    out_.U16(stop.percent);
  }
}

void RiffEncoder::Put(const HatchFill& fill) {
  // The count must match the line sets that follow, since nothing marks their end.
  out_.U16(kHatchFillType).U16(ALTERNATE).U16(fill.lines.size());
  for (const HatchLines& set : fill.lines)
    out_.U16(set.style)
        .U16(set.angle)
        .U32(set.spacing)
        .U16(set.width)
        .U16(set.offset)
        .U16(set.dash);
  Put(fill.color);
  Put(fill.background);
  // The shift binds tighter than the bitwise or: bit 0 is opaque, bit 1 is set when the fill does
  // not follow the object. An opaque fill that does not follow gives 1 | 2 = 3.
  out_.U16(fill.opaque | !fill.follows_object << 1).U16(100).U16(100).U32(kDefaultHatchWidth);
}

void RiffEncoder::Put(const ImageFill& fill) {
  out_.U16(kImageFillType).U16(ALTERNATE).U16(!fill.follows_object << 1).U16(fill.scale_percent);
  Put(*fill.image);
}

// Nests fields and groups, so it cannot be written inside a plain fill field. The tile must be
// set, as it is dereferenced unconditionally.
void RiffEncoder::Put(const TileFill& fill) {
  PutGroup(kSelfTagged, [&] {
    out_.U32(kTileFactory);
    PutField(kTileData, [&] {
      out_.I16(fill.recolor).U16(fill.opaque | !fill.follows_object << 1).I16(fill.layout);
      PutTileSizes(fill);
      out_.I16(fill.turns_each).I16(fill.mirror_pattern).I16(fill.mirror_flags);
    });
    // Both colours have the same tag, so only their order tells the foreground from the
    // background.
    PutGroup(kTileColors, [&] {
      PutField(kColorValue, [&] { Put(fill.color); });
      PutField(kColorValue, [&] { Put(fill.background); });
    });
    Put(*fill.tile);
  });
}

void RiffEncoder::Put(const NoPen&) { out_.U16(kNothingType); }

void RiffEncoder::Put(const ColorPen& pen) {
  out_.U16(kColorPenType);
  Put(pen.color);
  out_.U16(pen.dash);
}

// For a tile fill the flag is 1 and no fill bytes follow; the caller that writes the style adds
// the tile after the pen field.
void RiffEncoder::Put(const WidePen& pen) {
  const bool fill_follows = std::holds_alternative<TileFill>(pen.fill);
  out_.U16(kWidePenType).U16(fill_follows);
  if (!fill_follows) Put(pen.fill);
  out_.I32(pen.nib.cx).I32(pen.nib.cy).U16(pen.nib_angle).U16(pen.dash).U8(PenFlags(pen));
}

// Uses a field for no ends or a pair of them, and a self-tagged group when the markers may have
// shapes of their own.
void RiffEncoder::Put(const LineEnds& ends) {
  // Shared by both forms that have markers, which differ only in what stands around these bytes.
  const auto put_markers = [&] {
    for (const Marker& marker : {ends.start, ends.end}) {
      out_.I16(marker.kind);
      PutMarkerSizes(marker);
      out_.I16(marker.mirror_flags).I16(marker.uses_pen);
    }
    out_.U16(ends.hairline_size).U16(ends.size_factor);
  };
  // An explicit "none" is still stored, unlike a style whose ends are unset, which writes nothing.
  if (ends.form == LineEnds::Form::None) {
    out_.Field(kLineEnds, Bytes().U16(kNothingType));
  } else if (ends.form == LineEnds::Form::Pair) {
    PutField(kLineEnds, [&] {
      out_.U16(kLineEndPairType);
      put_markers();
    });
  } else {
    PutGroup(kSelfTagged, [&] {
      out_.U32(kArrowheadFactory);
      PutField(kArrowheadData, put_markers);
      // A marker without a shape leaves its group out; the separate tags show which end a shape
      // belongs to.
      if (ends.start.shape) PutGroup(kStartShape, [&] { Put(*ends.start.shape); });
      if (ends.end.shape) PutGroup(kEndShape, [&] { Put(*ends.end.shape); });
    });
  }
}

void RiffEncoder::Put(const NoShadow&) { out_.U16(kNothingType); }

// The fill comes before the pen, the reverse of the order in a style, and neither gets a field of
// its own inside the shadow's.
void RiffEncoder::Put(const CastShadow& shadow) {
  out_.U16(kShadowType).U16(shadow.anchor);
  PutMatrix(shadow.matrix);
  Put(shadow.fill);
  Put(shadow.pen);
}

}  // namespace tvn::test::scene
