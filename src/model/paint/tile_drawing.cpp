// Painting with a tile fill.
#include <algorithm>
#include <cmath>
#include <optional>

#include "model/paint/motif_budget.h"
#include "model/paint/tile_fill.h"
#include "model/paint/tile_grid.h"
#include "render/attributes/color_pen.h"
#include "render/attributes/invisible_attributes.h"
#include "render/attributes/solid_fill.h"
#include "render/context_guards.h"
#include "render/devices/visible_box.h"

namespace tvn {
namespace {

// The side of a tile that has no width, or no height.
constexpr int32_t kEmptyTileSide = 352;
// A tile this many pixels away can still be rounded into view.
constexpr int32_t kViewMargin = 2;
// Tiles that cannot all be afforded are enlarged until about as many as there are pixels in view
// are left, and at least this many.
constexpr uint64_t kFewTiles = 256;

CRect GetVisiblePart(const CRenderContext& context, CRect pixels) {
  IntersectRects(pixels, pixels, GetVisibleBox(context));
  IntersectRects(pixels, pixels, context.GetDeviceClipRect());
  return pixels;
}

CRect GetObjectBounds(const CRenderContext& context, CShapeList device_shapes) {
  device_shapes.Transform(context.object_to_device().Inverse());
  return device_shapes.Bounds();
}

// Whether the group hands on `attribute`, and nothing else of that family.
template <class Attr>
bool HandsOn(const CGroupSymbol& group, const Attr* own, const Attr& attribute, PaintFlags family,
             AttributeWord word) {
  // Putting the family's bits into a copy of the word shows whether SetFill or SetPen would change
  // it; if not, and the attribute is equal too, the call can be left out.
  AttributeWord wanted = group.attribute_word();
  wanted.SetFamily(family, word);
  return own && own->IsEqual(attribute) && wanted == group.attribute_word();
}

}  // namespace

// Only the first time changes anything, so the tile keeps its cached bounds.
void CTileFill::ApplyRecolor() const {
  if (recolor_mode_.Has(TileRecolor::Fill)) {
    constexpr AttributeWord kWord = AttributeWord::Of({}, PaintFlag::FillColor);
    const CSolidFill fill(fore_color_);
    if (!HandsOn<CFillAttr>(*tile(), tile_->GetFill(), fill, kFillMask, kWord)) {
      tile_->SetFill(&fill, kWord);
    }
  }
  if (recolor_mode_.Has(TileRecolor::Pen)) {
    constexpr AttributeWord kWord = AttributeWord::Of({}, PaintFlag::PenColor);
    const CColorPen pen(kSolidLineStyle, fore_color_);
    if (!HandsOn<CPenAttr>(*tile(), tile_->GetPen(), pen, kPenMask, kWord)) {
      tile_->SetPen(&pen, kWord);
    }
  }
}

bool CTileFill::Render(CRenderContext& context, const CShapeList& shapes) const {
  const CRect bounds = shapes.Bounds();
  if (!GetVisiblePart(context, bounds).IsValid()) return true;

  CInvisibleFill own_rule;
  own_rule.SetFillMode(fill_mode());
  // own_rule carries this fill's mode into the context, and does so before the clip is made from
  // the shapes.
  const ScopedAttributes attributes(context, own_rule);
  const ScopedDeviceSpace device_space(context);
  const ScopedClip clip(context, shapes);
  if (!clip) return false;
  // Measured again because the clip may have narrowed the device's clip box; shapes whose bounds
  // are in view can still have no visible part.
  const CRect visible = GetVisiblePart(context, bounds);
  if (!visible.IsValid()) return true;

  if (opaque_background_) {
    const CSolidFill background(back_color_);
    const ScopedFill fill(context, background);
    CRect box;
    IntersectRects(box, bounds, InflatedRect(visible, kViewMargin, kViewMargin));
    context.DrawRectangle(box);
  }
  return !tile_ || PaintTiles(context, shapes, visible);
}

bool CTileFill::PaintTiles(CRenderContext& context, const CShapeList& shapes,
                           const CRect& visible) const {
  const CRect reference = context.GetReferenceBox();
  const bool uses_reference = arrangement_.follows_object && reference.IsValid();
  // Nothing can be mapped back through a warp.
  std::optional<ScopedEmptyTransformStack> page_space;
  // Without a reference box the bounds must come from the inverse matrix, so under a warp the
  // tiles are then laid out in page space even for a fill that follows the object.
  if (!arrangement_.follows_object || (!uses_reference && context.IsWarping())) {
    page_space.emplace(context);
  }
  const ScopedDeviceSpace object_space(context, false);
  // Asked after page_space is set, since an emptied stack may no longer warp. Under a warp the
  // view stays open and all of the area's cells count as visible.
  const bool trimmed = !context.IsWarping();

  // Comes before GetBox and Draw, as a motif that is too deep may be neither measured nor drawn;
  // such a tile is left out without counting as a failure.
  ScopedMotifBudget budget(context, tile_);
  if (budget.IsTooDeep()) return true;
  ApplyRecolor();
  const CRect tile_box = tile_.GetBox(kEmptyTileSide);
  if (!tile_box.IsValid()) return true;

  const CRect view = context.DeviceToObjectRect(InflatedRect(visible, kViewMargin, kViewMargin));
  TileGrid grid(arrangement_, tile_box,
                uses_reference ? reference : GetObjectBounds(context, shapes),
                trimmed ? InflatedRect(view, 1, 1) : kOpenRect);

  // The grid may be turned against the device, so it is its own area that counts.
  const CAffineMatrix& m = context.object_to_device();
  // The determinant turns square units into pixels: at half scale both ways it is 0.25, so 40,000
  // square units are 10,000 pixels and about 10,256 tiles are aimed for, or fewer if the budget
  // pays for fewer.
  const double pixels = grid.GetVisibleArea() * std::abs(m.a * m.d - m.b * m.c);
  grid.EnlargeUnlessAffordable(
      budget.CountAffordableCopies(),
      std::min<uint64_t>(kFewTiles + TruncToInt(pixels), budget.CountAffordableCopies()));

  // Tells a tile that failed to draw from a budget that ran out: both stop the walk, but only the
  // first makes the result false.
  bool drawn = true;
  const auto draw = [&](const CAffineMatrix& cell) {
    if (!budget.PayForCopy()) return false;
    const ScopedTransform transform(context, cell);
    return drawn = tile_->Draw(context, {});
  };
  // Each row or column is paid for as well, so lines without a visible cell also use up the
  // allowance.
  grid.ForEachCell(draw, [&] { return context.work_meter().Pay(WorkMeter::kStepsPerShape); });
  return drawn;
}

bool CTileFill::DrawSwatch(CRenderContext& context, const CRect& rect, const CPenAttr* pen) const {
  constexpr double kMostAspect = 5;
  constexpr double kTilesPerSide = 2;
  const ScopedViewMatrix view(context);
  if (const CRect box = tile_.GetBox(kEmptyTileSide); box.IsValid()) {
    const CPoint pixels = context.ObjectToDeviceVector(
        {MulDivTrunc(box.Width(), arrangement_.scale_x, TileArrangement::kWholePercent),
         MulDivTrunc(box.Height(), arrangement_.scale_y, TileArrangement::kWholePercent)});
    double width = std::max(1.0, std::abs(static_cast<double>(pixels.x)));
    double height = std::max(1.0, std::abs(static_cast<double>(pixels.y)));
    if (arrangement_.layout != TileLayout::Single) {
      // Caps the longer side at five times the shorter, so a thin tile does not shrink out of
      // sight. A tile of 1000 by 20 pixels counts as 100 by 20, and two by two of them as 200 by
      // 40; in a rect of 50 by 50 the scale is 0.25.
      const double longest = kMostAspect * std::min(width, height);
      width = kTilesPerSide * std::min(width, longest);
      height = kTilesPerSide * std::min(height, longest);
    }
    const double scale = std::min(rect.Width() / width, rect.Height() / height);
    CAffineMatrix scaled = view.saved();
    scaled.ScaleAbout({}, scale, scale);
    // An empty rect gives no usable scale, and the view is then left as it was.
    if (scale > 0) context.SetViewMatrix(scaled);
  }
  return CFillAttr::DrawSwatch(context, rect, pen);
}

}  // namespace tvn
