/*
 * Computes the matrix that scales and shifts a drawing's contents into a destination, and the
 * boxes around those contents. MapContents converts the destination to drawing units, has a scale
 * chosen from the request's mode, then applies either the remembered offset or one that centres
 * the scaled contents. Unless told to keep the view, it stores scale and offset in `placement`,
 * where a later request with the View flag finds them.
 */
#include "interface/view_mapping.h"

#include <algorithm>

#include "geometry/rects.h"
#include "interface/symbol_walk.h"

namespace tvn {
namespace {

constexpr int32_t kFitMargin = 2;  // Drawing units.
// Not a division by 100: hosts see 29 percent come back as 28.
constexpr double kPerPercent = 0.01;
constexpr double kPercentOfWhole = 100;

// No side counts as shorter, in drawing units, than the destination is wide in pixels.
double FittingScale(const CRect& contents, const CRect& area, int32_t pixel_width) {
  // The lower limit keeps small contents from being blown up to fill the area, and the divisor
  // from being zero. Contents of 100 by 50 in an area of 1000 by 600 for 200 pixels give sx = 1000
  // / 200 = 5 and sy = 600 / 200 = 3. At 5 the height is 250, which fits, so 5 is taken.
  const double sx = static_cast<double>(area.Width()) / std::max(contents.Width(), pixel_width);
  const double sy = static_cast<double>(area.Height()) / std::max(contents.Height(), pixel_width);
  return contents.Height() * sx < area.Height() ? sx : sy;
}

double ChooseScale(const CRect& contents, const CRect& area, const MapRequest& request,
                   const ViewPlacement& placement) {
  const Flags<MapFlag> mode = request.mode;
  if (mode.Has(MapFlag::Fit)) return FittingScale(contents, area, request.destination.Width());
  if (mode.Has(MapFlag::Percent)) return request.scale_percent * kPerPercent;
  // A mode with none of the scale flags acts like ActualSize.
  if (mode.Has(MapFlag::ActualSize) || !mode.Has(MapFlag::View)) return 1;
  return placement.scale_percent * kPerPercent;
}

CPoint CenteringOffset(const CRect& box, const CRect& area) {
  // If the box is larger than the area, `spare` is negative and the overhang is shared between
  // both sides. A box from 10 to 50 in an area from 0 to 100 has 60 to spare, so it moves by 0 -
  // 10 + 30 = 20 and lies from 30 to 70.
  const CPoint spare = CPoint{area.Width(), area.Height()} - CPoint{box.Width(), box.Height()};
  return area.TopLeft() - box.TopLeft() + CPoint{spare.x / 2, spare.y / 2};
}

CRect OrZero(const CRect& bounds) { return bounds.IsValid() ? bounds : CRect{}; }

}  // namespace

CAffineMatrix MapContents(const CRenderContext& context, const CRect& contents,
                          const MapRequest& request, ViewPlacement& placement) {
  CAffineMatrix matrix;
  // A destination this small leaves both the matrix and `placement` as they are.
  if (request.destination.Width() <= 1 || request.destination.Height() <= 1) return matrix;
  CRect area = context.DeviceToObjectRect(request.destination);
  if (request.mode.Has(MapFlag::Fit)) area = InflatedRect(area, -kFitMargin, -kFitMargin);
  const double scale = ChooseScale(contents, area, request, placement);

  CPoint offset = placement.offset;
  // The remembered offset goes in before the scaling. A centring offset can only follow it, since
  // it depends on the scaled size.
  if (!request.mode.Has(MapFlag::Center)) MatrixTranslate(matrix, PointToVector(offset));
  matrix.ScaleAbout({}, scale, scale);
  if (request.mode.Has(MapFlag::Center)) {
    CRect scaled = contents;
    matrix.TransformRect(scaled);
    offset = CenteringOffset(scaled, area);
    MatrixTranslate(matrix, PointToVector(offset));
  }
  // The scale is remembered in whole percent, so a fitted scale of 0.756 is used as 75 percent by
  // a later View request.
  if (!request.mode.Has(MapFlag::KeepView))
    placement = {TruncToInt(scale * kPercentOfWhole), offset};
  return matrix;
}

CRect GetContentBounds(CSymbol& symbol) { return OrZero(symbol.GetBounds(kFillMask)); }

CRect GetPageContentBounds(const CPage& page, const CPage* master) {
  CRect all = kEmptyRect;
  const auto unite = [&](CSymbol& symbol) {
    // Invalid bounds are left out so that they do not distort the union. If no symbol has valid
    // ones, OrZero turns the result into zeros.
    if (const CRect bounds = symbol.GetBounds(kFillMask); bounds.IsValid())
      UnionRects(all, all, bounds);
    return false;
  };
  WalkSymbols(page, {}, unite);
  if (master) WalkSymbols(*master, {}, unite);
  return OrZero(all);
}

}  // namespace tvn
