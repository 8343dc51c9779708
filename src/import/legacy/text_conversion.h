// The text frames of legacy records; null for a record without text.
#pragma once

#include "import/legacy/file_parser.h"
#include "import/legacy/record.h"
#include "text/text_frame.h"

namespace tvn {

// Of a Text record.
CRefPtr<CTextFrame> ConvertLegacyText(const CLegacyFileParser& parser, const LegacyRecord& record);

// Of a TextBlock or PathText record.
CRefPtr<CTextFrame> ConvertLegacyTextBlock(CLegacyFileParser& parser, const LegacyRecord& record);

constexpr int32_t ParagraphCodeOf(LegacyAlign align) {
  if (align == LegacyAlign::Near) return kParagraphLeft;
  return align == LegacyAlign::Far ? kParagraphRight : kParagraphCentered;
}

}  // namespace tvn
