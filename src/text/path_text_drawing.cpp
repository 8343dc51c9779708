/*
 * Draws text along a path one character at a time and marks its caret or selection. DrawPathText
 * reads the first paragraph's characters, has the path layout place their advances, moves the
 * placements across the path, draws, and stores placements and moves in the frame state.
 * DrawPathSelection reads those stored values back, so it depends on an earlier draw for anything
 * but a caret at the start. While typing at the end, the document's line cursor remembers the last
 * character drawn, so that earlier ones are skipped.
 */
#include "text/path_text_drawing.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "render/context_guards.h"
#include "text/char_codes.h"
#include "text/font_metrics_cache.h"
#include "text/frame_drawing.h"
#include "text/selection_display.h"
#include "text/text_frame.h"
#include "textengine/char_classes.h"
#include "textengine/output/line_output.h"

namespace tvn {
namespace {

// With any of these flags the characters keep the pen, fill and shadow that are current.
constexpr PaintFlags kKeepCurrentAttributes = PaintFlags::FromBits(0x733f);
// Of the character that stands in for a missing one, to find the path's direction.
constexpr int32_t kProbeAdvance = 1000;
constexpr int32_t kPercent = 100;

struct PathChar {
  uint16_t code = 0;
  int32_t advance = 0;
  const CTextFormatHolder* holder = nullptr;
  int32_t ascent = 0;
  int32_t descent = 0;
};

// Nothing when a character has no style.
std::optional<std::vector<PathChar>> CharactersOnPath(const CTextFrameState& state) {
  const CStyledCellText text = state.GetStyledText();
  std::string_view rest(text.characters);
  rest = rest.substr(0, rest.find(static_cast<char>(kTeParagraphEnd)));
  const size_t length = rest.size();

  std::vector<PathChar> characters;
  while (!rest.empty()) {
    const size_t start = length - rest.size();
    const CTextFormatHolder* holder = HolderOf(text.GetRunValue(text.FindRun(start)));
    if (!holder) return std::nullopt;
    const DeviceTextMetrics metrics = GetCachedTextMetrics(holder->char_format);
    const uint16_t code = TakeCharCode(rest, IsComplexScriptFormat(holder->char_format));
    int32_t advance = 0;
    // A code can take several bytes, each with its own cell, so their widths are summed: a
    // two-byte code with cells of 300 and 200 advances 500.
    for (size_t i = start; i < length - rest.size(); ++i) {
      advance = SaturatingAdd(advance, text.cells[i]);
    }
    characters.push_back({code, advance, holder, metrics.ascent, metrics.descent});
  }
  return characters;
}

// From the path down to the top of a character's cell.
int32_t OffsetAcrossPath(const FrameLayout& layout, int32_t ascent, int32_t largest_ascent,
                         int32_t largest_descent) {
  // With ascent 700, largest ascent 900 and largest descent 200, the sides give -900 above, 200
  // below and -700 on the baseline. The first two keep the baselines of characters of mixed size
  // in line. By offset, 50 gives -350 and -20 gives 140.
  switch (layout.path_side_work) {
    case kPathSideAbove:
      return Saturate(-int64_t{ascent} - largest_descent);
    case kPathSideBelow:
      return SaturatingSub(largest_ascent, ascent);
    case kPathSideOnBaseline:
      return SaturatingSub(0, ascent);
    case kPathSideByOffset:
      return MulDivTrunc(ascent, layout.path_offset, -kPercent);
    default:
      return 0;
  }
}

// Moves each placement from the path to its character's cell, and returns the moves.
std::vector<CPoint> MoveAcrossPath(std::span<CAffineMatrix> placements,
                                   std::span<const PathChar> characters,
                                   const FrameLayout& layout) {
  // Taking the maximum needs at least one character, which DrawPathText makes sure of by returning
  // early.
  const int32_t ascent = std::ranges::max(characters, {}, &PathChar::ascent).ascent;
  const int32_t descent = std::ranges::max(characters, {}, &PathChar::descent).descent;
  std::vector<CPoint> moves;
  for (size_t i = 0; i < placements.size(); ++i) {
    const int32_t offset = OffsetAcrossPath(layout, characters[i].ascent, ascent, descent);
    // Only the linear part applies, so the move turns with the character but leaves out its
    // position. It is kept so that PlacementOnPath can take it off again.
    moves.push_back(placements[i].Linear().TransformPoint({0, offset}));
    MatrixTranslate(placements[i], PointToVector(moves.back()));
  }
  return moves;
}

void DrawPathChar(CTextFrame& frame, const PathChar& character, const CAffineMatrix& placement) {
  const CTextEngineDoc& doc = *frame.engine_doc;
  CRenderContext& context = *doc.render_context;
  const CTextFormatHolder& holder = *character.holder;
  context.SetCharFormat(holder.char_format);
  if (!doc.draw_flags.Has(kKeepCurrentAttributes)) {
    context.SetPen(holder.pen.get());
    context.SetShadow(holder.shadow.get());
    context.SetFill(holder.fill.get());
  }
  std::string bytes;
  AppendCharCode(bytes, MapSpecialCharToPlain(character.code));
  const ScopedTransform placed(context, placement);
  context.DrawString({}, bytes);

  CTextBlockHost& host = *frame.state.block_host;
  if (!host.collect_bounds || bytes.front() == ' ') return;
  // An all-zero rectangle is swapped for kEmptyRect, so that the origin is not united into the
  // bounds.
  if (host.drawn_bounds == CRect{}) host.drawn_bounds = kEmptyRect;
  UnionDrawnBounds(context.GetAccumulatedBounds(), frame);
}

// Whether only the characters that were just typed at the end have to be drawn.
bool IsTypingAtEnd(CTextFrame& frame, int32_t count) {
  // FlowLinesIntoRects raises keep_caret when it notes a partial redraw; without that the text is
  // drawn whole.
  if (frame.state.keep_caret <= 0) return false;
  const std::optional<SelectionEnds> ends = GetSelectionEnds(*frame.engine_doc);
  return ends && ends->start.offset == count && ends->end.offset == count;
}

// The number of characters on the path that come before a cell of the first paragraph.
size_t SkipHiddenCodes(const TeParagraph* paragraph, int32_t offset) {
  if (!paragraph) return 0;
  // An offset counts cells, hidden ones included: with a marker between two letters, offset 3
  // gives 2.
  const auto before = paragraph->cells.Range(0, std::clamp(offset, 0, paragraph->length()));
  return std::ranges::count_if(before, [](const TeCell& cell) {
    return !TeIsValueSpaceCode(cell.code) && cell.code != kTeMarker;
  });
}

// Where a first character would stand.
CAffineMatrix ProbePlacement(const FrameLayout& layout) {
  // A separate layout keeps the probe's advance out of the frame's own. The frame must already
  // have a path layout.
  CPathTextLayout probe(layout.path_layout->path(), layout.path_placement);
  if (!probe.Prepare()) return {};
  probe.FindNearestSegment(layout.path_anchor);
  probe.SetAdvances({&kProbeAdvance, 1});
  return probe.Layout().front();
}

// The character's placement on the path itself.
CAffineMatrix PlacementOnPath(const FrameLayout& layout, size_t index) {
  CAffineMatrix placement = layout.glyph_matrices[index];
  // Takes back the stored move: one of (0, -700) is undone by a translation of (0, 700).
  MatrixTranslate(placement, PointToVector(CPoint{} - layout.glyph_points[index]));
  return placement;
}

}  // namespace

bool DrawPathText(CTextFrame& frame) {
  CTextFrameState& state = frame.state;
  CTextEngineDoc& doc = *frame.engine_doc;
  const std::optional<std::vector<PathChar>> characters = CharactersOnPath(state);
  // Having no characters counts as drawn, while a missing style counts as failure.
  if (!characters || characters->empty()) return characters.has_value();

  std::vector<int32_t> advances;
  for (const PathChar& character : *characters) advances.push_back(character.advance);
  // The layout places characters right on the path, since MoveAcrossPath adds the distance itself.
  state.path_layout->SetBaselineOffset(0);
  state.path_layout->SetAdvances(advances);
  std::vector<CAffineMatrix> placements = state.path_layout->Layout();
  if (placements.empty()) return false;
  std::vector<CPoint> moves = MoveAcrossPath(placements, *characters, state);

  CRenderContext& context = *doc.render_context;
  const ScopedFrameTransform transform(doc, state.block());
  const ScopedAttributes saved_attributes(context);
  const ScopedCharFormat saved_format(context);
  const ScopedContinueHook no_continue_hook(context, nullptr);
  const int32_t count = Saturate(placements.size());
  const bool typing = IsTypingAtEnd(frame, count);
  // The characters are parts of one shape, or a long text would earn an allowance for each.
  context.DrawAsOneShape([&] {
    for (int32_t i = 0; i < count; ++i) {
      // The cursor holds the last index drawn, and 0 means draw all: with 6 characters and the
      // cursor at 4, only index 5 is drawn. InvalidateArea sets it back to 0.
      if (typing && doc.line_cursor != 0 && i <= doc.line_cursor) continue;
      if (typing) doc.line_cursor = i;
      DrawPathChar(frame, (*characters)[i], placements[i]);
    }
    return true;
  });
  // Comes after the drawing, which still reads the placements that are moved away here.
  state.SetPathGlyphPlacement(std::move(placements), std::move(moves));
  return true;
}

void DrawPathSelection(CTextFrame& frame, int32_t line_height) {
  const CTextFrameState& state = frame.state;
  CTextEngineDoc& doc = *frame.engine_doc;
  if (!doc.selection || !doc.render_context) return;
  OrderSelectionEnds(*doc.selection);
  // A missing style gives no characters here, which leaves a single stroke of line_height where a
  // first character would stand.
  const std::vector<PathChar> characters =
      CharactersOnPath(state).value_or(std::vector<PathChar>());
  // The stored placements may date from before the latest change of text, so indices stay within
  // both lists.
  const size_t placed = std::min(characters.size(), state.glyph_matrices.size());
  const auto index_of = [&](const TeTextPosition& end) {
    return std::min(SkipHiddenCodes(state.FirstParagraph(), end.offset), placed);
  };
  const size_t start = index_of(doc.selection->start);
  const size_t end = index_of(doc.selection->end);

  // Each stroke goes from the path across a character.
  PointArray strokes;
  const auto add_stroke = [&](const CAffineMatrix& placement, int32_t x, size_t index) {
    int32_t height =
        index < characters.size() ? characters[index].holder->char_format.height : line_height;
    if (state.path_direction != PathDirection::Backward) height = SaturatingSub(0, height);
    strokes.push_back(placement.TransformPoint({x, 0}));
    strokes.push_back(placement.TransformPoint({x, height}));
  };
  for (size_t i = start; i < end; ++i) add_stroke(PlacementOnPath(state, i), 0, i);
  if (strokes.empty() && start == 0) add_stroke(ProbePlacement(state), 0, 0);
  // A caret past the start stands at the far edge of the character before it: for start 3, at
  // index 2 plus that character's advance.
  if (strokes.empty()) {
    add_stroke(PlacementOnPath(state, start - 1), characters[start - 1].advance, start - 1);
  }

  if (strokes.size() == 2) {
    return DrawCaretLine(doc, {strokes[0].x, strokes[0].y, strokes[1].x, strokes[1].y},
                         state.block());
  }
  const ScopedFrameTransform transform(doc, state.block());
  doc.render_context->InvertPolyline(strokes, true);
}

}  // namespace tvn
