// The polygons of one figure, as the scan converter, the clip engine and the stroker take them.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/point_array.h"

namespace tvn {

// A polygon is a PointArray: the name Polygon is GDI's.
using PolygonList = std::vector<PointArray>;

// Adds nothing when there are no points.
void AddPolygonCopy(PolygonList& list, PointSpan points);
// Copies the polygons that have points.
void AppendPolygonList(PolygonList& list, const PolygonList& source);
void OffsetPolygonList(PolygonList& list, CPoint offset);
// kEmptyRect when there are no points.
CRect BoundsOfPolygons(const PolygonList& list);

// RIFF form: a u16 count and the polygons. Writing more than 65,535 of either fails.
uint32_t GetPolygonListStreamSize(const PolygonList& list);
bool ReadPolygonList(CDocArchive& in, PolygonList& list);
bool WritePolygonList(CDocArchive& out, const PolygonList& list);

}  // namespace tvn
