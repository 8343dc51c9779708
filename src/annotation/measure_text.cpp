/*
 * Makes the text of a label from a measured value and reads the label from both stored forms.
 * UpdateText puts the whole text together, and ShowText hands it to the frame only if it differs.
 * Changes to the frame go through ChangeDuplicate, so a frame is replaced and not edited in place.
 */
#include "annotation/measure_text.h"

#include "base/text.h"

namespace tvn {
namespace {

constexpr uint32_t kMeasureTextTag = 0x800000b4;

// Other holders of the old frame keep it unchanged. The symbol must have a frame, which the
// callers test first.
template <class Change>
void ChangeDuplicate(CTextSymbol& symbol, Change change) {
  CRefPtr<CTextFrame> frame = symbol.GetTextFrame()->Duplicate();
  change(*frame);
  symbol.SetTextFrame(std::move(frame));
}

bool ReadExpectedTag(CDocArchive& in, uint32_t expected) {
  uint32_t tag;
  return in.Read(tag) && tag == expected;
}

bool ReadAffix(CDocArchive& in, std::string& affix) {
  uint32_t length;
  if (!(in.AsRiff() ? in.Read(length) : in.ReadLength(length)) || !in.ReadText(affix, length))
    return false;
  // The stored length may reach past the text: "ca. " followed by a zero and more bytes is cut to
  // "ca. ".
  affix.resize(UpToZero(affix).size());
  return true;
}

}  // namespace

CMeasureTextBase::CMeasureTextBase(CRefPtr<CTextFrame> frame) : CTextSymbol(std::move(frame)) {
  SetParagraphValue(kParagraphCentered);
  SetAlignment(kAlignCenter);
}

void CMeasureTextBase::SetParagraphValue(int32_t value) {
  if (!GetTextFrame() || GetTextFrame()->state.GetParagraphValue() == value) return;
  ChangeDuplicate(*this, [&](CTextFrame& frame) { frame.SetParagraphValue(value); });
}

void CMeasureTextBase::SetAlignment(int32_t alignment) {
  if (!GetTextFrame() || GetTextFrame()->state.GetAlignment() == alignment) return;
  ChangeDuplicate(*this, [&](CTextFrame& frame) { frame.SetAlignment(alignment); });
}

void CMeasureTextBase::ShowText(const std::string& text) {
  // Each rebuild comes through here, so an equal text must not cost a new frame.
  if (!GetTextFrame() || GetTextFrame()->state.GetText() == text) return;
  ChangeDuplicate(*this, [&](CTextFrame& frame) { frame.state.SetText(text); });
}

CMeasureText::CMeasureText()
    : CMeasureTextBase(nullptr),
      unit_{.name = "",
            .per = 0,
            .base = 0,
            .abbreviation = "",
            .sub_abbreviation = "",
            .linear = false} {}

CMeasureText::CMeasureText(UnitOfMeasure unit, CRefPtr<CTextFrame> frame, std::string prefix,
                           std::string suffix)
    : CMeasureTextBase(std::move(frame)),
      unit_(std::move(unit)),
      prefix_(std::move(prefix)),
      suffix_(std::move(suffix)) {}

void CMeasureText::UpdateText(int32_t value) {
  // Nothing is put between the parts; "L=", "3 in" and " typ." give "L=3 in typ.", so spaces
  // belong in the affixes.
  ShowText(prefix_ + unit_.Format(value, /*decimal_sub_units=*/true) + suffix_);
}

bool CMeasureText::ReadRiff(CDocArchive& in) {
  // Parts come in a fixed order, and a different tag fails the read instead of being skipped. The
  // text symbol's record follows the end tag, and its own tag is consumed here.
  const ScopedNesting nesting(in);
  return nesting && ReadExpectedTag(in, kMeasureTextTag) && ReadExpectedTag(in, kUnitFieldTag) &&
         unit_.ReadRiff(in) && ReadAffix(in, prefix_) && ReadAffix(in, suffix_) &&
         ReadExpectedTag(in, FieldTag(kMeasureTextTag).EndTag()) &&
         ReadExpectedTag(in, kSymbolRecordTag) && CTextSymbol::ReadRiff(in);
}

bool CMeasureText::ReadStream(CDocArchive& in) {
  const ScopedNesting nesting(in);
  uint32_t length;
  int32_t id;
  if (!nesting || !unit_.ReadStream(in) || !ReadAffix(in, prefix_) || !ReadAffix(in, suffix_) ||
      !in.ReadLength(length) || !in.Read(id))
    return false;
  uint8_t code;
  // A negative id means that no text symbol follows: the read succeeds and takes no frame.
  return id < 0 || (in.Read(code) && code == kTextSymbolStreamCode && CTextSymbol::ReadStream(in));
}

}  // namespace tvn
