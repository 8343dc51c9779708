/*
 * Checks that engine settings read from the registry fall back to defaults or are brought into
 * range, and that the render engine lives from its first user to its last. The settings tests keep
 * a scratch registry in scope while they store values and read them. The engine test stops and
 * restarts state that the whole process shares, so it ends with the engine running again.
 */
#include "render/engine.h"

#include <gtest/gtest.h>

#include "render/engine_settings.h"
#include "support/canvas.h"
#include "support/scratch_registry.h"

namespace tvn::test {
namespace {

const std::string kSection = "Software\\Torvanique\\Vellumin\\6.0\\Tvngre";

TEST(EngineSettings, MissingAndUselessValuesGiveTheDefaults) {
  const ScratchRegistry registry(HKEY_CURRENT_USER);
  // The first pass reads before anything is stored, the second with zero resolutions and a text in
  // place of a number.
  for (const bool stored : {false, true}) {
    if (stored) {
      registry.Set(kSection, "MetafileResolution", 0);
      registry.Set(kSection, "WMFGradientRes", 0);
      registry.Set(kSection, "CMYKUndercolorRemoval", "too long");
    }
    const EngineSettings settings = ReadEngineSettings();
    EXPECT_EQ(settings.metafile_resolution, 300);
    EXPECT_EQ(settings.wmf_gradient_res, 100);
    // Tells the fallback of 100 from a stored 100, for which the next test expects false.
    EXPECT_TRUE(settings.wmf_gradient_res_defaulted);
    EXPECT_EQ(settings.cmyk_undercolor_removal, -15);
    EXPECT_TRUE(settings.wmf_image_fill);
    EXPECT_TRUE(settings.ps_exclude_drivers.empty());
  }
}

TEST(EngineSettings, StoredValuesAreClampedCutAndSplit) {
  const ScratchRegistry registry(HKEY_CURRENT_USER);
  registry.Set(kSection, "CMYKBlackGeneration", 250);
  // Stored as 4294967046, which has to be read back as signed to become -250 and then -100.
  registry.Set(kSection, "CMYKUndercolorRemoval", static_cast<uint32_t>(-250));
  registry.Set(kSection, "MetafileResolution", 600);
  registry.Set(kSection, "WMFGradientRes", 100);
  registry.Set(kSection, "WMFImageFill", 0);
  // The low byte is zero, so a test of that byte alone would give false.
  registry.Set(kSection, "ForceXISClipping", 0x100);
  registry.Set(kSection, "PSExcludeDrivers", "one,two");
  registry.Set(kSection, "DefaultFont", std::string(100, 'x'));

  const EngineSettings settings = ReadEngineSettings();
  EXPECT_EQ(settings.cmyk_black_generation, 100);
  EXPECT_EQ(settings.cmyk_undercolor_removal, -100);
  EXPECT_EQ(settings.metafile_resolution, 600);
  EXPECT_FALSE(settings.wmf_gradient_res_defaulted);
  EXPECT_FALSE(settings.wmf_image_fill);
  EXPECT_TRUE(settings.force_xis_clipping);
  EXPECT_EQ(settings.ps_exclude_drivers, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(settings.default_font, std::string(80, 'x'));
}

TEST(Engine, RunsFromItsFirstUserToItsLast) {
  const HDC memory_dc = ScopedEngineMemoryDC().dc();
  ASSERT_NE(memory_dc, nullptr);
  { const EngineUseCounter another_user; }
  // The same handle shows that the use that came and went above did not restart the engine.
  EXPECT_EQ(ScopedEngineMemoryDC().dc(), memory_dc);

  StopRenderEngine();
  EXPECT_EQ(ScopedEngineMemoryDC().dc(), nullptr);
  // The baseline for a user that is both first and last: it must leave no GDI object behind.
  const int stopped = CountGdiObjects();
  { const EngineUseCounter only_user; }
  EXPECT_EQ(CountGdiObjects(), stopped);

  StartRenderEngine();
  EXPECT_TRUE(EngineScreenCaps().IsDisplay());
  EXPECT_EQ(EnginePalette(), nullptr);
  EXPECT_GT(EngineFontList().Total(), 0u);
  EXPECT_EQ(EngineSystemFontSpec().Face(), "System");
}

}  // namespace
}  // namespace tvn::test
