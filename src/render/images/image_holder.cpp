/*
 * Holds one image of any kind, or none, and passes each request to the alternative that the
 * variant contains. Reading empties the holder, takes a kind number, and lets the matching class
 * read into a temporary image that replaces the empty state only on success. Planar data becomes a
 * frame or a bitmap on the way in.
 */
#include "render/images/image_holder.h"

#include <type_traits>

#include "archive/doc_archive.h"
#include "geometry/rects.h"
#include "render/images/planar_image.h"

namespace tvn {
namespace {

// Calls `action` with the image, if there is one; else answers `otherwise`.
template <class Variant, class Result, class Action>
Result WithImage(Variant& variant, Result otherwise, Action action) {
  return std::visit(
      [&]<class Image>(Image& image) -> Result {
        // A const holder is visited with const alternatives, so the const must be removed before
        // the comparison with monostate.
        if constexpr (std::is_same_v<std::remove_const_t<Image>, std::monostate>) {
          return otherwise;
        } else {
          return action(image);
        }
      },
      variant);
}

// The member pointer selects the stored form. On failure the local image is dropped with whatever
// it had read, and the holder stays as the caller cleared it.
template <class Image>
bool ReadInto(CImageHolder& holder, bool (Image::*read)(CDocArchive&), CDocArchive& in) {
  Image image;
  if (!(image.*read)(in)) return false;
  holder = CImageHolder(std::move(image));
  return true;
}

bool ReadPlanarInto(CImageHolder& holder, bool extended, CDocArchive& in) {
  std::optional<CDibImage> image = CPlanarImage::ReadRiff(in, extended);
  if (!image) return false;
  // Only 24-bit results become frames; other depths stay bitmaps.
  if (image->GetBitCount() == 24) {
    holder.InitFrame(CFrameImage(*image));
  } else {
    holder.InitDib(std::move(*image));
  }
  return true;
}

}  // namespace

int32_t CImageHolder::GetWidth() const {
  return WithImage(image_, 0, [](const auto& image) { return image.GetWidth(); });
}

int32_t CImageHolder::GetHeight() const {
  return WithImage(image_, 0, [](const auto& image) { return image.GetHeight(); });
}

bool CImageHolder::IsMonochrome() const {
  if (const CDibImage* dib = GetDib()) return dib->GetBitCount() == 1;
  if (const CFrameImage* frame = GetFrame()) return frame->GetBitsPerPixel() == 1;
  return GetDeviceBitmap() && GetDeviceBitmap()->IsMonochrome();
}

// Kinds are compared first because std::get throws when the other holder contains a different
// alternative. Two empty holders are equal.
bool CImageHolder::IsEqual(const CImageHolder& other) const {
  return GetKind() == other.GetKind() &&
         WithImage(image_, true, [&]<class Image>(const Image& image) {
           return image.IsEqual(std::get<Image>(other.image_));
         });
}

void CImageHolder::FillRect(const CRect& rect, const ColorRecord& color) {
  // A device bitmap leaves the right and bottom edges out; the other kinds cut them off.
  CRect area;
  // The limits reach one past the last pixel: a width of 100 allows a right edge of 100, which
  // CFrameImage::FillRect cuts to 99.
  if (!IntersectRects(area, rect, {0, 0, GetWidth(), GetHeight()})) return;
  WithImage(image_, false, [&](auto& image) {
    image.FillRect(area, color);
    return true;
  });
}

std::optional<CDibImage> CImageHolder::ToDib() const {
  if (const CDibImage* dib = GetDib()) return *dib;
  return GetFrame() ? GetFrame()->ToDib() : std::nullopt;
}

// The kind takes two bytes, so a holder with an empty frame gives 2 + 4 = 6, and one with a device
// bitmap gives 2.
uint32_t CImageHolder::GetRiffSize() const {
  const uint32_t image_size = GetDib()     ? GetDib()->GetRiffSize()
                              : GetFrame() ? GetFrame()->GetRiffSize()
                                           : 0;
  return sizeof(ImageKind) + image_size;
}

bool CImageHolder::ReadRiff(CDocArchive& in) {
  Clear();
  ImageKind kind;
  if (!in.Read(kind)) return false;
  switch (kind) {
    case ImageKind::Dib:
      return ReadInto(*this, &CDibImage::ReadRiff, in);
    case ImageKind::Frame:
      return ReadInto(*this, &CFrameImage::ReadRiff, in);
    case ImageKind::Planar:
    case ImageKind::ExtendedPlanar:
      return ReadPlanarInto(*this, kind == ImageKind::ExtendedPlanar, in);
    default:
      return true;  // Nothing follows the other kinds.
  }
}

// A record length of 0 means no image and succeeds. Otherwise a kind other than bitmap or frame
// fails, where ReadRiff would accept it or read planar data.
bool CImageHolder::ReadStream(CDocArchive& in) {
  Clear();
  uint32_t record_length;
  if (!in.ReadLength(record_length)) return false;
  if (record_length == 0) return true;
  ImageKind kind;
  // One byte in this form, against two in ReadRiff.
  if (!in.ReadAs<uint8_t>(kind)) return false;
  if (kind == ImageKind::Dib) return ReadInto(*this, &CDibImage::ReadStream, in);
  return kind == ImageKind::Frame && ReadInto(*this, &CFrameImage::ReadStream, in);
}

}  // namespace tvn
