/*
 * Makes the label of a dimension line: the measurement hook turns the length into text, which is
 * built around the origin, given a background, and then turned and moved to the middle of the
 * line. No label is made without the hook, without a text, or when the text does not fit the line.
 * The line must already have its transform, since the label's position is derived from it.
 */
#include "import/legacy/dimension_label.h"

#include <string>

#include "archive/measurement_format.h"
#include "geometry/angles.h"
#include "geometry/distance.h"
#include "import/legacy/record_transform.h"
#include "model/bodies/line_geometry.h"
#include "model/bodies/rect_geometry.h"
#include "model/symbols/group_symbol.h"
#include "model/symbols/shape_symbol.h"
#include "render/attributes/solid_fill.h"
#include "render/engine_defaults.h"
#include "render/fonts/charset.h"
#include "render/fonts/font_matching.h"
#include "render/window_context.h"
#include "text/text_symbol.h"

namespace tvn {
namespace {

constexpr int32_t kLabelHeight = 4000;

// Meant for a second line of the label, which no display has.
constexpr uint16_t kSecondTextProperty = 201;

constexpr PaintFlags kOutlineFamilies = kPenMask | PaintFlag::LineEnds | PaintFlag::Shadow;

// The mark that every part of a label carries.
constexpr uint32_t kLabelPartMark = 1;

CFontSpec LabelFont() {
  std::string face = "Arial";
  LOGFONTA system{};
  ::GetObjectA(::GetStockObject(SYSTEM_FONT), sizeof system, &system);
  // Only the face can differ: for a complex script it is the one that CompleteLogFont finds for
  // the changed system font, while height, weight and charset stay the same.
  if (IsComplexScriptCharset(system.lfCharSet)) {
    system.lfOutPrecision = OUT_TT_PRECIS;
    system.lfPitchAndFamily = FF_ROMAN | FIXED_PITCH;
    CompleteLogFont(::GetDesktopWindow(), system);
    face = FaceOf(system);
  }
  return CFontSpec({0, kLabelHeight}, FW_NORMAL, 0, false, false, false, face, ANSI_CHARSET);
}

// Measured at the drawing's own resolution, so that the result compares directly with a line
// length in drawing units.
int32_t TextWidth(const std::string& text, const CFontSpec& font) {
  CWindowRenderContext screen(nullptr);
  screen.SetUnitsPerInch(kDrawingUnitsPerInch);
  screen.SetCharFormat(font);
  return screen.GetStringExtent(text).cx;
}

// Along the line, and never upside down before the record's own rotation.
int32_t LabelAngle(const LegacyRecord& record, const CLineGeometry& line) {
  // Such a line is flat before the record's rotation, which then does all the turning.
  if (record.rotation != 0 && line.GetEnd().y == 0) return 0;
  const int angle = DirectionTenths(line.GetEnd(), line.GetStart());
  // Angles up to a quarter turn, or beyond three quarters, read upright and are kept. The others
  // are turned by half: 1200 tenths become 3000, and 2700 become 900.
  if (angle <= kQuarterTurn || angle > kHalfTurn + kQuarterTurn) return angle;
  return angle <= kHalfTurn ? angle + kHalfTurn : angle - kHalfTurn;
}

// From the line's origin to its middle.
CPoint LabelCenter(const LegacyRecord& record, const CSymbol& line, const CLineGeometry& geometry) {
  const CPoint start = geometry.GetStart();
  const CPoint end = geometry.GetEnd();
  const CPoint middle = CRect{start.x, start.y, end.x, end.y}.Center();
  // Only the linear part is applied, because the label's own transform already has the translation
  // and this vector is added to it.
  return record.rotation == 0 ? middle : line.GetTransform().matrix.Linear().TransformPoint(middle);
}

void MarkAsLabelPart(CSymbol& part, PaintFlags kept) {
  part.attribute_word() = AttributeWord::Of(kept, {});
  part.properties().SetNumber(kMarkProperty, kLabelPartMark);
}

// Centred on the origin.
CRefPtr<CSymbol> MakeLabelText(const std::string& text, const CFontSpec& font, uint32_t color) {
  const CSolidFill fill(LegacyColor(color));
  const auto frame = MakeRef<CTextFrame>(TextFrameInit{
      .text = text, .char_format = &font, .fill = &fill, .pen = &EngineInvisiblePen()});
  frame->SetAlignment(kAlignCenter);
  frame->SetParagraphValue(kParagraphCentered);
  const auto symbol = MakeRef<CTextSymbol>(frame);
  MarkAsLabelPart(*symbol, kOutlineFamilies | kFillMask);
  return symbol;
}

CRefPtr<CSymbol> MakeLabelBackground(const CRect& bounds, uint32_t color) {
  const auto symbol = MakeRef<CShapeSymbol>(MakeRef<CRectGeometry>(bounds));
  const CSolidFill fill(LegacyColor(color));
  symbol->SetFill(&fill);
  symbol->SetPen(&EngineInvisiblePen());
  MarkAsLabelPart(*symbol, kOutlineFamilies);
  return symbol;
}

}  // namespace

// The record must hold a LegacyLine, the symbol a line geometry, and the parser an import target;
// none of these is tested here.
void BuildDimensionLabel(CLegacyFileParser& parser, const LegacyRecord& record,
                         const CRefPtr<CSymbol>& line) {
  const LegacyLine& stored = *record.Get<LegacyLine>();
  const CLineGeometry& geometry = *line->GetShapeGeometry()->AsLine();
  // Counts both end points: ends that are 100 apart give 101.
  const int32_t length = SaturatingAdd(GetDistance(geometry.GetStart(), geometry.GetEnd()), 1);
  const auto format = GetService(FormatMeasurementHook);
  if (!format) return;
  const std::optional<std::string> text = format({.value = length,
                                                  .multiplier = stored.dimension_format,
                                                  .display_index = stored.dimension,
                                                  .divisor = parser.scale(),
                                                  .metric = parser.metric()});
  const CFontSpec font = LabelFont();
  // A text exactly as wide as the line is left out too.
  if (!text || TextWidth(*text, font) >= length) return;

  // Made before the background, which takes its size from the text's bounds.
  const CRefPtr<CSymbol> writing = MakeLabelText(*text, font, record.pen_color);
  const CRefPtr<CSymbol> label = MakeRef<CGroupSymbol>(
      CSymbolList{MakeLabelBackground(writing->GetBounds(kFillMask), record.back_color), writing});
  LegacyImportTarget& target = *parser.target();
  CTransform transform =
      BuildLegacyTransform(parser, record, *line, record.rotation + LabelAngle(record, geometry));
  // The same margin that the converter added to the line's transform; without it the label would
  // be off by that much.
  MatrixTranslate(transform.matrix, target.MarginOffset());
  label->SetTransform(transform);
  // Must follow SetTransform, since the move adds to the transform that is set there.
  label->Move(LabelCenter(record, *line, geometry));
  label->properties().SetString(kSecondTextProperty, "");

  // These links lead only towards the line. The line gets its link back once the label is placed,
  // so a refused label leaves no cycle behind.
  writing->AddLink(line);
  label->AddLink(line);
  // This closes a cycle, which only the page list can cut.
  if (target.PlaceLegacySymbol(label, record.bounds)) line->AddLink(label);
}

}  // namespace tvn
