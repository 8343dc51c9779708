// What drawing a line and placing a caret in it must agree on.
#pragma once

#include <cstdint>
#include <optional>

#include "textengine/compose/char_metrics.h"
#include "textengine/context.h"

namespace tvn {

class TeShownLine {
 public:
  TeShownLine(TextEngineContext& context, const TeLine& line);

  // The line's cells, as far as an edit has left them.
  TeRange cells() const { return cells_; }
  const std::optional<TeInitial>& initial() const { return initial_; }
  // The first cell behind the drop capital, and its place along the line.
  int32_t TextStart() const { return initial_ ? initial_->cells : cells_.from; }
  int32_t TextX() const { return IsVertical() ? line_.y : line_.x; }
  bool IsVertical() const { return line_.flow_codes.IsVertical(); }

  int32_t CellWidth(int32_t index) const;
  // Whether a hyphen is added behind the last cell.
  bool ShowsHyphen() const;
  // In the block: the point at `x` along the line and `rise` above its baseline.
  CPoint PointAt(int64_t x, int64_t rise = 0) const;

 private:
  TextEngineContext& context_;
  const TeLine& line_;
  TeRange cells_;
  std::optional<TeInitial> initial_;
};

}  // namespace tvn
