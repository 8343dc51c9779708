/*
 * Reads and writes one field whose tag names the type of its value. Form supplies the size, reader
 * and writer of a type at compile time, while the variant selects the type at run time. IndexOf
 * ties the two together: a code that does not match the pointer held is caught before a byte of
 * the body is interpreted.
 */
#include "model/typed_value.h"

#include "attributes/gradient_descriptor.h"
#include "geometry/shape_record.h"
#include "geometry/transform.h"
#include "render/fonts/font_spec.h"
#include "render/images/image_holder.h"

namespace tvn {
namespace {

// The size, reader and writer of each type.
template <class T>
struct Form {
  static uint32_t Size(const T& value) { return value.GetRiffSize(); }
  static bool Read(CDocArchive& in, T& value) { return value.ReadRiff(in); }
  static bool Write(CDocArchive& out, const T& value) { return value.WriteRiff(out); }
};

// Preferred to the general form, so a type that also has RIFF methods is stored in its stream
// form.
template <class T>
requires requires(T value) { value.GetStreamSize(); }
struct Form<T> {
  static uint32_t Size(const T& value) { return value.GetStreamSize(); }
  static bool Read(CDocArchive& in, T& value) { return value.Read(in); }
  static bool Write(CDocArchive& out, const T& value) { return value.Write(out); }
};

// Stored as its bytes in memory. A type that also had GetStreamSize would match two
// specializations equally well and not compile.
template <class T>
requires StoredField<T> || std::same_as<T, std::array<uint8_t, sizeof(T)>>
struct Form<T> {
  static uint32_t Size(const T&) { return sizeof(T); }
  static bool Read(CDocArchive& in, T& value) { return in.ReadBytes(&value, sizeof value); }
  static bool Write(CDocArchive& out, const T& value) {
    return out.WriteBytes(&value, sizeof value);
  }
};

template <>
struct Form<PointArray> {
  static constexpr auto Size = GetPolygonStreamSize;
  static constexpr auto Read = ReadPolygon;
  static constexpr auto Write = WritePolygon;
};

template <>
struct Form<PolygonList> {
  static constexpr auto Size = GetPolygonListStreamSize;
  static constexpr auto Read = ReadPolygonList;
  static constexpr auto Write = WritePolygonList;
};

template <>
struct Form<ColorRecord> {
  static constexpr auto Size = GetColorRecordRiffSize;
  // These functions take the archive last, so they need wrappers.
  static bool Read(CDocArchive& in, ColorRecord& color) { return ReadColorRecordRiff(color, in); }
  static bool Write(CDocArchive& out, const ColorRecord& color) {
    return WriteColorRecordRiff(color, out);
  }
};

// Chosen for the code Unused; std::visit needs an overload for every alternative.
bool ReadBody(CDocArchive&, std::monostate) { return false; }
bool WriteSizedBody(CDocArchive&, std::monostate) { return false; }

template <class T>
bool ReadBody(CDocArchive& in, T* value) {
  if (Form<T>::Read(in, *value)) return true;
  *value = T();
  return false;
}

template <class T>
bool WriteSizedBody(CDocArchive& out, const T* value) {
  // The size goes out first, so Size must agree exactly with what Write produces, or a reader
  // would misplace the end of the field.
  return out.Write(uint32_t{Form<T>::Size(*value)}) && Form<T>::Write(out, *value);
}

// Where the code's type stands in a TypedValuePointer.
size_t IndexOf(TypedValue code) {
  // Point (208) gives 0 and Rect 1; ClipRect gives 2 - 1 = 1 as well, and Block32 3 - 1 = 2. A
  // code below Point wraps to a huge number that matches no index.
  return static_cast<uint32_t>(code) - static_cast<uint32_t>(TypedValue::Point) -
         (code >= TypedValue::ClipRect);
}

}  // namespace

bool ReadTypedValueRiff(CDocArchive& in, TypedValue code,
                        TypedValuePointer<std::type_identity_t> destination) {
  return in.ReadFieldBody([&](uint32_t length) {
    const uint64_t end = in.GetPosition() + length;
    const bool read = destination.index() == IndexOf(code) &&
                      std::visit([&](auto value) { return ReadBody(in, value); }, destination);
    // With a body of 10 bytes at position 100, a reader that gives up at 104 still yields success,
    // but one that fails at 110 yields failure. A mismatched type consumes nothing, so it fails
    // only on an empty body.
    return read || in.GetPosition() < end;
  });
}

bool WriteTypedValueRiff(CDocArchive& out, TypedValue code,
                         TypedValuePointer<std::add_const_t> value) {
  return out.Write(code) && value.index() == IndexOf(code) &&
         std::visit([&](auto body) { return WriteSizedBody(out, body); }, value);
}

}  // namespace tvn
