/*
 * Ties a symbol to the text frame that is its body: attributes, drawing, bounds and storage are
 * passed on to the frame, and without one the getters give null and the bounds are empty. The
 * symbol holds the frame by a counted handle, while the frame points back through a plain owner
 * pointer, which SetTextFrame and Disown keep in step. Both stored forms are read through
 * ReadFrame, which either looks up a known frame or fills a new one before the symbol takes it.
 */
#include "text/text_symbol.h"

#include "model/bodies/rect_geometry.h"
#include "render/context_guards.h"

namespace tvn {
namespace {

constexpr Capabilities kShapedTextCapabilities = Capabilities::FromBits(0x10);
constexpr Capabilities kSecondKindCapabilities = Capabilities::FromBits(0x1c);

constexpr uint8_t kStreamHasFrame = 1;

// Text hands no pen or fill on: it takes only the bits that keep its own.
void SetKeepBits(AttributeWord& word, PaintFlags family, AttributeWord source) {
  // The kept bits come from the caller's word and the handed-on bits stay as the symbol had them,
  // so a request to hand on a pen or fill is dropped.
  word.SetFamily(family, AttributeWord::Of(source.Kept(), word.HandedOn()));
}

// After kTextBodyTag. Nothing is lost, so nothing is reported, unless it holds fields after all.
bool SkipBodyReference(CDocArchive& in) {
  int32_t id;
  uint32_t next;
  // Peek consumes nothing, so both outcomes start at the id. With the end tag right behind it the
  // two values are read as one; otherwise the whole field is skipped.
  const bool bare = in.Peek(id, next) && next == FieldTag(kTextBodyTag).EndTag();
  return bare ? in.Read(id, next) : in.SkipTaggedField(kTextBodyTag);
}

}  // namespace

CTextFrame* GetTextFrame(const CSymbol& symbol) {
  const auto* text = dynamic_cast<const CTextSymbol*>(&symbol);
  return text ? text->GetTextFrame() : nullptr;
}

CTextSymbol::CTextSymbol(CRefPtr<CTextFrame> frame) : CSymbol(SymbolKind::Text) {
  SetTextFrame(std::move(frame));
}

CTextSymbol::CTextSymbol(const CTextSymbol& other)
    : CSymbol(other), frame_(other.frame_ ? other.frame_->CopyForOwner(this) : nullptr) {}

CTextSymbol::~CTextSymbol() { Disown(); }

// A file can give one frame to several symbols.
void CTextSymbol::Disown() {
  // When symbols A and B share a frame and B took it last, B is the owner, and the end of A must
  // not clear that.
  if (frame_ && frame_->owner == this) frame_->owner = nullptr;
}

// Setting the same frame again is harmless: Disown clears the owner, the argument keeps the frame
// alive, and the owner is set anew.
void CTextSymbol::SetTextFrame(CRefPtr<CTextFrame> frame) {
  if (!frame) return;
  Disown();
  frame_ = std::move(frame);
  frame_->owner = this;
  InvalidateBounds();
}

bool CTextSymbol::ReplaceText(std::string_view text) {
  const ScopedObjectLock lock;
  // The frame refuses when it lacks default paragraph and text formats; the symbol then counts as
  // neither changed nor edited.
  if (!frame_ || !frame_->ReplaceText(text)) return false;
  InvalidateBounds();
  NoteEdited();
  return true;
}

Capabilities CTextSymbol::GetCapabilities() const {
  return frame_ && frame_->state.IsInShape() ? kShapedTextCapabilities : Capabilities{};
}

Capabilities CTextSymbol2::GetCapabilities() const { return kSecondKindCapabilities; }

// ---- Attributes

const CPenAttr* CTextSymbol::GetPen() const { return frame_ ? frame_->GetPen() : nullptr; }

const CFillAttr* CTextSymbol::GetFill() const { return frame_ ? frame_->GetFill() : nullptr; }

const CShadowAttr* CTextSymbol::GetShadow() const {
  return frame_ ? frame_->GetShadowAttr() : nullptr;
}

const CFontSpec* CTextSymbol::GetCharFormat() const {
  return frame_ ? frame_->GetCharFormat() : nullptr;
}

void CTextSymbol::SetPen(const CPenAttr* pen, AttributeWord word) {
  InvalidateBounds();
  if (!frame_) return;
  // In a chain the pen lands in the head's state and so holds for all its frames, while the
  // attribute word below belongs to this symbol alone.
  frame_->SetPen(pen);
  SetKeepBits(attribute_word(), kPenMask, word);
}

void CTextSymbol::SetFill(const CFillAttr* fill, AttributeWord word) {
  if (!frame_) return;
  frame_->SetFill(fill);
  SetKeepBits(attribute_word(), kFillMask, word);
}

void CTextSymbol::SetShadow(const CShadowAttr* shadow, AttributeWord word) {
  InvalidateBounds();
  if (!frame_) return;
  frame_->SetShadowAttr(shadow);
  // Unlike pen and fill, the shadow takes over the caller's whole word, handed-on bits included;
  // so does the character format.
  attribute_word().SetFamily(PaintFlag::Shadow, word);
}

void CTextSymbol::SetCharFormat(const CFontSpec* format, AttributeWord word) {
  InvalidateBounds();
  if (!frame_) return;
  frame_->SetCharFormat(format);
  attribute_word().SetFamily(PaintFlag::CharFormat, word);
}

// ---- Drawing and bounds

bool CTextSymbol::DrawContents(CRenderContext& context, PaintFlags flags) {
  if (!frame_) return true;
  // The owner is null when another symbol that shared the frame owned it and has let it go. The
  // symbol that draws next takes it over.
  if (!frame_->owner) frame_->owner = this;
  if (!flags.Has(PaintFlag::Frames)) return frame_->Draw(context, flags, /*transformed=*/true);
  DrawAsFrame(context, flags);
  return true;
}

void CTextSymbol::DrawAsFrame(CRenderContext& context, PaintFlags flags) {
  const CTextFrameState& state = frame_->state;
  if (state.IsInShape()) {
    const ScopedTransform transform(context, state.transform);
    state.shape->Draw(context, flags);
    return;
  }
  const CRect bounds = GetBounds();
  if (!bounds.IsValid()) return;
  // The bounds have the symbol's transform in them.
  context.PopTransform();
  // Puts the transform back on every way out, so the caller finds the stack as deep as before. The
  // return for invalid bounds comes before the pop and needs no restoring.
  const ScopeExit restore([&] { context.PushTransform(GetTransform()); });
  context.DrawRectangle(bounds);
}

// With a second fill the box is measured without transforms and its corners are transformed
// afterwards. A box of 100 by 20 turned by 45 degrees then spans about 85 by 85, even where the
// glyphs alone would reach less far. The inner scope must end before the last step, or the
// transforms would still be missing there.
CRect CTextSymbol::CalcBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) {
  if (!frame_) return kEmptyRect;
  if (!frame_->GetSecondFill() || context.IsWarping())
    return frame_->GetBounds(context, mode, flags);
  // The background is the upright box of the text, transformed as a whole.
  CRect box;
  {
    const ScopedEmptyTransformStack untransformed(context);
    box = frame_->GetBounds(context, mode, flags);
  }
  return box.IsValid() ? CRectGeometry(box).GetBounds(context, mode, flags) : box;
}

