#include "render/devices/metafile_player.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "base/byte_order.h"
#include "base/handles.h"
#include "geometry/rects.h"
#include "render/devices/edge_rows.h"

namespace tvn {
namespace {

using Words = std::span<const int16_t>;

constexpr double kPixelsPerStep = WorkMeter::kPixelsPerStep;

// A record holds its call's arguments in reverse order: a point is y and then x, a box bottom,
// right, top and left; only arrays of points keep x before y. These are positions, in words,
// among the parameters.
constexpr size_t kPolylinePoints = 1;    // After the number of points.
constexpr size_t kPolygonCount = 0;      // The number of polygons; a point count each follows.
constexpr size_t kBoxWords = 4;          // The box ends the parameters of the box figures.
constexpr size_t kTextLength = 0;        // Of TEXTOUT.
constexpr size_t kExtTextLength = 2;     // Of EXTTEXTOUT, after the position.
constexpr size_t kStretchExtent = 6;     // After the raster operation and the source rectangle.
constexpr size_t kStretchDibExtent = 7;  // After those and the colour use.
constexpr size_t kBitBltExtent = 4;      // After the raster operation and the source point.
constexpr size_t kPatBltExtent = 2;      // After the raster operation.
constexpr size_t kFloodColour = 0;       // Of FLOODFILL; the start point follows it.
constexpr size_t kExtFloodColour = 1;    // Of EXTFLOODFILL, after the fill's kind.

// The high byte of a record's function is its number of parameters, where that is fixed.
size_t ParameterCount(uint16_t function) { return HIBYTE(function); }

// Prices the records of one playing, in steps, under the device context's state at the time. It
// runs inside a callback of GDI's, and so takes no memory but to walk a flood fill.
class Player {
 public:
  Player(HDC dc, const CRect& surface, const CRect& device, WorkMeter& meter)
      : dc_(dc), surface_(surface), device_(device), meter_(meter) {}

  static int CALLBACK Play(HDC dc, HANDLETABLE* objects, METARECORD* record, int count,
                           LPARAM player) {
    // A size of two words, the function and its parameters; aligned to 16 bits only.
    constexpr size_t kFunctionAt = 2, kHeadWords = 3;
    const auto* const head = reinterpret_cast<const int16_t*>(record);
    const Words words =
        From({head, LoadLittle<uint32_t>(reinterpret_cast<const uint8_t*>(head))}, kHeadWords);
    const auto function = static_cast<uint16_t>(head[kFunctionAt]);
    const std::span<const HGDIOBJ> handles(objects->objectHandle,
                                           static_cast<size_t>(std::max(count, 0)));
    if (reinterpret_cast<Player*>(player)->Admit(function, words, handles)) {
      ::PlayMetaFileRecord(dc, objects, record, count);
    } else if (function == META_LINETO) {
      const CPoint end = PointAt(words, 0);
      ::MoveToEx(dc, end.x, end.y, nullptr);
    }
    return TRUE;
  }

 private:
  static int32_t At(Words words, size_t index) { return index < words.size() ? words[index] : 0; }
  static Words From(Words words, size_t index) {
    return words.last(words.size() - std::min(index, words.size()));
  }
  static CPoint PointAt(Words words, size_t index) {
    return {At(words, index + 1), At(words, index)};
  }

  bool Admit(uint16_t function, Words words, std::span<const HGDIOBJ> objects) {
    constexpr double kPriceless = 0x1p63;
    const std::optional<double> steps = Price(function, words, objects);
    if (!steps) return false;
    // Playing a record takes a call of GDI's at least, whatever it does.
    const double all = *steps + WorkMeter::kStepsPerDeviceCall;
    return meter_.Pay(all < kPriceless ? static_cast<uint64_t>(all) : UINT64_MAX);
  }

