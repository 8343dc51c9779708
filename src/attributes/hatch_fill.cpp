/*
 * Holds a hatch pattern as a fill attribute, saves and loads it, and hands the drawing itself to
 * RenderHatchPattern. The pattern is the only state here: the setters and both readers change it,
 * while rendering, swatches and comparison just read it. It has two stored forms, RIFF and stream,
 * which differ in field order, field sizes and the sense of one option bit, so each has its own
 * reader for a line set. Only the RIFF form is written here, and its size is computed separately
 * from the writing, so the two must be changed together.
 */
#include "attributes/hatch_fill.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "archive/doc_archive.h"
#include "attributes/hatch_painter.h"
#include "geometry/rects.h"
#include "render/context_guards.h"

namespace tvn {
namespace {

constexpr uint16_t kBackgroundBit = 1;
// Set for following the object in the stream form, and for the opposite in the RIFF form.
constexpr uint16_t kLayoutBit = 2;

// Bytes that one stored line set takes. ReadSets checks the count against them, so they must match
// what the set readers consume; for the stream form that is 1 + 1 + 2 + 2 + 2 + 4 = 12.
constexpr uint32_t kRiffSetSize = 14;
constexpr uint32_t kStreamSetSize = 12;

bool ReadSetRiff(CDocArchive& in, HatchLineSet& set) {
  return in.Read(set.style, set.angle, set.spacing) && in.ReadAs<uint16_t>(set.width) &&
         in.ReadAs<uint16_t>(set.offset) && in.ReadAs<uint16_t>(set.dash_style);
}

bool WriteSetRiff(CDocArchive& out, const HatchLineSet& set) {
  return out.Write(set.style, set.angle, set.spacing, static_cast<uint16_t>(set.width),
                   static_cast<uint16_t>(set.offset), static_cast<uint16_t>(set.dash_style));
}

// Both style fields are single bytes here, and the angle and spacing come last, unlike in the RIFF
// form.
bool ReadSetStream(CDocArchive& in, HatchLineSet& set) {
  return in.ReadAs<uint8_t>(set.style) && in.ReadAs<uint8_t>(set.dash_style) &&
         in.ReadAs<uint16_t>(set.width) && in.ReadAs<uint16_t>(set.offset) &&
         in.Read(set.angle, set.spacing);
}

bool ReadSets(CDocArchive& in, uint32_t count, uint32_t set_size,
              bool (*read_set)(CDocArchive&, HatchLineSet&), std::vector<HatchLineSet>& sets) {
  sets.clear();
  // A count that the archive cannot hold fails here, before the list grows.
  if (!in.CanHold(count, set_size)) return false;
  while (sets.size() < count) {
    // The set is appended before it is read, so a failed read leaves a partly filled last entry.
    if (!read_set(in, sets.emplace_back())) return false;
  }
  return true;
}

bool ReadScales(CDocArchive& in, HatchPattern& pattern) {
  return in.ReadAs<uint16_t>(pattern.scale_percent) && in.ReadAs<uint16_t>(pattern.width_percent) &&
         in.Read(pattern.default_width);
}

// 0 without a custom set.
uint64_t GetLeastSpacing(const HatchPattern& pattern) {
  // Stays empty until a custom set turns up, so that the first spacing is compared with itself and
  // not with 0.
  std::optional<uint64_t> least;
  for (const HatchLineSet& set : pattern.line_sets) {
    if (set.style != HatchStyle::Custom) continue;
    // Multiplied in 64 bits, as a 32-bit product could overflow. The division rounds down: a
    // spacing of 5 at 50 percent gives 2, and 1 gives 0.
    const uint64_t spacing =
        uint64_t{set.spacing} * pattern.scale_percent / HatchPattern::kWholePercent;
    least = std::min(spacing, least.value_or(spacing));
  }
  return least.value_or(0);
}

}  // namespace

CHatchFill::CHatchFill(HatchPattern pattern)
    : CFillAttr(FillType::Hatch, FillMode::Alternate), pattern_(std::move(pattern)) {}

CHatchFill CHatchFill::ConstructWithStyle(HatchStyle style) {
  return CHatchFill({.line_sets = {{.style = style}}});
}

std::unique_ptr<CFillAttr> CHatchFill::Clone() const { return std::make_unique<CHatchFill>(*this); }

bool CHatchFill::IsEqual(const CFillAttr& other) const {
  // The base comparison has to come first, because the cast relies on its having accepted the
  // other fill.
  return CFillAttr::IsEqual(other) && pattern_ == static_cast<const CHatchFill&>(other).pattern_;
}

bool CHatchFill::Render(CRenderContext& context, const CShapeList& shapes) const {
  if (pattern_.line_sets.empty()) return true;
  // The painter clips under the context's current fill, so this fill has to be in place during the
  // call.
  const ScopedFill own_rule(context, this);
  return RenderHatchPattern(pattern_, context, shapes);
}

bool CHatchFill::DrawSwatch(CRenderContext& context, const CRect& rect, const CPenAttr* pen) const {
  constexpr double kLinesAcross = 4;
  const ScopedViewMatrix view(context);
  // With a least spacing of 0 the view stays as it is, which also keeps the division below from
  // dividing by zero.
  if (const uint64_t spacing = GetLeastSpacing(pattern_)) {
    const CRect box = NormalizedRect(GetSwatchBox(context, rect));
    // A box of 40 by 60 and a spacing of 5 give 40 / (4 * 5) = 2.
    const double scale =
        std::min(box.Width(), box.Height()) / (kLinesAcross * static_cast<double>(spacing));
    CAffineMatrix scaled = view.saved();
    scaled.ScaleAbout({}, scale, scale);
    // A box without extent gives a scale of 0, which would collapse the drawing to a point.
    if (scale > 0) context.SetViewMatrix(scaled);
  }
  return CFillAttr::DrawSwatch(context, rect, pen);
}

HatchStyle CHatchFill::GetCommonHatchStyle() const {
  const std::vector<HatchLineSet>& sets = pattern_.line_sets;
  // If no two neighbours differ, all the sets share one style.
  const bool mixed =
      std::ranges::adjacent_find(sets, std::not_equal_to(), &HatchLineSet::style) != sets.end();
  return sets.empty() || mixed ? HatchStyle::Custom : sets.front().style;
}

bool CHatchFill::SetForeColor(const ColorRecord& color) {
  pattern_.line_color = color;
  return true;
}

bool CHatchFill::SetBackColor(const ColorRecord& color) {
  pattern_.background_color = color;
  return true;
}

uint32_t CHatchFill::GetRiffSize() const {
  // Follows WriteRiff: the count of sets, the sets, both colours, then the options, the two
  // percentages and the default width.
  return CFillAttr::GetRiffSize() + sizeof(uint16_t) + kRiffSetSize * pattern_.line_sets.size() +
         GetColorRecordRiffSize(pattern_.line_color) +
         GetColorRecordRiffSize(pattern_.background_color) +
         kStoredSize<uint16_t, uint16_t, uint16_t, uint32_t>;
}

bool CHatchFill::ReadRiff(CDocArchive& in) {
  uint16_t count;
  uint16_t options;
  if (!CFillAttr::ReadRiff(in) || !in.Read(count) ||
      !ReadSets(in, count, kRiffSetSize, ReadSetRiff, pattern_.line_sets) ||
      !ReadColorRecordRiff(pattern_.line_color, in) ||
      !ReadColorRecordRiff(pattern_.background_color, in) || !in.Read(options)) {
    return false;
  }
  pattern_.paints_background = (options & kBackgroundBit) != 0;
  // Options of 3 mean a painted background and lines that don't follow the object; in ReadStream
  // the same value means that they do.
  pattern_.follows_object = (options & kLayoutBit) == 0;
  return ReadScales(in, pattern_);
}

bool CHatchFill::WriteRiff(CDocArchive& out) const {
  const std::vector<HatchLineSet>& sets = pattern_.line_sets;
  const uint16_t options = (pattern_.paints_background ? kBackgroundBit : 0) |
                           (pattern_.follows_object ? 0 : kLayoutBit);
  // The count is stored in 16 bits, so a longer list is refused before anything is written.
  return sets.size() <= UINT16_MAX && CFillAttr::WriteRiff(out) &&
         out.Write(static_cast<uint16_t>(sets.size())) &&
         std::ranges::all_of(sets, [&](const auto& set) { return WriteSetRiff(out, set); }) &&
         WriteColorRecordRiff(pattern_.line_color, out) &&
         WriteColorRecordRiff(pattern_.background_color, out) &&
         out.Write(options, static_cast<uint16_t>(pattern_.scale_percent),
                   static_cast<uint16_t>(pattern_.width_percent), pattern_.default_width);
}

bool CHatchFill::ReadStream(CDocArchive& in) {
  uint8_t options;
  if (!CFillAttr::ReadStream(in) || !in.Read(options)) return false;
  pattern_.paints_background = (options & kBackgroundBit) != 0;
  pattern_.follows_object = (options & kLayoutBit) != 0;
  uint32_t count;
  // The sets come last in this form, after the scales and colours, and their count is read with
  // ReadLength instead of as a plain 16-bit number.
  return ReadScales(in, pattern_) && ReadColorRecordStream(pattern_.line_color, in) &&
         ReadColorRecordStream(pattern_.background_color, in) && in.ReadLength(count) &&
         ReadSets(in, count, kStreamSetSize, ReadSetStream, pattern_.line_sets);
}

}  // namespace tvn
