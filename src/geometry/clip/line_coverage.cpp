/*
 * Combines two sorted interval lists by sweeping both at once. Each list is read as rising
 * positions where it flips between outside and inside; the sweep goes to the nearest flip, moves
 * whichever list flips there, and opens or closes an output interval when the operator's answer
 * changes.
 */
#include "geometry/clip/line_coverage.h"

#include <algorithm>
#include <limits>

namespace tvn {
namespace {

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// Walks the positions at which a coverage begins and ceases.
class Boundaries {
 public:
  explicit Boundaries(LineCoverageView coverage) : coverage_(coverage) {}

  bool inside() const { return passed_ % 2 != 0; }
  int64_t Next() const {
    if (passed_ == 2 * coverage_.size()) return kNever;
    const LineInterval& interval = coverage_[passed_ / 2];
    // Widened first, so an interval ending at INT32_MAX ceases at 2^31 without overflow. 3..5
    // flips at 3 and 6.
    return inside() ? int64_t{interval.last} + 1 : interval.first;
  }
  void MoveTo(int64_t position) { passed_ += Next() == position; }

 private:
  LineCoverageView coverage_;
  size_t passed_ = 0;
};

bool Apply(ClipOperator op, bool first, bool second) {
  switch (op) {
    case ClipOperator::Intersection:
      return first && second;
    case ClipOperator::Union:
      return first || second;
    case ClipOperator::ExclusiveUnion:
      return first != second;
    case ClipOperator::Difference:
      return first && !second;
    case ClipOperator::Copy:
      return first;
  }
  return false;
}

}  // namespace

void CombineCoverage(LineCoverageView first, LineCoverageView second, ClipOperator op,
                     LineCoverage& result) {
  result.clear();
  Boundaries a(first);
  Boundaries b(second);
  bool inside = false;
  for (int64_t position; (position = std::min(a.Next(), b.Next())) != kNever;) {
    // Both move before the test, so the union of 1..4 and 5..8 sees no gap at 5 and stays 1..8.
    a.MoveTo(position);
    b.MoveTo(position);
    // No operator holds outside both operands, so the last interval is closed before the loop
    // ends.
    if (Apply(op, a.inside(), b.inside()) == inside) continue;
    inside = !inside;
    if (inside) {
      result.push_back({static_cast<int32_t>(position), 0});
    } else {
      result.back().last = static_cast<int32_t>(position - 1);
    }
  }
}

}  // namespace tvn
