/*
 * Turns stored records into fill, pen, line end and shadow objects. Each public reader pairs a
 * maker, which maps a type code to a new object or null, with one of two templates: ReadRiffRecord
 * for a 16-bit code and a body, ReadStreamRecord for a length, a one-byte code and a body. The
 * template creates the object and lets it read its own body. A code unknown to the maker goes to a
 * callback in RIFF files and is skipped by its length in streams.
 */
#include "attributes/attribute_factories.h"

#include "archive/doc_archive.h"
#include "attributes/gradient_fill.h"
#include "attributes/hatch_fill.h"
#include "attributes/image_fill.h"
#include "attributes/line_end_pair.h"
#include "attributes/shadow.h"
#include "attributes/wide_pen.h"
#include "render/attributes/color_pen.h"
#include "render/attributes/invisible_attributes.h"
#include "render/attributes/solid_fill.h"

namespace tvn {
namespace {

// In RIFF files, a wide pen whose fill is always inline.
constexpr uint16_t kEarlyWidePenTypeCode = 3;

// A new fill class can be read through this maker, from either form, only once its code has a case
// here.
std::unique_ptr<CFillAttr> MakeFill(uint16_t type_code) {
  switch (FillType{type_code}) {
    case FillType::Solid:
      return std::make_unique<CSolidFill>();
    case FillType::Hatch:
      return std::make_unique<CHatchFill>();
    case FillType::Image:
      return std::make_unique<CImageFill>();
    case FillType::Gradient:
      return std::make_unique<CGradientFill>();
    case FillType::Invisible:
      return std::make_unique<CInvisibleFill>();
    default:
      return nullptr;
  }
}

std::unique_ptr<CPenAttr> MakePen(uint16_t type_code) {
  switch (PenType{type_code}) {
    case PenType::Color:
      return std::make_unique<CColorPen>();
    case PenType::Wide:
      return std::make_unique<CWidePen>();
    case PenType::Invisible:
      return std::make_unique<CInvisiblePen>();
    default:
      return nullptr;
  }
}

std::unique_ptr<CLineEndAttrBase> MakeLineEnds(uint16_t type_code) {
  // None has an object of its own, so a null result means an unknown code and not the absence of
  // line ends.
  if (LineEndType{type_code} == LineEndType::None) return std::make_unique<CNoLineEnds>();
  if (LineEndType{type_code} == LineEndType::Pair) return std::make_unique<CLineEndPair>();
  return nullptr;
}

std::unique_ptr<CShadowAttr> MakeShadow(uint16_t type_code) {
  if (ShadowType{type_code} == ShadowType::None) return std::make_unique<CNoShadow>();
  if (ShadowType{type_code} == ShadowType::Cast) return std::make_unique<CShadow>();
  return nullptr;
}

// `read_other(type_code)` takes the codes that name no class.
template <class Family, class ReadOther>
bool ReadRiffRecord(CDocArchive& in, std::unique_ptr<Family>& attribute,
                    std::unique_ptr<Family> (*make)(uint16_t), ReadOther read_other) {
  // Cleared before the first read, so that a failure there leaves null instead of the old
  // attribute.
  attribute.reset();
  uint16_t type_code;
  if (!in.Read(type_code)) return false;
  attribute = make(type_code);
  // The callback runs while the attribute is still null and may fill it in.
  return attribute ? attribute->ReadRiff(in) : read_other(type_code);
}

template <class Family>
bool ReadStreamRecord(CDocArchive& in, std::unique_ptr<Family>& attribute,
                      std::unique_ptr<Family> (*make)(uint16_t)) {
  attribute.reset();
  uint32_t length;
  if (!in.ReadLength(length)) return false;
  // Taken before the type byte is read, because the length counts that byte: at position 100 a
  // length of 10 ends the record at 110, with 9 bytes of body.
  const uint64_t end = in.GetPosition() + length;
  uint8_t type_code;
  if (!in.Read(type_code)) return false;
  attribute = make(type_code);
  // A known class must consume exactly its body, since the archive is not moved to the end
  // afterwards.
  return attribute ? attribute->ReadStream(in) : in.SkipTo(end);
}

}  // namespace

bool ReadFillAttrRiff(CDocArchive& in, std::unique_ptr<CFillAttr>& attribute) {
  return ReadRiffRecord(in, attribute, MakeFill, [&](uint16_t type_code) {
    if (type_code != kPlainInvisibleTypeCode) return true;
    attribute = std::make_unique<CInvisibleFill>();
    // The qualified name turns off virtual dispatch, so just the base part is read for this code,
    // whatever the object's own class would read.
    return attribute->CFillAttr::ReadRiff(in);
  });
}

bool ReadPenAttrRiff(CDocArchive& in, std::unique_ptr<CPenAttr>& attribute) {
  return ReadRiffRecord(in, attribute, MakePen, [&](uint16_t type_code) {
    // No body is read for this code, unlike its counterpart among the fills, where the base part
    // follows.
    if (type_code == kPlainInvisibleTypeCode) attribute = std::make_unique<CInvisiblePen>();
    if (type_code != kEarlyWidePenTypeCode) return true;
    attribute = std::make_unique<CWidePen>();
    // The cast holds because a CWidePen was created just above. This code needs ReadRiffWithFill,
    // as its fill is inline.
    return static_cast<CWidePen&>(*attribute).ReadRiffWithFill(in);
  });
}

bool ReadLineEndAttrRiff(CDocArchive& in, std::unique_ptr<CLineEndAttrBase>& attribute) {
  // An unknown code has no special meaning here: the attribute stays null and the archive stands
  // just past the code.
  return ReadRiffRecord(in, attribute, MakeLineEnds, [](uint16_t) { return true; });
}

bool ReadShadowAttrRiff(CDocArchive& in, std::unique_ptr<CShadowAttr>& attribute) {
  return ReadRiffRecord(in, attribute, MakeShadow, [&](uint16_t type_code) {
    if (type_code == kPlainInvisibleTypeCode) attribute = std::make_unique<CNoShadow>();
    return true;
  });
}

bool ReadFillAttrStream(CDocArchive& in, std::unique_ptr<CFillAttr>& attribute) {
  // A code unknown to MakeFill is skipped here, even one that ReadFillAttrRiff accepts through its
  // callback.
  return ReadStreamRecord(in, attribute, MakeFill);
}

bool ReadPenAttrStream(CDocArchive& in, std::unique_ptr<CPenAttr>& attribute) {
  return ReadStreamRecord(in, attribute, MakePen);
}

bool ReadLineEndAttrStream(CDocArchive& in, std::unique_ptr<CLineEndAttrBase>& attribute) {
  return ReadStreamRecord(in, attribute, MakeLineEnds);
}

bool ReadShadowAttrStream(CDocArchive& in, std::unique_ptr<CShadowAttr>& attribute) {
  return ReadStreamRecord(in, attribute, MakeShadow);
}

}  // namespace tvn
