// Drawing frames on a device context.
#pragma once

#include <memory>

#include "base/rect.h"
#include "base/win32.h"
#include "raster/bitmap_bands.h"
#include "raster/color_matcher.h"
#include "raster/frame.h"

namespace tvn {

class CRenderContext;

// What a GDI device keeps from one frame to the next. It starts inactive, and frees itself.
struct ImageBandState {
  std::unique_ptr<ColorMatcher> matcher;  // Null while inactive.
};

// Makes the colour matcher that suits the device. DrawFrameImage calls it when needed.
void BeginImageBands(ImageBandState& state, HDC dc);
// Makes the state inactive again; due when its device is bound to another device context.
void EndImageBands(ImageBandState& state);

bool IsMemoryDC(HDC dc);
// How the bands of a frame reach `dc`: a bitmap in memory takes them through one bitmap that is
// reused, another display directly, other devices through a bitmap for each band unless the
// engine's settings say otherwise.
BandOutputMode ImageBandOutputMode(HDC dc);

// Stretches the frame's pixels in `source` over the device pixels in `destination`, within the
// context's device clip rectangle. The context's continue hook is polled every 81 rows, and
// `clip_region`, unless null, is then selected again. False when stopped or when output failed.
// `painted` is what GDI paints of the device context, or an empty rectangle when that is not known.
bool DrawFrameImage(ImageBandState& state, const Frame& frame, const CRect& destination,
                    const CRect& source, HDC dc, CRenderContext& context, HRGN clip_region,
                    const CRect& painted);

}  // namespace tvn
