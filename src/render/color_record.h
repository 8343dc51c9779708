// The colour of fills, pens, palettes and pages, kept in the model that the user picked it in.
#pragma once

#include <array>
#include <cstdint>

#include "raster/pixel.h"

namespace tvn {

class CDocArchive;

// Every number from FirstSpot to 15 is a model too: the engine id of a spot-colour palette.
enum class ColorModel : uint8_t {
  Rgb = 0,
  Cmyk = 1,
  Hsb = 2,  // Hue, lightness and saturation, in spite of its name.
  FirstSpot = 3,
};

// Black by default. Bytes that the model does not use are always zero.
struct ColorRecord {
  static constexpr uint8_t kModelMask = 0x0f;
  static constexpr uint8_t kUserFlagsMask = 0x70;
  static constexpr uint8_t kPaletteRelative = 0x80;

  uint8_t model_and_flags = 0;
  // Stored and compared, never interpreted.
  uint8_t extra_byte = 0;
  uint16_t extra_word = 0;
  // RGB: red, green, blue. CMYK: four percentages. HSB: little-endian u32 hue in degrees,
  // lightness percent, saturation percent. Spot: little-endian u32 colour index, tint percent.
  std::array<uint8_t, 8> components{};

  static constexpr ColorRecord Rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return {.components = {red, green, blue}};
  }
  static constexpr ColorRecord Rgb(RgbColor rgb) { return Rgb(rgb.red, rgb.green, rgb.blue); }
  static ColorRecord Cmyk(uint8_t cyan, uint8_t magenta, uint8_t yellow, uint8_t black);
  static ColorRecord Hsb(uint32_t hue, uint8_t lightness, uint8_t saturation);
  static ColorRecord Spot(uint8_t engine_id, uint32_t index, uint8_t tint);

  constexpr ColorModel model() const { return ColorModel(model_and_flags & kModelMask); }
  constexpr bool IsPaletteRelative() const { return (model_and_flags & kPaletteRelative) != 0; }
};
static_assert(sizeof(ColorRecord) == 12);

inline constexpr ColorRecord EngineColorBlack = ColorRecord::Rgb(0, 0, 0);
inline constexpr ColorRecord EngineColorWhite = ColorRecord::Rgb(255, 255, 255);
inline constexpr ColorRecord EngineColorRed = ColorRecord::Rgb(255, 0, 0);
inline constexpr ColorRecord EngineColorGreen = ColorRecord::Rgb(0, 255, 0);
inline constexpr ColorRecord EngineColorBlue = ColorRecord::Rgb(0, 0, 255);
inline constexpr ColorRecord EngineColorDarkGrey = ColorRecord::Rgb(64, 64, 64);
inline constexpr ColorRecord EngineColorGrey = ColorRecord::Rgb(128, 128, 128);
inline constexpr ColorRecord EngineColorLightGrey = ColorRecord::Rgb(192, 192, 192);

// Marks a COLORREF that is to be matched against the selected palette.
inline constexpr uint32_t kPaletteRelativeColor = 0x02000000;

RgbColor ColorRecordToRgb(const ColorRecord& color);
// A COLORREF, palette-relative when the record is.
uint32_t ColorRecordToColorRef(const ColorRecord& color);
// An RGB record that keeps the user flags, extra byte and extra word of `previous`.
ColorRecord ColorRecordFromColorRef(uint32_t color_ref, const ColorRecord& previous = {});

// Compares everything but the flag bits.
bool ColorRecordEqual(const ColorRecord& a, const ColorRecord& b);
inline bool operator==(const ColorRecord& a, const ColorRecord& b) {
  return ColorRecordEqual(a, b);
}
// How many component bytes take part in comparisons.
uint32_t ColorRecordComponentSize(const ColorRecord& color);

// Stores the index of a spot colour and tells whether its palette has such an entry.
bool SetSpotColorIndex(ColorRecord& color, uint32_t index);

// Stored forms. The readers clear the palette-relative bit.
uint32_t GetColorRecordRiffSize(const ColorRecord& color);
bool WriteColorRecordRiff(const ColorRecord& color, CDocArchive& out);
bool ReadColorRecordRiff(ColorRecord& color, CDocArchive& in);
bool ReadColorRecordStream(ColorRecord& color, CDocArchive& in);

}  // namespace tvn
