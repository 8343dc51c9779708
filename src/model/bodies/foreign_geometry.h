#pragma once

#include "model/bodies/shape_geometry.h"
#include "model/bodies/value_list.h"

namespace tvn {

// Keeps the record of a geometry of no known class, only to write it back.
class CForeignGeometry final : public CShapeGeometry {
 public:
  // The compound form's code for this class. One read from a record of an unknown code keeps
  // that code instead.
  static constexpr uint8_t kStreamCode = 101;

  explicit CForeignGeometry(uint8_t stream_code = kStreamCode)
      : CShapeGeometry(GeometryKind::Foreign), stream_code_(stream_code) {}

  uint8_t stream_code() const { return stream_code_; }
  const CValueList& values() const { return values_; }

  CRefPtr<CShapeGeometry> Copy() const override { return MakeRef<CForeignGeometry>(*this); }
  bool Draw(CRenderContext&, PaintFlags) const override { return true; }
  bool BuildShapeRecords(CShapeList&, bool, int32_t) const override { return true; }
  int32_t GetNodeCount() const override { return 0; }
  int32_t GetControlPointCount() const override { return 0; }
  std::vector<CPoint> GetControlPoints(int32_t) const override { return {}; }
  void Offset(CPoint) override {}
  void Transform(const CTransform&) override {}

  bool ReadRiff(CDocArchive& in) override { return values_.ReadRiff(in, *this); }
  bool WriteRiff(CDocArchive& out) const override { return values_.WriteRecordOnce(out, *this); }
  bool ReadStream(CDocArchive& in, uint32_t) override { return values_.ReadStream(in); }

 private:
  uint8_t stream_code_;
  CValueList values_{kGeometryRecordTag};
};

}  // namespace tvn
