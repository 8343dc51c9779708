/*
 * Gathers in a mask the fields in which two given formats differ, then, for a selection that is
 * not a caret, those in which its runs differ from its first run. For a caret the answer rests on
 * the two formats alone.
 */
#include "text/format_comparison.h"

#include <vector>

#include "text/format_holder.h"
#include "text/selection_display.h"

namespace tvn {
namespace {

// Calls `compare` with the first holder of the selection and each of the others.
template <class Compare>
void CompareSelectionRuns(CTextEngineDoc& doc, TeSelection* selection, Compare compare) {
  std::vector<TeStyle> styles;
  if (TeListSelectionStyleValues(doc.context, selection, styles) != TE_OK) return;
  // Comparing with the first is enough: if two runs differ in a field, at least one of them
  // differs from the first. An empty list never reaches front().
  for (const TeStyle style : styles) compare(*HolderOf(styles.front()), *HolderOf(style));
}

}  // namespace

bool CompareSelectionFormats(CTextEngineDoc& doc, const CFontSpec* a, const CFontSpec* b,
                             CharFields& mask, TeSelection* selection) {
  const bool different = CompareCharFormats(mask, a, b);
  if (IsCaretSelection(selection)) return !different;
  CompareSelectionRuns(doc, selection, [&](const auto& first, const auto& other) {
    CompareCharFormats(mask, &first.char_format, &other.char_format);
  });
  // Bits that were in the mask at entry count here too.
  return !mask.Any();
}

bool CompareSelectionFormats(CTextEngineDoc& doc, const CParagraphFormat* a,
                             const CParagraphFormat* b, ParagraphFields& mask,
                             TeSelection* selection) {
  const bool different = CParagraphFormat::Compare(mask, a, b);
  if (IsCaretSelection(selection)) return !different;
  // A separate mask lets a bullet difference among the runs be dropped while one between a and b
  // stays.
  ParagraphFields among_runs;
  CompareSelectionRuns(doc, selection, [&](const auto& first, const auto& other) {
    CParagraphFormat::Compare(among_runs, &first.paragraph_format, &other.paragraph_format);
  });
  mask |= among_runs.Without(ParagraphField::Bullet);
  return !mask.Any();
}

}  // namespace tvn
