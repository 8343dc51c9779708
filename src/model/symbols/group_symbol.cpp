/*
 * Draws, measures, copies and stores a list of child symbols as one symbol, with or without a clip
 * rectangle. Children may be shared between groups, so a child cannot tell its groups of a change.
 * Instead, CatchUpWithEdits compares edit numbers and drops the cached bounds when a child has a
 * newer one. Copying keeps the sharing except along the paths that lead to text, and CopyAround
 * keeps the kind of group.
 */
#include "model/symbols/group_symbol.h"

#include <algorithm>

#include "base/object_lock.h"
#include "model/symbols/builtin_symbols.h"

namespace tvn {

CGroupSymbol::CGroupSymbol(const CGroupSymbol& other, CSymbolList children)
    : CStyledSymbol(other),
      children_(std::move(children)),
      latest_inner_edit_(other.latest_inner_edit_) {
  // A copied child has no history, so edits that the cached bounds do not know of count now.
  for (const auto& child : other.children_) {
    // Asks the original children. If the bounds know of edits up to 7 and a child was edited at 9,
    // the bounds taken over from `other` are out of date.
    if (CSymbol::CatchUpWithEdits(*child) > latest_inner_edit_) InvalidateBounds();
  }
}

CRefPtr<CSymbol> CGroupSymbol::Copy() const {
  auto children = ChildrenWithOwnText();
  return CopyAround(children ? std::move(*children) : children_);
}

std::optional<CSymbolList> CGroupSymbol::ChildrenWithOwnText() const {
  // Copies only the list; its entries still point to the shared symbols until the loop replaces
  // them.
  CSymbolList children = children_;
  bool has_text = false;
  for (CRefPtr<CSymbol>& child : children) {
    const CGroupSymbol* group = AsGroup(child.GetPtr());
    auto inner = group ? group->ChildrenWithOwnText() : std::nullopt;
    // Reached by shapes and by groups without text, which stay shared. For a shape, a text and a
    // group of shapes, only the text is copied.
    if (!inner && child->GetKind() != SymbolKind::Text) continue;
    child = inner ? group->CopyAround(std::move(*inner)) : child->Copy();
    has_text = true;
  }
  return has_text ? std::optional(std::move(children)) : std::nullopt;
}

CSymbolList& CGroupSymbol::EditChildren() {
  // Drops the bounds once per call, not per change. Call this again for a later edit instead of
  // keeping the reference.
  InvalidateBounds();
  return children_;
}

bool CGroupSymbol::ContainsText() const {
  return std::ranges::any_of(children_, [](const CRefPtr<CSymbol>& child) {
    const CGroupSymbol* group = AsGroup(child.GetPtr());
    return group ? group->ContainsText() : child->GetKind() == SymbolKind::Text;
  });
}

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
  // With no edit anywhere since the last call, the children need not be asked, which spares a walk
  // through nested groups.
  if (std::exchange(caught_up_at_, LatestEditAnywhere()) != LatestEditAnywhere()) {
    // Starting from the old number keeps it from falling when a child is removed. From 7, children
    // at 5 and 9 give 9, and the bounds are dropped.
    uint64_t latest = latest_inner_edit_;
    for (const auto& child : children_)
      latest = std::max(latest, CSymbol::CatchUpWithEdits(*child));
    if (std::exchange(latest_inner_edit_, latest) != latest) InvalidateBounds();
  }
  // Includes the group's own edits, so that a group around this one notices them too.
  return std::max(latest_inner_edit_, CSymbol::CatchUpWithEdits());
}

// Shared by both kinds of group; the clip group takes out its own tag first.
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
  // Calls the list directly, so unlike the plain group it does not release the object lock between
  // the children.
  return clip_.Draw(context, [&] { return children_.Draw(context, flags); });
}

CRect CClipGroupSymbol::CalcBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) {
  // If the children span 0 to 100 and the clip spans 20 to 60 on the page, 20 to 60 remains.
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
  // The rectangle lies between the attributes and the children, so the plain group's reader cannot
  // be reused.
  return CSymbol::ReadStream(in) && ReadAttributesStream(in) && in.Read(clip_.rect) &&
         children_.ReadStream(in);
}

}  // namespace tvn
