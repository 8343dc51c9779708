// Between plain frames and engine frames.
#include "text/char_codes.h"
#include "text/font_metrics_cache.h"
#include "text/text_frame.h"

namespace tvn {
namespace {

// The point of a plain text's bounds at which an engine frame stands as the text did.
CPoint AnchorInBounds(const CRect& bounds, int32_t paragraph_value, int32_t alignment) {
  // Uses the same pins as RectAtAnchor, so laying out from the result covers the same place. For
  // bounds from 100 to 300, centered text gets x 200 and left text gets 100.
  const CPoint center = bounds.Center();
  const AnchorPins pins = PinsAtAnchor(paragraph_value, alignment, /*vertical=*/false);
  const auto pick = [](AnchorPin pin, int32_t start, int32_t middle, int32_t end) {
    return pin == AnchorPin::Start ? start : pin == AnchorPin::Middle ? middle : end;
  };
  return {pick(pins.x, bounds.left, center.x, bounds.right),
          pick(pins.y, bounds.top, center.y, bounds.bottom)};
}

}  // namespace

// Made on first use and then kept; later calls return the same document.
CTextEngineDoc& CTextFrame::EnsureEngineDoc() {
  if (!engine_doc) engine_doc = std::make_shared<CTextEngineDoc>(*this);
  return *engine_doc;
}

void CTextFrame::EnsureEngine() {
  if (engine_doc) return;
  const int32_t paragraph_value = state.paragraph_value;
  const int32_t alignment = state.alignment;
  CPoint anchor = state.anchor;
  // An anchor at the origin counts as not set, so it is derived from the measured text. If the
  // bounds are not valid, it stays at the origin.
  if (anchor == CPoint{}) {
    const CRect bounds = GetBounds(*ScopedMeasuringContext(), BoundsMode::Visual);
    if (bounds.IsValid()) anchor = AnchorInBounds(bounds, paragraph_value, alignment);
  }

  const MeasuringPortGuard guard(EnsureEngineDoc());
  // Formats that the plain frame already has are kept; only missing ones start from defaults.
  if (!state.paragraph_format) state.paragraph_format.emplace();
  if (!state.text_attr) state.text_attr.emplace();
  state.CreateTextBlock(anchor);
  state.paragraph_format->paragraph_code = paragraph_value;
  // The block must exist by now, since TypeText puts its caret there. The holder is made from the
  // frame's current formats, so the typed text looks as the plain text did.
  TypeText(state.text, state.NewHolder(state.Refs()));
  SetFrameLayout(anchor, paragraph_value, alignment);
}

// Into a block without text.
void CTextFrame::TypeText(std::string_view text, CTextFormatHolder& holder) {
  // Bounds the list of keys for long texts: 4500 characters go in as 2000, 2000 and 500.
  constexpr size_t kKeysPerBatch = 2000;
  TextEngineContext& context = engine_doc->context;
  const TeStyle style = ToStyle(&holder);
  TeSelection* caret = nullptr;
  if (TeCreateCaretAtOrigin(context, state.block(), style, caret) != TE_OK) {
    // No line fits the block, but the text must not be lost.
    TeAppendText(context, state.block(), {std::string(text), {{0, style}}});
    return;
  }
  const bool double_byte = IsComplexScriptFormat(holder.char_format);
  std::vector<TeKeyEntry> keys;
  while (!text.empty()) {
    keys.clear();
    while (!text.empty() && keys.size() < kKeysPerBatch) {
      // TakeCharCode removes the character from the front of the view, one byte or two, which is
      // what brings both loops to an end.
      keys.emplace_back().code = KeyForStoredCode(TakeCharCode(text, double_byte));
    }
    // Only the first key of a batch names the style. There always is one, because the outer loop
    // runs only while text is left.
    keys.front().style = style;
    // A failure ends the typing; batches that were applied before it stay in the block.
    if (TeApplyKeyEntries(context, caret, keys) != TE_OK) return;
  }
}

std::string& CTextFrame::GetTextBuffer() {
  EnsureEngine();
  return state.text;
}

bool CTextFrame::HasMarkedCells() const {
  const auto marked = [](const TeCell& cell) {
    return cell.flags.Has(TeCellFlag::Kerned) || cell.code == kTeScaledSpace;
  };
  for (const TeParagraph* paragraph = state.FirstParagraph(); paragraph;
       paragraph = paragraph->next) {
    if (std::ranges::any_of(paragraph->cells, marked)) return true;
  }
  return false;
}

// Whether a plain frame would show all that there is to it.
bool CTextFrame::IsSimple() const {
  // The engine test comes first because the later ones read the document. The count of exactly one
  // holder is what allows front() below.
  if (!state.IsEngineMode() || state.shape || state.IsOnPath() || chain ||
      state.holders.size() != 1 || state.GetFlowCodes() == kTeVerticalFlow ||
      engine_doc->caret_flags.Has(CaretFlag::KeepEngine) || state.GetAlignment() != kAlignTop ||
      state.GetParagraphValue() != kParagraphLeft)
    return false;
  const CTextFormatHolder& holder = state.holders.front();
  std::vector<TeLineEntry> lines;
  bool overflow = false;
  // One default paragraph format, at most one line, and no tabs, bullets or marked cells: a plain
  // frame has a single string and format and could not show more.
  return !holder.paragraph_format.bullet_symbol && holder.paragraph_format == CParagraphFormat() &&
         holder.text_attr.IsEqual({}) &&
         TeGetBlockLines(engine_doc->context, state.block(), lines, overflow) == TE_OK &&
         lines.size() <= 1 && state.GetText().find(kTeTab) == std::string::npos &&
         !HasMarkedCells();
}

bool CTextFrame::MakePlainIfSimple() {
  const ScopedObjectLock lock;
  if (!IsSimple()) return false;
  const CTextFormatHolder& holder = state.holders.front();
  // The text and formats are copied out while the document and the holder still exist. `holder`
  // refers into the list, which is therefore cleared last.
  state.text = state.GetText();
  state.char_format = holder.char_format;
  state.paragraph_format = holder.paragraph_format;
  state.text_attr = holder.text_attr;
  state.fill = holder.fill;
  state.second_fill = holder.second_fill;
  state.pen = holder.pen;
  state.shadow = holder.shadow;
  state.paragraph_value = kParagraphLeft;
  state.alignment = kAlignTop;
  state.plain_mode = true;
  engine_doc.reset();
  state.block_host.reset();
  state.pending_text = {};
  state.holders.Clear();
  return true;
}

}  // namespace tvn
