/*
 * Implements linear and affine matrices: classifying, combining, inverting, mapping and storing
 * them. A point maps to x' = a * x + c * y + tx and y' = b * x + d * y + ty. Most linear
 * operations are handed to the affine class, whose Classify picks the cheapest mapping that fits.
 * Storage uses a byte of flags followed by just the components that differ from the identity.
 */
#include "geometry/matrix.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "archive/doc_archive.h"
#include "base/hot_code.h"
#include "geometry/angles.h"
#include "geometry/rects.h"

namespace tvn {
namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// Far coarser than kEpsilon, so the two kinds of classification can disagree: with b = 1e-7,
// Classify says General while ClassifyRotation2 still takes the matrix as axis-aligned.
constexpr double kRotationEpsilon = 5e-7;
// How far from perpendicular the axes of a rotation may be, in tenths of a degree: for
// GetRotation, and for ClassifyRotation.
constexpr int kRotationSlack = 1;
constexpr int kClassificationSlack = 2;

bool IsNear(double value, double target, double tolerance) {
  return std::abs(value - target) <= tolerance;
}

// Maps the ends of both axes and compares their directions. The probes are long so that rounding
// to whole coordinates hardly turns them. Reflecting one axis shifts the difference by half a
// turn, so a mirrored matrix fails even though its axes are perpendicular. Lengths are not
// compared, and stretching along the axes passes. `angle` receives the direction of the mapped x
// axis, on failure too.
bool KeepsAxesPerpendicular(const CLinearMatrix& matrix, int slack, int& angle) {
  constexpr int32_t kProbeLength = 100000;
  std::array<CPoint, 3> probes = {{{0, 0}, {kProbeLength, 0}, {0, kProbeLength}}};
  matrix.TransformPoints(probes);
  angle = DirectionTenths(probes[0], probes[1]);
  const int between = AddAnglesTenths(DirectionTenths(probes[0], probes[2]), -angle);
  return std::abs(between - 3 * kQuarterTurn) <= slack;
}

bool IsAxisAligned(const CAffineMatrix& m) {
  return IsNear(m.b, 0, kRotationEpsilon) && IsNear(m.c, 0, kRotationEpsilon);
}

bool Translates(const CAffineMatrix& m) { return m.tx != 0 || m.ty != 0; }

// Moves the center to the origin, applies `linear`, and moves back; the order matters because each
// step is appended after the earlier ones. Scaling by 2 about x = 10 takes 12 to 2, then 4, then
// 14.
void MultiplyAbout(CAffineMatrix& matrix, DoublePoint center, const CLinearMatrix& linear) {
  MatrixTranslate(matrix, {-center.x, -center.y});
  matrix.MultiplyInPlace(CAffineMatrix(linear));
  MatrixTranslate(matrix, center);
}

// A positive angle turns the x axis toward negative y: a quarter turn takes (1, 0) to (0, -1).
CLinearMatrix RotationBy(double radians) {
  const double cosine = std::cos(radians);
  const double sine = std::sin(radians);
  return {cosine, -sine, sine, cosine};
}

// Ignores b and c, so it suits only matrices that Classify does not call General.
DoublePoint MapScaled(const CAffineMatrix& m, DoublePoint p) {
  return {p.x * m.a + m.tx, p.y * m.d + m.ty};
}

DoublePoint MapGeneral(const CAffineMatrix& m, DoublePoint p) {
  return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

CPoint Rounded(DoublePoint p) { return {RoundToInt(p.x), RoundToInt(p.y)}; }

// In the order of their flag bits; a linear matrix has the first four.
constexpr std::array kComponents = {&CAffineMatrix::a, &CAffineMatrix::b,  &CAffineMatrix::c,
                                    &CAffineMatrix::d, &CAffineMatrix::tx, &CAffineMatrix::ty};
constexpr size_t kLinearComponents = 4;

bool ReadComponents(CDocArchive& in, CAffineMatrix& matrix, size_t count) {
  // A component without its flag is not in the stream and keeps its identity value. Flags 0x30
  // mean that tx and ty alone follow; bits at or above `count` are ignored.
  matrix.SetIdentity();
  uint8_t flags;
  if (!in.Read(flags)) return false;
  for (size_t i = 0; i < count; ++i) {
    if ((flags >> i & 1) && !in.Read(matrix.*kComponents[i])) return false;
  }
  return true;
}

}  // namespace

MatrixClass CLinearMatrix::Classify() const {
  if (!IsNear(b, 0, kEpsilon) || !IsNear(c, 0, kEpsilon)) return MatrixClass::General;
  return IsNear(a, 1, kEpsilon) && IsNear(d, 1, kEpsilon) ? MatrixClass::Identity
                                                          : MatrixClass::Scale;
}

bool CLinearMatrix::GetRotation(int& angle) const {
  return KeepsAxesPerpendicular(*this, kRotationSlack, angle);
}

// The result applies this matrix first and `other` second, so the order of the operands matters.
CLinearMatrix CLinearMatrix::Multiply(const CLinearMatrix& other) const {
  return {a * other.a + b * other.c, a * other.b + b * other.d, c * other.a + d * other.c,
          c * other.b + d * other.d};
}

void CLinearMatrix::Rotate(double radians) { MultiplyInPlace(RotationBy(radians)); }

bool CLinearMatrix::Invert(CLinearMatrix& out) const {
  const double det = a * d - b * c;
  const bool singular = std::abs(det) < kEpsilon;
  // The division is evaluated just for a regular matrix; a singular one comes back unchanged. The
  // limit on the determinant is absolute, so scaling both axes by 1e-8 counts as singular.
  out = singular ? *this : CLinearMatrix(d / det, -b / det, -c / det, a / det);
  return !singular;
}

CPoint CLinearMatrix::TransformPoint(CPoint point) const {
  return CAffineMatrix(*this).TransformPoint(point);
}

void CLinearMatrix::TransformPoints(std::span<CPoint> points) const {
  CAffineMatrix(*this).TransformPoints(points);
}

void CLinearMatrix::TransformRect(CRect& rect) const {
  // The identity leaves the rectangle exactly as it came, while the affine version rebuilds it
  // from its corners.
  if (Classify() != MatrixClass::Identity) CAffineMatrix(*this).TransformRect(rect);
}

void CLinearMatrix::InverseTransformPoints(std::span<CPoint> points) const {
  CAffineMatrix(*this).Inverse().Linear().TransformPoints(points);
}

void CLinearMatrix::InverseTransformRect(CRect& rect) const {
  CAffineMatrix(*this).Inverse().Linear().TransformRect(rect);
}

uint8_t CLinearMatrix::GetFlags() const { return CAffineMatrix(*this).GetFlags(); }

uint32_t CLinearMatrix::GetStreamSize() const { return CAffineMatrix(*this).GetStreamSize(); }

bool CLinearMatrix::Read(CDocArchive& in) {
  CAffineMatrix matrix;
  // After a failure the matrix holds the components read so far and identity values for the rest.
  const bool ok = ReadComponents(in, matrix, kLinearComponents);
  *this = matrix.Linear();
  return ok;
}

bool CLinearMatrix::Write(CDocArchive& out) const { return CAffineMatrix(*this).Write(out); }

TVN_HOT MatrixClass CAffineMatrix::Classify() const {
  const MatrixClass linear = Linear().Classify();
  // Offsets are compared with zero exactly, unlike the linear part. General covers matrices with
  // and without an offset.
  if (linear == MatrixClass::General || !Translates(*this)) return linear;
  return linear == MatrixClass::Identity ? MatrixClass::Translation : MatrixClass::ScaleTranslation;
}

RotationClass CAffineMatrix::ClassifyRotation(int& angle) const {
  const RotationClass result = ClassifyRotation2(angle);
  // Reversing both axes is a half turn, so a = d = -1 becomes Rotation, while a = -1, d = 1 stays
  // Mirror. The test runs for each Mirror and replaces the angle of 0 by the direction of the
  // mapped x axis, even when the result remains Mirror.
  const bool half_turn = result == RotationClass::Mirror &&
                         KeepsAxesPerpendicular(Linear(), kClassificationSlack, angle);
  return half_turn ? RotationClass::Rotation : result;
}

RotationClass CAffineMatrix::ClassifyRotation2(int& angle) const {
  if (!IsAxisAligned(*this)) {
    return KeepsAxesPerpendicular(Linear(), kClassificationSlack, angle) ? RotationClass::Rotation
                                                                         : RotationClass::General;
  }
  angle = 0;
  // Signs are tested before sizes, so a mirrored matrix is never reported as a scale.
  if (a < 0 || d < 0) return RotationClass::Mirror;
  if (IsNear(a, 1, kRotationEpsilon) && IsNear(d, 1, kRotationEpsilon)) {
    return Translates(*this) ? RotationClass::Translation : RotationClass::Identity;
  }
  return Translates(*this) ? RotationClass::ScaleTranslation : RotationClass::Scale;
}

TVN_HOT CAffineMatrix CAffineMatrix::Multiply(const CAffineMatrix& other) const {
  // The combined offset is where `other` takes this matrix's offset, its own translation included.
  const DoublePoint origin = MapGeneral(other, {tx, ty});
  return CAffineMatrix(Linear().Multiply(other.Linear()), origin.x, origin.y);
}

bool CAffineMatrix::Invert(CAffineMatrix& out) const {
  CLinearMatrix linear;
  const bool regular = Linear().Invert(linear);
  // Undoing the offset after the linear part means sending it through the inverse and negating it:
  // for scale 2 and tx = 10 the inverse has scale 0.5 and tx = -5. The result is built before the
  // assignment, so `out` may be this matrix.
  out = CAffineMatrix(linear, -(tx * linear.a + ty * linear.c), -(tx * linear.b + ty * linear.d));
  return regular;
}

CAffineMatrix CAffineMatrix::Inverse() const {
  CAffineMatrix inverse;
  // The return value is dropped, so for a singular matrix the result keeps the original linear
  // part and is no inverse. Callers who must know use Invert.
  Invert(inverse);
  return inverse;
}

void CAffineMatrix::RotateAbout(DoublePoint center, double radians) {
  MultiplyAbout(*this, center, RotationBy(radians));
}

void CAffineMatrix::ScaleAbout(DoublePoint center, double sx, double sy) {
  MultiplyAbout(*this, center, {sx, 0, 0, sy});
}

void CAffineMatrix::SkewAbout(DoublePoint center, double k, bool vertical) {
  // With `vertical`, x loses k times the distance in y from the center; otherwise y gains k times
  // the distance in x. For k = 0.5, a point at y = center.y + 10 moves by -5 in x.
  MultiplyAbout(*this, center, vertical ? CLinearMatrix(1, 0, -k, 1) : CLinearMatrix(1, k, 0, 1));
}

CPoint CAffineMatrix::TransformPoint(CPoint point) const {
  TransformPoints({&point, 1});
  return point;
}

TVN_HOT void CAffineMatrix::TransformPoints(std::span<CPoint> points) const {
  TransformPoints(points, points);
}

TVN_HOT void CAffineMatrix::TransformPoints(std::span<const CPoint> points,
                                            std::span<CPoint> out) const {
  // `out` must have room for all of `points`. It may be the same span, since each result depends
  // on one input point.
  const auto map_all = [&](auto map) { std::ranges::transform(points, out.begin(), map); };
  switch (Classify()) {
    case MatrixClass::Identity:
      if (points.data() != out.data()) std::ranges::copy(points, out.begin());
      break;
    case MatrixClass::Translation:
      // The offset is rounded once, so that every point moves alike.
      map_all([offset = Rounded({tx, ty})](CPoint p) { return p + offset; });
      break;
    case MatrixClass::Scale:
    case MatrixClass::ScaleTranslation:
      // The offset is added before rounding, so each coordinate is rounded once.
      map_all([this](CPoint p) { return Rounded(MapScaled(*this, PointToVector(p))); });
      break;
    case MatrixClass::General:
      map_all([this](CPoint p) { return Rounded(MapGeneral(*this, PointToVector(p))); });
      break;
  }
}

// Maps without rounding, so chained transforms do not pile up whole-unit errors.
void CAffineMatrix::TransformDoublePoints(std::span<DoublePoint> points) const {
  const MatrixClass kind = Classify();
  if (kind == MatrixClass::Identity) return;
  for (DoublePoint& p : points) {
    if (kind == MatrixClass::Translation) {
      p = {p.x + tx, p.y + ty};
    } else {
      p = kind == MatrixClass::General ? MapGeneral(*this, p) : MapScaled(*this, p);
    }
  }
}

void CAffineMatrix::TransformRect(CRect& rect) const {
  // The empty rectangle stays as it is; mapping its corners could turn it into one that no longer
  // equals kEmptyRect.
  if (rect == kEmptyRect) return;
  std::array<CPoint, 4> all_corners = {
      {rect.TopLeft(), rect.BottomRight(), {rect.left, rect.bottom}, {rect.right, rect.top}}};
  // Without rotation or skew, two opposite corners determine the bounds, so those must lead the
  // array. Otherwise any of the four can be extreme.
  const auto corners = std::span(all_corners).first(Classify() == MatrixClass::General ? 4 : 2);
  TransformPoints(corners);
  rect = BoundsOfPoints(corners);
}

void CAffineMatrix::InverseTransformPoints(std::span<CPoint> points) const {
  Inverse().TransformPoints(points);
}

void CAffineMatrix::InverseTransformRect(CRect& rect) const { Inverse().TransformRect(rect); }

uint8_t CAffineMatrix::GetFlags() const {
  uint8_t flags = 0;
  for (size_t i = 0; i < kComponents.size(); ++i) {
    // Compares exactly, without the tolerance of Classify, so that tiny deviations from the
    // identity survive storage. A scale by 2 without an offset sets bits 0 and 3, giving 9.
    if (this->*kComponents[i] != kEngineIdentityMatrix.*kComponents[i]) flags |= 1 << i;
  }
  return flags;
}

uint32_t CAffineMatrix::GetStreamSize() const {
  // One byte of flags and a double for each set bit: a scale by 2 takes 1 + 2 * 8 = 17 bytes.
  return sizeof(uint8_t) + std::popcount(GetFlags()) * sizeof(double);
}

bool CAffineMatrix::Read(CDocArchive& in) { return ReadComponents(in, *this, kComponents.size()); }

bool CAffineMatrix::Write(CDocArchive& out) const {
  const uint8_t flags = GetFlags();
  if (!out.Write(flags)) return false;
  // Components must go out in the order of their bits, since ReadComponents assigns them by
  // position.
  for (size_t i = 0; i < kComponents.size(); ++i) {
    if ((flags >> i & 1) && !out.Write(this->*kComponents[i])) return false;
  }
  return true;
}

}  // namespace tvn
