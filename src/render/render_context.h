#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/flags.h"
#include "base/handles.h"
#include "base/rect.h"
#include "base/ref_object.h"
#include "base/scope_guard.h"
#include "geometry/matrix.h"
#include "geometry/path.h"
#include "geometry/shape_list.h"
#include "geometry/transform.h"
#include "geometry/work_meter.h"
#include "render/attributes/fill_attr.h"
#include "render/attributes/line_end_attr_base.h"
#include "render/attributes/pen_attr.h"
#include "render/attributes/shadow_attr.h"
#include "render/devices/output_device.h"
#include "render/engine_defaults.h"
#include "render/fonts/font_spec.h"
#include "render/held_attribute.h"

namespace tvn {

class CClipDevice;
class SpacedText;
struct ShapeDrawJob;

enum class DrawFlag : uint32_t {
  Output = 0x1,         // What is drawn reaches the device.
  CollectBounds = 0x2,  // What is drawn leaves its page bounds in the accumulated bounds.
  Reversed = 0x8,       // Painting order: line ends, shadow, outline, fill.
  LineEnds = 0x10,      // Open shapes get the current line ends.
  DeviceSpace = 0x20,   // Shapes arrive in device pixels and are not transformed.
  // With CollectBounds: a dashed wide line leaves what it could paint at any phase of its pattern.
  CollectReach = 0x40,
};
TVN_FLAG_ENUM(DrawFlag)
using DrawFlags = Flags<DrawFlag>;

// How text in the realised format is drawn.
enum class FontRealization : uint32_t { NotYet, DeviceText, Outlines, Nothing };

// The allowance of work of a drawing on a device of so many pixels, or the engine's setting where
// that is given.
WorkMeter DrawingAllowance(uint64_t device_pixels = 0);
// A memory device context draws on the bitmap selected into it, whatever the screen's size.
std::optional<CSize> SelectedBitmapSize(HDC dc);

// The drawing surface of one drawing call, used by one thread at a time. Coordinates pass from
// object space through the transform stack to the page, and through the view and device matrices
// to device pixels. Without a device everything succeeds and nothing is drawn.
// The guards of render/context_guards.h change its state for a while.
class CRenderContext : Pinned {
 public:
  // Polled during long drawing; false stops it.
  using ContinueHook = bool (*)(CRenderContext&);
  // Is told a gradient's colours before they are painted.
  using ColorTableHook = void (*)(CRenderContext&, std::span<const ColorRecord>);

  CRenderContext();
  virtual ~CRenderContext();

  // ---- Devices

  // On a device context of the caller's.
  static std::unique_ptr<CRenderContext> CreateForDC(HDC dc);
  // On a device context of its own. The context has no device if that cannot be made.
  static std::unique_ptr<CRenderContext> CreateDC(const char* driver, const char* device = nullptr,
                                                  const char* port = nullptr,
                                                  const DEVMODEA* mode = nullptr);

  bool AttachDevice(CRefPtr<COutputDevice> device);
  // False when there was none. Clips that are still set are removed.
  bool ReleaseDevice();
  // Attaches a GDI device.
  bool AttachDC(HDC dc);
  // Releases the device, and deletes the device context if it is the context's own.
  void DetachDC();
  COutputDevice* device() const { return device_.GetPtr(); }
  HDC dc() const { return device_ ? device_->dc() : nullptr; }
  // All zero without a device.
  const DeviceCaps& caps() const;
  void SetSymbolTag(uint32_t tag);

  // ---- Matrices

  // Sets the device matrix for that many units an inch, or a centimetre. False without a device.
  bool SetUnitsPerInch(int32_t units, bool per_centimetre = false);
  void SetViewMatrix(const CAffineMatrix& matrix);
  void SetDeviceMatrix(const CAffineMatrix& matrix);
  const CAffineMatrix& view_matrix() const { return view_matrix_; }
  const CAffineMatrix& device_matrix() const { return device_matrix_; }
  const CAffineMatrix& page_to_device() const { return page_to_device_; }
  // These two are always up to date. They leave out the stack's warps.
  const CAffineMatrix& stack_matrix() const;
  const CAffineMatrix& object_to_device() const;

