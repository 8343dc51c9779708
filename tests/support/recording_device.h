/*
 * Notes the drawing and clipping calls that a device gets, in their order, for a test to compare.
 * Such an override starts with Note, which appends an entry and copies the state, and then adds
 * what is special to the call. With `rasterizes` set, shapes and rectangles go on to the base
 * class, whose own calls on the device land in the same list, after the entry that caused them.
 * The answers about attributes and clips come from public fields, which a test sets before it
 * draws.
 */
#pragma once

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geometry/path.h"
#include "geometry/shape_list.h"
#include "render/devices/output_device.h"
#include "render/render_context.h"

namespace tvn::test {

// The order matters: Note tests `op <= FillPath` to find the calls that also use a pen. A new
// value belongs after FillPath unless it outlines too.
enum class DeviceOp {
  FillPolygons,
  DrawPolygon,
  FillPath,
  FillRect,
  PlayMetafile,
  SetClipPath,  // Accepted or not.
  ResetClip,
  PatBlt,
  SetPixel,
  BitBlt,
  StretchBlt,
  DrawDib,
  StretchDib,
  TextOut,
};

// One call, with copies of the state that it found.
struct DeviceCall {
  DeviceOp op{};
  CShapeList shapes;  // Polygons and flattened paths too.
  CRect rect;         // The destination; a point is a rectangle of one pixel.
  // Set by the bitmap calls, and by PlayMetafile when it is given a part to play.
  std::optional<CRect> source;
  uint32_t rop = 0;
  ColorRecord color;  // Of SetPixel.
  std::string text;
  std::vector<int32_t> advances;

  // Clones, so they outlive the state. Null where the state had none or the call does not use it.
  std::shared_ptr<const CFillAttr> fill;
  std::shared_ptr<const CPenAttr> pen;
  std::optional<CFontSpec> font;
  int raster_op = 0;
  FillMode fill_mode{};
};

// An output device that notes what it is asked to draw.
class RecordingDevice : public COutputDevice {
 public:
  // 1000 pixels square, at 100 an inch.
  static DeviceCaps Caps(DeviceTechnology technology = DeviceTechnology::Display,
                         Flags<DeviceCap> flags = DeviceCap::BitBlt | DeviceCap::MetafilePlayback) {
    // The sizes depend on one another: 1000 pixels at 100 an inch are 10 inches, or 254 mm. Change
    // them together.
    return {.technology = technology,
            .size_mm = {254, 254},
            .size_pixels = {1000, 1000},
            .pixels_per_inch = {100, 100},
            .bits_per_pixel = 24,
            .planes = 1,
            .aspect = {1, 1},
            .flags = flags};
  }

  // A new device, which lives as long as it is attached to the context.
  static RecordingDevice& AttachTo(CRenderContext& context, const DeviceCaps& caps = Caps()) {
    const auto device = MakeRef<RecordingDevice>(caps);
    context.AttachDevice(device);
    return *device;
  }

  explicit RecordingDevice(const DeviceCaps& caps = Caps()) : COutputDevice(caps) {}

  std::vector<DeviceCall> calls;
  // Whether it paints solid fills, and colour pens, by itself. It always takes invisible ones.
  RealizedAttributes realizes{.fill = true, .pen = true};
  // What SetClipPath answers. It has no effect on `clip_box`, which stays as the test set it.
  bool accepts_clips = false;
  CRect clip_box = kOpenRect;
  // Shapes and rectangles also go through the base class, and so end as SetPixel calls.
  bool rasterizes = false;

  std::vector<DeviceOp> Ops() const {
    std::vector<DeviceOp> ops;
    std::ranges::transform(calls, std::back_inserter(ops), &DeviceCall::op);
    return ops;
  }
  std::vector<DeviceCall> CallsOf(DeviceOp op) const {
    // Filters a copy, so `calls` stays whole and the result keeps the order of the calls.
    std::vector<DeviceCall> found = calls;
    std::erase_if(found, [op](const DeviceCall& call) { return call.op != op; });
    return found;
  }

  // When asked for both together, fill and pen get one answer, true only if the fill is taken and
  // no pen is visible. With the defaults, a solid fill and a colour pen give true and true apart,
  // but false and false together.
  RealizedAttributes RealizeAttributes(const CFillAttr* fill, const CPenAttr* pen,
                                       bool together) override {
    const bool no_pen = !pen || !pen->IsVisible();
    const bool takes_fill =
        !fill || !fill->IsVisible() || (realizes.fill && fill->type() == FillType::Solid);
    if (together) return {takes_fill && no_pen, takes_fill && no_pen};
    return {takes_fill, no_pen || (realizes.pen && pen->type() == PenType::Color)};
  }

