/*
 * Passes drawing, bounds, capabilities and counts on to a reference-counted geometry, and gives a
 * neutral answer where there is none. Whatever replaces the geometry or hands it out for editing
 * also invalidates the bounds. There are two stored forms: tagged RIFF fields, dispatched one by
 * one, and a sequential stream whose flag byte tells whether a geometry follows. The clipped
 * variant reuses all of this and applies its rectangle to the drawing and the bounds.
 */
#include "model/symbols/shape_symbol.h"

#include <algorithm>

#include "base/hot_code.h"
#include "model/symbols/builtin_symbols.h"

namespace tvn {
namespace {

constexpr uint8_t kStreamHasGeometry = 1;

}  // namespace

void CShapeSymbol::SetGeometry(CRefPtr<CShapeGeometry> geometry) {
  geometry_ = std::move(geometry);
  InvalidateBounds();
}

// The bounds are invalidated before the caller makes its change, so fetch the pointer again for a
// later edit instead of keeping it. It is taken after MakeUnique, which may put another object in
// place.
CShapeGeometry* CShapeSymbol::EditGeometry() {
  geometry_.MakeUnique();
  InvalidateBounds();
  return geometry_.GetPtr();
}

Capabilities CShapeSymbol::GetCapabilities() const {
  return geometry_ ? geometry_->GetCapabilities() : Capabilities{};
}

int32_t CShapeSymbol::GetPrimitiveCount() const {
  return SaturatingAdd(1, geometry_ ? geometry_->GetMemberPrimitiveCount() : 0);
}

// A compound geometry stores no points of its own: its members earn for theirs.
TVN_HOT CSymbol::StoredBody CShapeSymbol::GetStoredBody() const {
  if (!geometry_) return {};
  // A negative count becomes 0 before the cast, which would turn -1 into a huge unsigned number.
  return {geometry_.GetPtr(),
          static_cast<uint64_t>(std::max(geometry_->GetControlPointCount(), 0))};
}

TVN_HOT bool CShapeSymbol::DrawContents(CRenderContext& context, PaintFlags flags) {
  return !geometry_ || geometry_->Draw(context, flags);
}

CRect CShapeSymbol::CalcBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) {
  return geometry_ ? geometry_->GetBounds(context, mode, flags) : kEmptyRect;
}

// The whole value is compared, so a family that merely shares bits with the refused one is
// accepted.
bool CShapeSymbol::AcceptsFamily(PaintFlags family) const {
  return !geometry_ || family != (geometry_->IsClosed() ? PaintFlag::LineEnds : kFillMask);
}

bool CShapeSymbol::ReadShapeField(CDocArchive& in, uint32_t tag) {
  if (tag == kAttributeSetTag) return ReadAttributesRiff(in);
  if (tag != kGeometryRecordTag) return in.SkipTaggedField(tag);
  // Done before reading, so that a read that fails halfway leaves no stale bounds either.
  InvalidateBounds();
  return ReadShapeGeometryRiff(in, geometry_);
}

bool CShapeSymbol::WriteShapeFields(CDocArchive& out) const {
  return WriteAttributesRiff(out) && (!geometry_ || geometry_->WriteRiff(out));
}

bool CShapeSymbol::ReadRiff(CDocArchive& in) {
  return ReadRecord(in, kShapeSymbolTag, [&](uint32_t tag) { return ReadShapeField(in, tag); });
}

bool CShapeSymbol::WriteRiff(CDocArchive& out) const {
  return WriteRecord(out, kShapeSymbolTag, [&] { return WriteShapeFields(out); });
}

bool CShapeSymbol::ReadStreamBody(CDocArchive& in, CRect* clip) {
  uint8_t flags;
  if (!CSymbol::ReadStream(in) || !ReadAttributesStream(in) || !in.Read(flags) ||
      (clip && !in.Read(*clip)))
    return false;
  // Tested only after the clip rectangle, which is in the stream even when no geometry follows.
  // Without the flag, the present geometry stays as it was.
  if (!(flags & kStreamHasGeometry)) return true;
  InvalidateBounds();
  return ReadShapeGeometry(in, geometry_);
}

bool CClipShapeSymbol::DrawContents(CRenderContext& context, PaintFlags flags) {
  // The qualified call runs the base drawing; a virtual one would come back here without end.
  return !GetShapeGeometry() ||
         clip_.Draw(context, [&] { return CShapeSymbol::DrawContents(context, flags); });
}

CRect CClipShapeSymbol::CalcBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) {
  return clip_.Trim(context, CShapeSymbol::CalcBounds(context, mode, flags));
}

bool CClipShapeSymbol::ReadRiff(CDocArchive& in) {
  return ReadRecord(in, kClipShapeSymbolTag, [&](uint32_t tag) {
    // ReadShapeField would skip this tag as unknown, so it has to be caught first.
    return tag == TypedValue::ClipRect ? clip_.ReadRiff(in) : ReadShapeField(in, tag);
  });
}

bool CClipShapeSymbol::WriteRiff(CDocArchive& out) const {
  return WriteRecord(out, kClipShapeSymbolTag,
                     [&] { return WriteShapeFields(out) && clip_.WriteRiff(out); });
}

}  // namespace tvn