  // Nothing for a record that cannot show; 0 for one that only changes the state.
  std::optional<double> Price(uint16_t function, Words words,
                              std::span<const HGDIOBJ> objects) const {
    const auto region = [&](size_t index) {
      const auto slot = static_cast<uint16_t>(At(words, index));
      return slot < objects.size() ? static_cast<HRGN>(objects[slot]) : nullptr;
    };
    switch (function) {
      case META_POLYGON:
      case META_POLYLINE:
        return PriceFigure(From(words, kPolylinePoints), function == META_POLYGON);
      case META_POLYPOLYGON: {
        const auto polygons = static_cast<uint16_t>(At(words, kPolygonCount));
        const Words sizes = From(words, kPolygonCount + 1);
        return PriceFigure(From(sizes, polygons), true,
                           sizes.first(std::min<size_t>(polygons, sizes.size())));
      }
      case META_LINETO:
        return PriceLineTo(words);
      case META_RECTANGLE:
      case META_ROUNDRECT:
      case META_ELLIPSE:
      case META_ARC:
      case META_PIE:
      case META_CHORD:
        return PriceBox(From(words, ParameterCount(function) - kBoxWords),
                        function != META_RECTANGLE);
      case META_TEXTOUT:
        return PriceText(At(words, kTextLength));
      case META_EXTTEXTOUT:
        return PriceText(At(words, kExtTextLength));
      case META_STRETCHBLT:
      case META_DIBSTRETCHBLT:
        return PriceStretch(From(words, kStretchExtent));
      case META_STRETCHDIB:
        return PriceStretch(From(words, kStretchDibExtent));
      case META_BITBLT:
      case META_DIBBITBLT:
        return PriceStretch(From(words, kBitBltExtent));
      case META_PATBLT:
        return PricePatBlt(From(words, kPatBltExtent));
      case META_FLOODFILL:
      case META_EXTFLOODFILL:
        return PriceFloodFill(function == META_FLOODFILL ? kFloodColour : kExtFloodColour, words);
      case META_CREATEREGION:
        return PriceNewRegion(words);
      case META_SELECTCLIPREGION:
        return PriceClip() + PriceRegion(region(0), false);
      case META_SELECTOBJECT:
        // Selecting a region selects it as the clip.
        return ::GetObjectType(region(0)) == OBJ_REGION
                   ? PriceClip() + PriceRegion(region(0), false)
                   : 0;
      case META_PAINTREGION:
      case META_INVERTREGION:
      case META_FILLREGION:
        return PriceRegion(region(function == META_FILLREGION ? 1 : 0), true);
      case META_FRAMEREGION:
        // GDI frames a region by combining it with copies of itself moved by the frame's width.
        return PriceRegion(region(3), true) * kFrameCombinations;
      case META_INTERSECTCLIPRECT:
      case META_EXCLUDECLIPRECT:
      case META_OFFSETCLIPRGN:
        return PriceClip();
    }
    return 0;
  }

  // GDI combines regions rectangle by rectangle.
  static constexpr double kRectanglesPerStep = 1;
  static constexpr double kFrameCombinations = 5;

  // Of a region that the record's scans describe, as GDI makes it: by adding each rectangle of the
  // scans in turn to the region that the ones before it made.
  static double PriceNewRegion(Words words) {
    // Two words for each rectangle at most, after those of the region's header.
    const double rectangles = static_cast<double>(words.size()) / 2;
    return rectangles * rectangles / 2 / kRectanglesPerStep;
  }

  static double CountRectangles(HRGN region) {
    constexpr size_t kHeader = sizeof(RGNDATAHEADER);
    const DWORD bytes = region ? ::GetRegionData(region, 0, nullptr) : 0;
    return bytes > kHeader ? static_cast<double>(bytes - kHeader) / sizeof(RECT) : 0;
  }

  // Of combining the clip with one region or rectangle; that region is saved with it too.
  double PriceClip() const {
    double rectangles = 0;
    if (::GetClipRgn(dc_, scratch_.get()) == 1) rectangles = CountRectangles(scratch_.get());
    return rectangles / kRectanglesPerStep;
  }

  // Of using a region of the metafile's; with `paints`, of painting it too, which GDI does
  // rectangle by rectangle within the surface.
  double PriceRegion(HRGN region, bool paints) const {
    if (::GetObjectType(region) != OBJ_REGION) return 0;
    double steps = CountRectangles(region) / kRectanglesPerStep;
    RECT box{};
    if (paints && ::GetRgnBox(region, &box) != ERROR) {
      steps += PixelsSeen({box.left, box.top, box.right, box.bottom}) / kPixelsPerStep;
    }
    return steps;
  }

