/*
 * Draws, measures and stores an image that several symbols can share, leaving the pixels to the
 * image holder.
 */
#include "model/bodies/image_ref.h"

#include "model/bodies/measured_draw.h"
#include "model/object_record.h"
#include "model/typed_value.h"

namespace tvn {
namespace {

constexpr uint32_t kEndTag = FieldTag(kImageRecordTag).EndTag();

}  // namespace

bool CImageRef::Draw(CRenderContext& context, const CRect& source, const CRect& destination,
                     uint32_t rop) const {
  // An empty holder counts as drawn, so a missing image does not fail its caller.
  return holder_.GetKind() == ImageKind::None ||
         context.DrawImage(destination, rop, holder_, source);
}

CRect CImageRef::GetDrawnBounds(CRenderContext& context, const CRect& source,
                                const CRect& destination, uint32_t rop) const {
  // Runs the real Draw under measurement, so the bounds follow any change made there.
  return MeasureDraw(context, [&] { Draw(context, source, destination, rop); });
}

bool CImageRef::ReadRiff(CDocArchive& in) {
  // Fields with other tags are skipped up to the end tag, so they do not fail the read.
  return ReadObjectId(in, *this) && in.ReadGroup(kEndTag, [&](uint32_t tag) {
    return tag == TypedValue::ImageHolder
               ? ReadTypedValueRiff(in, TypedValue::ImageHolder, &holder_)
               : in.SkipTaggedField(tag);
  });
}

bool CImageRef::WriteRiff(CDocArchive& out) const {
  const int32_t id = ObjectIdForWriting(out, *this);
  // A negative id marks a reference: the holder is left out, but the end tag still closes the
  // record.
  return out.Write(kImageRecordTag, id) &&
         (id < 0 || WriteTypedValueRiff(out, TypedValue::ImageHolder, &holder_)) &&
         out.Write(kEndTag);
}

}  // namespace tvn
