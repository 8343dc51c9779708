/*
 * Draws small drawings through the exported functions and checks the pixels, the ink bounds and
 * the view that a call leaves behind. OpenDrawing holds the loaded drawing and Canvas the device
 * context drawn on. The view is state of the open drawing: a draw sets it, and later draws with
 * TVN_MAP_VIEW and queries for rectangles use it, so the order of calls within a test matters.
 * Play turns a returned metafile back into pixels, so that recordings can be compared with direct
 * drawing.
 */
#include <cmath>

#include "api/host.h"
#include "support/metafile_bytes.h"
#include "support/threads.h"

namespace tvn::test {
namespace {

// Four times as wide as high.
Drawing Banner() { return OnePage({Patch(PxBox(10, 20, 50, 30), kRed).Named("banner")}); }

Drawing Varied() {
  return OnePage({
      Oval(PxBox(0, 0, 60, 40)).Filled(GradientFill{kRed, kBlue}).Stroked(Wide(kGreen, Px(3))),
      Group({Star({Px(70), Px(40)}, Px(25), 5, 40), Line({0, Px(60)}, {Px(90), Px(50)})})
          .Filled(kBlue)
          .Transformed(Turning(10)),
  });
}

TEST(Draw, FitsAndCentresTheContentsAndRemembersTheView) {
  // The banner is 40 by 10 pixels, so a canvas of 200 by 100 allows a scale of min(200 / 40, 100 /
  // 10) = 5. It becomes 200 by 50, with 25 rows free above and below.
  const OpenDrawing d(Banner());
  Canvas canvas(200, 100);
  ASSERT_TRUE(d.Draw(canvas, TVN_MAP_FIT_CENTER));
  EXPECT_TRUE(IsNear(canvas.InkBounds(), {0, 25, 199, 75}));
  EXPECT_TRUE(IsNear(d.RectOf(d.Find("banner")), {0, 25, 200, 75}));
  EXPECT_EQ(GetCurrentScalePercentage(d), 499);
  // The offset is the banner's scaled corner less its place on the canvas, in logical units: 10 *
  // 5 - 0 = 50 across and 20 * 5 - 25 = 75 down.
  POINT offset;
  ASSERT_TRUE(GetCurrentViewOffset(d, &offset));
  EXPECT_NEAR(offset.x, Px(50), 20);
  EXPECT_NEAR(offset.y, Px(75), 20);

  Canvas tall(400, 50);
  // The scale is again 5, from 50 / 10, with (400 - 200) / 2 = 100 columns free on each side.
  // TVN_MAP_KEEP_VIEW leaves the earlier view in force, so the rectangle asked for next is still
  // that on the first canvas.
  ASSERT_TRUE(d.Draw(tall, TVN_MAP_FIT_CENTER | TVN_MAP_KEEP_VIEW));
  EXPECT_TRUE(IsNear(tall.InkBounds(), {100, 0, 300, 49}));
  EXPECT_TRUE(IsNear(d.RectOf(d.Find("banner")), {0, 25, 200, 75}));

  RECT size;
  DWORD resolution = 0;
  ASSERT_TRUE(GetSymbolUnion(d, canvas.dc(), &size, &resolution));
  EXPECT_TRUE(IsNear(AsRect(size), {0, 0, 40, 10}, 0));
  EXPECT_EQ(resolution, 96u);
  ASSERT_TRUE(GetSymbolUnionLogical(d, &size));
  EXPECT_TRUE(IsNear(AsRect(size), PxBox(0, 0, 40, 10), 2));
}

TEST(Draw, ScalesByPercentAndByTheView) {
  const OpenDrawing d(Banner());
  Canvas canvas(200, 100);
  // With TVN_DRAW_MAP_ONLY the call returns FALSE and leaves no ink, but it does set the view: the
  // draw by TVN_MAP_VIEW that follows doubles 10, 20, 50, 30 to 20, 40, 100, 60.
  EXPECT_FALSE(d.Draw(canvas, TVN_MAP_PERCENT, TVN_DRAW_ATTRIBUTES | TVN_DRAW_MAP_ONLY, 200));
  EXPECT_EQ(canvas.InkCount(), 0);
  ASSERT_TRUE(d.Draw(canvas, TVN_MAP_VIEW));
  EXPECT_TRUE(IsNear(canvas.InkBounds(), {20, 40, 100, 60}));
  d.Draw(canvas, TVN_MAP_PERCENT, 0, 29);
  EXPECT_EQ(GetCurrentScalePercentage(d), 28);

  const RECT sliver{0, 0, 1, 100};
  // Fitting 40 pixels into a width of 1 would take a scale of 1 / 40. The rectangle read
  // afterwards is that of full size at the page's own place, so no such tiny scale is left in the
  // view.
  DrawPage(d, canvas.dc(), &sliver, nullptr, 0, 0, TVN_MAP_FIT_CENTER, 0);
  EXPECT_TRUE(IsNear(d.RectOf(d.Find("banner")), {10, 20, 50, 30}));
}

TEST(Draw, BackgroundAndMasterPageFollowTheFlags) {
  Drawing drawing = Banner();
  drawing.master_pages = {{.layers = {{{Patch(PxBox(0, 0, 20, 25), kBlue)}}}}};
  drawing.master_pages[0].style.fill = Fill(SolidFill{kGreen});
  const OpenDrawing d(drawing);
  Canvas canvas(60, 40);
  using Colors = std::array<COLORREF, 3>;  // Of the background, the master's patch, the overlap.
  const auto colors = [&](DWORD flags) {
    EXPECT_TRUE(d.Draw(canvas, TVN_MAP_ACTUAL_SIZE, flags));
    return Colors{canvas.At(55, 5), canvas.At(5, 5), canvas.At(15, 23)};
  };
  EXPECT_EQ(colors(3), (Colors{kGreen, kBlue, kRed}));
  EXPECT_EQ(colors(1), (Colors{kWhite, kWhite, kRed}));
  // With flag 2 alone nothing is filled: the three points stay white and all ink is black. The
  // outline of the banner is about 100 pixels long and that of the master's patch about 90, so
  // more than 150 needs both.
  EXPECT_EQ(colors(2), (Colors{kWhite, kWhite, kWhite}));
  EXPECT_EQ(canvas.Count(kBlack), canvas.InkCount());
  EXPECT_GT(canvas.InkCount(), 150);

  DWORD type;
  COLORREF fore, back;
  // The page's own colour goes before the master's fill. A gradient reads back as a solid fill,
  // while a hatch takes the page's colour away, so that GetPageColor fails and the master's green
  // returns.
  EXPECT_TRUE(SetPageColor(d, TVN_FILL_GRADIENT, kBlack, 0) &&
              GetPageColor(d, &type, &fore, &back));
  EXPECT_EQ(type, DWORD{TVN_FILL_SOLID});
  EXPECT_EQ(fore, kBlack);
  EXPECT_EQ(colors(3), (Colors{kBlack, kBlue, kRed}));
  EXPECT_TRUE(SetPageColor(d, TVN_FILL_HATCH, kBlack, 0));
  EXPECT_FALSE(GetPageColor(d, &type, &fore, &back));
  EXPECT_EQ(colors(3), (Colors{kGreen, kBlue, kRed}));

  // A master page without a fill leaves the background as it is, not black.
  Drawing unfilled = drawing;
  unfilled.master_pages[0].style.fill = {};
  EXPECT_TRUE(OpenDrawing(unfilled).Draw(canvas));
  EXPECT_EQ(canvas.InkCount(), canvas.Count(kRed) + canvas.Count(kBlue));
  EXPECT_EQ(canvas.At(5, 5), kBlue);

  drawing.master_pages[0].properties.visible = false;
  // This drawing still has the green fill, so red ink alone shows that a hidden master page
  // withholds its background as well as its symbols.
  OpenDrawing(drawing).Draw(canvas);
  EXPECT_EQ(canvas.InkCount(), canvas.Count(kRed));
}

TEST(Draw, ClipsAndLeavesTheDeviceContextAsItWas) {
  const OpenDrawing d(Banner());
  Canvas canvas(60, 40);
  // The host's origin and mapping mode must not shift the picture, since the rectangles passed to
  // DrawPage are taken as device pixels.
  SetViewportOrgEx(canvas.dc(), 7, 9, nullptr);
  SetMapMode(canvas.dc(), MM_LOENGLISH);
  const RECT whole = Whole(canvas), clip{20, 0, 30, 25};
  ASSERT_TRUE(DrawPage(d, canvas.dc(), &whole, &clip, 0, 1, TVN_MAP_ACTUAL_SIZE, 0));
  EXPECT_TRUE(IsNear(canvas.InkBounds(), {20, 20, 30, 25}));
  POINT origin;
  GetViewportOrgEx(canvas.dc(), &origin);
  EXPECT_EQ(origin.y, 9);
  EXPECT_EQ(GetMapMode(canvas.dc()), MM_LOENGLISH);
  // SaveDC returns the level it saves at, so 1 means that the draw left no saved state behind.
  EXPECT_EQ(SaveDC(canvas.dc()), 1);

  // The host's own clip region bounds the clip too, and is in force again afterwards.
  Canvas clipped(60, 40), expected(60, 40);
  // The region begins at column 25 and the clip ends at 30, which leaves 5 by 5 pixels of the
  // banner, 25 in all, hence the bound of 20.
  IntersectClipRect(clipped.dc(), 25, 0, 60, 40);
  ASSERT_TRUE(DrawPage(d, clipped.dc(), &whole, &clip, 0, 1, TVN_MAP_ACTUAL_SIZE, 0));
  const RECT both{25, 0, 30, 25};
  ASSERT_TRUE(DrawPage(d, expected.dc(), &whole, &both, 0, 1, TVN_MAP_ACTUAL_SIZE, 0));
  EXPECT_GT(expected.InkCount(), 20);
  EXPECT_EQ(clipped.Differences(expected), 0);
  EXPECT_FALSE(PtVisible(clipped.dc(), 24, 5));
}

// Symbols outside the clip are passed over, and those that reach into it are drawn whole.
TEST(Draw, AClipRectangleChangesNothingWithinIt) {
  const OpenDrawing d(Varied());
  const RECT zoomed{-150, -100, 250, 200}, whole{0, 0, 100, 100}, part{30, 40, 70, 80};
  Canvas free(100, 100), clipped(100, 100), partly(100, 100);
  ASSERT_TRUE(DrawPage(d, free.dc(), &zoomed, nullptr, 0, 1, TVN_MAP_FIT_CENTER, 0));
  ASSERT_TRUE(DrawPage(d, clipped.dc(), &zoomed, &whole, 0, 1, TVN_MAP_FIT_CENTER, 0));
  ASSERT_TRUE(DrawPage(d, partly.dc(), &zoomed, &part, 0, 1, TVN_MAP_FIT_CENTER, 0));
  ASSERT_GT(free.InkCount(), 1000);
  EXPECT_EQ(clipped.Differences(free), 0);
  int inside = 0, outside = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      const bool within = x >= part.left && x < part.right && y >= part.top && y < part.bottom;
      (within ? inside : outside) += partly.At(x, y) != (within ? free.At(x, y) : kWhite);
    }
  }
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(outside, 0);
}