  // Of a rectangle in logical units, those of the surface that it covers.
  double PixelsSeen(const CRect& rect) const {
    POINT corners[] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::LPtoDP(dc_, corners, std::size(corners));
    CRect seen;
    if (!IntersectRects(seen,
                        NormalizedRect({corners[0].x, corners[0].y, corners[1].x, corners[1].y}),
                        surface_)) {
      return 0;
    }
    return static_cast<double>(CountPixels(seen));
  }

  // The words are the height, the width and the position, y first. A raster operation that reads
  // the surface takes GDI some ten times as long as a fill for each pixel.
  double PricePatBlt(Words words) const {
    constexpr double kPixelsPerStepRead = 8;
    const CPoint corner = PointAt(words, 2);
    const CRect rect =
        NormalizedRect({corner.x, corner.y, corner.x + At(words, 1), corner.y + At(words, 0)});
    return PixelsSeen(rect) / kPixelsPerStepRead;
  }

  // GDI adds each run of pixels that a flood fill fills to a region, comparing it with the runs of
  // its row before it: between the teeth of a comb, a row of w pixels holds w / 2 runs and costs
  // some (w / 2)^2 steps. So a flood fill is priced by the runs that it reaches, walked on a copy
  // of the part of the surface within the clip, which it cannot leave; where the surface cannot be
  // read, as if it reached every pixel and each row were such a comb.
  std::optional<double> PriceFloodFill(size_t colour_at, Words words) const {
    constexpr double kStepsPerPixel = 8;
    constexpr double kStepsPerComparison = 2;
    // Each run is a rectangle added to the region.
    constexpr double kStepsPerRun = 16;
    if (!surface_.IsValid()) return 0;
    const double widest = (surface_.Width() + 2.0) / 2;
    const double most =
        CountPixels(surface_) * kStepsPerPixel + (surface_.Height() + 1.0) * widest * widest;

    RECT clip{};
    if (::GetClipBox(dc_, &clip) == ERROR) return most;
    const CPoint start = PointAt(words, colour_at + 2);
    POINT corners[] = {{clip.left, clip.top}, {clip.right, clip.bottom}, {start.x, start.y}};
    ::LPtoDP(dc_, corners, std::size(corners));
    CRect box;
    // The clip box's far sides lie outside it; a pixel more all round is read for the rounding.
    if (!IntersectRects(
            box,
            InflatedRect(NormalizedRect({corners[0].x, corners[0].y, corners[1].x, corners[1].y}),
                         1, 1),
            surface_) ||
        !box.Contains(CPoint{corners[2].x, corners[2].y})) {
      return 0;
    }
    if (!meter_.Pay(CountPixels(box) / kPixelsReadPerStep)) return std::nullopt;
    const auto colour =
        static_cast<COLORREF>(MAKELONG(static_cast<uint16_t>(At(words, colour_at)),
                                       static_cast<uint16_t>(At(words, colour_at + 1))));
    const bool surface = colour_at == kExtFloodColour && At(words, 0) == FLOODFILLSURFACE;
    const std::optional<FloodRuns> runs =
        WalkFlood(box, {corners[2].x, corners[2].y}, colour, surface);
    if (!runs) return most;
    return std::min(most, runs->pixels * kStepsPerPixel + runs->runs * kStepsPerRun +
                              runs->comparisons * kStepsPerComparison);
  }

  // Copying the surface and walking the copy.
  static constexpr double kPixelsReadPerStep = 2;

  struct FloodRuns {
    double pixels = 0;
    double runs = 0;
    double comparisons = 0;  // Half the square of each row's runs, summed.
  };

