/*
 * Applies drawing, measuring, counting and storage to the symbols of a list in order. Drawing
 * first tests each symbol's cached bounds against the page clip, and asks for its painted bounds
 * only on a miss. Reading hands each record to the symbol factory and appends the result, so the
 * stored order is the drawing order.
 */
#include "model/symbol_list.h"

#include <algorithm>
#include <array>

#include "base/hot_code.h"
#include "base/object_lock.h"
#include "geometry/rects.h"
#include "model/symbol_factory.h"
#include "render/render_context.h"

namespace tvn {
namespace {

TVN_HOT bool BoxMeetsClip(const CRect& box, const CRenderContext& context) {
  std::array<CPoint, 4> corners{
      {box.TopLeft(), {box.right, box.top}, box.BottomRight(), {box.left, box.bottom}}};
  // All four corners are needed because the transform may rotate. A 10 by 10 box turned by 45
  // degrees about its top left has opposite corners at about (0,0) and (0,14), which alone would
  // give a box of no width.
  context.ObjectToPagePoints(corners);
  return RectsOverlap(BoundsOfPoints(corners), context.GetPageClipRect());
}

// Only a symbol whose bounds miss the clip is measured for what else it could paint.
bool MeetsClip(CSymbol& symbol, const CRenderContext& context, PaintFlags flags) {
  // While a path is recorded the clip leaves nothing out.
  if (context.IsRecordingPath()) return true;
  return BoxMeetsClip(symbol.GetBounds(flags), context) ||
         BoxMeetsClip(symbol.GetPaintedBounds(flags), context);
}

}  // namespace

CSymbolList::const_iterator CSymbolList::Find(const CSymbol* symbol) const {
  return std::ranges::find(*this, symbol, &CRefPtr<CSymbol>::GetPtr);
}

TVN_HOT bool CSymbolList::Draw(CRenderContext& context, PaintFlags flags) const {
  const auto draw_status = GetService(DrawStatusHook);
  // A symbol that fails leaves the others to be drawn, unless the context has had enough. The
  // host's hook hears only of symbols that were drawn.
  const auto draw = [&](const CRefPtr<CSymbol>& symbol) {
    // Returning true for a symbol outside the clip keeps all_of going; false would end the drawing
    // of the list.
    if (!MeetsClip(*symbol, context, flags)) return true;
    if (!symbol->Draw(context, flags)) return context.CheckContinue();
    return (!draw_status || draw_status()) && context.CheckContinue();
  };
  return flags.Has(PaintFlag::Reverse) ? std::all_of(rbegin(), rend(), draw)
                                       : std::all_of(begin(), end(), draw);
}

CRect CSymbolList::GetBoundsUnion(CRenderContext& context, BoundsMode mode,
                                  PaintFlags flags) const {
  CRect all = kEmptyRect;
  for (const auto& symbol : *this) {
    // Measures on the caller's context and bypasses the symbols' caches, so the union is in that
    // context's page coordinates. With no valid bounds the result is kEmptyRect.
    const CRect bounds = symbol->GetBoundsOn(context, mode, flags);
    if (bounds.IsValid()) UnionRects(all, all, bounds);
  }
  return all;
}

Capabilities CSymbolList::GetCapabilities() const {
  Capabilities all;
  for (const auto& symbol : *this) all |= symbol->GetCapabilities();
  return all;
}

int32_t CSymbolList::GetPrimitiveCount() const {
  int32_t count = 0;
  // Nested groups can add up to more than an int32_t holds; the sum then stays at the limit and
  // does not wrap to a negative count.
  for (const auto& symbol : *this) count = SaturatingAdd(count, symbol->GetPrimitiveCount());
  return count;
}

bool CSymbolList::ReadRecords(CDocArchive& in, FieldTag group, SymbolUse use) {
  return in.ReadGroup(group.EndTag(), [&](uint32_t tag) {
    if (tag != kSymbolRecordTag) return in.SkipTaggedField(tag);
    CRefPtr<CSymbol> symbol;
    if (!ReadSymbolRiff(in, symbol, use)) return false;
    AddTail(std::move(symbol));
    return true;
  });
}

bool CSymbolList::WriteRiff(CDocArchive& out) const {
  const auto copy_progress = GetService(CopyProgressHook);
  if (!out.Write(kSymbolListTag)) return false;
  for (const auto& symbol : *this) {
    if (!symbol->WriteRiff(out)) return false;
    if (copy_progress) copy_progress();
  }
  return out.Write(FieldTag(kSymbolListTag).EndTag());
}

bool CSymbolList::ReadStreamRecords(CDocArchive& in, SymbolUse use) {
  uint32_t present, count = 0;
  // A zero `present` means that no count follows, so `count` must start at 0 for the list to read
  // as empty.
  if (!in.ReadLength(present) || (present && !in.ReadLength(count))) return false;
  for (; count > 0; --count) {
    CRefPtr<CSymbol> symbol;
    if (!ReadSymbol(in, symbol, use)) return false;
    AddTail(std::move(symbol));
  }
  return true;
}

}  // namespace tvn
