/*
 * Fills a DeviceCaps from what a driver answers about a device context. The technology is stored
 * first, because it decides the route: a metafile is described from the engine's memory device
 * context and the resolution setting, and any other device is asked directly. Questions go through
 * a Probe, which binds one device context to one driver and turns a missing or refused escape into
 * zero or empty. The flags start from broad sets, and exceptions for particular languages and
 * plotters are cleared last.
 */
#include "render/devices/device_probe.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/text.h"
#include "render/engine.h"
#include "render/engine_settings.h"

namespace tvn {
namespace {

constexpr Flags<DeviceCap> kAllText =
    DeviceCap::OwnTextMetrics | DeviceCap::TrueTypeText | DeviceCap::AtmText | DeviceCap::OtherText;
// Taken as given for a display, whose CURVECAPS, LINECAPS and POLYGONALCAPS are never asked.
constexpr Flags<DeviceCap> kDisplayShapes = DeviceCap::Chords | DeviceCap::Ellipses |
                                            DeviceCap::Polylines | DeviceCap::Rectangles |
                                            DeviceCap::RoundRects;

// The question of EXT_DEVICE_CAPS about paths, and the bits of the answer that we need.
constexpr int32_t kPathCapsIndex = 3;
constexpr int32_t kPathAlternate = 0x1;
constexpr int32_t kPathInclusive = 0x4;

// What a metafile claims when the screen's size is of no use.
constexpr CSize kFallbackPageInches{8, 6};
constexpr CSize kFallbackPageMm{203, 152};

class Probe {
 public:
  // Keeps a reference to the driver, which must outlive the probe.
  Probe(HDC dc, const DeviceDriver& driver) : dc_(dc), driver_(driver) {}

  int32_t Number(int index) const { return driver_.Capability(dc_, index); }
  CSize Pair(int x_index, int y_index) const { return {Number(x_index), Number(y_index)}; }

  // QuerySupport takes the number of another escape as its input; zero or a negative answer counts
  // as unsupported.
  bool QueryEscapeSupport(DriverEscape escape) const {
    return driver_.EscapeWithNumber(dc_, DriverEscape::QuerySupport, static_cast<int>(escape)) > 0;
  }

  // The driver writes its answer straight into the four bytes of `value`. A refusal gives 0, which
  // callers read as no bits set.
  int32_t ExtDeviceCaps(int32_t index) const {
    int32_t value = 0;
    const auto output = std::as_writable_bytes(std::span(&value, 1));
    return driver_.EscapeWithNumber(dc_, DriverEscape::ExtDeviceCaps, index, output) > 0 ? value
                                                                                         : 0;
  }

  // The page description language, such as "PostScript"; empty when the driver does not say.
  std::string TechnologyName() const {
    std::array<char, MAX_PATH> name{};
    if (!Ask(DriverEscape::GetTechnology, name)) return {};
    return std::string(UpToZero({name.data(), name.size()}));
  }

  // Negative coordinates become 0, so an answer of (-5, 120) is returned as (0, 120). An
  // unsupported or failed escape gives (0, 0), which cannot be told from a real zero.
  CPoint PagePoint(DriverEscape escape) const {
    CPoint point;
    if (!Ask(escape, point)) return {};
    return {std::max(point.x, 0), std::max(point.y, 0)};
  }

 private:
  // The driver overwrites the raw bytes of `answer`, so its type must be plain data, such as a
  // CPoint or an array of char. After false the contents are not to be used.
  template <class Answer>
  bool Ask(DriverEscape escape, Answer& answer) const {
    return QueryEscapeSupport(escape) &&
           driver_.Escape(dc_, escape, {}, std::as_writable_bytes(std::span(&answer, 1))) > 0;
  }

