// Taking the contours of a character from GDI or from the type manager.
#include <cstddef>
#include <new>
#include <span>
#include <vector>

#include "base/byte_reader.h"
#include "geometry/curves/flatten.h"
#include "render/devices/gdi_points.h"
#include "render/fonts/glyph_outline.h"
#include "render/fonts/type_manager.h"

namespace tvn {
namespace {

constexpr int32_t kFixedOne = 0x10000;

// 16.16 fixed point with y growing upward from the baseline, as both sources give it.
using FixedPoint = AtmPoint;
static_assert(sizeof(FixedPoint) == sizeof(POINTFX));

FixedPoint Midpoint(FixedPoint a, FixedPoint b) {
  return {Saturate((int64_t{a.x} + b.x) / 2), Saturate((int64_t{a.y} + b.y) / 2)};
}

class ContourBuilder {
 public:
  ContourBuilder(const DeviceTextMetrics& metrics, bool bezier_form)
      : baseline_(SaturatingSub(metrics.height, metrics.descent)), bezier_form_(bezier_form) {}

  void MoveTo(FixedPoint point) {
    Close();
    contour_ = {ToCell(point)};
  }
  void LineTo(FixedPoint point) { AddLine(ToCell(point)); }
  void ParabolaTo(FixedPoint control, FixedPoint end) { AddCurve({ToCell(control), ToCell(end)}); }
  void CurveTo(FixedPoint first, FixedPoint second, FixedPoint end) {
    AddCurve({ToCell(first), ToCell(second), ToCell(end)});
  }
  void Close() {
    if (contour_.empty()) return;
    if (contour_.back() != contour_.front()) AddLine(contour_.front());
    contours_.push_back(std::exchange(contour_, {}));
  }
  PolygonList Finish() {
    Close();
    return std::move(contours_);
  }

 private:
  CPoint ToCell(FixedPoint point) const {
    const auto whole = [](int32_t fixed) { return RoundToInt(double(fixed) / kFixedOne); };
    return {whole(point.x), SaturatingSub(baseline_, whole(point.y))};
  }

  void AddLine(CPoint end) {
    if (bezier_form_ && !contour_.empty()) {
      const CPoint start = contour_.back();
      contour_.insert(contour_.end(), {start, end});
    }
    contour_.push_back(end);
  }

  void AddCurve(std::initializer_list<CPoint> points) {
    if (contour_.empty()) contour_.push_back(*points.begin());
    if (bezier_form_) {
      contour_.insert(contour_.end(), points);
      CompleteBezierChain(contour_);
      return;
    }
    PointArray segment{contour_.back()};
    segment.insert(segment.end(), points);
    contour_.pop_back();  // Flattening begins with it again.
    AppendBezierPoints(contour_, segment, static_cast<int>(points.size()));
  }

  int32_t baseline_;
  bool bezier_form_;
  PointArray contour_;
  PolygonList contours_;
};

FixedPoint ReadPoint(ByteReader& in) { return {in.Get<int32_t>(), in.Get<int32_t>()}; }

// All points of a spline but the last are controls; the curve passes halfway between them.
void AddSpline(ContourBuilder& builder, std::span<const FixedPoint> points) {
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const bool last = i + 2 == points.size();
    builder.ParabolaTo(points[i], last ? points[i + 1] : Midpoint(points[i], points[i + 1]));
  }
}

// Each record is a u16 type, a u16 count and the points.
bool AddCurveRecords(ContourBuilder& builder, ByteReader& in) {
  std::vector<FixedPoint> points;
  while (in.remaining() > 0) {
    const auto type = in.Get<uint16_t>();
    points.resize(in.Get<uint16_t>());
    for (FixedPoint& point : points) point = ReadPoint(in);
    if (!in.ok()) return false;
    if (type == TT_PRIM_QSPLINE) {
      AddSpline(builder, points);
    } else {
      for (const FixedPoint point : points) builder.LineTo(point);
    }
  }
  return true;
}

// Each contour is a TTPOLYGONHEADER, whose size counts itself, and its curve records.
bool AddContours(ContourBuilder& builder, std::span<const uint8_t> bytes) {
  for (ByteReader in(bytes); in.remaining() > 0;) {
    const auto size = in.Get<uint32_t>();
    ByteReader contour(in.Take(size - uint64_t{sizeof size}));
    contour.Skip(sizeof(TTPOLYGONHEADER::dwType));
    builder.MoveTo(ReadPoint(contour));
    if (!contour.ok() || !AddCurveRecords(builder, contour)) return false;
  }
  return true;
}

struct AtmTrace {
  ContourBuilder builder;
  bool failed = false;
};

// Exceptions must not cross the type manager.
template <class Step>
int Trace(void* user, const Step& step) {
  auto& trace = *static_cast<AtmTrace*>(user);
  try {
    step(trace.builder);
  } catch (const std::bad_alloc&) {
    trace.failed = true;
  }
  return !trace.failed;
}

int WINAPI OnMoveTo(const AtmPoint* point, void* user) {
  return Trace(user, [&](ContourBuilder& builder) { builder.MoveTo(*point); });
}
int WINAPI OnLineTo(const AtmPoint* point, void* user) {
  return Trace(user, [&](ContourBuilder& builder) { builder.LineTo(*point); });
}
int WINAPI OnCurveTo(const AtmPoint* first, const AtmPoint* second, const AtmPoint* end,
                     void* user) {
  return Trace(user, [&](ContourBuilder& builder) { builder.CurveTo(*first, *second, *end); });
}
int WINAPI OnClosePath(void* user) {
  return Trace(user, [](ContourBuilder& builder) { builder.Close(); });
}

}  // namespace

std::optional<PolygonList> GetTrueTypeGlyphOutline(HDC dc, uint32_t code,
                                                   const DeviceTextMetrics& metrics,
                                                   bool bezier_form) {
  constexpr MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS unused;
  const DWORD size = ::GetGlyphOutlineA(dc, code, GGO_NATIVE, &unused, 0, nullptr, &kIdentity);
  if (size == GDI_ERROR) return std::nullopt;
  if (size == 0) return PolygonList();
  std::vector<uint8_t> bytes(size);
  ContourBuilder builder(metrics, bezier_form);
  if (::GetGlyphOutlineA(dc, code, GGO_NATIVE, &unused, size, bytes.data(), &kIdentity) ==
          GDI_ERROR ||
      !AddContours(builder, bytes)) {
    return std::nullopt;
  }
  return builder.Finish();
}

std::optional<PolygonList> GetAtmGlyphOutline(HDC dc, uint32_t code,
                                              const DeviceTextMetrics& metrics, bool bezier_form) {
  AtmTrace trace{ContourBuilder(metrics, bezier_form)};
  const int result = AtmGetOutline(dc, static_cast<int8_t>(code), {kFixedOne, 0, 0, kFixedOne},
                                   {OnMoveTo, OnLineTo, OnCurveTo, OnClosePath}, &trace);
  if (result <= 0 || trace.failed) return std::nullopt;
  return trace.builder.Finish();
}

}  // namespace tvn
