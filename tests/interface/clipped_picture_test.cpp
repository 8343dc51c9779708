// A metafile picture in a clipped group keeps to the clip whether GDI clips it or the software
// clip does, and looks the same either way.
#include <gtest/gtest.h>

#include <vector>

#include "base/scope_guard.h"
#include "interface/fitted_view.h"
#include "render/engine_settings.h"
#include "support/canvas.h"
#include "support/host_view.h"
#include "support/metafile_bytes.h"
#include "support/scene/artwork.h"
#include "support/scene/drawing_file.h"
#include "support/scene/scene.h"
#include "tvnkelp.h"

namespace tvn::test {
namespace {

using namespace scene;

Canvas DrawInClippedGroup(const Symbol& member) {
  const Drawing drawing =
      OnePage({Group({member}).Clipped(kGroupClip), Box(kArea).Filled(NoFill{}).Stroked(NoPen{})});
  const TempFile file(RiffFile(drawing));
  TvnDrawing* loaded = LoadDrawing(file.path());
  EXPECT_TRUE(loaded);
  const ScopeExit free([&] { FreeDrawing(loaded); });
  Canvas canvas(kWidth, kHeight, kUntouched);
  EXPECT_TRUE(DrawView(loaded, canvas));
  return canvas;
}

int ChangedOutside(const Canvas& drawn, const Canvas& clip) {
  int changed = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      changed += clip.At(x, y) == kUntouched && drawn.At(x, y) != kUntouched;
    }
  }
  return changed;
}

// Converted, the picture's edges may move by a pixel, and the software clip keeps the right and
// bottom edges of its box, which a region leaves out. Beyond that, its text is drawn as outlines,
// and a one-bit bitmap's white is left transparent.
TEST(ClippedPicture, KeepsToTheClipAndLooksAlikeOnBothPaths) {
  struct Case {
    const char* name;
    PictureBody picture;
    int differences;  // Where the other draw has no pixel of the colour within one pixel.
  };
  const Case cases[] = {
      {"across the clip's left and bottom edges", Sailboat({Mm(4), Mm(30), Mm(34), Mm(58)}), 2},
      {"with a negative extent",
       {Sailboat({}).metafile, {Mm(30), Mm(28), Mm(58), Mm(56)}, 0, CSize{2800, -2800}},
       2},
      {"of every kind of record, at twice its extents, across the top and right",
       {RichMetafile(), {Mm(40), Mm(2), Mm(76), Mm(38)}, 0, CSize{1800, 1800}},
       250},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.name);
    std::vector<Canvas> drawn;
    for (const bool in_software : {false, true}) {
      const ScopedValue setting(GetEngineSettings().force_xis_clipping, in_software);
      // What the clip lets a fill paint.
      const Canvas clip = DrawInClippedGroup(Box(kArea).Filled(kBlack).Stroked(NoPen{}));
      drawn.push_back(DrawInClippedGroup(Make(one.picture)));
      EXPECT_GT(drawn.back().InkCount(), 1500) << in_software;
      EXPECT_EQ(ChangedOutside(drawn.back(), clip), 0) << in_software;
    }
    EXPECT_LE(drawn[1].Differences(drawn[0], 1), one.differences);
  }
}

}  // namespace
}  // namespace tvn::test