TEST(Draw, HiddenLayersAndSymbolsOnlyOnRequest) {
  const OpenDrawing d(
      {.pages = {{.layers = {{{Patch(PxBox(0, 0, 9, 9), kRed),
                               Patch(PxBox(0, 0, 10, 5), kGreen).Named("s").Hidden()}},
                             {{Patch(PxBox(10, 0, 19, 9), kBlue)}, Name("", false)}}}}});
  Canvas canvas(40, 40);
  const RECT whole = Whole(canvas);
  EXPECT_FALSE(DrawLayer(d, canvas.dc(), 2, &whole, 1, FALSE));
  EXPECT_FALSE(DrawSymbol(d, d.Find("s"), canvas.dc(), &whole, 1, TVN_MAP_VIEW, FALSE));
  EXPECT_EQ(canvas.InkCount(), 0);
  EXPECT_TRUE(DrawLayer(d, canvas.dc(), 2, &whole, 1, TRUE));
  // The page has no layer 9, yet the call succeeds and the red patch of layer 1 appears.
  EXPECT_TRUE(DrawLayer(d, canvas.dc(), 9, &whole, 1, FALSE));
  EXPECT_EQ(canvas.At(5, 5), kRed);
  EXPECT_EQ(canvas.At(15, 5), kBlue);

  canvas.Clear();
  // The symbol is fitted and centred in spite of TVN_MAP_ACTUAL_SIZE: 10 by 5 in 40 by 40 gives a
  // scale of 4, a size of 40 by 20 and 10 rows free above.
  EXPECT_TRUE(DrawSymbol(d, d.Find("s"), canvas.dc(), &whole, 1, TVN_MAP_ACTUAL_SIZE, TRUE));
  EXPECT_TRUE(IsNear(canvas.InkBounds(), {0, 10, 39, 30}));
  EXPECT_EQ(GetCurrentScalePercentage(d), 399);
  EXPECT_FALSE(GetLayerVisibleFlag(d, 2) || GetSymbolVisibleFlag(d, d.Find("s")));
}

