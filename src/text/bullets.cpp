/*
 * Measures, places and draws the symbols that serve as bullets, either inline, where they take
 * room in the line, or hanging beside it, where they take none. DrawBullet picks the case from the
 * holder's flag, has the holder place its symbol, then draws it under the frame's transform.
 * InlineBulletAdvance gives the width alone and measures first when the stored bounds are stale.
 * Bounds and origin live in the format holder, while counters shared by all visits limit how far
 * bullets within bullets are followed.
 */
#include "text/bullets.h"

#include <algorithm>

#include "model/symbols/group_symbol.h"
#include "render/context_guards.h"
#include "text/frame_drawing.h"
#include "text/text_frame.h"

namespace tvn {
namespace {

constexpr int32_t kHorizontalRuleMask = 0x07;
constexpr int32_t kVerticalRuleMask = 0x70;
enum class HorizontalRule { Left = 1, Center = 2, Right = 4 };
enum class VerticalRule { Top = 0x10, Middle = 0x20, Bottom = 0x40 };

// Held while a bullet is measured or drawn. A bullet may hold text with bullets of its own, and the
// work multiplies with each level; so only so many are visited inside an outermost one.
class [[nodiscard]] ScopedBulletVisit : Pinned {
 public:
  ScopedBulletVisit() : depth_guard_(depth_, depth_ + 1) {
    // Only the outermost visit finds the depth at 1 and refills the budget; nested visits draw on
    // what is left of it.
    if (depth_ == 1) visits_left_ = kMaxVisits;
    // A fifth level is refused, and so is a 65th visit, the outermost one counted. A refused visit
    // spends nothing.
    allowed_ = depth_ <= kMaxDepth && visits_left_ > 0;
    if (allowed_) --visits_left_;
  }

  explicit operator bool() const { return allowed_; }

 private:
  static constexpr int kMaxDepth = 4;
  static constexpr int kMaxVisits = 64;
  // Under the object lock.
  static inline int depth_ = 0;
  static inline int visits_left_ = 0;

