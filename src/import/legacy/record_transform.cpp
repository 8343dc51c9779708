/*
 * Places a converted symbol in its parent by building up one matrix. BuildLegacyTransform starts
 * from the shift that aligns a text, then adds the rotation, the record's offset, the undoing of
 * its stretch and last its origin. Text shifts are worked out from the symbol's own bounds, so
 * they come first and need a symbol that has not been moved. Records of other kinds start from an
 * unchanged matrix.
 */
#include "import/legacy/record_transform.h"

#include <algorithm>

#include "geometry/rects.h"
#include "import/legacy/text_block.h"

namespace tvn {
namespace {

// A little short of pi / 1800, and drawings have been made with it.
constexpr double kRadiansPerTenth = 0.0017453292519444444;

constexpr int32_t kFarCoordinate = 0x7ffe;
// Differs from Near, so the text is still aligned, but AlignedPart gives 0 for it, so the text
// goes to the near edge of the box.
constexpr auto kMixedAlignment = LegacyAlign{0xff};

// The part of a length by which an alignment moves a text.
int32_t AlignedPart(LegacyAlign align, int32_t length) {
  return align == LegacyAlign::Center ? length / 2 : align == LegacyAlign::Far ? length : 0;
}

// The move that aligns the symbol in a box of that size at the origin.
CPoint AlignInBox(CSymbol& symbol, CSize box, LegacyAlign horizontal, LegacyAlign vertical) {
  const CRect bounds = symbol.GetBounds(kFillMask);
  if (!bounds.IsValid()) return {};
  // With an empty box, centred bounds from 10 to 110 give -100 / 2 - 10 = -60, which leaves the
  // symbol from -50 to 50.
  return CPoint{AlignedPart(horizontal, SaturatingSub(box.cx, bounds.Width())),
                AlignedPart(vertical, SaturatingSub(box.cy, bounds.Height()))} -
         bounds.TopLeft();
}

CPoint TextShift(const CLegacyFileParser& parser, const LegacyText& text, CSymbol& symbol) {
  const LegacyAlign horizontal = HorizontalAlign(text.alignment);
  const LegacyAlign vertical = VerticalAlign(text.alignment);
  const bool aligned = horizontal != LegacyAlign::Near || vertical != LegacyAlign::Near;
  // One aligned axis is enough to move both: on an axis that stays Near, the bounds are then
  // brought to start at 0.
  return (aligned ? AlignInBox(symbol, {}, horizontal, vertical) : CPoint{}) +
         parser.ScaleLegacyPoint(text.text_offset);
}

CPoint TextBlockShift(const CLegacyFileParser& parser, const LegacyBlockText& text, bool on_path,
                      CSymbol& symbol) {
  const LegacyTextBlock& block = *text.block;
  CRect box{kFarCoordinate, kFarCoordinate, -kFarCoordinate, -kFarCoordinate};
  LegacyAlign horizontal = HorizontalAlign(block.runs.empty() ? 0 : block.runs.front().alignment);
  for (const LegacyTextRun& run : block.runs) {
    UnionRects(box, box, run.box);
    // Once mixed it stays mixed, whatever the later runs hold.
    if (HorizontalAlign(run.alignment) != horizontal) horizontal = kMixedAlignment;
  }

  CPoint shift = parser.ScaleLegacyPoint(box.TopLeft());
  if (on_path || horizontal != LegacyAlign::Near || block.vertical_align != LegacyAlign::Near) {
    const CSize size{parser.Scaled(box.Width()), parser.Scaled(box.Height())};
    shift = shift + AlignInBox(symbol, size, horizontal, block.vertical_align);
  }
  return shift + parser.ScaleLegacyPoint(text.block_offset);
}

// The geometry is stored at its stretched size, and has to fit the bounds.
void UndoStretch(const LegacyRecord& record, CAffineMatrix& matrix) {
  const LegacyGroup* group = record.type == LegacyType::Group ? record.Get<LegacyGroup>() : nullptr;
  const CRect rect = group ? group->frame : InsetLegacyBounds(record);
  // A width of 200 with a stretch of 50 was stored 250 wide, so the factor is 200 / 250 = 0.8. The
  // lower limit of 1 keeps the divisor positive when a negative stretch uses up the whole length.
  const auto factor = [](double length, int32_t stretch) {
    return length / std::max(length + stretch, 1.0);
  };
  matrix.ScaleAbout({}, factor(rect.Width(), record.stretch.cx),
                    factor(rect.Height(), record.stretch.cy));
}

}  // namespace

CTransform BuildLegacyTransform(const CLegacyFileParser& parser, const LegacyRecord& record,
                                CSymbol& symbol, int32_t rotation) {
  CAffineMatrix matrix;
  if (const LegacyText* text = record.Get<LegacyText>()) {
    MatrixTranslate(matrix, PointToVector(TextShift(parser, *text, symbol)));
  } else if (const auto* block = record.Get<LegacyBlockText>(); block && block->block) {
    const bool on_path = record.type == LegacyType::PathText;
    MatrixTranslate(matrix, PointToVector(TextBlockShift(parser, *block, on_path, symbol)));
  }
  if (rotation != 0) matrix.RotateAbout({}, rotation * kRadiansPerTenth);
  MatrixTranslate(matrix, parser.ScaledVector(record.offset));
  // Scaling is about the parent's zero point, so it has to come before the origin is added, or the
  // origin would shrink too. The offset is already in and is scaled with the geometry.
  if (record.stretch != CSize{}) UndoStretch(record, matrix);
  MatrixTranslate(matrix, parser.ScaledVector(record.origin));
  return CTransform(matrix);
}

}  // namespace tvn
