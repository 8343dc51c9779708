// Collects the shapes drawn between the beginning and the end of a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/flags.h"
#include "geometry/shape_list.h"

namespace tvn {

enum class PathFlag : uint32_t {
  CloseFirstGroup = 1,       // later groups are always closed
  SeparateClosedShapes = 2,  // every closed shape gets a group of its own
  NoClip = 4,                // for the render context: the path is not to be clipped
};
TVN_FLAG_ENUM(PathFlag)

// A list of groups, each of which becomes one figure.
class CPath {
 public:
  struct PathElement {
    CShapeRecord record;
    std::optional<CAffineMatrix> pending;
  };
  using PathGroup = std::vector<PathElement>;

  // Opens the first group, at depth 1. `clip_mode` is only kept, for the render context.
  explicit CPath(Flags<PathFlag> flags = {}, uint32_t clip_mode = 0);

  Flags<PathFlag> flags() const { return flags_; }
  uint32_t clip_mode() const { return clip_mode_; }
  const std::vector<PathGroup>& groups() const { return groups_; }
  // The number of open levels.
  size_t depth() const { return open_levels_.size(); }

  // Opens a level: in a new group, or else in the current one.
  void PushGroup(bool new_group);
  // Closes a level and returns the depth left; at 0 the path is complete.
  size_t PopGroup();

  // Copies the records into the current group, with `matrix`, unless null, pending on each.
  void AddShapes(const CShapeList& shapes, const CAffineMatrix* matrix);
  // Applies the pending matrices for good.
  void ApplyTransforms();
  // Appends a record for every group that has shapes: a chain of cubics, or else a polygon.
  void ToShapeList(CShapeList& out, bool bezier_form, bool apply_transforms,
                   int32_t tolerance = 1) const;

 private:
  size_t CurrentGroup() const;

  Flags<PathFlag> flags_;
  uint32_t clip_mode_;
  std::vector<PathGroup> groups_;
  // The group of each open level, the innermost last.
  std::vector<size_t> open_levels_;
};

}  // namespace tvn