  void PushTransform(const CTransform& transform);
  // False when the stack is empty.
  bool PopTransform();
  // Installs another stack and returns the current one.
  CTransformStack ExchangeTransforms(CTransformStack transforms);
  const CTransformStack& transforms() const { return transforms_; }
  bool IsWarping() const;

  // Points are mapped in place. A rectangle becomes the box of its mapped corners. Vectors and the
  // linear forms leave out the translation. Only points going outward follow warps.
  void ObjectToPagePoints(std::span<CPoint> points) const;
  [[nodiscard]] CRect ObjectToPageRect(const CRect& rect) const;
  [[nodiscard]] CRect ObjectToPageRectLinear(const CRect& rect) const;
  void ObjectToDevicePoints(std::span<CPoint> points) const;
  [[nodiscard]] CPoint ObjectToDevicePoint(CPoint point) const;
  [[nodiscard]] CRect ObjectToDeviceRect(const CRect& rect) const;
  void ObjectToDeviceVectors(std::span<CPoint> vectors) const;
  [[nodiscard]] CPoint ObjectToDeviceVector(CPoint vector) const;
  [[nodiscard]] CRect ObjectToDeviceRectLinear(const CRect& rect) const;
  void PageToObjectPoints(std::span<CPoint> points) const;
  void DeviceToObjectPoints(std::span<CPoint> points) const;
  [[nodiscard]] CRect DeviceToObjectRect(const CRect& rect) const;
  void DeviceToObjectVectors(std::span<CPoint> vectors) const;

  // Maps shapes to device pixels. With `pending`, the last matrix is stored there and not applied.
  // `force` applies the stacked transforms one by one, as under a warp, and so stops at the page.
  // Within a shape of the drawing, the warps pay for all their work from the work meter, however
  // small each shape is, since a text asks for them once for every character; a shape whose warps
  // it cannot pay for is left without points.
  void TransformShape(CShapeRecord& shape, CAffineMatrix* pending = nullptr, bool force = false);
  void TransformShapes(CShapeList& shapes, CAffineMatrix* pending = nullptr, bool force = false);

  // ---- The area worth drawing. The rectangle set last stays when a matrix changes.

  void SetPageClipRect(const CRect& rect);
  void SetDeviceClipRect(const CRect& rect);
  const CRect& GetPageClipRect() const { return clip_rects_.page; }
  const CRect& GetDeviceClipRect() const { return clip_rects_.device; }

  // ---- Flags, bounds and options

  DrawFlags GetFlags() const { return flags_; }
  // Returns the old flags.
  DrawFlags SetFlags(DrawFlags flags) { return std::exchange(flags_, flags); }
  bool HasFlag(DrawFlag flag) const { return flags_.Has(flag); }
  bool IsObjectSpace() const { return !HasFlag(DrawFlag::DeviceSpace); }

  // In page coordinates.
  const CRect& GetAccumulatedBounds() const { return accumulated_bounds_; }
  void SetAccumulatedBounds(const CRect& bounds) { accumulated_bounds_ = bounds; }
  void UniteAccumulatedBounds(const CRect& bounds);
  // Replaces the bounds by a rectangle given as shapes are.
  void AccumulateBounds(const CRect& rect);

  // The boxes, in object coordinates, of the shapes and paths being drawn, innermost on top. The
  // box of shapes that came in device space is empty.
  void PushBounds(const CRect& bounds) { bounds_stack_.push_back(bounds); }
  void PopBounds();
  // The top box, in which patterns that follow their object are laid out; all zero without one.
  CRect GetReferenceBox() const { return bounds_stack_.empty() ? CRect{} : bounds_stack_.back(); }
  // The topmost box that is not empty: while a stroke is filled, that of the stroked shapes.
  // kEmptyRect without one.
  CRect GetEnclosingObjectBox() const;

