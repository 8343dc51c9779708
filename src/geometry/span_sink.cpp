/*
 * Grows rectangles out of the spans of a row-by-row scan. AddSpan extends the rectangle that has
 * the same extent and ends in the row above, or retires those that cannot go on and starts
 * another. Spans 2 to 5 in rows 0 and 1, then 2 to 6 in row 2, output one rectangle for rows 0 to
 * 1 and start a second. Flush has to follow the last span.
 */
#include "geometry/span_sink.h"

#include <algorithm>
#include <utility>

namespace tvn {
namespace {

class CallbackFiller final : public CSpanFiller {
 public:
  CallbackFiller(const std::function<bool(const CRect&)>& callback, bool winding, bool exclusive)
      : CSpanFiller(winding, exclusive), callback_(callback) {}

 private:
  bool Output(const CRect& rect) override { return callback_(rect); }

  const std::function<bool(const CRect&)>& callback_;
};

}  // namespace

bool CSpanSink::AddSpan(int32_t left, int32_t right, int32_t row) {
  size_t place = 0;
  while (place < count_ && growing_[place].right < left) {
    // Begun or extended in this row, so it may go on in the next; one that ends higher has been
    // passed over and is finished.
    if (growing_[place].bottom == row) {
      ++place;
    } else if (!Retire(place)) {
      return false;
    }
  }
  if (place < count_) {
    CRect& above = growing_[place];
    if (above.left == left && above.right == right && above.bottom == int64_t{row} - 1) {
      above.bottom = row;
      return true;
    }
  }
  while (place < count_ && growing_[place].left <= right) {
    if (!Retire(place)) return false;
  }
  // Retiring the last one can leave `place` one past the end, hence the std::min below.
  if (count_ == kCapacity && !Retire(count_ - 1)) return false;

  const auto slot = growing_.begin() + std::min(place, count_);
  std::shift_right(slot, growing_.begin() + ++count_, 1);
  *slot = {left, row, right, row};
  return true;
}

bool CSpanSink::Flush() {
  return std::all_of(growing_.begin(), growing_.begin() + std::exchange(count_, 0),
                     [this](const CRect& rect) { return Output(rect); });
}

bool CSpanSink::Retire(size_t index) {
  // Copied first, because the shift can overwrite the slot.
  const CRect rect = growing_[index];
  std::shift_left(growing_.begin() + index, growing_.begin() + count_--, 1);
  return Output(rect);
}

bool ScanPolygonListToSpans(const PolygonList& polygons,
                            const std::function<bool(const CRect&)>& callback, bool winding,
                            bool exclusive, RowRange rows) {
  return CallbackFiller(callback, winding, exclusive).Fill(polygons, rows);
}

}  // namespace tvn
