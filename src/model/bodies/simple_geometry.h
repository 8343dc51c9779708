#pragma once

#include "model/bodies/shape_geometry.h"

namespace tvn {

// A geometry that is one shape record, given by a few numbers.
class CSimpleGeometry : public CShapeGeometry {
 public:
  // The flatness plays no part.
  bool BuildShapeRecords(CShapeList& shapes, bool to_bezier, int32_t flatness) const final;
  int32_t GetControlPointCount() const final;
  std::vector<CPoint> GetControlPoints(int32_t maximum) const override;
  // The one record as it stands, curves and box primitives unflattened.
  CShapeRecord NativeRecord() const {
    CShapeRecord record;
    SetRecord(record);
    return record;
  }

 protected:
  using CShapeGeometry::CShapeGeometry;

  virtual void SetRecord(CShapeRecord& record) const = 0;
  virtual std::vector<CPoint> AllControlPoints() const = 0;

  // The RIFF record of a kind, which has one field.
  struct StoredTags {
    uint32_t group;
    uint32_t field;
  };
  template <StoredField... T>
  bool ReadRecord(CDocArchive& in, StoredTags tags, T&... values) {
    return ReadObjectRecord(in, *this, kGeometryRecordTag, tags.group, [&](uint32_t tag) {
      return tag == tags.field ? in.ReadField(values...) : in.SkipTaggedField(tag);
    });
  }
  template <StoredField... T>
  bool WriteRecord(CDocArchive& out, StoredTags tags, const T&... values) const {
    return WriteObjectRecord(out, *this, kGeometryRecordTag, tags.group,
                             [&] { return out.WriteField(tags.field, values...); });
  }
};

}  // namespace tvn
