/*
 * Sets up colour matchers: the device's depth and the requested mode choose a kind, and the kind
 * determines row functions, bitmap format and palettes. Each matcher starts with unit gammas;
 * SetColorCorrection then rebuilds the tone tables and, where the palettes carry the correction,
 * the GDI palettes too. The entries kept in the matcher stay uncorrected, so every correction
 * starts from the original colours and none builds on an earlier one.
 */
#include "raster/color_matcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/numeric.h"
#include "raster/color_cube.h"
#include "raster/gdi_palette.h"

namespace tvn {
namespace {

// MakeIndexedInfo maps pixel value i to palette entry i, so the position of a colour here is the
// 4-bit value that shows it.
constexpr std::array<RgbColor, 16> kVgaColors = {{{0, 0, 0},
                                                  {128, 0, 0},
                                                  {0, 128, 0},
                                                  {128, 128, 0},
                                                  {0, 0, 128},
                                                  {128, 0, 128},
                                                  {0, 128, 128},
                                                  {192, 192, 192},
                                                  {128, 128, 128},
                                                  {255, 0, 0},
                                                  {0, 255, 0},
                                                  {255, 255, 0},
                                                  {0, 0, 255},
                                                  {255, 0, 255},
                                                  {0, 255, 255},
                                                  {255, 255, 255}}};

// What a kind determines. The row functions must write pixels of bit_count bits, because the
// bitmap header and the stride follow from it; diffuses_errors makes the output supply an error
// row.
struct MatcherFormat {
  uint32_t bit_count;
  RowFunction* grey_row;
  RowFunction* rgb_row;
  RowFunction* cmyk_row;
  bool diffuses_errors;
};

// In the order of MatcherKind.
constexpr std::array<MatcherFormat, 6> kFormats = {{
    {24, GreyToBgr24, RgbToBgr24, CmykToBgr24, false},
    {8, GreyToCube8, RgbToCube8, CmykToCube8, false},
    {4, GreyToVga4, RgbToVga4, CmykToVga4, false},
    {4, GreyDiffuse4, RgbDiffuse4, CmykDiffuse4, true},
    {4, GreyDiffuse4, RgbLightDiffuse4, CmykLightDiffuse4, true},
    {4, GreyThreshold4, RgbThreshold4, CmykThreshold4, false},
}};

// The greys in steps of one percent, with a 5 x 5 x 5 cube in their middle and black at both ends.
std::vector<RgbColor> RampPaletteColors() {
  // The parts add up to 5 + 50 + 125 + 51 + 5 = 236 entries, the same number as in the cube
  // palette.
  constexpr size_t kBlackMargin = 5;
  constexpr std::array<uint8_t, 5> kLevels = {0, 64, 128, 192, 255};
  std::vector<RgbColor> colors(kBlackMargin);
  const auto add_greys = [&](int first_percent, int last_percent) {
    for (int percent = first_percent; percent <= last_percent; ++percent) {
      // Adding 50 rounds to the nearest level: 50 percent gives (12750 + 50) / 100 = 128.
      colors.push_back(GreyColor(static_cast<uint8_t>((percent * kChannelMax + 50) / 100)));
    }
  };
  add_greys(0, 49);
  for (uint8_t red : kLevels) {
    for (uint8_t green : kLevels) {
      for (uint8_t blue : kLevels) colors.push_back({red, green, blue});
    }
  }
  add_greys(50, 100);
  colors.resize(colors.size() + kBlackMargin);
  return colors;
}

// Its entries are reserved, so that they can be animated.
MatcherPalette MakePalette(std::span<const RgbColor> colors) {
  MatcherPalette palette;
  for (RgbColor color : colors) {
    palette.entries.push_back({color.red, color.green, color.blue, PC_RESERVED});
  }
  // The entries are kept beside the handle because CorrectPalettes needs the uncorrected colours
  // again.
  palette.handle = CreatePaletteOf(palette.entries);
  return palette;
}

// Flags are carried over unchanged, so reserved entries stay reserved and can still be animated.
std::vector<PALETTEENTRY> Corrected(const ColorMatcher& matcher,
                                    std::span<const PALETTEENTRY> entries) {
  const auto& [red, green, blue] = matcher.tone_tables;
  std::vector<PALETTEENTRY> corrected;
  for (const PALETTEENTRY& entry : entries) {
    corrected.push_back(
        {red[entry.peRed], green[entry.peGreen], blue[entry.peBlue], entry.peFlags});
  }
  return corrected;
}

bool CorrectPalettes(const ColorMatcher& matcher) {
  if (!CorrectsPalettes(matcher)) return false;
  for (const MatcherPalette* palette : {&matcher.ramp_palette, &matcher.output_palette}) {
    if (!palette->handle) continue;
    // Only the GDI palette receives the corrected colours; storing them in the matcher would make
    // the next correction add to this one.
    std::vector<PALETTEENTRY> entries = Corrected(matcher, palette->entries);
    ::SetPaletteEntries(palette->handle.get(), 0, entries.size(), entries.data());
  }
  return true;
}

// The bitmap format without its dimensions, which the output fills in for its own width and for
// each band.
DibInfo MakeIndexedInfo(uint32_t bit_count) {
  DibInfo info{.header = MakeDibHeader(0, 0, bit_count)};
  info.header.biClrUsed = DibPaletteSize(bit_count);
  std::array<uint16_t, kMaxPaletteSize> indices{};
  for (uint16_t i = 0; i < info.header.biClrUsed; ++i) indices[i] = i;
  // The table is filled with 16-bit palette indices packed from its start, the layout that
  // DIB_PAL_COLORS expects, and not with colours.
  std::memcpy(info.colors.data(), indices.data(), sizeof indices);
  return info;
}

}  // namespace

// The order of the tests matters: Diffusion is decided before all else, and a monochrome device
// gets MonoOrdered even when TrueColor is asked for. Only ByDepth lets such a device go on to the
// depth test, where it becomes Vga.
MatcherKind ChooseMatcherKind(DeviceColors device, MatchingMode mode) {
  // NUMCOLORS is -1 on devices deeper than 8 bits, so the count alone would take them for
  // monochrome; the depth rules them out.
  const bool monochrome = device.count < 3 && device.depth <= 1;
  if (mode == MatchingMode::Diffusion) {
    return monochrome ? MatcherKind::MonoDiffusion : MatcherKind::ColorDiffusion;
  }
  if (monochrome && mode != MatchingMode::ByDepth) return MatcherKind::MonoOrdered;
  if (mode == MatchingMode::TrueColor || device.depth > 8) return MatcherKind::TrueColor;
  return device.depth <= 4 ? MatcherKind::Vga : MatcherKind::Cube;
}

// Straight segments through eleven points of the power curve.
ToneTable BuildToneTable(double gamma) {
  constexpr int kSegments = 10;
  constexpr int kSlopeUnit = 256;
  // A gamma of 0 would divide by zero and is taken as linear. The unit gamma also gives exponent
  // 1, and with it a table that maps each value to itself.
  const double exponent = gamma == 0 ? 1.0 : kUnitGamma / gamma;
  const auto curve = [=](int x) -> int64_t {
    return TruncToInt(kChannelMax * std::pow(double(x) / kChannelMax, exponent) + 0.5);
  };
  ToneTable table{};
  int from = 0;
  for (int k = 1; k <= kSegments; ++k) {
    // Rounds the ends of the segments to 0, 26, 51, 77 and so on up to 255, so the whole range is
    // covered without a gap.
    const int to = (k * kChannelMax + kSegments / 2) / kSegments;
    const int64_t start = curve(from);
    // The slope is a whole number of 256ths. On a linear curve the first segment has 26 * 256 / 26
    // = 256, exactly one step per value.
    const int64_t slope = (curve(to) - start) * kSlopeUnit / (to - from);
    // Neighbouring segments share an end. The later one writes it again from the exact curve
    // value, which removes the rounding error of the slope there.
    for (int x = from; x <= to; ++x) {
      table[x] = Saturate<uint8_t>(start + ((x - from) * slope + kSlopeUnit / 2) / kSlopeUnit);
    }
    from = to;
  }
  return table;
}

std::unique_ptr<ColorMatcher> CreateColorMatcher(MatcherKind kind, MatcherOptions options) {
  // The kind is used as an index, so a new MatcherKind needs its row in kFormats at the same
  // position.
  const MatcherFormat& format = kFormats[static_cast<size_t>(kind)];
  auto matcher = std::make_unique<ColorMatcher>();
  matcher->kind = kind;
  matcher->options = options;
  matcher->info = MakeIndexedInfo(format.bit_count);
  matcher->grey_row = format.grey_row;
  matcher->rgb_row = format.rgb_row;
  matcher->cmyk_row = format.cmyk_row;
  matcher->diffuses_errors = format.diffuses_errors;
  ResetDitherMatrices(matcher->dither);
  matcher->gammas.fill(kUnitGamma);
  matcher->tone_tables.fill(BuildToneTable(kUnitGamma));
  // Only this kind has a ramp palette and optimized rows. TrueColor gets no palette at all, so its
  // handle stays null and BitmapBands selects none.
  if (kind == MatcherKind::Cube) {
    matcher->ramp_palette = MakePalette(RampPaletteColors());
    matcher->output_palette = MakePalette(CubePaletteColors());
    matcher->optimized_rgb_row = RgbToOptimizedPalette;
    matcher->optimized_cmyk_row = CmykToOptimizedPalette;
  } else if (kind != MatcherKind::TrueColor) {
    matcher->output_palette = MakePalette(kVgaColors);
  }
  return matcher;
}

std::unique_ptr<ColorMatcher> CreateColorMatcher(HDC dc, MatchingMode mode,
                                                 MatcherOptions options) {
  // Planes times bits per pixel is the full depth: four planes of one bit count as 4, which leads
  // to Vga in the ByDepth mode.
  const DeviceColors device{
      ::GetDeviceCaps(dc, NUMCOLORS),
      SaturatingMul(::GetDeviceCaps(dc, PLANES), ::GetDeviceCaps(dc, BITSPIXEL))};
  return CreateColorMatcher(ChooseMatcherKind(device, mode), options);
}

// BitmapBands asks this too before it corrects pixels, which keeps the two ways of correcting
// exclusive.
bool CorrectsPalettes(const ColorMatcher& matcher) {
  return matcher.kind == MatcherKind::Cube && matcher.options.correct_palettes;
}

bool SetColorCorrection(ColorMatcher& matcher, double red, double green, double blue) {
  matcher.gammas = {red, green, blue};
  // The tables must be ready before CorrectPalettes, which reads them. A false result means that
  // the palettes do not carry the gammas, so the correction is left to the pixels.
  std::ranges::transform(matcher.gammas, matcher.tone_tables.begin(), BuildToneTable);
  return CorrectPalettes(matcher);
}

bool AnimateMatcherPalette(const ColorMatcher& matcher, HPALETTE palette,
                           std::span<const PALETTEENTRY> entries) {
  if (matcher.kind != MatcherKind::Cube) return false;
  // The caller passes uncorrected colours; they get the same correction as the matcher's own
  // palettes. The matcher's stored entries are not changed. AnimatePalette replaces only entries
  // that were created with PC_RESERVED, as MakePalette does.
  const std::vector<PALETTEENTRY> shown = CorrectsPalettes(matcher)
                                              ? Corrected(matcher, entries)
                                              : std::vector(entries.begin(), entries.end());
  ::AnimatePalette(palette, 0, shown.size(), shown.data());
  return true;
}

}  // namespace tvn
