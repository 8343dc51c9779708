// The outlines of single characters.
#pragma once

#include <cstdint>
#include <optional>

#include "base/rect.h"
#include "base/win32.h"
#include "geometry/polygon_list.h"
#include "render/fonts/text_metrics.h"

namespace tvn {

class CRenderContext;

// In all of these a double-byte code is lead * 256 + trail, a contour is a closed chain of cubics
// with `bezier_form` and a polygon without, and y grows downward from the top of the cell.

// From the font selected into `dc`, whose metrics are given.
std::optional<PolygonList> GetTrueTypeGlyphOutline(HDC dc, uint32_t code,
                                                   const DeviceTextMetrics& metrics,
                                                   bool bezier_form);
std::optional<PolygonList> GetAtmGlyphOutline(HDC dc, uint32_t code,
                                              const DeviceTextMetrics& metrics, bool bezier_form);

struct GlyphRequest {
  uint32_t code = 0;
  bool bezier_form = true;
  bool realize = false;  // Whether the context's character format has yet to be realised.
  uint32_t tag = 0;      // Keeps cached outlines apart; unless 0, the escapement is not applied.
  bool vertical = false;
};

struct Glyph {
  PolygonList contours;
  CSize advance;  // Along the baseline, and the height of the cell.
};

// A character of the context's realised face, at the size and escapement of its character format.
std::optional<Glyph> GetGlyphOutlinePolygons(CRenderContext& context, const GlyphRequest& request);

// Frees the outlines that are kept from call to call.
void ClearGlyphOutlineCache();

}  // namespace tvn
