// Opening and closing an editor.
#include "text/editor/text_editor.h"

#include <new>
#include <string>
#include <vector>

#include "render/context_guards.h"
#include "text/char_codes.h"
#include "text/editor/ime_binding.h"
#include "text/startup.h"

namespace tvn {
namespace {

constexpr Flags<CaretFlag> kEditingModes =
    CaretFlag::Overtype | CaretFlag::MouseSelecting | CaretFlag::KeyboardSelecting;

const CTransform& OwnerTransform(const CTextFrame& frame) {
  return frame.owner ? frame.owner->GetTransform() : EngineIdentityTransform();
}

CPoint FromPage(const CTransform& transform, CPoint point) {
  return transform.matrix.Inverse().TransformPoint(point);
}

}  // namespace

CTextEditor::Operation::Operation(CTextEditor& editor) {
  editor.doc().render_context = &editor.context_;
  editor.doc().frame = editor.frame_.GetPtr();
}

// ---- Opening

CTextEditor::CTextEditor(CTextFrame& frame) : frame_(&frame), context_(blind_context_.emplace()) {
  context_.SetFlags({});
  Open(std::nullopt, /*no_highlight=*/true);
}

CTextEditor::CTextEditor(HWND window, CRenderContext& context, CTextFrame& frame,
                         std::optional<CPoint> click, bool no_highlight)
    : frame_(&frame), window_(window), context_(context) {
  Open(click, no_highlight);
}

void CTextEditor::Open(std::optional<CPoint> click, bool no_highlight) {
  const ScopedObjectLock lock;
  binding_.emplace(*frame_, context_);
  ScopeExit failed([this] { Release(); });
  if (window_ && DoubleByteInputSwitch()) {
    ime_ = std::make_unique<CImeBinding>(window_, /*own_context=*/true);
    ime_properties_ = ImeGetProperty(::GetKeyboardLayout(0), IGP_PROPERTY);
  }
  const bool was_plain = !state().IsEngineMode();
  if (was_plain) GiveBlockToPlainFrame();

  BeginEditing();
  const bool has_runs = !state().holders.empty() && state().FirstParagraph();
  status_ = has_runs ? EnterText(click.has_value()) : CreateCaret();
  if (was_plain && doc().selection) {
    // The stored text is entered as the frame's own conversion enters it.
    TypeCharacters(state().text, /*hide_highlight=*/false, /*suspend_composition=*/true,
                   KeyForStoredCode);
    // A click that misses the text leaves the caret after it.
    if (!click) TeMoveSelection(engine(), doc().selection, TeMotion::LineStart);
  } else if (was_plain) {
    // No line fits the block, but the text must not be lost.
    state().SetText(state().text);
  }
  if (status_ == TE_OK && click) ClickAtPagePoint(*click);
  if (status_ == TE_OK && !no_highlight) ShowHighlight();
  failed.Dismiss();
}

void CTextEditor::GiveBlockToPlainFrame() {
  CTextFrameState& plain = state();
  const int32_t paragraph_value = plain.paragraph_value;
  const int32_t alignment = plain.alignment;
  context_.SetCharFormat(plain.CharFormatOrDefault());
  if (!plain.paragraph_format) plain.paragraph_format.emplace();
  if (!plain.text_attr) plain.text_attr.emplace();
  plain.CreateTextBlock(plain.anchor);
  frame_->SetFrameLayout(plain.anchor, paragraph_value, alignment);
}

void CTextEditor::BeginEditing() {
  CTextEngineDoc& document = doc();
  document.caret_flags.Clear(kEditingModes | CaretFlag::Shown);
  document.caret_flags |= CaretFlag::Active;
  document.window = window_;
  document.windowless_editor = !window_;
  document.last_caret_frame = frame_.GetPtr();
  document.chain_transform.reset();
  document.line_cursor = 0;
  if (!state().IsInShape()) state().block_host->collect_bounds = 1;
  FitToText();
  if (window_) ::SetTimer(window_, kEditingTimer, kEditingTimerMilliseconds, nullptr);
}

// Puts the caret before text that is there already.
TeStatus CTextEditor::EnterText(bool clicked) {
  StoreDrawnBounds();
  PutCaretInBlock(TeMotion::BlockStart);
  buffer_.current_format = CaretStyle();
  std::vector<TeLineEntry> lines;
  bool overflow = false;
  if (const TeStatus status = TeGetBlockLines(engine(), state().block(), lines, overflow))
    return status;
  return !lines.empty() || (overflow && clicked) ? TE_OK : kEditorNoLines;
}

// For a frame without runs of its own, whose default formats are typed in.
TeStatus CTextEditor::CreateCaret() {
  CTextFormatHolder& holder = head().NewHolder(head().Refs());
  buffer_.SetTypingFormat(&holder);
  const bool at_end = !DoubleByteInputSwitch() && state().HasNoShape();
  // Only the first block of a flow takes a caret.
  const auto create_in = [&](const CTextFrame& frame, CPoint point) {
    return TeCreateCaretAtPoint(engine(), frame.state.block(), ToStyle(&holder), doc().selection,
                                point);
  };
  TeStatus status = create_in(*frame_, at_end ? CPoint{kInt32Max, kInt32Max} : CPoint{});
  if (!frame_->chain) return status;
  for (const CTextFrame* member : *frame_->chain) {
    if (status == TE_ERR_LINK) status = create_in(*member, {});
  }
  return status;
}

void CTextEditor::ClickAtPagePoint(CPoint point) {
  point = FromPage(FindChainTransformAt(point), point);
  OnButtonDown(point);
  OnButtonUp(point);
}

// That of the first frame that lies under the point; else that of the edited one.
const CTransform& CTextEditor::FindChainTransformAt(CPoint point) const {
  if (frame_->chain) {
    for (const CTextFrame* member : *frame_->chain) {
      const CTransform& transform = OwnerTransform(*member);
      const CTextBlockHost* host = member->state.block_host.get();
      if (host && host->GetFrameRect().Contains(FromPage(transform, point))) return transform;
    }
  }
  return OwnerTransform(*frame_);
}

// ---- Closing

CTextEditor::~CTextEditor() {
  const Operation operation(*this);
  try {
    {
      const ScopeExit release([this] { Release(); });
      Finish();
    }
    if (state().holders.size() <= 1) frame_->MakePlainIfSimple();
  } catch (const std::bad_alloc&) {
    // The frame stays an engine frame, with the text that it has by now.
  }
}

void CTextEditor::Finish() {
  CompleteComposition();
  FlushTypeAhead();
  // A keyboard selection that still runs has kept the lines that it changed.
  PlaceUnplacedLines();
  HideHighlight();
  doc().selection = nullptr;
  if (placement_waits_)
    frame_->SetFrameLayout(state().anchor, *placed_code_, state().GetAlignment());
  state().block_host->collect_bounds = 0;

  const bool redraw = window_ && &context_ != GetDefaultRenderContext() && frame_->owner &&
                      !Has(CaretFlag::NoFinalRedraw);
  if (redraw && !frame_->chain) Redraw(*frame_);
  if (redraw && frame_->chain) {
    for (CTextFrame* member : *frame_->chain) Redraw(*member);
  }
  state().PruneHolders();
  if (&head() != &state()) head().PruneHolders();
}

// Undoes what ties the frame and the window to the editor. Cannot fail.
void CTextEditor::Release() {
  ime_.reset();
  if (window_) {
    if (tracking_) ::ReleaseCapture();
    ::KillTimer(window_, kEditingTimer);
    StopTypeAheadTimer(window_, *this);
  }
  if (state().block_host) state().block_host->collect_bounds = 0;
  state().keep_caret = 0;
  CTextEngineDoc& document = doc();
  document.caret_flags.Clear(kEditingModes | CaretFlag::NoFinalRedraw);
  document.selection = nullptr;
  document.line_cursor = 0;
  document.window = nullptr;
  document.windowless_editor = false;
  binding_.reset();
}

// ---- What the operations share

void CTextEditor::Redraw(CTextFrame& frame) {
  const ScopedTransform transform(context_, OwnerTransform(frame));
  frame.Draw(context_, {}, /*transformed=*/true);
}

// Notes what a window shows of the text. For a path this also places the characters.
void CTextEditor::StoreDrawnBounds() {
  if (!window_) return;
  WithHighlightHidden([this] {
    state().block_host->drawn_bounds = frame_->GetBounds(context_, BoundsMode::Visual);
  });
}

// Returns whether the text of a shapeless frame still overflows.
bool CTextEditor::FitToText() {
  if (!state().HasNoShape() || !state().block_host->HasOverflow(doc())) return false;
  bool overflows = false;
  WithHighlightHidden([&] {
    const std::optional<SelectionEnds> ends = GetSelectionEnds(doc());
    overflows = GrowToFitText(*frame_);
    RestoreEnds(ends);
  });
  return overflows;
}

void CTextEditor::CompleteComposition() {
  if (composing_ && ime_) ime_->CompleteComposition();
}

}  // namespace tvn
