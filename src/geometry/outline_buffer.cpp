#include "geometry/outline_buffer.h"

#include "geometry/point_array.h"

namespace tvn {

bool COutlineBuffer::AddPoint(OutlineSide side, CPoint point) {
  if (front_.points.size() + back_.points.size() >= kCapacity && !Flush()) return false;
  Side& target = side == OutlineSide::Front ? front_ : back_;
  if (!target.first) target.first = point;
  AppendPointMerged(target.points, point);
  return true;
}

bool COutlineBuffer::Flush() {
  piece_ = front_.points;
  piece_.insert(piece_.end(), back_.points.rbegin(), back_.points.rend());
  for (PointArray* points : {&front_.points, &back_.points}) {
    if (!points->empty()) points->erase(points->begin(), points->end() - 1);
  }
  return piece_.empty() || !IsWanted(piece_) || Output(piece_);
}

bool COutlineBuffer::Close(bool closing) {
  bool succeeded = true;
  if (closing && front_.first && back_.first) {
    succeeded =
        AddPoint(OutlineSide::Front, *front_.first) && AddPoint(OutlineSide::Front, *back_.first);
  }
  succeeded = succeeded && Flush();
  Clear();
  return succeeded;
}

void COutlineBuffer::Clear() {
  for (Side* side : {&front_, &back_}) {
    side->points.clear();
    side->first.reset();
  }
}

}  // namespace tvn