// Plays and frees a returned picture, filling the canvas or, when `fitted`, fitted into it and
// centred as a drawing is; gives its extents.
CSize Play(HGLOBAL block, const Canvas& canvas, bool fitted = false) {
  // Locals are destroyed in reverse order: the device context is restored, the metafile deleted,
  // the block unlocked and only then freed. Keep that order, since `picture` points into the
  // locked block.
  const UniqueGlobal owner(block);
  const ScopedGlobalLock lock(block);
  if (!lock) return {};
  const auto& picture = *reinterpret_cast<const METAFILEPICT*>(lock.bytes().data());
  const UniqueMetafile metafile(picture.hMF);
  const ScopedSaveDc saved(canvas.dc());
  // SetViewportExtEx has no effect in the default MM_TEXT mode, so the picture's own mode has to
  // be set before it.
  SetMapMode(canvas.dc(), picture.mm);
  CSize size{canvas.width(), canvas.height()};
  // Keeps the proportions that filling the canvas would lose. For extents of 6000 by 12000 on 300
  // by 300 the scale is min(0.05, 0.025) = 0.025, the size 150 by 300 and the origin 75, 0.
  if (fitted) {
    const double scale =
        std::min(1.0 * canvas.width() / picture.xExt, 1.0 * canvas.height() / picture.yExt);
    size = {static_cast<int32_t>(std::lround(picture.xExt * scale)),
            static_cast<int32_t>(std::lround(picture.yExt * scale))};
    SetViewportOrgEx(canvas.dc(), (canvas.width() - size.cx) / 2, (canvas.height() - size.cy) / 2,
                     nullptr);
  }
  SetViewportExtEx(canvas.dc(), size.cx, size.cy, nullptr);
  EXPECT_TRUE(PlayMetaFile(canvas.dc(), picture.hMF));
  return {picture.xExt, picture.yExt};
}

