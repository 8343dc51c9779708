/*
 * Measures annotations, which are runs set at a reduced size for the base characters that follow
 * them, and prepares the style to set them in. TeKeepPairTogether decides whether a run and its
 * successor form such a pair, and TeAnnotationOf relies on it before adding up both widths.
 * TeFitAnnotations uses those widths to widen a line's bounds where an annotation is wider than
 * its base. TeAnnotationStyle derives the annotation's size and position from the style of the
 * base.
 */
#include "textengine/compose/annotation.h"

#include <algorithm>

#include "textengine/compose/char_metrics.h"
#include "textengine/compose/style_measures.h"

namespace tvn {

bool TeKeepPairTogether(TeHost& host, const RunList& runs, size_t run) {
  // The last run has no base after it, and the code below reads the next run.
  if (run + 1 >= runs.size()) return false;
  const TeStyle style = runs[run].value;
  return host.HostScriptKind(style) == kTeCjkScript &&
         host.HostIsAnnotation(style, runs[run + 1].value) &&
         host.HostAnnotationGroupLength(style) > 0;
}

// Turns a distance from the annotation's start into one from the base's start. With width 30 over
// a base of 20, distance 0 gives -5 when centered, 0 at Start and -10 at End. Other alignments
// scale the annotation to the base, so 10 becomes 6, and a zero width is divided as 1.
int32_t TeAnnotation::Offset(int32_t inside) const {
  const int64_t excess = int64_t{width} - base_width;
  switch (alignment) {
    case TeAnnotationAlignment::Centered:
      return Saturate(inside - excess / 2);
    case TeAnnotationAlignment::Start:
      return inside;
    case TeAnnotationAlignment::End:
      return Saturate(inside - excess);
    default:
      return MulDivTrunc(inside, base_width, width != 0 ? width : 1);
  }
}

std::optional<TeAnnotation> TeAnnotationOf(TeHost& host, const TeParagraph& paragraph, size_t run,
                                           int32_t letter_spacing) {
  const RunList& runs = paragraph.runs;
  if (!TeKeepPairTogether(host, runs, run)) return std::nullopt;
  const TeStyle style = runs[run].value;
  TeAnnotation annotation{
      .cells = TeClampRange(paragraph, runs[run].start, runs[run + 1].start),
      .alignment = static_cast<TeAnnotationAlignment>(host.HostAnnotationAlignment(style))};
  const auto [from, to] = annotation.cells;
  // The annotation's width comes from the advances stored in its cells, which must be set by now,
  // while the base is measured afresh below.
  for (const TeCell& cell : paragraph.cells.Range(from, to)) {
    annotation.width = SaturatingAdd(annotation.width, cell.advance);
  }
  // The base ends with the paragraph if the group would run past it: from 8 with a group of 4 in a
  // paragraph of 10, it is 8 to 10.
  const int32_t base_end =
      std::min(paragraph.length(), SaturatingAdd(to, host.HostAnnotationGroupLength(style)));
  for (int32_t i = to; i < base_end; ++i) {
    // Letter spacing goes between base characters, so the last one gets none.
    const int32_t width = TeCellWidth(host, paragraph, i, i + 1 < base_end ? letter_spacing : 0);
    annotation.base_width = SaturatingAdd(annotation.base_width, width);
  }
  return annotation;
}

TeRect TeFitAnnotations(TeHost& host, const TeParagraph& paragraph, TeRange line,
                        int32_t letter_spacing, TeRect bounds) {
  const RunList& runs = paragraph.runs;
  for (size_t run = runs.FindCharacter(line.from); runs.StartOf(run) < line.to; ++run) {
    const auto annotation = TeAnnotationOf(host, paragraph, run, letter_spacing);
    if (!annotation || annotation->width <= annotation->base_width) continue;
    // An excess of 10 adds 5 on each side when centered, 10 on the right for Start and 10 on the
    // left for End. Each wider annotation in the line extends the bounds further.
    const int64_t excess = int64_t{annotation->width} - annotation->base_width;
    int64_t left = excess / 2;
    int64_t right = excess / 2;
    if (annotation->alignment == TeAnnotationAlignment::Start) left = 0, right = excess;
    if (annotation->alignment == TeAnnotationAlignment::End) left = excess, right = 0;
    bounds = TeRect::FromEdges(bounds.x - left, bounds.y, bounds.Right() + right, bounds.Bottom());
  }
  return bounds;
}

TeAnnotationStyle::TeAnnotationStyle(TextEngineContext& context, const RunList& runs, size_t run)
    : context_(context) {
  TeHost& host = context.host;
  TeStyleMeasures& measures = context.style;
  const TeStyle style = runs[run].value;
  const int32_t ratio = host.HostAnnotationSizeRatio(style);

  // The base's style is made current first, because size and rise are taken from its measures.
  // These must be worked out before the next switch of style replaces them.
  TeSetCurrentStyle(context, runs[run + 1].value);
  const int32_t size = MulDivTrunc(measures.em_size, ratio, kTeFullScale);
  const int64_t rise =
      int64_t{measures.baseline_shift} - measures.ascent +
      MulDivTrunc(measures.em_size, host.HostAnnotationOffset(style), kTeFullScale);
  ascent_ = Saturate(-rise - size);

  TeSetCurrentStyle(context, style);
  // Advances cached for the plain style do not fit the reduced size set below, so they are marked
  // unknown.
  context.advance_cache.fill(kTeUnknownAdvance);
  measures.em_size = size;
  measures.baseline_shift = Saturate(rise + host.HostAnnotationShift(style));
  measures.width_scale = MulDivTrunc(host.HostAnnotationWidthScale(style), ratio, kTeFullScale);
  measures.horizontal_scale = TeRound(static_cast<double>(measures.width_scale) / kTeUnitsPerEm);
  // The tracking preset is applied to the reduced size, not to that of the base.
  measures.letter_spacing.normal = SaturatingAdd(
      host.TeStyleTracking(style), HostDivideByMode(size, host.HostTrackingPreset(style)));
}

}  // namespace tvn
