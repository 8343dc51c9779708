// Shrinking and growing a band region.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "textengine/band_region.h"

namespace tvn {

// Each round triples the distance covered so far. Shrinking fits the bounds to what each
// intersection leaves; growing spreads the spans only, and leaves the bounds as they were.
bool BandRegion::InsetVertically(int32_t distance) {
  const TeRect bounds = data_.bounds;
  const int64_t total = std::abs(int64_t{BandRoundToBand(distance, BandHeight())});
  for (int64_t done = 0, step = BandHeight(); done < total && !IsEmpty(); step *= 3) {
    // Six bands go in rounds of 1, 3 and 2. A step never exceeds twice the distance done plus one
    // band, so the shifted copies leave no gap.
    step = std::min(step, total - done);
    done += step;
    // Both shifts start from this copy, since the first Intersect or Union already changes the
    // region.
    const BandRegion before = *this;
    for (const int64_t dy : {step, -step}) {
      BandRegion moved = before;
      moved.Offset(0, Saturate(dy));
      if (!(distance > 0 ? Intersect(moved) : Union(moved))) return false;
    }
  }
  if (distance < 0) data_.bounds = bounds;
  return true;
}

bool BandRegion::InsetStep(int32_t dx, int32_t dy) {
  // Copied before the horizontal pass, so that each direction starts from the same area.
  BandRegion vertical = *this;
  InsetHorizontally(dx);
  if (!vertical.InsetVertically(dy)) return false;
  // With dx 0 and bands of 1053, a dy of 527 rounds to one band and shrinks; 526 rounds to none.
  const bool shrinking = dx > 0 || BandRoundToBand(dy, BandHeight()) > 0;
  return shrinking ? Intersect(vertical) : Union(vertical);
}

bool BandRegion::Inset(int32_t dx, int32_t dy, bool stepped) {
  // Work goes on in a copy, so a failure leaves this region untouched.
  BandRegion result = *this;
  const TeRect& old = data_.bounds;
  const TeRect bounds = TeRect::FromEdges(int64_t{old.x} + dx, int64_t{old.y} + dy,
                                          int64_t{old.Right()} - dx, int64_t{old.Bottom()} - dy);
  result.data_.bounds = bounds;
  // One direction shrinks while the other grows, so they run in turn instead of being intersected
  // or united.
  if (int64_t{dx} * dy < 0) {
    result.InsetHorizontally(dx);
    if (!result.InsetVertically(dy)) return false;
  } else if (!stepped || dx != dy) {
    if (!result.InsetStep(dx, dy)) return false;
  } else {
    const int32_t longest = SaturatingMul(2, BandHeight());
    for (int32_t rest = dx; rest != 0 && !result.IsEmpty();) {
      // With bands of 1053, a distance of 5000 goes in steps of 2106, 2106 and 788.
      const int32_t step = std::clamp(rest, -longest, longest);
      if (!result.InsetStep(step, step)) return false;
      rest -= step;
    }
  }
  *this = std::move(result);
  return true;
}

}  // namespace tvn
