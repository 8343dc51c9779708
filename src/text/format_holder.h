// The formats of one run of text. Its address is the text engine's style value.
#pragma once

#include <cstdint>

#include "attributes/owned_attribute.h"
#include "base/flags.h"
#include "base/ref_object.h"
#include "model/attribute_set.h"
#include "text/formats/paragraph_format.h"
#include "text/formats/text_attr_record.h"
#include "textengine/style_value.h"

namespace tvn {

class CTextBlockHost;
class CTextEngineDoc;

// Someone else's formats. A missing one stands for the default format, or for no attribute.
struct TextFormatRefs {
  const CFontSpec* char_format = nullptr;
  const CParagraphFormat* paragraph_format = nullptr;
  const TextAttrRecord* text_attr = nullptr;
  const CFillAttr* fill = nullptr;
  const CFillAttr* second_fill = nullptr;
  const CPenAttr* pen = nullptr;
  const CShadowAttr* shadow = nullptr;
};

enum class HolderFlag : uint32_t {
  HangingBullet = 0x1,
  InlineBullet = 0x2,
  BulletBoundsStale = 0x4,
  SkipFirstGlyph = 0x20,
};
TVN_FLAG_ENUM(HolderFlag)

inline constexpr uint32_t kFormatHolderTag = 0x8000008a;

// Made through CTextFrameState::NewHolder and CopyHolder, whose list keeps it alive. Copies of a
// frame share their holders, so the formats of one that is in use never change: the run gets a
// changed copy.
class CTextFormatHolder : public CRefObject {
 public:
  // A drop capital that is higher than the block's frame is left out.
  CTextFormatHolder(const TextFormatRefs& refs, const CTextBlockHost* block_host);
  CTextFormatHolder(const CTextFormatHolder& source);

  CRefPtr<CRefObject> Clone() const override { return MakeRef<CTextFormatHolder>(*this); }

  TextFormatRefs Refs() const;
  AttributeRefs Attributes() const {
    return {pen.get(), nullptr, fill.get(), shadow.get(), &char_format};
  }

  // Takes the height, the paragraph's spaces and side indents, the word spacing and the tracking.
  void ApplyFormats(const CFontSpec& font, const CParagraphFormat& paragraph,
                    const TextAttrRecord& attr);

  // Makes the format's bullet, if it has one, the holder's hanging bullet.
  void TakeBullet(const CParagraphFormat& format);
  void ClearBullet();
  // The format's bullet or none, with the holder's bullet mode left alone.
  void SetParagraphExtension(const CParagraphFormat& format);

  // Moves the bullet to a run's position; returns its advance.
  int32_t PlaceInlineBullet(CPoint position);
  // Moves the bullet beside a line that starts at `line.left`.
  void PlaceHangingBullet(const CRect& line);

  // The whole group, under the key by which the engine's stored text names the holder.
  bool WriteRiff(CDocArchive& out, uint32_t key) const;

  CFontSpec char_format;
  CParagraphFormat paragraph_format;
  TextAttrRecord text_attr;
  OwnedAttribute<CFillAttr> fill;
  OwnedAttribute<CFillAttr> second_fill;
  OwnedAttribute<CPenAttr> pen;
  OwnedAttribute<CShadowAttr> shadow;

  // These change while text is measured and drawn, under the object lock. A copy clears the
  // source's flags when they claim a bullet that the source does not have.
  mutable Flags<HolderFlag> flags;
  CPoint bullet_origin;
  CRect bullet_bounds;

 private:
  void DropBullet();
};

// Null for the null style.
inline CTextFormatHolder* HolderOf(TeStyle style) { return FromStyle<CTextFormatHolder>(style); }

}  // namespace tvn
