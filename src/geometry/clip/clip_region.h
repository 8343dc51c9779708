// The region that software clipping cuts to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/rect.h"
#include "geometry/clip/clip_area.h"
#include "geometry/clip/line_coverage.h"
#include "geometry/polygon_list.h"

namespace tvn {

// A tree of boolean operators over filled polygons. Without a root it is the whole plane.
class CClipRegion {
 public:
  using Node = size_t;

  // Nested clips. A push intersects the region with the polygons, so an empty list hides
  // everything; if it throws, the region is as it was. A pop brings the previous root back and
  // frees every node made since the push.
  void PushClip(const PolygonList& polygons, bool winding);
  void PopClip();
  size_t depth() const { return saved_.size(); }

  // Building a tree by hand.
  Node AddPolygons(const PolygonList& polygons, bool winding);
  Node CombineNodes(Node first, Node second, ClipOperator op);
  // Returns the previous root.
  std::optional<Node> SetRoot(std::optional<Node> root);
  std::optional<Node> root() const { return root_; }
  size_t node_count() const { return nodes_.size(); }

  // Nothing outside it belongs to the region.
  CRect Box() const;
  // Valid until the region is next asked or changed.
  LineCoverageView Line(ScanAxis axis, int32_t line);

  // It pays for the lines that are asked for, and those that it cannot pay for are empty.
  void SetWorkMeter(WorkMeter* meter) { meter_ = meter; }
  WorkMeter* work_meter() const { return meter_; }

 private:
  // A leaf or an operator, whose operands are always earlier nodes.
  struct NodeData {
    std::unique_ptr<CClipArea> leaf;
    ClipOperator op = ClipOperator::Copy;
    Node first = 0;
    Node second = 0;
    CRect box = kEmptyRect;
    // On the line asked last.
    LineCoverageView coverage{};
    LineCoverage combined{};
  };
  struct SavedClip {
    std::optional<Node> root;
    size_t node_count;
  };

  std::vector<Node> ListNodesOfTree() const;

  std::vector<NodeData> nodes_;
  std::optional<Node> root_;
  std::vector<Node> tree_;  // the root and what it depends on, operands first; empty until needed
  std::vector<SavedClip> saved_;
  WorkMeter* meter_ = nullptr;
};

}  // namespace tvn