// ---- Stored forms

// The oldest files have the symbol's transform in the frame's shape.
const CTransform& CTextSymbol::GetStoredTransform(uint16_t version) const {
  const bool in_shape = version == kOldestFormatVersion && frame_ && frame_->state.IsInShape();
  return in_shape ? EngineIdentityTransform() : GetTransform();
}

bool CTextSymbol::ReadTextRecord(CDocArchive& in, uint32_t class_tag) {
  return ReadRecord(in, class_tag, [&](uint32_t tag) {
    return tag == kTextBodyTag ? ReadBodyRiff(in) : in.SkipTaggedField(tag);
  });
}

bool CTextSymbol::ReadBodyRiff(CDocArchive& in) {
  int32_t id;
  // The id is only peeked at, because ReadTextBody reads it itself. For a negative id no body is
  // read, so SkipBodyReference has to move past the field.
  return in.Peek(id) &&
         ReadFrame(in, id, [&](CTextFrame& frame) { return frame.ReadTextBody(in); }) &&
         (id >= 0 || SkipBodyReference(in));
}

bool CTextSymbol::ReadStream(CDocArchive& in) {
  uint8_t flags;
  if (!CSymbol::ReadStream(in) || !in.Read(flags)) return false;
  if (!(flags & kStreamHasFrame)) return true;
  uint32_t length;
  int32_t id;
  // Here the id is consumed, unlike in ReadBodyRiff, and so is passed on to the body's reader.
  return in.ReadLength(length) && in.Read(id) &&
         ReadFrame(in, id, [&](CTextFrame& frame) { return frame.ReadTextBodyOld(in, id); });
}

bool CTextSymbol::ReadFrame(CDocArchive& in, int32_t id,
                            const std::function<bool(CTextFrame&)>& read_body) {
  CRefPtr<CTextFrame> frame = id < 0 ? in.GetObject<CTextFrame>(id) : MakeRef<CTextFrame>();
  // A body that fails to read returns before SetTextFrame, so the symbol keeps the frame it had.
  // The local handle holds the new frame during the reading, as the frame's readers require.
  if (id >= 0 && !read_body(*frame)) return false;
  SetTextFrame(std::move(frame));
  return true;
}

// The oldest files know no chains: each frame is stored with the text that it shows.
bool CTextSymbol::WriteRiff(CDocArchive& out) const {
  return WriteRecord(out, kTextSymbolTag, [&] {
    if (!frame_) return true;
    if (out.version() != kOldestFormatVersion || !frame_->chain) return frame_->WriteTextBody(out);
    const ScopedValue text_copy(out.text_copy, true);
    // The copy is unchained and lives only until the write returns; the chain itself is left as it
    // is.
    return frame_->CopyForOwner(const_cast<CTextSymbol*>(this))->WriteTextBody(out);
  });
}

bool CTextSymbol2::WriteRiff(CDocArchive& out) const {
  return WriteRecord(out, kTextSymbol2Tag,
                     [&] { return !GetTextFrame() || GetTextFrame()->WriteTextBody(out); });
}

}  // namespace tvn
