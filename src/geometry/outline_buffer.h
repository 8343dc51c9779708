// The outline of a stroke on its way out, in pieces of bounded size.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "base/rect.h"

namespace tvn {

// The sides of a stroke, seen along its direction on the page.
enum class OutlineSide { Front /* right-hand */, Back /* left-hand */ };

// Collects the two sides of a stroke and delivers them as polygons of bounded size, each along the
// front and home along the back. Every result here is false when an Output asked to stop.
class COutlineBuffer {
 public:
  static constexpr size_t kCapacity = 512;

  virtual ~COutlineBuffer() = default;

  // Steps that continue each other are merged. A full buffer is flushed first.
  bool AddPoint(OutlineSide side, CPoint point);
  // Outputs what is held. The next piece starts where this one ends.
  bool Flush();
  // Ends the outline; with `closing`, by leading both sides back to their first points.
  bool Close(bool closing);

 protected:
  // A closed polygon, to be filled by the nonzero rule. Returns whether to go on.
  virtual bool Output(std::span<const CPoint> points) = 0;
  // Whether a piece is worth an Output.
  virtual bool IsWanted(std::span<const CPoint>) const { return true; }
  // Forgets what is held.
  void Clear();

 private:
  struct Side {
    std::vector<CPoint> points;
    std::optional<CPoint> first;  // of the whole outline
  };

  Side front_;
  Side back_;
  std::vector<CPoint> piece_;
};

}  // namespace tvn
