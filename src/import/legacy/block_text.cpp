#include "import/legacy/shapes.h"
#include "import/legacy/text_conversion.h"

namespace tvn {

CRefPtr<CTextFrame> ConvertLegacyTextBlock(CLegacyFileParser& parser, const LegacyRecord& record) {
  const LegacyBlockText* part = record.Get<LegacyBlockText>();
  if (!part || !part->block) return nullptr;
  CRefPtr<CTextFrame> frame = parser.BuildTextBlockFrame(record);
  if (!frame || part->path_points.empty()) return frame;

  frame->state.path_direction = PathDirection::AsGiven;
  frame->SetShape(BuildPolyFromPoints(parser, part->path_points, kBezierControl, /*closed=*/false),
                  {.placement = static_cast<uint32_t>(PathOrientation::Rotated),
                   .side = kPathSideAbove,
                   .flip = 1,
                   .start_index = kNoPathStartIndex},
                  nullptr);
  return frame;
}

}  // namespace tvn