  void FillPolygons(const CShapeList& shapes) override {
    // The entry must be complete before the base class runs, since the calls it makes append to
    // the same list and may move the entry.
    Note(DeviceOp::FillPolygons).shapes = shapes;
    if (rasterizes) COutputDevice::FillPolygons(shapes);
  }
  void DrawPolygon(std::span<const CPoint> points, bool closed) override {
    Note(DeviceOp::DrawPolygon).shapes.Add().SetPolyline(points, closed);
    if (rasterizes) COutputDevice::DrawPolygon(points, closed);
  }
  void FillPath(const CPath& path) override {
    path.ToShapeList(Note(DeviceOp::FillPath).shapes, false, true);
    if (rasterizes) COutputDevice::FillPath(path);
  }
  void FillRect(const CRect& rect) override {
    Note(DeviceOp::FillRect, rect);
    if (rasterizes) COutputDevice::FillRect(rect);
  }
  void PlayMetafile(HMETAFILE, const CRect& to, const std::optional<CRect>& from) override {
    Note(DeviceOp::PlayMetafile, to, from);
  }

  bool SetClipPath(const CPath& path) override {
    path.ToShapeList(Note(DeviceOp::SetClipPath).shapes, false, true);
    return accepts_clips;
  }
  bool ResetClip() override { return Done(Note(DeviceOp::ResetClip)); }
  CRect GetClipBox() override { return clip_box; }

  bool PatBlt(const CRect& to, uint32_t rop) override {
    return Done(Note(DeviceOp::PatBlt, to), rop);
  }
  void SetPixel(CPoint point, const ColorRecord& color) override {
    Note(DeviceOp::SetPixel, PixelAt(point)).color = color;
  }
  bool BitBlt(const CRect& to, uint32_t rop, COutputDevice*, std::optional<CPoint> from) override {
    // Without a source point, the top left corner of the destination is noted: a copy to (30, 40)
    // gets the pixel at (30, 40) as its source.
    return Done(Note(DeviceOp::BitBlt, to, PixelAt(from.value_or(to.TopLeft()))), rop);
  }
  bool StretchBlt(const CRect& to, uint32_t rop, COutputDevice*, const CRect& from) override {
    return Done(Note(DeviceOp::StretchBlt, to, from), rop);
  }
  bool DrawDib(const CRect& to, uint32_t rop, const CImageHolder&, CPoint from) override {
    return Done(Note(DeviceOp::DrawDib, to, PixelAt(from)), rop);
  }
  bool StretchDib(const CRect& to, uint32_t rop, const CImageHolder&, const CRect& from) override {
    return Done(Note(DeviceOp::StretchDib, to, from), rop);
  }

  void TextOut(CPoint position, std::string_view text, std::span<const int32_t> advances,
               const CFillAttr*) override {
    // The text and advances are views of the caller's memory, so both are copied to be readable
    // after the call.
    DeviceCall& call = Note(DeviceOp::TextOut, PixelAt(position));
    call.text = text;
    call.advances.assign(advances.begin(), advances.end());
  }

 private:
  // A single pixel has equal corners: (3, 4) gives {3, 4, 3, 4}, not a right edge of 4.
  static CRect PixelAt(CPoint point) { return {point.x, point.y, point.x, point.y}; }
  // The answer is true in every case, so the calls that end here never report a failure.
  static bool Done(DeviceCall& call, uint32_t rop = 0) {
    call.rop = rop;
    return true;
  }

  // The result refers into `calls` and is good only until the next call is noted.
  DeviceCall& Note(DeviceOp op, const CRect& rect = {}, const std::optional<CRect>& source = {}) {
    DeviceCall& call = calls.emplace_back();
    call.op = op;
    call.rect = rect;
    call.source = source;
    call.raster_op = state().raster_op;
    call.fill_mode = state().fill_mode;
    // The state's pointers are good only for the calls that draw with them.
    const bool outlines = op <= DeviceOp::FillPath;
    const bool writes = op == DeviceOp::TextOut;
    // Text keeps its fill and font but no pen; FillRect and PatBlt keep just the fill. Bitmap
    // calls, pixels and clips keep none of the three, even if the state has them.
    const bool fills = outlines || writes || op == DeviceOp::FillRect || op == DeviceOp::PatBlt;
    if (fills && state().fill) call.fill = state().fill->Clone();
    if (outlines && state().pen) call.pen = state().pen->Clone();
    if (writes && state().font) call.font = *state().font;
    return call;
  }
};

}  // namespace tvn::test
