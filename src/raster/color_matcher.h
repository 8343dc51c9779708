// The colour matcher: the bitmap format that suits one device, and the way into it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/handles.h"
#include "raster/dib_layout.h"
#include "raster/row_conversion.h"

namespace tvn {

enum class MatchingMode : int32_t {
  ByDepth = 0,  // Monochrome devices get the 16 colours too.
  Diffusion = 1,
  Ordered = 2,
  TrueColor = -24,  // On all but monochrome devices.
};

enum class MatcherKind {
  TrueColor,
  Cube,  // 256 colours.
  Vga,   // 16 colours.
  ColorDiffusion,
  MonoDiffusion,
  MonoOrdered,
};

// What a device reports of its colours.
struct DeviceColors {
  int32_t count = 0;  // NUMCOLORS
  int32_t depth = 0;  // PLANES x BITSPIXEL
};

MatcherKind ChooseMatcherKind(DeviceColors device, MatchingMode mode);

struct MatcherOptions {
  bool correct_palettes = false;  // With 256 colours, gamma acts on the palettes, not the pixels.
  bool allow_row_filter = false;
  bool select_palette = false;  // Output selects and realises the matcher's palette.
};

// Gammas are in 16.16 fixed point.
inline constexpr double kUnitGamma = 65536.0;
using ToneTable = std::array<uint8_t, 256>;
ToneTable BuildToneTable(double gamma);

struct MatcherPalette {
  UniquePalette handle;
  std::vector<PALETTEENTRY> entries;  // As created, before any correction.
};

struct ColorMatcher {
  MatcherKind kind = MatcherKind::TrueColor;
  MatcherOptions options;
  // Without a size. Up to 8 bits, the colour table holds the 16-bit palette indices 0, 1, 2 ...
  DibInfo info;
  MatcherPalette ramp_palette;    // With 256 colours only.
  MatcherPalette output_palette;  // The one that converted pixels index; none in true colour.

  RowFunction* grey_row = nullptr;
  RowFunction* rgb_row = nullptr;
  RowFunction* cmyk_row = nullptr;
  // With 256 colours only. They take over while `dither.optimized_palette` is set.
  RowFunction* optimized_rgb_row = nullptr;
  RowFunction* optimized_cmyk_row = nullptr;
  bool diffuses_errors = false;
  DitherState dither;

  // Red, green and blue.
  std::array<double, 3> gammas{};
  std::array<ToneTable, 3> tone_tables{};

  // Kept from one output to the next; an output takes it for as long as it runs.
  std::vector<uint8_t> band_buffer;
};

std::unique_ptr<ColorMatcher> CreateColorMatcher(MatcherKind kind, MatcherOptions options);
std::unique_ptr<ColorMatcher> CreateColorMatcher(HDC dc, MatchingMode mode, MatcherOptions options);

// Whether gamma acts on the matcher's palettes instead of on the pixels.
bool CorrectsPalettes(const ColorMatcher& matcher);

// Answers whether the palettes were corrected.
bool SetColorCorrection(ColorMatcher& matcher, double red, double green, double blue);

// Animates the first entries of a palette, corrected as the matcher's own are. False unless the
// matcher has 256 colours.
bool AnimateMatcherPalette(const ColorMatcher& matcher, HPALETTE palette,
                           std::span<const PALETTEENTRY> entries);

}  // namespace tvn
