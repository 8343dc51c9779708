// Where the text of a frame goes: into a rectangle at an anchor, into a shape, or along a shape.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "model/bodies/shape_geometry.h"
#include "text/formats/paragraph_format.h"
#include "text/path_text_layout.h"
#include "textengine/objects/block.h"
#include "textengine/status.h"

namespace tvn {

class CTextFrame;

// Alignment codes: where the lines stand in the frame's height. Files may hold any other number.
inline constexpr int32_t kAlignCenter = 1;
inline constexpr int32_t kAlignTop = 2;
inline constexpr int32_t kAlignBottom = 3;
inline constexpr int32_t kAlignJustifyExceptLast = 4;
inline constexpr int32_t kAlignJustify = 5;

// Anchor modes. With any other, the anchor of a plain frame is used as it is.
inline constexpr int32_t kAnchorAtTextTop = 0;
inline constexpr int32_t kPathAnchorToBeDerived = 5;

// Path sides.
inline constexpr int32_t kPathSideAbove = 0;
inline constexpr int32_t kPathSideBelow = 1;
inline constexpr int32_t kPathSideOnBaseline = 2;
inline constexpr int32_t kPathSideByOffset = 3;

// As a start index: the path starts at its first point, which becomes the anchor.
inline constexpr int32_t kNoPathStartIndex = -1;

enum class PathDirection : int32_t {
  Forward = 1,
  Backward = 2,
  OldOffset = 3,  // `path_offset` is in the oldest files' form, and still to be decoded.
  NotChosen = 4,
  AsGiven = 5,  // The points are never reversed.
};

// What a caller chooses about text on a path.
struct PathParameters {
  uint32_t placement = 0;  // A PathAnchorKind and a PathOrientation.
  int32_t side = kPathSideAbove;
  int32_t start = 0;  // The distance from the path, in percent of the ascent.
  int32_t flip = 0;   // Not 0: the path is followed the other way.
  // The point of the outline at which the text is held; see kNoPathStartIndex.
  int32_t start_index = 0;
};

// The layout fields of a frame's state, which derives from this.
struct FrameLayout {
  static constexpr int32_t kUnlimitedWidth = 2000000000;

  bool HasNoShape() const { return !shape; }
  bool IsOnPath() const { return path_layout != nullptr; }
  PathParameters GetPathParameters() const {
    return {path_placement, path_side, path_start, path_flip, path_start_index};
  }

  // The shape's first outline under `transform`, flattened, and turned and opened as the path
  // fields ask. Chooses the direction. False when the shape has no outline.
  bool BuildPathPolyline(CShapeRecord& polyline, const CShapeGeometry& outline);
  // Whether the polyline's points must be reversed.
  bool ChoosePathDirection(const CShapeRecord& polyline, const CShapeGeometry& outline);
  void DecodePathOffset(bool toggle, bool closed_shape);
  // Turns `side` and `offset`, which start as path_side and path_offset, into the oldest files'.
  void EncodeOldPathPlacement(int32_t& side, int32_t& offset) const;
  // What the drawing of path text placed; see the two fields.
  void SetPathGlyphPlacement(std::vector<CAffineMatrix> matrices, std::vector<CPoint> points);
  // The text is no longer on a path.
  void DropPathLayout();

  int32_t anchor_mode = kAnchorAtTextTop;
  CRefPtr<CShapeGeometry> shape;  // Null for a shapeless frame.
  CTransform transform;           // Of the shape.
  CTransform shape_transform;     // The transform when the shape was last made a path.
  // Of a shapeless frame.
  CPoint anchor;
  int32_t width = kUnlimitedWidth;
  // Of a plain frame; an engine frame has them in its paragraph format and its block.
  int32_t paragraph_value = kParagraphLeft;
  int32_t alignment = kAlignTop;

  std::unique_ptr<CPathTextLayout> path_layout;  // Null unless the text is on a path.
  // For each character drawn last: its placement, and how far that was moved across the path.
  std::vector<CAffineMatrix> glyph_matrices;
  std::vector<CPoint> glyph_points;
  CPoint path_anchor = kNoPathAnchor;
  uint32_t path_placement = 0;
  int32_t path_side = 0;
  int32_t path_start = 0;
  int32_t path_flip = 0;
  int32_t path_start_index = 0;
  PathDirection path_direction = PathDirection::NotChosen;
  // The side and the distance in force, for the direction that was chosen. An offset of 100 or more
  // stands for the start plus 100, a smaller one for the negated start.
  int32_t path_side_work = 0;
  int32_t path_offset = 0;
  // Partial redraws of path text that are pending; while there are any, drawing keeps the caret.
  int32_t keep_caret = 0;
};

// As polylines. Their flattening is paid for from the call's allowance, once for a shape that many
// frames share in a load; what cannot be paid for is cut into even steps (see FlattenOutlines).
CShapeList OutlinesOf(const CShapeGeometry& shape);

TeBlockAlignment MapAlignmentToEngine(int32_t alignment);

// Where the anchor of a shapeless frame lies in each dimension of its block.
enum class AnchorPin { Start, Middle, End };
struct AnchorPins {
  AnchorPin x;
  AnchorPin y;
};
AnchorPins PinsAtAnchor(int32_t paragraph_value, int32_t alignment, bool vertical);

// The block of a shapeless frame.
CRect RectAtAnchor(CPoint anchor, CSize size, int32_t paragraph_value, int32_t alignment,
                   bool vertical);

// ---- Operations on an engine frame, whose state they change. `status` may be null.

// The frame becomes shapeless. A height of 0 is automatic: enough for the text.
void LayoutAtAnchor(CTextFrame& frame, CPoint anchor, int32_t paragraph_value, int32_t alignment,
                    TeStatus* status = nullptr, int32_t height = 0);
// Makes a shapeless frame high enough for its text. Returns whether the text still overflows.
bool GrowToFitText(CTextFrame& frame);
// Lays the text into the shape, or along it when it is on a path. With no shape the frame becomes
// shapeless, anchored at the first point of the one that it had.
bool ReplaceShape(CTextFrame& frame, CRefPtr<CShapeGeometry> shape, TeStatus* status = nullptr);
// Lays the text along the shape, under the frame's transform.
bool SetPathShape(CTextFrame& frame, CRefPtr<CShapeGeometry> shape, PathParameters parameters,
                  bool keep_block_height = false);

}  // namespace tvn
