// A field of the RIFF form whose tag names the type of its value.
#pragma once

#include <array>
#include <variant>

#include "archive/doc_archive.h"
#include "geometry/polygon_list.h"

namespace tvn {

class CDibImage;
class CEnvelopeList;
struct CEnvelopeWarp;
class CFrameImage;
class CImageHolder;
struct CShapeRecord;
struct CAffineMatrix;
struct CFontSpec;
struct CLinearMatrix;
struct ColorRecord;
struct CTransform;
struct GradientDescriptor;
struct GradientStop;

enum class TypedValue : uint32_t {
  Point = 208,
  Rect,
  ClipRect,
  Block32,
  Polygon,
  PolygonList,
  Word,
  LinearMatrix,
  AffineMatrix,
  EnvelopeWarp,
  EnvelopeList,
  Transform,
  Block20,
  ShapeRecord,
  Color,
  Unused,  // Neither read nor written.
  DibImage,
  FrameImage,
  ImageHolder,
  Font,
  GradientStop,
  GradientDescriptor,
};

constexpr bool operator==(uint32_t tag, TypedValue code) {
  return tag == static_cast<uint32_t>(code);
}

// A pointer to a value of each code's type, in the order of the codes (the two rectangles as one).
template <template <class> class Qualified>
using TypedValuePointer =
    std::variant<Qualified<CPoint>*, Qualified<CRect>*, Qualified<std::array<uint8_t, 32>>*,
                 Qualified<PointArray>*, Qualified<PolygonList>*, Qualified<uint16_t>*,
                 Qualified<CLinearMatrix>*, Qualified<CAffineMatrix>*, Qualified<CEnvelopeWarp>*,
                 Qualified<CEnvelopeList>*, Qualified<CTransform>*,
                 Qualified<std::array<uint8_t, 20>>*, Qualified<CShapeRecord>*,
                 Qualified<ColorRecord>*, std::monostate, Qualified<CDibImage>*,
                 Qualified<CFrameImage>*, Qualified<CImageHolder>*, Qualified<CFontSpec>*,
                 Qualified<GradientStop>*, Qualified<GradientDescriptor>*>;

// After the tag. A value that cannot be read, or is not of the destination's type, is skipped
// successfully if any of its field is left; an unreadable one leaves the destination as new.
bool ReadTypedValueRiff(CDocArchive& in, TypedValue code,
                        TypedValuePointer<std::type_identity_t> destination);
// The whole field.
bool WriteTypedValueRiff(CDocArchive& out, TypedValue code,
                         TypedValuePointer<std::add_const_t> value);

}  // namespace tvn
