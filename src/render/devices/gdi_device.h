#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/handles.h"
#include "geometry/point_array.h"
#include "geometry/polygon_list.h"
#include "render/devices/device_driver.h"
#include "render/devices/edge_rows.h"
#include "render/devices/gdi_context.h"
#include "render/devices/output_device.h"
#include "render/images/image_output.h"

namespace tvn {

class CDeviceBitmap;
class CDibImage;
class CFrameImage;
struct CShapeRecord;

// What GDI's work on a stretch of the whole of `image` costs beyond the pixels that it paints, or
// a recording's copy of it: so many stretches of it are as many as an allowance can pay for.
uint64_t StepsOfStretchingWhole(const CImageHolder& image, bool recorded);
// A recording holds no more bytes than an eighth of its allowance's steps.
inline constexpr uint64_t kAllowedStepsPerRecordedByte = 8;
// What a metafile's record of a call with so many words of parameters takes.
constexpr uint64_t BytesOfRecord(uint64_t words) {
  constexpr uint64_t kHeadBytes = 6;  // Its size and its function.
  return kHeadBytes + 2 * words;
}

// Draws on a device context: a screen, a printer, a bitmap or a metafile. Only IsReady, Clone and
// BindDC may be called while it is not bound.
class CGdiDevice : public COutputDevice {
 public:
  CGdiDevice() = default;
  explicit CGdiDevice(HDC dc) { BindDC(dc); }
  ~CGdiDevice() override { UnbindDC(); }

  // Takes over the device context's capabilities. The device context stays the caller's.
  bool BindDC(HDC dc);
  void UnbindDC();
  // Measures again the pixels that GDI will paint, as after another bitmap is selected into the
  // device context.
  void MeasureSurface();
  CGdiContext* gdi_context() const { return gdi_.get(); }
  // Where escapes go. The driver must outlive the device.
  void SetDriver(const DeviceDriver& driver) { driver_ = &driver; }

  // On the same device context, with a copy of the clip region.
  CRefPtr<CRefObject> Clone() const override;
  HDC dc() const override { return dc_; }
  bool IsReady() const override { return gdi_ != nullptr; }
  RealizedAttributes RealizeAttributes(const CFillAttr* fill, const CPenAttr* pen,
                                       bool together) override;
  void RealizePalette() override;

  void FillPolygons(const CShapeList& shapes) override;
  void DrawPolygon(std::span<const CPoint> points, bool closed) override;
  void FillPath(const CPath& path) override;
  void FillRect(const CRect& rect) override;
  void PlayMetafile(HMETAFILE metafile, const CRect& destination,
                    const std::optional<CRect>& source) override;

  bool SetClipPath(const CPath& path) override;
  bool ResetClip() override;
  CRect GetClipBox() override;

  UniqueBitmap CreateCompatibleBitmap(const CRenderContext& like, CSize size) override;
  bool PatBlt(const CRect& rect, uint32_t rop) override;
  ColorRecord GetPixel(CPoint point) override;
  void SetPixel(CPoint point, const ColorRecord& color) override;
  // These three leave out the right and bottom edges of their rectangles.
  bool BitBlt(const CRect& destination, uint32_t rop, COutputDevice* source,
              std::optional<CPoint> source_point) override;
  bool StretchBlt(const CRect& destination, uint32_t rop, COutputDevice* source,
                  const CRect& source_rect) override;
  bool DrawDib(const CRect& destination, uint32_t rop, const CImageHolder& image,
               CPoint source_point) override;
  bool StretchDib(const CRect& destination, uint32_t rop, const CImageHolder& image,
                  const CRect& source_rect) override;

  void TextOut(CPoint position, std::string_view text, std::span<const int32_t> advances,
               const CFillAttr* background) override;
  CSize GetTextExtent(std::string_view text) override;
  std::string GetTextFace() override;
  bool GetTextMetrics(DeviceTextMetrics& metrics) override;
  bool EnumFontFaces(std::string_view face, const FontFaceCallback& callback) override;

  bool StartDoc(const char* name, const char* output) override;
  bool StartPage() override;
  bool EndPage() override { return ::EndPage(dc_) >= 0; }
  bool EndDoc() override { return ::EndDoc(dc_) >= 0; }
  bool AbortDoc() override { return ::AbortDoc(dc_) >= 0; }

 private:
  // What a printer does with a path when it ends.
  enum class PathRendering : uint32_t { None = 0, Outline = 1, Fill = 2 };

  int PolyFillMode() const { return state().fill_mode == FillMode::Winding ? WINDING : ALTERNATE; }

