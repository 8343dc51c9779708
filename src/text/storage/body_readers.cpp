// Reads a text body, in either form.
#include "base/text.h"
#include "text/storage/body_fields.h"
#include "text/storage/stored_body.h"

namespace tvn {
namespace {

constexpr AttributeFamilies kTextFamilies = kAllFamilies.Without(AttributeFamily::LineEnds);

// The stored length counts the final 0, which UpToZero cuts off again: the writer stores "abc" as
// four bytes, and three characters come back.
bool ReadPlainText(CDocArchive& in, uint32_t length, StoredBody& body) {
  std::string text;
  if (!in.ReadText(text, length)) return false;
  body.plain_text = UpToZero(text);
  return true;
}

// A chain has no frames until its first has been built, so nothing inside that one can join it.
bool FindChain(CDocArchive& in, int32_t reference, StoredBody& body) {
  body.chain = in.GetLinkedObject<CTextFrameChain>(reference);
  return body.chain && body.chain->GetCount() > 0;
}

// The body owns the new chain. The flag makes ReadEngineStream go on to the holders and the text,
// and makes EnterChain keep that text until the expected frames have come.
CTextFrameChain& StartChain(StoredBody& body) {
  body.starts_chain = true;
  body.chain = MakeRef<CTextFrameChain>();
  return *body.chain;
}

// ---- The RIFF form. Of the parts that there is only one of, the first counts.

bool ReadAttributesRiff(CDocArchive& in, StoredFormats& formats) {
  AttributeSet set;
  if (!ReadAttributeSetRiff(in, kTextFamilies, set)) return false;
  // Both fills come under the same tag, so only the set's contents tell which one this is. A fill
  // with a pen goes to the main attributes, a fill alone to the second fill.
  if (set.fill && !set.pen && !set.shadow && !set.char_format) {
    formats.second_fill = std::move(set.fill);
  } else {
    formats.attributes = std::move(set);
  }
  return true;
}

// Serves the body and its holders alike. A repeated paragraph format or text attribute fails its
// test here and ends in the skip, as unknown tags do.
bool ReadFormatItem(CDocArchive& in, uint32_t tag, StoredFormats& formats) {
  if (tag == kAttributeSetTag) return ReadAttributesRiff(in, formats);
  if (tag == kParagraphFormatTag && !formats.paragraph_format)
    return formats.paragraph_format.emplace().ReadRiff(in);
  if (tag == kTextAttrTag && !formats.text_attr) return formats.text_attr.emplace().ReadRiff(in);
  return in.SkipTaggedField(tag);
}

bool ReadHolderRiff(CDocArchive& in, StoredHolder& holder) {
  return in.Read(holder.key) &&
         in.ReadGroup(FieldTag(kFormatHolderTag).EndTag(), [&](uint32_t tag) {
           return tag == kSymbolRecordTag ? holder.bullet.Read(in)
                                          : ReadFormatItem(in, tag, holder);
         });
}

// Peeking leaves the index in the archive for the new chain's own ReadRiff. A negative index
// refers to a chain already read; it is consumed here, and whatever its group holds is skipped up
// to the end tag.
bool ReadChainRiff(CDocArchive& in, CTextFrame& frame, StoredBody& body) {
  int32_t index;
  if (!in.Peek(index)) return false;
  if (index >= 0) return StartChain(body).ReadRiff(frame.EnsureEngineDoc(), in);
  return in.Read(index) && FindChain(in, index, body) &&
         in.ReadGroup(FieldTag(kFrameChainTag).EndTag(),
                      [&](uint32_t tag) { return in.SkipTaggedField(tag); });
}

bool ReadPlacementField(CDocArchive& in, CTextFrameState& state) {
  return in.ReadFieldBody([&](uint32_t length) {
    // A field that is too short is not an error: both values stay as they were and reading goes
    // on.
    return length < kStoredSize<uint16_t, uint16_t> ||
           (in.ReadAs<uint16_t>(state.paragraph_value) && in.ReadAs<uint16_t>(state.alignment));
  });
}

bool ReadBodyRiff(CDocArchive& in, CTextFrame& frame, StoredBody& body) {
  CTextFrameState& state = frame.state;
  bool has_layout = false;
  return in.ReadGroup(FieldTag(kTextBodyTag).EndTag(), [&](uint32_t tag) {
    uint32_t length;
    if (tag == kPlainTextField) return in.Read(length) && ReadPlainText(in, length, body);
    if (tag == kPlainAnchorField) return in.ReadField(state.anchor);
    if (tag == kPlainPlacementField) return ReadPlacementField(in, state);
    if (tag == kPlainAnchorModeField) return ReadFieldEndingInWord(in, state.anchor_mode);
    if (tag == kBlockHostTag && !body.block_host)
      return (body.block_host = std::make_unique<CTextBlockHost>())->ReadRiff(in);
    // The exchange runs only for a layout tag and marks the first one as seen. A second layout,
    // like a second host, chain or engine stream, falls through to ReadFormatItem, which skips it.
    if (tag == kFrameLayoutTag && !std::exchange(has_layout, true)) return state.ReadLayoutRiff(in);
    if (tag == kFrameChainTag && !body.chain) return ReadChainRiff(in, frame, body);
    if (tag == kFormatHolderTag) return ReadHolderRiff(in, body.holders.emplace_back());
    if (tag == kEngineStreamField && !body.engine_stream)
      return in.Read(length) && in.ReadArray(body.engine_stream.emplace(), length);
    return ReadFormatItem(in, tag, body);
  });
}

// ---- The stream form. The lengths of its records are not relied on.

constexpr uint8_t kIsPlain = 0x1;        // In the body's flags.
constexpr uint8_t kHasBullet = 0x1;      // In a holder's.
constexpr uint8_t kHasSecondFill = 0x2;  // In both.
constexpr uint8_t kIsChained = 0x1;      // In those of an engine frame's record.

bool ReadAttributesStream(CDocArchive& in, uint8_t flags, StoredFormats& formats) {
  AttributeSet second;
  if (!ReadAttributeSet(in, kTextFamilies, formats.attributes) ||
      ((flags & kHasSecondFill) && !ReadAttributeSet(in, AttributeFamily::Fill, second)))
    return false;
  formats.second_fill = std::move(second.fill);
  return true;
}

bool ReadFormatsStream(CDocArchive& in, StoredFormats& formats) {
  return formats.paragraph_format.emplace().ReadStream(in) &&
         formats.text_attr.emplace().ReadStream(in);
}

bool ReadHolderStream(CDocArchive& in, StoredHolder& holder) {
  uint8_t flags;
  return in.Read(flags, holder.key) && ReadFormatsStream(in, holder) &&
         ReadAttributesStream(in, flags, holder) &&
         (!(flags & kHasBullet) || holder.bullet.Read(in));
}

bool ReadChainStream(CDocArchive& in, CTextFrame& frame, StoredBody& body) {
  uint32_t length;
  int32_t index;
  // The index is taken out of the archive here, so a new chain gets it as an argument, unlike in
  // the RIFF form.
  if (!in.ReadLength(length) || length == 0 || !in.Read(index)) return false;
  return index < 0 ? FindChain(in, index, body)
                   : StartChain(body).ReadOldCount(frame.EnsureEngineDoc(), in, index);
}

bool ReadPlainStream(CDocArchive& in, CTextFrameState& state, StoredBody& body) {
  uint32_t length;
  uint8_t unused;
  // The first length is overwritten unused; the second counts the bytes of the text.
  return in.ReadLength(length) && in.Read(unused) && in.ReadAs<uint8_t>(state.paragraph_value) &&
         in.ReadAs<uint8_t>(state.alignment) && in.Read(state.anchor) && in.ReadLength(length) &&
         ReadPlainText(in, length, body);
}

bool ReadEngineStream(CDocArchive& in, CTextFrame& frame, StoredBody& body) {
  uint32_t length;
  uint8_t flags;
  body.block_host = std::make_unique<CTextBlockHost>();
  if (!in.ReadLength(length) || !in.Read(flags) || !body.block_host->ReadStream(in) ||
      !ReadFormatsStream(in, body) || !frame.state.ReadLayoutStream(in) ||
      ((flags & kIsChained) && !ReadChainStream(in, frame, body)))
    return false;
  // A frame that joins a chain ends here: the holders and the text were stored with the frame that
  // started it.
  if (body.chain && !body.starts_chain) return true;
  // Holders follow, each led by a nonzero length, until a zero ends them and the length of the
  // engine's bytes comes next. Lengths of 40, 52, 0 and 300 mean two holders and 300 bytes. If a
  // length cannot be read, the body fails.
  while (in.ReadLength(length)) {
    if (length == 0)
      return in.ReadLength(length) && in.ReadArray(body.engine_stream.emplace(), length);
    if (!ReadHolderStream(in, body.holders.emplace_back())) return false;
  }
  return false;
}

bool ReadBodyStream(CDocArchive& in, CTextFrame& frame, StoredBody& body) {
  uint8_t flags;
  // Attributes come first in both kinds of body. Flags of 0x3, for example, mean a main set, a
  // second fill and then the plain fields.
  return in.Read(flags) && ReadAttributesStream(in, flags, body) &&
         (flags & kIsPlain ? ReadPlainStream(in, frame.state, body)
                           : ReadEngineStream(in, frame, body));
}

bool ReadFrame(CDocArchive& in, CTextFrame& frame, int32_t id, decltype(ReadBodyRiff) read_body) {
  const ScopedNesting nesting(in);  // Bullets, fills and shapes may hold text.
  if (!nesting) return false;
  // The frame is registered before its contents are read, so that they can refer to it by its id.
  in.AddObject(id, CRefPtr(&frame));
  StoredBody body;
  if (read_body(in, frame, body) && BuildFrame(frame, std::move(body), in)) return true;
  // Reading a chain may have made an engine document before the frame left plain mode, and a plain
  // frame keeps none.
  if (frame.state.plain_mode) frame.engine_doc.reset();
  in.AddObject(id, nullptr);
  return false;
}

}  // namespace

bool CTextFrame::ReadTextBody(CDocArchive& in) {
  int32_t id;
  return in.Read(id) && ReadFrame(in, *this, id, ReadBodyRiff);
}

bool CTextFrame::ReadTextBodyOld(CDocArchive& in, int32_t id) {
  return ReadFrame(in, *this, id, ReadBodyStream);
}

}  // namespace tvn
