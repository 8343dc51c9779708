#include "render/devices/metafile_player.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "base/byte_order.h"
#include "geometry/rects.h"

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

// The high byte of a record's function is its number of parameters, where that is fixed.
size_t ParameterCount(uint16_t function) { return HIBYTE(function); }

// Prices the records of one playing, in steps, under the device context's state at the time. It
// runs inside a callback of GDI's, and so takes no memory.
class Player {
 public:
  Player(HDC dc, const CRect& surface, WorkMeter& meter)
      : dc_(dc), surface_(surface), meter_(meter) {}

  static int CALLBACK Play(HDC dc, HANDLETABLE* objects, METARECORD* record, int count,
                           LPARAM player) {
    // A size of two words, the function and its parameters; aligned to 16 bits only.
    constexpr size_t kFunctionAt = 2, kHeadWords = 3;
    const auto* const head = reinterpret_cast<const int16_t*>(record);
    const Words words =
        From({head, LoadLittle<uint32_t>(reinterpret_cast<const uint8_t*>(head))}, kHeadWords);
    const auto function = static_cast<uint16_t>(head[kFunctionAt]);
    if (reinterpret_cast<Player*>(player)->Admit(function, words)) {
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

  bool Admit(uint16_t function, Words words) {
    constexpr double kPriceless = 0x1p63;
    const std::optional<double> steps = Price(function, words);
    return steps && meter_.Pay(*steps < kPriceless ? static_cast<uint64_t>(*steps) : UINT64_MAX);
  }

  // Nothing for a record that cannot show; 0 for one that only changes the state.
  std::optional<double> Price(uint16_t function, Words words) const {
    switch (function) {
      case META_POLYGON:
      case META_POLYLINE:
        return PriceFigure(From(words, kPolylinePoints), function == META_POLYGON);
      case META_POLYPOLYGON:
        return PriceFigure(
            From(words, kPolygonCount + 1 + static_cast<uint16_t>(At(words, kPolygonCount))), true);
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
      case META_FLOODFILL:
      case META_EXTFLOODFILL:
        return static_cast<double>(CountPixels(surface_));
    }
    return 0;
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

  // The words are pairs of x and y.
  std::optional<double> PriceFigure(Words words, bool filled) const {
    CRect box = kEmptyRect;
    double length = 0;
    for (size_t i = 0; i + 1 < words.size(); i += 2) {
      UnionRects(box, box, {words[i], words[i + 1], words[i], words[i + 1]});
      if (i > 0) length += std::abs(words[i + 1] - words[i - 1]);
    }
    if (!box.IsValid()) return std::nullopt;
    return PriceOutline(box, length + box.Height(), words.size() / 2, filled);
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
    return PriceOutline(box, length, round && PenWidth() > 1 ? length * Scale() : kSides, round);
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
  CRect surface_;
  WorkMeter& meter_;
};

}  // namespace

void PlayAffordableRecords(HDC dc, HMETAFILE metafile, const CRect& surface, WorkMeter& meter) {
  Player player(dc, surface, meter);
  ::EnumMetaFile(dc, metafile, Player::Play, reinterpret_cast<LPARAM>(&player));
}

}  // namespace tvn
