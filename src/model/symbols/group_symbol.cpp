#include "model/symbols/group_symbol.h"

#include <algorithm>

#include "base/object_lock.h"
#include "model/symbols/builtin_symbols.h"

namespace tvn {
namespace {

bool IsOrContainsText(const CRefPtr<CSymbol>& symbol) {
  const CGroupSymbol* group = AsGroup(symbol.GetPtr());
  return group ? group->ContainsText() : symbol->GetKind() == SymbolKind::Text;
}

}  // namespace

CGroupSymbol::CGroupSymbol(const CGroupSymbol& other)
    : CStyledSymbol(other),
      children_(other.children_),
      latest_inner_edit_(other.latest_inner_edit_) {
  for (CRefPtr<CSymbol>& child : children_) {
    if (!IsOrContainsText(child)) continue;
    // A copy has no history, so an edit that the cached bounds do not know of must be heeded now.
    if (CSymbol::CatchUpWithEdits(*child) > latest_inner_edit_) InvalidateBounds();
    child = child->Copy();
  }
}

CSymbolList& CGroupSymbol::EditChildren() {
  InvalidateBounds();
  return children_;
}

bool CGroupSymbol::ContainsText() const { return std::ranges::any_of(children_, IsOrContainsText); }

// Other threads get their turn between the children.
bool CGroupSymbol::DrawContents(CRenderContext& context, PaintFlags flags) {
  const ScopedObjectUnlock unlock;
  return children_.Draw(context, flags);
}

CRect CGroupSymbol::CalcBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) {
  return children_.GetBoundsUnion(context, mode, flags);
}

// A child may lie in many groups and knows none of them, so it is the group that asks.
uint64_t CGroupSymbol::CatchUpWithEdits() {
  const ScopedObjectLock lock;
  if (std::exchange(caught_up_at_, LatestEditAnywhere()) != LatestEditAnywhere()) {
    uint64_t latest = latest_inner_edit_;
    for (const auto& child : children_)
      latest = std::max(latest, CSymbol::CatchUpWithEdits(*child));
    if (std::exchange(latest_inner_edit_, latest) != latest) InvalidateBounds();
  }
  return std::max(latest_inner_edit_, CSymbol::CatchUpWithEdits());
}

bool CGroupSymbol::ReadGroupField(CDocArchive& in, uint32_t tag) {
  if (tag == kAttributeSetTag) return ReadAttributesRiff(in);
  return tag == kSymbolListTag ? children_.ReadRiff(in) : in.SkipTaggedField(tag);
}

bool CGroupSymbol::WriteGroupFields(CDocArchive& out) const {
  return WriteAttributesRiff(out) && children_.WriteRiff(out);
}

bool CGroupSymbol::ReadRiff(CDocArchive& in) {
  return ReadRecord(in, kGroupSymbolTag, [&](uint32_t tag) { return ReadGroupField(in, tag); });
}

bool CGroupSymbol::WriteRiff(CDocArchive& out) const {
  return WriteRecord(out, kGroupSymbolTag, [&] { return WriteGroupFields(out); });
}

bool CGroupSymbol::ReadStream(CDocArchive& in) {
  return CSymbol::ReadStream(in) && ReadAttributesStream(in) && children_.ReadStream(in);
}

bool CClipGroupSymbol::DrawContents(CRenderContext& context, PaintFlags flags) {
  return clip_.Draw(context, [&] { return children_.Draw(context, flags); });
}

CRect CClipGroupSymbol::CalcBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) {
  return clip_.Trim(context, CGroupSymbol::CalcBounds(context, mode, flags));
}

bool CClipGroupSymbol::ReadRiff(CDocArchive& in) {
  return ReadRecord(in, kClipGroupSymbolTag, [&](uint32_t tag) {
    return tag == TypedValue::ClipRect ? clip_.ReadRiff(in) : ReadGroupField(in, tag);
  });
}

bool CClipGroupSymbol::WriteRiff(CDocArchive& out) const {
  return WriteRecord(out, kClipGroupSymbolTag,
                     [&] { return WriteGroupFields(out) && clip_.WriteRiff(out); });
}

bool CClipGroupSymbol::ReadStream(CDocArchive& in) {
  return CSymbol::ReadStream(in) && ReadAttributesStream(in) && in.Read(clip_.rect) &&
         children_.ReadStream(in);
}

}  // namespace tvn
