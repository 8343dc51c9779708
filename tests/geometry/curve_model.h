// Curves evaluated in double precision, to hold the integer builders against.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/matrix.h"
#include "geometry/point_array.h"

namespace tvn::test {

using Samples = std::vector<DoublePoint>;

inline Samples ToSamples(PointSpan points) {
  Samples samples;
  for (const CPoint point : points) samples.push_back(PointToVector(point));
  return samples;
}

inline Samples SampleBeziers(PointSpan chain, size_t degree = 3, int steps = 16) {
  Samples samples;
  for (size_t first = 0; first + 1 < chain.size(); first += degree) {
    for (int step = 0; step <= steps; ++step) {
      const double t = static_cast<double>(step) / steps;
      Samples p = ToSamples(chain.subspan(first, std::min(degree + 1, chain.size() - first)));
      for (; p.size() > 1; p.pop_back()) {
        for (size_t i = 0; i + 1 < p.size(); ++i) {
          p[i] = {std::lerp(p[i].x, p[i + 1].x, t), std::lerp(p[i].y, p[i + 1].y, t)};
        }
      }
      samples.push_back(p[0]);
    }
  }
  return samples;
}

// Pairs of cubics on the line x = 24 that run over the whole height of the plane and back. Each
// halves into as many pieces as any cubic, and their points all merge.
inline PointArray AcrossThePlaneAndBack(int pairs) {
  constexpr int32_t kX = 24;
  PointArray chain{{kX, kInt32Min}};
  for (int i = 0; i < pairs; ++i) {
    chain.insert(chain.end(), {{kX, kInt32Max},
                               {kX, kInt32Max},
                               {kX, kInt32Max},
                               {kX, kInt32Max},
                               {kX, kInt32Max},
                               {kX, kInt32Min}});
  }
  return chain;
}

// How far the worst of `samples` lies from the polyline.
inline double Deviation(const Samples& samples, const Samples& polyline) {
  double worst = 0;
  for (const DoublePoint p : samples) {
    double nearest = std::numeric_limits<double>::infinity();
    for (size_t i = 1; i < polyline.size(); ++i) {
      const DoublePoint edge{polyline[i].x - polyline[i - 1].x, polyline[i].y - polyline[i - 1].y};
      const DoublePoint to{p.x - polyline[i - 1].x, p.y - polyline[i - 1].y};
      const double length = std::max(edge.x * edge.x + edge.y * edge.y, 1e-9);
      const double t = std::clamp((to.x * edge.x + to.y * edge.y) / length, 0.0, 1.0);
      const DoublePoint miss{to.x - t * edge.x, to.y - t * edge.y};
      nearest = std::min(nearest, miss.x * miss.x + miss.y * miss.y);
    }
    worst = std::max(worst, nearest);
  }
  return std::sqrt(worst);
}

}  // namespace tvn::test