  // One of GDI's R2 codes.
  int raster_op() const { return raster_op_; }
  void SetRasterOp(int raster_op) { raster_op_ = raster_op; }
  // The caller's wish; 0 leaves the number of bands to each gradient.
  uint8_t gradient_bands() const { return gradient_bands_; }
  void SetGradientBands(uint8_t bands) { gradient_bands_ = bands; }
  // Whether polylines are shortened to make room for their line ends.
  bool pull_back_lines() const { return pull_back_lines_; }
  void SetPullBackLines(bool on) { pull_back_lines_ = on; }

  WorkMeter& work_meter() { return work_meter_; }
  // For a stored body of so many points that the drawing is about to draw: it earns allowance once
  // a call, however many symbols refer to it. What a shape's attributes draw, such as the cells of
  // a tile, is a part of that shape's work, and earns nothing.
  void EarnForBody(const CRefObject* body, uint64_t points) {
    if (!in_metered_shape_) work_meter_.EarnForBody(body, points);
  }
  // Runs `draw() -> bool` as one shape of the drawing, however many shapes it draws: they are paid
  // for from the allowance, as one. Inside another shape it is a part of that one.
  template <class Draw>
  bool DrawAsOneShape(Draw draw) {
    return in_metered_shape_ ? draw() : Metered(0, draw);
  }

  // False when the hook says so, and for the attributes of a shape that has used up its allowance.
  bool CheckContinue() {
    return (!in_metered_shape_ || work_meter_.remaining() > 0) &&
           (!continue_hook_ || continue_hook_(*this));
  }
  ContinueHook GetContinueHook() const { return continue_hook_; }
  void SetContinueHook(ContinueHook hook) { continue_hook_ = hook; }
  ColorTableHook GetColorTableHook() const { return color_table_hook_; }
  void SetColorTableHook(ColorTableHook hook) { color_table_hook_ = hook; }

  // ---- Current attributes. There is always one of each family. Null stands for the black pen, no
  // line ends, the black fill and no shadow; but a new context's fill is invisible.

  const CPenAttr& GetPen() const { return *pen_.get(); }
  const CLineEndAttrBase& GetLineEnds() const { return *line_ends_.get(); }
  const CFillAttr& GetFill() const { return *fill_.get(); }
  const CShadowAttr& GetShadow() const { return *shadow_.get(); }
  void SetPen(const CPenAttr* pen, Hold hold = Hold::Borrow);
  void SetLineEnds(const CLineEndAttrBase* line_ends, Hold hold = Hold::Borrow);
  void SetFill(const CFillAttr* fill, Hold hold = Hold::Borrow);
  void SetShadow(const CShadowAttr* shadow, Hold hold = Hold::Borrow);

  // An exchange borrows the given attribute and hands out the current one, for the restore.
  [[nodiscard]] HeldAttribute<CPenAttr> ExchangePen(const CPenAttr* pen);
  [[nodiscard]] HeldAttribute<CLineEndAttrBase> ExchangeLineEnds(const CLineEndAttrBase* line_ends);
  [[nodiscard]] HeldAttribute<CFillAttr> ExchangeFill(const CFillAttr* fill);
  [[nodiscard]] HeldAttribute<CShadowAttr> ExchangeShadow(const CShadowAttr* shadow);
  void RestorePen(HeldAttribute<CPenAttr> saved) { pen_ = std::move(saved); }
  void RestoreLineEnds(HeldAttribute<CLineEndAttrBase> saved) { line_ends_ = std::move(saved); }
  void RestoreFill(HeldAttribute<CFillAttr> saved) { fill_ = std::move(saved); }
  void RestoreShadow(HeldAttribute<CShadowAttr> saved) { shadow_ = std::move(saved); }

  const CFontSpec& GetCharFormat() const { return char_format_; }
  void SetCharFormat(const CFontSpec& format) { char_format_ = format; }

