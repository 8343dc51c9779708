// Contexts on real device contexts.
#include <gtest/gtest.h>

#include "render/attributes/color_pen.h"
#include "render/attributes/solid_fill.h"
#include "render/context_guards.h"
#include "render/engine_settings.h"
#include "render/metafile_context.h"
#include "render/offscreen_context.h"
#include "render/window_context.h"
#include "support/canvas.h"

namespace tvn::test {
namespace {

// These tests draw one shared picture through the contexts made for a DC, a metafile and an
// offscreen bitmap, then compare pixels on in-memory canvases. The direct drawing or the
// region-clipped one serves as the reference, with a slack of 1 in the comparison. Further tests
// cover contexts whose device could not be made, and count GDI objects before and after repeated
// use.
constexpr int kSide = 200;

// The shapes stay inside a square of kSide, and the guard puts the fill and pen in force only
// until the function returns. Other tests probe fixed points of this picture, so moving a shape
// means revisiting their coordinates.
void DrawEveryPrimitive(CRenderContext& context) {
  const CSolidFill red(EngineColorRed);
  const CColorPen blue(kSolidLineStyle, EngineColorBlue);
  const ScopedAttributes attributes(context, red, blue);
  const auto wave = [](int32_t y) {
    return PointArray{{110, y}, {135, y - 25}, {165, y + 25}, {190, y}};
  };
  context.DrawRectangle({5, 5, 45, 35});
  context.DrawRoundRect({55, 5, 95, 35}, {16, 16});
  context.DrawEllipse({5, 45, 45, 75});
  context.DrawArc({55, 45, 95, 85}, {95, 65}, {75, 85}, true, false, /*pie=*/true);
  context.DrawRegularPolygon({25, 115}, {25, 95}, 5, false);
  context.DrawStar({75, 115}, {75, 93}, 5, 9);
  context.DrawLine({5, 150}, {95, 195});
  context.DrawPolyline(wave(30), true);
  context.DrawBezier(wave(75), false);
  context.DrawSmoothCurve(wave(120), false, CurveMode::ReachBothEnds);
  context.DrawBSpline(wave(165), false, CurveMode::ReachBothEnds);
}

TEST(ContextForms, AMetafileIsSignedAndPlaysBackWhatWasDrawn) {
  Canvas direct(kSide, kSide);
  DrawEveryPrimitive(*CRenderContext::CreateForDC(direct.dc()));
  // The star's centre shows the fill, and the rectangle's corner shows the pen.
  EXPECT_EQ(direct.At(75, 115), kRed);
  EXPECT_EQ(direct.At(5, 5), kBlue);

  CMetafileRenderContext recorder;
  EXPECT_TRUE(recorder.caps().IsMetafile());
  // Opening is refused while a recording is under way, and must leave that recording usable for
  // the drawing that follows.
  EXPECT_FALSE(recorder.Open(nullptr));
  DrawEveryPrimitive(recorder);
  const UniqueMetafile metafile = recorder.Detach();
  ASSERT_TRUE(metafile);
  // The first call handed the metafile to the caller, so nothing is left to detach.
  EXPECT_FALSE(recorder.Detach());

  // A null buffer asks only for the size. The 18-byte header and 4-byte record size put the
  // signature at offset 22; its three 2-byte words, 46 characters and closing null make 53 bytes.
  std::string bytes(GetMetaFileBitsEx(metafile.get(), 0, nullptr), '\0');
  GetMetaFileBitsEx(metafile.get(), bytes.size(), bytes.data());
  // After the header and the record's size: an escape, a comment, 47 bytes.
  EXPECT_EQ(bytes.substr(22, 53),
            std::string("\x26\x06\x0f\0\x2f\0TVNI: created by Torvanique, Inc. Tvngre v1.00", 53));

  Canvas played(kSide, kSide);
  ASSERT_TRUE(PlayMetaFile(played.dc(), metafile.get()));
  EXPECT_EQ(played.Differences(direct, /*slack=*/1), 0);
}

TEST(ContextForms, ASoftwareClipMatchesARegion) {
  const auto draw = [](Canvas& canvas, bool in_software) {
    // Set before the clips are made and, being declared first, restored after the context is gone.
    const ScopedValue setting(GetEngineSettings().force_xis_clipping, in_software);
    const auto context = CRenderContext::CreateForDC(canvas.dc());
    const ScopedClip disc(*context, kAreaPath, [&] { context->DrawCircle({100, 100}, 92); });
    // Narrows the disc rather than replacing it, so both clips must combine alike in either mode.
    const ScopedClip band(*context, CRect{15, 0, 170, kSide});
    EXPECT_EQ(context->clip_device() != nullptr, in_software);
    DrawEveryPrimitive(*context);
  };
  Canvas by_region(kSide, kSide);
  Canvas by_software(kSide, kSide);
  draw(by_region, false);
  draw(by_software, true);
  // This point is inside the filled rectangle but about 113 from the disc's centre, beyond its
  // radius of 92, so it stays blank.
  EXPECT_EQ(by_region.At(20, 20), kWhite);
  EXPECT_EQ(by_region.At(75, 115), kRed);
  EXPECT_EQ(by_software.Differences(by_region, /*slack=*/1), 0);
}

TEST(ContextForms, NoDashStyleVanishesUnderASoftwareClip) {
  const ScopedValue setting(GetEngineSettings().force_xis_clipping, true);
  for (const uint32_t style : {5, 6, 43, 44}) {
    Canvas canvas(100, 10);
    const CColorPen pen(style, EngineColorBlue);
    const auto context = CRenderContext::CreateForDC(canvas.dc());
    // The line runs on to 99, so ink past 79 would show that the clip was ignored.
    const ScopedClip clip(*context, CRect{0, 0, 79, 9});
    context->SetPen(&pen);
    context->DrawLine({0, 5}, {99, 5});
    EXPECT_GT(canvas.Count(kBlue), 10) << style;
    EXPECT_LE(canvas.InkBounds().right, 79) << style;
  }
}

TEST(ContextForms, AnOffscreenContextHasAColourBitmapOfItsOwn) {
  Canvas canvas(10, 10);
  const auto like = CRenderContext::CreateForDC(canvas.dc());
  COffscreenRenderContext offscreen(*like, 50, 40);
  ASSERT_TRUE(offscreen.IsReady());
  DrawEveryPrimitive(offscreen);
  // A new memory DC starts with a monochrome bitmap, which could not give back red.
  EXPECT_EQ(GetPixel(offscreen.dc(), 20, 20), kRed);
  // The bitmap is 50 wide, so column 50 is the first outside it.
  EXPECT_EQ(GetPixel(offscreen.dc(), 50, 20), CLR_INVALID);
  EXPECT_EQ(canvas.InkCount(), 0);
}

TEST(ContextForms, AFormThatCannotBeMadeDrawsNothing) {
  CMetafileRenderContext recorder("Q:\\no such\\file.wmf");
  const auto unknown = CRenderContext::CreateDC("no such driver", "no such device");
  // Built from a context without a device, so it has none either.
  COffscreenRenderContext offscreen(*unknown, 10, 10);
  for (CRenderContext* context : std::array<CRenderContext*, 3>{&recorder, &*unknown, &offscreen}) {
    EXPECT_EQ(context->device(), nullptr);
    // Drawing without a device counts as success, so callers need not check for one first.
    EXPECT_TRUE(context->DrawRectangle({0, 0, 5, 5}));
  }
  EXPECT_FALSE(offscreen.IsReady());
  EXPECT_FALSE(recorder.Detach());
}

TEST(ContextForms, NoFormLeaksAGdiObject) {
  const auto use_every_form = [] {
    const auto display = CRenderContext::CreateDC("display");
    CWindowRenderContext window(GetDesktopWindow());
    EXPECT_TRUE(window.AttachWindow(nullptr));
    COffscreenRenderContext offscreen(*display, 20, 20);
    CMetafileRenderContext recorder;
    for (auto* context :
         std::array<CRenderContext*, 4>{&*display, &window, &offscreen, &recorder}) {
      ASSERT_NE(context->device(), nullptr);
      // The contexts are destroyed with this clip still set, so their cleanup must release it too.
      context->BeginClipPath(kAreaPath);  // Left in force.
      context->DrawRectangle({0, 0, 9, 9});
      context->EndClipPath();
      DrawEveryPrimitive(*context);
    }
  };
  // A first pass lets objects that are created once and kept come into being before the count is
  // taken.
  use_every_form();
  const int before = CountGdiObjects();
  for (int i = 0; i < 3; ++i) use_every_form();
  EXPECT_EQ(CountGdiObjects(), before);
}

}  // namespace
}  // namespace tvn::test
