/*
 * Draws the members of a symbol list into one path on a render context, and stores that list with
 * a closed flag. Draw builds the path on the caller's context, while BuildShapeRecords runs the
 * same member drawing on a context of its own and takes the result as shapes. Both choose their
 * path flags from closed_. Moves and transforms go through ChangeTransforms, which separates
 * shared members first.
 */
#include "model/bodies/compound_geometry.h"

#include "render/context_guards.h"
#include "render/window_context.h"

namespace tvn {
namespace {

constexpr uint32_t kClosedTag = 115;
constexpr uint8_t kStreamClosed = 1;

// Members give only their outlines, hidden ones too. Two further bits are just handed down.
constexpr PaintFlags kMemberFlags = kAttributeMask.Without(PaintFlag::CharFormat) |
                                    PaintFlag::BitmapsAsFrames | PaintFlag::EmbeddedAsFrames |
                                    PaintFlag::IncludeHidden | PaintFlags::FromBits(0x300);

Flags<PathFlag> PathFlagsOf(bool closed) {
  return closed ? kAreaPath : PathFlag::SeparateClosedShapes;
}

// `change` gets a copy of each member's transform.
template <class Change>
void ChangeTransforms(CSymbolList& members, Change change) {
  // The loop needs a reference, because MakeUnique may put another symbol in the list's own
  // pointer. Without that call, moving this geometry would also move the members of a copy that
  // shares them.
  for (CRefPtr<CSymbol>& member : members) {
    member.MakeUnique();
    CTransform transform = member->GetTransform();
    change(transform);
    member->SetTransform(transform);
  }
}

}  // namespace

bool CCompoundGeometry::Draw(CRenderContext& context, PaintFlags) const {
  const ScopedDrawFlags line_ends(context, closed_ ? DrawFlags{} : DrawFlag::LineEnds);
  ScopedPath path(context, PathFlagsOf(closed_));
  {
    // This inner scope ends before path.End(), so the null hook covers just the drawing of the
    // members.
    const ScopedContinueHook unstoppable(context, nullptr);
    members_.Draw(context, kMemberFlags);
  }
  return path.End();
}

bool CCompoundGeometry::BuildShapeRecords(CShapeList& shapes, bool to_bezier,
                                          int32_t flatness) const {
  // A new context maps nothing, so its device coordinates are ours.
  CWindowRenderContext context(::GetDesktopWindow());
  const ScopedPath path(context, PathFlagsOf(closed_));
  members_.Draw(context, kMemberFlags);
  // The shapes are fetched while `path` is still in scope.
  return context.GetPathShapes(shapes, to_bezier, flatness);
}

int32_t CCompoundGeometry::GetNodeCount() const {
  int32_t count = 0;
  for (const auto& member : members_) {
    // A member without a shape geometry adds nothing, and a nested compound adds its own sum.
    if (const CShapeGeometry* geometry = member->GetShapeGeometry())
      count = SaturatingAdd(count, geometry->GetNodeCount());
  }
  return count;
}

void CCompoundGeometry::Offset(CPoint vector) {
  ChangeTransforms(members_,
                   [&](CTransform& own) { MatrixTranslate(own.matrix, PointToVector(vector)); });
}

void CCompoundGeometry::Transform(const CTransform& transform) {
  ChangeTransforms(members_, [&](CTransform& own) { own = own.Combine(transform); });
}

bool CCompoundGeometry::ReadRiff(CDocArchive& in) {
  return ReadObjectRecord(in, *this, kGeometryRecordTag, kCompoundGeometryTag, [&](uint32_t tag) {
    if (tag == kSymbolListTag) return members_.ReadRiff(in);
    if (tag != kClosedTag) return in.SkipTaggedField(tag);
    // A body shorter than two bytes counts as read and leaves closed_ as it was.
    return in.ReadFieldBody(
        [&](uint32_t length) { return length < sizeof(int16_t) || in.ReadAs<int16_t>(closed_); });
  });
}

bool CCompoundGeometry::WriteRiff(CDocArchive& out) const {
  return WriteObjectRecord(out, *this, kGeometryRecordTag, kCompoundGeometryTag, [&] {
    // Only an open compound stores the field. A reader starts from the constructor's default of
    // true, so a record without the field means closed, and changing that default would change how
    // such records read.
    return (closed_ || out.WriteField(kClosedTag, int16_t{0})) && members_.WriteRiff(out);
  });
}

bool CCompoundGeometry::ReadStream(CDocArchive& in, uint32_t remaining) {
  uint8_t flags;
  if (remaining == 0 || !in.Read(flags)) return false;
  // Only the lowest bit counts: 3 means closed, 2 means open. When the flags byte is all that
  // remains, no list follows and the members stay as they are.
  closed_ = flags & kStreamClosed;
  return remaining == sizeof flags || members_.ReadStream(in);
}

}  // namespace tvn
