/*
 * Lays out, draws, measures, converts and stores a dimension. A rebuild maps the anchors and the
 * label point to the page and leaves the layout and its lines in members, which drawing, measuring
 * and conversion then share. All three go through ForEachLine, so they agree on the lines and
 * their order. What the readers or the constructor set reaches those lines only with the next
 * rebuild.
 */
#include "annotation/dimension_symbol.h"

#include "attributes/line_end_pair.h"
#include "geometry/rects.h"
#include "model/bodies/line_geometry.h"
#include "model/paint/line_end_attr.h"
#include "model/symbols/shape_symbol.h"
#include "render/context_guards.h"

namespace tvn {
namespace {

constexpr uint32_t kDimensionField = 182;

// In the stream form's flags.
constexpr uint8_t kExtensionLines = 0x1;
constexpr uint8_t kArrowsOutside = 0x2;

enum class LineEnd { Start, End };

// Works on a clone, so the given attribute keeps its markers. Null gives null, and a class other
// than the two tested comes back as an unchanged copy.
std::unique_ptr<CLineEndAttrBase> WithoutMarker(const CLineEndAttrBase* ends, LineEnd bare) {
  std::unique_ptr<CLineEndAttrBase> copy = ends ? ends->Clone() : nullptr;
  if (auto* custom = dynamic_cast<CLineEndAttr*>(copy.get())) {
    bare == LineEnd::Start ? custom->SetStartKind(MarkerKind::None)
                           : custom->SetEndKind(MarkerKind::None);
  } else if (auto* pair = dynamic_cast<CLineEndPair*>(copy.get())) {
    (bare == LineEnd::Start ? pair->start() : pair->end()).kind = MarkerKind::None;
  }
  return copy;
}

}  // namespace

// Each step uses what the earlier ones left in the layout. The label point must be final before
// GetLines, since the dimension line runs through it, and PlaceLabel comes last because it asks
// for the measured value.
void CDimensionSymbol::RebuildGeometry(const CAffineMatrix& to_page) {
  layout_.a = to_page.TransformPoint(anchors_.start);
  layout_.b = to_page.TransformPoint(anchors_.end);
  layout_.label = to_page.TransformPoint(label_point());
  if (layout_.AnchorsAreReversed()) {
    // Both pairs change together so that anchors_.start still maps to layout_.a. The exchange
    // stays in the symbol, so a later rebuild with the same matrix finds them in order.
    std::swap(anchors_.start, anchors_.end);
    std::swap(layout_.a, layout_.b);
  }
  const LabelDirection direction = layout_.GetLabelDirection(GetMode());
  SetTextAngle(direction.angle);
  if (label_options().position != LabelPosition::Free)
    layout_.label = layout_.GetAutoLabelPoint(label_options(), direction.flipped, anchors_);
  lines_ = layout_.GetLines(style_);
  PlaceLabel(layout_.label);
}

// ---- Drawing, measuring and converting

template <class Visit>
bool CDimensionSymbol::ForEachLine(const CLineEndAttrBase* current, Visit visit) const {
  bool done = true;
  if (style_.extension_lines) {
    done = visit(lines_.extension_a, nullptr, true);
    done = visit(lines_.extension_b, nullptr, true) && done;
  }
  if (!style_.arrows_outside) {
    return done && (!lines_.extra || visit(*lines_.extra, nullptr, false)) &&
           visit(lines_.main, current, false);
  }
  // The symbol's own line ends win over the current ones. `extra` starts at the second anchor's
  // side and keeps only its start marker, `main` ends at the first anchor's side and keeps only
  // its end marker. `extra` is dereferenced untested, so lines_ must come from a layout with the
  // arrows outside.
  const CLineEndAttrBase* ends = GetLineEnds() ? GetLineEnds() : current;
  return done && visit(*lines_.extra, WithoutMarker(ends, LineEnd::End).get(), false) &&
         visit(lines_.main, WithoutMarker(ends, LineEnd::Start).get(), false);
}

LineSegment CDimensionSymbol::PulledBack(CRenderContext& context, LineSegment line) const {
  const auto* ends = dynamic_cast<const CLineEndAttr*>(GetLineEnds());
  // Insets need a pen and line ends of this one class, both the symbol's own; otherwise the line
  // keeps its full length.
  if (!ends || !GetPen() || context.pull_back_lines()) return line;
  if (const auto insets = ends->GetCapInsets(*GetPen(), context))
    PullBackSegmentEnds(line.start, insets->start, line.end, insets->end);
  return line;
}

bool CDimensionSymbol::DrawOnPage(CRenderContext& context, PaintFlags flags) {
  const auto draw = [&](LineSegment line, const CLineEndAttrBase* ends, bool is_extension) {
    if (!is_extension) line = PulledBack(context, line);
    const ScopedLineEnds installed(context, ends);
    return CLineGeometry(line.start, line.end).Draw(context, flags);
  };
  return ForEachLine(&context.GetLineEnds(), draw) && DrawLabel(context, flags);
}

CRect CDimensionSymbol::MeasureOnPage(CRenderContext& context, BoundsMode mode, PaintFlags flags) {
  CRect bounds = MeasureLabel(context, mode, flags);
  ForEachLine(&context.GetLineEnds(), [&](LineSegment line, const CLineEndAttrBase* ends, bool) {
    const ScopedLineEnds installed(context, ends);
    UnionRects(bounds, bounds, CLineGeometry(line.start, line.end).GetBounds(context, mode, flags));
    return true;
  });
  return bounds;
}

// Reads lines_ and the label's transform, so a layout has to come first and the results are in
// page space. The label becomes a plain text symbol that no longer follows the measurement.
CSymbolList CDimensionSymbol::MakePlainSymbols() const {
  CSymbolList symbols;
  ForEachLine(GetLineEnds(), [&](LineSegment line, const CLineEndAttrBase* ends, bool) {
    const auto shape = MakeRef<CShapeSymbol>(MakeRef<CLineGeometry>(line.start, line.end));
    shape->SetPen(GetPen());
    shape->SetFill(GetFill());
    shape->SetShadow(GetShadow());
    shape->SetLineEnds(ends);
    symbols.AddTail(shape);
    return true;
  });
  if (ShowsLabel()) {
    const auto text = MakeRef<CTextSymbol>(*label());
    text->SetTransform(GetLabelTransform());
    text->SetShadow(GetShadow());
    symbols.AddTail(text);
  }
  return symbols;
}

CRefPtr<CGroupSymbol> CDimensionSymbol::ToGroup() const {
  const ScopedObjectLock lock;
  // Laying out changes the object and may exchange its anchors, so a copy goes through it. Its
  // lines already include the matrix.
  const auto copy = MakeRef<CDimensionSymbol>(*this);
  copy->LayOutFor(GetTransform().matrix);
  return MakeRef<CGroupSymbol>(copy->MakePlainSymbols());
}

// ---- Stored forms

bool CDimensionSymbol::ReadDimensionField(CDocArchive& in) {
  uint16_t extension_lines = style_.extension_lines;
  uint16_t arrows_outside = style_.arrows_outside;
  if (!in.ReadField(anchors_.start, anchors_.end, style_.overshoot, style_.gap,
                    style_.outside_length, extension_lines, arrows_outside))
    return false;
  // Only the lowest bit counts: a stored 3 means on, a stored 2 means off.
  style_.extension_lines = extension_lines & 1;
  style_.arrows_outside = arrows_outside & 1;
  return true;
}

bool CDimensionSymbol::ReadRiff(CDocArchive& in) {
  // The kind is not a field of the record but part of its tag, so the constructor must have set it
  // before reading: Vertical gives 0x800000b6 + 2 * (2 - 1) = 0x800000b8.
  const uint32_t class_tag = DimensionClassTag(layout_.kind);
  return ReadObjectRecord(in, *this, kSymbolRecordTag, class_tag, [&](uint32_t tag) {
    if (tag == kLabeledTag) return ReadLabeledGroup(in);
    return tag == kDimensionField ? ReadDimensionField(in) : in.SkipTaggedField(tag);
  });
}

bool CDimensionSymbol::WriteRiff(CDocArchive& out) const {
  if (out.version() == kOldestFormatVersion) return ToGroup()->WriteRiff(out);
  return WriteObjectRecord(out, *this, kSymbolRecordTag, DimensionClassTag(layout_.kind), [&] {
    return WriteLabeledGroup(out) &&
           out.WriteField(kDimensionField, anchors_.start, anchors_.end, style_.overshoot,
                          style_.gap, style_.outside_length, uint16_t{style_.extension_lines},
                          uint16_t{style_.arrows_outside});
  });
}

bool CDimensionSymbol::ReadStream(CDocArchive& in) {
  uint8_t flags;
  if (!CLabeledAnnotation::ReadStream(in) ||
      !in.Read(flags, style_.overshoot, style_.gap, style_.outside_length, anchors_.start,
               anchors_.end))
    return false;
  style_.extension_lines = flags & kExtensionLines;
  style_.arrows_outside = flags & kArrowsOutside;
  return true;
}

}  // namespace tvn
