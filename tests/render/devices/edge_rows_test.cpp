#include "render/devices/edge_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "geometry/point_array.h"

namespace tvn::test {
namespace {

// A polygon whose edges fall once and rise once, of all its rows, is priced without the table as
// the table prices it: its rows but the last crossed twice, each sloped edge starting on one.
TEST(EdgeRows, AFallingAndRisingPolygonIsPricedAsItsRowsAre) {
  const auto round = [](int corners, double across, double turn) {
    PointArray polygon;
    for (int corner = 0; corner < corners; ++corner) {
      const double angle = (corner + turn) * 2 * std::acos(-1.0) / corners;
      polygon.push_back({static_cast<int32_t>(std::lround(300 + across * std::cos(angle))),
                         static_cast<int32_t>(std::lround(300 + across * std::sin(angle)))});
    }
    return polygon;
  };
  const struct {
    const char* name;
    PointArray polygon;
  } cases[] = {
      {"rectangle", {{10, 10}, {50, 10}, {50, 40}, {10, 40}}},
      {"triangle", {{10, 10}, {90, 35}, {20, 70}}},
      {"octagon", round(8, 4, 0.5)},
      {"round of 40 corners", round(40, 120, 0.25)},
      {"one row", {{10, 10}, {50, 10}, {30, 11}}},
      {"of 511 rows", {{0, 0}, {10, 255}, {0, 511}}},
  };
  EdgeRows table;
  for (const auto& [name, shape] : cases) {
    const PointArray& polygon = shape;  // For the visitor, which cannot take a binding.
    int64_t top = polygon[0].y, bottom = polygon[0].y;
    uint64_t sloped = 0;
    FallAndRise fall_and_rise;
    for (size_t i = 0; i < polygon.size(); ++i) {
      const CPoint from = polygon[i == 0 ? polygon.size() - 1 : i - 1], to = polygon[i];
      top = std::min<int64_t>(top, to.y);
      bottom = std::max<int64_t>(bottom, to.y);
      sloped += from.y != to.y;
      fall_and_rise.Add(from.y, to.y);
    }
    const double by_rows = table.SortingStepsOfEdges(top, bottom, [&](const auto& add) {
      for (size_t i = 0; i < polygon.size(); ++i)
        add(polygon[i == 0 ? polygon.size() - 1 : i - 1].y, polygon[i].y);
    });
    const std::optional<double> steps = EdgeRows::SortingStepsOfMonotone(top, bottom, sloped);
    ASSERT_TRUE(steps) << name;
    EXPECT_GT(*steps, 0) << name;
    EXPECT_EQ(*steps, by_rows) << name;
    EXPECT_EQ(fall_and_rise.SortingSteps(0, 1000), steps) << name;
    // Not when a row lies beyond the device.
    EXPECT_FALSE(fall_and_rise.SortingSteps(top + 1, 1000)) << name;
  }
  // Edges that fall and rise twice are left to the table.
  FallAndRise saw;
  const int64_t rows[] = {0, 10, 2, 10, 0};
  for (size_t i = 1; i < std::size(rows); ++i) saw.Add(rows[i - 1], rows[i]);
  EXPECT_FALSE(saw.SortingSteps(0, 1000));
  // Rows that the table's bands would share are left to the table.
  EXPECT_FALSE(EdgeRows::SortingStepsOfMonotone(0, 512, 3));
}

}  // namespace
}  // namespace tvn::test
