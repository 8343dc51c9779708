// Small ready-made pieces for scenes.
#pragma once

#include "support/scene/scene.h"

namespace tvn::test::scene {

// True colour: the sun over hills and water.
Image Landscape(int width, int height, Image::Form form = Image::Form::Dib);
// Diamonds within diamonds, in the palette's colours.
Image Diamonds(int side, std::vector<COLORREF> palette, Image::Form form = Image::Form::Dib);
// A Windows metafile of a sailing boat.
PictureBody Sailboat(const CRect& bounds, int share = 0);
// A curved warp that lifts the left half of the box and lowers the right, like a flag.
Warp Wave(const CRect& box, int32_t swing);
// Shapes over `area` that each tile it with fifty squares of `side` in cells of twice that: each
// shape moves its squares by an eighth of a cell across, and every fourth shape one down, so that
// no two shapes put their squares in the same places.
Symbols TiledSquares(const CRect& area, int32_t side, int shapes);

}  // namespace tvn::test::scene
