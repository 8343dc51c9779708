/*
 * Draws frames and DIBs filled with repeatable noise onto canvases and compares what lands there
 * with colors computed here from the source. `Target` joins a canvas to a render context: its
 * `Draw` goes straight to `DrawFrameImage`, while other tests call the context's `DrawImage` to
 * bring in view matrices and the software clip. Rectangles here include their right and bottom
 * edges, so {0, 0, 49, 49} is 50 pixels wide. One test draws nothing and only asks how bands would
 * reach a device context.
 */
#include "render/images/image_output.h"

#include <gtest/gtest.h>

#include "base/scope_guard.h"
#include "geometry/rects.h"
#include "raster/frame_dib.h"
#include "render/engine_settings.h"
#include "render/images/image_holder.h"
#include "render/render_context.h"
#include "support/canvas.h"

namespace tvn {
namespace {

using test::Canvas;

std::unique_ptr<Frame> NoiseFrame(FRMDATATYPE type, int width, int height) {
  auto frame = FrameOpen(type, width, height, 0);
  uint32_t state = 1;
  // The state starts at 1 and wraps at 32 bits, so a given type and size yields the same bytes in
  // each run. The top byte is taken because the low bits of such a generator repeat in short
  // cycles; the first byte is 1015568748 >> 24 = 60.
  for (uint8_t& byte : frame->pixels) byte = (state = state * 1664525 + 1013904223) >> 24;
  return frame;
}

CImageHolder Held(std::unique_ptr<Frame> frame) {
  CFrameImage image;
  image.Attach(std::move(frame));
  return CImageHolder(image);
}

COLORREF ColorAt(const Frame& frame, int x, int y) {
  RgbColor color = LoadPixel(FrameDepth(frame), FramePointerRaw(frame, y).data(), x);
  // With a color map, the loaded red value is an index, so the map needs an entry for whatever
  // byte the noise gives.
  if (!frame.color_map.empty()) color = frame.color_map[color.red];
  return RGB(color.red, color.green, color.blue);
}

// A canvas with a context that takes device pixels.
struct Target : Canvas {
  // As the base, the canvas is built before `context` and destroyed after it, so the device
  // context is there for as long as the context is attached.
  Target(int width, int height) : Canvas(width, height, RGB(1, 2, 3)) {
    context.AttachDC(dc());
    context.SetFlags(DrawFlag::Output | DrawFlag::DeviceSpace);
  }
  bool Draw(const Frame& frame, const CRect& destination) {
    ImageBandState state;
    return DrawFrameImage(state, frame, destination, {0, 0, frame.width - 1, frame.height - 1},
                          dc(), context, nullptr, kEmptyRect);
  }
  CRenderContext context;
};

TEST(ImageOutput, FramesOfEveryTypeAreScaledToTheNearestPixel) {
  using enum FRMDATATYPE;
  bool with_map = false;
  for (FRMDATATYPE type : {LineArt, Grey, Indexed, Indexed, Rgb555, Rgb, Cmyk}) {
    auto frame = NoiseFrame(type, 15, 12);
    // `std::exchange` gives false for the first Indexed and true for the second, so that type is
    // drawn once without a map and once with one.
    if (type == Indexed && std::exchange(with_map, true)) {
      frame->color_map = CompleteColorMap(FrameCreateFixedColorMap());
    }
    for (const int thirds : {3, 9, 1}) {
      const int width = 5 * thirds, height = 4 * thirds;
      Target target(50, 40);
      ASSERT_TRUE(target.Draw(*frame, {2, 1, 1 + width, height}));
      EXPECT_EQ(target.InkCount(), width * height);
      for (int i = 0; i < width * height; ++i) {
        // The source pixel under the centre of x is (3x + 1) / thirds, truncated. At 9 thirds, x =
        // 2 gives 7 / 9 = 0 and x = 3 gives 10 / 9 = 1; at 1 third, x = 0 gives 1, the middle of
        // three.
        const int x = i % width, y = i / width;
        ASSERT_EQ(target.At(2 + x, 1 + y),
                  ColorAt(*frame, (3 * x + 1) / thirds, (3 * y + 1) / thirds))
            << int(type) << " at " << thirds << " thirds, pixel " << i;
      }
    }
  }
}

// Where the clip cuts the destination from `first` .. `last` to `low` .. `high`, the source pixel
// that shows at `at`: each source edge moves by the cut's share of the destination times the
// source's extent, truncated, the far edge's share taken of what the near edge left; the rest is
// stretched over what stays.
int SourcePixelUnderClip(int first, int last, int source_last, int low, int high, int at) {
  // Take 0 .. 49 cut to 1 .. 30. In doubles 1 / 49 * 49 falls just short of 1, so source_first
  // stays 0. The far cut is 19 / 48 * 49 = 19.4, which lowers source_last to 30, and 31 source
  // pixels share 30 places. Neither division is by zero while low <= high and both lie within the
  // destination.
  int source_first = 0;
  if (first < low) {
    source_first += static_cast<int>(double(low - first) / (last - first) * source_last);
    first = low;
  }
  if (high < last) {
    source_last -=
        static_cast<int>(double(last - high) / (last - first) * (source_last - source_first));
    last = high;
  }
  const double step = double(source_last - source_first + 1) / (last - first + 1);
  return source_first + static_cast<int>((at - first + 0.5) * step);
}

TEST(ImageOutput, TheClipRectangleCutsTheSourceWithTheDestination) {
  const auto frame = NoiseFrame(FRMDATATYPE::Rgb, 50, 50);
  // Cut at 1 of 49, the source's left edge stays at 0: one source column fewer shows.
  for (const CRect& clip :
       {CRect{1, 2, 30, 48}, {49, 0, 60, 60}, {-9, -9, 60, 0}, {15, 13, 38, 34}, {0, 0, 49, 49}}) {
    SCOPED_TRACE(testing::Message() << clip.left << ' ' << clip.top);
    Target target(50, 50);
    target.context.SetDeviceClipRect(clip);
    ASSERT_TRUE(target.Draw(*frame, {0, 0, 49, 49}));
    CRect shown;
    // SourcePixelUnderClip needs a cut that lies inside the destination, hence the intersection:
    // {-9, -9, 60, 0} leaves just row 0.
    IntersectRects(shown, clip, {0, 0, 49, 49});
    for (int i = 0; i < 2500; ++i) {
      const int x = i % 50, y = i / 50;
      const COLORREF expected =
          shown.Contains({x, y})
              ? ColorAt(*frame, SourcePixelUnderClip(0, 49, 49, shown.left, shown.right, x),
                        SourcePixelUnderClip(0, 49, 49, shown.top, shown.bottom, y))
              : RGB(1, 2, 3);
      ASSERT_EQ(target.At(x, y), expected) << x << ' ' << y;
    }
  }
  // Guards the test itself: an unclipped drawing would show source pixel 1 here, and the cut one
  // shows pixel 0.
  EXPECT_NE(SourcePixelUnderClip(0, 49, 49, 1, 30, 1), 1);
}

TEST(ImageOutput, VeryWideImagesAreCutNotSqueezed) {
  const auto frame = NoiseFrame(FRMDATATYPE::Rgb, 20000, 2);
  Target target(16400, 2);
  target.context.SetDeviceClipRect(kOpenRect);
  // The destination is as wide as the source, so x shows source column x + 100. Only 16384 columns
  // are drawn, the first 100 of them left of the canvas, and the ink ends at 16383 - 100 = 16283.
  ASSERT_TRUE(target.Draw(*frame, {-100, 0, 19899, 1}));
  EXPECT_EQ(target.InkBounds(), (CRect{0, 0, 16283, 1}));
  for (int x : {0, 10815, 10816, 16283}) EXPECT_EQ(target.At(x, 1), ColorAt(*frame, x + 100, 1));
  // This destination is 2^32 columns wide, which 32 bits cannot hold; the call must still succeed.
  EXPECT_TRUE(target.Draw(*frame, {kInt32Min, 0, kInt32Max, 1}));
}

TEST(ImageOutput, AHugelyEnlargedDibShowsTheRightPixelsAtOnce) {
  const auto frame = NoiseFrame(FRMDATATYPE::Rgb, 100, 2);
  const CImageHolder dib(*CDibImage::FromPackedDib(FrameToDIB(*frame)));
  Target target(20, 20);
  // Column 30 begins at x = 10, and row 1 at y = 10.
  const CRect destination{10 - 300000, 10 - 1000000000, 9 + 700000, 9 + 1000000000};
  ASSERT_TRUE(target.context.DrawImage(destination, SRCCOPY, dib));
  // A source column is 1000000 / 100 = 10000 pixels wide, so the four samples at 8 and 11 surround
  // the corner where columns 29 and 30 meet rows 0 and 1.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(target.At(8 + i % 2 * 3, 8 + i / 2 * 3), ColorAt(*frame, 29 + i % 2, i / 2));
  }
}

TEST(ImageOutput, PollsEvery81RowsAndKeepsTheHostsClip) {
  const auto frame = NoiseFrame(FRMDATATYPE::Grey, 4, 200);
  Target target(4, 200);
  // GDI leaves out the right and bottom edges, so columns 0 and 1 stay open, and drawing must not
  // widen that.
  IntersectClipRect(target.dc(), 0, 0, 2, 200);
  EXPECT_TRUE(target.Draw(*frame, {0, 0, 3, 199}));
  EXPECT_EQ(target.InkBounds(), (CRect{0, 0, 1, 199}));

  target.Clear();
  target.context.SetContinueHook([](CRenderContext&) { return false; });
  // A hook that declines makes the drawing fail, but the 81 rows already output, 0 to 80, remain.
  EXPECT_FALSE(target.Draw(*frame, {0, 0, 3, 199}));
  EXPECT_EQ(target.InkBounds(), (CRect{0, 0, 1, 80}));
}

// A bitmap in memory takes band after band into one bitmap of its own kind, which is as fast as
// drawing directly and three times as fast as a new bitmap for each band.
TEST(ImageOutput, BandsReachEachKindOfDeviceContextTheirOwnWay) {
  using enum BandOutputMode;
  const Canvas memory(4, 4);
  EXPECT_EQ(ImageBandOutputMode(memory.dc()), ReusedBitmap);
  const HDC screen = ::GetDC(nullptr);
  EXPECT_EQ(ImageBandOutputMode(screen), Direct);
  ::ReleaseDC(nullptr, screen);
  const HDC recorder = ::CreateMetaFileA(nullptr);
  EXPECT_EQ(ImageBandOutputMode(recorder), NewBitmap);
  {
    // The setting is shared by the engine, so it is changed for this block alone; the check above
    // relies on it being on.
    const ScopedValue direct(GetEngineSettings().use_alternate_blt, false);
    EXPECT_EQ(ImageBandOutputMode(recorder), Direct);
  }
  ::DeleteMetaFile(::CloseMetaFile(recorder));
}

TEST(ImageOutput, AFrameAndItsDibDrawAlikeThroughTheContext) {
  const CImageHolder frame = Held(NoiseFrame(FRMDATATYPE::Rgb, 10, 5));
  const CImageHolder dib(*frame.ToDib());
  Target a(40, 30), b(40, 30);
  for (const auto& [target, image] : {std::pair{&a, &frame}, {&b, &dib}}) {
    target->context.SetFlags(DrawFlag::Output);
    CAffineMatrix shift;
    shift.tx = 3;
    target->context.SetViewMatrix(shift);
    // The source rectangle reaches past the image and is trimmed without rescaling: source pixel
    // (9, 4) lands at (12, 4), moved only by the shift of 3.
    EXPECT_TRUE(
        target->context.DrawImage({0, 0, 9, 4}, SRCCOPY, *image, CRect{-5, -5, 10000, 10000}));
    EXPECT_TRUE(target->context.DrawImage({0, 10, 11, 13}, SRCCOPY, *image, CRect{2, 1, 7, 2}));
    // Collecting bounds paints nothing, so the ink checked below ends at x = 11 + 3 = 14 and y =
    // 13. The bounds themselves come back without the shift.
    target->context.SetFlags(DrawFlag::CollectBounds);
    EXPECT_TRUE(target->context.DrawImage({20, 20, 29, 24}, SRCCOPY, *image));
    EXPECT_EQ(target->context.GetAccumulatedBounds(), (CRect{20, 20, 29, 24}));
  }
  EXPECT_EQ(a.InkBounds(), (CRect{3, 0, 14, 13}));
  EXPECT_EQ(a.At(12, 4), ColorAt(*frame.GetFrame()->frame(), 9, 4));
  EXPECT_EQ(a.Differences(b), 0);
}

TEST(ImageOutput, ImagesAndCopiesStayInsideASoftwareClip) {
  const CImageHolder image = Held(NoiseFrame(FRMDATATYPE::Rgb, 20, 20));
  Target whole(20, 20), drawn(20, 20), copied(20, 20);
  ASSERT_TRUE(whole.context.DrawImage({0, 0, 19, 19}, SRCCOPY, image));
  for (Target* target : {&drawn, &copied}) {
    // A clip of two shapes is beyond the device.
    target->context.BeginClipPath(Flags<PathFlag>::FromBits(3));
    target->context.DrawRectangle({2, 2, 8, 17});
    target->context.DrawRectangle({12, 5, 17, 9});
    ASSERT_TRUE(target->context.EndClipPath());
    ASSERT_TRUE(target->context.clip_device());
  }
  EXPECT_TRUE(drawn.context.DrawImage({0, 0, 19, 19}, SRCCOPY, image));
  EXPECT_TRUE(copied.context.BlitContext({0, 0, 19, 19}, SRCCOPY, &whole.context));
  EXPECT_EQ(drawn.Differences(copied), 0);
  // (10, 7) lies between the two shapes, so a clip to their common bounding box would fail here.
  EXPECT_EQ(drawn.At(10, 7), RGB(1, 2, 3));
  EXPECT_GT(drawn.InkCount(), 100);
  // Inside the clip the pixels equal the unclipped drawing, and outside they keep the background,
  // so the two differ exactly where there is no ink.
  EXPECT_EQ(drawn.Differences(whole), 400 - drawn.InkCount());
}

}  // namespace
}  // namespace tvn