TEST(Draw, RecordsAMetafileOfTrueSize) {
  const OpenDrawing d(OnePage({Patch({Mm(100), Mm(100), Mm(500), Mm(300)}, kRed),
                               Patch({Mm(500), Mm(100), Mm(900), Mm(300)}, kBlue).Named("right")}));
  Canvas canvas(80, 20);
  CSize extent = Play(DrawPageAsMetafile(d, nullptr), canvas);
  EXPECT_NEAR(extent.cx, 80000, 100);
  EXPECT_NEAR(extent.cy, 20000, 100);
  EXPECT_NEAR(canvas.Count(kRed), 800, 70);
  EXPECT_NEAR(canvas.Count(kBlue), 800, 70);

  // A symbol asked for by itself is recorded though hidden, and the picture takes its size alone,
  // so blue covers all 80 * 20 = 1600 pixels.
  SetSymbolVisibleFlag(d, d.Find("right"), FALSE);
  extent = Play(DrawPageAsMetafile(d, d.Find("right")), canvas);
  EXPECT_NEAR(extent.cx, 40000, 100);
  EXPECT_NEAR(canvas.Count(kBlue), 1600, 110);
}

TEST(Draw, ADrawingTooLargeForSixteenBitsStillFillsItsMetafile) {
  // Coordinates in a Windows metafile are 16 bits wide and end at 32767, while this page is 800000
  // hundredths of a millimetre across. The records need coarser units, and the extents beside them
  // state the true size.
  const OpenDrawing d(OnePage(
      {Patch({Mm(-4000), 0, 0, Mm(2000)}, kRed), Patch({0, 0, Mm(4000), Mm(2000)}, kBlue)}));
  Canvas canvas(80, 20);
  const CSize extent = Play(DrawPageAsMetafile(d, nullptr), canvas);
  EXPECT_NEAR(extent.cx, 800000, 200);
  EXPECT_NEAR(extent.cy, 200000, 200);
  EXPECT_NEAR(canvas.Count(kRed), 800, 70);
  EXPECT_NEAR(canvas.Count(kBlue), 800, 70);
}

