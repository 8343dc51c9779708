/*
 * Builds and copies the formats that the text engine knows by address, and writes them to an
 * archive. A bullet shows in both the paragraph format and the flags, so the methods here change
 * it through SetParagraphExtension or DropBullet, which set both. Those two leave the bullet mode
 * alone; TakeBullet and ClearBullet set it as well.
 */
#include "text/format_holder.h"

#include "text/block_host.h"

namespace tvn {

CTextFormatHolder::CTextFormatHolder(const TextFormatRefs& refs, const CTextBlockHost* block_host)
    : char_format(refs.char_format ? *refs.char_format : EngineSystemFontSpec()),
      fill(CloneAttribute(refs.fill)),
      second_fill(CloneAttribute(refs.second_fill)),
      pen(CloneAttribute(refs.pen)),
      shadow(CloneAttribute(refs.shadow)) {
  if (refs.paragraph_format) paragraph_format = *refs.paragraph_format;
  // A bullet starts as hanging, whatever bullet_mode says.
  if (paragraph_format.bullet_symbol) flags = HolderFlag::HangingBullet;
  if (!refs.text_attr) return;
  text_attr = *refs.text_attr;
  if (block_host) block_host->ApplyAttrExtension(*this, *refs.text_attr);
}

CTextFormatHolder::CTextFormatHolder(const CTextFormatHolder& source)
    : CRefObject(source),
      char_format(source.char_format),
      paragraph_format(source.paragraph_format),
      text_attr(source.text_attr),
      fill(source.fill),
      second_fill(source.second_fill),
      pen(source.pen),
      shadow(source.shadow),
      flags(source.flags),
      bullet_origin(source.bullet_origin),
      bullet_bounds(source.bullet_bounds) {
  // The copy keeps a bullet only if both the flags and the symbol speak for one. Otherwise the
  // copy's bullet is dropped, though not its mode, and the source's flags, which are mutable, are
  // cleared as well.
  const bool bulleted = flags.Has(HolderFlag::HangingBullet | HolderFlag::InlineBullet);
  if (bulleted && paragraph_format.bullet_symbol) return;
  DropBullet();
  source.flags = {};
}

TextFormatRefs CTextFormatHolder::Refs() const {
  return {&char_format,      &paragraph_format, &text_attr,  fill.get(),
          second_fill.get(), pen.get(),         shadow.get()};
}

void CTextFormatHolder::ApplyFormats(const CFontSpec& font, const CParagraphFormat& paragraph,
                                     const TextAttrRecord& attr) {
  // The first line's indent, the line spacing, the tab stops and the bullet stay the holder's own.
  char_format.height = font.height;
  paragraph_format.space_before = paragraph.space_before;
  paragraph_format.space_after = paragraph.space_after;
  paragraph_format.left_indent = paragraph.left_indent;
  paragraph_format.right_indent = paragraph.right_indent;
  text_attr.word_spacing = attr.word_spacing;
  text_attr.tracking = attr.tracking;
}

void CTextFormatHolder::DropBullet() {
  paragraph_format.bullet_placement = 0;
  paragraph_format.bullet_offset = 0;
  paragraph_format.bullet_symbol = {};
  flags = {};
  bullet_origin = {};
  bullet_bounds = {};
}

void CTextFormatHolder::SetParagraphExtension(const CParagraphFormat& format) {
  if (!format.bullet_symbol) return DropBullet();
  paragraph_format.bullet_placement = format.bullet_placement;
  paragraph_format.bullet_offset = format.bullet_offset;
  paragraph_format.bullet_symbol = format.bullet_symbol;
  flags = HolderFlag::HangingBullet;
}

void CTextFormatHolder::TakeBullet(const CParagraphFormat& format) {
  if (!format.bullet_symbol) return;
  // SetParagraphExtension overwrites the flags, so the old ones are saved and put back, except
  // SkipFirstGlyph: 0x24 keeps 0x4 and ends as 0x5 with HangingBullet.
  const Flags<HolderFlag> kept = flags.Without(HolderFlag::SkipFirstGlyph);
  SetParagraphExtension(format);
  flags |= kept;
  paragraph_format.bullet_mode = kHangingBullet;
}

void CTextFormatHolder::ClearBullet() {
  DropBullet();
  paragraph_format.bullet_mode = kNoBullet;
}

// The bullet comes twice: in the paragraph format, and by itself.
bool CTextFormatHolder::WriteRiff(CDocArchive& out, uint32_t key) const {
  const BulletSymbol& bullet = paragraph_format.bullet_symbol;
  // The chain stops at the first write that fails, and then the end tag is not written either. The
  // second fill goes in an attribute set of its own, since the first set already carries a fill.
  return out.Write(kFormatHolderTag, key) && paragraph_format.WriteRiff(out) &&
         text_attr.WriteRiff(out) && (!bullet || bullet->WriteRiff(out)) &&
         WriteAttributeSetRiff(out, Attributes()) &&
         (!second_fill || WriteAttributeSetRiff(out, {.fill = second_fill.get()})) &&
         out.Write(FieldTag(kFormatHolderTag).EndTag());
}

}  // namespace tvn
