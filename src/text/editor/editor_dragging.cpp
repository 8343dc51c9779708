// Selecting with the mouse, and with the shift key, which drags to where a moved caret stands.
#include <algorithm>
#include <utility>

#include "text/editor/text_editor.h"

namespace tvn {
namespace {

// The advance of the last character of the first paragraph.
int32_t LastAdvanceOnPath(const CTextFrameState& state) {
  const CStyledCellText text = state.GetStyledText();
  // Without a paragraph end, find gives npos and the number of cells is taken instead. A paragraph
  // end at index 0 makes the advance 0.
  const size_t end =
      std::min(text.characters.find(static_cast<char>(kTeParagraphEnd)), text.cells.size());
  return end > 0 ? text.cells[end - 1] : 0;
}

// The character whose origin is nearest, or one more for the far end of the last.
int32_t PathIndexAt(const CTextFrameState& state, CPoint point) {
  const std::vector<CAffineMatrix>& placements = state.glyph_matrices;
  if (placements.empty()) return 0;
  const auto distance = [&](const CAffineMatrix& placement, int32_t along = 0) {
    return PointDistance(point, placement.TransformPoint({along, 0}));
  };
  const auto nearest = std::ranges::min_element(placements, {}, distance);
  // Only the last character is tested for its far end, since elsewhere the next origin does that
  // work. With five characters, a point closer to the far end of the last than to its origin gives
  // 5, not 4.
  const bool behind = nearest + 1 == placements.end() &&
                      distance(*nearest, LastAdvanceOnPath(state)) < distance(*nearest);
  return Saturate(nearest - placements.begin() + behind);
}

}  // namespace

// ---- The engine's drag

bool CTextEditor::BeginDrag(TextBlockHostRecord& record, CPoint point) {
  HideHighlight();
  const TeStatus status =
      TeBeginSelection(engine(), record.block, point - record.frame_rect.TopLeft(),
                       TeSelectMode::Caret, nullptr, doc().selection);
  ShowHighlight();
  return status == TE_OK && doc().selection;
}

bool CTextEditor::TrackDrag(TextBlockHostRecord& record, CPoint point) {
  const auto track = [&](const TeHighlightFn& highlight) {
    return TeTrackSelection(engine(), record.block, point - record.frame_rect.TopLeft(), highlight,
                            doc().selection) == TE_OK;
  };
  // The engine redraws only the difference, which is right while the screen shows its last step.
  if (doc().selection && Has(CaretFlag::Shown) &&
      TeSameSelection(*doc().selection, engine().drag.drawn))
    return track(Highlighter());
  // Otherwise the whole highlight is taken away, the engine tracks without drawing, and the new
  // selection is shown in full.
  HideHighlight();
  const bool tracked = track(nullptr);
  ShowHighlight();
  return tracked;
}

// ---- The mouse

bool CTextEditor::OnButtonDown(CPoint point) {
  const Operation operation(*this);
  // A drag still open from an earlier press is closed first, so that its capture does not outlive
  // it.
  if (std::exchange(tracking_, false) && window_) ::ReleaseCapture();
  TextBlockHostRecord* record = frame_->FindBlockRecordAt(point);
  if (!record || (composing_ && ime_)) return false;
  FlushTypeAhead();
  // The shift key's selection uses the same engine drag, so it must end before the mouse starts
  // one.
  if (Has(CaretFlag::KeyboardSelecting)) EndSelection();
  tracking_ = state().IsOnPath() ? BeginPathSelection(point) : BeginDrag(*record, point);
  doc().caret_flags.Set(CaretFlag::MouseSelecting, tracking_);
  if (tracking_ && window_) ::SetCapture(window_);
  return tracking_;
}

bool CTextEditor::OnMouseMove(CPoint point) {
  const Operation operation(*this);
  TextBlockHostRecord* record = frame_->FindBlockRecordAt(point);
  if (!tracking_ || !record) return false;
  FlushTypeAhead();
  return state().IsOnPath() ? TrackPathSelection(point) : TrackDrag(*record, point);
}

bool CTextEditor::OnButtonUp(CPoint point) {
  const Operation operation(*this);
  // Dropped before the tracking test, so a release that ends no drag clears it too.
  buffer_.pending_format = nullptr;
  if (!std::exchange(tracking_, false)) return false;
  if (window_) ::ReleaseCapture();
  doc().caret_flags.Clear(CaretFlag::MouseSelecting);
  // Each step of a drag has made its selection the current one already.
  return !state().IsOnPath() || TrackPathSelection(point);
}

bool CTextEditor::BeginPathSelection(CPoint point) {
  // The anchor stays fixed for the whole drag, and the selection starts as a caret on it.
  path_anchor_index_ = PathIndexAt(state(), point);
  return SelectRange({0, path_anchor_index_}, {0, path_anchor_index_});
}

bool CTextEditor::TrackPathSelection(CPoint point) {
  // The point may lie before the anchor. With the anchor at 7 and the point at 3, SelectRange
  // swaps the offsets and selects 3 to 7, while the anchor remains 7.
  return SelectRange({0, path_anchor_index_}, {0, PathIndexAt(state(), point)});
}

// ---- The shift key

// The selection is a caret. Gives its middle, and the frame that shows it, if one does.
TextBlockHostRecord* CTextEditor::LocateCaret(CPoint& point) {
  // The engine is asked to show the caret, but the callback only gathers its rectangle. The
  // document's own dirty rectangle is set aside meanwhile, so this probe leaves no trace in it.
  const ScopedValue dirty(doc().dirty_rect, kEmptyRect);
  TeShowSelection(engine(), doc().selection, AccumulateDirtyRect(doc()));
  // No rectangle means that no line shows the caret; `point` is then left unwritten.
  if (!doc().dirty_rect.IsValid()) return nullptr;
  point = doc().dirty_rect.Center();
  return static_cast<TextBlockHostRecord*>(doc().selection->start.block->host_data);
}

void CTextEditor::BeginKeyboardSelection() {
  FlushTypeAhead();
  if (!doc().selection) return;
  HideHighlight();
  OrderSelectionEnds(*doc().selection);
  // Shift selection grows from a caret, so an existing selection is first reduced to its start.
  // moving_end_ then remembers the end that the keys will move.
  doc().selection->end = doc().selection->start;
  moving_end_ = TeFillPositionInfo(engine(), doc().selection->start);
  CPoint point;
  TextBlockHostRecord* record = LocateCaret(point);
  // Without a visible caret there is no point to drag from, and the flags stay clear.
  if (record && BeginDrag(*record, point))
    doc().caret_flags |= CaretFlag::KeyboardSelecting | CaretFlag::MouseSelecting;
  ShowHighlight();
}

bool CTextEditor::ExtendSelectionByKey(uint16_t code) {
  return ExtendSelection([&] {
    TeKeyEntry key;
    key.code = code;
    TeApplyKeyEntries(engine(), doc().selection, {&key, 1});
  });
}

bool CTextEditor::ExtendSelectionByMotion(TeMotion motion) {
  return ExtendSelection([&] { TeMoveSelection(engine(), doc().selection, motion); });
}

bool CTextEditor::ExtendSelection(const std::function<void()>& move_caret) {
  FlushTypeAhead();
  if (!doc().selection) return false;
  // The engine's keys and motions work on the document's one selection. The real one is therefore
  // set aside, a caret is put at the moving end and moved, and its position on screen is found.
  // Then the real selection returns and is dragged to that point.
  const TeTrackedSelection shown(engine(), *doc().selection);
  RestoreEnds(SelectionEnds{moving_end_, moving_end_});
  move_caret();
  CPoint point;
  TextBlockHostRecord* record = LocateCaret(point);
  // When the caret lands where no frame shows it, the moving end keeps its old place and the
  // selection is not extended; the call still returns true.
  if (record) moving_end_ = TeFillPositionInfo(engine(), doc().selection->start);
  doc().selection = TeStoreSelection(engine(), shown);
  return !record || TrackDrag(*record, point);
}

void CTextEditor::EndSelection() {
  // A backward drag can leave the ends in reverse order, so they are put in text order before the
  // drag state is dropped.
  if (doc().selection) OrderSelectionEnds(*doc().selection);
  doc().caret_flags.Clear(CaretFlag::KeyboardSelecting | CaretFlag::MouseSelecting);
  buffer_.SetTypingFormat(nullptr);
  PlaceUnplacedLines();
}

}  // namespace tvn
