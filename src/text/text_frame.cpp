// Making, copying and placing frames.
#include "text/text_frame.h"

#include <new>
#include <tuple>

#include "model/bodies/rect_geometry.h"

namespace tvn {
namespace {

// The height of a new shapeless block before its first layout.
int32_t FirstBlockHeight(const CFontSpec* format) {
  constexpr int32_t kLines = 3;
  // A format with a height of 200 gives 600; without a format the block starts one inch high.
  return format ? SaturatingMul(format->height, kLines) : kDrawingUnitsPerInch;
}

}  // namespace

CTextFrame::CTextFrame(const TextFrameInit& init) {
  // A missing text and an empty one both leave an empty string here, but StartEngineState appends
  // only a text that was given.
  state.text = init.text.value_or("");
  state.SetCharFormat(init.char_format);
  state.fill = CloneAttribute(init.fill);
  state.pen = CloneAttribute(init.pen);
  state.shadow = CloneAttribute(init.shadow);
  if (init.paragraph_format || init.text_attr || init.shape) StartEngineState(init);
}

// Builds the engine side step by step: document, default formats, block, text, layout. The text is
// flushed before the layout because AppendText alone leaves it pending, and the engine would then
// lay out a block without it.
void CTextFrame::StartEngineState(const TextFrameInit& init) {
  const MeasuringPortGuard guard(EnsureEngineDoc());
  state.paragraph_format = init.paragraph_format ? *init.paragraph_format : CParagraphFormat();
  state.text_attr = init.text_attr ? *init.text_attr : TextAttrRecord();
  state.shape = init.shape;
  const CRectGeometry rectangle({0, 0, state.width, FirstBlockHeight(init.char_format)});
  const TeStatus status =
      init.shape ? state.CreateBlockHost(*init.shape) : state.CreateBlockHost(rectangle);
  if (init.status) *init.status = status;
  if (init.text) {
    AppendText(*init.text, init.fill, nullptr);
    FlushPendingText();
  }
  // A given shape has already served as the block's area, so only a shapeless frame is laid out
  // here, at the origin and with the paragraph value and alignment that the state holds.
  if (!init.shape && !init.no_initial_layout)
    SetFrameLayout({}, state.GetParagraphValue(), state.GetAlignment(), init.status);
}

// The state is copied field by field, so a field added to it must be added here or in
// CopyEngineState, or copies lose it silently. The chain and the document are not taken over: the
// copy stays unchained, and an engine copy makes a document of its own.
CTextFrame::CTextFrame(CTextFrame& source, bool copy_text) : owner(source.owner) {
  const CTextFrameState& from = source.state;
  state.fill = from.fill;
  state.second_fill = from.second_fill;
  state.pen = from.pen;
  state.shadow = from.shadow;
  state.char_format = from.char_format;
  state.text = from.text;
  state.stored_flag = from.stored_flag;
  state.paragraph_value = from.paragraph_value;
  state.alignment = from.alignment;
  state.anchor = from.anchor;
  state.anchor_mode = from.anchor_mode;
  state.width = from.width;
  state.transform = from.transform;
  state.shape_transform = from.shape_transform;
  state.path_side = from.path_side;
  state.path_side_work = from.path_side_work;
  state.path_start = from.path_start;
  state.path_direction = from.path_direction;
  if (from.IsEngineMode()) CopyEngineState(source, copy_text);
}

void CTextFrame::CopyEngineState(CTextFrame& source, bool copy_text) {
  const MeasuringPortGuard guard(EnsureEngineDoc());
  const CTextFrameState& from = source.state;
  state.plain_mode = false;
  state.paragraph_format = from.paragraph_format;
  state.text_attr = from.text_attr;
  state.shape = from.shape;
  // A chained source shares its holders even when copy_text is false; an unchained one shares them
  // only along with the text. Either way this comes before the block is copied, because the styles
  // of its runs lead back to holders.
  if (source.chain) {
    // Any frame of the chain may keep the holders of the text that this one shows.
    for (const CTextFrame* frame : *source.chain) state.holders.ShareHolders(frame->state.holders);
  } else if (copy_text) {
    state.holders.ShareHolders(from.holders);
  }
  state.block_host = std::make_unique<CTextBlockHost>(*engine_doc, source, copy_text, nullptr);

  const int32_t alignment = from.GetAlignment();
  // Setting the alignment again would take the copied area from a shape's text: a block aligns in
  // a plain rectangle.
  const bool keeps_area = from.IsInShape() && state.block() && state.block()->region;
  if (alignment != kAlignTop && !keeps_area) SetAlignment(alignment);
  // The anchor is copied first because the search for the nearest segment starts from it. That
  // search needs the path layout, so it runs only when SetPathShape succeeds.
  if (from.IsOnPath()) {
    state.path_anchor = from.path_anchor;
    if (SetPathShape(*this, from.shape, from.GetPathParameters(), /*keep_block_height=*/true))
      state.path_layout->FindNearestSegment(state.path_anchor);
  }
  if (from.GetFlowCodes() == kTeVerticalFlow) {
    state.block_host->SetFlowCodes(*engine_doc, kTeVerticalFlow);
    // The alignment is applied again after the change of flow, as in SetLayoutCodes, and here for
    // kAlignTop too.
    SetAlignment(alignment);
  }
}

CTextFrame::~CTextFrame() {
  // A destructor is noexcept by default, so a failed allocation that escaped from the unlinking
  // would end the program.
  try {
    if (chain) chain->UnlinkFrame(*this);
  } catch (const std::bad_alloc&) {
    // The chain's text may still point to these, so they are better leaked.
    for (const auto& holder : state.holders) AddRef(holder.GetPtr());
    // Gives up ownership without destroying the host, just as the extra count above keeps each
    // holder alive once the state drops its own handle.
    std::ignore = state.block_host.release();
  }
}

CRefPtr<CRefObject> CTextFrame::Clone() const { return CRefPtr(const_cast<CTextFrame*>(this)); }

CRefPtr<CTextFrame> CTextFrame::CopyForOwner(CSymbol* new_owner) {
  // Duplicate copies the source's owner too, so the owner must be replaced before the copy is
  // handed out.
  CRefPtr<CTextFrame> copy = Duplicate();
  copy->owner = new_owner;
  return copy;
}

bool CTextFrame::SuspendComposition() {
  if (engine_doc) TeSuspendComposition(engine_doc->context);
  // The result tells only whether there is a document; the engine's own answer is dropped.
  // ResumeComposition differs: it is true only when the engine reports TE_OK.
  return engine_doc != nullptr;
}

bool CTextFrame::ResumeComposition() {
  const MeasuringPortGuard guard(engine_doc.get());
  return engine_doc && TeResumeComposition(engine_doc->context) == TE_OK;
}

// ---- Styles

const CFillAttr* CTextFrame::GetSecondFill() const {
  // Only the start of a selection counts. Once there is a selection, the head's default is no
  // longer consulted: a caret without a paragraph, or a run without a holder, gives null.
  const TeSelection* caret = engine_doc ? engine_doc->selection : nullptr;
  if (!caret) return Head().state.second_fill.get();
  const TeTextPosition& at = caret->start;
  const auto* holder = at.paragraph ? HolderOf(TeGetStyleAt(*at.paragraph, at.offset)) : nullptr;
  return holder ? holder->second_fill.get() : nullptr;
}

const CFontSpec* CTextFrame::GetCharFormat() const { return PointerTo(Head().state.char_format); }

CParagraphFormat* CTextFrame::GetParagraphFormat() {
  return PointerTo(Head().state.paragraph_format);
}

TextAttrRecord* CTextFrame::GetTextAttr() { return PointerTo(Head().state.text_attr); }

bool CTextFrame::ApplyParagraphFormat(CParagraphFormat& format, std::optional<ParagraphFields> mask,
                                      bool apply_to_text, bool no_fit) {
  // This frame is converted, but the format goes to the head's state. In a chain both work on the
  // one document that its frames share.
  EnsureEngine();
  return Head().state.ApplyParagraphFormat(format, mask, apply_to_text, no_fit);
}

void CTextFrame::ApplyTextAttr(const TextAttrRecord& attr, std::optional<TextAttrFields> mask,
                               bool apply_to_text, bool no_fit) {
  EnsureEngine();
  Head().state.ApplyTextAttr(attr, mask, apply_to_text, no_fit);
}

// ---- Layout

void CTextFrame::SetFrameLayout(CPoint anchor, int32_t paragraph_value, int32_t alignment,
                                TeStatus* status, int32_t height) {
  EnsureEngine();
  LayoutAtAnchor(*this, anchor, paragraph_value, alignment, status, height);
}

// The alignment is read before the flow changes and set again afterwards, even when the engine
// refuses the codes. Codes that are already in force return true and touch nothing.
bool CTextFrame::SetLayoutCodes(TeFlowCodes codes) {
  EnsureEngine();
  const MeasuringPortGuard guard(*engine_doc);
  if (state.GetFlowCodes() == codes) return true;
  const int32_t alignment = state.GetAlignment();
  // A frame can have a document and still be plain, since EnsureEngineDoc gives it nothing else
  // and EnsureEngine converts only frames without one. Such a frame has no flow to change.
  if (!state.IsEngineMode()) return false;
  const bool set = state.block_host->SetFlowCodes(*engine_doc, codes);
  SetAlignment(alignment);
  return set;
}

bool CTextFrame::SetShape(CRefPtr<CShapeGeometry> shape, PathParameters parameters,
                          const CTransform* transform) {
  EnsureEngine();
  state.transform = transform ? *transform : EngineIdentityTransform();
  // Both transforms are set alike here, whereas SetTransform changes only state.transform and
  // leaves this one as it was.
  state.shape_transform = state.transform;
  return SetPathShape(*this, std::move(shape), parameters);
}

void CTextFrame::RefreshPath() {
  // The transform passed is the state's own, so SetShape assigns it to itself and then copies it
  // to shape_transform. The shape goes by value, so its handle stays good while the state's shape
  // is being replaced.
  if (SetShape(state.shape, state.GetPathParameters(), &state.transform))
    state.path_layout->FindNearestSegment(state.path_anchor);
}

bool CTextFrame::SetTransform(CRefPtr<CShapeGeometry> shape, const CTransform* transform) {
  EnsureEngine();
  state.transform = transform ? *transform : EngineIdentityTransform();
  return ReplaceShape(*this, std::move(shape));
}

}  // namespace tvn
