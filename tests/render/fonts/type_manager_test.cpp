/*
 * Checks what the ATM wrappers answer with nothing bound, with a module that lacks the entry
 * points and with type_manager.dll, and how outlines, metrics and the font list make use of it.
 * BindAtm sets a binding that outlives the call, so the fixture drops it after each test. The last
 * test goes the whole way, from an added font resource through the rebuilt list to a traced glyph.
 */
#include "render/fonts/type_manager.h"

#include <gtest/gtest.h>

#include "geometry/rects.h"
#include "render/engine.h"
#include "render/fonts/glyph_outline.h"
#include "render/fonts/window_dc.h"
#include "render/window_context.h"

namespace tvn::test {
namespace {

class TypeManager : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(module_, nullptr); }
  // Runs before module_ is destroyed, so that no entry point stays bound in a library already
  // unloaded.
  void TearDown() override { BindAtm(nullptr); }
  void SetRunning(bool on) { FindEntryPoint<void WINAPI(int)>(module_.get(), "SetRunning")(on); }
  static int OutlineResult() { return AtmGetOutline(nullptr, 'A', {}, {}, nullptr); }

  UniqueModule module_{::LoadLibraryA("type_manager.dll")};
};

TEST_F(TypeManager, AnswersWithFailureValuesUnlessItIsThereAndRunning) {
  LOGFONTA font{};
  SetFaceOf(font, "System");
  EXPECT_FALSE(LoadAtm());
  // A module that is loaded but not running is refused, and the wrappers go on as if there were
  // none.
  SetRunning(false);
  EXPECT_FALSE(BindAtm(module_.get()));
  EXPECT_EQ(OutlineResult(), kAtmNotLoaded);
  EXPECT_FALSE(IsAtmFont(font));

  EXPECT_TRUE(BindAtm(::GetModuleHandleA("gdi32.dll")));  // Has none of the entry points.
  // Binding succeeds even so; each call then reports the missing entry with a code of its own.
  EXPECT_EQ(OutlineResult(), kAtmEntryMissing);
  EXPECT_FALSE(IsAtmFont(font));

  SetRunning(true);
  EXPECT_TRUE(BindAtm(module_.get()));
  EXPECT_TRUE(IsAtmFont(font));
}

TEST_F(TypeManager, OutlinesAreRoundedTurnedDownwardAndClosed) {
  ASSERT_TRUE(BindAtm(module_.get()));
  const ScopedWindowDc screen(nullptr);
  DeviceTextMetrics metrics;
  // Puts the baseline at 1000 - 200 = 800, with y counted downward: a point 600 above it lands on
  // 200.
  metrics.height = 1000;
  metrics.descent = 200;
  // A start and three Bezier segments of three points each. The straight edges repeat their ends
  // as controls, the middle segment is the curve, and the last one leads back to the start.
  const PolygonList expected{{{-1, 801},
                              {-1, 801},
                              {401, 800},
                              {401, 800},
                              {500, 600},
                              {300, 200},
                              {0, 200},
                              {0, 200},
                              {-1, 801},
                              {-1, 801}}};
  EXPECT_EQ(GetAtmGlyphOutline(screen.get(), 'A', metrics, true), expected);

  const auto flat = GetAtmGlyphOutline(screen.get(), 'A', metrics, false);
  ASSERT_TRUE(flat && flat->size() == 1);
  EXPECT_GT(flat->front().size(), 8u);
  // The curve reaches about 427, its first control 500.
  EXPECT_LT(BoundsOfPolygons(*flat).right, 450);  // The controls are not on the curve.
  EXPECT_EQ(GetAtmGlyphOutline(screen.get(), 0xe9, metrics, true), std::nullopt);
}

TEST_F(TypeManager, ClaimsOnlyItsOwnFacesAndNeverTrueType) {
  ASSERT_TRUE(BindAtm(module_.get()));
  const auto claimed = [](std::string_view face, BYTE kind) {
    LOGFONTA font{};
    SetFaceOf(font, face);
    TEXTMETRICA metrics{};
    metrics.tmPitchAndFamily = kind;
    return ConvertTextMetrics(metrics, font).flags.Has(MetricsFlag::Atm);
  };
  EXPECT_TRUE(claimed("System", TMPF_DEVICE));
  // The TrueType bit outweighs a face that ATM would claim.
  EXPECT_FALSE(claimed("System", TMPF_TRUETYPE));
  EXPECT_FALSE(claimed("Other", TMPF_DEVICE));
}

TEST_F(TypeManager, ItsFacesAreListedAndTracedByIt) {
  constexpr char kRasterFont[] = "Z:/usr/share/wine/fonts/vgasys.fon";
  ASSERT_TRUE(::AddFontResourceA(kRasterFont)) << "needs a font that is not TrueType";
  const ScopeExit remove([&] { ::RemoveFontResourceA(kRasterFont); });
  ASSERT_TRUE(BindAtm(module_.get()));
  CWindowRenderContext context(nullptr);
  // Taken before the rebuild, so that the shared list gets its former entries back. Destruction
  // runs in reverse, so this happens before the font resource is removed.
  const ScopedValue saved_list(EngineFontList());
  EngineFontList().BuildFontList(context.dc());
  ASSERT_EQ(EngineFontList().FindGroup("System"), FontGroup::Atm);

  context.SetCharFormat(CFontSpec({0, 2000}, FW_BOLD, 0, false, false, false, "System", 0));
  const auto glyph = GetGlyphOutlinePolygons(context, {.code = 'A', .realize = true});
  ASSERT_TRUE(glyph);
  // The points of the outline tested above, controls included, run from -1 to 500, which is 501;
  // here they span twice that. GDI has no outline to give for a raster font, so the glyph must
  // come from ATM.
  EXPECT_EQ(BoundsOfPolygons(glyph->contours).Width(), 2 * 501);
}

}  // namespace
}  // namespace tvn::test
