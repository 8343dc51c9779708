#include "render/color_record.h"

#include <algorithm>

#include "archive/doc_archive.h"
#include "base/byte_order.h"
#include "base/hot_code.h"
#include "base/numeric.h"
#include "render/spot_palettes.h"

namespace tvn {
namespace {

constexpr int kWhole = 100;  // Percent.
constexpr int kBrightest = 255;
constexpr uint32_t kMatchingByte = 0xff000000;  // Of a COLORREF: how it is matched to a palette.

// Components that take part in comparisons.
constexpr uint32_t kRgbComponents = 3;
constexpr uint32_t kCmykComponents = 4;
constexpr size_t kBlackInk = 3;  // After cyan, magenta and yellow.

// HSB and spot colours both start with a 32-bit number. These follow it.
constexpr size_t kLightness = 4;
constexpr size_t kSaturation = 5;
constexpr size_t kTint = 4;

uint32_t GetNumber(const ColorRecord& color) {
  return LoadLittle<uint32_t>(color.components.data());
}

void SetNumber(ColorRecord& color, uint32_t number) {
  StoreLittle(color.components.data(), number);
}

int Percent(int value) { return std::min(value, kWhole); }

RgbColor SplitColorRef(uint32_t color_ref) {
  return {GetRValue(color_ref), GetGValue(color_ref), GetBValue(color_ref)};
}

RgbColor CmykToRgb(const ColorRecord& color) {
  const int black = color.components[kBlackInk];
  const auto channel = [black](int ink) {
    return static_cast<uint8_t>(((kWhole - Percent(ink + black)) * kBrightest + kWhole / 2) /
                                kWhole);
  };
  return {channel(color.components[0]), channel(color.components[1]), channel(color.components[2])};
}

// A channel rises from `low` to `high` over one sector of the hue circle, stays for two, falls over
// one, and rests for two. Rounding makes `high` the lower one for some faint colours, and the
// falling sector then starts at `low`, not at `high`: stored colours look as they always have.
// Degrees of 240 or more rest at `low`, however far beyond the circle they lie.
uint8_t HsbSector(int low, int high, uint64_t degrees) {
  constexpr int kSector = 60;
  const auto between = [&](uint64_t part) {
    return Saturate<uint8_t>(low + ((high - low) * static_cast<int>(part) + kSector / 2) / kSector);
  };
  if (degrees < kSector) return between(degrees);
  if (degrees < 3 * kSector) return Saturate<uint8_t>(high);
  if (degrees >= 4 * kSector) return Saturate<uint8_t>(low);
  return between(4 * kSector - degrees);
}

RgbColor HsbToRgb(const ColorRecord& color) {
  constexpr uint64_t kCircle = 360;
  const auto percent_of = [](int percent, int value) {
    return (percent * value + kWhole / 2) / kWhole;
  };
  // The hue as stored, not reduced to the circle: green takes it as it is, so a hue of 360 or more
  // leaves green at its lowest.
  const uint64_t hue = GetNumber(color);
  const int lightness = Percent(color.components[kLightness]);
  const int saturation = Percent(color.components[kSaturation]);
  if (saturation == 0) {
    const auto grey = static_cast<uint8_t>(percent_of(lightness, kBrightest));
    return {grey, grey, grey};
  }
  const int high_percent = lightness <= kWhole / 2
                               ? percent_of(lightness, saturation + kWhole)
                               : saturation + lightness - percent_of(lightness, saturation);
  const int high = percent_of(high_percent, kBrightest);
  const int low = percent_of(lightness, 2 * kBrightest) - high;
  const auto channel = [&](uint64_t thirds) {
    return HsbSector(low, high, (hue + thirds * kCircle / 3) % kCircle);
  };
  return {channel(1), HsbSector(low, high, hue), channel(2)};
}

int32_t FindPalette(const SpotPalettes& palettes, const ColorRecord& color) {
  return palettes.FindSpotPaletteByEngineId(static_cast<int32_t>(color.model()));
}

RgbColor SpotColorToRgb(const ColorRecord& color) {
  const SpotPalettes& palettes = LoadSpotPalettePlugins();
  uint32_t value = 0;
  palettes.GetSpotPaletteColor(FindPalette(palettes, color), SpotColorQuery::ColorRef,
                               GetNumber(color), value);
  const int paleness = kWhole - Percent(color.components[kTint]);
  const auto tinted = [paleness](int channel) {
    return static_cast<uint8_t>(channel + (kBrightest - channel) * paleness / kWhole);
  };
  const RgbColor ink = SplitColorRef(value);
  return {tinted(ink.red), tinted(ink.green), tinted(ink.blue)};
}

// Everything but the model and its components stays.
ColorRecord WithRgb(ColorRecord color, RgbColor rgb) {
  color.model_and_flags &= ~ColorRecord::kModelMask;
  color.components = ColorRecord::Rgb(rgb).components;
  return color;
}

// In RIFF files these two models come without components, and stand for black.
bool HasNoRiffBody(const ColorRecord& color) {
  return color.model() == ColorModel{5} || color.model() == ColorModel{6};
}

// Both forms store the components in order. HSB and spot colours store their leading number in
// fewer bytes; this is the rest.
template <class Record>
auto StoredComponentBytes(Record& color) {
  const std::span bytes(color.components.data(), color.components.size());
  if (color.model() < ColorModel::Hsb) return bytes.first(ColorRecordComponentSize(color));
  return color.model() == ColorModel::Hsb ? bytes.subspan(kLightness, 2) : bytes.subspan(kTint, 1);
}

bool HasNumber(const ColorRecord& color) { return color.model() >= ColorModel::Hsb; }

// What the RIFF form cannot hold is written as it looks.
ColorRecord ForRiff(const ColorRecord& color) {
  const bool fits = !HasNoRiffBody(color) && (!HasNumber(color) || GetNumber(color) <= UINT16_MAX);
  return fits ? color : WithRgb(color, ColorRecordToRgb(color));
}

}  // namespace

ColorRecord ColorRecord::Cmyk(uint8_t cyan, uint8_t magenta, uint8_t yellow, uint8_t black) {
  return {.model_and_flags = static_cast<uint8_t>(ColorModel::Cmyk),
          .components = {cyan, magenta, yellow, black}};
}

ColorRecord ColorRecord::Hsb(uint32_t hue, uint8_t lightness, uint8_t saturation) {
  ColorRecord color{.model_and_flags = static_cast<uint8_t>(ColorModel::Hsb)};
  SetNumber(color, hue);
  color.components[kLightness] = lightness;
  color.components[kSaturation] = saturation;
  return color;
}

ColorRecord ColorRecord::Spot(uint8_t engine_id, uint32_t index, uint8_t tint) {
  ColorRecord color{.model_and_flags = static_cast<uint8_t>(engine_id & kModelMask)};
  SetNumber(color, index);
  color.components[kTint] = tint;
  return color;
}

TVN_HOT RgbColor ColorRecordToRgb(const ColorRecord& color) {
  switch (color.model()) {
    case ColorModel::Rgb:
      return {color.components[0], color.components[1], color.components[2]};
    case ColorModel::Cmyk:
      return CmykToRgb(color);
    case ColorModel::Hsb:
      return HsbToRgb(color);
    default:
      return SpotColorToRgb(color);
  }
}

TVN_HOT uint32_t ColorRecordToColorRef(const ColorRecord& color) {
  const RgbColor rgb = ColorRecordToRgb(color);
  return RGB(rgb.red, rgb.green, rgb.blue) |
         (color.IsPaletteRelative() ? kPaletteRelativeColor : 0);
}

ColorRecord ColorRecordFromColorRef(uint32_t color_ref, const ColorRecord& previous) {
  ColorRecord color = WithRgb(previous, SplitColorRef(color_ref));
  color.model_and_flags &= ColorRecord::kUserFlagsMask;
  if ((color_ref & kMatchingByte) == kPaletteRelativeColor) {
    color.model_and_flags |= ColorRecord::kPaletteRelative;
  }
  return color;
}

uint32_t ColorRecordComponentSize(const ColorRecord& color) {
  if (color.model() == ColorModel::Rgb) return kRgbComponents;
  return color.model() == ColorModel::Cmyk ? kCmykComponents : color.components.size();
}

bool ColorRecordEqual(const ColorRecord& a, const ColorRecord& b) {
  return a.model() == b.model() && a.extra_byte == b.extra_byte && a.extra_word == b.extra_word &&
         std::equal(a.components.begin(), a.components.begin() + ColorRecordComponentSize(a),
                    b.components.begin());
}

bool SetSpotColorIndex(ColorRecord& color, uint32_t index) {
  SetNumber(color, index);
  const SpotPalettes& palettes = LoadSpotPalettePlugins();
  return palettes.HasColor(FindPalette(palettes, color), index);
}

uint32_t GetColorRecordRiffSize(const ColorRecord& color) {
  const ColorRecord stored = ForRiff(color);
  return kStoredSize<uint8_t, uint8_t, uint16_t> + (HasNumber(stored) ? sizeof(uint16_t) : 0) +
         StoredComponentBytes(stored).size();
}

bool WriteColorRecordRiff(const ColorRecord& color, CDocArchive& out) {
  const ColorRecord stored = ForRiff(color);
  return out.Write(stored.model_and_flags, stored.extra_byte, stored.extra_word) &&
         (!HasNumber(stored) || out.Write(static_cast<uint16_t>(GetNumber(stored)))) &&
         out.WriteBytes(StoredComponentBytes(stored));
}

bool ReadColorRecordRiff(ColorRecord& color, CDocArchive& in) {
  color = {};
  if (!in.Read(color.model_and_flags, color.extra_byte, color.extra_word)) return false;
  color.model_and_flags &= ~ColorRecord::kPaletteRelative;
  if (HasNoRiffBody(color)) {
    color = WithRgb(color, {});
    return true;
  }
  uint16_t number = 0;
  if (HasNumber(color) && !in.Read(number)) return false;
  SetNumber(color, number);
  return in.ReadBytes(StoredComponentBytes(color));
}

bool ReadColorRecordStream(ColorRecord& color, CDocArchive& in) {
  color = {};
  if (!in.Read(color.model_and_flags)) return false;
  color.model_and_flags &= ~ColorRecord::kPaletteRelative;
  uint32_t number = 0;
  if (HasNumber(color) && !in.ReadLength(number)) return false;
  SetNumber(color, number);
  return in.ReadBytes(StoredComponentBytes(color));
}

}  // namespace tvn