  // ---- Shapes. A part that fails makes the result false, while the others are still drawn.

  // Records, measures or draws the shapes with the current attributes. May leave the list in
  // device coordinates.
  bool DrawShape(CShapeList& shapes);

  bool DrawRectangle(const CRect& rect);
  bool DrawRoundRect(const CRect& rect, CSize corner);
  bool DrawEllipse(const CRect& rect);
  bool DrawCircle(CPoint center, int32_t radius);
  bool DrawCircleOnDiameter(CPoint a, CPoint b);
  bool DrawArc(const CRect& rect, CPoint start, CPoint end, bool closed, bool clockwise, bool pie);
  bool DrawLine(CPoint a, CPoint b);
  bool DrawPolyline(std::span<const CPoint> points, bool closed);
  bool DrawBezier(std::span<const CPoint> points, bool closed, int degree = kCubicDegree);
  bool DrawSmoothCurve(std::span<const CPoint> points, bool closed, CurveMode mode);
  bool DrawBSpline(std::span<const CPoint> points, bool closed, CurveMode mode);
  // With `edge_midpoint`, `vertex` is the middle of an edge.
  bool DrawRegularPolygon(CPoint center, CPoint vertex, uint32_t sides, bool edge_midpoint);
  bool DrawStar(CPoint center, CPoint vertex, uint32_t tips, int32_t inner_radius);

  bool InvertPolyline(std::span<const CPoint> points, bool closed);
  bool InvertRect(const CRect& rect);

  // `resolution` is the metafile's units an inch, or 0 when it sets its own window.
  bool PlayMetafile(HMETAFILE metafile, const CRect& rect, uint32_t resolution);

  // ---- Paths and clips

  // Opens a path, or a level of the open one, into which shapes go instead of being drawn.
  // Returns the depth.
  size_t BeginPath(Flags<PathFlag> flags, bool clip = false);
  size_t BeginClipPath(Flags<PathFlag> flags) { return BeginPath(flags, true); }
  // Closes a level. The outermost one draws the path or makes it a clip. False when no path is
  // open or the clip was not set. `abandon` drops the whole path.
  bool EndPath(bool abandon = false);
  bool EndClipPath(bool abandon = false) { return EndPath(abandon); }
  bool IsRecordingPath() const { return path_ != nullptr; }
  // Appends the open path, in device coordinates.
  bool GetPathShapes(CShapeList& shapes, bool bezier_form, int32_t tolerance) const;

  // Narrows the clip under the current fill's rule. If false, the clip is as it was.
  bool SetClipPath(CPath& path);
  // Removes the clip set last; false when there is none.
  bool PopClip();
  // The number of clips in force.
  size_t clip_depth() const;
  // The software clip, while there is one.
  CClipDevice* clip_device() const { return clip_device_.get(); }

  // ---- Images. Rectangles include all four edges; `rop` is a ternary raster operation.

  // Stretches the image, or the part `source` of it, into `destination`.
  bool DrawImage(const CRect& destination, uint32_t rop, const CImageHolder& image,
                 const std::optional<CRect>& source = std::nullopt);
  // Copies from another context's device, starting at a point of its object space. Without a
  // software clip this is the device's BitBlt, which leaves the right and bottom edges out.
  bool BlitContext(const CRect& destination, uint32_t rop, const CRenderContext* source,
                   CPoint source_point = {});

  // ---- Text, in the current character format. `advances` is empty or has one entry a byte.

  bool DrawString(CPoint position, std::string_view text, std::span<const int32_t> advances = {},
                  const CFillAttr* background = nullptr, uint32_t tag = 0);
  // Appends one closed Bezier record a contour, in page coordinates.
  bool TextToOutlines(CShapeList& outlines, CPoint position, std::string_view text,
                      std::span<const int32_t> advances, bool bezier_form, uint32_t tag);
  // The width of the widest line and the height of one line.
  CSize GetStringExtent(std::string_view text);
  bool GetFontMetrics(DeviceTextMetrics& metrics) { return QueryFontMetrics(metrics, true); }
  bool QueryFontMetrics(DeviceTextMetrics& metrics, bool realize);
  // `angle` is in tenths of a degree.
  FontRealization RealizeFont(bool as_curves, int32_t angle);
  // The format selected on the device, after face substitution.
  const CFontSpec& base_format() const { return base_format_; }

