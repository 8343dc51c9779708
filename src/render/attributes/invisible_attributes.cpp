/*
 * Stores the attributes that draw nothing, in a short form when their extra word is 0 and in a
 * longer one otherwise. GetRiffSize and WriteRiff both choose by that word, so they must change
 * together. The invisible fill still paints a swatch, so that a sample of it can be seen.
 */
#include "render/attributes/invisible_attributes.h"

#include "archive/doc_archive.h"
#include "render/render_context.h"

namespace tvn {
namespace {

uint32_t GetExtraWordSize(uint16_t extra_word) { return extra_word == 0 ? 0 : sizeof extra_word; }

// `fields` are those of the family, which both forms have.
template <class... Fields>
bool WriteInvisible(CDocArchive& out, uint16_t type_code, uint16_t extra_word, Fields... fields) {
  // A fill with extra word 0 becomes 1 and its mode, 4 bytes; with extra word 7 it becomes 6, its
  // mode and 7, 6 bytes.
  return extra_word == 0 ? out.Write(kPlainInvisibleTypeCode, fields...)
                         : out.Write(type_code, fields..., extra_word);
}

}  // namespace

std::unique_ptr<CFillAttr> CInvisibleFill::Clone() const {
  return std::make_unique<CInvisibleFill>(*this);
}

bool CInvisibleFill::DrawSwatch(CRenderContext& context, const CRect& rect,
                                const CPenAttr* pen) const {
  context.SetFill(&EngineWhiteFill());
  context.SetPen(pen, Hold::Copy);
  const CRect box = GetSwatchBox(context, rect);
  // The outline needs the caller's pen, so it is drawn before the black pen replaces that for the
  // diagonals.
  bool drawn = context.DrawRectangle(box);
  context.SetPen(&EngineBlackPen());
  // Unlike &&, &= still tries both diagonals after a failure, and the result stays false.
  drawn &= context.DrawLine(box.TopLeft(), box.BottomRight());
  drawn &= context.DrawLine({box.right, box.top}, {box.left, box.bottom});
  return drawn;
}

uint32_t CInvisibleFill::GetRiffSize() const {
  return CFillAttr::GetRiffSize() + GetExtraWordSize(extra_word_);
}

bool CInvisibleFill::ReadRiff(CDocArchive& in) {
  // The extra word is read unconditionally, so the shorter form must not come here: two bytes of
  // what follows it would be consumed.
  return CFillAttr::ReadRiff(in) && in.Read(extra_word_);
}

bool CInvisibleFill::WriteRiff(CDocArchive& out) const {
  // The base WriteRiff is bypassed because it would write the fill's own type code in the short
  // form too.
  return WriteInvisible(out, type_code(), extra_word_, fill_mode());
}

std::unique_ptr<CPenAttr> CInvisiblePen::Clone() const {
  return std::make_unique<CInvisiblePen>(*this);
}

uint32_t CInvisiblePen::GetRiffSize() const {
  return CPenAttr::GetRiffSize() + GetExtraWordSize(extra_word_);
}

bool CInvisiblePen::ReadRiff(CDocArchive& in) { return in.Read(extra_word_); }

bool CInvisiblePen::WriteRiff(CDocArchive& out) const {
  return WriteInvisible(out, type_code(), extra_word_);
}

std::unique_ptr<CLineEndAttrBase> CNoLineEnds::Clone() const {
  // There is no state to copy, so a new object equals this one.
  return std::make_unique<CNoLineEnds>();
}

std::unique_ptr<CShadowAttr> CNoShadow::Clone() const { return std::make_unique<CNoShadow>(*this); }

uint32_t CNoShadow::GetRiffSize() const {
  return CShadowAttr::GetRiffSize() + GetExtraWordSize(extra_word_);
}

bool CNoShadow::ReadRiff(CDocArchive& in) { return in.Read(extra_word_); }

bool CNoShadow::WriteRiff(CDocArchive& out) const {
  return WriteInvisible(out, type_code(), extra_word_);
}

}  // namespace tvn
