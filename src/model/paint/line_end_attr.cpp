// The line-end attribute as a value, and its stored forms.
#include "model/paint/line_end_attr.h"

#include <utility>

namespace tvn {
namespace {

// Markers and StartShape share their low bits and differ in the top one, which marks the group
// tags here. Each shape's end tag is one more than its opening tag.
enum class Tag : uint32_t {
  Markers = 0xc6,
  End = 0x800000c3,
  StartShape = 0x800000c6,
  StartShapeEnd = 0x800000c7,
  EndShape = 0x800000c8,
  EndShapeEnd = 0x800000c9,
};

// In the stream form's flags.
constexpr uint8_t kHasStartShape = 4;
constexpr uint8_t kHasEndShape = 8;

bool ReadMarkersRiff(CDocArchive& in, LineMarkers& markers) {
  return in.ReadFieldBody([&](uint32_t length) {
    // A body too short for the markers is accepted, and leaves them as they were.
    if (length < LineMarkers::kRiffSize) return true;
    if (!markers.ReadRiff(in)) return false;
    // This class stores its kinds signed.
    for (MarkerKind* kind : {&markers.start.kind, &markers.end.kind}) {
      *kind = MarkerKind{static_cast<int16_t>(*kind)};
    }
    return true;
  });
}

bool ReadShapeRiff(CDocArchive& in, Motif& shape) {
  uint32_t tag;
  // Motif::ReadRiff expects to start after the symbol's tag, so the tag is consumed and checked
  // here.
  return in.Read(tag) && tag == kSymbolRecordTag && shape.ReadRiff(in);
}

bool WriteShapeRiff(CDocArchive& out, FieldTag group, const Motif& shape) {
  return !shape || (out.Write(group.value()) && shape.WriteRiff(out) && out.Write(group.EndTag()));
}

}  // namespace

void CLineEndAttr::SetStartKind(MarkerKind kind) {
  start_shape_ = {};
  markers_.start.kind = kind;
}

void CLineEndAttr::SetEndKind(MarkerKind kind) {
  end_shape_ = {};
  markers_.end.kind = kind;
}

void CLineEndAttr::SetStartShape(const CGroupSymbol* shape) {
  // A null shape gives an empty motif, so the end falls back to its kind.
  start_shape_ = Motif(shape);
  ForgetShapeBounds();
}

void CLineEndAttr::SetEndShape(const CGroupSymbol* shape) {
  end_shape_ = Motif(shape);
  ForgetShapeBounds();
}

// A marker is sized by what its shape measures, never by the bounds that came with it.
void CLineEndAttr::ForgetShapeBounds() {
  if (start_shape_) start_shape_->InvalidateVisualBounds();
  if (end_shape_) end_shape_->InvalidateVisualBounds();
}

std::unique_ptr<CLineEndAttrBase> CLineEndAttr::Clone() const {
  return std::make_unique<CLineEndAttr>(*this);
}

bool CLineEndAttr::IsEqual(const CLineEndAttrBase& other) const {
  const auto* ends = dynamic_cast<const CLineEndAttr*>(&other);
  // Shapes are equal only when they hold the very same children, so two alike but separately built
  // groups make the attributes differ.
  if (!ends || start_shape_ != ends->start_shape_ || end_shape_ != ends->end_shape_) return false;
  // The kind under a shape plays no part.
  LineMarkers theirs = ends->markers_;
  // The kinds are evened out in a copy, which leaves the other attribute untouched.
  if (start_shape_) theirs.start.kind = markers_.start.kind;
  if (end_shape_) theirs.end.kind = markers_.end.kind;
  return markers_ == theirs;
}

bool CLineEndAttr::ReadRiff(CDocArchive& in) {
  const bool ok = in.ReadGroup(Tag::End, [&](Tag tag) {
    switch (tag) {
      case Tag::Markers:
        return ReadMarkersRiff(in, markers_);
      case Tag::StartShape:
        return ReadShapeRiff(in, start_shape_);
      case Tag::EndShape:
        return ReadShapeRiff(in, end_shape_);
      // ReadShapeRiff stops after the symbol, so the end tag of a shape's group reaches this loop,
      // where it needs no work.
      case Tag::StartShapeEnd:
      case Tag::EndShapeEnd:
        return true;
      default:
        return in.SkipTaggedField(tag);
    }
  });
  // This runs after a failed read too, since a shape may have been taken in before the failure.
  ForgetShapeBounds();
  return ok;
}

bool CLineEndAttr::WriteRiff(CDocArchive& out) const {
  // The size factor may be replaced for the file, so a copy is changed and the attribute keeps its
  // own.
  LineMarkers stored = markers_;
  // The oldest readers know no additive sizing.
  if (out.version() == kOldestFormatVersion && stored.size_factor == kAdditiveMarkerSizing) {
    stored.size_factor = kDefaultMarkerSizeFactor;
  }
  return out.Write(kSelfTaggedAttributeTag, kLineEndRiffFactory.value, Tag::Markers,
                   LineMarkers::kRiffSize) &&
         stored.WriteRiff(out) && WriteShapeRiff(out, Tag::StartShape, start_shape_) &&
         WriteShapeRiff(out, Tag::EndShape, end_shape_) && out.Write(Tag::End);
}

bool CLineEndAttr::ReadStream(CDocArchive& in) {
  uint32_t unused_length;
  uint8_t unused_type;
  uint8_t flags;
  // Reading into a local keeps markers_ intact if the record's fixed part fails. A failure in a
  // shape comes later, when the new markers are already in place.
  LineMarkers markers;
  if (!in.ReadLength(unused_length) || !in.Read(unused_type) || !markers.ReadStream(in, flags)) {
    return false;
  }
  markers_ = markers;
  // The start shape is stored before the end shape. An end whose flag is clear has no record and
  // keeps the shape it had.
  const bool ok = (!(flags & kHasStartShape) || start_shape_.ReadStream(in)) &&
                  (!(flags & kHasEndShape) || end_shape_.ReadStream(in));
  ForgetShapeBounds();
  return ok;
}

}  // namespace tvn