 private:
  friend class ScopedPageSpace;

  struct ClipRects {
    // How far the device rectangle reaches until one is set.
    static constexpr int32_t kReach = 32767;

    CRect device{-kReach, -kReach, kReach, kReach};
    CRect page = kOpenRect;
    bool page_set_last = false;
  };

  struct LineEndJob {
    ShapeEnds ends;  // Of the unshortened shapes, in object coordinates.
    bool shortened = false;
  };

  bool IsOutputOn() const { return HasFlag(DrawFlag::Output) && device_; }
  // Pays for work of the context's own before it is done: work that what remains cannot pay for
  // is left undone. A walk that only measures is then short, and what it found is not kept.
  bool PayForWork(uint64_t steps) { return work_meter_.Pay(steps); }

  // context_matrices.cpp
  void UpdateMatrix() const;
  void ValidateMatrix() const {
    if (object_to_device_stale_) UpdateMatrix();
  }
  void InvalidateStackMatrix() { stack_matrix_stale_ = object_to_device_stale_ = true; }
  void UpdatePageToDevice();
  void UpdateClipRects();

  // context_shapes.cpp
  bool DrawUnmetered(CShapeList& shapes);
  // Runs `draw() -> bool` for something of so many points. A shape of the drawing itself has not
  // failed by using up the allowance or by asking for more than remained; what its attributes draw
  // is paid for from it. Whichever path draws it, GDI or the software clip, work
  // that what remains cannot pay for reports failure, so that the attribute which asked for it
  // stops at once.
  template <class Draw>
  bool Metered(uint64_t points, Draw draw) {
    if (in_metered_shape_) {
      const uint64_t steps = WorkMeter::kStepsPerShape + points * WorkMeter::kStepsPerPoint;
      return PayForWork(steps) && draw();
    }
    const ScopedValue inside(in_metered_shape_, true);
    const uint64_t refusals = work_meter_.refusals();
    return draw() || work_meter_.remaining() == 0 || work_meter_.refusals() != refusals;
  }
  bool OutputShapes(CShapeList& shapes, const std::optional<LineEndJob>& ends);
  bool PaintShapes(CShapeList& shapes, const std::optional<LineEndJob>& ends);
  void CollectShapeBounds(CShapeList& shapes, const std::optional<LineEndJob>& ends);
  bool DrawShadow(const CShapeList& shapes);
  bool DrawLineEnds(const std::optional<LineEndJob>& ends);
  bool DrawJob(CShapeList& shapes, bool outline_first);
  // Takes the current fill and pen into the job, and maps `shapes`, if given, to the device.
  void PrepareDrawJob(ShapeDrawJob& job, CShapeList* shapes);
  bool ConvertWidePen(ShapeDrawJob& job) const;
  // Hands the device what its next call draws with.
  void PrepareDevice(const CFillAttr& fill, const CPenAttr& pen);
  bool FillJob(const ShapeDrawJob& job);
  bool StrokeJob(const ShapeDrawJob& job);
  bool DrawJobOnDevice(const CShapeList& shapes, const CFillAttr& fill, const CPenAttr& pen);
  bool DrawJobClipped(const CShapeList& shapes, const CFillAttr& fill, const CPenAttr& pen);

  // context_primitives.cpp
  template <class Build>
  bool DrawRecord(const Build& build);