  HDC dc_;
  const DeviceDriver& driver_;
};

Flags<DeviceCap> ShapeFlags(const Probe& probe) {
  const int32_t curves = probe.Number(CURVECAPS);
  Flags<DeviceCap> flags;
  flags.Set(DeviceCap::Chords, curves & CC_CHORD);
  flags.Set(DeviceCap::Ellipses, curves & CC_ELLIPSES);
  flags.Set(DeviceCap::RoundRects, curves & CC_ROUNDRECT);
  flags.Set(DeviceCap::Polylines, probe.Number(LINECAPS) & LC_POLYLINE);
  flags.Set(DeviceCap::Rectangles, probe.Number(POLYGONALCAPS) & PC_RECTANGLE);
  return flags;
}

Flags<DeviceCap> EscapeFlags(const Probe& probe) {
  // Both bits must be present: an answer of 0x5 or 0x7 passes, but 0x1 or 0x4 alone does not.
  constexpr int32_t kNeeded = kPathAlternate | kPathInclusive;
  const bool paths = probe.QueryEscapeSupport(DriverEscape::ExtDeviceCaps) &&
                     (probe.ExtDeviceCaps(kPathCapsIndex) & kNeeded) == kNeeded;
  Flags<DeviceCap> flags;
  flags.Set(DeviceCap::PolyMode, probe.QueryEscapeSupport(DriverEscape::SetPolyMode));
  // Cap, join and miter limit count as one capability: a driver that lacks one of the three
  // escapes gets no LineStyles.
  flags.Set(DeviceCap::LineStyles, probe.QueryEscapeSupport(DriverEscape::SetLineCap) &&
                                       probe.QueryEscapeSupport(DriverEscape::SetLineJoin) &&
                                       probe.QueryEscapeSupport(DriverEscape::SetMiterLimit));
  flags.Set(DeviceCap::PrinterPaths, paths);
  // Clipping to a path is claimed only where the path test above has passed, whatever the driver
  // says of the escape itself.
  flags.Set(DeviceCap::ClipToPath, paths && probe.QueryEscapeSupport(DriverEscape::ClipToPath));
  return flags;
}

void ProbeMeasures(const Probe& probe, DeviceCaps& caps) {
  caps.size_mm = probe.Pair(HORZSIZE, VERTSIZE);
  caps.size_pixels = probe.Pair(HORZRES, VERTRES);
  caps.pixels_per_inch = probe.Pair(LOGPIXELSX, LOGPIXELSY);
  caps.bits_per_pixel = probe.Number(BITSPIXEL);
  caps.planes = probe.Number(PLANES);
  caps.num_colors = probe.Number(NUMCOLORS);
  caps.aspect = probe.Pair(ASPECTX, ASPECTY);
  caps.palette_size = probe.Number(SIZEPALETTE);
  caps.reserved_colors = probe.Number(NUMRESERVED);
  caps.color_resolution = probe.Number(COLORRES);
  const CPoint page = probe.PagePoint(DriverEscape::GetPhysicalPageSize);
  caps.physical_page = {page.x, page.y};
  caps.printing_offset = probe.PagePoint(DriverEscape::GetPrintingOffset);
}

void ProbeFlags(const Probe& probe, DeviceCaps& caps) {
  const std::string language = probe.TechnologyName();
  caps.is_postscript = language == "PostScript";
  // Text flags are granted to every device here and withdrawn below, so the Clear calls must stay
  // after this assignment, which replaces all the flags.
  caps.flags = (caps.IsDisplay() ? kDisplayShapes : ShapeFlags(probe)) | EscapeFlags(probe) |
               kAllText | DeviceCap::MetafilePlayback;
  const int32_t raster = probe.Number(RASTERCAPS);
  caps.flags.Set(DeviceCap::BitBlt, raster & RC_BITBLT);
  caps.flags.Set(DeviceCap::Palette, raster & RC_PALETTE);
  caps.flags.Set(DeviceCap::DeviceFonts, probe.Number(NUMFONTS) != 0);
  if (language == "WPS") caps.flags.Clear(DeviceCap::AtmText);
  if (caps.IsPlotter()) caps.flags.Clear(DeviceCap::TrueTypeText | DeviceCap::AtmText);
}

// The recording itself is never asked: the screen's measures are read through a memory device
// context, which must live until the last question. One resolution serves both axes, so the pixels
// come out square.
void DescribeMetafile(const DeviceDriver& driver, DeviceCaps& caps) {
  const int32_t resolution = GetEngineSettings().metafile_resolution;
  const ScopedEngineMemoryDC memory;
  const Probe screen(memory.dc(), driver);
  // Scales a screen length to the metafile's resolution: 1920 pixels at 96 per inch are 20 inches,
  // which at a resolution of 1440 makes 28800. A screen without a positive resolution yields
  // kInt32Max, the mark tested below, and avoids a division by zero.
  const auto pixels = [&](int size_index, int resolution_index) {
    const int32_t per_inch = screen.Number(resolution_index);
    if (per_inch <= 0) return kInt32Max;
    return MulDivTrunc(resolution, screen.Number(size_index), per_inch);
  };
  caps.size_pixels = {pixels(HORZRES, LOGPIXELSX), pixels(VERTRES, LOGPIXELSY)};
  caps.size_mm = screen.Pair(HORZSIZE, VERTSIZE);
  // One unusable axis replaces both, and the millimetres too, so that the two sizes describe the
  // same page. At a resolution of 1440 that page is 11520 by 8640 pixels.
  if (caps.size_pixels.cx == kInt32Max || caps.size_pixels.cy == kInt32Max) {
    caps.size_mm = kFallbackPageMm;
    caps.size_pixels = {SaturatingMul(resolution, kFallbackPageInches.cx),
                        SaturatingMul(resolution, kFallbackPageInches.cy)};
  }
  caps.pixels_per_inch = {resolution, resolution};
  caps.bits_per_pixel = caps.planes = 1;
  caps.aspect = {1, 1};
  caps.flags = kAllText | DeviceCap::BitBlt | DeviceCap::SpanOutlines;
}

}  // namespace

DeviceCaps ProbeDeviceCaps(HDC dc, DeviceTechnology technology, const DeviceDriver& driver) {
  DeviceCaps caps;
  caps.technology = technology;
  if (caps.IsMetafile()) {
    DescribeMetafile(driver, caps);
  } else {
    const Probe probe(dc, driver);
    ProbeMeasures(probe, caps);
    ProbeFlags(probe, caps);
  }
  return caps;
}

}  // namespace tvn