  // Which pixels of `box`, in device units, a flood fill can fill, row after row: those of the
  // colour `target`, or with `surface` unset those of any other; without a target, of the colour
  // at `start`. None when the surface cannot be read. It is copied a strip of rows at a time.
  std::optional<std::vector<bool>> OpenPixels(const CRect& box, CPoint start,
                                              std::optional<uint32_t> target, bool surface) const {
    constexpr int32_t kStripPixels = 1 << 18;
    const int32_t width = box.Width() + 1, height = box.Height() + 1;
    const int32_t strip = std::clamp(kStripPixels / width, 1, height);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -strip, 1, 32, BI_RGB};
    void* bits = nullptr;
    const UniqueDc copy(::CreateCompatibleDC(dc_));
    const UniqueBitmap bitmap(
        copy ? ::CreateDIBSection(copy.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr);
    if (!bitmap || !bits) return std::nullopt;
    const ScopedSelect selected(copy.get(), bitmap.get());
    // Device units, as the box is in.
    const ScopedSaveDc saved(dc_);
    if (!selected || !saved || !::SetMapMode(dc_, MM_TEXT) ||
        !::SetWindowOrgEx(dc_, 0, 0, nullptr) || !::SetViewportOrgEx(dc_, 0, 0, nullptr)) {
      return std::nullopt;
    }
    const auto* const pixels = static_cast<const uint32_t*>(bits);
    if (!target) {
      if (!::BitBlt(copy.get(), 0, 0, 1, 1, dc_, start.x, start.y, SRCCOPY)) return std::nullopt;
      ::GdiFlush();
      target = pixels[0];
    }
    std::vector<bool> open(size_t{1} * width * height);
    for (int32_t top = 0; top < height; top += strip) {
      const int32_t rows = std::min(strip, height - top);
      if (!::BitBlt(copy.get(), 0, 0, width, rows, dc_, box.left, box.top + top, SRCCOPY)) {
        return std::nullopt;
      }
      ::GdiFlush();
      const size_t first = size_t{1} * top * width;
      for (size_t i = 0; i < size_t{1} * rows * width; ++i) {
        open[first + i] = (pixels[i] == *target) == surface;
      }
    }
    return open;
  }

  // The colour as the surface holds it, read back as the copy reads it.
  std::optional<uint32_t> SurfaceColour(COLORREF colour) const {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, 1, -1, 1, 32, BI_RGB};
    void* bits = nullptr;
    const UniqueDc dot(::CreateCompatibleDC(dc_));
    const UniqueBitmap surface(dot ? ::CreateCompatibleBitmap(dc_, 1, 1) : nullptr);
    const UniqueDc copy(::CreateCompatibleDC(dc_));
    const UniqueBitmap bitmap(
        copy ? ::CreateDIBSection(copy.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr);
    if (!surface || !bitmap || !bits) return std::nullopt;
    const ScopedSelect on_surface(dot.get(), surface.get());
    const ScopedSelect on_copy(copy.get(), bitmap.get());
    if (!on_surface || !on_copy || !::SetPixelV(dot.get(), 0, 0, colour) ||
        !::BitBlt(copy.get(), 0, 0, 1, 1, dot.get(), 0, 0, SRCCOPY)) {
      return std::nullopt;
    }
    ::GdiFlush();
    return *static_cast<const uint32_t*>(bits);
  }

  // A fill of the surface's colour at `start` (with `surface`) fills while the colour is that; a
  // fill to a border fills up to the border's colour. Taking the start's own colour for the
  // surface's can only reach more than GDI does.
  std::optional<FloodRuns> WalkFlood(const CRect& box, CPoint start, COLORREF colour,
                                     bool surface) const {
    const std::optional<uint32_t> target = surface ? std::nullopt : SurfaceColour(colour);
    if (!surface && !target) return std::nullopt;
    std::optional<std::vector<bool>> copy = OpenPixels(box, start, target, surface);
    if (!copy) return std::nullopt;
    std::vector<bool>& open = *copy;
    const int32_t width = box.Width() + 1, height = box.Height() + 1;
    const auto at = [&](int32_t x, int32_t y) { return size_t{1} * y * width + x; };
    const CPoint first = start - box.TopLeft();
    std::vector<uint32_t> runs(static_cast<size_t>(height));
    FloodRuns flood;
    std::vector<CPoint> seeds{first};
    while (!seeds.empty()) {
      const CPoint seed = seeds.back();
      seeds.pop_back();
      if (!open[at(seed.x, seed.y)]) continue;
      int32_t left = seed.x, right = seed.x;
      while (left > 0 && open[at(left - 1, seed.y)]) --left;
      while (right + 1 < width && open[at(right + 1, seed.y)]) ++right;
      for (int32_t x = left; x <= right; ++x) open[at(x, seed.y)] = false;
      ++runs[static_cast<size_t>(seed.y)];
      flood.pixels += right - left + 1.0;
      ++flood.runs;
      // A seed for each stretch of open pixels above and below the run.
      for (const int32_t y : {seed.y - 1, seed.y + 1}) {
        if (y < 0 || y >= height) continue;
        for (int32_t x = left; x <= right; ++x) {
          if (open[at(x, y)] && (x == left || !open[at(x - 1, y)])) seeds.push_back({x, y});
        }
      }
    }
    for (const uint32_t row : runs) flood.comparisons += 0.5 * row * row;
    return flood;
  }

