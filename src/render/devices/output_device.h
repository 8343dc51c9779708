#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/handles.h"
#include "base/rect.h"
#include "base/ref_object.h"
#include "base/win32.h"
#include "render/attributes/fill_attr.h"
#include "render/color_record.h"
#include "render/devices/device_caps.h"
#include "render/fonts/font_list.h"

namespace tvn {

class CImageHolder;
class CPath;
class CPenAttr;
class CRenderContext;
class CShapeList;
class WorkMeter;

// Which of two attributes a device paints by itself.
struct RealizedAttributes {
  bool fill = false;
  bool pen = false;

  bool Both() const { return fill && pen; }
  bool Any() const { return fill || pen; }
};

// What the next call draws with. The caller sets it; nothing in it is owned, and the attributes
// are good only for that call.
struct DeviceState {
  const CFillAttr* fill = nullptr;
  const CPenAttr* pen = nullptr;
  const CFontSpec* font = nullptr;
  int raster_op = R2_COPYPEN;
  FillMode fill_mode = FillMode::Alternate;
  // For pens that stroke by calling back, and for image output.
  CRenderContext* render_context = nullptr;
  WorkMeter* work_meter = nullptr;  // That context's.
};

// The receiver of everything a render context draws, in device pixels. This class does each
// operation in software or not at all; a real device overrides what it can do better.
class COutputDevice : public CRefObject {
 public:
  COutputDevice() = default;
  explicit COutputDevice(const DeviceCaps& caps) : caps_(caps) {}
  CRefPtr<CRefObject> Clone() const override;

  const DeviceCaps& caps() const { return caps_; }
  void SetCaps(const DeviceCaps& caps) { caps_ = caps; }
  DeviceState& state() { return state_; }
  const DeviceState& state() const { return state_; }
  // Null unless the device draws through GDI.
  virtual HDC dc() const { return nullptr; }

  virtual bool IsReady() const { return true; }
  virtual void SetSymbolTag(uint32_t /*tag*/) {}
  // With `together`, the answer is both or neither: whether one text call can paint the two.
  virtual RealizedAttributes RealizeAttributes(const CFillAttr* /*fill*/, const CPenAttr* /*pen*/,
                                               bool /*together*/) {
    return {};
  }
  virtual void RealizePalette() {}

  // Shapes.
  virtual void FillPolygons(const CShapeList& shapes);
  virtual void DrawPolygon(std::span<const CPoint> points, bool closed);
  virtual void FillPath(const CPath& path);
  // All four edges are painted.
  virtual void FillRect(const CRect& rect);
  // The rectangles are mirrored where the picture is. Without a source, the destination is one.
  virtual void PlayMetafile(HMETAFILE /*metafile*/, const CRect& /*destination*/,
                            const std::optional<CRect>& /*source*/) {}

  // Clips nest. A device that declines one leaves it to the context's software clip.
  virtual bool SetClipPath(const CPath& /*path*/) { return false; }
  // Removes the clip accepted last.
  virtual bool ResetClip() { return false; }
  virtual CRect GetClipBox() { return kOpenRect; }

  // Pixels and bitmaps. `rop` is a ternary raster operation.
  virtual UniqueBitmap CreateCompatibleBitmap(const CRenderContext& /*like*/, CSize /*size*/) {
    return nullptr;
  }
  virtual bool PatBlt(const CRect& /*rect*/, uint32_t /*rop*/) { return false; }
  virtual ColorRecord GetPixel(CPoint point);
  virtual void SetPixel(CPoint /*point*/, const ColorRecord& /*color*/) {}
  // The source point defaults to the destination's top left corner.
  virtual bool BitBlt(const CRect& /*destination*/, uint32_t /*rop*/, COutputDevice* /*source*/,
                      std::optional<CPoint> /*source_point*/) {
    return true;
  }
  virtual bool StretchBlt(const CRect& /*destination*/, uint32_t /*rop*/, COutputDevice* /*source*/,
                          const CRect& /*source_rect*/) {
    return true;
  }
  virtual bool DrawDib(const CRect& /*destination*/, uint32_t /*rop*/,
                       const CImageHolder& /*image*/, CPoint /*source_point*/) {
    return true;
  }
  // Both rectangles include all four edges.
  virtual bool StretchDib(const CRect& /*destination*/, uint32_t /*rop*/,
                          const CImageHolder& /*image*/, const CRect& /*source_rect*/) {
    return true;
  }

  // Text, in the state's font. `advances` is empty or has one entry a byte.
  virtual void TextOut(CPoint /*position*/, std::string_view /*text*/,
                       std::span<const int32_t> /*advances*/, const CFillAttr* /*background*/) {}
  virtual CSize GetTextExtent(std::string_view /*text*/) { return {}; }
  // Empty when it is not known.
  virtual std::string GetTextFace() { return {}; }
  virtual bool GetTextMetrics(DeviceTextMetrics& /*metrics*/) { return false; }
  // An empty face asks for one font of each of the device's own families.
  virtual bool EnumFontFaces(std::string_view /*face*/, const FontFaceCallback& /*callback*/) {
    return false;
  }

  // Print jobs. `output` may be null.
  virtual bool StartDoc(const char* /*name*/, const char* /*output*/) { return true; }
  virtual bool StartPage() { return true; }
  virtual bool EndPage() { return true; }
  virtual bool EndDoc() { return true; }
  virtual bool AbortDoc() { return true; }

  // A word kept for the device's user.
  virtual void SetOptionWord(uint32_t value) { option_word_ = value; }
  virtual uint32_t GetOptionWord() const { return option_word_; }
  // A device-specific question; -1 means that it is not understood.
  virtual int32_t Query(uint32_t /*question*/, uintptr_t /*input*/, uintptr_t /*output*/) {
    return -1;
  }

 private:
  DeviceCaps caps_;
  DeviceState state_;
  uint32_t option_word_ = 1;
};

}  // namespace tvn
