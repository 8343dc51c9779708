// The stored forms of a frame's layout.
#include "model/bodies/poly_geometry.h"
#include "model/typed_value.h"
#include "text/storage/body_fields.h"
#include "text/text_frame.h"

namespace tvn {
namespace {

constexpr uint32_t kLayoutField = 134;
constexpr uint32_t kPathStartIndexField = 138;
constexpr uint32_t kShapeMatrixField = 139;  // Six doubles, then six bytes that are always 0.
constexpr uint32_t kAnchorModeField = 140;
constexpr uint32_t kPathAnchorField = 141;
constexpr uint32_t kPathStartField = 142;

// Seven words, the last of them the layout kind, and then the anchor. A field with fewer bytes
// leaves the state as it was.
constexpr uint32_t kLayoutFieldSize = 7 * sizeof(int16_t) + sizeof(CPoint);

enum class StreamFlag : uint8_t {
  Hyphenation = 0x1,
  AnchorAsGiven = 0x2,
  PathFlip = 0x4,
  HasShape = 0x8,
  OnPath = 0x10,
  Shapeless = 0x20,
};

// Only the low 16 bits are kept, so values have to fit in them. A negative one survives: -1 comes
// back as -1 through a signed read.
int16_t Word(int32_t value) { return static_cast<int16_t>(value); }

bool ReadLayoutField(CDocArchive& in, CTextFrameState& state) {
  if (!in.ReadAs<int16_t>(state.stored_flag) || !in.ReadAs<int16_t>(state.path_side) ||
      !in.ReadAs<int16_t>(state.path_offset) || !in.ReadAs<uint16_t>(state.path_placement) ||
      !in.ReadAs<int16_t>(state.paragraph_value) || !in.ReadAs<int16_t>(state.alignment) ||
      !in.Read(state.path_mode, state.anchor))
    return false;
  // An unknown side counts as above. The check comes before the copy below, so that both hold a
  // side in range.
  if (state.path_side < kPathSideAbove || state.path_side > kPathSideByOffset)
    state.path_side = kPathSideAbove;
  state.path_side_work = state.path_side;
  // Stands in until a kPathStartField replaces it, a field that the writer leaves out for the
  // oldest version.
  state.path_start = state.path_offset;
  state.path_direction =
      in.version() == kOldestFormatVersion ? PathDirection::OldOffset : PathDirection::NotChosen;
  return true;
}

bool ReadMatrixField(CDocArchive& in, CAffineMatrix& m) {
  int16_t unused_word;
  uint32_t unused_count;
  return in.ReadField(m.a, m.b, m.c, m.d, m.tx, m.ty, unused_word, unused_count);
}

bool WriteLayoutField(CDocArchive& out, const CTextFrameState& state) {
  int32_t side = state.path_side;
  int32_t offset = state.path_offset;
  // The oldest version has its own encoding of side and offset. It is worked out on the copies, so
  // saving leaves the state unchanged.
  if (out.version() == kOldestFormatVersion) state.EncodeOldPathPlacement(side, offset);
  // Text on a path has a shape as well, so the path is asked about first. The kind is derived
  // afresh and not taken from path_mode.
  const FrameLayoutKind kind = state.IsOnPath() ? FrameLayoutKind::OnPath
                               : state.shape    ? FrameLayoutKind::InShape
                                                : FrameLayoutKind::Shapeless;
  return out.WriteField(kLayoutField, Word(state.stored_flag), Word(side), Word(offset),
                        static_cast<uint16_t>(state.path_placement), Word(state.paragraph_value),
                        Word(state.alignment), kind, state.anchor);
}

bool WriteShape(CDocArchive& out, const CShapeGeometry& shape, const CTransform& transform) {
  return shape.WriteRiff(out) && WriteTypedValueRiff(out, TypedValue::Transform, &transform);
}

// The oldest files keep the owner's transform in the shape that the text fills, except for its
// translation, which joins the frame's.
bool WriteBakedShape(CDocArchive& out, const CTextFrameState& state) {
  CShapeList outlines;
  // Only the first outline is stored; a shape that yields none fails the write.
  if (!state.shape->BuildShapeRecords(outlines, /*to_bezier=*/false, 0) || outlines.empty())
    return false;
  CTransform baked = state.frame.owner ? state.frame.owner->GetTransform() : CTransform();
  CTransform transform = state.transform;
  // Each exchange hands over one part of the owner's translation and clears it in the baked copy.
  // A translation of (30, 12) goes into the frame's transform and no longer moves the outline, so
  // it is not applied twice.
  MatrixTranslate(transform.matrix,
                  {std::exchange(baked.matrix.tx, 0), std::exchange(baked.matrix.ty, 0)});
  CShapeRecord& outline = outlines[0];
  // The points are written below as plain ones, so the outline has to become a polygon first.
  outline.ToPolygon();
  outline.ApplyTransform(baked, /*first=*/true);
  return WriteShape(out, CPolyGeometry(kPlainPoint, outline.points, outline.closed), transform);
}

}  // namespace

bool CTextFrameState::ReadLayoutRiff(CDocArchive& in) {
  // Should no usable layout field come, the kind stays None and RebuildLayout leaves the frame as
  // it is.
  path_mode = FrameLayoutKind::None;
  return in.ReadGroup(FieldTag(kFrameLayoutTag).EndTag(), [&](uint32_t tag) {
    switch (tag) {
      case kLayoutField:
        return in.ReadFieldBody([&](uint32_t length) {
          return length < kLayoutFieldSize || ReadLayoutField(in, *this);
        });
      case kPathStartIndexField:
        // The ending word is named first but stored last: path_start_index precedes path_flip in
        // the field, as WriteLayoutRiff puts them.
        return ReadFieldEndingInWord(in, path_flip, path_start_index);
      case kShapeMatrixField:
        return ReadMatrixField(in, shape_transform.matrix);
      case kAnchorModeField:
        return ReadFieldEndingInWord(in, anchor_mode);
      case kPathAnchorField:
        return in.ReadField(path_anchor);
      case kPathStartField:
        return ReadFieldEndingInWord(in, path_start);
      case static_cast<uint32_t>(TypedValue::Transform):
        return ReadTypedValueRiff(in, TypedValue::Transform, &transform);
      case kGeometryRecordTag:
        return ReadShapeGeometryRiff(in, shape);
      default:
        return in.SkipTaggedField(tag);
    }
  });
}

bool CTextFrameState::ReadLayoutStream(CDocArchive& in) {
  path_mode = FrameLayoutKind::None;
  uint32_t length;
  Flags<StreamFlag> flags;
  if (!in.ReadLength(length) || !in.Read(flags) || !in.ReadAs<uint8_t>(path_side) ||
      !in.ReadAs<uint8_t>(paragraph_value) || !in.ReadAs<uint8_t>(alignment) ||
      !in.ReadAs<int16_t>(path_offset) || !in.ReadAs<int16_t>(path_placement) ||
      !in.ReadAs<int16_t>(path_start) || !in.Read(path_start_index, path_anchor, anchor) ||
      !shape_transform.ReadStream(in))
    return false;
  stored_flag = flags.Has(StreamFlag::Hyphenation);
  anchor_mode = flags.Has(StreamFlag::AnchorAsGiven);
  path_flip = flags.Has(StreamFlag::PathFlip);
  path_side_work = path_side;
  path_direction = PathDirection::NotChosen;
  // The path bit wins over the shapeless one, and text with neither is in a shape. Flags of 0x18
  // mean text on a path, with its transform and shape still to come; 0x20 alone means shapeless
  // text with nothing more to read.
  path_mode = flags.Has(StreamFlag::OnPath)      ? FrameLayoutKind::OnPath
              : flags.Has(StreamFlag::Shapeless) ? FrameLayoutKind::Shapeless
                                                 : FrameLayoutKind::InShape;
  return !flags.Has(StreamFlag::HasShape) ||
         (transform.ReadStream(in) && ReadShapeGeometry(in, shape));
}

bool CTextFrameState::WriteLayoutRiff(CDocArchive& out) const {
  const bool oldest = out.version() == kOldestFormatVersion;
  const CAffineMatrix& m = shape_transform.matrix;
  // The layout field has to come before the path start, because reading it sets path_start from
  // the offset. The oldest version gets neither the shape matrix nor the path start, and its shape
  // is baked unless the text is on a path.
  return out.Write(kFrameLayoutTag) && WriteLayoutField(out, *this) &&
         out.WriteField(kPathStartIndexField, path_start_index, Word(path_flip)) &&
         out.WriteField(kPathAnchorField, path_anchor) &&
         out.WriteField(kAnchorModeField, Word(anchor_mode)) &&
         (oldest || (out.WriteField(kShapeMatrixField, m.a, m.b, m.c, m.d, m.tx, m.ty, int16_t{0},
                                    uint32_t{0}) &&
                     out.WriteField(kPathStartField, Word(path_start)))) &&
         (!shape || (oldest && !IsOnPath() ? WriteBakedShape(out, *this)
                                           : WriteShape(out, *shape, transform))) &&
         out.Write(FieldTag(kFrameLayoutTag).EndTag());
}

}  // namespace tvn
