#include "geometry/polygon_list.h"

#include <algorithm>

#include "archive/doc_archive.h"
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

uint32_t GetPolygonListStreamSize(const PolygonList& list) {
  uint32_t size = kRiffCountSize;
  for (const PointArray& polygon : list) size += GetPolygonStreamSize(polygon);
  return size;
}

bool ReadPolygonList(CDocArchive& in, PolygonList& list) {
  list.clear();
  uint16_t count;
  if (!in.Read(count)) return false;
  while (list.size() < count) {
    if (!ReadPolygon(in, list.emplace_back())) return false;
  }
  return true;
}

bool WritePolygonList(CDocArchive& out, const PolygonList& list) {
  return WriteRiffCount(out, list.size()) &&
         std::ranges::all_of(list, [&](PointSpan polygon) { return WritePolygon(out, polygon); });
}

}  // namespace tvn
