// What the encoders of the two forms have in common.
#pragma once

#include <map>

#include "support/scene/scene.h"

namespace tvn::test::scene {

// The library has no class for these.
inline constexpr uint32_t kUnknownGroupTag = 0x80000f00;
inline constexpr uint32_t kUnknownFieldTag = 0xf02;
inline constexpr uint32_t kAbsentComponent = 0x77;

inline constexpr uint32_t kSymbolRecordTag = 0xc0000050;
inline constexpr uint32_t kGeometryRecordTag = 0xc0000070;

// Type codes of attributes.
inline constexpr int kSolidFillType = 2;
inline constexpr int kHatchFillType = 3;
inline constexpr int kImageFillType = 4;
inline constexpr int kGradientFillType = 5;
inline constexpr int kColorPenType = 2;
inline constexpr int kWidePenType = 4;
inline constexpr int kLineEndPairType = 2;
inline constexpr int kShadowType = 2;

inline constexpr int kDefaultHatchWidth = 352;
inline constexpr int kPixelsPerInch = 96;
inline constexpr int kPixelsPerMetre = 3780;

class Encoder {
 protected:
  enum class Object { Symbol, Geometry, Image, Picture, Text, Chain };

  // Writes the id: 0 without a key, positive at a key's first use, and then the negative of that.
  // True when the object's body must follow.
  bool PutId(Object kind, intptr_t key);
  // A flag byte, and those components that differ from the identity's.
  void PutMatrix(const Matrix& matrix);
  void PutPoints(const std::vector<CPoint>& points);
  void PutPaper(const Page& page);
  void PutMarkerSizes(const Marker& marker);
  void PutTileSizes(const TileFill& fill);
  // The mapping mode, and the extents in 1/100 mm.
  void PutPictureHeader(const PictureBody& picture);

  Bytes out_;

 private:
  std::map<std::pair<Object, intptr_t>, int32_t> ids_;
};

inline int FillMode(const SolidFill& fill) { return fill.winding ? WINDING : ALTERNATE; }
inline int PenFlags(const WidePen& pen) {
  return pen.join | pen.cap << 3 | pen.scales << 6 | pen.behind_fill << 7;
}
// A stroke's tile fill is stored after its pen, and not in it.
const TileFill* StrokeTile(const Pen& pen);
// The text symbol that stands for a dimension's label, and the attributes left for its lines.
Symbol DimensionLabel(const Style& style, const DimensionBody& dimension);
inline Style DimensionLines(const Style& style) {
  return {.pen = style.pen, .ends = style.ends, .shadow = style.shadow};
}
Style RunStyle(const TextRun& run);

// ---- Images ----

inline constexpr int kDibKind = 2;
inline constexpr int kFrameKind = 3;

int DibBitCount(const Image& image);
// Filled up with black to the size that the bit count asks for.
std::vector<COLORREF> FullPalette(const Image& image, int bit_count);
// Bottom row first, each padded to 32 bits; blue comes first.
Bytes DibRows(const Image& image, int bit_count);
// The 8-bit indices of `image` in runs of one index, bottom row first.
Bytes DibRunLengths(const Image& image);
inline int FrameType(const Image& image) { return image.palette.empty() ? 3 : 2; }
inline int FrameRowSize(const Image& image) {
  return image.width * (image.palette.empty() ? 3 : 1);
}
// One byte for each index, or red, green and blue.
Bytes FrameRows(const Image& image, bool top_first = false);
Bytes FrameColorMap(const Image& image);

// ---- The text engine's stream ----

inline constexpr int kBulletPlacement = 0x22;
inline constexpr int kHangingBullet = 15;

// The runs of a story refer to their formats by keys that count from this, in the runs' order.
inline constexpr uint32_t kFirstFormatKey = 0x1000;
Bytes EngineStream(const Story& story);

}  // namespace tvn::test::scene
