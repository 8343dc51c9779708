// Text with its style runs, as it moves between a frame and the text engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textengine/objects/paragraph.h"
#include "textengine/text_record.h"

namespace tvn {

// Runs are sorted by their start, in bytes, and the first starts at 0. It is the engine's own
// record, so it can be handed over as it is.
struct CStyledText : TeTextRecord {
  CStyledText() = default;
  explicit CStyledText(std::string_view text) { characters = text; }

  int32_t length() const { return static_cast<int32_t>(characters.size()); }
  // Past the last run these give the null style and kInt32Max.
  TeStyle GetRunValue(size_t index) const;
  int32_t GetRunStart(size_t index) const;
  // The run that holds the byte; 0 when there are no runs.
  size_t FindRun(int32_t position) const;

  // Drops the runs that start at or beyond the end; the first only from an empty text.
  void TrimRuns();
  void AssignString(std::string_view text);
  // Runs of one style that meet at the joint become one.
  void Append(const CStyledText& other);
  CStyledText Mid(int32_t start, int32_t count) const;
  CStyledText Left(int32_t count) const { return Mid(0, count); }
  CStyledText Right(int32_t count) const;
  // Removes every byte of this value, keeping the runs in step.
  void RemoveCode(uint16_t code);
};

// The same with an advance for each byte; that of a lead byte is 0.
struct CStyledCellText : CStyledText {
  void Append(const CStyledCellText& other);
  CStyledCellText Mid(int32_t start, int32_t count) const;
  CStyledCellText Left(int32_t count) const { return Mid(0, count); }
  CStyledCellText Right(int32_t count) const;
  void RemoveCode(uint16_t code);

  std::vector<int32_t> cells;
};

// The text from this paragraph, which may be null, on. Markers are left out, and fixed and scaled
// spaces become part of the advance before them.
CStyledCellText ConvertParagraphsToText(const TeParagraph* first);

// Joins runs of one style that meet behind a paragraph end.
void MergeRunsAtBreaks(CStyledText& text);

}  // namespace tvn
