/*
 * Reads a geometry from either stored form, giving back an object read earlier when the id is
 * negative and making a new one otherwise. MakeGeometry picks the class by tag or code, and the
 * new object then reads its own fields. Both readers clear the result first and set it only on
 * success, so a failed read leaves null.
 */
#include <algorithm>

#include "model/bodies/compound_geometry.h"
#include "model/bodies/ellipse_geometry.h"
#include "model/bodies/foreign_geometry.h"
#include "model/bodies/line_geometry.h"
#include "model/bodies/poly_geometry.h"
#include "model/bodies/rect_geometry.h"
#include "model/bodies/regular_polygon_geometry.h"

namespace tvn {
namespace {

// Ties one class to its key in both forms; MakeGeometry searches by whichever key it is told to
// use.
struct GeometryClass {
  uint32_t class_tag;   // In the RIFF form.
  uint8_t stream_code;  // In the compound form.
  CRefPtr<CShapeGeometry> (*make)();
};

template <class Geometry>
CRefPtr<CShapeGeometry> Make() {
  return MakeRef<Geometry>();
}

constexpr GeometryClass kClasses[] = {
    {kRectGeometryTag, 1, Make<CRectGeometry>},
    {kEllipseGeometryTag, 2, Make<CEllipseGeometry>},
    {kRegularPolygonGeometryTag, 3, Make<CRegularPolygonGeometry>},
    {kLineGeometryTag, 4, Make<CLineGeometry>},
    {kPolyGeometryTag, 5, Make<CPolyGeometry>},
    {kCompoundGeometryTag, 6, Make<CCompoundGeometry>},
};
constexpr uint16_t kStreamGeometryOperation = 10;

// One of our classes, else what the service makes, else a foreign geometry. Service 0 is none.
template <class Key>
CRefPtr<CShapeGeometry> MakeGeometry(CDocArchive& in, Key GeometryClass::*field, Key key,
                                     ServiceId<GeometryFactory> service,
                                     uint8_t stream_code = CForeignGeometry::kStreamCode) {
  const auto known = std::ranges::find(kClasses, key, field);
  if (known != std::end(kClasses)) return known->make();
  const auto factory = service.value != 0 ? GetService(service) : nullptr;
  const CRefPtr<CShapeGeometry> made = factory ? factory(in) : nullptr;
  // The foreign geometry is the last resort, so the result is never null and the readers call it
  // without a test.
  return made ? made : MakeRef<CForeignGeometry>(stream_code);
}

}  // namespace

bool ReadShapeGeometryRiff(CDocArchive& in, CRefPtr<CShapeGeometry>& geometry) {
  geometry = nullptr;
  const ScopedNesting nesting(in);
  // The header is only peeked at, so the geometry's own ReadRiff still finds the record from its
  // beginning.
  const auto header = nesting ? PeekRecordHeader(in) : std::nullopt;
  if (!header) return false;
  if (header->id < 0) {
    geometry = in.GetObject<CShapeGeometry>(header->id);
    // A reference also occupies a record, which must be passed over for the archive to stand at
    // what follows.
    return SkipReferenceRecord(in, kGeometryRecordTag);
  }

  auto made = MakeGeometry(in, &GeometryClass::class_tag, header->class_tag, {header->class_id});
  const bool ok = made->ReadRiff(in);
  if (ok) {
    geometry = std::move(made);
  } else {
    // The id is entered with null, in place of the half-read geometry.
    in.AddObject(header->id, nullptr);
  }
  return ok;
}

bool ReadShapeGeometry(CDocArchive& in, CRefPtr<CShapeGeometry>& geometry) {
  geometry = nullptr;
  const ScopedNesting nesting(in);
  uint32_t length;
  int32_t id;
  // The length counts the id and the code too: a length of 14 leaves 14 - 5 = 9 bytes for
  // ReadStream. A reference needs only the four bytes of the id.
  if (!nesting || !in.ReadLength(length) || length < sizeof id || !in.Read(id)) return false;
  if (id < 0) {
    geometry = in.GetObject<CShapeGeometry>(id);
    return true;
  }

  uint8_t code;
  constexpr uint32_t kHeaderSize = sizeof id + sizeof code;
  if (length < kHeaderSize || !in.Read(code)) return false;
  // The foreign code maps to service 0, so no service is looked up for it.
  const uint32_t service =
      code == CForeignGeometry::kStreamCode ? 0 : MakeServiceNumber(code, kStreamGeometryOperation);
  auto made = MakeGeometry(in, &GeometryClass::stream_code, code, {service}, code);
  if (!made->ReadStream(in, length - kHeaderSize)) return false;
  // Entered only after a complete read, and before the move below empties `made`.
  in.AddObject(id, made);
  geometry = std::move(made);
  return true;
}

}  // namespace tvn
