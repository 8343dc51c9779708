/*
 * Draws a layer under its own attributes and stores it in two forms. The RIFF form is a tagged
 * group whose fields may come in any order, while the stream has a fixed order, style before
 * symbols.
 */
#include "model/pages/layer.h"

#include "model/attribute_installation.h"

namespace tvn {

bool CLayer::Draw(CRenderContext& context, PaintFlags flags) {
  const bool unprinted = properties().GetNumber(kLayerPrintProperty) == kUnprintedLayer;
  // A layer left out counts as drawn, because CPage::Draw stops at the first false.
  if (!IsShown(flags) || (unprinted && flags.Has(PaintFlag::SkipUnprintedLayers))) return true;
  const AttrSaveBlock attributes = PushSymbolAttributes(*this, context, flags);
  return symbols.Draw(context, attributes.mask());
}

bool CLayer::ReadRiff(CDocArchive& in) {
  return in.ReadGroup(FieldTag(kLayerTag).EndTag(), [&](uint32_t tag) {
    if (tag == kStyleTag) return ReadStyleRiff(in);
    return tag == kSymbolListTag ? symbols.ReadRiff(in) : in.SkipTaggedField(tag);
  });
}

bool CLayer::WriteRiff(CDocArchive& out) const {
  return out.Write(kLayerTag) && WriteStyleRiff(out) && symbols.WriteRiff(out) &&
         out.Write(FieldTag(kLayerTag).EndTag());
}

bool CLayer::ReadStream(CDocArchive& in) {
  uint32_t present;
  // A zero here is a complete, empty layer, not a failure.
  return in.ReadLength(present) && (!present || (ReadStyleStream(in) && symbols.ReadStream(in)));
}

}  // namespace tvn