  // Declared first so that the lock is held before depth_guard_ touches the shared counters, and
  // until after it has put the depth back.
  ScopedObjectLock lock_;
  ScopedValue<int> depth_guard_;
  bool allowed_;
};

CRect OrZero(const CRect& bounds) { return bounds.IsValid() ? bounds : CRect{}; }

int32_t HangingX(int32_t placement, int32_t line_left, int32_t width) {
  // Exactly one bit must be set: 0x03 matches no case and gives 0. With the line's left at 500 and
  // a width of 120, the result is 380.
  switch (static_cast<HorizontalRule>(placement & kHorizontalRuleMask)) {
    case HorizontalRule::Left:
    case HorizontalRule::Center:
    case HorizontalRule::Right:
      return SaturatingSub(line_left, width);  // None may reach into the line.
    default:
      return 0;
  }
}

int32_t HangingY(int32_t placement, const CRect& line, int32_t height) {
  switch (static_cast<VerticalRule>(placement & kVerticalRuleMask)) {
    case VerticalRule::Top:
      return line.top;
    case VerticalRule::Middle:
      // For a line from 100 to 200 and a height of 40 this gives 150 - 20 = 130.
      return SaturatingSub(line.Center().y, height / 2);
    case VerticalRule::Bottom:
      return line.bottom;
    default:
      return 0;
  }
}

// Bounds that a measurement could not pay for in full stay stale, and are measured again.
template <class Measure>
void MeasureBullet(CTextFormatHolder& holder, Measure measure) {
  const ScopedMeasuringContext context;
  holder.bullet_bounds = OrZero(measure(*context));
  if (!context.ran_short()) holder.flags.Clear(HolderFlag::BulletBoundsStale);
}

void InvalidateGroupBounds(CSymbol& symbol) {
  const CGroupSymbol* group = AsGroup(&symbol);
  if (!group) return;
  for (const CRefPtr<CSymbol>& child : group->children()) {
    child->InvalidateVisualBounds();
    InvalidateGroupBounds(*child);
  }
}

}  // namespace

int32_t InlineBulletAdvance(CTextFormatHolder& holder) {
  const ScopedBulletVisit visit;
  const CParagraphFormat& format = holder.paragraph_format;
  if (visit && format.bullet_symbol && holder.flags.Has(HolderFlag::BulletBoundsStale)) {
    MeasureBullet(holder,
                  [&](CRenderContext&) { return format.bullet_symbol->GetBounds(kFillMask); });
  }
  // The offset counts on both sides of the bullet: width 100 and offset 20 make 140. The sum is
  // done in 64 bits and cut to range only at the end. After a refused visit it uses the stored
  // bounds, stale or not.
  return Saturate(holder.bullet_bounds.Width() + int64_t{2} * format.bullet_offset);
}

int32_t CTextFormatHolder::PlaceInlineBullet(CPoint position) {
  const CParagraphFormat& format = paragraph_format;
  if (!format.bullet_symbol) return 0;
  if (flags.Has(HolderFlag::BulletBoundsStale)) {
    MeasureBullet(*this, [&](CRenderContext& context) {
      return format.bullet_symbol->ComputeBounds(context);
    });
  }
  bullet_origin = position + CPoint{format.bullet_offset, 0};
  format.bullet_symbol->MoveTo(bullet_origin);
  return InlineBulletAdvance(*this);
}

void CTextFormatHolder::PlaceHangingBullet(const CRect& line) {
  const CParagraphFormat& format = paragraph_format;
  if (!format.bullet_symbol) return;
  const CRect bounds = OrZero(format.bullet_symbol->ComputeBounds(*ScopedMeasuringContext()));
  const int32_t placement =
      format.bullet_placement != 0 ? format.bullet_placement : kDefaultBulletPlacement;
  const CPoint corner{HangingX(placement, line.left, bounds.Width()),
                      HangingY(placement, line, bounds.Height())};
  // One unit is added on both axes: a corner at (380, 130) with bounds of 120 by 40 gives (501,
  // 171).
  const CPoint far_corner = corner + CPoint{bounds.Width(), bounds.Height()} + CPoint{1, 1};
  bullet_bounds = {corner.x, corner.y, far_corner.x, far_corner.y};
  // The offset moves the symbol but is not part of bullet_bounds.
  bullet_origin = corner + CPoint{format.bullet_offset, 0};
  format.bullet_symbol->MoveTo(bullet_origin);
}

int32_t DrawBullet(CTextEngineDoc& doc, CTextFormatHolder& holder, const CRect& cell,
                   const TeTextBlock* block) {
  const bool hanging = holder.flags.Has(HolderFlag::HangingBullet);
  const ScopedBulletVisit visit;
  // A refused inline bullet is not drawn but still reports its room, so the text after it keeps
  // its distance.
  if (!visit) return hanging ? 0 : InlineBulletAdvance(holder);
  int32_t advance = 0;
  if (hanging) {
    holder.PlaceHangingBullet(cell);
  } else {
    advance = holder.PlaceInlineBullet(cell.TopLeft());
  }

  CRenderContext& context = *doc.render_context;
  // The holder must have a bullet symbol here. The placing methods return quietly without one, but
  // this line dereferences it.
  CSymbol& symbol = *holder.paragraph_format.bullet_symbol.get();
  const ScopedFrameTransform transform(doc, block);
  // The host is asked between symbols, not in the middle of a line.
  const ScopedContinueHook no_continue_hook(context, nullptr);
  const ScopedService no_status_hook(DrawStatusHook);
  InvalidateGroupBounds(symbol);
  symbol.Draw(context, {});
  if (doc.frame->state.block_host->collect_bounds) {
    // Computed again on the drawing context, under the transform, because the holder's bounds come
    // from a measuring context.
    UnionDrawnBounds(symbol.ComputeBounds(context), *doc.frame);
  }
  return advance;
}

}  // namespace tvn