TEST(Draw, AClippedFillSurvivesInAShrunkenMetafile) {
  const Symbol diamond = Star({}, Mm(50), 4).Filled(kRed).Stroked(NoPen{});
  // The clip keeps the upper half of the diamond, a triangle 100 mm wide and 50 mm high. At one
  // pixel to the millimetre that is 100 * 50 / 2 = 2500 pixels, so the recorded picture must have
  // the clipped size.
  const OpenDrawing d(OnePage({Group({diamond}).Clipped({Mm(-50), Mm(-50), Mm(50), 0})}));
  Canvas canvas(100, 50);
  Play(DrawPageAsMetafile(d, nullptr), canvas);
  EXPECT_NEAR(canvas.Count(kRed), 2500, 200);
}

TEST(Draw, AnEmbeddedPictureIsRecordedAsItIsPlayed) {
  const CRect bounds{0, 0, Mm(80), Mm(80)};
  const Drawing drawing =
      OnePage({Make(PictureBody{RichMetafile(), bounds}).Transformed(Shifting(Mm(30), Mm(20)))});
  for (const FileForm form : kFileForms) {
    const OpenDrawing d(drawing, form);
    Canvas played(300, 300), recorded(300, 300);
    ASSERT_TRUE(d.Draw(played, TVN_MAP_FIT_CENTER));
    EXPECT_GT(played.InkCount(), 20000);
    const CSize extent = Play(DrawPageAsMetafile(d, nullptr), recorded);
    EXPECT_NEAR(extent.cx, 8000, 100);
    EXPECT_NEAR(extent.cy, 8000, 100);
    for (const Canvas* canvas : {&played, &recorded}) {
      // The text is there, but its smoothed edges differ.
      const int ink = canvas->InkCount();
      // Blanks the area of the text so that the rest can be compared closely. More than 1000
      // pixels must vanish, or the text was not there.
      PatBlt(canvas->dc(), 140, 250, 160, 35, WHITENESS);
      EXPECT_GT(ink - canvas->InkCount(), 1000);
    }
    EXPECT_LT(recorded.Differences(played, 2), 100);
  }
}

// Filled shapes in a window that does not begin at the origin, none of them symmetric, so that a
// picture moved, stretched or turned over shows.
Bytes LopsidedMetafile() {
  // A record holds its function's arguments in reverse, so the window begins at x 10, y 20 and the
  // rectangle is 10, 20, 55, 50; the points of the polygon and polyline keep x before y. Objects
  // are numbered in the order of their creation: 0 is the empty pen, 1 the red brush, 2 the green
  // brush and 3 the blue pen.
  return MetafileBytes()
      .Add(META_SETWINDOWORG, {20, 10})
      .Add(META_SETWINDOWEXT, {100, 100})
      .Add(META_CREATEPENINDIRECT, {PS_NULL, 0, 0, 0, 0})
      .Add(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0xff, 0, 0})
      .Add(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0xff00, 0, 0})
      .Add(META_CREATEPENINDIRECT, {PS_SOLID, 4, 0, 0, 0xff})
      .Add(META_SELECTOBJECT, {0})
      .Add(META_SELECTOBJECT, {1})
      .Add(META_RECTANGLE, {50, 55, 20, 10})
      .Add(META_SELECTOBJECT, {2})
      .Add(META_POLYGON, {3, 70, 70, 110, 70, 110, 120})
      .Add(META_SELECTOBJECT, {3})
      .Add(META_POLYLINE, {3, 20, 115, 45, 85, 60, 110})
      .Finish();
}

