/*
 * Checks the capabilities that a probe derives from a driver's answers, the kind of device and the
 * engine's settings. A FakeDriver supplies the answers, so the device context can be null. Flags
 * are compared as whole bit sets, so a flag too many fails as surely as one missing.
 */
#include "render/devices/device_probe.h"

#include <gtest/gtest.h>

#include "base/scope_guard.h"
#include "render/devices/fake_driver.h"
#include "render/engine_settings.h"

namespace tvn::test {
namespace {

using enum DriverEscape;

uint32_t FlagsOf(DeviceTechnology technology, const FakeDriver& driver) {
  return ProbeDeviceCaps(nullptr, technology, driver).flags.bits();
}

TEST(DeviceProbe, ReadsAPostScriptPrinter) {
  FakeDriver driver;
  driver.capabilities = {{HORZRES, 2400},        {VERTRES, 3150},         {LOGPIXELSY, 300},
                         {CURVECAPS, CC_CHORD},  {LINECAPS, LC_POLYLINE}, {NUMFONTS, 35},
                         {RASTERCAPS, RC_BITBLT}};
  driver.answers = {{GetTechnology, Bytes().Text("PostScript")},
                    {GetPhysicalPageSize, Bytes().Point({2550, 3300})},
                    {GetPrintingOffset, Bytes().Point({75, -1})},
                    {ExtDeviceCaps, Bytes().U32(7)}};
  for (auto escape : {SetLineCap, SetLineJoin, SetMiterLimit, ClipToPath, SetPolyMode}) {
    // Indexing adds an empty answer, which is enough for the fake driver to report the escape as
    // supported.
    driver.answers[escape];
  }
  const DeviceCaps caps = ProbeDeviceCaps(nullptr, DeviceTechnology::RasterPrinter, driver);
  EXPECT_TRUE(caps.is_postscript);
  EXPECT_EQ(caps.size_pixels, (CSize{2400, 3150}));
  EXPECT_EQ(caps.physical_page, (CSize{2550, 3300}));
  // The driver's offset of -1 comes out as 0.
  EXPECT_EQ(caps.printing_offset, (CPoint{75, 0}));
  EXPECT_EQ(caps.flags.bits(), 0x3ee313u);

  // Without inclusive paths there are no clip paths either; line styles need all three escapes.
  driver.answers[ExtDeviceCaps] = Bytes().U32(3);
  // Without its entry the escape is reported as unsupported. Both changes together clear the three
  // bits of 0x2300 from the value above.
  driver.answers.erase(SetLineJoin);
  EXPECT_EQ(FlagsOf(DeviceTechnology::RasterPrinter, driver), 0x3ec013u);
}

TEST(DeviceProbe, TheKindOfDeviceDecidesShapesAndFonts) {
  FakeDriver driver;
  // No capability is set, so each reads as 0 and the flags come from the technology alone.
  EXPECT_EQ(FlagsOf(DeviceTechnology::Display, driver), 0x1e40d9u);
  EXPECT_EQ(FlagsOf(DeviceTechnology::Plotter, driver), 0x124000u);
  driver.answers[GetTechnology] = Bytes().Text("WPS");
  EXPECT_EQ(FlagsOf(DeviceTechnology::RasterPrinter, driver), 0x164000u);
  EXPECT_EQ(FlagsOf(DeviceTechnology::Metafile, driver), 0x1e8400u);
}

TEST(DeviceProbe, AMetafileIsTheScreenAtItsOwnResolution) {
  FakeDriver screen;
  screen.capabilities = {{HORZRES, 1024}, {VERTRES, 768}, {LOGPIXELSX, 96}, {LOGPIXELSY, 96}};
  DeviceCaps caps = ProbeDeviceCaps(nullptr, DeviceTechnology::Metafile, screen);
  // 1024 * 300 / 96 = 3200, and 768 * 300 / 96 = 2400.
  EXPECT_EQ(caps.size_pixels, (CSize{3200, 2400}));
  EXPECT_EQ(caps.pixels_per_inch, (CSize{300, 300}));

  const ScopedValue huge(GetEngineSettings().metafile_resolution, 250'000'000);
  caps = ProbeDeviceCaps(nullptr, DeviceTechnology::Metafile, screen);
  // Unlimited, the width would be 1024 * 250,000,000 / 96, some 2.67 billion and beyond an
  // int32_t. Both sides shrink alike, which keeps 4 to 3, and the millimetres follow the reduced
  // size: 8 inches are 203.
  EXPECT_EQ(caps.size_pixels, (CSize{2'000'000'000, 1'500'000'000}));
  EXPECT_EQ(caps.size_mm, (CSize{203, 152}));
}

}  // namespace
}  // namespace tvn::test
