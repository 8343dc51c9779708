#pragma once

#include <array>
#include <cstdint>

#include "base/flags.h"
#include "base/rect.h"

namespace tvn {

// GDI's TECHNOLOGY values. Drivers may report others.
enum class DeviceTechnology : uint32_t {
  Plotter = 0,
  Display = 1,
  RasterPrinter = 2,
  Metafile = 5,
};

// What a device does by itself.
enum class DeviceCap : uint32_t {
  Chords = 0x1,
  PolyMode = 0x2,  // Bezier polygons through the SET_POLY_MODE escape.
  Ellipses = 0x8,
  Polylines = 0x10,
  Rectangles = 0x40,
  RoundRects = 0x80,
  PrinterPaths = 0x100,  // The BEGIN_PATH and END_PATH escapes.
  ClipToPath = 0x200,    // The CLIP_TO_PATH escape.
  SpanOutlines = 0x400,  // Areas clipped in software are wanted as outlines, not as rectangles.
  LineStyles = 0x2000,   // Caps, joins and miter limits.
  MetafilePlayback = 0x4000,
  BitBlt = 0x8000,
  Palette = 0x10000,
  OwnTextMetrics = 0x20000,  // Text is measured on the device itself.
  TrueTypeText = 0x40000,    // Faces of these three groups may be drawn as device text.
  AtmText = 0x80000,
  OtherText = 0x100000,
  DeviceFonts = 0x200000,  // It has fonts of its own.
  // Gradient bands are to be painted over each other, not side by side. No probe reports it.
  OverpaintedBands = 0x800000,
};
TVN_FLAG_ENUM(DeviceCap)

struct DeviceCaps {
  DeviceTechnology technology = DeviceTechnology::Plotter;
  CSize size_mm;          // HORZSIZE, VERTSIZE.
  CSize size_pixels;      // HORZRES, VERTRES.
  CSize pixels_per_inch;  // LOGPIXELSX, LOGPIXELSY.
  int32_t bits_per_pixel = 0;
  int32_t planes = 0;
  int32_t num_colors = 0;
  CSize aspect;  // ASPECTX, ASPECTY.
  int32_t palette_size = 0;
  int32_t reserved_colors = 0;
  int32_t color_resolution = 0;
  std::array<uint32_t, 2> reserved{};
  bool is_postscript = false;
  CSize physical_page;     // Pixels; zero unless a printer reports it.
  CPoint printing_offset;  // Likewise.
  Flags<DeviceCap> flags;

  bool Has(DeviceCap cap) const { return flags.Has(cap); }
  bool IsPlotter() const { return technology == DeviceTechnology::Plotter; }
  bool IsDisplay() const { return technology == DeviceTechnology::Display; }
  bool IsRasterPrinter() const { return technology == DeviceTechnology::RasterPrinter; }
  bool IsMetafile() const { return technology == DeviceTechnology::Metafile; }
};
static_assert(sizeof(DeviceCaps) == 92);

}  // namespace tvn
