// Clipping in software, for devices that cannot clip to a path.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "base/flags.h"
#include "base/rect.h"
#include "geometry/clip/clip_area.h"
#include "geometry/clip/clip_output.h"
#include "geometry/clip/clip_region.h"
#include "geometry/polygon_list.h"

namespace tvn {

enum class ClipMode : uint32_t {
  FillsAreas = 0x01,  // without it a solid fill is drawn as lines
  Immediate = 0x02,   // makes DropObjects the default, in place of KeepObjects
  // Polylines and images are first probed. One that is wholly outside is skipped; but with
  // PassOutside alone, it is output unclipped.
  SkipOutside = 0x04,
  PassOutside = 0x08,
  DropObjects = 0x10,
  KeepObjects = 0x20,  // the boxes of the objects drawn are remembered
  SpansOnly = 0x40,    // no span outlines, and outlines are clipped edge by edge
};
TVN_FLAG_ENUM(ClipMode)

// How the receiver draws.
enum class ClipTarget { Plotter, Display, Other };

enum class ClipResult { Failed, Drawn, NothingDrawn };

// One scan of an area against the region.
struct ClipRun {
  ClipOutputKind output = ClipOutputKind::Rectangles;
  ScanAxis axis = ScanAxis::Rows;
  // The direction of the first line, for output as Lines; each further line runs the other way.
  bool along_backward = false;
  bool lines_backward = false;
};

// Cuts areas, lines and images to its region; a derived class receives the pieces. Every pixel of
// an area that is inside the region is output exactly once.
class CClipEngine : public CClipRegion, public CClipOutput {
 public:
  // The target decides the first mode. With `vertical_scans`, tall objects are scanned by columns.
  CClipEngine(ClipTarget target, bool vertical_scans);

  Flags<ClipMode> GetMode() const { return mode_; }
  // Returns the previous mode, less SpansOnly.
  Flags<ClipMode> SetMode(Flags<ClipMode> mode);
  // Nothing outside `box` is scanned or output.
  void SetVisibleBox(const CRect& box) { visible_ = box; }

  // Whether an output of the last object failed.
  bool failed() const { return failed_; }
  // Whether a probe has skipped an object since the mode was set.
  bool not_drawn() const { return not_drawn_; }
  const std::vector<CRect>& kept_objects() const { return kept_objects_; }

  // The steps of drawing polygons, between which the caller changes its tools.
  ClipOutputKind AreaOutputKind(bool solid, bool outlines_wanted) const;
  ClipResult ClipArea(const PolygonList& polygons, bool winding, ClipOutputKind output);
  ClipResult ClipOutline(const PolygonList& polygons);
  bool FinishPolygons(const PolygonList& polygons, ClipResult area, ClipResult outline);

  // Whole objects; false when an output failed. Only a `hairline` can be clipped in one piece.
  bool ClipPolyline(std::span<const CPoint> points, bool hairline);
  bool ClipImage(const CRect& destination, bool stretched);

  ClipResult Run(CClipArea& area, const ClipRun& run);
  // Whether any part of the object is inside the region.
  bool Probe(CClipArea& area);
  bool Probe(std::span<const CPoint> polyline);

 private:
  // Returns whether to go on.
  using SegmentVisitor = std::function<bool(CPoint from, CPoint to)>;

  bool ForEachVisibleRun(CClipArea& area, const ClipRun& run, const SegmentVisitor& visit);
  bool ForEachVisiblePart(CPoint from, CPoint to, const SegmentVisitor& visit);
  ClipResult ClipLine(std::span<const CPoint> points, bool closing, bool in_one_piece);

  CRect ScanLimit() const;
  ScanAxis AxisFor(const CRect& box) const;
  ChainFinish FinishFor(bool single_edges) const;
  bool ClipsOutlinesWhole() const;
  bool Probes() const;
  bool PassesOutside() const;
  Flags<ClipMode> Keeping() const;
  bool Finish(const CRect& box, bool keep, bool succeeded);
  // For an object that a probe found wholly outside the region.
  bool FinishOutside(const std::function<bool()>& output_unclipped);

  ClipTarget target_;
  bool vertical_scans_;
  Flags<ClipMode> mode_;
  CRect visible_ = kOpenRect;
  bool failed_ = false;
  bool not_drawn_ = false;
  std::vector<CRect> kept_objects_;
};

}  // namespace tvn
