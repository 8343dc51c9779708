/*
 * Shows and hides a caret or selection by inverting pixels, so drawing the same area a second time
 * takes it away again. The text engine walks the selection and calls back with areas, which are
 * either inverted on the render context or merged into the dirty rectangle. The Shown flag in the
 * document keeps the two drawings paired. A layout change therefore hides the selection first,
 * keeps its ends, and puts them back before showing it again.
 */
#include "text/selection_display.h"

#include <algorithm>
#include <array>

#include "geometry/rects.h"
#include "text/frame_drawing.h"
#include "text/path_text_drawing.h"
#include "text/text_frame.h"
#include "textengine/char_classes.h"

namespace tvn {
namespace {

// The overtype caret is this many times as high as it is wide.
constexpr int32_t kWideCaretRatio = 4;

void InvertArea(CTextEngineDoc& doc, const CRect& area, const TeTextBlock* block) {
  if (!doc.render_context) return;
  const ScopedFrameTransform transform(doc, block);
  doc.render_context->InvertRect(area);
}

// An area at most one unit wide or high counts as a caret, any other as a selected area. The
// origin is recorded even when the caret flags lack Active and nothing is inverted, but not for
// text on a path, which leaves at once.
void Highlight(CTextEngineDoc& doc, CRect area, const TeTextBlock* block) {
  if (doc.frame->state.IsOnPath()) return DrawPathSelection(*doc.frame, area.Height());
  const bool thin = area.Width() <= 1 || area.Height() <= 1;
  doc.caret_origin = area.TopLeft();
  if (doc.caret_flags.Has(CaretFlag::Active)) {
    if (!thin) {
      InvertArea(doc, area, block);
    } else if (doc.caret_flags.Has(CaretFlag::Overtype)) {
      // A caret 40 high is widened by 40 / 4 = 10.
      area.right = SaturatingAdd(area.right, area.Height() / kWideCaretRatio);
      InvertArea(doc, area, block);
    } else {
      DrawCaretLine(doc, area, block);
    }
  }
  // `thin` still holds the answer from before the overtype caret was widened.
  if (!thin) return;
  CRect& caret = doc.caret_rect;
  caret.right = std::max(caret.right, SaturatingAdd(caret.left, 1));
  caret.bottom = std::max(caret.bottom, SaturatingAdd(caret.top, 1));
}

// The flag is compared first because a second inversion in the same state would undo the first.
TeStatus SetSelectionShown(CTextEngineDoc& doc, const TeHighlightFn& highlight, bool shown) {
  if (!doc.selection || doc.caret_flags.Has(CaretFlag::Shown) == shown) return TE_OK;
  doc.caret_flags.Set(CaretFlag::Shown, shown);
  return TeShowSelection(doc.context, doc.selection, highlight);
}

// With cells A, value space, B, a count of 2 gives 3, since the skipped cell lies before B. A
// count of 0 matches no cell and comes back as 0.
int32_t CellsUpToVisible(const TeParagraph& paragraph, int32_t count) {
  for (int32_t i = 0, visible = 0; i < paragraph.length(); ++i) {
    if (!TeIsValueSpaceCode(paragraph.cells[i].code) && ++visible == count) return i + 1;
  }
  return count;
}

}  // namespace

std::optional<SelectionEnds> GetSelectionEnds(CTextEngineDoc& doc) {
  SelectionEnds ends;
  if (!doc.selection ||
      TeGetSelectionEnds(doc.context, doc.selection, ends.start, ends.end) != TE_OK) {
    return std::nullopt;
  }
  return ends;
}

void SetSelectionEnds(CTextEngineDoc& doc, const std::optional<SelectionEnds>& ends) {
  if (!ends || TeSetSelectionEnds(doc.context, &ends->start, &ends->end, doc.selection) != TE_OK) {
    doc.selection = nullptr;
  }
}

bool IsCaretSelection(const TeSelection* selection) {
  return selection && selection->start.block == selection->end.block &&
         selection->start.paragraph == selection->end.paragraph &&
         selection->start.offset == selection->end.offset;
}

bool OrderSelectionEnds(TeSelection& selection) {
  // Read before the next call swaps the ends, or the answer would be lost.
  const bool ordered = TeIsOrdered(selection);
  TeOrderSelection(selection);
  for (TeTextPosition* end : {&selection.start, &selection.end}) {
    end->paragraph_index = std::max(end->paragraph_index, 0);
  }
  return ordered;
}

void VisibleToCellIndices(const TeParagraph& paragraph, int32_t& first, int32_t& second) {
  first = CellsUpToVisible(paragraph, first);
  second = CellsUpToVisible(paragraph, second);
}

void DrawCaretLine(CTextEngineDoc& doc, const CRect& line, const TeTextBlock* block) {
  if (!doc.render_context) return;
  const ScopedFrameTransform frame_transform(doc, block);
  doc.render_context->InvertPolyline(std::array{line.TopLeft(), line.BottomRight()}, false);
  doc.caret_rect = line;
  // The line is drawn in the frame's coordinates, while the rectangle is kept with the frame's
  // transform applied.
  frame_transform.transform().matrix.TransformRect(doc.caret_rect);
}

TeHighlightFn HighlightCallback(CTextEngineDoc& doc) {
  return [&doc](const TeRect& area, CPoint origin, TeTextBlock* block) {
    Highlight(doc, area.PlacedAt(origin), block);
  };
}

TeHighlightFn AccumulateDirtyRect(CTextEngineDoc& doc) {
  return [&doc](const TeRect& area, CPoint origin, TeTextBlock*) {
    CRect dirty = area.PlacedAt(origin);
    if (dirty.Width() <= 1) dirty.right = SaturatingAdd(dirty.right, 1);
    // A dirty rectangle that is not valid is replaced by the empty one, so its old coordinates do
    // not enter the union.
    UnionRects(doc.dirty_rect, doc.dirty_rect.IsValid() ? doc.dirty_rect : kEmptyRect, dirty);
  };
}

TeStatus ShowSelectionOnce(CTextEngineDoc& doc, const TeHighlightFn& highlight) {
  return SetSelectionShown(doc, highlight, true);
}

TeStatus HideSelectionOnce(CTextEngineDoc& doc, const TeHighlightFn& highlight) {
  return SetSelectionShown(doc, highlight, false);
}

std::optional<SelectionEnds> SaveSelectionEnds(CTextEngineDoc& doc) {
  HideSelectionOnce(doc, HighlightCallback(doc));
  return GetSelectionEnds(doc);
}

void RestoreSelectionEnds(CTextEngineDoc& doc, const std::optional<SelectionEnds>& ends) {
  if (!doc.selection) return;
  SetSelectionEnds(doc, ends);
  // If the ends could not be set, the selection is now null and this does nothing.
  ShowSelectionOnce(doc, HighlightCallback(doc));
}

}  // namespace tvn
