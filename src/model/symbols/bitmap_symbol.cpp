/*
 * Draws, measures, maps and stores a symbol that shows part of a shared image. Drawing and
 * measuring hand the image the same source, destination and raster operation, so replacing the
 * image has to drop the cached bounds. A mapping that would mirror goes through FitToMappedBounds,
 * which turns it into a move and a scale. Both readers use ReadFill, but they differ on a bad
 * image: the RIFF reader leaves it out and goes on, while the stream reader fails.
 */
#include "model/symbols/bitmap_symbol.h"

#include "base/object_lock.h"
#include "model/symbols/builtin_symbols.h"
#include "render/context_guards.h"

namespace tvn {
namespace {

constexpr uint32_t kPlacementTag = 83;
// A bit of the stream record's flags. Without it no image data follows, and none may be read.
constexpr uint8_t kStreamHasImage = 1;
// The library reads only the named bits; the others are reported as they are.
constexpr Capabilities kBitmapCapabilities = Capability::NotTurned | Capability::NoLineColor |
                                             Capability::NoFill | Capabilities::FromBits(0x11a18);

void DrawCrossedFrame(CRenderContext& context, const CRect& frame) {
  const ScopedAttributes plain(context, EngineInvisibleFill(), EngineBlackPen());
  context.DrawRectangle(frame);
  context.DrawLine(frame.TopLeft(), frame.BottomRight());
  context.DrawLine({frame.right, frame.top}, {frame.left, frame.bottom});
}

// A length of 0 divides by 1 instead: 50 over 100 gives 0.5, and 30 over 0 gives 30.
double Ratio(int32_t new_length, int32_t length) {
  return static_cast<double>(new_length) / (length > 0 ? length : 1);
}

}  // namespace

void CBitmapSymbol::SetImage(CRefPtr<CImageRef> image) {
  image_ = std::move(image);
  InvalidateBounds();
}

// The symbol owns a clone, so the caller keeps its own fill. Null removes the fill, but the fill
// family of the attribute word is set in either case.
void CBitmapSymbol::SetFill(const CFillAttr* fill, AttributeWord word) {
  fill_ = fill ? fill->Clone() : nullptr;
  attribute_word().SetFamily(kFillMask, word);
}

Capabilities CBitmapSymbol::GetCapabilities() const { return kBitmapCapabilities; }

bool CBitmapSymbol::DrawContents(CRenderContext& context, PaintFlags flags) {
  // Having no image counts as success. The crossed frame below does not ask for the image at all,
  // so it is drawn even without one.
  if (!flags.Has(PaintFlag::BitmapsAsFrames))
    return !image_ || image_->Draw(context, source_, destination_, rop_);
  DrawCrossedFrame(context, destination_);
  return true;
}

CRect CBitmapSymbol::CalcBounds(CRenderContext& context, BoundsMode, PaintFlags) {
  return image_ ? image_->GetDrawnBounds(context, source_, destination_, rop_) : kEmptyRect;
}

void CBitmapSymbol::Scale(DoublePoint center, double sx, double sy) {
  // One negative factor is enough to leave this path, since it alone would mirror the image.
  if (sx >= 0 && sy >= 0) return CSymbol::Scale(center, sx, sy);
  const ScopedObjectLock lock;
  CAffineMatrix scaling;
  scaling.ScaleAbout(center, sx, sy);
  FitToMappedBounds(scaling);
}

void CBitmapSymbol::SetTransform(const CTransform& transform) {
  const CAffineMatrix& matrix = transform.matrix;
  if (matrix.Classify() == MatrixClass::General || transform.Warps()) return;
  if (matrix.a >= 0 && matrix.d >= 0) return CSymbol::SetTransform(transform);
  const ScopedObjectLock lock;
  // Must come before the fitting, which measures the symbol's current bounds.
  BakeTransform();
  FitToMappedBounds(matrix);
}

void CBitmapSymbol::FitToMappedBounds(const CAffineMatrix& matrix) {
  const CRect bounds = GetBounds();
  if (!bounds.IsValid()) return;
  CRect mapped = bounds;
  matrix.TransformRect(mapped);
  // Moving first puts the top left corner in its final place, and scaling about that corner then
  // leaves it there. For x from 10 to 30 mirrored about 0, the mapped range is -30 to -10: the
  // move is by -40 and the ratio is 20 / 20 = 1.
  Move(mapped.TopLeft() - bounds.TopLeft());
  CSymbol::Scale(PointToVector(mapped.TopLeft()), Ratio(mapped.Width(), bounds.Width()),
                 Ratio(mapped.Height(), bounds.Height()));
}

bool CBitmapSymbol::ReadFill(CDocArchive& in,
                             bool (*read_set)(CDocArchive&, AttributeFamilies, AttributeSet&)) {
  AttributeSet set;
  // The set borrows the fill while `read_set` runs. It is taken back before the result is
  // returned, so a failed read does not lose what the set holds.
  set.fill = std::move(fill_);
  const bool ok = read_set(in, AttributeFamily::Fill, set);
  fill_ = std::move(set.fill);
  return ok;
}

// An unreadable image is left out. If the archive is at fault, the next read fails too.
bool CBitmapSymbol::ReadImageRiff(CDocArchive& in) {
  int32_t id;
  if (!in.Peek(id)) return false;
  // A negative id refers to an object read earlier. The id was only peeked at, so it is still
  // consumed here, and the rest of the record is skipped up to its end tag.
  if (id < 0) {
    SetImage(in.GetObject<CImageRef>(id));
    return in.Read(id) && in.ReadGroup(FieldTag(kImageRecordTag).EndTag(),
                                       [&](uint32_t tag) { return in.SkipTaggedField(tag); });
  }
  auto image = MakeRef<CImageRef>();
  if (image->ReadRiff(in)) {
    SetImage(std::move(image));
  } else {
    // Enters null under the id of the image that could not be read. The symbol keeps the image it
    // had.
    in.AddObject(id, nullptr);
  }
  return true;
}

bool CBitmapSymbol::ReadRiff(CDocArchive& in) {
  return ReadRecord(in, kBitmapSymbolTag, [&](uint32_t tag) {
    switch (tag) {
      case kPlacementTag:
        return in.ReadField(rop_, source_, destination_);
      case kAttributeSetTag:
        return ReadFill(in, ReadAttributeSetRiff);
      case kImageRecordTag:
        return ReadImageRiff(in);
      default:
        return in.SkipTaggedField(tag);
    }
  });
}

bool CBitmapSymbol::WriteRiff(CDocArchive& out) const {
  return WriteRecord(out, kBitmapSymbolTag, [&] {
    // The placement is written in every case, the fill and the image only when present. The first
    // failure ends the writing.
    return out.WriteField(kPlacementTag, rop_, source_, destination_) &&
           (!fill_ || WriteAttributeSetRiff(out, {.fill = fill_.get()})) &&
           (!image_ || image_->WriteRiff(out));
  });
}

bool CBitmapSymbol::ReadImageStream(CDocArchive& in) {
  uint32_t unused_length;
  int32_t id;
  if (!in.ReadLength(unused_length) || !in.Read(id)) return false;
  const auto image = id < 0 ? in.GetObject<CImageRef>(id) : MakeRef<CImageRef>();
  // Unlike in the RIFF form, the id is consumed before the image reads itself, and the image is
  // entered under it only after it was read in full.
  if (id >= 0 && !image->ReadStream(in)) return false;
  in.AddObject(id, image);
  SetImage(image);
  return true;
}

bool CBitmapSymbol::ReadStream(CDocArchive& in) {
  uint32_t unused_length;
  uint8_t flags;
  // The operands follow the order of the data. The raster operation is not among them, so `rop_`
  // keeps its earlier value.
  return CSymbol::ReadStream(in) && ReadFill(in, ReadAttributeSet) &&
         in.ReadLength(unused_length) && in.Read(flags, source_, destination_) &&
         (!(flags & kStreamHasImage) || ReadImageStream(in));
}

}  // namespace tvn