  // context_paths.cpp
  bool AddShapesToPath(CShapeList& shapes);
  void UpdatePathBounds(const CShapeList& shapes);
  void CollectPathBounds(const CPath& path);
  void FillAndStrokePath(CPath& path);
  bool FillPathJob(const ShapeDrawJob& job, const CPath& path);
  bool StrokePathJob(const ShapeDrawJob& job, const CPath& path);
  bool DrawPathOnDevice(const CPath& path, const CFillAttr& fill, const CPenAttr& pen);
  bool SetSoftwareClip(const CPath& path);

  // context_fonts.cpp
  COutputDevice& DeviceWithFont();
  CSize ToDeviceFontSize(CSize size, int32_t angle) const;
  // The linear part of the object-to-device matrix, less its rotation by `angle`.
  CLinearMatrix UprightObjectToDevice(int32_t angle) const;
  bool ReuseRealizedFace(const CFontSpec& format, bool as_curves);
  void ChooseFace(const CFontSpec& format, bool as_curves);
  std::optional<FontGroup> FindFontGroup(bool as_curves);
  FontGroup SubstituteFace();
  void SetNaturalFontWidth(int32_t angle);

  // context_text.cpp
  bool CanUseDeviceText();
  bool PrinterNeedsCurves(CPoint position, const SpacedText& text);
  bool ForEachTextLine(CPoint position, SpacedText text,
                       const std::function<bool(CPoint, const SpacedText&)>& visit);
  bool DrawTextAsOutlines(CPoint position, SpacedText line, uint32_t tag);
  bool DrawGlyph(CShapeList& contours);
  bool PayForCorners(uint32_t corners, bool star);
  bool DrawDeviceText(CPoint position, const SpacedText& line, int32_t angle,
                      const CFillAttr* background);
  bool EmitTextRun(CPoint device_position, const SpacedText& run, const CFillAttr* background);

  UniqueDc own_dc_;
  CRefPtr<COutputDevice> device_;

  CTransformStack transforms_;
  CAffineMatrix view_matrix_;
  CAffineMatrix device_matrix_;
  CAffineMatrix page_to_device_;
  mutable CAffineMatrix stack_matrix_;
  mutable CAffineMatrix object_to_device_;
  mutable bool stack_matrix_stale_ = false;
  mutable bool object_to_device_stale_ = false;
  ClipRects clip_rects_;

  HeldAttribute<CPenAttr> pen_{EngineBlackPen()};
  HeldAttribute<CLineEndAttrBase> line_ends_{EngineNoLineEnds()};
  HeldAttribute<CFillAttr> fill_{EngineInvisibleFill()};
  HeldAttribute<CShadowAttr> shadow_{EngineNoShadow()};

  CFontSpec char_format_;                     // As asked for, in object units.
  CFontSpec realized_format_;                 // As last realised, in device units.
  CFontSpec base_format_;                     // Device units, or object units for outlines.
  FontGroup font_state_ = FontGroup::Device;  // Where the realised face was found.
  FontRealization font_realization_ = FontRealization::NotYet;

  DrawFlags flags_ = DrawFlag::Output;
  int raster_op_ = R2_COPYPEN;
  uint8_t gradient_bands_ = 0;
  bool pull_back_lines_ = true;
  WorkMeter work_meter_;
  // The characters of each device font whose glyphs GDI has rasterised for this allowance.
  std::map<std::string, std::set<uint32_t>> rasterised_glyphs_;
  bool in_metered_shape_ = false;
  ContinueHook continue_hook_ = nullptr;
  ColorTableHook color_table_hook_ = nullptr;

  CRect accumulated_bounds_ = kEmptyRect;
  std::vector<CRect> bounds_stack_;
  int32_t shape_depth_ = 0;  // Attributes draw through the context, so DrawShape nests.
  CShapeList spare_shapes_;  // Storage that the primitives reuse.

  std::unique_ptr<CPath> path_;
  size_t path_base_depth_ = 0;  // Transforms on the stack when the path began.

  // Once the device has declined a clip, all further ones are software clips.
  size_t device_clips_ = 0;
  std::unique_ptr<CClipDevice> clip_device_;
};

}  // namespace tvn
