/*
 * Draws a frame's background and then its text, as block lines or along a path, into the context
 * bound to its engine document. A binding sets the document's context and current frame, and
 * DrawFrameText sets them again for the frame it is given. Measuring for the background borrows
 * the same document state and has to put it back. Scoped transforms place the output in the
 * owner's space.
 */
#include "text/frame_drawing.h"

#include "geometry/rects.h"
#include "render/context_guards.h"
#include "text/path_text_drawing.h"
#include "text/selection_display.h"
#include "text/text_frame.h"

namespace tvn {
namespace {

// In the owner's space. Text on a path lies behind the owner's visual bounds, measured afresh;
// other text behind its own, as the runs' own attributes draw it.
CRect MeasureBackground(CTextFrame& frame) {
  CTextEngineDoc& doc = *frame.engine_doc;
  // Measuring is a drawing pass of its own.
  const ScopedValue context(doc.render_context);
  // Together with the context above, the flags are restored on return, so the drawing that asked
  // for the background can go on.
  const ScopedValue flags(doc.draw_flags);
  if (frame.state.IsOnPath() && frame.owner) {
    // Without this the owner could answer with bounds kept from before.
    frame.owner->InvalidateVisualBounds();
    return frame.owner->GetOwnBoundsOn(*ScopedMeasuringContext(), BoundsMode::Visual, {});
  }
  const ScopedValue own_attributes(doc.attribute_mode, true);
  return frame.GetBounds(*ScopedMeasuringContext(), BoundsMode::Visual);
}

void DrawBackground(CTextFrame& frame, CRenderContext& context) {
  const CTextFrameState& state = frame.state;
  // Nothing is painted without a visible second fill, while bounds are being collected, or under
  // an owner whose transform warps.
  if (!state.second_fill || !state.second_fill->IsVisible()) return;
  if (state.block_host->collect_bounds) return;
  if (frame.owner && frame.owner->GetTransform().Warps()) return;

  CShapeList area;
  if (state.IsInShape()) {
    area = OutlinesOf(*state.shape);
    if (!state.transform.IsIdentity()) area.ApplyTransform(state.transform, true, false);
  } else if (const CRect bounds = MeasureBackground(frame); bounds.IsValid()) {
    area.Add().InitRect(ShapeKind::Rectangle, bounds);
  }
  if (area.empty()) return;
  // Pushed only after the area is known, since that was measured in the owner's own space.
  const ScopedFrameTransform transform(*frame.engine_doc, state.block());
  const ScopedFill fill(context, state.second_fill.get());
  const ScopedPen pen(context, EngineInvisiblePen());
  context.DrawShape(area);
}

bool DrawBlockLines(CTextFrame& frame, CRect* clip) {
  CTextEngineDoc& doc = *frame.engine_doc;
  TextBlockHostRecord& record = frame.state.block_host->record;
  if (frame.state.EngineTextLength() == 0) return true;
  HideSelectionOnce(doc, HighlightCallback(doc));
  // The engine takes the clip relative to the frame's corner: a clip at 130, 70 in a frame at 100,
  // 50 becomes 30, 20. The caller's rectangle is changed to match.
  if (clip) {
    const CPoint corner = clip->TopLeft() - record.frame_rect.TopLeft();
    const TeRect area{corner.x, corner.y, clip->Width(), clip->Height()};
    *clip = {area.x, area.y, area.width, area.height};
    TeDrawBlockInRect(doc.context, record.block, area, &record.frame_rect);
  } else {
    TeDrawBlock(doc.context, record.block, &record.frame_rect);
  }
  // The selection comes back only when the drawing ran to its end; a stopped one returns false
  // with the selection still hidden.
  if (doc.draw_continue) ShowSelectionOnce(doc, HighlightCallback(doc));
  return doc.draw_continue;
}

}  // namespace

CTextFrameBinding::CTextFrameBinding(CTextFrame& frame, CRenderContext& context)
    : frame_(frame), context_(context) {
  CTextEngineDoc& doc = frame.EnsureEngineDoc();
  doc.render_context = &context;
  doc.frame = &frame;
}

CTextFrameBinding::~CTextFrameBinding() {
  // The context may not outlive the binding, so the document must forget it. The frame can have
  // lost its document in the meantime, for instance by leaving its chain.
  if (frame_.engine_doc) frame_.engine_doc->render_context = nullptr;
}

bool DrawFrameText(const CTextFrameBinding& binding, CTextFrame* frame, CRect* clip,
                   bool transformed) {
  if (!frame) frame = &binding.frame();
  CTextFrameState& state = frame->state;
  if (!frame->engine_doc || !state.block()) return false;
  const ScopedObjectLock lock;
  CTextEngineDoc& doc = *frame->engine_doc;
  CRenderContext& context = binding.context();
  // Combined with the value in force, so a nested call cannot bring back a transform that an outer
  // one has switched off.
  const ScopedValue in_force(doc.no_frame_transform, doc.no_frame_transform || transformed);
  // The frame may be another one than the binding's, with a document that has not been given this
  // context.
  doc.render_context = &context;
  doc.frame = frame;
  if (!clip) DrawBackground(*frame, context);

  // An earlier drawing may have left this false.
  doc.draw_continue = true;
  const bool collect = state.block_host->collect_bounds != 0;
  // Bounds start afresh unless `keep_caret` is positive; then they go on growing over several
  // passes. The count goes down by one with each path drawing.
  if (collect && state.keep_caret <= 0) state.block_host->drawn_bounds = kEmptyRect;
  const ScopedDrawFlags collecting(context, collect ? DrawFlag::CollectBounds : DrawFlags{},
                                   DrawFlag::CollectBounds);
  // A block's lines and runs are parts of one shape of the drawing, however many a file gives it.
  if (!state.IsOnPath()) {
    return context.DrawAsOneShape([&] { return DrawBlockLines(*frame, clip); });
  }
  const bool drawn = DrawPathText(*frame);
  if (state.keep_caret > 0) --state.keep_caret;
  return drawn;
}

// Starts with the current frame and then walks its chain. If no member shows the block, the last
// member is returned, so the result is a frame in every case.
CTextFrame& FrameShowingBlock(const CTextEngineDoc& doc, const TeTextBlock* block) {
  CTextFrame* found = doc.frame;
  if (!found->chain || found->state.block() == block) return *found;
  for (CTextFrame* member : *doc.frame->chain) {
    found = member;
    if (member->state.block() == block) break;
  }
  return *found;
}

ScopedFrameTransform::ScopedFrameTransform(const CTextEngineDoc& doc, const TeTextBlock* block) {
  if (doc.no_frame_transform || !doc.render_context) return;
  const CSymbol* owner = FrameShowingBlock(doc, block).owner;
  // A frame without an owner borrows that of the document's current frame.
  if (!owner) owner = doc.frame->owner;
  if (!owner) return;
  transform_ = &owner->GetTransform();
  doc.render_context->PushTransform(*transform_);
  // Set only after a push, so the destructor pops just what was pushed, and from the same context
  // even if the document has since been given another.
  context_ = doc.render_context;
}

ScopedFrameTransform::~ScopedFrameTransform() {
  if (context_) context_->PopTransform();
}

void UnionDrawnBounds(const CRect& rect, CTextFrame& frame) {
  CRect& bounds = frame.state.block_host->drawn_bounds;
  // Invalid bounds are emptied first, so that their edges do not enter the union; an invalid
  // `rect` adds nothing.
  if (!bounds.IsValid()) bounds = kEmptyRect;
  if (rect.IsValid()) UnionRects(bounds, bounds, rect);
}

}  // namespace tvn
