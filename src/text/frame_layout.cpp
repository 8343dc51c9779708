/*
 * Turns an anchor, a shape or a path into the block that the text engine composes into, and
 * records the choice in the frame's state. The operations on a frame do nothing without a document
 * and a block, and hold a measuring port while they work. Shapeless layout goes through
 * PlaceBlock, which clears the shape, the transform and the path; automatic height calls it again
 * with a greater height if the text overflows. ReplaceShape chooses between filling a shape,
 * following it as a path and dropping it.
 */
#include "text/frame_layout.h"

#include <algorithm>
#include <utility>

#include "geometry/rects.h"
#include "text/layout_cache.h"
#include "text/line_flow.h"
#include "text/selection_display.h"
#include "text/startup.h"
#include "text/text_frame.h"

namespace tvn {
namespace {

constexpr int32_t kFlatness = 1;
constexpr int32_t kVerticalBlockHeight = 1000000;
// In heights of the frame's font.
constexpr int32_t kEmptyBlockLines = 4;
constexpr int32_t kSpareLines = 5;
constexpr int32_t kGrowthLines = 10;
constexpr int32_t kPathBlockLines = 2;
// No block grows beyond this.
constexpr int32_t kMaxBlockHeight = kInt32Max / 2;

// For an anchor of 100 and a size of 50, Start gives 100 to 150, Middle 75 to 125 and End 50 to
// 100. An odd size loses one unit in the middle, since the half is rounded down. Sums saturate
// instead of wrapping.
std::pair<int32_t, int32_t> SpanAt(int32_t anchor, int32_t size, AnchorPin pin) {
  if (pin == AnchorPin::Middle)
    return {SaturatingSub(anchor, size / 2), SaturatingAdd(anchor, size / 2)};
  if (pin == AnchorPin::End) return {SaturatingSub(anchor, size), anchor};
  return {anchor, SaturatingAdd(anchor, size)};
}

// Guards the operations below, which use both pointers without further tests.
bool HasBlock(const CTextFrame& frame) { return frame.engine_doc && frame.state.block(); }

// A first guess that GrowToFitText may raise. At a font height of 200, three paragraphs get 8
// lines or 1600, and a text without paragraphs gets 4 lines or 800.
int32_t AutomaticHeight(const CTextFrameState& state) {
  const int32_t paragraphs = state.GetParagraphCount();
  return SaturatingMul(paragraphs == 0 ? kEmptyBlockLines : SaturatingAdd(paragraphs, kSpareLines),
                       state.CharFormatOrDefault().height);
}

// The code is kept in three places that must agree: the holders of the runs, the frame's own
// format and the plain value. The filter spares holders that have the code already from being
// copied.
void SetParagraphCodes(CTextFrameState& state, int32_t code) {
  state.RestyleText(
      [&](CTextFormatHolder& copy, const CTextFormatHolder&) {
        copy.paragraph_format.paragraph_code = code;
      },
      [&](const CTextFormatHolder& old) { return old.paragraph_format.paragraph_code != code; });
  if (state.paragraph_format) state.paragraph_format->paragraph_code = code;
  state.paragraph_value = code;
}

// The lowest baseline of the text when nothing limits its height. Leaves the block that high.
int32_t UnlimitedTextHeight(CTextFrameState& state) {
  TextEngineContext& context = state.doc()->context;
  // Setting the size must recompose the lines, or the loop below would read baselines of the old
  // height. The earlier setting returns on exit.
  const ScopedValue allowed(context.composition_allowed, true);
  TeSetBlockSize(context, state.block(), state.block()->width, kMaxBlockHeight);
  int32_t lowest = 0;
  for (const TeLine* line = state.block()->first_line; line; line = line->next) {
    // A character that is wider than the block is preceded by empty lines.
    if (line->start < line->end || line->last_line) lowest = std::max(lowest, line->y);
  }
  return lowest;
}

void PlaceBlock(CTextFrame& frame, CPoint anchor, int32_t paragraph_value, int32_t alignment,
                TeStatus* status, int32_t height) {
  CTextFrameState& state = frame.state;
  CTextEngineDoc& doc = *frame.engine_doc;
  const bool vertical = DoubleByteInputSwitch() && state.GetFlowCodes() == kTeVerticalFlow;
  const CRect rect = RectAtAnchor(anchor, {state.width, vertical ? kVerticalBlockHeight : height},
                                  paragraph_value, alignment, vertical);
  // The ends are noted before the text is composed anew and put back as the last step. A text of
  // length 0 has none to note.
  const std::optional<SelectionEnds> ends =
      state.EngineTextLength() > 0 ? GetSelectionEnds(doc) : std::nullopt;
  state.anchor = anchor;
  state.alignment = alignment;
  state.transform = {};
  // The frame turns shapeless before the rectangle is set, so nothing of an earlier path or shape
  // remains in its state.
  state.DropPathLayout();
  state.shape = nullptr;
  SetParagraphCodes(state, paragraph_value);

  TeSetBlockAlignment(doc.context, state.block(), MapAlignmentToEngine(alignment));
  const ScopedValue allowed(doc.context.composition_allowed, true);
  const TeStatus result = state.block_host->SetPlainRect(doc, NormalizedRect(rect));
  // Lines flow only into a rectangle that the engine accepted. The selection is restored either
  // way, and the caller gets the status of the rectangle.
  if (result == TE_OK) FlowLinesIntoRects(doc, &frame);
  if (status) *status = result;
  SetSelectionEnds(doc, ends);
}

// One line of the largest font, with room to spare.
void RebuildBlockForPath(CTextFrameState& state, bool keep_block_height) {
  CRect rect = state.block_host->GetFrameRect();
  int32_t largest = 0;
  for (const auto& holder : state.holders) largest = std::max(largest, holder->char_format.height);
  const int32_t own = state.CharFormatOrDefault().height;
  // The frame's own font counts only if no holder has a height and the block is lower than one
  // such line. With holders of 200 and 360 the block becomes 720 high; if nothing is found, the
  // height stays.
  if (largest == 0 && rect.Height() < own) largest = own;
  if (!keep_block_height && largest != 0) {
    rect.bottom = SaturatingAdd(rect.top, SaturatingMul(kPathBlockLines, largest));
  }
  state.block_host->SetFrameRect(*state.doc(), NormalizedRect(rect), nullptr, true);
}

bool DropShape(CTextFrame& frame, TeStatus* status) {
  CTextFrameState& state = frame.state;
  CPoint anchor = state.anchor;
  state.DropPathLayout();
  if (state.shape) {
    const CShapeList outlines = OutlinesOf(*state.shape);
    // Without an outline there is no point to anchor at, so the shape stays and the caller gets
    // false.
    if (outlines.empty() || outlines[0].points.empty()) return false;
    anchor = outlines[0].points.front();
  }
  // The anchor is held in a local because this call overwrites the state's anchor and clears the
  // shape that it came from.
  LayoutAtAnchor(frame, anchor, state.GetParagraphValue(), state.GetAlignment(), status);
  return true;
}

bool FillShape(CTextFrame& frame, TeStatus* status) {
  CTextFrameState& state = frame.state;
  CTextEngineDoc& doc = *frame.engine_doc;
  const TeFlowCodes codes =
      state.CharFormatOrDefault().IsVertical() ? kTeVerticalFlow : kTeHorizontalFlow;
  return state.block_host->LayoutIntoShapes(doc, OutlinesOf(*state.shape), state.transform, status,
                                            true, codes);
}

}  // namespace

CShapeList OutlinesOf(const CShapeGeometry& shape) {
  // The curves say what flattening them costs before it is done.
  CShapeList curves;
  // A failed build yields an empty list, not a partial one; DropShape takes that as having no
  // outline.
  if (!shape.BuildShapeRecords(curves, /*to_bezier=*/true, kFlatness)) curves.Clear();
  return FlattenOutlines(curves, [&] {
    CShapeList outlines;
    if (!shape.BuildShapeRecords(outlines, false, kFlatness)) outlines.Clear();
    outlines.ToPolygons();
    return outlines;
  });
}

// Code 4 is sent as 5, and numbers outside 1 to 5, such as 0 or 9, become top. The cast relies on
// the engine's values matching these codes.
TeBlockAlignment MapAlignmentToEngine(int32_t alignment) {
  if (alignment == kAlignJustifyExceptLast) alignment = kAlignJustify;
  const bool known = kAlignCenter <= alignment && alignment <= kAlignJustify;
  return static_cast<TeBlockAlignment>(known ? alignment : kAlignTop);
}

AnchorPins PinsAtAnchor(int32_t paragraph_value, int32_t alignment, bool vertical) {
  const bool flush_end =
      paragraph_value == kParagraphRaggedLeft || paragraph_value == kParagraphRight;
  const AnchorPin along = paragraph_value == kParagraphCentered ? AnchorPin::Middle
                          : flush_end                           ? AnchorPin::End
                                                                : AnchorPin::Start;
  // Columns follow each other leftward.
  const AnchorPin across = alignment == kAlignCenter                 ? AnchorPin::Middle
                           : (alignment == kAlignBottom) != vertical ? AnchorPin::End
                                                                     : AnchorPin::Start;
  // Lines run along x in horizontal text and along y in vertical text, so the two pins change
  // places.
  return vertical ? AnchorPins{across, along} : AnchorPins{along, across};
}

// An anchor at 100, 50 with a size of 40 by 20, centered and bottom aligned, gives x from 80 to
// 120 and y from 30 to 50.
CRect RectAtAnchor(CPoint anchor, CSize size, int32_t paragraph_value, int32_t alignment,
                   bool vertical) {
  const AnchorPins pins = PinsAtAnchor(paragraph_value, alignment, vertical);
  const auto [left, right] = SpanAt(anchor.x, size.cx, pins.x);
  const auto [top, bottom] = SpanAt(anchor.y, size.cy, pins.y);
  return {left, top, right, bottom};
}

void LayoutAtAnchor(CTextFrame& frame, CPoint anchor, int32_t paragraph_value, int32_t alignment,
                    TeStatus* status, int32_t height) {
  if (!HasBlock(frame)) return;
  const MeasuringPortGuard guard(*frame.engine_doc);
  PlaceBlock(frame, anchor, paragraph_value, alignment, status,
             height != 0 ? height : AutomaticHeight(frame.state));
  // A height that the caller gave is kept even if the text overflows it.
  if (height == 0) GrowToFitText(frame);
}

bool GrowToFitText(CTextFrame& frame) {
  CTextFrameState& state = frame.state;
  // Vertical text is not grown, and false is returned without asking about overflow.
  if (!HasBlock(frame) || state.GetFlowCodes() == kTeVerticalFlow) return false;
  CTextEngineDoc& doc = *frame.engine_doc;
  const MeasuringPortGuard guard(doc);
  // Computed in 64 bits, as ten times a large font height may not fit in 32. A step of 0 or less
  // is refused below, since CeilDiv divides by it.
  const int64_t step = int64_t{kGrowthLines} * state.CharFormatOrDefault().height;
  if (state.block_host->HasOverflow(doc) && state.HasNoShape() && step > 0) {
    // The fewest whole steps that take in the last line.
    const int64_t height = state.block_host->GetFrameRect().Height();
    // With a step of 2000, a height of 1600 and a last baseline at 5100, the missing 3500 take 2
    // steps and the block becomes 5600 high.
    const int64_t steps = CeilDiv(UnlimitedTextHeight(state) - height, step);
    const int64_t grown = height + std::max<int64_t>(steps, 0) * step;
    // Needed even when no step is added, because UnlimitedTextHeight left the block at its
    // greatest height.
    PlaceBlock(frame, state.anchor, state.GetParagraphValue(), state.GetAlignment(), nullptr,
               std::min<int64_t>(grown, kMaxBlockHeight));
  }
  return state.block_host->HasOverflow(doc);
}

bool ReplaceShape(CTextFrame& frame, CRefPtr<CShapeGeometry> shape, TeStatus* status) {
  if (!HasBlock(frame)) return false;
  const MeasuringPortGuard guard(*frame.engine_doc);
  if (!shape) return DropShape(frame, status);
  CTextFrameState& state = frame.state;
  // Set first, because FillShape reads the shape from the state.
  state.shape = shape;
  if (!state.IsOnPath()) return FillShape(frame, status);
  if (!SetPathShape(frame, std::move(shape), state.GetPathParameters())) return false;
  // SetPathShape has just replaced the path layout, so the segment near the path anchor must be
  // looked up in the new one.
  state.path_layout->FindNearestSegment(state.path_anchor);
  return true;
}

bool SetPathShape(CTextFrame& frame, CRefPtr<CShapeGeometry> shape, PathParameters parameters,
                  bool keep_block_height) {
  if (!HasBlock(frame)) return false;
  const MeasuringPortGuard guard(*frame.engine_doc);
  CTextFrameState& state = frame.state;
  // The fields are stored before the polyline is built, because BuildPathPolyline turns and opens
  // it as they ask.
  state.path_placement = parameters.placement;
  state.path_side = state.path_side_work = parameters.side;
  state.path_start = state.path_offset = parameters.start;
  state.path_flip = parameters.flip;
  state.path_start_index = parameters.start_index;
  state.path_layout.reset();

  CShapeRecord polyline;
  // On this exit the new parameters are stored, but the frame has no path layout and so is not on
  // a path.
  if (!shape || !state.BuildPathPolyline(polyline, *shape)) return false;
  state.path_layout = std::make_unique<CPathTextLayout>(std::move(polyline), state.path_placement);
  state.path_layout->Prepare();
  RebuildBlockForPath(state, keep_block_height);
  state.shape = std::move(shape);
  return true;
}

}  // namespace tvn