  // gdi_device.cpp. A null attribute selects the object that paints nothing.
  void PrepareDC();
  void PrepareDC(const CFillAttr* fill, const CPenAttr* pen);
  void SelectFill(const CFillAttr* fill);
  void SelectSolidBrush(COLORREF color);
  void SelectImageBrush(const CImageHolder& image);
  void SelectPen(const CPenAttr* pen);
  void SetMonochromeColors(const CDeviceBitmap& bitmap);
  // Pays the work meter for a call that paints inside `box`, before it is made. False when what
  // remains cannot pay for it, and so it must not be made.
  bool PayForCall(const CRect& box, uint64_t steps = 0);
  // On a metafile, counts the bytes that a call adds to the recording, before it is made. False
  // when they would take the recording past its bound: the call must not be made, and the
  // allowance is spent, so that nothing more is drawn.
  bool PayForRecord(uint64_t bytes);
  // For a figure drawn with the brush and the pen that are selected, of so many steps to fill
  // inside `box` and so many to outline. When what remains cannot pay for the fill, the figure
  // keeps its outline, and the brush that paints nothing is selected for it. False when nothing of
  // it can be paid for, or nothing would be painted.
  bool PayForFigure(const CRect& box, uint64_t filling, uint64_t outline);
  bool PayForFilling(PointSpan polygon);
  // Of the rows that GDI scans to fill the polygons, before the painted pixels: the polygons
  // follow one another in `points`, of `sizes` points each; one polygon when there are no sizes.
  uint64_t StepsOfFilling(PointSpan points, std::span<const INT> sizes = {}) const;
  // As GDI sorts edges on the rows of `device`.
  uint64_t StepsOfFilling(PointSpan points, std::span<const INT> sizes, const CRect& device) const;
  // Of a hairline through the points: GDI steps along every pixel of it that the surface shows.
  uint64_t StepsOfOutline(PointSpan points, bool closed) const;
  // Both of one polygon, with the box of its points, found in one walk along its edges for most
  // polygons: StepsOfFilling(points) and StepsOfOutline(points, true).
  struct FigureSteps {
    uint64_t filling, outline;
    CRect box;
  };
  FigureSteps StepsOfPolygon(PointSpan points) const;
  // GDI crosses so many rows with an edge in a step.
  static constexpr uint64_t kCrossingsPerStep = 2;
  // Of filling so many points, whose edges cross so many rows and take so many steps to sort.
  static uint64_t FillingSteps(size_t points, uint64_t crossings, double sorting);
  // False when the curves must not be flattened.
  bool PayForFlattening(std::span<const CShapeRecord> shapes);

  // gdi_device_text.cpp. Whether the meter has the steps for the underline and the strikeout of
  // the string in the font, and if so, pays for them.
  bool PayForTextLines(CPoint position, std::string_view text, std::span<const int32_t> advances,
                       const LOGFONTA& font);

  // gdi_device_shapes.cpp. These draw with whatever is selected.
  void DrawShapes(const CShapeList& shapes);
  void DrawRecord(const CShapeRecord& record);
  bool DrawArc(const CShapeRecord& arc);
  bool DrawBoxPrimitive(const CShapeRecord& record);
  void DrawCurve(const CShapeRecord& record);
  void DrawFlattened(const CShapeRecord& record);
  void DrawBeziers(CShapeRecord record);
  void SendPoints(PointSpan points, bool closed);
  void DrawClipped(PointSpan points, bool closed);
  void DrawPolyPolygon(const CShapeList& shapes);
  // Clips the polygons into gdi_points_ and polygon_sizes_. `thin` drops the points that lie
  // within half a pixel of a straight line.
  void GatherPolygons(const PolygonList& polygons, bool thin);
  void SendGatheredPolygons();

  // gdi_device_paths.cpp
  void SendPath(const CPath& path, PathRendering rendering);
  bool ClipByEscape(const CPath& path);
  bool ClipByRegion(const CPath& path);
  // What is selected for drawing: the device's own clip within the host's region; null for none.
  HRGN clip_region() const {
    if (!clips_.empty()) return clips_.back().selected();
    return gdi_ ? gdi_->host_clip() : nullptr;
  }
  // The device's own clip alone; null for none.
  HRGN own_clip_region() const { return clips_.empty() ? nullptr : clips_.back().own.get(); }
  // False when the region cannot be put within the host's.
  bool PushClip(UniqueRegion own);
  // The box that `region` leaves of the surface; with null, that of what the device context has.
  CRect ClipBoxUnder(HRGN region);

  // gdi_device_images.cpp. The rectangles include all four edges.
  uint64_t StepsOfStretch(const CRect& destination, const CImageHolder& image,
                          const CDibImage* handed, const CRect& source) const;
  bool DrawDeviceBitmap(const CDeviceBitmap& bitmap, const CRect& destination, const CRect& source,
                        uint32_t rop);
  bool DrawFrame(const CFrameImage& image, const CRect& destination, const CRect& source,
                 uint32_t rop);

  // gdi_device_text.cpp
  template <class Measure>
  auto WithMeasuringFont(const Measure& measure);

  GdiContextUse gdi_;
  HDC dc_ = nullptr;
  CRect surface_ = kEmptyRect;  // The pixels that take time to paint; a metafile has none.
  CRect device_ = kEmptyRect;   // All of the device's pixels, whatever the clip; with the surface.
  // The clip box of the surface without the host's region, while the host has one.
  std::optional<CRect> unclipped_box_;
  // Whether the brush and the pen that are selected paint anything.
  bool brush_fills_ = false;
  bool pen_draws_ = false;
  const DeviceDriver* driver_ = &SystemDriver();
  struct ClipLevel {
    UniqueRegion own;       // Within the level before.
    UniqueRegion in_force;  // The same within the host's region; null when the host has none.
    HRGN selected() const { return in_force ? in_force.get() : own.get(); }
  };
  std::vector<ClipLevel> clips_;  // The last is in force.
  ImageBandState image_state_;

  // Reused from call to call.
  PointArray flattened_;
  PointArray gdi_points_;
  std::vector<INT> polygon_sizes_;
  mutable EdgeRows edge_rows_;  // For pricing polygons.
};

}  // namespace tvn
