// Shows a document's caret or selection on its render context, by inverting.
#pragma once

#include <optional>

#include "base/scope_guard.h"
#include "text/engine_doc.h"

namespace tvn {

// A selection in the form that survives composition.
struct SelectionEnds {
  TePositionInfo start;
  TePositionInfo end;
};

// Nothing without a selection.
std::optional<SelectionEnds> GetSelectionEnds(CTextEngineDoc& doc);
// With no ends, or when they no longer exist, the document is left without a selection.
void SetSelectionEnds(CTextEngineDoc& doc, const std::optional<SelectionEnds>& ends);

bool IsCaretSelection(const TeSelection* selection);
// Returns whether the ends were in order. Negative indices become 0.
bool OrderSelectionEnds(TeSelection& selection);
// Turns counts of visible characters, from 1, into counts of cells. One that is too large stays.
void VisibleToCellIndices(const TeParagraph& paragraph, int32_t& first, int32_t& second);

// Inverts the line from the top left to the bottom right corner, which become the caret rectangle.
void DrawCaretLine(CTextEngineDoc& doc, const CRect& line, const TeTextBlock* block);

// What the engine's selection display calls: the first inverts a caret or a selected area, the
// second only adds it to the document's dirty rectangle.
TeHighlightFn HighlightCallback(CTextEngineDoc& doc);
TeHighlightFn AccumulateDirtyRect(CTextEngineDoc& doc);

// Each does nothing when the selection is in that state already, or when there is none.
TeStatus ShowSelectionOnce(CTextEngineDoc& doc, const TeHighlightFn& highlight);
TeStatus HideSelectionOnce(CTextEngineDoc& doc, const TeHighlightFn& highlight);

// Around a change of layout: the first hides the selection, the second rebuilds and shows it.
std::optional<SelectionEnds> SaveSelectionEnds(CTextEngineDoc& doc);
void RestoreSelectionEnds(CTextEngineDoc& doc, const std::optional<SelectionEnds>& ends);

class [[nodiscard]] ScopedHiddenSelection : Pinned {
 public:
  explicit ScopedHiddenSelection(CTextEngineDoc& doc) : doc_(doc), ends_(SaveSelectionEnds(doc)) {}
  ~ScopedHiddenSelection() { RestoreSelectionEnds(doc_, ends_); }

 private:
  CTextEngineDoc& doc_;
  std::optional<SelectionEnds> ends_;
};

}  // namespace tvn
