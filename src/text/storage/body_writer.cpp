// Writes a text body. Only the RIFF form is ever written.
#include <algorithm>

#include "text/storage/body_fields.h"
#include "text/storage/engine_stream.h"
#include "text/text_frame.h"

namespace tvn {
namespace {

// A set with nothing but a fill stands for the second fill.
bool WriteAttributes(CDocArchive& out, const TextFormatRefs& refs) {
  return WriteAttributeSetRiff(out,
                               {refs.pen, nullptr, refs.fill, refs.shadow, refs.char_format}) &&
         (!refs.second_fill || WriteAttributeSetRiff(out, {.fill = refs.second_fill}));
}

bool WritePlainFields(CDocArchive& out, const CTextFrameState& state) {
  return out.WriteTextField(kPlainTextField, {state.text.c_str(), state.text.size() + 1}) &&
         out.WriteField(kPlainAnchorField, state.anchor) &&
         out.WriteField(kPlainPlacementField, static_cast<uint16_t>(state.GetParagraphValue()),
                        static_cast<uint16_t>(state.GetAlignment())) &&
         out.WriteField(kPlainAnchorModeField, static_cast<int16_t>(state.anchor_mode)) &&
         WriteAttributes(out, state.Refs());
}

// Frames may be stored in any order, and the chain's text is stored in the order of the chain.
uint32_t PlaceInChain(const CTextFrame& frame) {
  if (!frame.chain) return 0;
  const auto found = std::ranges::find(*frame.chain, &frame);
  return Saturate<uint32_t>(found - frame.chain->begin() + 1);
}

bool WriteEngineFields(CDocArchive& out, CTextFrame& frame) {
  const CTextFrameState& state = frame.state;
  if (!frame.engine_doc || !state.block_host || !state.paragraph_format || !state.text_attr)
    return false;
  int32_t chain_index = 0;
  if (!WriteAttributes(out, state.Refs()) ||
      !state.block_host->WriteRiff(out, PlaceInChain(frame)) ||
      !state.paragraph_format->WriteRiff(out) || !state.text_attr->WriteRiff(out) ||
      !state.WriteLayoutRiff(out) || (frame.chain && !frame.chain->WriteRiff(out, chain_index)))
    return false;
  if (chain_index < 0) return true;  // The text went with an earlier frame.
  const auto stream = SaveEngineStream(frame, out);
  return stream && out.Write(kEngineStreamField, static_cast<uint32_t>(stream->size())) &&
         out.WriteBytes(*stream);
}

}  // namespace

bool CTextFrame::WriteTextBody(CDocArchive& out) {
  const int32_t id = ObjectIdForWriting(out, *this);
  return out.Write(kTextBodyTag, id) &&
         (id < 0 ||
          (state.plain_mode ? WritePlainFields(out, state) : WriteEngineFields(out, *this))) &&
         out.Write(FieldTag(kTextBodyTag).EndTag());
}

}  // namespace tvn
