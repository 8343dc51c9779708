#pragma once

#include <cstdint>

#include "base/flags.h"

namespace tvn {

// Files may hold other numbers, which count as Rows.
enum class TileLayout : int16_t { Rows = 0, Columns = 1, Single = 2 };

// What the angle turns. Under any other number the tiles are spaced as if turned, but are not.
enum class TileRotation : int16_t { WholeGrid = 0, EachTile = 1 };

// Which tiles are mirrored. A single tile is, under any number but None.
enum class TileMirrorPattern : int16_t { None = 0, All = 1, Checkerboard = 2, EveryOtherLine = 3 };

enum class TileFlip : uint16_t { Vertical = 1, Horizontal = 2 };
TVN_FLAG_ENUM(TileFlip)

// Where the tiles of a tile fill go. Scales, gaps, shift and offsets are percentages.
struct TileArrangement {
  static constexpr int32_t kWholePercent = 100;

  // In the object's own coordinates, and not the page's.
  bool follows_object = true;
  TileLayout layout = TileLayout::Single;
  uint16_t scale_x = kWholePercent;
  uint16_t scale_y = kWholePercent;
  // These are of the scaled tile's size.
  int16_t gap_x = 0;
  int16_t gap_y = 0;
  int16_t shift = 0;  // Of each row or column against the one before.
  // The phase of a grid. For a single tile: its way from the area's centre, of the area's size.
  int32_t offset_x = 0;
  int32_t offset_y = 0;
  int16_t angle = 0;  // In tenths of a degree.
  TileRotation rotation = TileRotation::EachTile;
  TileMirrorPattern mirror_pattern = TileMirrorPattern::None;
  Flags<TileFlip> flip{};  // Of the mirrored tiles.

  friend bool operator==(const TileArrangement&, const TileArrangement&) = default;
};

}  // namespace tvn
