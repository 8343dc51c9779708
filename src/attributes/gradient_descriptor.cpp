/*
 * Loads, saves and measures a gradient's description and computes its colours. The RIFF methods
 * have to agree on one layout: GetRiffSize counts what WriteRiff writes and ReadRiff reads.
 * ReadStream takes the same values in another order and in other widths. GradientColors copies the
 * colours, orders the stops by position and mixes a colour when an index is asked for;
 * BuildGradientColors asks for each index in turn to fill a table.
 */
#include "attributes/gradient_descriptor.h"

#include <algorithm>

#include "archive/doc_archive.h"
#include "base/numeric.h"

namespace tvn {
namespace {

constexpr uint32_t kEndPosition = 100;

// The rounding term is added whatever the sign, so a falling component may end one step short.
RgbColor Interpolate(RgbColor from, RgbColor to, int64_t step, int64_t steps) {
  // Zero steps occur when a stop shares 0 percent with the start colour; the division below could
  // not handle them.
  if (steps == 0) return from;
  const auto mix = [&](int a, int b) {
    // Integer division cuts toward zero, so a fall from 10 to 0 in 4 steps ends at 10 + (-40 + 2)
    // / 4 = 1.
    return Saturate<uint8_t>(a + (step * (b - a) + steps / 2) / steps);
  };
  return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)};
}

}  // namespace

uint32_t GradientStop::GetRiffSize() const {
  return GetColorRecordRiffSize(color) + sizeof(uint16_t);
}

bool GradientStop::ReadRiff(CDocArchive& in) {
  return ReadColorRecordRiff(color, in) && in.ReadAs<uint16_t>(position);
}

bool GradientStop::WriteRiff(CDocArchive& out) const {
  return WriteColorRecordRiff(color, out) && out.Write(static_cast<uint16_t>(position));
}

void GradientDescriptor::SetCenterPercents(uint32_t x, uint32_t y) {
  // Cut before narrowing: 300 cast straight to uint8_t would become 44.
  center_x_percent = static_cast<uint8_t>(std::min(x, kEndPosition));
  center_y_percent = static_cast<uint8_t>(std::min(y, kEndPosition));
}

bool GradientDescriptor::SetStops(std::span<const GradientStop> new_stops) {
  const bool fits = new_stops.size() <= kMaxStops;
  // The new vector is complete before it replaces the old one, so the span may even point into
  // `stops`.
  stops = fits ? std::vector(new_stops.begin(), new_stops.end()) : std::vector<GradientStop>();
  return fits;
}

uint32_t GradientDescriptor::GetRiffSize() const {
  // Kind, second word and angle take 2 bytes each; band count, stop count and the two centre
  // percentages take 1 each.
  uint32_t size = 3 * sizeof(uint16_t) + 4 * sizeof(uint8_t) + GetColorRecordRiffSize(start_color) +
                  GetColorRecordRiffSize(end_color);
  for (const GradientStop& stop : stops) size += stop.GetRiffSize();
  return size;
}

bool GradientDescriptor::ReadRiff(CDocArchive& in) {
  stops.clear();
  GradientKind stored_kind;
  uint16_t stored_word;
  uint8_t stop_count;
  if (!in.Read(stored_kind, stored_word, angle, band_count, stop_count, center_x_percent,
               center_y_percent) ||
      !ReadColorRecordRiff(start_color, in) || !ReadColorRecordRiff(end_color, in)) {
    return false;
  }
  kind = stored_kind;
  second_word = stored_word;
  // A one-byte count cannot exceed kMaxStops, so it needs no check, unlike the count in
  // ReadStream.
  stops.resize(stop_count);
  return std::ranges::all_of(stops, [&](GradientStop& stop) { return stop.ReadRiff(in); });
}

// The count is tested before anything is written, since it goes out as one byte and 256 stops
// would be stored as 0.
bool GradientDescriptor::WriteRiff(CDocArchive& out) const {
  return stops.size() <= kMaxStops &&
         out.Write(kind, static_cast<uint16_t>(second_word), angle, band_count,
                   static_cast<uint8_t>(stops.size()), center_x_percent, center_y_percent) &&
         WriteColorRecordRiff(start_color, out) && WriteColorRecordRiff(end_color, out) &&
         std::ranges::all_of(stops, [&](const GradientStop& stop) { return stop.WriteRiff(out); });
}

bool GradientDescriptor::ReadStream(CDocArchive& in) {
  stops.clear();
  uint32_t stop_count;
  if (!in.Read(center_x_percent, center_y_percent, band_count) || !in.ReadAs<uint8_t>(kind) ||
      !in.ReadAs<uint8_t>(second_word) || !in.Read(angle) ||
      !ReadColorRecordStream(start_color, in) || !ReadColorRecordStream(end_color, in) ||
      !in.ReadLength(stop_count) || stop_count > kMaxStops) {
    return false;
  }
  stops.resize(stop_count);
  return std::ranges::all_of(stops, [&](GradientStop& stop) {
    // Position comes before colour, the reverse of the RIFF order.
    return in.ReadLength(stop.position) && ReadColorRecordStream(stop.color, in);
  });
}

GradientColors::GradientColors(const GradientDescriptor& gradient, int64_t count)
    : count_(count), start_(gradient.start_color), end_(gradient.end_color) {
  stops_.push_back({ColorRecordToRgb(start_), 0});
  // A table of one or two colours has no room between its ends, so the stops are left out.
  if (count > 2) {
    for (const GradientStop& stop : gradient.stops) {
      stops_.push_back({ColorRecordToRgb(stop.color), stop.position});
    }
    // Stability keeps the start colour ahead of stops at 0 percent. The end colour is added after
    // the sort and so stays last whatever the positions are.
    std::ranges::stable_sort(stops_, {}, &RgbStop::position);
  }
  stops_.push_back({ColorRecordToRgb(end_), kEndPosition});
}

ColorRecord GradientColors::operator[](int64_t index) const {
  // For an empty table this keeps the upper bound from becoming -1, below the lower one, which
  // clamp does not allow.
  const int64_t last = std::max<int64_t>(count_ - 1, 0);
  index = std::clamp<int64_t>(index, 0, last);
  // Without stops the ends return the original records, not their RGB conversions, and the rest is
  // mixed by index.
  if (stops_.size() == 2) {
    if (index == 0) return start_;
    if (index == last) return end_;
    return ColorRecord::Rgb(Interpolate(stops_[0].color, stops_[1].color, index, last));
  }
  // More than two entries imply a count above 2, so `last` is at least 2. Percentages are whole:
  // in a table of 1001 colours, indexes 0 to 9 all fall at 0.
  const int64_t position = kEndPosition * index / last;
  // The search leaves out both outer entries, so `to` has an entry before it and falls back to the
  // end colour. With one stop at 50, position 25 mixes start and stop at step 25 of 50.
  const auto to = std::ranges::lower_bound(stops_.begin() + 1, stops_.end() - 1, position, {},
                                           &RgbStop::position);
  const RgbStop& from = to[-1];
  return ColorRecord::Rgb(
      Interpolate(from.color, to->color, position - from.position, to->position - from.position));
}

std::vector<ColorRecord> BuildGradientColors(const GradientDescriptor& gradient, uint32_t count) {
  const GradientColors colors(gradient, count);
  std::vector<ColorRecord> table(count);
  for (uint32_t i = 0; i < count; ++i) table[i] = colors[i];
  return table;
}

}  // namespace tvn
