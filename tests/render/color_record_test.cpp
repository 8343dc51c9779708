/*
 * Checks how colour records turn into RGB, how they compare, and how they are stored. Conversions
 * are held against fixed values and against HlsByTheRule, a second implementation of the hue
 * arithmetic. Storage tests write a record, read it back from the RIFF and stream forms and
 * compare both the record and the colour it shows. Spot colours depend on palettes loaded from
 * plug-ins, so those cases need the plug-ins to be in place.
 */
#include "render/color_record.h"

#include <gtest/gtest.h>

#include "render/spot_palettes.h"
#include "support/archives.h"

namespace tvn::test {
namespace {

// The plug-ins beside the test programs hold the palettes 11 to 13, and 14 and 15.
constexpr uint8_t kInstalledPalette = 11;
constexpr uint8_t kMissingPalette = 3;

std::optional<Bytes> Written(const ColorRecord& color) {
  return WrittenRiff([&](CDocArchive& out) { return WriteColorRecordRiff(color, out); });
}

TEST(ColorRecord, EveryModelConvertsToRgb) {
  // Black is added to each ink in percent: for Cmyk(40, 0, 255, 70) red is 100 - 40 - 70, below
  // zero and so 0, while green is 30 percent of 255, 76.5, rounded to 77. A spot tint mixes
  // towards white and counts as 100 beyond that, so a missing palette gives black at full tint and
  // white at 0.
  const std::pair<ColorRecord, COLORREF> cases[] = {
      {ColorRecord::Rgb(1, 2, 3), RGB(1, 2, 3)},
      {ColorRecord::Cmyk(0, 50, 100, 0), RGB(255, 128, 0)},
      {ColorRecord::Cmyk(40, 0, 255, 70), RGB(0, 77, 0)},
      {ColorRecord::Hsb(0, 50, 100), RGB(255, 0, 0)},
      {ColorRecord::Hsb(30, 50, 100), RGB(255, 128, 0)},
      {ColorRecord::Hsb(210, 75, 100), RGB(128, 192, 255)},
      {ColorRecord::Hsb(120, 25, 50), RGB(31, 97, 31)},
      {ColorRecord::Hsb(77, 50, 0), RGB(128, 128, 128)},
      {ColorRecord::Hsb(UINT32_MAX, 200, 200), RGB(255, 255, 255)},
      {ColorRecord::Spot(kInstalledPalette, 0, 50), RGB(127, 127, 255)},
      {ColorRecord::Spot(kInstalledPalette, 0, 200), RGB(0, 0, 255)},
      {ColorRecord::Spot(13, 11, 100), RGB(11, 2, 11)},
      {ColorRecord::Spot(15, 7, 100), RGB(14, 1, 7)},
      {ColorRecord::Spot(15, 11, 100), RGB(0, 0, 0)},  // One beyond the palette's end.
      {ColorRecord::Spot(kMissingPalette, 1, 100), RGB(0, 0, 0)},
      {ColorRecord::Spot(kMissingPalette, 1, 0), RGB(255, 255, 255)},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(ColorRecordToColorRef(entry.first), entry.second) << &entry - cases;
  }
}

// The integer rule for hue, lightness and saturation, step by step, truncating as C does.
COLORREF HlsByTheRule(int64_t hue, int lightness, int saturation) {
  // Without saturation the hue has no effect. Adding 50 before dividing by 100 rounds to nearest:
  // lightness 50 gives 12,800 / 100 = 128.
  if (saturation == 0) {
    const int grey = (lightness * 255 + 50) / 100;
    return RGB(grey, grey, grey);
  }
  const int m2 = lightness <= 50 ? ((saturation + 100) * lightness + 50) / 100
                                 : saturation + lightness - (lightness * saturation + 50) / 100;
  // The strongest and weakest channels lie evenly around the lightness, so low is what high leaves
  // of twice the lightness. For lightness 25 and saturation 50, m2 is 38, high is 97 and low is
  // 128 - 97 = 31.
  const int high = (m2 * 255 + 50) / 100;
  const int low = (lightness * 510 + 50) / 100 - high;
  // Rises over the first 60 degrees, stays high up to 180, falls until 240 and is low from there
  // on, also beyond 360. Hue 30 at full saturation and lightness 50 gives green (255 * 30 + 30) /
  // 60 = 128.
  const auto channel = [&](int64_t a) {
    if (a < 60) return low + ((high - low) * static_cast<int>(a) + 30) / 60;
    if (a < 180) return high;
    if (a >= 240) return low;
    return low + ((high - low) * static_cast<int>(240 - a) + 30) / 60;
  };
  return RGB(channel((hue + 120) % 360), channel(hue), channel((hue + 240) % 360));
}

TEST(ColorRecord, HueLightnessAndSaturationFollowTheIntegerRule) {
  for (int lightness = 0; lightness <= 100; ++lightness) {
    for (int saturation = 0; saturation <= 100; ++saturation) {
      for (int hue = 0; hue < 360; ++hue) {
        const auto color = ColorRecord::Hsb(hue, static_cast<uint8_t>(lightness),
                                            static_cast<uint8_t>(saturation));
        // Stops at the first mismatch; with over three million combinations, a systematic error
        // would otherwise flood the log.
        ASSERT_EQ(ColorRecordToColorRef(color), HlsByTheRule(hue, lightness, saturation))
            << hue << ' ' << lightness << ' ' << saturation;
      }
    }
  }
}

// A hue beyond the circle is used as stored: green takes it whole, red and blue reduce their
// shifted hues. Files store hues up to 65,535, and the stream form up to 32 bits.
TEST(ColorRecord, HueBeyondTheCircleIsUsedAsStored) {
  // Red sees 520 % 360 = 160 and is high; green sees 400 itself, which is past 240 and so low.
  // Reduced to 40 first, green would be 170, as the next line shows.
  EXPECT_EQ(ColorRecordToColorRef(ColorRecord::Hsb(400, 50, 100)), RGB(255, 0, 0));
  EXPECT_EQ(ColorRecordToColorRef(ColorRecord::Hsb(40, 50, 100)), RGB(255, 170, 0));
  // The last two values sit at the edge of 32 bits: adding 240 to UINT32_MAX - 130 would wrap but
  // adding 120 would not, and for UINT32_MAX both would.
  const uint32_t hues[] = {360, 400, 479, 600, 719, 65535, UINT32_MAX - 130, UINT32_MAX};
  for (int lightness = 0; lightness <= 100; lightness += 5) {
    // Starts at 5 because a grey ignores its hue.
    for (int saturation = 5; saturation <= 100; saturation += 5) {
      for (const uint32_t hue : hues) {
        const auto color = ColorRecord::Hsb(hue, static_cast<uint8_t>(lightness),
                                            static_cast<uint8_t>(saturation));
        ASSERT_EQ(ColorRecordToColorRef(color), HlsByTheRule(hue, lightness, saturation))
            << hue << ' ' << lightness << ' ' << saturation;
      }
    }
  }
}

TEST(ColorRecord, ColorRefKeepsThePaletteTagAndTheUserFlags) {
  ColorRecord previous = ColorRecord::Hsb(300, 50, 50);
  previous.model_and_flags |= 0x50;
  const ColorRecord color = ColorRecordFromColorRef(0x02ff0000, previous);
  // The flags 0x50 come from the previous record and 0x80 from the tag byte 0x02; the previous
  // model, 2, is dropped.
  EXPECT_EQ(color.model_and_flags, 0xd0);
  EXPECT_EQ(ColorRecordToColorRef(color), 0x02ff0000u);
  // A top byte of 3 is not the palette tag, and the tag of the previous record is not inherited.
  EXPECT_EQ(ColorRecordToColorRef(ColorRecordFromColorRef(0x03ff0000, color)), 0x00ff0000u);

  // Equality ignores the flags but, as the next checks show, not the extra word or the model.
  EXPECT_EQ(color, EngineColorBlue);
  ColorRecord marked = EngineColorBlue;
  marked.extra_word = 1;
  EXPECT_NE(marked, EngineColorBlue);
  EXPECT_NE(ColorRecord::Cmyk(0, 0, 0, 0), EngineColorBlack);
}

TEST(ColorRecord, BothStoredFormsGiveTheColour) {
  const struct {
    ColorRecord color;
    Bytes riff;
    Bytes stream;
  } cases[] = {
      {ColorRecord::Rgb(1, 2, 3), {0, 0, 0, 0, 1, 2, 3}, {0x80, 1, 2, 3}},
      {ColorRecord::Cmyk(1, 2, 3, 4), {1, 0, 0, 0, 1, 2, 3, 4}, {1, 1, 2, 3, 4}},
      {ColorRecord::Hsb(300, 5, 6), {2, 0, 0, 0, 44, 1, 5, 6}, Bytes{2}.Length(300).Add({5, 6})},
      {ColorRecord::Spot(9, 258, 40), {9, 0, 0, 0, 2, 1, 40}, Bytes{9}.Length(258).U8(40)},
  };
  for (const auto& [color, riff, stream] : cases) {
    EXPECT_EQ(Written(color), riff);
    // Starts from a different colour so that leftovers would show. Its hue fills 32 bits, while
    // the RIFF form stores 16, so reading 300 has to replace the upper half too.
    ColorRecord read = ColorRecord::Hsb(UINT32_MAX, 9, 9);
    RiffReader riff_in(riff);
    EXPECT_TRUE(ReadColorRecordRiff(read, riff_in) && riff_in.AtEnd());
    EXPECT_EQ(read, color);
    StreamReader stream_in(stream);
    EXPECT_TRUE(ReadColorRecordStream(read, stream_in) && stream_in.AtEnd());
    EXPECT_EQ(read, color);
    // The stream form of an RGB colour begins with 0x80, the bit that marks a palette colour in a
    // record; reading must not carry it over.
    EXPECT_FALSE(read.IsPaletteRelative());

    RiffReader cut(riff.First(riff.size() - 1));
    EXPECT_FALSE(ReadColorRecordRiff(read, cut));
  }
}

TEST(ColorRecord, WhatIsWrittenReadsBackLookingTheSame) {
  for (uint8_t model = 0; model < 16; ++model) {
    ColorRecord color = ColorRecord::Spot(model, 7, 40);
    color.extra_byte = 8;
    color.extra_word = 0x1234;
    const Bytes bytes = Written(color).value();
    EXPECT_EQ(bytes.size(), GetColorRecordRiffSize(color));
    RiffReader in(bytes);
    ColorRecord read;
    EXPECT_TRUE(ReadColorRecordRiff(read, in) && in.AtEnd());
    EXPECT_EQ(ColorRecordToRgb(read), ColorRecordToRgb(color));
    // Models 5 and 6 are written without components, so the index and tint are lost and the
    // records differ, although both show the same colour.
    EXPECT_EQ(read == color, model != 5 && model != 6) << +model;
  }
}

TEST(ColorRecord, RiffModelsFiveAndSixHaveNoComponents) {
  RiffReader in({0xb5, 0, 0, 0});
  ColorRecord color = EngineColorRed;
  EXPECT_TRUE(ReadColorRecordRiff(color, in));
  EXPECT_EQ(color, EngineColorBlack);
  // Of 0xb5, the model 5 becomes 0 and the top bit is dropped, which leaves the flags 0x30.
  EXPECT_EQ(color.model_and_flags, 0x30);
}

TEST(SpotPalettes, PluginsShareOneNumbering) {
  const SpotPalettes& palettes = LoadSpotPalettePlugins();
  EXPECT_EQ(palettes.GetSpotPaletteCount(), 5);
  // The directory's order decides which plug-in comes first.
  const int32_t second = palettes.FindSpotPaletteByEngineId(14);
  // One plug-in brings three palettes and the other two, so number 14 comes first or right after
  // the other three.
  EXPECT_TRUE(second == 0 || second == 3);
  EXPECT_EQ(palettes.GetSpotPaletteEngineId(second + 1), 15);
  EXPECT_EQ(palettes.GetSpotPaletteColorCount(second + 1), 11);
  EXPECT_EQ(palettes.FindSpotPaletteByEngineId(kMissingPalette), -1);
  EXPECT_EQ(palettes.GetSpotPaletteEngineId(5), 0);

  ColorRecord color = ColorRecord::Spot(kInstalledPalette, 0, 100);
  // A refused index must be reported; the palette's last index is 9.
  EXPECT_FALSE(SetSpotColorIndex(color, 10));
  EXPECT_TRUE(SetSpotColorIndex(color, 9));
  EXPECT_EQ(color, ColorRecord::Spot(kInstalledPalette, 9, 100));
}

TEST(SpotPalettes, WithoutPluginsEveryColourIsBlack) {
  const SpotPalettes none("C:\\windows");
  EXPECT_EQ(none.GetSpotPaletteCount(), 0);
  // Preset to a nonzero value, so that the checks prove the query writes its result even without a
  // palette.
  uint32_t value = 1;
  EXPECT_EQ(none.GetSpotPaletteColor(0, SpotColorQuery{3}, 0, value), 0);
  EXPECT_EQ(value, 0x64000000u);
  none.GetSpotPaletteColor(0, SpotColorQuery::ColorRef, 0, value);
  EXPECT_EQ(value, 0u);
}

}  // namespace
}  // namespace tvn::test