  // Pixels to a logical unit, along the axis that has more.
  double Scale() const {
    SIZE window{1, 1}, viewport{1, 1};
    ::GetWindowExtEx(dc_, &window);
    ::GetViewportExtEx(dc_, &viewport);
    return std::max(std::abs(1.0 * viewport.cx / window.cx),
                    std::abs(1.0 * viewport.cy / window.cy));
  }

  double PenWidth() const {
    LOGPEN pen{};
    ::GetObjectA(::GetCurrentObject(dc_, OBJ_PEN), sizeof pen, &pen);
    return pen.lopnStyle == PS_NULL ? 0 : std::abs(1.0 * pen.lopnWidth.x) * Scale();
  }

  // `length` is that of the outline, in logical units. A wide pen's segments are united one by one.
  std::optional<double> PriceOutline(const CRect& box, double length, double segments,
                                     bool filled) const {
    constexpr double kStepsPerNibPixel = 4;
    constexpr double kLargestCoordinate = 1 << 26;  // GDI's own have 27 bits and a sign.
    // GDI rounds the ends and corners of a wide pen with regions; one a million pixels across
    // took it minutes. A nib that wide covers any surface.
    constexpr double kWidestNib = 1 << 19;  // pixels
    const double scale = Scale(), nib = PenWidth();
    if (nib > kWidestNib) return std::nullopt;
    POINT origin{};
    ::GetWindowOrgEx(dc_, &origin);
    const double farthest =
        std::max({std::abs(1.0 * box.left - origin.x), std::abs(1.0 * box.right - origin.x),
                  std::abs(1.0 * box.top - origin.y), std::abs(1.0 * box.bottom - origin.y)});
    if (farthest * scale > kLargestCoordinate) return std::nullopt;

    POINT corners[] = {{box.left, box.top}, {box.right, box.bottom}};
    ::LPtoDP(dc_, corners, std::size(corners));
    // The viewport's origin can put the figure out of GDI's reach too.
    for (const POINT& corner : corners) {
      if (std::max(std::abs(1.0 * corner.x), std::abs(1.0 * corner.y)) > kLargestCoordinate) {
        return std::nullopt;
      }
    }
    const CRect pixels = NormalizedRect({corners[0].x, corners[0].y, corners[1].x, corners[1].y});
    const int32_t reach = TruncToInt(nib + 2);
    CRect painted;
    if (!IntersectRects(painted, InflatedRect(pixels, reach, reach), surface_)) return std::nullopt;

    double steps =
        WorkMeter::kStepsPerDeviceCall + segments + CountPixels(painted) / kPixelsPerStep;
    if (filled || nib > 1) steps += length * scale / 2;
    if (nib > 1)
      steps += segments * (nib * kStepsPerNibPixel + pixels.Height() / kStepsPerNibPixel);
    return steps;
  }

  // The words are pairs of x and y; `sizes`, those of the polygons of a filled figure, one after
  // another, unless it is one polygon.
  std::optional<double> PriceFigure(Words words, bool filled, Words sizes = {}) const {
    CRect box = kEmptyRect;
    double length = 0;
    for (size_t i = 0; i + 1 < words.size(); i += 2) {
      UnionRects(box, box, {words[i], words[i + 1], words[i], words[i + 1]});
      if (i > 0) length += std::abs(words[i + 1] - words[i - 1]);
    }
    if (!box.IsValid()) return std::nullopt;
    const std::optional<double> steps =
        PriceOutline(box, length + box.Height(), words.size() / 2, filled);
    if (!steps || !filled) return steps;
    return *steps + PriceSorting(words, sizes);
  }

