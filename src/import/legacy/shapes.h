// The outlines of legacy records.
#pragma once

#include <span>

#include "import/legacy/file_parser.h"
#include "import/legacy/record.h"
#include "model/bodies/poly_geometry.h"

namespace tvn {

// In drawing units, relative to the record's origin. Null for a record that is no shape, or that
// lacks its points.
CRefPtr<CShapeGeometry> BuildLegacyGeometry(CLegacyFileParser& parser, LegacyRecord& record);

// Of just these points, of which there is at least one, with flags after the pattern.
CRefPtr<CPolyGeometry> BuildPolyFromPoints(const CLegacyFileParser& parser,
                                           std::span<const CPoint> points, uint8_t flag_pattern,
                                           bool closed);

}  // namespace tvn
