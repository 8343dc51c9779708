// Points are row vectors: x' = a x + c y + tx, y' = b x + d y + ty. So A.Multiply(B) maps first by
// A and then by B. Integer results are rounded half away from zero and clamped; NaN gives 0.
#pragma once

#include <cstdint>
#include <span>

#include "base/rect.h"

namespace tvn {

class CDocArchive;

struct DoublePoint {
  double x = 0;
  double y = 0;

  friend constexpr bool operator==(DoublePoint, DoublePoint) = default;
};

constexpr DoublePoint PointToVector(CPoint point) {
  return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

// What a matrix does, to within the precision of a double.
enum class MatrixClass : uint8_t { Identity, Translation, Scale, ScaleTranslation, General };

// The same to within 5e-7, telling rotations and mirrors from other matrices.
enum class RotationClass : uint8_t {
  Identity,
  Translation,
  Scale,             // neither factor negative
  ScaleTranslation,  // neither factor negative
  Rotation,          // the axes stay perpendicular and keep their orientation
  Mirror,            // axis-aligned with a negative factor
  General,
};

// The linear part of an affine matrix.
struct CLinearMatrix {
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;

  constexpr CLinearMatrix() = default;
  constexpr CLinearMatrix(double a, double b, double c, double d) : a(a), b(b), c(c), d(d) {}
  friend constexpr bool operator==(const CLinearMatrix&, const CLinearMatrix&) = default;

  constexpr void SetIdentity() { *this = {}; }
  // An exact test.
  constexpr bool IsIdentity() const { return *this == CLinearMatrix(); }
  // Identity, Scale or General.
  MatrixClass Classify() const;
  // Stores the direction of the x axis's image; true when the axes stay perpendicular and keep
  // their orientation.
  bool GetRotation(int& angle) const;

  [[nodiscard]] CLinearMatrix Multiply(const CLinearMatrix& other) const;
  void MultiplyInPlace(const CLinearMatrix& other) { *this = Multiply(other); }
  // Counter-clockwise on the screen.
  void Rotate(double radians);
  // A singular matrix gives false, and a copy of itself.
  bool Invert(CLinearMatrix& out) const;

  [[nodiscard]] CPoint TransformPoint(CPoint point) const;
  void TransformPoints(std::span<CPoint> points) const;
  // The bounds of the mapped corners. kEmptyRect stays empty; the identity does not normalise.
  void TransformRect(CRect& rect) const;
  void InverseTransformPoints(std::span<CPoint> points) const;
  void InverseTransformRect(CRect& rect) const;

  // Stored form: a byte with a bit for each component that differs from the identity's, then those
  // components as doubles.
  uint8_t GetFlags() const;
  uint32_t GetStreamSize() const;
  bool Read(CDocArchive& in);
  bool Write(CDocArchive& out) const;
};

struct CAffineMatrix {
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;
  double tx = 0;
  double ty = 0;

  constexpr CAffineMatrix() = default;
  constexpr CAffineMatrix(double a, double b, double c, double d, double tx, double ty)
      : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}
  constexpr explicit CAffineMatrix(const CLinearMatrix& linear, double tx = 0, double ty = 0)
      : CAffineMatrix(linear.a, linear.b, linear.c, linear.d, tx, ty) {}
  friend constexpr bool operator==(const CAffineMatrix&, const CAffineMatrix&) = default;

  constexpr CLinearMatrix Linear() const { return {a, b, c, d}; }

  constexpr void SetIdentity() { *this = {}; }
  // An exact test.
  constexpr bool IsIdentity() const { return *this == CAffineMatrix(); }
  MatrixClass Classify() const;
  // `angle` receives the direction of the x axis's image. A half turn is a Rotation by 1800.
  RotationClass ClassifyRotation(int& angle) const;
  // The same, except that every axis-aligned matrix has angle 0: a half turn is a Mirror.
  RotationClass ClassifyRotation2(int& angle) const;

  [[nodiscard]] CAffineMatrix Multiply(const CAffineMatrix& other) const;
  void MultiplyInPlace(const CAffineMatrix& other) { *this = Multiply(other); }
  // A singular matrix gives false, and its own linear part with a recomputed translation.
  bool Invert(CAffineMatrix& out) const;
  // What Invert stores, for callers that accept singular matrices.
  [[nodiscard]] CAffineMatrix Inverse() const;

  // These follow the matrix so far, so `center` is a point of its output space.
  void RotateAbout(DoublePoint center, double radians);
  void ScaleAbout(DoublePoint center, double sx, double sy);
  // With `vertical` the vertical lines lean (x' = x - k y), else the horizontal (y' = y + k x).
  void SkewAbout(DoublePoint center, double k, bool vertical);

  [[nodiscard]] CPoint TransformPoint(CPoint point) const;
  void TransformPoints(std::span<CPoint> points) const;
  // Into the caller's buffer, which holds at least as many points and may be the source itself.
  void TransformPoints(std::span<const CPoint> points, std::span<CPoint> out) const;
  void TransformDoublePoints(std::span<DoublePoint> points) const;
  // The bounds of the mapped corners, normalised. kEmptyRect stays empty.
  void TransformRect(CRect& rect) const;
  void InverseTransformPoints(std::span<CPoint> points) const;
  void InverseTransformRect(CRect& rect) const;

  // Stored like a CLinearMatrix, with two more bits; the same in both forms of file.
  uint8_t GetFlags() const;
  uint32_t GetStreamSize() const;
  bool Read(CDocArchive& in);
  bool Write(CDocArchive& out) const;
  bool ReadStream(CDocArchive& in) { return Read(in); }
};

inline constexpr CAffineMatrix kEngineIdentityMatrix;

constexpr void MatrixTranslate(CAffineMatrix& matrix, DoublePoint offset) {
  matrix.tx += offset.x;
  matrix.ty += offset.y;
}

}  // namespace tvn
