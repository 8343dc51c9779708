/*
 * Turns the host's font measures into advances and boxes for the context's current style. Advances
 * of single-byte codes go through advance_cache, which holds them scaled but without letter
 * spacing, so its entries are valid only for the style they were measured in. Codes with a width
 * of their own come from SpecialAdvance, and boxes pass through ScaleFontBox, which turns the
 * font's upward axis into the flow's downward one.
 */
#include "textengine/compose/char_metrics.h"

#include <cmath>

#include "textengine/char_classes.h"
#include "textengine/compose/style_measures.h"

namespace tvn {
namespace {

int32_t MeasureChar(TextEngineContext& context, uint16_t code) {
  const TeStyleMeasures& style = context.style;
  return TeRound(context.host.HostMeasureChar(style.format, code) * style.horizontal_scale);
}

// The codes that are measured without the host's character; nothing for any other.
std::optional<int32_t> SpecialAdvance(TextEngineContext& context, uint16_t code) {
  // These three do not grow with the font.
  constexpr int32_t kThinSpace = 167;
  constexpr int32_t kEnSpace = 500;
  constexpr int32_t kEmSpace = 1000;
  const double scale = context.style.horizontal_scale;
  switch (code) {
    case kTeEndOfText:
      // A width of 0 also keeps TeCharAdvance from adding letter spacing to it.
      return 0;
    case kTeHardHyphen:
    case kTeSoftHyphen:
      return context.style.hyphen_width;
    case kTeFigureSpace:
      // As wide as a zero, so that it can stand in for a digit in a column of figures.
      return MeasureChar(context, '0');
    case kTeThinSpace:
      return TeRound(kThinSpace * scale);
    case kTeEnSpace:
      return TeRound(kEnSpace * scale);
    case kTeEmSpace:
      return TeRound(kEmSpace * scale);
    default:
      return std::nullopt;
  }
}

// A box of the host in the flow's coordinates.
CRect ScaleFontBox(const TeFontBox& box, bool vertical_flow, double along, double across) {
  const auto [left, top, right, bottom] = box;
  if (vertical_flow) {
    return {RoundToInt(-along * top), RoundToInt(-across * right), RoundToInt(along * bottom),
            RoundToInt(-across * left)};
  }
  // A box with top 800 and bottom -200 at a scale of 12 becomes -9600 and 2400.
  return {RoundToInt(along * left), RoundToInt(-across * top), RoundToInt(along * right),
          RoundToInt(-across * bottom)};
}

}  // namespace

int32_t TeCharAdvance(TextEngineContext& context, uint16_t code) {
  const int32_t tracking = context.style.letter_spacing.normal;
  // Has to come before the cache, which is indexed by single-byte codes only.
  if (TeIsDoubleByte(code)) return SaturatingAdd(MeasureChar(context, code), tracking);
  int32_t& advance = context.advance_cache[code];
  if (advance == kTeUnknownAdvance) {
    const std::optional<int32_t> special = SpecialAdvance(context, code);
    advance = special ? *special : MeasureChar(context, code);
  }
  // Letter spacing is added on the way out and is not stored: a cached 500 with a spacing of 20
  // gives 520.
  return advance != 0 ? SaturatingAdd(advance, tracking) : 0;
}

// The cache holds what TeCharAdvance gives a code, which for a special code is not the
// character's own advance: those are measured every time.
int32_t TeCharAdvanceRaw(TextEngineContext& context, uint16_t code) {
  if (TeIsDoubleByte(code)) return 0;
  if (SpecialAdvance(context, code)) return MeasureChar(context, code);
  int32_t& advance = context.advance_cache[code];
  // For an ordinary code this is the same value that TeCharAdvance stores, so either function may
  // fill the entry.
  if (advance == kTeUnknownAdvance) advance = MeasureChar(context, code);
  return advance;
}

int32_t TeCharHalfAdvance(TextEngineContext& context, uint16_t code) {
  return TeCharAdvanceRaw(context, code) / 2;
}

int32_t TePairKerning(TextEngineContext& context, uint16_t first, uint16_t second) {
  return TePairKerningScaled(context, first, second, 1);
}

int32_t TePairKerningScaled(TextEngineContext& context, uint16_t first, uint16_t second,
                            double factor) {
  const int32_t kerning = context.host.HostPairKerning(context.style.format, first, second);
  // The factor's fraction is cut off before the scale applies: a kerning of -25 at factor 0.5
  // becomes -12, and at a scale of 1.2 the result is -14.
  return RoundToInt(std::trunc(factor * kerning) * context.style.horizontal_scale);
}

CRect TeRunExtents(TextEngineContext& context) {
  // Slant is in hundredths of a degree, so 1000 means 10 degrees.
  constexpr double kRadiansPerSlantUnit = 3.14159 / 18000;
  const TeStyleMeasures& style = context.style;
  const bool vertical = context.flow_codes.IsVertical();
  CRect extents =
      ScaleFontBox(context.host.HostGetLineMetrics(style.format.font).box, vertical,
                   std::trunc(style.horizontal_scale), std::trunc(style.vertical_scale));
  if (style.slant == 0) return extents;
  // How far the slant carries a point one em above the baseline sideways: an em of 10000 at 10
  // degrees leans 1763.
  const int32_t lean = RoundToInt(style.em_size * std::tan(style.slant * kRadiansPerSlantUnit));
  if (style.slant < 0) {
    int32_t& side = vertical ? extents.bottom : extents.left;
    // The lean is negative here, so in a horizontal flow adding it moves the left edge outward.
    side = SaturatingAdd(side, lean);
  } else if (vertical) {
    extents.top = SaturatingSub(extents.top, lean);
  } else {
    extents.right = SaturatingAdd(extents.right, lean);
  }
  return extents;
}

int32_t TeEmFraction(int32_t em_size, int32_t thousandths) {
  // Divides first, so an em of 12500 counts as 12 and 250 thousandths of it give 3000, not 3125.
  return SaturatingMul(em_size / kTeUnitsPerEm, thousandths);
}

int32_t TeCellWidth(TeHost& host, const TeParagraph& paragraph, int32_t index,
                    int32_t letter_spacing) {
  const TeCell& cell = paragraph.cells[index];
  switch (cell.code) {
    case kTeScaledSpace:
      // For this code the cell's advance holds thousandths of the em rather than a width, and the
      // em is that of the style at the next cell.
      return TeEmFraction(host.TeStyleFontHeight(paragraph.runs.ValueAt(index + 1)), cell.advance);
    case kTeTab:
    case kTeFillSpace:
    case kTeFixedSpace:
    case kTeSpace:
      // These advances are final, since alignment writes the widths of spaces and fills into the
      // cells; letter spacing on top would make the line too long.
      return cell.advance;
    default:
      // A character before a space gets no letter spacing, which is why ShareSlack takes the
      // spaces off its count of gaps. The cell at index + 1 must exist.
      if (paragraph.cells[index + 1].code == kTeSpace) return cell.advance;
      return SaturatingAdd(cell.advance, letter_spacing);
  }
}

TeEffect TeEffectMetrics(uint16_t effect_code) {
  struct Entry {
    uint16_t code;
    int32_t shift;
    uint16_t scale;
  };
  constexpr Entry kEffects[] = {{0xf700, -160, 5000}, {0xf800, 160, 5000}, {0xf900, -160, 7000},
                                {0xfa00, 160, 7000},  {0xfb00, 0, 7000},   {0xfc00, -230, 5000},
                                {0xfd00, 350, 5000},  {0xfe00, 350, 5000}, {0xff00, 270, 6500}};
  for (const Entry& entry : kEffects) {
    if (entry.code == effect_code) return {entry.shift, entry.scale, entry.scale};
  }
  // An unknown code gives no shift and full scale, so the text is set as usual.
  return {};
}

std::optional<TeInitial> TeObjectBox(TextEngineContext& context, const TeParagraph& paragraph) {
  // Reads the first cell, and the one behind it after a marker, so the paragraph must have them.
  const int32_t index = paragraph.cells[0].code == kTeMarker ? 1 : 0;
  const uint16_t code = paragraph.cells[index].code;
  if (code == kTeMarker || !TeIsPrintable(code)) return std::nullopt;
  const std::optional<InitialBox> measured =
      TeMeasureInitial(context.host, paragraph.runs.front().value, code);
  if (!measured) return std::nullopt;
  const bool vertical = context.flow_codes.IsVertical();
  const double scale = double{1} * measured->height / kTeUnitsPerEm;
  CRect box =
      ScaleFontBox(context.host.HostGetFontBox(measured->font, code), vertical, scale, scale);
  if (!vertical) box.right = measured->advance;  // exact, where the box is in thousandths
  // The drop moves both edges from the capital's own baseline to the line's. A top of 700 at
  // height 36000 lies at -25200, and a drop of 24000 brings it to -1200.
  box.top = SaturatingAdd(box.top, measured->drop);
  box.bottom = SaturatingAdd(box.bottom, measured->drop);
  return TeInitial{index + 1, code, measured->font, measured->height, measured->drop, box};
}

}  // namespace tvn
