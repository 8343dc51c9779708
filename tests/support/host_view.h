// Draws an open drawing as hosts do: fitted and centred into a bitmap, whole, or repainted a patch
// at a time through a device context clipped to it, with the same box as the clip of the draw.
#pragma once

#include <optional>

#include "base/handles.h"
#include "support/canvas.h"
#include "tvnkelp.h"

namespace tvn::test {

// How the drawing is mapped into the bitmap: the default fits it.
struct View {
  DWORD map_mode = TVN_MAP_FIT_CENTER;
  int scale_percent = 100;
};

inline bool DrawView(TvnDrawing* drawing, const Canvas& canvas, const View& view = {},
                     const std::optional<RECT>& patch = std::nullopt) {
  const RECT all{0, 0, canvas.width(), canvas.height()};
  std::optional<UniqueRegion> region;
  if (patch) {
    region.emplace(::CreateRectRgn(patch->left, patch->top, patch->right, patch->bottom));
    ::SelectClipRgn(canvas.dc(), region->get());
  }
  const BOOL drawn = DrawPage(drawing, canvas.dc(), &all, patch ? &*patch : nullptr, 0,
                              TVN_DRAW_ATTRIBUTES, view.map_mode, view.scale_percent);
  ::SelectClipRgn(canvas.dc(), nullptr);
  return drawn;
}

// The view repainted as a grid of `columns` by `rows` patches.
inline bool DrawViewInPatches(TvnDrawing* drawing, const Canvas& canvas, const View& view,
                              int columns, int rows) {
  bool drawn = true;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const RECT patch{canvas.width() * column / columns, canvas.height() * row / rows,
                       canvas.width() * (column + 1) / columns, canvas.height() * (row + 1) / rows};
      drawn = DrawView(drawing, canvas, view, patch) && drawn;
    }
  }
  return drawn;
}

}  // namespace tvn::test
