#pragma once

#include <variant>
#include <vector>

#include "model/bodies/shape_geometry.h"
#include "model/symbol.h"

namespace tvn {

// The stream form holds these numbers.
enum class ValueType : uint32_t {
  GroupStart = 0,  // A tag.
  GroupEnd = 1,    // A tag.
  ObjectId = 2,    // As it was read. Unless it is 0, the writer assigns a new one.
  Reference = 3,   // What a negative id named; from the compound form, the word stored for it.
  FieldTag = 4,
  Data = 5,  // Bytes, stored after their count.
  Geometry = 6,
  Symbol = 7,
  List = 8,
  Word = 9,
  RawData = 10,  // Bytes, stored without a count.
};

// A RIFF record that the library does not interpret, as a flat list from which it can be written
// back. Symbols and geometries inside it are real objects. Nothing in a list ever changes, so a
// copy shares them, and the nested lists too.
class CValueList final : public CRefObject {
 public:
  struct Reference {
    // Only ever compared. It may be an object around the list, which must not be held.
    const CRefObject* identity = nullptr;
    CRefPtr<CRefObject> held;
  };
  using Value = std::variant<uint32_t, std::vector<uint8_t>, Reference, CRefPtr<CShapeGeometry>,
                             CRefPtr<CSymbol>, CRefPtr<CValueList>>;
  struct Item {
    ValueType type;
    Value value;
  };

  // The code is the tag that begins the record.
  explicit CValueList(uint32_t record_code = 0) : record_code_(record_code) {}
  CRefPtr<CRefObject> Clone() const override { return MakeRef<CValueList>(*this); }

  uint32_t record_code() const { return record_code_; }
  std::span<const Item> items() const { return items_; }
  // The value is of the type's kind, and no handle is null. A reference of the compound form is
  // the word that it stored, an address in the program that wrote the file: it is never followed.
  void Add(ValueType type, Value value) { items_.push_back({type, std::move(value)}); }
  void Reset(uint32_t record_code) {
    record_code_ = record_code;
    items_.clear();
  }

  // `owner` is what the record's id names, and a handle holds it. The readers come after the record
  // code. ReadRiffEx also knows the irregular records of embedded objects and 3D scenes.
  bool ReadRiff(CDocArchive& in, CRefObject& owner);
  bool ReadRiffEx(CDocArchive& in, CRefObject& owner);
  bool WriteRiff(CDocArchive& out, const CRefObject& owner) const;
  // For the record of a symbol or geometry: once that is written, only a reference to it.
  bool WriteRecordOnce(CDocArchive& out, const CRefObject& owner) const;
  bool ReadStream(CDocArchive& in);

 private:
  uint32_t record_code_;
  std::vector<Item> items_;
};

}  // namespace tvn