  // Of sorting the polygons' edges on the device's rows, as the device prices it.
  double PriceSorting(Words words, Words sizes) const {
    const size_t points = words.size() / 2;
    // Rows are mapped to the device as GDI maps them; a window of no height maps nothing.
    POINT window{}, viewport{};
    SIZE window_extent{1, 1}, viewport_extent{1, 1};
    ::GetWindowOrgEx(dc_, &window);
    ::GetViewportOrgEx(dc_, &viewport);
    ::GetWindowExtEx(dc_, &window_extent);
    ::GetViewportExtEx(dc_, &viewport_extent);
    if (window_extent.cy == 0) return 0;
    const double scale = static_cast<double>(viewport_extent.cy) / window_extent.cy;
    const auto row = [&](size_t point) {
      return static_cast<int64_t>(
          std::floor((words[2 * point + 1] - window.y) * scale + viewport.y + 0.5));
    };
    const auto for_each_edge = [&](const auto& visit) {
      const auto polygon = [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) visit(row(i == first ? end - 1 : i - 1), row(i));
      };
      if (sizes.empty()) return polygon(0, points);
      size_t first = 0;
      for (const int16_t size : sizes) {
        const size_t end = std::min(points, first + static_cast<uint16_t>(size));
        polygon(first, end);
        first = end;
      }
    };
    int64_t top = device_.bottom + int64_t{1};
    int64_t bottom = device_.top - int64_t{1};
    for_each_edge([&](int64_t from, int64_t to) {
      if (std::max(from, to) >= device_.top && std::min(from, to) <= device_.bottom) {
        top = std::min({top, from, to});
        bottom = std::max({bottom, from, to});
      }
    });
    const double sorting = edge_rows_.SortingStepsOfEdges(
        top, std::min<int64_t>(bottom, device_.bottom), [&](const auto& add) {
          for_each_edge([&](int64_t from, int64_t to) {
            if (std::max(from, to) >= device_.top) add(from, to);
          });
        });
    return sorting;
  }

  std::optional<double> PriceLineTo(Words words) const {
    POINT from{};
    ::GetCurrentPositionEx(dc_, &from);
    const CPoint to = PointAt(words, 0);
    const CRect box = NormalizedRect({from.x, from.y, to.x, to.y});
    return PriceOutline(box, box.Height(), 1, false);
  }

  // The words are the bottom right and the top left corner. GDI traces a curve pixel by pixel, and
  // holds every pixel of it at once, so that a longer curve would take it hundreds of megabytes.
  std::optional<double> PriceBox(Words words, bool round) const {
    constexpr double kLongestTracedCurve = 1 << 21;  // pixels
    const CPoint top_left = PointAt(words, 2);
    const CPoint bottom_right = PointAt(words, 0);
    const CRect box = NormalizedRect({top_left.x, top_left.y, bottom_right.x, bottom_right.y});
    const double length = 2.0 * box.Width() + 2.0 * box.Height();
    if (round && length * Scale() > kLongestTracedCurve) return std::nullopt;
    constexpr double kSides = 4;
    // GDI traces the whole curve, however little of it the surface shows (see the device's
    // curves).
    constexpr double kStepsPerCurvePixel = 3;
    const std::optional<double> steps =
        PriceOutline(box, length, round && PenWidth() > 1 ? length * Scale() : kSides, round);
    if (!steps || !round) return steps;
    return *steps + length * Scale() * kStepsPerCurvePixel;
  }

  double PriceText(int32_t length) const {
    constexpr double kGlyphPixelsPerStep = 16;
    LOGFONTA font{};
    ::GetObjectA(::GetCurrentObject(dc_, OBJ_FONT), sizeof font, &font);
    const double side =
        std::max({std::abs(1.0 * font.lfHeight), 2 * std::abs(1.0 * font.lfWidth), 1.0}) * Scale();
    return WorkMeter::kStepsPerShape + std::abs(length) * side * side / kGlyphPixelsPerStep;
  }

  // The words are the destination's height and width. A stretch visits every row and column.
  double PriceStretch(Words words) const {
    return WorkMeter::kStepsPerShape + (std::abs(At(words, 0)) + std::abs(At(words, 1))) * Scale();
  }

  HDC dc_;
  CRect surface_, device_;
  WorkMeter& meter_;
  // For reading the clip.
  UniqueRegion scratch_{::CreateRectRgn(0, 0, 0, 0)};
  mutable EdgeRows edge_rows_;  // For pricing polygons.
};

}  // namespace

void PlayAffordableRecords(HDC dc, HMETAFILE metafile, const CRect& surface, const CRect& device,
                           WorkMeter& meter) {
  Player player(dc, surface, device, meter);
  ::EnumMetaFile(dc, metafile, Player::Play, reinterpret_cast<LPARAM>(&player));
}

}  // namespace tvn
