// The shaped area of a text block: horizontal bands of one height, each a set of spans.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/rect.h"
#include "textengine/te_rect.h"

namespace tvn {

// The band height of every area made from a shape, in drawing units.
inline constexpr int32_t kTextBandHeight = 1053;

// Covers left <= x < right in the band whose top is y; relative to the region's origin.
struct BandSpan {
  int32_t left = 0;
  int32_t right = 0;
  int32_t y = 0;

  friend bool operator==(const BandSpan&, const BandSpan&) = default;
};

enum class BandVertexKind : int16_t {
  Last = -1,         // the last point of the list
  First = 1,         // the first vertex of a contour
  ContourBreak = 2,  // no edge leaves it: a new contour follows
  Ordinary = 3,
  Control = 5,  // two in a row make a cubic segment; such a list is in 16.16 fixed point
};

// Contours are closed by repeating their first point.
struct BandVertex {
  int32_t x = 0;
  int32_t y = 0;
  BandVertexKind kind = BandVertexKind::Ordinary;
};

// Everything that a region is made of, which is also what its stored form holds.
struct BandRegionData {
  // Span slots are added this many at a time.
  static constexpr int32_t kCapacityStep = 64;

  TeRect bounds;    // of the area, not rounded to bands
  TeRect span_box;  // encloses the spans, origin included
  CPoint origin;    // added to every span
  int32_t band_height = kTextBandHeight;
  int32_t capacity = kCapacityStep;  // span slots in the stored form
  std::vector<BandSpan> spans;       // by y, then by left
  // What the stored slots after the spans held, which may be spans of an earlier area. They mean
  // nothing, and are kept only while the spans stay as they were read, so that the region is
  // written back as it was read.
  std::vector<BandSpan> unused_slots;
};

// To the multiple of `step` below (direction < 0) or above the value.
int32_t BandGridRound(int32_t value, int32_t step, int direction);
// To the nearest multiple of `step`, halves away from zero.
int32_t BandRoundToBand(int32_t value, int32_t step);

// An operation that would need more than kMaxSpans spans fails, as does one on regions of
// different band heights. A failure leaves the region as it was, unless said otherwise.
class BandIndex;

class BandRegion {
 public:
  static constexpr int32_t kMaxSpans = 32767;  // the stored count is a signed 16-bit number
  static constexpr uint32_t kStoredMarker = 0x7fffffff;
  static constexpr int32_t kStoredHeaderSize = 56;
  static constexpr int32_t kStoredSpanSize = 12;

  // Empty. The band height is at least 1.
  explicit BandRegion(int32_t band_height = kTextBandHeight);
  // From a stream. Refuses a band height below 1 and counts that do not fit; puts the spans in
  // order and keeps them as they are, empty ones too (a rectangle of no width has them), so that
  // the region is written back as it was read.
  static std::optional<BandRegion> FromData(BandRegionData data);

  const BandRegionData& data() const { return data_; }
  int32_t SpanCount() const { return static_cast<int32_t>(data_.spans.size()); }
  bool IsEmpty() const { return data_.spans.empty(); }
  int32_t BandHeight() const { return data_.band_height; }
  int32_t Bottom() const { return data_.bounds.Bottom(); }
  // The place `y` below the top of the spans, relative to the origin.
  int32_t LocalY(int32_t y) const;
  static constexpr int32_t StoredSize(int32_t span_count) {
    return Saturate(kStoredHeaderSize + int64_t{kStoredSpanSize} * span_count);
  }

  // Whether both cover the same spans.
  friend bool operator==(const BandRegion& a, const BandRegion& b);
  bool ContainsPoint(CPoint point) const;
  // Whether the rectangle meets the span box.
  bool TouchesRect(const TeRect& rect) const;

  // The first place at or after (x, y) for a line of this height and at least this width, with all
  // the width that is free there. The search moves down by |step|; with a step of 0 it looks at
  // the top of the region only.
  std::optional<TeRect> FindLineSlot(int32_t min_width, int32_t height, int32_t y, int32_t x,
                                     int32_t step) const;
  // The same in the region of the index, which is made once for many lines.
  static std::optional<TeRect> FindLineSlot(const BandIndex& index, int32_t min_width,
                                            int32_t height, int32_t y, int32_t x, int32_t step);

  void Reset();
  // Fails when the rectangle meets no band.
  bool SetRect(const TeRect& rect);
  // Even-odd scan conversion, up to the vertex of kind Last. Fails on a band with an odd number of
  // crossings; the region then holds the bands above it.
  bool FromPolygon(std::span<const BandVertex> vertices);
  // About how many edges FromPolygon crosses with its bands, and how many points it makes, found
  // from the edges without scanning: what the scan costs.
  static uint64_t CountScanCrossings(std::span<const BandVertex> vertices,
                                     int32_t band_height = kTextBandHeight);
  static uint64_t CountScanCrossingsInFlow(std::span<const BandVertex> vertices, bool vertical_flow,
                                           int32_t width);
  // For vertical flow the polygon is first turned into the flow's space of a block this wide.
  bool FromPolygonInFlow(std::span<const BandVertex> vertices, bool vertical_flow, int32_t width);
  // In outside coordinates. An empty span is ignored.
  bool AddSpan(int32_t left, int32_t right, int32_t y);
  // `dy` is rounded to whole bands.
  void Offset(int32_t dx, int32_t dy);

  bool Intersect(const BandRegion& other);
  bool Union(const BandRegion& other);
  bool Subtract(const BandRegion& other);
  bool Xor(const BandRegion& other);

  // Shrinks (positive) or grows (negative) the area. `stepped` with dx == dy goes in steps of two
  // bands, which rounds the outline.
  bool Inset(int32_t dx, int32_t dy, bool stepped);

 private:
  using CoverRule = bool (*)(bool in_this, bool in_other);

  bool Combine(const BandRegion& other, CoverRule rule, const TeRect& bounds);
  void SpansChanged();
  void FitBoundsToSpans();
  void InsetHorizontally(int32_t distance);
  bool InsetVertically(int32_t distance);
  bool InsetStep(int32_t dx, int32_t dy);

  BandRegionData data_;
};

}  // namespace tvn
