/*
 * Maps rows of pixels onto a palette chosen for a whole frame. PreparePaletteReduction builds the
 * palette and stores it with the options, MapRowToPalette then handles one run of pixels per call,
 * and EndPaletteReduction clears both. With diffusion, the errors left by one call feed the next,
 * so rows must come in order and start at the same x.
 */
#include "raster/palette_reduction.h"

#include <algorithm>
#include <cstring>

namespace tvn {
namespace {

// The binary search relies on the colours ascending by ColorValue. A colour that is not among them
// gets index 0.
uint8_t ExactIndex(const std::vector<RgbColor>& colors, RgbColor color) {
  const auto found = std::ranges::lower_bound(colors, ColorValue(color), {}, ColorValue);
  return found != colors.end() && *found == color ? static_cast<uint8_t>(found - colors.begin())
                                                  : 0;
}

uint8_t CheckerboardIndex(const OptimizedPalette& palette, RgbColor color, bool alternate) {
  return (alternate ? palette.alternate_index_of_cell : palette.index_of_cell)[PackRgb555(color)];
}

// For pixel `i` of a row of `count`.
uint8_t DiffusedIndex(PaletteReduction& reduction, RgbColor color, size_t i, size_t count) {
  // On entry this holds the error from the row above plus any from the left neighbour; on exit,
  // what the row below will receive.
  std::array<int32_t, 3>& passed = reduction.errors[i];
  // A red of 100 becomes level 96. With 10 passed on, 106 is wanted; if 120 is shown, the new
  // error is -14.
  const RgbColor level = UnpackRgb555(PackRgb555(color));
  const RgbColor wanted{ClampChannel(level.red + passed[0]), ClampChannel(level.green + passed[1]),
                        ClampChannel(level.blue + passed[2])};
  const uint8_t index = reduction.palette.index_of_cell[PackRgb555(wanted)];
  const RgbColor shown = reduction.palette.colors[index];
  // The error is measured from the clamped colour, so whatever went beyond 0 to 255 is dropped and
  // cannot pile up.
  passed = {wanted.red - shown.red, wanted.green - shown.green, wanted.blue - shown.blue};

  DiffusionGenerator& generator =
      reduction.options.color_output ? reduction.color_generator : reduction.index_generator;
  if (generator.NextGoesRight()) {
    // The last pixel of a row has no right neighbour, and its error is dropped.
    if (i + 1 < count) {
      for (size_t k = 0; k < passed.size(); ++k) reduction.errors[i + 1][k] += passed[k];
    }
    passed = {};
  }
  return index;
}

}  // namespace

std::vector<RgbColor> PreparePaletteReduction(PaletteReduction& reduction, const Frame& frame,
                                              const ReductionOptions& options,
                                              const ProgressCallback& progress) {
  EndPaletteReduction(reduction);
  // Diffusion does not read the alternate table, so half_error is passed on only for the
  // checkerboard.
  const MedianCutOptions cut{.sample = options.sample,
                             .half_error = options.half_error && !options.diffusion,
                             .exact = true};
  OptimizedPalette palette = BuildOptimizedPalette(frame, options.max_colors, cut, progress);
  // `reduction` stays empty here, and MapRowToPalette then does nothing.
  if (options.row_width == 0) return std::move(palette.colors);
  reduction.options = options;
  reduction.palette = std::move(palette);
  if (options.diffusion) reduction.errors.resize(options.row_width);
  return reduction.palette.colors;
}

void MapRowToPalette(PaletteReduction& reduction, uint32_t x, uint32_t y, size_t count,
                     const uint8_t* source, uint8_t* destination, PixelKind kind) {
  const OptimizedPalette& palette = reduction.palette;
  const ReductionOptions& options = reduction.options;
  if (palette.colors.empty() || count == 0) return;
  // Each pixel would map to its own colour, so the row is copied; memmove allows the two buffers
  // to overlap.
  if (palette.IsExact() && options.color_output) {
    std::memmove(destination, source, RowBytes(kind, count));
    return;
  }
  // Entries are added with zero error, and those already there keep theirs.
  if (options.diffusion && reduction.errors.size() < count) reduction.errors.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const RgbColor color = LoadPixel(kind, source, i);
    // An exact palette needs neither dithering method. Otherwise the squares alternate by the
    // parity of x + i + y: the pixel at (3, 0) takes the alternate table and (4, 0) the first.
    const uint8_t index = palette.IsExact()   ? ExactIndex(palette.colors, color)
                          : options.diffusion ? DiffusedIndex(reduction, color, i, count)
                                              : CheckerboardIndex(palette, color, (x + i + y) % 2);
    if (options.color_output) {
      StorePixel(kind, destination, i, palette.colors[index]);
    } else {
      destination[i] = index;
    }
  }
}

void EndPaletteReduction(PaletteReduction& reduction) {
  // The generators are carried over so that their sequences do not start again with each
  // reduction.
  reduction = {.color_generator = reduction.color_generator,
               .index_generator = reduction.index_generator};
}

}  // namespace tvn
