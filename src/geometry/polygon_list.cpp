#include "geometry/polygon_list.h"

#include "geometry/rects.h"

namespace tvn {

void AddPolygonCopy(PolygonList& list, PointSpan points) {
  if (!points.empty()) list.emplace_back(points.begin(), points.end());
}

void AppendPolygonList(PolygonList& list, const PolygonList& source) {
  // By index, since the two may be one list.
  for (size_t i = 0, count = source.size(); i < count; ++i) AddPolygonCopy(list, source[i]);
}

void OffsetPolygonList(PolygonList& list, CPoint offset) {
  for (PointArray& polygon : list) {
    for (CPoint& point : polygon) point = point + offset;
  }
}

CRect BoundsOfPolygons(const PolygonList& list) {
  CRect bounds = kEmptyRect;
  for (const PointArray& polygon : list) GetPointsBounds(bounds, polygon);
  return bounds;
}

}  // namespace tvn
