#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "archive/property_set.h"
#include "archive/riff_archive.h"

namespace tvn {

inline constexpr uint32_t kRawComponentId = 9;
inline constexpr uint32_t kPageListComponentId = 10;

// The header group that a derived component keeps inside its own chunk.
inline constexpr uint32_t kComponentHeaderBeginTag = 0x80000000;

// One top-level record of a drawing file. Used by itself it is the raw component, which keeps the
// bytes of a record that the library does not interpret.
class CDocComponent {
 public:
  explicit CDocComponent(uint32_t id = kRawComponentId) : id_(id) {}
  virtual ~CDocComponent() = default;

  uint32_t id() const { return id_; }
  // The record's list type.
  uint32_t tag() const { return tag_; }
  std::span<const uint8_t> kept_bytes() const { return kept_bytes_; }
  CPropertySet& properties() { return properties_; }
  const CPropertySet& properties() const { return properties_; }

  // The archive stands inside the component's list; the caller leaves it, as it does after writing.
  virtual bool ReadRiff(CRiffArchive& in, uint32_t tag);
  virtual bool WriteRiff(CRiffArchive& out) const;
  // The archive stands after the component's id byte, before its record's length. The stream
  // form is never written.
  virtual bool ReadStream(CDocArchive& in, uint32_t tag);
  virtual bool WriteStream(CDocArchive&) const { return false; }
  virtual std::unique_ptr<CDocComponent> Clone() const;

  // After kComponentHeaderBeginTag, which the caller has consumed.
  bool ReadPropertiesRiff(CDocArchive& in);
  bool WritePropertiesRiff(CDocArchive& out) const;
  bool ReadPropertiesStream(CDocArchive& in) { return properties_.ReadStream(in); }

 private:
  CPropertySet properties_;
  uint32_t id_;
  uint32_t tag_ = 0;
  std::vector<uint8_t> kept_bytes_;
};

// A factory only constructs, from the record's tag; the loader then has the component read itself.
using ComponentFactory = std::unique_ptr<CDocComponent>(CDocArchive& in, uint32_t tag);
// This one returns a component that it has read.
using ComponentReader = std::unique_ptr<CDocComponent>(CRiffArchive& in, uint32_t tag);

constexpr ServiceId<ComponentFactory> RiffComponentFactory(uint32_t id) {
  return {MakeServiceNumber(id, 1)};
}
constexpr ServiceId<ComponentReader> RiffComponentReader(uint32_t id) {
  return {MakeServiceNumber(id, 2)};
}
constexpr ServiceId<ComponentFactory> StreamComponentFactory(uint32_t id) {
  return {MakeServiceNumber(id, 9)};
}

}  // namespace tvn
