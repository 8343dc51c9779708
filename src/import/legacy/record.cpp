#include "import/legacy/record.h"

namespace tvn {

bool LegacyTypeHasOutline(LegacyType type) {
  using enum LegacyType;
  switch (type) {
    case Group:
    case Text:
    case Bitmap:
    case TextBlock:
    case Image:
    case PathText:
    case Unconverted:
      return false;
    default:
      return true;
  }
}

bool LegacyTypeIsClosed(LegacyType type) {
  using enum LegacyType;
  switch (type) {
    case Polygon:
    case Ellipse:
    case Pie:
    case Rectangle:
    case RoundedRectangle:
    case Chord:
    case ClosedThreePointCurve:
    case ClosedCurve:
    case ClosedCompound:
    case ClosedBezier:
    case CenteredTiles:
    case AnchoredTiles:
      return true;
    default:
      return false;
  }
}

void OffsetLegacyRing(LegacyRing& ring, CPoint offset) {
  for (LegacyRecord& record : ring) {
    record.origin = record.origin + offset;
    record.bounds = MovedRect(record.bounds, offset);
  }
}

namespace {

CRect BoundsWithMargins(const LegacyRecord& record, int outwards) {
  const CRect& bounds = record.bounds;
  if (!LegacyTypeHasOutline(record.type)) return bounds;
  const auto moved = [](int32_t edge, int64_t margin, int sign) {
    return Saturate(edge + sign * margin);
  };
  return {moved(bounds.left, record.margins.left, -outwards),
          moved(bounds.top, record.margins.top, -outwards),
          moved(bounds.right, record.margins.right, outwards),
          moved(bounds.bottom, record.margins.bottom, outwards)};
}

}  // namespace

CRect InsetLegacyBounds(const LegacyRecord& record) { return BoundsWithMargins(record, -1); }

CRect OutsetLegacyBounds(const LegacyRecord& record) { return BoundsWithMargins(record, 1); }

}  // namespace tvn
