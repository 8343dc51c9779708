// How a drawing's contents are laid onto the host's destination.
#pragma once

#include "base/flags.h"
#include "interface/open_drawings.h"
#include "model/pages/page.h"

namespace tvn {

// The host's numbers. The first of Fit, Percent, ActualSize and View that is set gives the scale.
enum class MapFlag : uint32_t {
  Fit = 0x1,
  ActualSize = 0x2,
  Percent = 0x4,
  Center = 0x8,
  View = 0x20,
  KeepView = 0x80,
};
TVN_FLAG_ENUM(MapFlag)

struct MapRequest {
  CRect destination;  // In device pixels.
  Flags<MapFlag> mode;
  int32_t scale_percent = 100;
};

// The view matrix for `contents`, in drawing units, on a context that has none yet. `placement` is
// what was remembered, and receives what is to be.
CAffineMatrix MapContents(const CRenderContext& context, const CRect& contents,
                          const MapRequest& request, ViewPlacement& placement);

// The box around all that a symbol, or the visible symbols of a page and its master page (which may
// be null), paint. It is all zero when that is nothing.
CRect GetContentBounds(CSymbol& symbol);
CRect GetPageContentBounds(const CPage& page, const CPage* master);

}  // namespace tvn
