/*
 * Keeps the clip as an array of leaves and operators, and works out one scan line of the current
 * root at a time. Operands have lower indexes than the operators that use them: Line relies on
 * this to evaluate nodes in rising order, and ListNodesOfTree to find them in one falling pass.
 */
#include "geometry/clip/clip_region.h"

#include <utility>

#include "base/scope_guard.h"
#include "geometry/rects.h"

namespace tvn {

void CClipRegion::PushClip(const PolygonList& polygons, bool winding) {
  saved_.push_back({root_, nodes_.size()});
  // From here on, an exception pops the state just saved, and the new nodes go with it.
  ScopeExit undo([this] { PopClip(); });
  const Node leaf = AddPolygons(polygons, winding);
  SetRoot(root_ ? CombineNodes(*root_, leaf, ClipOperator::Intersection) : leaf);
  undo.Dismiss();
}

void CClipRegion::PopClip() {
  if (saved_.empty()) return;
  // SetRoot also empties tree_, which may list nodes that are about to be freed.
  SetRoot(saved_.back().root);
  nodes_.resize(saved_.back().node_count);
  saved_.pop_back();
}

CClipRegion::Node CClipRegion::AddPolygons(const PolygonList& polygons, bool winding) {
  auto area = std::make_unique<CClipArea>(polygons, winding);
  const CRect box = area->box();
  nodes_.push_back({.leaf = std::move(area), .box = box});
  return nodes_.size() - 1;
}

CClipRegion::Node CClipRegion::CombineNodes(Node first, Node second, ClipOperator op) {
  if (op == ClipOperator::Copy) second = first;
  CRect box = nodes_[first].box;
  // A Difference keeps the first box, since taking pixels away cannot enlarge it.
  if (op == ClipOperator::Intersection) {
    IntersectRects(box, box, nodes_[second].box);
  } else if (op != ClipOperator::Difference) {
    UnionRects(box, box, nodes_[second].box);
  }
  nodes_.push_back({.leaf = nullptr, .op = op, .first = first, .second = second, .box = box});
  return nodes_.size() - 1;
}

std::optional<CClipRegion::Node> CClipRegion::SetRoot(std::optional<Node> root) {
  tree_.clear();
  return std::exchange(root_, root);
}

CRect CClipRegion::Box() const { return root_ ? nodes_[*root_].box : kOpenRect; }

LineCoverageView CClipRegion::Line(ScanAxis axis, int32_t line) {
  static constexpr LineInterval kWholeLine[] = {{kInt32Min, kInt32Max}};
  if (!root_) return kWholeLine;
  if (tree_.empty()) tree_ = ListNodesOfTree();
  for (const Node index : tree_) {
    NodeData& node = nodes_[index];
    if (node.leaf) {
      node.coverage = node.leaf->Line(axis, line, meter_);
    } else {
      CombineCoverage(nodes_[node.first].coverage, nodes_[node.second].coverage, node.op,
                      node.combined);
      node.coverage = node.combined;
    }
    // The cost grows with the intervals found: five of them cost 1 + 5 / 2 = 3 steps.
    if (!Pay(meter_, 1 + node.coverage.size() / 2)) return {};
  }
  return nodes_[*root_].coverage;
}

std::vector<CClipRegion::Node> CClipRegion::ListNodesOfTree() const {
  std::vector<bool> needed(*root_ + 1);
  needed.back() = true;
  // Node 0 has no earlier nodes to combine, so it is a leaf and the pass can stop before it.
  for (Node index = *root_; index > 0; --index) {
    const NodeData& node = nodes_[index];
    if (needed[index] && !node.leaf) needed[node.first] = needed[node.second] = true;
  }
  std::vector<Node> tree;
  for (Node index = 0; index < needed.size(); ++index) {
    if (needed[index]) tree.push_back(index);
  }
  return tree;
}

}  // namespace tvn