TEST(Draw, AnEmbeddedPictureIsRecordedInItsBounds) {
  struct Case {
    const char* name;
    CRect bounds;
    std::optional<CSize> extents;
    Matrix matrix;
  };
  // The last case halves the width, doubles the height and turns the picture over: 5..65 across
  // becomes 11.5..41.5 with the shift, and -60..-10 down becomes 20..120.
  const Case cases[] = {
      {"away", {Mm(30), Mm(20), Mm(110), Mm(100)}, {}, {}},
      {"stretched", {Mm(-40), Mm(10), Mm(20), Mm(130)}, CSize{3000, 5000}, {}},
      {"mirrored", {Mm(30), Mm(20), Mm(110), Mm(100)}, CSize{-8000, 8000}, Scaling(-1, 1)},
      {"flipped", {Mm(5), Mm(-60), Mm(65), Mm(-10)}, {}, Scaling(0.5, -2).Then(Shifting(Mm(9), 0))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OpenDrawing d(OnePage(
        {Make(PictureBody{.metafile = LopsidedMetafile(), .bounds = c.bounds, .extents = c.extents})
             .Transformed(c.matrix)}));
    Canvas played(300, 300), exported(300, 300), hosted(300, 300);
    ASSERT_TRUE(d.Draw(played, TVN_MAP_FIT_CENTER));
    EXPECT_GT(played.InkCount(), 5000);
    Play(DrawPageAsMetafile(d, nullptr), exported, /*fitted=*/true);
    // The host's own recording, in the pixels of its box.
    const HDC host = CreateMetaFileA(nullptr);
    const RECT box = Whole(hosted);
    // Not an ASSERT, since CloseMetaFile has to run in either case to end the recording and
    // release its device context.
    EXPECT_TRUE(DrawPage(d, host, &box, nullptr, 0, TVN_DRAW_ATTRIBUTES | TVN_DRAW_MASTER_PAGE,
                         TVN_MAP_FIT_CENTER, 100));
    const UniqueMetafile hosted_metafile(CloseMetaFile(host));
    ASSERT_TRUE(PlayMetaFile(hosted.dc(), hosted_metafile.get()));
    for (const Canvas* recorded : {&exported, &hosted}) {
      // The recording's coordinates are whole units of about a pixel here.
      EXPECT_LT(recorded->Differences(played, 2), 300);
      EXPECT_NEAR(recorded->Count(kRed), played.Count(kRed), played.Count(kRed) / 20);
      EXPECT_NEAR(recorded->Count(kGreen), played.Count(kGreen), played.Count(kGreen) / 20);
    }
  }
}

// A picture without bounds has nowhere to be played, and so nowhere to be drawn.
TEST(Draw, AnEmbeddedPictureWithoutBoundsIsNotRecorded) {
  const OpenDrawing d(OnePage(
      {Patch({0, 0, Mm(50), Mm(50)}, kBlue),
       Make(PictureBody{
           .metafile = LopsidedMetafile(), .bounds = kEmptyRect, .extents = CSize{5000, 5000}})}));
  Canvas played(100, 100), exported(100, 100);
  ASSERT_TRUE(d.Draw(played, TVN_MAP_FIT_CENTER));
  Play(DrawPageAsMetafile(d, nullptr), exported, /*fitted=*/true);
  for (const Canvas* canvas : {&played, &exported}) {
    EXPECT_GT(canvas->Count(kBlue), 9000);
    EXPECT_EQ(canvas->Count(kRed) + canvas->Count(kGreen), 0);
  }
}

TEST(Draw, AShapeThatAsksForEndlessWorkIsCutShortAndTheNextIsWhole) {
  const WidePen hatched_dashes{.fill = HatchFill{{{300, 1}}}, .nib = {Px(3), Px(3)}, .dash = 3};
  // The star comes first on the page, so its work has to be cut off for the oval to be reached. It
  // ends near column 35, within the 45 that are blanked below, and the oval begins near 50.
  const Symbol endless = Star({Px(20), Px(20)}, Px(15), 65535, 10).Stroked(hatched_dashes);
  const Symbol next =
      Oval(PxBox(50, 0, 90, 40)).Filled(GradientFill{kRed, kBlue}).Stroked(Wide(kGreen, Px(3)));
  Canvas expected(100, 40), canvas(100, 40);
  ASSERT_TRUE(OpenDrawing(OnePage({next})).Draw(expected));
  const OpenDrawing both(OnePage({endless, next}));
  EXPECT_TRUE(both.Draw(canvas));
  EXPECT_GT(canvas.InkCount(), expected.InkCount());
  PatBlt(canvas.dc(), 0, 0, 45, 40, WHITENESS);
  EXPECT_EQ(canvas.Differences(expected), 0);
}

TEST(Draw, AnEmptyPageHasNoSize) {
  const OpenDrawing d(OnePage({Group({})}));
  Canvas canvas(20, 20);
  EXPECT_TRUE(d.Draw(canvas, TVN_MAP_FIT_CENTER));
  RECT size;
  EXPECT_TRUE(GetSymbolUnionLogical(d, &size));
  EXPECT_EQ(AsRect(size), CRect{});
  // Accepts 1 to 99, so the extent is positive but below a millimetre when there is nothing to
  // draw.
  EXPECT_NEAR(Play(DrawPageAsMetafile(d, nullptr), canvas).cx, 50, 49);
  EXPECT_EQ(canvas.InkCount(), 0);
}

TEST(Draw, TheStatusCallbackStopsOnlyItsOwnThread) {
  struct Callback {
    // A result of zero stops the drawing. With 2 left the first call gives 1 and the second 0, so
    // red and green are drawn and blue is not.
    static int CALLBACK CountDown(void* left) { return --*static_cast<int*>(left); }
  };
  const OpenDrawing d(OnePage({Patch(PxBox(0, 0, 9, 9), kRed), Patch(PxBox(10, 0, 19, 9), kGreen),
                               Patch(PxBox(20, 0, 29, 9), kBlue)}));
  Canvas canvas(30, 10);
  int left = 2;
  EXPECT_TRUE(SetDrawStatusCallback(Callback::CountDown, &left));
  RunOnThreads({[&] {
    EXPECT_FALSE(SetDrawStatusCallback(nullptr, nullptr));
    EXPECT_TRUE(d.Draw(canvas));
  }});
  EXPECT_FALSE(d.Draw(canvas));
  EXPECT_EQ(canvas.At(15, 5), kGreen);
  EXPECT_EQ(canvas.At(25, 5), kWhite);
  left = 1;
  EXPECT_FALSE(DrawPageAsMetafile(d, nullptr));
  // The callback was given a pointer to the local `left`, so it has to be removed before the test
  // ends.
  EXPECT_TRUE(SetDrawStatusCallback(nullptr, nullptr));
  EXPECT_TRUE(d.Draw(canvas));
}

TEST(Draw, BothFormsGiveTheSamePictureOnAnyThreadAndLeakNothing) {
  Canvas expected(100, 80);
  ASSERT_TRUE(OpenDrawing(Varied()).Draw(expected, TVN_MAP_FIT_CENTER));
  EXPECT_GT(expected.InkCount(), 2000);
  // Counted after the first draw, so that objects kept from then on are not taken for leaks.
  const int objects = CountGdiObjects();
  const auto job = [&](FileForm form) {
    // `form` is copied because the job runs after this function has returned; `expected` is
    // shared, and the jobs only read it.
    return [&expected, form] {
      const OpenDrawing d(Varied(), form);
      Canvas canvas(100, 80);
      for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(d.Draw(canvas, TVN_MAP_FIT_CENTER));
        EXPECT_EQ(canvas.Differences(expected), 0);
      }
    };
  };
  RunOnThreads({job(FileForm::Riff), job(FileForm::Compound)});
  EXPECT_EQ(CountGdiObjects(), objects);
  EXPECT_EQ(GetPaletteEntries(UniquePalette(GetDrawingPalette()).get(), 0, 0, nullptr), 236u);
}

}  // namespace
}  // namespace tvn::test
