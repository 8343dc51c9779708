/*
 * Flattens engine paragraphs into one byte string with style runs and an advance for each byte,
 * and cuts, joins and filters such texts. A run stores its start and no length, so it lasts until
 * the next run or the end of the text. The cell variant leaves characters and runs to the base
 * methods and makes the matching change to the advances, which must stay one for each byte.
 */
#include "text/formats/styled_text.h"

#include <algorithm>
#include <utility>

#include "text/char_codes.h"
#include "text/format_holder.h"
#include "textengine/char_classes.h"

namespace tvn {
namespace {

constexpr int32_t kPerMille = 1000;

// Must come before the characters are added, since a new run starts at the current length.
void ContinueInStyle(CStyledText& text, TeStyle style) {
  if (text.runs.empty() || text.runs.back().style != style) {
    text.runs.push_back({text.length(), style});
  }
}

void AppendCell(CStyledCellText& text, uint16_t code, int32_t advance, TeStyle style) {
  ContinueInStyle(text, style);
  // A two-byte code grows the text by two: the resize gives its lead byte 0, and the last byte
  // takes the advance.
  AppendCharCode(text.characters, code);
  text.cells.resize(text.characters.size());
  text.cells.back() = advance;
}

void AppendParagraph(CStyledCellText& text, const TeParagraph& paragraph) {
  const int32_t start = text.length();
  for (int32_t i = 0; i < paragraph.length(); ++i) {
    const TeCell& cell = paragraph.cells[i];
    const TeStyle style = paragraph.runs[paragraph.runs.FindCharacter(i)].value;
    if (!TeIsValueSpaceCode(cell.code)) {
      AppendCell(text, cell.code, cell.advance, style);
    } else if (const CTextFormatHolder* holder = HolderOf(style); holder && text.length() > start) {
      // The advance of such a space counts thousandths of the height: 250 at height 2400 widens
      // the cell before it by 600. With no cell before it in this paragraph, the space is dropped.
      const int32_t width = MulDivTrunc(holder->char_format.height, cell.advance, kPerMille);
      text.cells.back() = SaturatingAdd(text.cells.back(), width);
    }
  }
  if (paragraph.next) AppendCell(text, kTeParagraphEnd, 0, paragraph.runs.back().value);
}

// The cast keeps bytes above 127 from comparing as negative where char is signed.
bool IsCode(char byte, uint16_t code) { return static_cast<uint8_t>(byte) == code; }

}  // namespace

TeStyle CStyledText::GetRunValue(size_t index) const {
  return index < runs.size() ? runs[index].style : TeStyle::None;
}

int32_t CStyledText::GetRunStart(size_t index) const {
  return index < runs.size() ? runs[index].start : kInt32Max;
}

size_t CStyledText::FindRun(int32_t position) const {
  // With starts 0, 5 and 9, byte 5 finds the run at 9 as the first later one and gives index 1.
  const auto after = std::ranges::upper_bound(runs, position, {}, &TeTextRun::start);
  return after == runs.begin() ? 0 : after - runs.begin() - 1;
}

void CStyledText::TrimRuns() {
  runs.resize(characters.empty() || runs.empty() ? 0 : FindRun(length() - 1) + 1);
}

void CStyledText::AssignString(std::string_view text) {
  characters = text;
  TrimRuns();
}

void CStyledText::Append(const CStyledText& other) {
  const int32_t joint = length();
  std::vector<TeTextRun> added = other.runs;
  for (TeTextRun& run : added) run.start = SaturatingAdd(run.start, joint);
  if (joint == 0) runs.clear();
  // When no runs are left here, the first added one goes back to its old start, so that the runs
  // begin at 0 and not at the joint.
  if (!added.empty() && runs.empty()) added.front().start = other.runs.front().start;
  const bool merge = !added.empty() && !runs.empty() && runs.back().style == added.front().style;
  runs.insert(runs.end(), added.begin() + merge, added.end());
  characters += other.characters;
}

CStyledText CStyledText::Mid(int32_t start, int32_t count) const {
  start = std::clamp(start, 0, length());
  CStyledText part(std::string_view(characters).substr(start, std::max(count, 0)));
  if (part.characters.empty()) return part;
  // With starts 0, 4 and 7, Mid(5, 4) gives 0 and 2: the run that covers byte 5 moves to 0. The
  // kInt32Max past the last run ends the loop.
  for (size_t i = FindRun(start); GetRunStart(i) < start + part.length(); ++i) {
    part.runs.push_back({part.runs.empty() ? 0 : runs[i].start - start, runs[i].style});
  }
  return part;
}

CStyledText CStyledText::Right(int32_t count) const {
  // A count beyond the length makes the start negative; Mid clamps it to 0 and returns the whole
  // text.
  return Mid(SaturatingSub(length(), count), count);
}

void CStyledText::RemoveCode(uint16_t code) {
  if (std::ranges::none_of(characters, [&](char byte) { return IsCode(byte, code); })) return;
  CStyledText kept;
  for (int32_t i = 0; i < length(); ++i) {
    if (IsCode(characters[i], code)) continue;
    // Rebuilding the runs this way drops those left without bytes and joins equal styles that now
    // meet.
    if (!runs.empty()) ContinueInStyle(kept, runs[FindRun(i)].style);
    kept.characters += characters[i];
  }
  *this = std::move(kept);
}

void CStyledCellText::Append(const CStyledCellText& other) {
  const std::vector<int32_t> added = other.cells;
  CStyledText::Append(other);
  cells.insert(cells.end(), added.begin(), added.end());
}

CStyledCellText CStyledCellText::Mid(int32_t start, int32_t count) const {
  CStyledCellText part{CStyledText::Mid(start, count), {}};
  const auto first = cells.begin() + std::clamp(start, 0, length());
  part.cells.assign(first, first + part.length());
  return part;
}

CStyledCellText CStyledCellText::Right(int32_t count) const {
  return Mid(SaturatingSub(length(), count), count);
}

void CStyledCellText::RemoveCode(uint16_t code) {
  // The advances are packed first, while the characters that decide which ones stay are still
  // there.
  size_t kept = 0;
  for (size_t i = 0; i < characters.size(); ++i) {
    if (!IsCode(characters[i], code)) cells[kept++] = cells[i];
  }
  cells.resize(kept);
  CStyledText::RemoveCode(code);
}

CStyledCellText ConvertParagraphsToText(const TeParagraph* first) {
  CStyledCellText text;
  for (const TeParagraph* paragraph = first; paragraph; paragraph = paragraph->next) {
    if (!paragraph->cells.empty()) AppendParagraph(text, *paragraph);
  }
  text.RemoveCode(kTeMarker);
  return text;
}

void MergeRunsAtBreaks(CStyledText& text) {
  if (text.characters.empty()) return;
  // The trim also keeps each remaining start within the text, as the lookup of the byte before it
  // needs.
  text.TrimRuns();
  const auto merged =
      std::unique(text.runs.begin(), text.runs.end(), [&](const TeTextRun& a, const TeTextRun& b) {
        return a.style == b.style && b.start > 0 &&
               IsCode(text.characters[b.start - 1], kTeParagraphEnd);
      });
  text.runs.erase(merged, text.runs.end());
}

}  // namespace tvn
