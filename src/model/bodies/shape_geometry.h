// The outline of a shape, a dimension or a text frame, in its owner's space. Copies of the owner
// share it until one of them changes it.
#pragma once

#include <vector>

#include "base/ref_object.h"
#include "geometry/shape_list.h"
#include "geometry/transform.h"
#include "model/measures.h"
#include "model/object_record.h"
#include "model/paint_flags.h"

namespace tvn {

class CLineGeometry;
class CPolyGeometry;
class CRenderContext;

enum class GeometryKind : int32_t {
  Foreign,
  Rectangle,
  Ellipse,
  RegularPolygon,
  Line,
  Poly,
  Compound
};

class CShapeGeometry : public CRefObject {
 public:
  GeometryKind kind() const { return kind_; }
  // A closed figure takes a fill, an open one line ends.
  virtual bool IsClosed() const { return true; }
  virtual const CLineGeometry* AsLine() const { return nullptr; }
  virtual Capabilities GetCapabilities() const { return {}; }
  virtual int32_t GetMemberPrimitiveCount() const { return 0; }

  virtual CRefPtr<CShapeGeometry> Copy() const = 0;
  CRefPtr<CRefObject> Clone() const final { return Copy(); }

  virtual bool Draw(CRenderContext& context, PaintFlags flags) const = 0;
  // In page coordinates; kEmptyRect when nothing would be drawn. The base measures a Draw.
  virtual CRect GetBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) const;

  // Appends the outline, as Bezier chains or else as polygons.
  virtual bool BuildShapeRecords(CShapeList& shapes, bool to_bezier, int32_t flatness) const = 0;
  // Null for a kind that has no such form.
  virtual CRefPtr<CPolyGeometry> ToPolyGeometry() const;
  virtual int32_t GetNodeCount() const = 0;
  virtual int32_t GetControlPointCount() const = 0;
  virtual std::vector<CPoint> GetControlPoints(int32_t maximum) const = 0;

  virtual void Offset(CPoint vector) = 0;
  virtual void Transform(const CTransform& transform) = 0;

  // The reader comes after kGeometryRecordTag; the writer writes the whole record.
  virtual bool ReadRiff(CDocArchive& in) = 0;
  virtual bool WriteRiff(CDocArchive& out) const = 0;
  // After the type code, with `remaining` bytes left of the record.
  virtual bool ReadStream(CDocArchive& in, uint32_t remaining) = 0;
  bool WriteStream(CDocArchive&) const { return false; }

 protected:
  explicit CShapeGeometry(GeometryKind kind) : kind_(kind) {}

 private:
  GeometryKind kind_;
};

// A service that supplies a class: it returns a new geometry, which then reads itself, or null.
using GeometryFactory = CRefPtr<CShapeGeometry>(CDocArchive& in);

// Both succeed with a null geometry when the record refers to nothing that may stand there.

// After kGeometryRecordTag, which the caller has consumed.
bool ReadShapeGeometryRiff(CDocArchive& in, CRefPtr<CShapeGeometry>& geometry);
// The stream form's record, with its length.
bool ReadShapeGeometry(CDocArchive& in, CRefPtr<CShapeGeometry>& geometry);

}  // namespace tvn
