// Drawing and measuring a frame. Engine text is left to the frame drawing.
#include <vector>

#include "geometry/rects.h"
#include "model/attribute_installation.h"
#include "text/char_codes.h"
#include "text/font_metrics_cache.h"
#include "text/frame_drawing.h"
#include "text/text_frame.h"

namespace tvn {
namespace {

// One for each byte; that of a lead byte is 0.
std::vector<int32_t> AdvancesOf(std::string_view text, const CFontSpec& format) {
  const bool double_byte = IsComplexScriptFormat(format);
  std::vector<int32_t> advances(text.size());
  for (std::string_view rest = text; !rest.empty();) {
    const uint16_t code = TakeCharCode(rest, double_byte);
    // The view is already past the character, so the index is that of its last byte. In a text of
    // a two-byte and a one-byte character, the advances land at 1 and 2, and 0 keeps its zero.
    advances[text.size() - rest.size() - 1] = GetCachedCharExtent(code, format).cx;
  }
  return advances;
}

// Measures in a context of its own, so the caller's context is not touched. The guards are undone
// in reverse order on return.
CSize ExtentOf(std::string_view text, const CFontSpec& format) {
  const ScopedMeasuringContext context;
  const ScopedDeviceSpace in_format_units(*context);
  const ScopedCharFormat char_format(*context, format);
  return context->GetStringExtent(text);
}

// Where a plain frame's string stands. Its size is measured only when that matters.
CRect PlainTextRect(const CTextFrameState& state, const CFontSpec& format, bool needs_size) {
  CPoint at = state.anchor;
  if (state.anchor_mode == kAnchorAtTextTop) {
    const DeviceTextMetrics metrics = GetCachedTextMetrics(format);
    // Moves the string down by its descent less the internal leading. With a height of 300, an
    // ascent of 220 and a leading of 40, y grows by 40. The sum is made in 64 bits and then
    // limited.
    at.y = Saturate(int64_t{at.y} + metrics.height - metrics.ascent - metrics.internal_leading);
  }
  const AnchorPins pins = PinsAtAnchor(state.paragraph_value, state.alignment, /*vertical=*/false);
  const bool starts_at_anchor = pins.x == AnchorPin::Start && pins.y == AnchorPin::Start;
  // An unmeasured size of 0 is enough when the text starts at the anchor, because then only the
  // top left corner is used. Other pins need the size to find that corner.
  const CSize size = needs_size || !starts_at_anchor ? ExtentOf(state.text, format) : CSize{};
  return RectAtAnchor(at, size, state.paragraph_value, state.alignment, /*vertical=*/false);
}

bool DrawPlainText(const CTextFrameState& state, CRenderContext& context, PaintFlags flags,
                   bool with_background) {
  const CFontSpec format = state.char_format.value_or(context.GetCharFormat());
  const CFillAttr* background = state.second_fill.get();
  // Decided before the rectangle is made, since a visible background is a reason to measure the
  // string.
  with_background = with_background && background && background->IsVisible();
  const CRect rect = PlainTextRect(state, format, with_background);
  if (with_background) {
    // The scope ends the background's attributes before those of the text are installed.
    const ScopedAttributes attributes(context, *background);
    context.DrawRectangle(rect);
  }
  const AttrSaveBlock attributes = InstallSymbolAttributes(
      context, flags, {},
      {state.pen.get(), nullptr, state.fill.get(), state.shadow.get(), &format});
  const ScopedContinueHook uninterrupted(context, nullptr);
  return context.DrawString(rect.TopLeft(), state.text, AdvancesOf(state.text, format), background);
}

CRect ShapeBounds(const CTextFrameState& state, CRenderContext& context, BoundsMode mode,
                  PaintFlags flags) {
  // The shape is measured under the frame's transform, which is taken off again on return.
  const ScopedTransform transform(context, state.transform);
  return state.shape->GetBounds(context, mode, flags);
}

}  // namespace

bool CTextFrame::DrawBody(CRenderContext& context, PaintFlags flags, CRect* clip,
                          bool transformed) {
  // `transformed` also suppresses the background of a plain frame, so GetBounds, which passes
  // true, measures the string alone.
  if (!state.IsEngineMode()) return DrawPlainText(state, context, flags, !transformed);
  const ScopedObjectLock lock;
  CTextEngineDoc& doc = *engine_doc;
  const bool keeps_caret = state.IsOnPath() && state.keep_caret != 0;
  // The selection is hidden while drawing, unless partial redraws of path text are pending, and
  // comes back afterwards.
  const ScopedValue selection(doc.selection, keeps_caret ? doc.selection : nullptr);
  // A background is measured in the middle of a pass, and an editor has a binding of its own.
  const ScopedValue draw_flags(doc.draw_flags, flags);
  // These two save what the binding will replace. They must be declared before it: the binding
  // ends first and clears the context, and then the earlier values return.
  const ScopedValue render_context(doc.render_context);
  const ScopedValue drawn_frame(doc.frame);
  const CTextFrameBinding binding(*this, context);
  return DrawFrameText(binding, nullptr, clip, transformed);
}

CRect CTextFrame::GetBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) {
  const ScopedObjectLock lock;
  const ScopedMeasuring measuring(context);
  if (!state.IsEngineMode()) {
    // A plain frame is measured by drawing it while the context only gathers bounds.
    Draw(context, flags, /*transformed=*/true);
    return context.GetAccumulatedBounds();
  }
  CRect bounds = state.IsInShape() ? ShapeBounds(state, context, mode, flags) : kEmptyRect;
  // Only bullets reach beyond a shape.
  if (state.IsInShape() && !state.HasBullets()) return bounds;
  // A word that was set stays set, as 1, whatever value it held before.
  int32_t& collects = state.block_host->collect_bounds;
  const ScopeExit settle([&collects, was_set = collects != 0] { collects = was_set ? 1 : 0; });
  // Set after the guard above has noted the earlier value, and needed for the drawing to collect
  // the bounds that are read at the end.
  collects = 1;
  // Without text there is nothing to draw: a frame in a shape gives the shape's bounds, any other
  // the empty rectangle.
  if (state.EngineTextLength() == 0) return bounds;
  // DrawBody may keep the document's selection for path text, so it is cleared here as well, or a
  // caret could enlarge the bounds.
  const ScopedValue no_caret(engine_doc->selection, nullptr);
  Draw(context, flags, /*transformed=*/true);
  UnionRects(bounds, bounds, state.block_host->drawn_bounds);
  return bounds;
}

}  // namespace tvn
