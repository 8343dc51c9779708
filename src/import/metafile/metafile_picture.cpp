/*
 * Reads, writes and draws a stored metafile. The stored bytes are the source of two caches, a
 * playable metafile and a group of converted symbols, which drawing fills when it first needs
 * them. A device that plays metafiles gets the playable form, unless it has a software clip; every
 * other case goes through the symbols. The readers drop the caches together with the bytes, and
 * the placement has to be read before the bytes that belong to it.
 */
#include "import/metafile/metafile_picture.h"

#include "import/legacy/converter.h"
#include "import/metafile/metafile_interpreter.h"
#include "import/metafile/playable_metafile.h"
#include "render/context_guards.h"

namespace tvn {
namespace {

enum class Tag : uint32_t {
  Placement = 160,  // The mapping mode, the two extents and a zero, of 16 bits each.
  Bits = 161,
  Bounds = 163,
  PictureBegin = 0x800000a0,
  PictureEnd = 0x800000a1,
};

// The converter's records count units of the older format, which this makes those of the picture.
constexpr double kPictureScale =
    double{CLegacyFileParser::kDefaultUnitsPerInch} / kPictureUnitsPerInch;

// The drawing units that a unit of the extents becomes.
constexpr double kConvertedUnitsPerExtent = double{kDrawingUnitsPerInch} / kPictureUnitsPerInch;

}  // namespace

void RegisterMetafileServices() {
  SetService(RiffDataBlockFactory(CMetafilePicture::kComponent), CreateMetafilePicture);
  SetService(StreamDataBlockFactory(CMetafilePicture::kComponent), CreateMetafilePicture);
}

CRect CMetafilePicture::GetBounds(CRenderContext& context, BoundsMode, PaintFlags) const {
  return context.ObjectToPageRect(bounds_);
}

// An empty picture, invalid bounds and a metafile that could not be built all count as drawn. Only
// a failed PlayMetafile makes this return false.
bool CMetafilePicture::Draw(CRenderContext& context, PaintFlags flags) const {
  if (bits_.empty()) return true;
  if (context.caps().Has(DeviceCap::MetafilePlayback)) {
    // The software clip cannot cut what GDI plays.
    if (context.clip_device()) return DrawWherePlayed(context, flags);
    // The result of parsing is dereferenced unchecked because ReadBits keeps only bytes that
    // parse. A failed build leaves this null, so the next draw tries again.
    if (!playable_) playable_ = MakePlayableMetafile(*ParseMetafile(bits_));
    return !playable_ || !bounds_.IsValid() ||
           context.PlayMetafile(playable_.get(), bounds_, /*resolution=*/0);
  }
  // Collecting bounds and output are separate steps, and a context with both flags takes both. The
  // rectangle stands for the whole picture, so the bounds do not depend on the conversion.
  if (context.HasFlag(DrawFlag::CollectBounds) && bounds_.IsValid()) {
    const ScopedAttributes plain(context, EngineBlackFill(), EngineBlackPen());
    const ScopedMeasuring measuring(context);
    context.DrawRectangle(bounds_);
  }
  if (context.HasFlag(DrawFlag::Output) && bounds_.IsValid() && Converted()) {
    const ScopedTransform into_bounds(context, IntoBounds());
    Converted()->Draw(context, flags);
  }
  return true;
}

bool CMetafilePicture::DrawWherePlayed(CRenderContext& context, PaintFlags flags) const {
  if (!bounds_.IsValid()) return true;
  if (context.HasFlag(DrawFlag::CollectBounds)) context.AccumulateBounds(bounds_);
  if (!context.HasFlag(DrawFlag::Output) || !Converted()) return true;
  // The whole bounds were added above. Without this the symbols would add their own as well, and
  // the result would differ from that of a played picture.
  const ScopedDrawFlags bounds_collected(context, {}, DrawFlag::CollectBounds);
  const ScopedTransform into_bounds(context, IntoBounds());
  Converted()->Draw(context, flags);
  return true;
}

// An extent of 2540 is one inch, or kDrawingUnitsPerInch converted units, so bounds twice that
// wide give an sx of 2. The sign of an extent is ignored, as ConvertToGroup ignores it, and an
// extent of 0 gives a scale of 1 in place of a division by zero.
CAffineMatrix CMetafilePicture::IntoBounds() const {
  const auto scale = [](int32_t size, int16_t extent) {
    return extent == 0 ? 1.0 : size / (kConvertedUnitsPerExtent * std::abs(extent));
  };
  const double sx = scale(bounds_.Width(), x_extent_);
  const double sy = scale(bounds_.Height(), y_extent_);
  return CAffineMatrix(sx, 0, 0, sy, bounds_.left, bounds_.top);
}

CGroupSymbol* CMetafilePicture::Converted() const {
  // The optional tells a conversion not yet tried from one that gave null, so a metafile that
  // yields nothing is converted once and not at every draw.
  if (!converted_) converted_ = ConvertToGroup();
  return converted_->GetPtr();
}

CRefPtr<CGroupSymbol> CMetafilePicture::ConvertToGroup() const {
  const auto contents = ParseMetafile(bits_);
  if (!contents) return nullptr;
  // The texts in the ring name slots of this parser's font table, so the same parser has to
  // convert the records.
  CLegacyFileParser parser;
  LegacyRing ring = ConvertMetafileToRecords(*contents, {std::abs(x_extent_), std::abs(y_extent_)},
                                             parser.fonts());
  if (ring.empty()) return nullptr;
  auto group = MakeRef<CGroupSymbol>();
  for (LegacyRecord& record : ring) ConvertLegacyRecord(parser, group->EditChildren(), record);
  group->Scale({0, 0}, kPictureScale, kPictureScale);
  return group;
}

// The converted symbols depend on the bytes and on the extents, so a change of either has to come
// through here.
void CMetafilePicture::DropMetafile() {
  bits_.clear();
  playable_.reset();
  converted_.reset();
}

// Bytes that are cut short or do not begin as a metafile leave the picture empty, never half
// filled.
bool CMetafilePicture::ReadBits(CDocArchive& in, uint32_t size) {
  DropMetafile();
  if (in.ReadArray(bits_, size) && ParseMetafile(bits_)) return true;
  DropMetafile();
  return false;
}

bool CMetafilePicture::ReadPlacementField(CDocArchive& in) {
  return in.ReadFieldBody([&](uint32_t length) {
    int16_t zero;
    // Four 16-bit values take 8 bytes. A shorter field is accepted and changes nothing.
    if (length < 4 * sizeof zero) return true;
    DropMetafile();
    return in.Read(mapping_mode_, x_extent_, y_extent_, zero);
  });
}

bool CMetafilePicture::ReadRiff(CDocArchive& in) {
  Tag first;
  if (!ReadObjectId(in, *this) || !in.Read(first)) return false;
  // Another first tag means that no body follows, which counts as success and leaves the members
  // as they were.
  return first != Tag::PictureBegin || in.ReadGroup(Tag::PictureEnd, [&](Tag tag) {
    switch (tag) {
      case Tag::Placement:
        return ReadPlacementField(in);
      case Tag::Bounds:
        return in.ReadField(bounds_);
      case Tag::Bits:
        return in.ReadFieldBody([&](uint32_t size) { return ReadBits(in, size); });
      default:
        return in.SkipTaggedField(tag);
    }
  });
}

bool CMetafilePicture::WriteRiff(CDocArchive& out) const {
  const int32_t id = ObjectIdForWriting(out, *this);
  if (!out.Write(RiffDataBlockFactory(kComponent).value, id)) return false;
  if (id < 0) return true;
  // The placement has to precede the bits, because reading it drops any bits already held.
  return out.Write(Tag::PictureBegin) &&
         out.WriteField(Tag::Placement, mapping_mode_, x_extent_, y_extent_, int16_t{0}) &&
         out.WriteField(Tag::Bounds, bounds_) &&
         (bits_.empty() ||
          (out.Write(Tag::Bits, static_cast<uint32_t>(bits_.size())) && out.WriteBytes(bits_))) &&
         out.Write(Tag::PictureEnd);
}

// This form has no tags, so the order is fixed. ReadBits drops the bytes and the caches but not
// the extents and bounds read just before.
bool CMetafilePicture::ReadStream(CDocArchive& in) {
  uint32_t unused_length, size;
  if (!in.ReadLength(unused_length) || !in.Read(mapping_mode_, x_extent_, y_extent_, bounds_) ||
      !in.ReadLength(size))
    return false;
  return ReadBits(in, size) || in.Fail(LoadStatus::OutOfMemory);
}

}  // namespace tvn
